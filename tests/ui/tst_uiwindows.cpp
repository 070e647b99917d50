// The helpers and frames that act on widgets: window placement, grid
// sizing, search clearing, pop-up openers, grid selection, the status-bar
// and address frames, the navigator and status adapter, field focus.
#include "global/applicationglobal.h"
#include "global/frameclassregistry.h"
#include "data/datamodule_database.h"
#include "diagnostics/datamodule_debug.h"
#include "diagnostics/debugbox.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasource.h"
#include "platform/dataset/field.h"
#include "platform/ini/inifile.h"
#include "platform/widgets/dbedit.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbnavigator.h"
#include "platform/widgets/dbsearchedit.h"
#include "platform/widgets/statusbar.h"
#include "support/scriptedprompt.h"
#include "ui/formplacement.h"
#include "ui/windows/altergrid.h"
#include "ui/windows/alterincrementalsearch.h"
#include "ui/windows/commonformplacement.h"
#include "ui/windows/commonpopupdisplay.h"
#include "ui/windows/commonuiroutines.h"
#include "ui/windows/databasecontrols.h"
#include "ui/windows/frame_applicationaddress.h"
#include "ui/windows/frame_applicationstatusbar.h"
#include "ui/windows/windowfieldfocus.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using dataset::ClientDataSet;
using dataset::FieldType;

namespace {

// A vendor table in memory with `rows` rows.
void fillVendors(ClientDataSet &set, int rows)
{
    // Keys run from 1 to `rows` and names follow them ("Vendor 1", "Vendor 2"); the last name is
    // left unset. With `rows` 0 the loop does not run and the set is open but empty, which
    // navigatorAndStatusApplied relies on.
    set.fieldDefs().add(QStringLiteral("vndr_key"), FieldType::Integer);
    set.fieldDefs().add(QStringLiteral("vndr_business_name"), FieldType::String, 30);
    set.fieldDefs().add(QStringLiteral("vndr_last_name"), FieldType::String, 20);
    set.createDataSet();
    for (int i = 1; i <= rows; ++i) {
        set.append();
        set.fieldByName(QStringLiteral("vndr_key"))->setAsInteger(i);
        set.fieldByName(QStringLiteral("vndr_business_name"))->setAsString(QStringLiteral("Vendor %1").arg(i));
        set.post();
    }
}

// Returns the debug box's whole content. init() clears the box before each test, so the lines
// found here come from the running test. DataModule_Debug must exist, which initTestCase sees to.
QStringList traceLines()
{
    return DataModule_Debug->qdxDebugBox1->Lines();
}

// Measures with the frame, title bar included, so call it once the window is exposed and its frame
// size is known. The area's own x and y are added because a task bar can shift the usable area.
// For an area of 1920 x 1040 at (0, 0) and a frame of 320 x 240 the result is (800, 400); integer
// division drops an odd pixel.
QPoint centredOnScreen(const QWidget &window)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize size = window.frameGeometry().size();
    return QPoint(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

} // namespace

// Each test builds its own widgets and data on the stack. What the tests share is global: the
// program's INI file, the debug box, the registered pop-up openers and the frame class registry.
// init() resets the first two before each test; a test that touches the others clears them itself.
class UiWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void placementWithoutFileIsDesignedAndCentred();
    void placementWrittenAndReadBack();
    void storedPositionUsedOnlyWhenNotCentred();
    void placementWriteErrorRaises();

    void gridSizedOnceAndCentred();
    void clearOtherSearchesByName();

    void openersWithoutRegistrationOnlyTrace();
    void registeredOpenersAreCalled();
    void oneCalculatorShownAgain();

    void gridToggleAndSelectionTest();

    void statusBarFrame();
    void addressFrame_data();
    void addressFrame();
    void addressFrameCreatedByName();

    void navigatorAndStatusApplied();
    void focusMovesToTheBoundControl();

private:
    // Holds the application folder during the run. The folder is deleted with the test object,
    // after cleanupTestCase has put the former path back.
    QTemporaryDir m_folder;
    QString m_savedFolder;
};

