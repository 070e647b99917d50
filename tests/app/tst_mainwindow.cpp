/*
 * Checks the main window from creation to closing: splash announcements, debug controls, the log
 * file, error reports, restoring and context menus. Before each test, init installs the line
 * recorder and an error box that only collects its texts; cleanup takes these global hooks away
 * again. A test starts the debug module first, then gives the window its faked services, and only
 * then calls FormCreate where it needs it. The checks mostly read what was recorded in the two
 * string lists.
 */
#include "apptests.h"
#include "picturebytes.h"
#include "recordingview.h"
#include "mainwin/fakemainservices.h"

#include "global/applicationglobal.h"
#include "app/windows/applicationexceptions.h"
#include "app/windows/form_main.h"
#include "app/windows/splashdlg.h"
#include "diagnostics/callstack.h"
#include "diagnostics/datamodule_debug.h"
#include "diagnostics/windows/reporterror.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

// The main window with a debug module whose window records its lines, and a
// splash made from plain bytes.
class MainWindowTest : public QObject {
    Q_OBJECT

    QStringList m_lines;
    // Texts that would have appeared in error boxes, oldest first.
    QStringList m_boxes;
    // Has to exist before the debug module, since its view factory serves the debug boxes created
    // while it lives.
    std::unique_ptr<RecordLines> m_record;
    std::unique_ptr<TDataModule_Debug> m_debug;
    std::unique_ptr<FakeMainServices> m_services;

    // The test keeps ownership; the global DataModule_Debug is just a raw pointer to the same
    // module.
    void startDebug(bool visible)
    {
        m_debug = StartDebugModule(visible);
    }

    // Picks the announcements out of the recorded debug lines. The prefix is 37 characters long,
    // so mid(37) leaves the bare text, and an empty announcement yields an empty string that still
    // counts as an entry.
    QStringList splashLines() const
    {
        QStringList result;
        for (const QString &line : m_lines)
            if (line.startsWith("*************** Splash Information = "))
                result.append(line.mid(37));
        return result;
    }

    // A window whose data-store decision answers `mode` and whose
    // dialogues are recorded, not shown.
    void serve(TForm_Main &form, int mode = ApplicationGlobal::DataStoreServer)
    {
        m_services->DecidedMode = mode;
        form.Services = m_services->Make();
    }

private slots:
    void init()
    {
        m_services = std::make_unique<FakeMainServices>();
        m_lines.clear();
        m_boxes.clear();
        // Routine entries left by an earlier test must not carry over into this one.
        CallStack().Clear();
        m_record = std::make_unique<RecordLines>(&m_lines);
        diagnostics::SetErrorBoxFunction([this](QWidget *, diagnostics::ErrorBoxKind, const QString &text) {
            m_boxes.append(text);
        });
    }
    void cleanup()
    {
        // Covers a test that returned early at a failed check; deleting null does nothing, as when
        // the window has already released the splash.
        delete SplashDlg;
        // The module goes while the recorder is still installed, the reverse of the order in which
        // they were set up.
        m_debug.reset();
        m_record.reset();
        // The installed function captures this test object, which is gone once runMainWindowTests
        // returns.
        diagnostics::SetErrorBoxFunction({});
        ApplicationExceptions::SetMainHandler({});
        // The mode is global and would otherwise leak into the next test.
        ApplicationGlobal::DataStoreMode = ApplicationGlobal::DataStoreNone;
    }

    void announcements_data();
    void announcements();
    void debugControls_data();
    void debugControls();
    void firstActivationReleasesTheSplash();
    void closeWritesTheLog_data();
    void closeWritesTheLog();
    void errorReportAfterCreation();
    void bringToFrontRestoresAMinimisedWindow();
    void lineEditShowsItsOwnMenu();
};

// Each row gives the five common texts, then those its mode adds, then an empty one that clears
// the splash. That makes six entries without a data store, eight for the server and seven for the
// other two modes.
void MainWindowTest::announcements_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("texts");
    const QStringList common = {"Initialization...", "System Information...", "Check Resolution...",
                                "Database Parameters...", "Database Login..."};
    QTest::newRow("no data store") << ApplicationGlobal::DataStoreNone << common + QStringList{""};
    QTest::newRow("server") << ApplicationGlobal::DataStoreServer
                            << common
                                   + QStringList{"Check Last Backup Date...", "Check Application Maintenance...", ""};
    QTest::newRow("briefcase") << ApplicationGlobal::DataStoreBriefcase
                               << common + QStringList{"Check Last Backup Date...", ""};
    QTest::newRow("conversion offer") << ApplicationGlobal::DataStoreConversionOffer
                                      << common + QStringList{"Check Last Backup Date...", ""};
}

// Compares the whole list, so a missing, extra or misplaced announcement fails. The debug module
// is started as shown because the announcements are read from its lines.
void MainWindowTest::announcements()
{
    QFETCH(int, mode);
    QFETCH(QStringList, texts);
    startDebug(true);
    SplashDlg = new TSplashDlg("<b>Verdanta</b>", "footer", pictureBytes(120, 80));
    TForm_Main form;
    serve(form, mode);
    form.FormCreate();
    QCOMPARE(splashLines(), texts);
    // The label holds two blanks after the empty announcement, although the recorded line has
    // nothing after its prefix.
    QCOMPARE(SplashDlg->Label_Information->text(), QStringLiteral("  "));
    QCOMPARE(form.windowTitle(), QStringLiteral("Verdanta"));
}

