// The demonstration version as a user meets it: the program's own modules
// and main window started on the committed files of demo/DATA in an
// application folder without a database, the demonstration notice at the
// first activation, and every window reached from the main window's actions
// and the entity windows' buttons opened on the demonstration rows, with no
// error box, no message and no question on the way, and in each of them
// every grid title and value of its display width, every tab and every
// status text readable.
#include "app/datamodule_applicationnotes.h"
#include "global/applicationglobal.h"
#include "app/modulecreationlist.h"
#include "app/windows/applicationmodules.h"
#include "app/windows/form_main.h"
#include "app/windows/verdantaapplication.h"
#include "data/datamodule_briefcasecontainer.h"
#include "diagnostics/windows/reporterror.h"
#include "orders/datamodule_customerorderdetail.h"
#include "orders/windows/form_order.h"
#include "parties/datamodule_customer.h"
#include "parties/datamodule_vendor.h"
#include "parties/windows/form_customer.h"
#include "platform/dataset/clientdataset.h"
#include "platform/widgets/dbedit.h"
#include "plants/datamodule_plant.h"
#include "plants/windows/form_plant.h"
#include "pricing/datamodule_plantprice.h"
#include "propagation/datamodule_plantsource.h"
#include "propagation/datamodule_plantsourcedetail.h"
#include "propagation/windows/form_plantsource.h"
#include "propagation/windows/form_plantsourcedetail.h"
#include "support/nextmodal.h"
#include "support/programmodules.h"
#include "support/scriptedprompt.h"
#include "support/visiblecontent.h"
#include "tapecalc/windows/tapecalculatoropener.h"
#include "support/tempappfolder.h"
#include "utilities/windows/form_about.h"
#include "utilities/windows/form_demonstration.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The folder comes from the build as a macro, which must expand to a string literal for
// QStringLiteral to accept it.
const QString DemoData = QStringLiteral(VERDANTA_DEMO_DATA);

// What the windows shown so far keep from sight (titles, values, tabs and
// status texts cut, columns out of reach).
QStringList g_hidden;

// The next modal window, its hidden content recorded before `act`.
QString WithNextModal(const std::function<void()> &show, const std::function<void(QWidget &)> &act = {})
{
    // Returns the name of the window that was shown, which the tests compare. The content is
    // recorded first because `act` may change the window or open others over it. Calling an empty
    // std::function would throw, hence the check before `act` is used.
    return testsupport::WithNextModal(show, [&act](QWidget &w) {
        g_hidden << testsupport::HiddenContent(w);
        if (act)
            act(w);
    });
}

// Searches the window's whole child tree by object name. The result is null when there is no such
// button, so callers must check it.
QPushButton *Button(QWidget &w, const char *name)
{
    auto *button = w.findChild<QPushButton *>(QLatin1String(name));
    if (!button)
        qWarning("no button %s in %s", name, qPrintable(w.objectName()));
    return button;
}

// A missing button leads to a warning and no click, not to a failure at this point. The test
// notices it by the window name that doesn't turn up in its list.
void Click(QWidget &w, const char *name)
{
    if (QPushButton *button = Button(w, name))
        QTest::mouseClick(button, Qt::LeftButton);
}

// -1 stands for a module that hasn't been created. No record count equals it, so the comparison
// fails with a readable number instead of following a null pointer.
int Rows(TTableModule *module)
{
    return module ? module->ClientDataSet().recordCount() : -1;
}

} // namespace

// All tests share one running program, started in initTestCase(), and QtTest runs them in the
// order declared. The notice test has to come before those that open windows: the notice appears
// at the main window's first activation and could otherwise be the next modal window they meet.
class DemoTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void choosesTheDemonstrationVersion();
    void noticeAtTheFirstActivation();
    void plantWindowAndItsChildren();
    void customerOrderAndItsPrint();
    void mainWindowActions_data();
    void mainWindowActions();
    void calculatorFromThePopupMenu();

private:
    std::unique_ptr<testsupport::TempAppFolder> m_home;
    std::unique_ptr<ModuleCreationList> m_modules;
    std::unique_ptr<testsupport::ScriptedPrompt> m_prompt;
    // Texts of the error boxes, added by the function that initTestCase() installs and judged in
    // cleanup().
    QStringList m_errors;
};