void UiWindowsTest::initTestCase()
{
    // Has to be created before the first init(), which clears its box. The list has the shape of a
    // command line: the program's name first, then the switch.
    DataModule_Debug = new TDataModule_Debug({QStringLiteral("test"), QStringLiteral("/DEBUG")});
    m_savedFolder = ApplicationGlobal::ApplicationFolder;
    // QTemporaryDir gives its path without a closing slash, so one is added.
    ApplicationGlobal::ApplicationFolder = m_folder.path() + QLatin1Char('/');
}

void UiWindowsTest::cleanupTestCase()
{
    ApplicationGlobal::ApplicationFolder = m_savedFolder;
    delete DataModule_Debug;
}

void UiWindowsTest::init()
{
    // Two calls because the name may belong to a file or to a folder: placementWriteErrorRaises
    // leaves a folder there, which QFile::remove does not delete. Both fail quietly when there is
    // nothing to remove, so their results are ignored.
    QFile::remove(ProgramIniFileName());
    QDir().rmdir(ProgramIniFileName());
    DataModule_Debug->qdxDebugBox1->Clear();
}

void UiWindowsTest::placementWithoutFileIsDesignedAndCentred()
{
    // init() has removed the INI file, so nothing is stored for this form. The size set here must
    // survive, while the position (30, 40) must give way to the centre of the screen.
    QWidget window;
    window.setObjectName(QStringLiteral("Form_Vendor"));
    window.setGeometry(30, 40, 320, 240);
    CommonFormPlacement::ReadFormParameters(window);
    QCOMPARE(window.size(), QSize(320, 240));
    QVERIFY(CommonFormPlacement::IsScreenCentred(window));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Compared after the window is exposed, as the centre depends on the frame. pos() of a
    // top-level window counts the frame too, so both sides measure the same corner.
    QCOMPARE(window.pos(), centredOnScreen(window));
}

void UiWindowsTest::placementWrittenAndReadBack()
{
    {
        // The inner scope destroys the first window before the file is looked at, so the second
        // half of the test depends on what was stored and not on a living window.
        QWidget window;
        window.setObjectName(QStringLiteral("Form_Vendor"));
        window.setGeometry(30, 40, 333, 222);
        // Reading first, with nothing stored, marks the window as centred; the write below then
        // stores 1 for the position. The size is left at 333 x 222.
        CommonFormPlacement::ReadFormParameters(window);
        CommonFormPlacement::WriteFormParameters(window);
    }
    const ini::IniFile file(ProgramIniFileName());
    // The list is compared in order, so it fixes the order of the keys in the section as well as
    // their names.
    QCOMPARE(file.readSection(QStringLiteral("Form_Vendor")),
             (QStringList{"(TForm)_Height", "(TForm)_Width", "(TForm)_Left", "(TForm)_Top", "(TForm)_Position"}));
    QCOMPARE(file.readString(QStringLiteral("Form_Vendor"), QStringLiteral("(TForm)_Height")), QStringLiteral("222"));
    QCOMPARE(file.readString(QStringLiteral("Form_Vendor"), QStringLiteral("(TForm)_Width")), QStringLiteral("333"));
    // Centred it was, centred it stays from run to run.
    QCOMPARE(file.readString(QStringLiteral("Form_Vendor"), QStringLiteral("(TForm)_Position")), QStringLiteral("1"));

    // Starts at 100 x 100, so a size of 333 x 222 can come from nowhere but the file.
    QWidget again;
    again.setObjectName(QStringLiteral("Form_Vendor"));
    again.setGeometry(0, 0, 100, 100);
    CommonFormPlacement::ReadFormParameters(again);
    QCOMPARE(again.size(), QSize(333, 222));
    QVERIFY(CommonFormPlacement::IsScreenCentred(again));
}

