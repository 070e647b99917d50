/*
 * Drives the item window with real mouse clicks and key presses and checks the data set, the
 * controls and the global state behind them. The temporary folder and the database module are
 * built once; every test then gets a new module, a newly written briefcase file and a shown,
 * active window. The window works on the module by reference, so it is deleted before the module.
 * Screen code, help opener and debug module are globals that tests change, so they are put back
 * before the next test. Tests with a _data method run once for each of its rows.
 */
#include "itemwindow.h"

#include "global/applicationglobal.h"
#include "data/datamodule_database.h"
#include "data/tablestrings.h"
#include "diagnostics/datamodule_debug.h"
#include "diagnostics/debugbox.h"
#include "platform/core/exception.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ini/inifile.h"
#include "platform/widgets/dbedit.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbnavigator.h"
#include "platform/widgets/dbsearchedit.h"
#include "platform/widgets/statusbar.h"
#include "support/scriptedprompt.h"
#include "support/tempappfolder.h"
#include "ui/formplacement.h"
#include "ui/windows/commonpopupdisplay.h"
#include "ui/windows/frame_applicationstatusbar.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

using namespace entitywin;
using widgets::DBNavigator;

namespace {

using Buttons = QList<DBNavigator::Button>;

// Reads the current row, so the result depends on where the data set stands; callers that want the
// first row have to move there beforehand.
QString ItemName(TDataModule_ITEM &module)
{
    return module.ClientDataSet().fieldByName(QStringLiteral("ITEM_NAME"))->asString();
}

void ClickTitle(TEntityForm &w, const QString &field)
{
    QHeaderView *titles = w.wwDBGrid->horizontalHeader();
    const int section = w.wwDBGrid->columnOfField(field);
    QVERIFY2(section >= 0, qPrintable(field));
    // Aims at the middle of the title, away from the edges where a header reacts to resizing. A
    // section at position 60 with width 100 is clicked at x = 110. The event goes to the viewport
    // because that is the widget on which a header receives its mouse input.
    const QPoint at(titles->sectionViewportPosition(section) + titles->sectionSize(section) / 2, titles->height() / 2);
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, at);
}

void ClickButton(TEntityForm &w, DBNavigator::Button button)
{
    QToolButton *b = w.DBNavigator1->button(button);
    // A click on a hidden or disabled button would have no effect and the test would fail later
    // for an unclear reason. The check returns from this helper only; the calling test goes on
    // with the failure recorded.
    QVERIFY2(b->isVisible() && b->isEnabled(), qPrintable(DBNavigator::hint(button)));
    QTest::mouseClick(b, Qt::LeftButton);
}

// The titles that show a mark, as "FIELD image".
QStringList TitleMarks(TEntityForm &w)
{
    QStringList marks;
    for (int c = 0; c < w.wwDBGrid->model()->columnCount(); ++c) {
        const QString field = w.wwDBGrid->columnField(c)->fieldName();
        const int image = w.wwDBGrid->titleImage(field);
        // A negative image number means that the title has no mark. The tests expect 0 for
        // ascending, 2 for descending and 3 for descending while the row is edited.
        if (image >= 0)
            marks << QStringLiteral("%1 %2").arg(field).arg(image);
    }
    return marks;
}

// The list comes out in the order of the enumeration, so expected lists must be written in that
// order to compare equal.
Buttons VisibleButtons(TEntityForm &w)
{
    Buttons visible;
    for (int b = 0; b < DBNavigator::ButtonCount; ++b)
        if (w.DBNavigator1->isButtonVisible(DBNavigator::Button(b)))
            visible << DBNavigator::Button(b);
    return visible;
}

QString Panel(TEntityForm &w, const QString &name)
{
    return w.TFrame_ApplicationStatusBar1->fcStatusBar1->panelText(name);
}

} // namespace

class EntityFormTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void titleClicksSort_data();
    void titleClicksSort();
    void titleMarksFollowStateAndActiveWindow();
    void navigatorAndStatusByState_data();
    void navigatorAndStatusByState();
    void navigatorActionOnlyWhileTheButtonActs();
    void closingWithAnUnpostedEdit_data();
    void closingWithAnUnpostedEdit();
    void windowCodeSetBeforeOpeningAndPutBack();
    void searchBoxes();
    void placementSavedAndRestored();
    void groupBoxesAfterResize_data();
    void groupBoxesAfterResize();
    void clearDebugWindowButton_data();
    void clearDebugWindowButton();
    void popupMenuAndHelp();