// Everything the program looks for at start-up has to be in place before its modules are created:
// the folder, the report layout, the data files and the recorders for errors and messages. The
// layout is named after the running executable in capitals, so tst_demo would need
// REPORT/TST_DEMO.rav. If a check fails here, QtTest runs none of the tests.
void DemoTest::initTestCase()
{
    QVERIFY2(QFileInfo::exists(DemoData + QStringLiteral("/cdsPLANT.xml")), qPrintable(DemoData));
    // File names are appended to path() and dataFolder() without a separator, so both must end in
    // a slash.
    m_home = std::make_unique<testsupport::TempAppFolder>();
    QVERIFY(m_home->isValid());
    // No database: the program must find the files alone.
    QVERIFY(!QFileInfo::exists(m_home->databaseFile()));
    // The report layouts, installed as the program's would be.
    QVERIFY(QFile::copy(QStringLiteral(VERDANTA_REPORT_LAYOUT),
                        m_home->path() + QStringLiteral("REPORT/")
                            + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toUpper()
                            + QStringLiteral(".rav")));
    const QDir source(DemoData);
    // The program works on copies, which keeps it away from the committed files. QFile::copy()
    // doesn't overwrite: it returns false if the name is already there, and that fails the check
    // too.
    for (const QString &name : source.entryList({QStringLiteral("cds*.xml")}, QDir::Files))
        QVERIFY(QFile::copy(source.filePath(name), m_home->dataFolder() + name));

    // Collects the text instead of opening a box, which would wait for a user. The function
    // captures this object, so cleanupTestCase() has to take it out again.
    diagnostics::SetErrorBoxFunction(
        [this](QWidget *, diagnostics::ErrorBoxKind, const QString &text) { m_errors << text; });
    m_prompt = std::make_unique<testsupport::ScriptedPrompt>();
    // As the program does before its modules.
    InstallTapeCalculator(QCoreApplication::arguments());
    // Failures while the modules are created are gathered here and reported together, one per
    // line.
    QStringList creationErrors;
    m_modules = testsupport::CreateProgramModules(&creationErrors);
    QVERIFY2(creationErrors.isEmpty(), qPrintable(creationErrors.join('\n')));
    // The global pointer is filled in by creating the modules. The tests below use it without
    // checking it again.
    QVERIFY(Form_Main);
}

void DemoTest::cleanupTestCase()
{
    // QtTest calls this function even after initTestCase() has failed, when there may be no
    // modules yet. Exceptions handed to the callback are dropped, so that the rest of the clearing
    // up still runs.
    if (m_modules)
        m_modules->DestroyAll([](std::exception_ptr) {});
    m_modules.reset();
    // The prompt and the error function go only after the modules, so that a message raised while
    // these are destroyed is still taken up. The folder goes last because it holds the files the
    // modules worked on.
    m_prompt.reset();
    diagnostics::SetErrorBoxFunction({});
    m_home.reset();
}

// Runs before each test and each data row, so that a message counts against the one that caused
// it.
void DemoTest::init()
{
    m_errors.clear();
    m_prompt->clear();
    g_hidden.clear();
}

// Runs after each test and each data row and fails it for anything recorded, even if its own
// checks passed. The first failing check leaves the function, so error boxes are reported ahead of
// messages, and messages ahead of hidden content.
void DemoTest::cleanup()
{
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join('\n')));
    QVERIFY2(m_prompt->texts().isEmpty(), qPrintable(m_prompt->texts().join('\n')));
    QVERIFY2(g_hidden.isEmpty(), qPrintable(g_hidden.join('\n')));
}

void DemoTest::choosesTheDemonstrationVersion()
{
    // Nothing in this class sets the mode: the program arrived at it during start-up, with data
    // files but no database in its folder.
    QCOMPARE(ApplicationGlobal::DataStoreMode, ApplicationGlobal::DataStoreBriefcase);
    // Every briefcase file opened.
    QVERIFY(TDataModule_BRIEFCASECONTAINER().LocalDataSetsAccessible());
    // trigger() does nothing on a disabled action, so these must be enabled for the later tests to
    // reach their windows.
    for (QAction *action : {Form_Main->Action_FormCustomer, Form_Main->Action_FormPlant, Form_Main->Action_FormVendor,
                            Form_Main->Action_FormPreferences})
        QVERIFY2(action->isEnabled(), qPrintable(action->text()));
}

