/*
 * Drives the main window against recorded services and checks what it calls, in which order, and
 * what it then shows. A test sets the answers in m_fake and builds the form with createForm, which
 * hands over the services before running FormCreate; where the first activation matters, activate
 * shows the form and waits for it to settle. Results are read from the call list in m_fake, the
 * debug lines in m_lines and the error texts in m_boxes. These are rebuilt around each data row,
 * and cleanup takes back the handlers and globals that the tests share.
 */
#include "mainwintests.h"

#include "app/recordingview.h"
#include "mainwin/fakemainservices.h"

#include "global/applicationglobal.h"
#include "app/windows/applicationexceptions.h"
#include "app/windows/form_main.h"
#include "data/rawresources.h"
#include "data/tablestrings.h"
#include "diagnostics/callstack.h"
#include "diagnostics/datamodule_debug.h"
#include "diagnostics/windows/reporterror.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Longer than the pause before the demonstration notice, so that whatever
// the first activation would show has been shown.
constexpr int ActivationSettleMs = 1000;

// The calls expected at creation whatever mode is decided; the checks that depend on the mode come
// after them.
const QStringList StartCalls = {"ReadFormParameters", "DisplaySystemParameters", "CheckScreenParameters",
                                "SetConnectionParameters VERDANTA.IB", "SetDataStoreConnection"};
// Used as a filter on the recorded calls, so that calls outside this list do not disturb the
// comparison of order.
const QStringList CreationCallNames = StartCalls
    + QStringList{"GetPhysicalSizesForTableCreation", "CheckLastDate", "CheckDatabaseStructure"};
// The calls expected from the first activation rather than from creation, filtered in the same
// way.
const QStringList DialogueCallNames = {"ShowDemonstrationNotice", "ConfirmConversion", "PopulateServerTables",
                                       "CloseConnection", "ShowConnectionInformation"};

} // namespace

// The main window against recorded services, with a debug module whose
// window records its lines and an error report whose boxes are recorded.
class FormMainTest : public QObject {
    Q_OBJECT

    QStringList m_lines;
    QStringList m_boxes;
    std::unique_ptr<RecordLines> m_record;
    std::unique_ptr<TDataModule_Debug> m_debug;
    std::unique_ptr<FakeMainServices> m_fake;

    // Tests that read debug lines call this again with true, before createForm, to replace the
    // hidden module made by init. The new module is built before the assignment destroys the old
    // one.
    void startDebug(bool visible)
    {
        m_debug = StartDebugModule(visible);
    }

    // The order matters: the mode must be in the fake before FormCreate asks for the decision, and
    // the services must be in the form before FormCreate uses them. The form comes back created
    // but not shown, so nothing tied to activation has run yet.
    std::unique_ptr<TForm_Main> createForm(int mode)
    {
        m_fake->DecidedMode = mode;
        auto form = std::make_unique<TForm_Main>();
        form->Services = m_fake->Make();
        form->FormCreate();
        return form;
    }

    // Finds an action by object name, which is also the key into Services.Windows. Gives null for
    // an unknown name, so a misspelt data row has to be caught by the caller.
    static QAction *action(TForm_Main &form, const QString &name)
    {
        for (QAction *a : form.Actions())
            if (a->objectName() == name)
                return a;
        return nullptr;
    }

    void activate(TForm_Main &form)
    {
        form.show();
        // A check that fails here returns from this helper only; the calling test goes on,
        // although it is already marked as failed.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTRY_VERIFY(form.Activated());
        // Waiting a fixed time also lets a test prove that something was not shown, which waiting
        // for a condition cannot do.
        QTest::qWait(ActivationSettleMs);
    }

private slots:
    void init()
    {
        m_lines.clear();
        m_boxes.clear();
        CallStack().Clear();
        m_record = std::make_unique<RecordLines>(&m_lines);
        m_fake = std::make_unique<FakeMainServices>();
        // Two briefcase and two server lines, recognisable when they turn up in the form's
        // messages or in the connection window.
        m_fake->DecisionMessages = {"BriefCase ", "BriefCase open attempts: 38", "Server ",
                                    "Server InterBase Running: False"};
        // The function captures this test object, which is why cleanup has to take it out again.
        // Without it a reported error would open a real box and hold up the run.
        diagnostics::SetErrorBoxFunction([this](QWidget *, diagnostics::ErrorBoxKind, const QString &text) {
            m_boxes.append(text);
        });
        // Hidden by default; a test that needs the recorded lines starts a visible one.
        startDebug(false);
    }
    void cleanup()
    {
        // The module goes before the recorder that listens to its lines, and the global pointer is
        // cleared once the module is gone.
        m_debug.reset();
        DataModule_Debug = nullptr;
        m_record.reset();
        diagnostics::SetErrorBoxFunction({});
        ApplicationExceptions::SetMainHandler({});
        // The mode is global and the forms change it, so it would otherwise carry over into the
        // next row.
        ApplicationGlobal::DataStoreMode = ApplicationGlobal::DataStoreNone;
        m_fake.reset();
    }