private:
    // A new, shown and active window over the module.
    void openWindow(int navigatorMode = 0);

    std::unique_ptr<testsupport::TempAppFolder> m_folder;
    std::unique_ptr<TDataModule_Database> m_database;
    std::unique_ptr<TDataModule_ITEM> m_module;
    std::unique_ptr<testsupport::ScriptedPrompt> m_prompt;
    // Becomes null when the window is deleted, so deleting it again in openWindow or cleanup does
    // no harm after a test has released it itself.
    QPointer<TForm_Item> w;
};

void EntityFormTest::initTestCase()
{
    m_folder = std::make_unique<testsupport::TempAppFolder>();
    QVERIFY(m_folder->isValid());
    // The folders are set before the database module is created. HelpFolder is joined without a
    // separator, so the path has to bring its own trailing slash.
    ApplicationGlobal::ApplicationFolder = m_folder->path();
    ApplicationGlobal::DataFolder = m_folder->dataFolder();
    ApplicationGlobal::HelpFolder = m_folder->path() + QStringLiteral("HELP/");
    m_database = std::make_unique<TDataModule_Database>();
    m_database->DataModule_DatabaseCreate();
    DataModule_Database = m_database.get();
}

void EntityFormTest::cleanupTestCase()
{
    // The global is cleared before its object goes, so it does not point at a destroyed module.
    // The folder is removed last, after the database module that worked in it.
    DataModule_Database = nullptr;
    m_database.reset();
    m_folder.reset();
}

void EntityFormTest::init()
{
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeMain;
    // A window saves its placement in this file. Without the removal, the 700 by 500 stored by one
    // test would be restored in the next and upset the checks of positions.
    QFile::remove(ProgramIniFileName());
    // The module comes first because it supplies the file name, and the rows are written before
    // openWindow because opening the window loads them. The scripted prompt is in place before a
    // window can ask anything.
    m_module = std::make_unique<TDataModule_ITEM>(m_database.get());
    TDataModule_ITEM::WriteBriefcase(m_module->GetXMLTableName());
    m_prompt = std::make_unique<testsupport::ScriptedPrompt>();
    openWindow();
}

void EntityFormTest::cleanup()
{
    // The window goes first, while the module it refers to still exists.
    delete w;
    m_prompt.reset();
    m_module.reset();
    // The opener is static and may hold a reference to a local list of the test, so it is dropped
    // even when that test returned early.
    TEntityForm::SetHelpOpener({});
}

void EntityFormTest::openWindow(int navigatorMode)
{
    // The old window is released before the new one is built, so the two are not attached to the
    // module at the same time.
    delete w;
    w = new TForm_Item(*m_module, navigatorMode);
    w->show();
    w->activateWindow();
    // Title marks and keyboard focus depend on the active window, and activation can arrive late.
    // Checking before it would make the results depend on timing.
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// An index name is "X", the direction as 1 or -1, and the column. Clicking the column that is
// already sorted flips the direction; clicking another one keeps it. The first name comes from the
// four rows of WriteBriefcase.
void EntityFormTest::titleClicksSort_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("index");
    QTest::addColumn<QStringList>("marks");
    QTest::addColumn<QString>("firstName");

    QTest::newRow("as opened: the key ascending") << QStringList{} << "X1ITEM_KEY" << QStringList{"ITEM_KEY 0"} << "Pine";
    QTest::newRow("the key column first: it reverses")
        << QStringList{"ITEM_KEY"} << "X-1ITEM_KEY" << QStringList{"ITEM_KEY 2"} << "Birch";
    QTest::newRow("another column keeps the direction")
        << QStringList{"ITEM_NAME"} << "X1ITEM_NAME" << QStringList{"ITEM_NAME 0"} << "Alder";
    // By name descending the order is Pine, Oak, Birch, Alder. Pine is also first by ascending
    // key, so here the index name and the mark tell the two orders apart.
    QTest::newRow("the same column again reverses")
        << QStringList{"ITEM_NAME", "ITEM_NAME"} << "X-1ITEM_NAME" << QStringList{"ITEM_NAME 2"} << "Pine";
    // The first click sorts by name ascending, the second reverses, and the third takes the
    // descending direction over to the price. The highest price is 30.0, so Alder comes first.
    QTest::newRow("descending carries over to the next column")
        << QStringList{"ITEM_NAME", "ITEM_NAME", "ITEM_PRICE"} << "X-1ITEM_PRICE" << QStringList{"ITEM_PRICE 2"}
        << "Alder";
    // The direction goes ascending, descending, ascending, which ends at the lowest price, 7.25
    // for Oak.
    QTest::newRow("three clicks on one column: ascending again")
        << QStringList{"ITEM_PRICE", "ITEM_PRICE", "ITEM_PRICE"} << "X1ITEM_PRICE" << QStringList{"ITEM_PRICE 0"}
        << "Oak";
    // The note has no sort indexes: its title changes nothing, not even the
    // remembered column, so the next click on the key still reverses it.
    QTest::newRow("a column without indexes does not sort")
        << QStringList{"ITEM_NOTE"} << "X1ITEM_KEY" << QStringList{"ITEM_KEY 0"} << "Pine";
    QTest::newRow("after a column without indexes")
        << QStringList{"ITEM_NOTE", "ITEM_KEY"} << "X-1ITEM_KEY" << QStringList{"ITEM_KEY 2"} << "Birch";
}