void UiWindowsTest::storedPositionUsedOnlyWhenNotCentred()
{
    {
        // Both forms get the same left 17 and top 23 and differ in the last value alone, so a
        // different outcome can be put down to that flag. The scope ends the writer's use of the
        // file before the windows read it.
        ini::IniFile file(ProgramIniFileName());
        FormPlacement{200, 300, 17, 23, false}.Write(file, QStringLiteral("Form_Vendor"));
        FormPlacement{200, 300, 17, 23, true}.Write(file, QStringLiteral("Form_Customer"));
        file.updateFile();
    }
    QWidget vendor;
    vendor.setObjectName(QStringLiteral("Form_Vendor"));
    CommonFormPlacement::ReadFormParameters(vendor);
    QVERIFY(!CommonFormPlacement::IsScreenCentred(vendor));
    vendor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&vendor));
    QCOMPARE(vendor.pos(), QPoint(17, 23));

    QWidget customer;
    customer.setObjectName(QStringLiteral("Form_Customer"));
    CommonFormPlacement::ReadFormParameters(customer);
    customer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&customer));
    // The stored (17, 23) is ignored here because the entry says centred.
    QCOMPARE(customer.pos(), centredOnScreen(customer));

    // The not-centred state is written back as 0.
    CommonFormPlacement::WriteFormParameters(vendor);
    // Opened after the write above, so it reads the new state; the file object at the top of the
    // test is long gone.
    const ini::IniFile file(ProgramIniFileName());
    QCOMPARE(file.readString(QStringLiteral("Form_Vendor"), QStringLiteral("(TForm)_Position")), QStringLiteral("0"));
}

void UiWindowsTest::placementWriteErrorRaises()
{
    // A folder where the INI file should be cannot be written.
    QVERIFY(QDir().mkpath(ProgramIniFileName()));
    QWidget window;
    window.setObjectName(QStringLiteral("Form_Vendor"));
    // The folder made above is left in place; the rmdir in init() removes it before the next test.
    QVERIFY_THROWS_EXCEPTION(core::Exception, CommonFormPlacement::WriteFormParameters(window));
}

void UiWindowsTest::gridSizedOnceAndCentred()
{
    ClientDataSet set(QStringLiteral("ClientDataSet_Vendor"));
    fillVendors(set, 3);
    dataset::DataSource source(&set);
    QWidget window;
    auto *grid = new widgets::DBGrid(&window);
    grid->setObjectName(QStringLiteral("wwDBGrid_Vendor"));
    grid->setDataSource(&source);
    // Switches off the row header at the left, so `sized` holds the columns, lines and borders
    // without it. The second grid keeps its header, which explains the difference checked further
    // down.
    grid->setShowIndicator(false);
    grid->setGeometry(5, 5, 50, 100);

    // Sizes the grid to its columns, centres it in 800 pixels and marks it by setting its "Tag"
    // property to 1. The mark is what the next check reads.
    AlterGridWidth(*grid, true, 800);
    QCOMPARE(grid->property("Tag").toInt(), 1);
    const int sized = grid->width();
    int columns = 0;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        columns += grid->columnWidth(c);
    // Every column, one pixel of grid line each and the borders.
    QVERIFY2(sized > columns + 3, qPrintable(QString::number(sized)));
    // A grid sized to 500 pixels, for example, would start at (800 - 500) / 2 = 150.
    QCOMPARE(grid->x(), (800 - sized) / 2);
    QVERIFY(traceLines().contains(QStringLiteral("BEG    AlterGridWidth wwDBGrid_Vendor")));

    // Later calls leave the grid alone.
    grid->setGeometry(5, 5, 50, 100);
    // The grid has been put back to its small size by hand. A second sizing would widen it again,
    // so an unchanged rectangle shows that the call did nothing.
    AlterGridWidth(*grid, true, 800);
    QCOMPARE(grid->geometry(), QRect(5, 5, 50, 100));

    // Without centring the left edge stays.
    auto *other = new widgets::DBGrid(&window);
    other->setDataSource(&source);
    other->move(9, 9);
    AlterGridWidth(*other, false, 800);
    QCOMPARE(other->x(), 9);
    // Same columns as the first grid, plus the row header that this one still shows.
    QCOMPARE(other->width(), sized + other->verticalHeader()->sizeHint().width());

    // Centred in less room than its columns take, the grid keeps inside
    // it and scrolls; given more room later, it takes what it needs.
    auto *wide = new widgets::DBGrid(&window);
    wide->setDataSource(&source);
    AlterGridWidth(*wide, true, 120);
    // The room of 120 pixels is used up to a margin of 8 on either side: left edge 8, width 120 -
    // 16 = 112.
    QCOMPARE(wide->geometry().left(), 8);
    QCOMPARE(wide->width(), 120 - 16);
    // Unlike a repeated AlterGridWidth, this call does its work on a grid that has been sized
    // before, so it suits a parent whose width changes later.
    CentreGridIn(*wide, 800);
    QCOMPARE(wide->width(), other->width());
    QCOMPARE(wide->x(), (800 - other->width()) / 2);
}