    void byMode_data();
    void byMode();
    void conversionQuestion();
    void decisionErrorStillSetsTheState();
    void restoreRepeatsTheDecision();
    void lostConnectionTurnsTheDataActionsOff();
    void closingAsksAboutPendingChanges_data();
    void closingAsksAboutPendingChanges();
    void activationRunsOnce();
    void connectionMessagesEmptiedWhenTheWindowFails();
    void actionsOpenTheirWindows_data();
    void actionsOpenTheirWindows();
    void missingWindowSaysSo_data();
    void missingWindowSaysSo();
    void plantActionLog_data();
    void plantActionLog();
    void generateXml();
    void helpContents();
    void menusRunTheirActions();
    void backgroundTile_data();
    void backgroundTile();
};

// Each row gives the decided mode and the answer to the conversion question, then the calls at
// creation, the calls at activation, the mode left at the end and whether Generate XML is shown.
void FormMainTest::byMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("convert");
    QTest::addColumn<QStringList>("creation");
    QTest::addColumn<QStringList>("dialogues");
    QTest::addColumn<int>("finalMode");
    QTest::addColumn<bool>("generateXml");

    using namespace ApplicationGlobal;
    // Without a data store none of the later checks run, and the connection window is the only
    // dialogue. Generate XML is still offered, as only briefcase mode hides it.
    QTest::newRow("0 no data store") << DataStoreNone << false << StartCalls
                                     << QStringList{"ShowConnectionInformation"} << DataStoreNone << true;
    // The one row in which the database structure is checked at creation and no dialogue follows.
    QTest::newRow("1 server") << DataStoreServer << false
                              << StartCalls
                                     + QStringList{"GetPhysicalSizesForTableCreation", "CheckLastDate",
                                                   "CheckDatabaseStructure"}
                              << QStringList{} << DataStoreServer << true;
    QTest::newRow("2 briefcase") << DataStoreBriefcase << false
                                 << StartCalls + QStringList{"GetPhysicalSizesForTableCreation", "CheckLastDate"}
                                 << QStringList{"ShowDemonstrationNotice"} << DataStoreBriefcase << false;
    // The offer is made at activation, after the checks of creation, so the structure check is not
    // among the calls even though the mode ends as server.
    QTest::newRow("3 conversion accepted")
        << DataStoreConversionOffer << true
        << StartCalls + QStringList{"GetPhysicalSizesForTableCreation", "CheckLastDate"}
        << QStringList{"ConfirmConversion", "PopulateServerTables"} << DataStoreServer << true;
    // Declined: briefcase from now on (no Generate XML), but no notice until
    // the next start.
    QTest::newRow("3 conversion declined")
        << DataStoreConversionOffer << false
        << StartCalls + QStringList{"GetPhysicalSizesForTableCreation", "CheckLastDate"}
        << QStringList{"ConfirmConversion", "CloseConnection"} << DataStoreBriefcase << false;
}