void EntityFormTest::titleClicksSort()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, index);
    QFETCH(QStringList, marks);
    QFETCH(QString, firstName);

    for (const QString &field : clicks)
        ClickTitle(*w, field);
    QCOMPARE(m_module->ClientDataSet().indexName(), index);
    QCOMPARE(TitleMarks(*w), marks);
    // Moves to the first row explicitly, so the check does not depend on which row is current
    // after sorting.
    m_module->ClientDataSet().first();
    QCOMPARE(ItemName(*m_module), firstName);
}

void EntityFormTest::titleMarksFollowStateAndActiveWindow()
{
    // The first click sorts by name ascending and the second reverses it, so the mark to follow is
    // the descending one.
    ClickTitle(*w, QStringLiteral("ITEM_NAME"));
    ClickTitle(*w, QStringLiteral("ITEM_NAME"));
    QCOMPARE(TitleMarks(*w), QStringList{"ITEM_NAME 2"});
    // Editing changes the image from 2 to 3 and cancelling brings back 2; the sorted column stays
    // the same.
    ClickButton(*w, DBNavigator::Edit);
    QCOMPARE(TitleMarks(*w), QStringList{"ITEM_NAME 3"});
    ClickButton(*w, DBNavigator::Cancel);
    QCOMPARE(TitleMarks(*w), QStringList{"ITEM_NAME 2"});

    // A window opened from this one is in front: no marks until it goes.
    auto *child = new QDialog(w);
    child->show();
    child->activateWindow();
    // Waits until the child is really the active window, because the marks follow activation and
    // not the mere presence of another window.
    QVERIFY(QTest::qWaitFor([child] { return QApplication::activeWindow() == child; }));
    QCOMPARE(TitleMarks(*w), QStringList{});
    delete child;
    w->activateWindow();
    QVERIFY(QTest::qWaitFor([this] { return QApplication::activeWindow() == w; }));
    QCOMPARE(TitleMarks(*w), QStringList{"ITEM_NAME 2"});
}

void EntityFormTest::navigatorAndStatusByState_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<Buttons>("clicks");
    QTest::addColumn<QString>("status");
    QTest::addColumn<Buttons>("visible");
    QTest::addColumn<bool>("searching");

    const Buttons browse{DBNavigator::Insert, DBNavigator::Delete, DBNavigator::Edit};
    const Buttons editing{DBNavigator::Post, DBNavigator::Cancel};
    QTest::newRow("browse") << 0 << Buttons{} << "Database BROWSE mode" << browse << true;
    QTest::newRow("edit") << 0 << Buttons{DBNavigator::Edit} << "Database EDIT mode" << editing << false;
    QTest::newRow("insert") << 0 << Buttons{DBNavigator::Insert} << "Database INSERT mode" << editing << false;
    QTest::newRow("edit cancelled") << 0 << Buttons{DBNavigator::Edit, DBNavigator::Cancel} << "Database BROWSE mode"
                                    << browse << true;
    // Navigator mode 1 takes Insert away in browse state and leaves Delete and Edit.
    QTest::newRow("the window's navigator mode 1") << 1 << Buttons{} << "Database BROWSE mode"
                                                   << Buttons{DBNavigator::Delete, DBNavigator::Edit} << true;
}