void DemoTest::noticeAtTheFirstActivation()
{
    // The wait keeps the event loop running for 1500 ms, and the notice opens within that time.
    // Showing and activating the window alone would return before it appears.
    const QString shown = WithNextModal([] {
        Form_Main->show();
        QApplication::setActiveWindow(Form_Main);
        // The notice follows the activation after a short pause.
        QTest::qWait(1500);
    });
    QCOMPARE(shown, QStringLiteral("TForm_Demonstration"));
    // The main window isn't modal, so the helper doesn't cover it. It can be examined only now
    // that it has been shown and laid out.
    g_hidden << testsupport::HiddenContent(*Form_Main);
    // No server to write the briefcase files from.
    QVERIFY(!Form_Main->BitBtn_GenerateXML->isVisible());
}

void DemoTest::plantWindowAndItsChildren()
{
    QStringList opened;
    // The name is appended when the call returns, and by then the windows opened inside it have
    // been closed. Children therefore stand before their parent in the list, and TForm_Plant comes
    // last.
    opened << WithNextModal([] { Form_Main->Action_FormPlant->trigger(); }, [&](QWidget &plant) {
        // A failing check inside one of these functions leaves only that function. The test is
        // marked as failed but goes on, with the later windows missing from the list.
        QCOMPARE(plant.windowTitle(), QStringLiteral("Plant - Acer rubrum"));
        QCOMPARE(Rows(DataModule_PLANT), 30);
        opened << WithNextModal([&] { Click(plant, "BitBtn_Source"); }, [&](QWidget &source) {
            QCOMPARE(Rows(DataModule_PLANTSOURCE), 1);
            opened << WithNextModal([&] { Click(source, "BitBtn_Detail"); }, [&](QWidget &) {
                QCOMPARE(Rows(DataModule_PLANTSOURCEDETAIL), 1);
                // One level further down, the figure is read from the module's data set and not
                // from the window.
                QCOMPARE(DataModule_PLANTSOURCEDETAIL->ClientDataSet()
                             .fieldByName(QStringLiteral("plant_src_det_tray_result"))
                             ->asString(),
                         QStringLiteral("84"));
            });
        });
        // Nothing to do in this window: it is opened, examined for hidden content and its name
        // noted.
        opened << WithNextModal([&] { Click(plant, "BitBtn_Inventory"); });
        opened << WithNextModal([&] { Click(plant, "BitBtn_Price"); }, [&](QWidget &) {
            // One row per class; the demonstration's item with its two level prices.
            dataset::ClientDataSet &grid = DataModule_PLANTPRICE->kbmMemTable_PlantPriceProxy;
            // locate() moves the table to the row found, and the four comparisons below read that
            // current row. It has to succeed first, or they would look at some other item.
            QVERIFY(grid.locate(QStringLiteral("proxy_item"), QStringLiteral("Acer00001")));
            QCOMPARE(grid.fieldByName(QStringLiteral("proxy_source_region"))->asString(), QStringLiteral("Local"));
            QCOMPARE(grid.fieldByName(QStringLiteral("proxy_size"))->asString(), QStringLiteral("5 gal"));
            QCOMPARE(grid.fieldByName(QStringLiteral("proxy_price0"))->asString(), QStringLiteral("45"));
            QCOMPARE(grid.fieldByName(QStringLiteral("proxy_price1"))->asString(), QStringLiteral("36"));
        });
    });
    // In the order the windows were closed.
    QCOMPARE(opened, QStringList({"TForm_PlantSourceDetail", "TForm_PlantSource", "TForm_PlantInventory",
                                  "TForm_PlantPrice", "TForm_Plant"}));
}