void FormMainTest::byMode()
{
    QFETCH(int, mode);
    QFETCH(bool, convert);
    QFETCH(QStringList, creation);
    QFETCH(QStringList, dialogues);
    QFETCH(int, finalMode);
    QFETCH(bool, generateXml);

    // The answer is set in every row, though only the conversion offer asks for it.
    m_fake->ConversionAnswer = convert;
    auto form = createForm(mode);
    QCOMPARE(m_fake->CallsOf(CreationCallNames), creation);

    const bool ok = mode != ApplicationGlobal::DataStoreNone;
    const QList<QAction *> dataActions = form->DataStoreActions();
    // With a data store every action must be enabled. Without one, exactly those in
    // DataStoreActions are off, so an action missing from that list or wrongly added to it shows
    // up here by name.
    for (QAction *a : form->Actions())
        QVERIFY2(a->isEnabled() == (ok || !dataActions.contains(a)), qPrintable(a->objectName()));
    QCOMPARE(form->Panel_LogonState->text(), ok ? QStringLiteral(" Logged on...") : QStringLiteral(" Logon Failure..."));
    const QPalette palette = form->Panel_LogonState->palette();
    // The normal colour is compared with the palette's own button colour rather than a fixed one,
    // so the check holds under any style.
    QCOMPARE(palette.color(QPalette::Window), ok ? palette.color(QPalette::Button) : QColor(Qt::red));
    QVERIFY(form->Panel_LogonState->autoFillBackground());
    // Not yet offered in any mode: the button appears at activation, once the final mode is known.
    QVERIFY(!form->BitBtn_GenerateXML->isVisibleTo(form.get()));

    activate(*form);
    QCOMPARE(m_fake->CallsOf(DialogueCallNames), dialogues);
    QCOMPARE(ApplicationGlobal::DataStoreMode, finalMode);
    QCOMPARE(form->BitBtn_GenerateXML->isVisible(), generateXml);
    QCOMPARE(form->fcLabel_Application->text(), QStringLiteral("Verdanta"));
    // The messages end in one of two places. With no data store they are shown in the connection
    // window and then emptied; otherwise they stay where the decision put them.
    if (mode == ApplicationGlobal::DataStoreNone) {
        QCOMPARE(m_fake->ShownMessages, m_fake->DecisionMessages);
        QVERIFY(m_fake->Messages.isEmpty());
    } else {
        QCOMPARE(m_fake->Messages, m_fake->DecisionMessages);
    }
    QVERIFY(m_boxes.isEmpty());
}

void FormMainTest::conversionQuestion()
{
    m_fake->ConversionAnswer = false;
    auto form = createForm(ApplicationGlobal::DataStoreConversionOffer);
    activate(*form);
    const qsizetype asked = m_fake->Calls.indexOf("ConfirmConversion");
    QVERIFY(asked >= 0);
    // The fake records the question's text as the entry after the call's name. value gives an
    // empty string past the end of the list, so a missing text fails the comparison instead of
    // stopping the program.
    QCOMPARE(m_fake->Calls.value(asked + 1), TableStrings::ConversionQuestion());
    QVERIFY(TableStrings::ConversionQuestion().startsWith(
        "Do you want to convert the demonstration data to the production version?\n\r\n\r"));
}

void FormMainTest::decisionErrorStillSetsTheState()
{
    // The decision set server mode and then failed: the checks of a data
    // store still run, the actions are off, and the error comes last.
    m_fake->DecidedMode = ApplicationGlobal::DataStoreServer;
    // Makes the decision raise an error although a mode has been decided, so the mode alone cannot
    // tell whether the logon worked.
    m_fake->DecisionError = "Unsupported on-disk structure";
    TForm_Main form;
    form.Services = m_fake->Make();
    // FormCreate is called by hand on a finished object, so the form survives the exception and
    // can be examined afterwards.
    QVERIFY_THROWS_EXCEPTION(core::Exception, form.FormCreate());
    // The physical sizes are missing from this list: they are read only after a decision that
    // succeeded, whereas the other two checks follow the mode.
    QCOMPARE(m_fake->CallsOf(CreationCallNames),
             StartCalls + QStringList({"CheckLastDate", "CheckDatabaseStructure"}));
    for (QAction *a : form.DataStoreActions())
        QVERIFY(!a->isEnabled());
    // Restore stays available after a failed logon, since it may be what brings the data store
    // back.
    QVERIFY(form.Action_FormRestore->isEnabled());
    QCOMPARE(form.Panel_LogonState->text(), QStringLiteral(" Logon Failure..."));
}