void UiWindowsTest::clearOtherSearchesByName()
{
    QWidget window;
    // Makes a search box as a child of the window, which owns and deletes it. The names given
    // below share the prefix "wwIncrementalSearch_".
    auto box = [&window](const QString &name, const QString &text) {
        auto *b = new widgets::DBSearchEdit(&window);
        b->setObjectName(name);
        b->setText(text);
        return b;
    };
    auto *byName = box(QStringLiteral("wwIncrementalSearch_Name"), QStringLiteral("Ald"));
    auto *byKey = box(QStringLiteral("wwIncrementalSearch_Key"), QStringLiteral("12"));
    auto *byCity = box(QStringLiteral("wwIncrementalSearch_City"), QStringLiteral("Bo"));
    // The second argument is the box the user is typing in: its text stays while the two others
    // are emptied.
    AlterIncrementalSearch::ClearOtherSearches(window, *byName);
    QCOMPARE(byName->text(), QStringLiteral("Ald"));
    QVERIFY(byKey->text().isEmpty());
    QVERIFY(byCity->text().isEmpty());
}

void UiWindowsTest::openersWithoutRegistrationOnlyTrace()
{
    // An empty function takes a registration away. Openers are kept outside the tests and outlive
    // them, so one left by another test would be called here instead of the trace being written.
    CommonPopupDisplay::RegisterNotesOpener({});
    CommonPopupDisplay::RegisterCalendarOpener({});
    CommonPopupDisplay::RegisterCalculatorOpener({});
    // Counted before the three calls and again after them: an equal number shows that no window
    // was created. Other top-level widgets may exist, so the count need not be 0.
    const int windows = int(QApplication::topLevelWidgets().size());
    CommonPopupDisplay::DisplayNotes();
    CommonPopupDisplay::DisplayCalendar();
    CommonPopupDisplay::DisplayCalculator(nullptr);
    QCOMPARE(int(QApplication::topLevelWidgets().size()), windows);
    const QStringList lines = traceLines();
    QVERIFY(lines.contains(QStringLiteral("No opener registered for the notes window")));
    QVERIFY(lines.contains(QStringLiteral("No opener registered for the calendar window")));
    QVERIFY(lines.contains(QStringLiteral("No opener registered for the tape calculator")));
}

void UiWindowsTest::registeredOpenersAreCalled()
{
    // Notes are opened once and the calendar twice, so the counters also show that each call
    // reaches its own opener and that a repeated calendar call is passed on. The calculator
    // behaves differently, see oneCalculatorShownAgain.
    int notes = 0, calendar = 0;
    CommonPopupDisplay::RegisterNotesOpener([&notes] { ++notes; });
    CommonPopupDisplay::RegisterCalendarOpener([&calendar] { ++calendar; });
    CommonPopupDisplay::DisplayNotes();
    CommonPopupDisplay::DisplayCalendar();
    CommonPopupDisplay::DisplayCalendar();
    QCOMPARE(notes, 1);
    QCOMPARE(calendar, 2);
    // The openers refer to the local counters and must be dropped before those go out of scope.
    CommonPopupDisplay::RegisterNotesOpener({});
    CommonPopupDisplay::RegisterCalendarOpener({});
}