void DemoTest::customerOrderAndItsPrint()
{
    QStringList opened;
    opened << WithNextModal([] { Form_Main->Action_FormCustomer->trigger(); }, [&](QWidget &customer) {
        QCOMPARE(Rows(DataModule_CUSTOMER), 5);
        opened << WithNextModal([&] { Click(customer, "BitBtn_Need_Define_1"); }, [&](QWidget &w) {
            // The members used below belong to TForm_Order, so BitBtn_Need_Define_1 must go on
            // opening that window.
            auto &order = static_cast<TForm_Order &>(w);
            QCOMPARE(order.windowTitle(), QStringLiteral("Order - Riverbend Landscaping"));
            // The expected text is formatted in the current locale, as "953.40" or "953,40", so
            // the test doesn't depend on the machine's settings. The total is 75.00 above the
            // subtotal checked below, so one can't pass for the other.
            QCOMPARE(order.wwDBEdit_TotalAmt->text(), QLocale().toString(953.40, 'f', 2));
            QCOMPARE(DataModule_CUSTOMERORDERDETAIL->ClientDataSet_CustomerOrderDetailProxy.recordCount(), 3);
            QCOMPARE(order.Label_Subtotal->text(), QLocale().toString(878.40, 'f', 2));
            // The modal window that follows the click is the preview, which has to close before
            // the order window can be used for the next button.
            opened << WithNextModal([&] { QTest::mouseClick(order.BitBtn_Print, Qt::LeftButton); });
            opened << WithNextModal([&] { QTest::mouseClick(order.BitBtn_AlternateShipping, Qt::LeftButton); });
        });
    });
    // In the order the windows were closed.
    QCOMPARE(opened, QStringList({"TRavePreviewFormModified", "TForm_OrderAlternateShipping", "TForm_Order",
                                  "TForm_Customer"}));
}

void DemoTest::mainWindowActions_data()
{
    // Object name of the action and name of the window it must open. The calculator isn't listed
    // because it doesn't open as a modal window; it has its own test.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("window");
    QTest::newRow("vendor") << "Action_FormVendor" << "TForm_Vendor";
    QTest::newRow("preferences") << "Action_FormPreferences" << "TForm_Preferences";
    QTest::newRow("plant summary") << "Action_ReportPlantSummary" << "TForm_ReportPlantSummary";
    QTest::newRow("mailing labels") << "Action_ReportMailingLabels" << "TForm_ReportSelectMailingLabels";
    QTest::newRow("customer list") << "Action_ReportCustomerList" << "TForm_ReportSelectCustomerList";
    QTest::newRow("planting list") << "Action_ReportPlantingList" << "TForm_ReportSelectPlantingList";
    QTest::newRow("about") << "Action_HelpAbout" << "TForm_About";
    // The main window's pop-up menu.
    QTest::newRow("notes") << "NotePad1" << "TForm_ApplicationNotes";
    QTest::newRow("calendar") << "Calendar1" << "TForm_ApplicationCalendar";
}

void DemoTest::mainWindowActions()
{
    QFETCH(QString, action);
    QFETCH(QString, window);
    // Null if no action bears the name, so a renamed one fails here with that name in the message.
    auto *qaction = Form_Main->findChild<QAction *>(action);
    QVERIFY2(qaction, qPrintable(action));
    QVERIFY(qaction->isEnabled());
    const QString shown = WithNextModal([qaction] { qaction->trigger(); }, [&](QWidget &w) {
        // Three of the windows get a check of their own. For the others it is enough that the
        // right one opens with nothing cut off.
        if (window == QLatin1String("TForm_Vendor"))
            QCOMPARE(Rows(DataModule_VENDOR), 3);
        if (window == QLatin1String("TForm_ApplicationNotes"))
            QCOMPARE(Rows(DataModule_APPLICATIONNOTES), 3);
        if (window == QLatin1String("TForm_About")) {
            auto *demo = w.findChild<QLabel *>(QStringLiteral("DemoLabel"));
            QVERIFY(demo && !demo->text().isEmpty());
        }
    });
    QCOMPARE(shown, window);
}

void DemoTest::calculatorFromThePopupMenu()
{
    auto *qaction = Form_Main->findChild<QAction *>(QStringLiteral("Calculator1"));
    QVERIFY(qaction);
    // Returns with the calculator still open, since it isn't modal. That is why it is looked for
    // among the top-level windows and not through WithNextModal().
    qaction->trigger();
    QWidget *calculator = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("MainTapeCalculatorForm") && w->isVisible())
            calculator = w;
    QVERIFY(calculator);
    // Closed here, or it would stay open beside the main window after the test.
    calculator->close();
}

// QTEST_MAIN would create a plain QApplication, but the program's modules run here under its own
// application class. The application is declared first because the widgets need it for as long as
// they live. The exit code is the result of qExec(), 0 when all tests pass.
int main(int argc, char **argv)
{
    VerdantaApplication app(argc, argv);
    DemoTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_demo.moc"