void FormMainTest::restoreRepeatsTheDecision()
{
    auto form = createForm(ApplicationGlobal::DataStoreNone);
    QVERIFY(!form->Action_FormPlant->isEnabled());
    // Stands in for the restore window and changes what the next decision will say, as if a
    // restored database had become reachable.
    form->Services.Windows["Action_FormRestore"] = [this](QWidget *) {
        m_fake->Calls << "restore";
        m_fake->DecidedMode = ApplicationGlobal::DataStoreServer;
    };
    // Drops the calls of creation, since the whole list is compared below.
    m_fake->Calls.clear();
    form->Action_FormRestore->trigger();
    // The decision must come after the window has closed. The sizes are read again, but the date
    // and structure checks of creation are not repeated.
    QCOMPARE(m_fake->Calls,
             QStringList({"restore", "SetDataStoreConnection", "GetPhysicalSizesForTableCreation"}));
    QVERIFY(form->Action_FormPlant->isEnabled());
    QCOMPARE(form->Panel_LogonState->text(), QStringLiteral(" Logged on..."));
}

void FormMainTest::lostConnectionTurnsTheDataActionsOff()
{
    // As after a failed logon: red, the data actions off; and a button to
    // try again, which says so while the server stays away.
    auto form = createForm(ApplicationGlobal::DataStoreServer);
    form->show();
    // The form has to have registered its callback by now; calling an empty one would throw.
    QVERIFY(m_fake->ConnectionWatcher);
    // Kept so that the later check can tell whether the very same colour returns after the red.
    const QColor normal = form->Panel_LogonState->palette().color(QPalette::Window);
    // True reports the connection as lost. The callback is called directly, so its effects can be
    // checked on the next line.
    m_fake->ConnectionWatcher(true);
    QCOMPARE(form->Panel_LogonState->text(), QStringLiteral(" Connection to the database server lost..."));
    QCOMPARE(form->Panel_LogonState->palette().color(QPalette::Window), QColor(Qt::red));
    for (QAction *a : form->DataStoreActions())
        QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
    QVERIFY(form->Action_FormRestore->isEnabled());
    QVERIFY(form->BitBtn_Reconnect->isVisible());

    // ServerBack has not been set yet, so this first try fails: the user is told and the actions
    // stay off.
    QTest::mouseClick(form->BitBtn_Reconnect, Qt::LeftButton);
    QCOMPARE(m_fake->Informed, QStringList{"The database server still cannot be reached."});
    QVERIFY(!form->Action_FormPlant->isEnabled());

    m_fake->ServerBack = true;
    QTest::mouseClick(form->BitBtn_Reconnect, Qt::LeftButton);
    // Both tries are counted, the failed one and the one that worked.
    QCOMPARE(m_fake->Calls.count("Reconnect"), 2);
    QCOMPARE(form->Panel_LogonState->text(), QStringLiteral(" Logged on..."));
    QCOMPARE(form->Panel_LogonState->palette().color(QPalette::Window), normal);
    for (QAction *a : form->DataStoreActions())
        QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
    QVERIFY(!form->BitBtn_Reconnect->isVisible());
    // Destroying the form must end the watch, as the callback would otherwise reach a form that no
    // longer exists. The fake outlives the form and can still be asked.
    form.reset();
    QVERIFY(m_fake->Unwatched);
}

void FormMainTest::closingAsksAboutPendingChanges_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("lose them") << true;
    QTest::newRow("stay") << false;
}

void FormMainTest::closingAsksAboutPendingChanges()
{
    QFETCH(bool, answer);
    m_fake->CloseAnswer = answer;
    auto form = createForm(ApplicationGlobal::DataStoreServer);
    form->show();
    QSignalSpy closed(form.get(), &TForm_Main::MainWindowClosed);
    form->close();
    // The question is put once whatever the answer, and the answer alone decides the rest: with
    // true the form closes, signals it and writes its parameters; with false it stays visible and
    // writes nothing.
    QCOMPARE(m_fake->Calls.count("ConfirmClose"), 1);
    QCOMPARE(closed.count(), answer ? 1 : 0);
    QCOMPARE(form->isVisible(), !answer);
    QCOMPARE(m_fake->Calls.contains("WriteFormParameters"), answer);
}

void FormMainTest::activationRunsOnce()
{
    // A visible debug window is needed here, as the routine's start line is counted below.
    startDebug(true);
    auto form = createForm(ApplicationGlobal::DataStoreNone);
    activate(*form);
    // A second window takes the activation away, so that returning to the form makes a genuine
    // second activation.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // The same pause as after the first activation, so that a second connection window would have
    // had time to appear.
    QTest::qWait(ActivationSettleMs);
    QCOMPARE(m_fake->Calls.count("ShowConnectionInformation"), 1);
    QCOMPARE(m_lines.count("BEG    TForm_Main.FormActivate"), 1);
}