void EntityFormTest::navigatorAndStatusByState()
{
    QFETCH(int, mode);
    QFETCH(Buttons, clicks);
    QFETCH(QString, status);
    QFETCH(Buttons, visible);
    QFETCH(bool, searching);

    // The window from init already has mode 0; another mode is given to the constructor, so it
    // needs a new window.
    if (mode != 0)
        openWindow(mode);
    // Taken after the window is open, so evaluations made while opening do not count. Edit
    // followed by Cancel must then add exactly 2.
    const int evaluationsBefore = w->buttonEvaluations;
    QCOMPARE(Panel(*w, QStringLiteral("Panel_Status_MainText")), QStringLiteral("Item Information"));
    for (DBNavigator::Button b : clicks)
        ClickButton(*w, b);
    QCOMPARE(Panel(*w, QStringLiteral("Panel_Status_SecondaryText")), status);
    QCOMPARE(VisibleButtons(*w), visible);
    QVERIFY(w->DBNavigator1->isVisible());
    QCOMPARE(w->buttonEvaluations - evaluationsBefore, int(clicks.size()));
    // A box that can be searched has the normal Base colour; a disabled one takes the Button
    // colour as its background.
    const QColor expected = QApplication::palette().color(searching ? QPalette::Base : QPalette::Button);
    for (widgets::DBSearchEdit *box : w->SearchBoxes()) {
        QCOMPARE(box->isEnabled(), searching);
        QCOMPARE(box->palette().color(QPalette::Active, QPalette::Base), expected);
    }
}

void EntityFormTest::navigatorActionOnlyWhileTheButtonActs()
{
    ClickButton(*w, DBNavigator::Insert);
    // A refused post: the flag was set while it ran and is cleared after.
    try {
        // Called directly and not with a mouse click, so the exception reaches the handler below
        // without crossing Qt's event delivery, which does not support exceptions.
        w->DBNavigator1->click(DBNavigator::Post);
        QFAIL("a blank name was posted");
    } catch (const core::Exception &e) {
        QCOMPARE(e.message(), QStringLiteral("Name cannot be blank."));
    }
    // The one entry shows that the flag was true inside the refused post. The flag is false again
    // afterwards although the post threw, and the record is still being inserted, so the user can
    // correct it.
    QCOMPARE(m_module->navigatorActionAtPost, QList<bool>{true});
    QVERIFY(!m_module->NavigatorAction);
    QCOMPARE(m_module->ClientDataSet().state(), dataset::dsInsert);
    QCOMPARE(QApplication::focusWidget(), w->DBEdit_Name);

    QTest::keyClicks(w->DBEdit_Name, QStringLiteral("Elm"));
    // The new row needs a key of its own; 1 to 4 are taken. With it the table has 5 records.
    m_module->ClientDataSet().fieldByName(QStringLiteral("ITEM_KEY"))->setAsInteger(5);
    // Moves the focus away from the name edit, so that finding it there after the click proves the
    // click put it back.
    w->wwDBGrid->setFocus();
    ClickButton(*w, DBNavigator::Post);
    QCOMPARE(m_module->navigatorActionAtPost, (QList<bool>{true, true}));
    QVERIFY(!m_module->NavigatorAction);
    QCOMPARE(m_module->ClientDataSet().recordCount(), 5);
    QCOMPARE(ItemName(*m_module), QStringLiteral("Elm"));
    // After the click the focus goes to the first edit field.
    QCOMPARE(QApplication::focusWidget(), w->DBEdit_Name);

    // A post from code is no navigator action.
    m_module->ClientDataSet().edit();
    m_module->ClientDataSet().post();
    // The list grows with every attempt on this module: the refused post, the good one, and now
    // the post from code, which sees false.
    QCOMPARE(m_module->navigatorActionAtPost, (QList<bool>{true, true, false}));
}

void EntityFormTest::closingWithAnUnpostedEdit_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("Cancel keeps the window open") << false;
    QTest::newRow("OK closes it with the edit cancelled") << true;
}