void UiWindowsTest::oneCalculatorShownAgain()
{
    // Owns the window that the opener creates, so it stays alive, though hidden, between the two
    // calls.
    std::unique_ptr<QWidget> calculator;
    int created = 0;
    // The opener hands nothing back, so DisplayCalculator has to find an existing calculator
    // without its help. The window carries its object name for the whole test.
    CommonPopupDisplay::RegisterCalculatorOpener([&](QWidget *) {
        ++created;
        calculator = std::make_unique<QWidget>();
        calculator->setObjectName(QStringLiteral("MainTapeCalculatorForm"));
        calculator->show();
    });
    QWidget caller;
    CommonPopupDisplay::DisplayCalculator(&caller);
    QCOMPARE(created, 1);
    // Hidden, not destroyed. The second call must show this window again, so `created` stays at 1.
    calculator->hide();
    CommonPopupDisplay::DisplayCalculator(&caller);
    QCOMPARE(created, 1);
    QVERIFY(calculator->isVisible());
    CommonPopupDisplay::RegisterCalculatorOpener({});
}

void UiWindowsTest::gridToggleAndSelectionTest()
{
    // Stands in for the message boxes and records them. It must exist before the first selection
    // test, which shows a warning.
    testsupport::ScriptedPrompt prompt;
    ClientDataSet set(QStringLiteral("ClientDataSet_Customer"));
    fillVendors(set, 3);
    dataset::DataSource source(&set);
    widgets::DBGrid grid;
    grid.setDataSource(&source);
    grid.setMultiSelect(true);
    // Begins with no row selected, whatever binding the data did to the selection.
    grid.clearRowSelection();

    QVERIFY(!COMMONUIROUTINES::TestwwDBGridSelection(grid));
    QCOMPARE(prompt.texts(testsupport::ScriptedPrompt::Kind::Warning),
             QStringList{QStringLiteral("No rows selected for output.")});

    // The caller keeps the toggle and the routine flips it: 0 selects every row and becomes 1, 1
    // clears the selection and becomes 0.
    int toggle = 0;
    COMMONUIROUTINES::SetwwDBGridToggle(grid, toggle);
    QCOMPARE(toggle, 1);
    QCOMPARE(grid.selectedRows(), (QList<int>{0, 1, 2}));
    QVERIFY(COMMONUIROUTINES::TestwwDBGridSelection(grid));
    // Still the one warning from the first check: a test that finds selected rows shows nothing.
    QCOMPARE(prompt.shown().size(), 1);

    COMMONUIROUTINES::SetwwDBGridToggle(grid, toggle);
    QCOMPARE(toggle, 0);
    QVERIFY(grid.selectedRows().isEmpty());
}