void FormMainTest::connectionMessagesEmptiedWhenTheWindowFails()
{
    // Makes the call that shows the connection window fail after it has been recorded.
    m_fake->ConnectionWindowError = "The window cannot be shown";
    auto form = createForm(ApplicationGlobal::DataStoreNone);
    activate(*form);
    QCOMPARE(m_fake->Calls.count("ShowConnectionInformation"), 1);
    // The messages are emptied even though the window failed, and the error goes to the recorded
    // box instead of leaving the event handler.
    QVERIFY(m_fake->Messages.isEmpty());
    QCOMPARE(m_boxes, QStringList{"The window cannot be shown"});
}

// The routine is the name written to the debug lines and need not match the action's object name:
// Action_FormPlant logs Action_PlantExecute. The last column tells whether the action empties the
// debug window first.
void FormMainTest::actionsOpenTheirWindows_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("routine");
    QTest::addColumn<bool>("clears");
    QTest::newRow("customer") << "Action_FormCustomer" << "TForm_Main.Action_FormCustomerExecute" << true;
    QTest::newRow("plant") << "Action_FormPlant" << "TForm_Main.Action_PlantExecute" << true;
    QTest::newRow("vendor") << "Action_FormVendor" << "TForm_Main.Action_FormVendorExecute" << true;
    QTest::newRow("preferences") << "Action_FormPreferences" << "TForm_Main.Action_PreferencesExecute" << true;
    QTest::newRow("backup") << "Action_FormBackup" << "TForm_Main.Action_Utility_BackupExecute" << true;
    QTest::newRow("restore") << "Action_FormRestore" << "TForm_Main.Action_Utility_RestoreExecute" << true;
    QTest::newRow("update") << "Action_CheckForUpdate" << "TForm_Main.Action_CheckForUpdateExecute" << true;
    QTest::newRow("about") << "Action_HelpAbout" << "TForm_Main.Action_HelpAboutExecute" << false;
    QTest::newRow("plant summary") << "Action_ReportPlantSummary"
                                   << "TForm_Main.Action_Report_PlantSummaryExecute" << false;
    QTest::newRow("mailing labels") << "Action_ReportMailingLabels"
                                    << "TForm_Main.Action_ReportMailingLabelsExecute" << false;
    QTest::newRow("customer list") << "Action_ReportCustomerList"
                                   << "TForm_Main.Action_ReportCustomerListExecute" << false;
    QTest::newRow("planting list") << "Action_ReportPlantingList"
                                   << "TForm_Main.Action_ReportPlantingListExecute" << false;
}

void FormMainTest::actionsOpenTheirWindows()
{
    QFETCH(QString, name);
    QFETCH(QString, routine);
    QFETCH(bool, clears);
    startDebug(true);
    auto form = createForm(ApplicationGlobal::DataStoreServer);
    QStringList opened;
    // Every action gets a recording window, not just the chosen one, so an action that opens the
    // wrong window, or two, is noticed. The pointer is captured by value because the loop variable
    // changes.
    for (QAction *a : form->Actions())
        form->Services.Windows[a->objectName()] = [&opened, a](QWidget *owner) {
            QVERIFY(owner);
            opened << a->objectName();
        };
    // Creation has written lines of its own; only those of the action may remain for the
    // comparison of the first lines.
    m_lines.clear();
    QAction *chosen = action(*form, name);
    QVERIFY(chosen);
    chosen->trigger();
    QCOMPARE(opened, QStringList{name});
    QVERIFY(!m_lines.isEmpty());
    // Clearing has to come before the start line, or it would wipe that line out of the debug
    // window.
    const QStringList expectedStart = clears ? QStringList{"<cleared>", "BEG    " + routine}
                                             : QStringList{"BEG    " + routine};
    QCOMPARE(m_lines.mid(0, expectedStart.size()), expectedStart);
    QCOMPARE(m_lines.contains("<cleared>"), clears);
    QVERIFY(m_boxes.isEmpty());
}

void FormMainTest::missingWindowSaysSo_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    // The message names the window as the menu does, less the ampersand and the dots: "&About
    // VRDN..." becomes "About VRDN".
    QTest::newRow("customer") << "Action_FormCustomer" << "Customer is not available in this version of Verdanta.";
    QTest::newRow("about") << "Action_HelpAbout" << "About VRDN is not available in this version of Verdanta.";
}