void MainWindowTest::debugControls_data()
{
    QTest::addColumn<bool>("debug");
    QTest::newRow("debug window shown") << true;
    QTest::newRow("debug window hidden") << false;
}

void MainWindowTest::debugControls()
{
    QFETCH(bool, debug);
    startDebug(debug);
    TForm_Main form;
    serve(form);
    form.FormCreate();
    // The form is not shown here, so isVisible would be false either way; isVisibleTo tells
    // whether the button would appear with the form.
    QCOMPARE(form.BitBtn_ClearDebugWindow->isVisibleTo(&form), debug);
    QCOMPARE(DataModule_Debug->qdxDebugBox1->Height(), debug ? 1200 : 1000);
    if (debug) {
        form.BitBtn_ClearDebugWindow->click();
        QVERIFY(m_lines.contains("<cleared>"));
    }
}

// Creating the window must leave the splash alone; activating it for the first time must release
// it. The QPointer watches the object itself, separately from the global pointer.
void MainWindowTest::firstActivationReleasesTheSplash()
{
    startDebug(false);
    QPointer<TSplashDlg> splash = new TSplashDlg("<b>Verdanta</b>", "footer", pictureBytes(120, 80));
    SplashDlg = splash;
    splash->ShowSplash(0);
    TForm_Main form;
    serve(form);
    form.FormCreate();
    QVERIFY(SplashDlg);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QVERIFY(!SplashDlg);
    // The global is already null at this point, but the object may be deleted later from the event
    // loop, so this waits for it.
    QTRY_VERIFY(splash.isNull());
}

void MainWindowTest::closeWritesTheLog_data()
{
    QTest::addColumn<bool>("debug");
    QTest::newRow("debug window shown") << true;
    QTest::newRow("debug window hidden") << false;
}

// The log is written to the current folder, so the test moves into a temporary one and expects the
// file there only when the debug window is shown.
void MainWindowTest::closeWritesTheLog()
{
    QFETCH(bool, debug);
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    startDebug(debug);
    {
        TForm_Main form;
        serve(form);
        QSignalSpy closed(&form, &TForm_Main::MainWindowClosed);
        form.FormCreate();
        form.show();
        form.close();
        // Closing must announce itself exactly once.
        QCOMPARE(closed.count(), 1);
    }
    // Goes back before the checks below, since a failing one returns at once and the temporary
    // folder is then removed.
    QDir::setCurrent(previous);
    QFile log(folder.filePath("VRDN Log Debug File.txt"));
    QCOMPARE(log.exists(), debug);
    if (debug) {
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        QVERIFY(text.contains("BEG    TForm_Main.FormCreate"));
        // Finding this line in the file shows that the log is written after FormClose has been
        // traced to its end.
        QVERIFY(text.contains("END    TForm_Main.FormClose"));
    }
}

// Reports one error while the window exists and one after it is destroyed. The second must fall
// back to the plain box, which turns "After the main window" into "After the main window." with a
// full stop.
void MainWindowTest::errorReportAfterCreation()
{
    startDebug(false);
    auto form = std::make_unique<TForm_Main>();
    serve(*form);
    form->FormCreate();
    // The main window's report shows the message as it is (the plain box
    // before it would add a full stop).
    ApplicationExceptions::Report(std::make_exception_ptr(core::Exception("Plant cannot be blank")));
    QCOMPARE(m_boxes, QStringList({"Plant cannot be blank"}));
    // The window is held by pointer so that it can be destroyed halfway through the test.
    form.reset();
    ApplicationExceptions::Report(std::make_exception_ptr(core::Exception("After the main window")));
    QCOMPARE(m_boxes.last(), QStringLiteral("After the main window."));
}

void MainWindowTest::bringToFrontRestoresAMinimisedWindow()
{
    startDebug(false);
    TForm_Main form;
    serve(form);
    form.showMinimized();
    // Window state changes can arrive through the event loop, so both directions are waited for.
    QTRY_VERIFY(form.isMinimized());
    form.BringToFront();
    QTRY_VERIFY(!form.isMinimized());
    QVERIFY(form.isVisible());
}

void MainWindowTest::lineEditShowsItsOwnMenu()
{
    // A control without a menu of its own gets the right-click first and shows
    // its standard menu; the window around it never hears of it.
    startDebug(false);
    TForm_Main form;
    serve(form);
    // With this policy the panel emits a signal for any context menu request that reaches it,
    // which the spy would count.
    form.Panel_Central->setContextMenuPolicy(Qt::CustomContextMenu);
    QSignalSpy windowMenu(form.Panel_Central, &QWidget::customContextMenuRequested);
    auto *edit = new QLineEdit("text", form.Panel_Central);
    form.Panel_Central->layout()->addWidget(edit);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    // Through the window, as the platform delivers a click.
    QTest::mouseClick(form.windowHandle(), Qt::RightButton, {}, edit->mapTo(&form, edit->rect().center()));
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QStringList actions;
    for (QAction *action : menu->actions())
        actions.append(action->text());
    // Closed before the checks, because a failed one returns and would leave the popup open.
    menu->close();
    // Looks for a part of the text, as menu entries also carry a mnemonic mark and a shortcut.
    QVERIFY2(actions.join(' ').contains("Copy"), qPrintable(actions.join(' ')));
    QCOMPARE(windowMenu.count(), 0);
}

int runMainWindowTests(int argc, char **argv)
{
    MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindow.moc"