void UiWindowsTest::statusBarFrame()
{
    QWidget window;
    auto *frame = new TFrame_ApplicationStatusBar(&window);
    QCOMPARE(frame->height(), 20);
    QCOMPARE(frame->fcStatusBar1->panelNames(),
             (QStringList{"Panel_Status_MainText", "Panel_Status_SecondaryText", "Panel_Status_kbdOverWrite",
                          "Panel_Status_DateTime"}));
    QVERIFY(!frame->fcStatusBar1->panelText(QStringLiteral("Panel_Status_DateTime")).isEmpty());

    // Set through the class and not through the frame, yet the frame's panel follows. The panel
    // reads "Ins" while the mode is on and is blank while it is off.
    TFrame_ApplicationStatusBar::SetOverwriteMode(true);
    QCOMPARE(frame->fcStatusBar1->panelText(QStringLiteral("Panel_Status_kbdOverWrite")), QStringLiteral("Ins"));
    // The Insert key flips it back.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The key is sent to the window and not to the frame, so the frame has to notice keys that go
    // to the window it stands on.
    QTest::keyClick(&window, Qt::Key_Insert);
    QVERIFY(!TFrame_ApplicationStatusBar::OverwriteMode());
    QCOMPARE(frame->fcStatusBar1->panelText(QStringLiteral("Panel_Status_kbdOverWrite")), QString());

    // A hint shows over the window's own text while it lasts.
    frame->SetMainText(QStringLiteral("Vendor Information"));
    QStatusTipEvent hint(QStringLiteral("First address line"));
    QApplication::sendEvent(&window, &hint);
    QCOMPARE(frame->fcStatusBar1->panelText(QStringLiteral("Panel_Status_MainText")),
             QStringLiteral("First address line"));
    // Qt announces the end of a hint with an empty status tip. The frame then shows the text given
    // to SetMainText again, so it must keep that text while a hint covers it.
    QStatusTipEvent gone{QString()};
    QApplication::sendEvent(&window, &gone);
    QCOMPARE(frame->fcStatusBar1->panelText(QStringLiteral("Panel_Status_MainText")),
             QStringLiteral("Vendor Information"));
}

void UiWindowsTest::addressFrame_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<int>("helpContext");
    QTest::addColumn<int>("tag");
    QTest::newRow("line 1") << "DBEdit_AddressLine1" << QRect(0, 1, 260, 21) << "First address line" << 1130 << 3;
    QTest::newRow("line 2") << "DBEdit_AddressLine2" << QRect(0, 26, 260, 21) << "Second address line" << 1140 << 4;
    QTest::newRow("city") << "DBEdit_City" << QRect(0, 50, 117, 21) << "City" << 1150 << 5;
    QTest::newRow("state") << "DBEdit_State" << QRect(122, 50, 63, 21) << "State/Province" << 1160 << 6;
    QTest::newRow("zip") << "DBEdit_Zip" << QRect(190, 50, 71, 21) << "Postal code" << 1170 << 7;
    QTest::newRow("country") << "DBEdit_Country" << QRect(167, 76, 94, 21) << "Country" << 1180 << 8;
}

void UiWindowsTest::addressFrame()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, hint);
    TFrame_ApplicationAddress frame;
    QCOMPARE(frame.size(), QSize(261, 100));
    auto *edit = frame.findChild<widgets::DBEdit *>(name);
    QVERIFY(edit);
    // Corner and width are compared, the height is not; the 21 in the data rows takes no part in
    // the check.
    QCOMPARE(edit->geometry().topLeft(), geometry.topLeft());
    QCOMPARE(edit->width(), geometry.width());
    QCOMPARE(edit->toolTip(), hint);
    // QTEST fetches the expected value from the named data column itself, which is why helpContext
    // and tag have no QFETCH above.
    QTEST(edit->property("HelpContext").toInt(), "helpContext");
    QTEST(edit->property("Tag").toInt(), "tag");
}

void UiWindowsTest::addressFrameCreatedByName()
{
    // Starts from an empty registry, so the frame below can come from no registration but the next
    // line's.
    FrameClassRegistry::Clear();
    TFrame_ApplicationAddress::RegisterClass();
    QWidget page;
    // The class is given as text and the result is a plain QWidget, hence the cast in the check.
    // The page becomes the parent and so owns the frame.
    QWidget *frame = FrameClassRegistry::CreateFrame(QStringLiteral("TFrame_ApplicationAddress"), &page);
    QVERIFY(qobject_cast<TFrame_ApplicationAddress *>(frame));
    QCOMPARE(frame->parentWidget(), &page);
    FrameClassRegistry::Clear();
}