void FormMainTest::missingWindowSaysSo()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    auto form = createForm(ApplicationGlobal::DataStoreServer);
    action(*form, name)->trigger();
    QCOMPARE(m_fake->Informed, QStringList{text});
}

void FormMainTest::plantActionLog_data()
{
    QTest::addColumn<bool>("debug");
    QTest::newRow("debug window shown") << true;
    QTest::newRow("debug window hidden") << false;
}

void FormMainTest::plantActionLog()
{
    QFETCH(bool, debug);
    startDebug(debug);
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    // The log is written under a bare file name and so lands in the current folder. No check
    // stands between this call and the one that goes back, because a failing check would return
    // early and leave the process in the temporary folder.
    QDir::setCurrent(folder.path());
    {
        auto form = createForm(ApplicationGlobal::DataStoreServer);
        // An empty window is enough: the log is about the routine around it.
        form->Services.Windows["Action_FormPlant"] = [](QWidget *) {};
        form->Action_FormPlant->trigger();
    }
    QDir::setCurrent(previous);
    QFile log(folder.filePath("Action_PlantExecute.txt"));
    QCOMPARE(log.exists(), debug);
    if (!debug)
        return;
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    // The patterns are searched for anywhere in the text, so the order of the figures is not
    // checked.
    for (const char *figure : {"Before AllocMemSize = \\d+", "After AllocMemSize = \\d+", "Before AllocMemCount = ",
                               "After AllocMemCount = "})
        QVERIFY2(text.contains(QRegularExpression(QLatin1String(figure))), figure);
    // Saved after the leave line.
    QVERIFY(text.contains("END    TForm_Main.Action_PlantExecute"));
}

void FormMainTest::generateXml()
{
    startDebug(true);
    auto form = createForm(ApplicationGlobal::DataStoreServer);
    m_lines.clear();
    m_fake->Calls.clear();
    // The form is not shown; click needs the button to be enabled, not visible.
    form->BitBtn_GenerateXML->click();
    // The whole list is compared, so the click must lead to this one call and no other.
    QCOMPARE(m_fake->Calls, QStringList{"GenerateXMLDataSets"});
    QCOMPARE(m_lines.mid(0, 2), QStringList({"<cleared>", "BEG    TForm_Main.BitBtn_GenerateXMLClick"}));
}

void FormMainTest::helpContents()
{
    startDebug(true);
    ApplicationGlobal::HelpFolder = "/opt/verdanta/HELP/";
    auto form = createForm(ApplicationGlobal::DataStoreNone);
    form->Action_HelpContents->trigger();
    // Reset before the checks, so that a failing one does not leave the folder set for later
    // tests.
    ApplicationGlobal::HelpFolder.clear();
    // The help folder is named after the running program in capitals, so the expected path is
    // worked out from the test's own file: a program called mainwintests would give MAINWINTESTS.
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toUpper();
    QCOMPARE(form->HelpFile, "/opt/verdanta/HELP/" + program + "/");
    QVERIFY(m_fake->Calls.contains("ShowHelpContents " + form->HelpFile));
    QVERIFY(m_lines.contains("----------------- Command  = 11"));
    QVERIFY(m_lines.contains("----------------- Data  = 0"));
}