void EntityFormTest::closingWithAnUnpostedEdit()
{
    QFETCH(bool, ok);
    ClickButton(*w, DBNavigator::Edit);
    // With the old text selected, typing replaces "Pine" instead of adding to it.
    w->DBEdit_Name->selectAll();
    QTest::keyClicks(w->DBEdit_Name, QStringLiteral("Changed"));
    // The answer is queued before the click because the question is asked and answered while the
    // click is being handled.
    m_prompt->answer(ok);
    QTest::mouseClick(w->BitBtn_Close, Qt::LeftButton);

    // A list of exactly one text also shows that the question was not asked twice.
    QCOMPARE(m_prompt->texts(), QStringList{TableStrings::CloseWithoutPosting()});
    QCOMPARE(w->isVisible(), !ok);
    // After Cancel nothing may have moved on: the row is still in edit state, the typed text is
    // still in the box and the module still belongs to this window.
    if (!ok) {
        QCOMPARE(m_module->ClientDataSet().state(), dataset::dsEdit);
        QCOMPARE(w->DBEdit_Name->text(), QStringLiteral("Changed"));
        QVERIFY(m_module->Window() == w);
        return;
    }
    QCOMPARE(w->result(), int(QDialog::Rejected));
    QVERIFY(!m_module->ClientDataSet().isActive());
    QVERIFY(m_module->Window() == nullptr);
    // Nothing of the edit reached the table.
    m_module->DataSetOpen();
    QCOMPARE(ItemName(*m_module), QStringLiteral("Pine"));
    QCOMPARE(m_module->ClientDataSet().changeCount(), 0);
    m_module->DataSetClose();
}

void EntityFormTest::windowCodeSetBeforeOpeningAndPutBack()
{
    // The first window has to go before the code is set. Releasing it puts back the main screen's
    // code, which would overwrite the customer code if that had been assigned already.
    delete w;
    const int opener = ApplicationGlobal::ScreenCodeCustomer;
    ApplicationGlobal::ActiveScreenCode = opener;
    openWindow();
    QCOMPARE(ApplicationGlobal::ActiveScreenCode, ScreenCodeItem);
    // The after-open handler saw the window's code: the grid's captions are
    // the module's.
    const dataset::Field *name = m_module->ClientDataSet().fieldByName(QStringLiteral("ITEM_NAME"));
    QVERIFY(name->isVisible());
    QCOMPARE(name->displayLabel(), QStringLiteral("Name"));
    // Section 1 is the name, the second of the grid columns in ItemRules.
    QCOMPARE(w->wwDBGrid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));

    w->accept();
    // Closing the window does not restore the opener's code; deleting it does.
    QCOMPARE(ApplicationGlobal::ActiveScreenCode, ScreenCodeItem);   // until it is released
    delete w;
    QCOMPARE(ApplicationGlobal::ActiveScreenCode, opener);
}

void EntityFormTest::searchBoxes()
{
    widgets::DBSearchEdit *key = w->SearchBox(QStringLiteral("ITEM_KEY"));
    widgets::DBSearchEdit *name = w->SearchBox(QStringLiteral("ITEM_NAME"));
    QVERIFY(key && name);
    QCOMPARE(w->SearchBoxes().size(), 2);
    QCOMPARE(name->objectName(), QStringLiteral("wwIncrementalSearch_Name"));
    QCOMPARE(name->toolTip(), QStringLiteral("Name Lookup - type here to search"));

    // Each box sits under its column, one pixel narrower.
    for (widgets::DBSearchEdit *box : {key, name}) {
        // Both positions are mapped into window coordinates, because the boxes and the grid's
        // viewport need not share a parent. The last check of the loop puts the boxes below the
        // grid.
        const int column = w->wwDBGrid->columnOfField(box->searchField());
        const int columnLeft = w->wwDBGrid->viewport()->mapTo(w, QPoint(w->wwDBGrid->columnViewportPosition(column), 0)).x();
        QCOMPARE(box->mapTo(w, QPoint(0, 0)).x(), columnLeft);
        QCOMPARE(box->width(), w->wwDBGrid->columnWidth(column) - 1);
        QVERIFY(box->mapTo(w, QPoint(0, 0)).y() > w->wwDBGrid->mapTo(w, QPoint(0, w->wwDBGrid->height())).y());
    }

    // A search empties the other box.
    key->setFocus();
    QTest::keyClicks(key, QStringLiteral("3"));
    QCOMPARE(ItemName(*m_module), QStringLiteral("Oak"));
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("bi"));
    QCOMPARE(ItemName(*m_module), QStringLiteral("Birch"));
    QCOMPARE(key->text(), QString());
    QCOMPARE(name->text(), QStringLiteral("bi"));

    // Moving to another row while no box has the focus empties them all.
    w->wwDBGrid->setFocus();
    // The search left Birch current, so going to the first row, Pine, is a real move.
    m_module->ClientDataSet().first();
    QCOMPARE(name->text(), QString());
}