void UiWindowsTest::navigatorAndStatusApplied()
{
    // A local module serves as the global one for this test. The pointer is set back to null at
    // the end, before the module is destroyed.
    TDataModule_Database module;
    DataModule_Database = &module;
    ClientDataSet set(QStringLiteral("ClientDataSet_Vendor"));
    fillVendors(set, 0);
    dataset::DataSource source(&set);
    QWidget window;
    auto *navigator = new widgets::DBNavigator(&window);
    navigator->setDataSource(&source);
    auto *status = new TFrame_ApplicationStatusBar(&window);
    window.show();
    using B = widgets::DBNavigator;

    // Empty table, mode 1: the navigator goes away.
    DatabaseControls::SetNavigatorButtons(*navigator, set.state(), 1);
    // The table is empty and in browse state here; it is this combination with mode 1 that hides
    // the navigator.
    QVERIFY(!navigator->isVisible());
    // Inserting: shown again with Post and Cancel only.
    set.append();
    DatabaseControls::SetNavigatorButtons(*navigator, set.state(), 1);
    DatabaseControls::SetStatusMessage(*status->fcStatusBar1, set.state());
    QVERIFY(navigator->isVisible());
    for (B::Button b : {B::Insert, B::Delete, B::Edit, B::First, B::Prior, B::Next, B::Last})
        QVERIFY(!navigator->isButtonVisible(b));
    QVERIFY(navigator->isButtonVisible(B::Post));
    QVERIFY(navigator->isButtonVisible(B::Cancel));
    QCOMPARE(status->fcStatusBar1->panelText(QStringLiteral("Panel_Status_SecondaryText")),
             QStringLiteral("Database INSERT mode"));

    set.fieldByName(QStringLiteral("vndr_key"))->setAsInteger(1);
    set.post();
    // The table now has a row and is back in browse state, and the mode changes from 1 to 0. The
    // editing buttons return and Post goes, as nothing is pending.
    DatabaseControls::SetNavigatorButtons(*navigator, set.state(), 0);
    DatabaseControls::SetStatusMessage(*status->fcStatusBar1, set.state());
    for (B::Button b : {B::Insert, B::Delete, B::Edit})
        QVERIFY(navigator->isButtonVisible(b));
    QVERIFY(!navigator->isButtonVisible(B::Post));
    QCOMPARE(status->fcStatusBar1->panelText(QStringLiteral("Panel_Status_SecondaryText")),
             QStringLiteral("Database BROWSE mode"));

    // States without a text empty the panel.
    DatabaseControls::SetStatusMessage(*status->fcStatusBar1, 0);
    // The panel held the browse text until now, so an empty panel shows that the old message was
    // cleared and not just left unchanged.
    QVERIFY(status->fcStatusBar1->panelText(QStringLiteral("Panel_Status_SecondaryText")).isEmpty());
    DataModule_Database = nullptr;
}

void UiWindowsTest::focusMovesToTheBoundControl()
{
    ClientDataSet set(QStringLiteral("ClientDataSet_Vendor"));
    fillVendors(set, 1);
    dataset::DataSource source(&set);
    QWidget window;
    auto *key = new widgets::DBEdit(&window);
    key->bind(&source, QStringLiteral("vndr_key"));
    auto *name = new widgets::DBEdit(&window);
    name->move(0, 30);
    name->bind(&source, QStringLiteral("vndr_business_name"));
    window.show();
    // hasFocus() is true only in the active window, so the test waits for activation and not just
    // for exposure.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Puts the focus on the other edit first; otherwise the name edit might have it from the start
    // and the test would prove nothing.
    key->setFocus();
    QTRY_VERIFY(key->hasFocus());

    WindowFieldFocus focus(window);
    // Written in capitals while the edit is bound in small letters: the search for the control
    // ignores letter case.
    focus.FocusField(QStringLiteral("VNDR_BUSINESS_NAME"));
    QTRY_VERIFY(name->hasFocus());
}

// Creates a full QApplication, which the widgets in these tests need.
QTEST_MAIN(UiWindowsTest)
#include "tst_uiwindows.moc"