void FormMainTest::menusRunTheirActions()
{
    auto form = createForm(ApplicationGlobal::DataStoreNone);
    struct Item {
        QString menu;
        QString text;
        QAction *action;
    };
    // The complete menu in display order, since the list of entries seen is compared with it as a
    // whole; a new, missing or moved entry fails the test.
    const QList<Item> items = {
        {"&File", "&Customer...", form->Action_FormCustomer},
        {"&File", "&Plant...", form->Action_FormPlant},
        {"&File", "&Vendor...", form->Action_FormVendor},
        {"&File", "E&xit", form->Action_Exit},
        {"&Edit", "&Preferences...", form->Action_FormPreferences},
        {"&Reports", "&Plant Summary...", form->Action_ReportPlantSummary},
        {"&Reports", "&Mailing Labels...", form->Action_ReportMailingLabels},
        {"&Reports", "&Customer List...", form->Action_ReportCustomerList},
        {"&Utility", "&Backup...", form->Action_FormBackup},
        {"&Utility", "&Restore...", form->Action_FormRestore},
        {"&Help", "&Contents", form->Action_HelpContents},
        {"&Help", "Check for &Update...", form->Action_CheckForUpdate},
        {"&Help", "&About VRDN...", form->Action_HelpAbout},
    };
    QStringList seen;
    // The menu is part of the key because an entry's text alone need not be unique.
    QHash<QString, QAction *> entries;   // "menu/item"
    for (QAction *menuAction : form->menuBar()->actions()) {
        QMenu *menu = menuAction->menu();
        QVERIFY(menu);
        for (QAction *entry : menu->actions())
            if (!entry->isSeparator()) {
                seen << menuAction->text() + "/" + entry->text();
                entries.insert(seen.last(), entry);
            }
    }
    QStringList expected;
    for (const Item &item : items)
        expected << item.menu + "/" + item.text;
    QCOMPARE(seen, expected);

    // Each item runs its action and follows its enabled state (no data store).
    for (const Item &item : items) {
        QAction *entry = entries.value(item.menu + "/" + item.text);
        QCOMPARE(entry->isEnabled(), item.action->isEnabled());
        // Exit would close the form under test, and triggering a disabled entry does nothing, so
        // neither can be counted.
        if (item.action == form->Action_Exit || !item.action->isEnabled())
            continue;
        // The spy watches the action rather than the entry, so it proves that the entry leads to
        // that action.
        QSignalSpy ran(item.action, &QAction::triggered);
        entry->trigger();
        QCOMPARE(ran.count(), 1);
    }

    // The planting list is reached only from the outlook bar.
    bool onOutlookBar = false;
    for (QToolButton *button : form->fcOutlookBar_ApplicationOptions->findChildren<QToolButton *>())
        onOutlookBar = onOutlookBar || button->defaultAction() == form->Action_ReportPlantingList;
    QVERIFY(onOutlookBar);
}

// The first row needs both the installation folder and the resource; each of the others takes one
// of them away.
void FormMainTest::backgroundTile_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("resource");
    QTest::addColumn<bool>("tiled");
    QTest::newRow("tile read") << QStringLiteral(VERDANTA_INSTALLATION_FOLDER) << true << true;
    QTest::newRow("no such resource") << QStringLiteral(VERDANTA_INSTALLATION_FOLDER) << false << false;
    QTest::newRow("no pass phrase") << QString() << true << false;
}

void FormMainTest::backgroundTile()
{
    QFETCH(QString, folder);
    QFETCH(bool, resource);
    QFETCH(bool, tiled);
    QTemporaryDir empty;
    // The folder must end in a separator. An empty folder column means the temporary folder, which
    // holds nothing.
    ApplicationGlobal::ApplicationFolder = (folder.isEmpty() ? empty.path() : folder) + "/";
    // A copy is kept because the resource table is shared by the whole program and has to be
    // filled again after the removal.
    const std::optional<QByteArray> bytes = RawResources::find("AppBitmapTile");
    QVERIFY2(bytes, "the program's resources are not linked");
    if (!resource)
        RawResources::remove("AppBitmapTile");
    auto form = createForm(ApplicationGlobal::DataStoreServer);
    // Put back before any further check, so that a failure cannot leave later tests without the
    // tile.
    if (!resource)
        RawResources::add("AppBitmapTile", *bytes);
    ApplicationGlobal::ApplicationFolder.clear();

    QCOMPARE(!form->BackgroundTile().isNull(), tiled);
    // A tile that cannot be read is no error to the user: the background stays plain and no box
    // appears.
    QVERIFY(m_boxes.isEmpty());
    if (!tiled)
        return;
    // Tiled from the corner right of the outlook bar and below the tool bar.
    form->resize(700, 500);
    const QImage tile = form->BackgroundTile().toImage();
    const QImage painted = form->Panel_Background->grab().toImage();
    // All three points fall on the tile's pixel (1, 1) if tiling starts at the corner. With a tile
    // 64 pixels wide the second point is at x = 65, one pixel into the second copy.
    for (const QPoint &at : {QPoint(1, 1), QPoint(tile.width() + 1, 1), QPoint(1, tile.height() + 1)})
        QCOMPARE(painted.pixelColor(at), tile.pixelColor(1, 1));
}

int runFormMainTests(int argc, char **argv)
{
    FormMainTest test;
    // Runs the private slots in the order they are declared, once for each data row where there is
    // a matching _data slot.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_formmain.moc"