void EntityFormTest::placementSavedAndRestored()
{
    w->resize(700, 500);
    // Closing the window writes its placement. The file is then read in a block of its own, so the
    // reader is gone before the next window opens.
    w->accept();
    {
        const ini::IniFile file(ProgramIniFileName());
        // An empty placement is passed as the default, so the sizes checked below show what was
        // read from the file.
        const FormPlacement stored = FormPlacement::Read(file, QStringLiteral("Form_Item"), FormPlacement{});
        QCOMPARE(stored.Width, 700);
        QCOMPARE(stored.Height, 500);
        QVERIFY(stored.Position);
    }

    openWindow();
    QCOMPARE(w->size(), QSize(700, 500));
    // 80 pixels above the minimum height: each box takes 40 more, the
    // details box stays 8 pixels under the list's.
    QCOMPARE(w->GroupBox_List->geometry(), QRect(8, 8, 604, 260));
    QCOMPARE(w->GroupBox_Detail->geometry(), QRect(8, 276, 604, 152));
    QCOMPARE(w->DBNavigator1->x(), (w->Panel_Bottom->width() - w->DBNavigator1->width()) / 2);
    // The grid follows its box.
    QCOMPARE(w->SearchBoxes().first()->mapTo(w->GroupBox_List, QPoint(0, 0)).y()
                 + w->SearchBoxes().first()->height() + 8,
             w->GroupBox_List->height());

    w->resize(700, 481);
    QCOMPARE(w->GroupBox_List->geometry(), QRect(8, 8, 604, 250));   // 61 / 2: the half pixel dropped
    // 30 more for each box gives 250 and 142, and the second top is 8 + 250 + 8 = 266.
    QCOMPARE(w->GroupBox_Detail->geometry(), QRect(8, 266, 604, 142));
}

void EntityFormTest::groupBoxesAfterResize_data()
{
    QTest::addColumn<QVector<QRect>>("base");
    QTest::addColumn<int>("extra");
    QTest::addColumn<QVector<QRect>>("placed");

    const QRect top(8, 8, 300, 100), below(8, 116, 300, 50);
    // Half of 40 goes to each box: 100 becomes 120 and 50 becomes 70. The lower box starts at 8 +
    // 120 + 8 = 136.
    QTest::newRow("stacked, even extra") << QVector<QRect>{top, below} << 40
                                         << QVector<QRect>{QRect(8, 8, 300, 120), QRect(8, 136, 300, 70)};
    // 9 / 2 gives 4, so the heights are 104 and 54 and one pixel is left unused.
    QTest::newRow("odd extra drops the half pixel") << QVector<QRect>{top, below} << 9
                                                    << QVector<QRect>{QRect(8, 8, 300, 104), QRect(8, 120, 300, 54)};
    QTest::newRow("no extra") << QVector<QRect>{top, below} << 0 << QVector<QRect>{top, below};
    QTest::newRow("below the minimum nothing moves") << QVector<QRect>{top, below} << -30
                                                     << QVector<QRect>{top, below};
    // A box beside another is not pushed down by it; the third goes under
    // the lower of the two above it.
    const QRect left(8, 8, 200, 100), right(216, 8, 200, 60), wide(8, 116, 408, 40);
    // Half of 20 makes the side-by-side boxes 70 and 110 high and leaves their tops at 8. The wide
    // box follows the taller one: 8 + 110 + 8 = 126. The boxes are given out of position order,
    // and the result keeps the order of the input.
    QTest::newRow("two columns and a box under both")
        << QVector<QRect>{right, wide, left} << 20
        << QVector<QRect>{QRect(216, 8, 200, 70), QRect(8, 126, 408, 50), QRect(8, 8, 200, 110)};
    // The share is half of the extra height whatever the number of boxes: 10 gives 5 to each of
    // the three. The tops follow as 8 + 105 + 8 = 121 and 121 + 55 + 8 = 184.
    QTest::newRow("three stacked") << QVector<QRect>{top, below, QRect(8, 174, 300, 30)} << 10
                                   << QVector<QRect>{QRect(8, 8, 300, 105), QRect(8, 121, 300, 55),
                                                     QRect(8, 184, 300, 35)};
}

void EntityFormTest::groupBoxesAfterResize()
{
    QFETCH(QVector<QRect>, base);
    QFETCH(int, extra);
    QFETCH(QVector<QRect>, placed);
    QCOMPARE(TEntityForm::GroupBoxesAfterResize(base, extra), placed);
}

void EntityFormTest::clearDebugWindowButton_data()
{
    QTest::addColumn<bool>("debug");
    QTest::newRow("debug window visible") << true;
    QTest::newRow("no debug window") << false;
}

void EntityFormTest::clearDebugWindowButton()
{
    QFETCH(bool, debug);
    // The module is a local object, so the window that uses it and the global that points to it
    // have to be released before this method ends.
    TDataModule_Debug module(debug ? QStringList{"test", "/DEBUG"} : QStringList{"test"});
    DataModule_Debug = &module;
    // The window from init was opened without a debug module; a new one is needed to show the
    // button's state with this module in place.
    openWindow();
    QCOMPARE(w->BitBtn_ClearDebugWindow->isVisible(), debug);
    QCOMPARE(w->BitBtn_ClearDebugWindow->toolTip(), QStringLiteral("Clear Debug Window"));
    if (debug) {
        module.qdxDebugBox1->AddLine(QStringLiteral("a line"));
        QTest::mouseClick(w->BitBtn_ClearDebugWindow, Qt::LeftButton);
        // Emptied; only the click's own trace end follows.
        QCOMPARE(module.qdxDebugBox1->Lines(), QStringList{"END    TForm_Item.BitBtn_ClearDebugWindowClick"});
    }
    // The window goes while the module still exists, and then the global is cleared so that later
    // tests do not reach a destroyed object.
    delete w;
    DataModule_Debug = nullptr;
}

void EntityFormTest::popupMenuAndHelp()
{
    QStringList opened;
    // The openers keep a reference to the local list, so they are replaced by empty ones once both
    // items have been triggered.
    CommonPopupDisplay::RegisterNotesOpener([&opened] { opened << QStringLiteral("notes"); });
    CommonPopupDisplay::RegisterCalendarOpener([&opened] { opened << QStringLiteral("calendar"); });
    QStringList texts;
    for (const QAction *a : w->PopupMenu1->actions())
        texts << a->text();
    QCOMPARE(texts, (QStringList{"Note Pad...", "Calendar..."}));
    QVERIFY(w->Calculator1 == nullptr);
    w->NotePad1->trigger();
    w->Calendar1->trigger();
    QCOMPARE(opened, (QStringList{"notes", "calendar"}));
    CommonPopupDisplay::RegisterNotesOpener({});
    CommonPopupDisplay::RegisterCalendarOpener({});

    QList<int> contexts;
    TEntityForm::SetHelpOpener([&contexts](int context) { contexts << context; });
    QTest::mouseClick(w->BitBtn_Help, Qt::LeftButton);
    QTest::keyClick(w->wwDBGrid, Qt::Key_F1);
    // The button and F1 in the grid lead to the same opener, both with the context number that the
    // window declared.
    QCOMPARE(contexts, (QList<int>{HelpContextItem, HelpContextItem}));
    QCOMPARE(w->BitBtn_Help->toolTip(), QStringLiteral("Help for this screen"));

    // Without an opener the page must exist; here there is none.
    TEntityForm::SetHelpOpener({});
    try {
        // Called directly, so the exception arrives in the handler below. The file name is the
        // help context, 1234, in the VERDANTA folder under HelpFolder.
        w->BitBtn_HelpClick();
        QFAIL("a missing help page was not reported");
    } catch (const core::Exception &e) {
        QCOMPARE(e.message(), QStringLiteral("The help page %1HELP/VERDANTA/1234.html cannot be found.")
                                  .arg(m_folder->path()));
    }
}

// Returns the number of failed tests. The widgets need a QApplication, which main creates before
// it calls this.
int runEntityFormTests(int argc, char **argv)
{
    EntityFormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_entityform.moc"
