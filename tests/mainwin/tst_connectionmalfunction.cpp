/*
 * Checks the connection window by building it on the stack from a list of messages and reading its
 * widgets: how the messages are divided between two memos, what happens to the active screen code
 * while the window exists, how its buttons act and how it is laid out. A recorder collects debug
 * lines in m_lines around each test. The debug module is made just by the test that needs it, and
 * cleanup then resets the global pointer and the screen code, so that one test leaves nothing
 * behind for the next.
 */
#include "mainwintests.h"

#include "app/recordingview.h"

#include "global/applicationglobal.h"
#include "diagnostics/callstack.h"
#include "diagnostics/datamodule_debug.h"
#include "diagnostics/windows/form_connectionmalfunction.h"
#include "diagnostics/windows/qdxstatus.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace {

QStringList memoLines(const QPlainTextEdit *memo)
{
    // An empty memo gives a list holding one empty string, not an empty list, so it must not be
    // compared with {}.
    return memo->toPlainText().split(QLatin1Char('\n'));
}

} // namespace

class ConnectionMalfunctionTest : public QObject {
    Q_OBJECT

    QStringList m_lines;
    // Declared after m_lines, whose address it is given, so it is destroyed before that list.
    std::unique_ptr<RecordLines> m_record;
    std::unique_ptr<TDataModule_Debug> m_debug;

private slots:
    void init()
    {
        m_lines.clear();
        CallStack().Clear();
        m_record = std::make_unique<RecordLines>(&m_lines);
    }
    void cleanup()
    {
        m_debug.reset();
        // clearDebugWindow points this global at the module owned by m_debug. It must not keep the
        // address once the module is gone.
        DataModule_Debug = nullptr;
        m_record.reset();
        ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeMain;
    }

    void split_data();
    void split();
    void windowCode();
    void closeAndHelp();
    void clearDebugWindow_data();
    void clearDebugWindow();
    void layout();
};

void ConnectionMalfunctionTest::split_data()
{
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("demo");
    QTest::addColumn<QStringList>("prod");

    // No server and no briefcase files, as the decision writes it (two of
    // the 38 files shown).
    const QString missing = "BriefCase file /opt/verdanta/DATA/cds%1.xml does not exist";
    const QStringList briefcase = {"BriefCase ",
                                   missing.arg("APPLICATION_FIELDS"),
                                   missing.arg("VENDOR_USER"),
                                   "BriefCase ",
                                   "BriefCase open attempts: 38",
                                   "BriefCase open complete: 0"};
    const QStringList server = {"Server ",
                                "Server Unable to complete network request to host \"127.0.0.1\".",
                                "Server ",
                                "Server InterBase Installed: True",
                                "Server InterBase Running: False"};
    // Eleven messages go in, all briefcase lines first; six are expected in the demonstration memo
    // and five in the production memo.
    QTest::newRow("no data store") << briefcase + server << briefcase << server;
    QTest::newRow("interleaved, order kept")
        << QStringList{"Server a", "BriefCase b", "Server c", "BriefCase d"} << QStringList{"BriefCase b", "BriefCase d"}
        << QStringList{"Server a", "Server c"};
    // Only a full match of the first six characters goes to production. "Serve" has five, "
    // Server" begins with a blank and "" has none, so these three land in the demonstration memo,
    // which takes whatever is not a server line.
    QTest::newRow("first six characters, any case")
        << QStringList{"server lower", "SERVERLESS", "Serve", " Server", "", "ServerX"}
        << QStringList{"Serve", " Server", ""} << QStringList{"server lower", "SERVERLESS", "ServerX"};
}

void ConnectionMalfunctionTest::split()
{
    QFETCH(QStringList, messages);
    QFETCH(QStringList, demo);
    QFETCH(QStringList, prod);
    TForm_ConnectionMalfunction window(messages);
    QCOMPARE(memoLines(window.Memo_Demo), demo);
    QCOMPARE(memoLines(window.Memo_Prod), prod);
    QVERIFY(window.Memo_Demo->isReadOnly());
    QVERIFY(window.Memo_Prod->isReadOnly());
}

void ConnectionMalfunctionTest::windowCode()
{
    // A code other than the main one, so that a window which merely reset the code to the main
    // screen would fail the last comparison.
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeCustomer;
    {
        // The inner block ends the window's life: the code is taken at construction and given back
        // at destruction, without the window ever being shown.
        TForm_ConnectionMalfunction window({});
        QCOMPARE(ApplicationGlobal::ActiveScreenCode, 9927);
    }
    QCOMPARE(ApplicationGlobal::ActiveScreenCode, ApplicationGlobal::ScreenCodeCustomer);
}

void ConnectionMalfunctionTest::closeAndHelp()
{
    TForm_ConnectionMalfunction window({"Server x"});
    QSignalSpy help(&window, &TForm_ConnectionMalfunction::HelpRequested);
    QSignalSpy finished(&window, &QDialog::finished);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.HelpBtn->click();
    QCOMPARE(help.count(), 1);
    // Help only emits its signal; the dialogue has to stay open for the Close click that follows.
    QVERIFY(window.isVisible());
    window.CloseBtn->click();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(window.result(), int(QDialog::Rejected));
    QVERIFY(!window.isVisible());
}

void ConnectionMalfunctionTest::clearDebugWindow_data()
{
    QTest::addColumn<bool>("debug");
    QTest::newRow("debug window shown") << true;
    QTest::newRow("debug window hidden") << false;
}

void ConnectionMalfunctionTest::clearDebugWindow()
{
    QFETCH(bool, debug);
    // The list stands in for the command line, with the program name first. Here "/DEBUG" is the
    // whole difference between the two rows.
    m_debug = std::make_unique<TDataModule_Debug>(debug ? QStringList{"Verdanta", "/DEBUG"}
                                                        : QStringList{"Verdanta"});
    DataModule_Debug = m_debug.get();
    TForm_ConnectionMalfunction window({});
    // The window is never shown, so isVisible would be false in both rows; isVisibleTo tells
    // whether the button would appear along with its window.
    QCOMPARE(window.BitBtn_ClearDebugWindow->isVisibleTo(&window), debug);
    if (!debug)
        return;
    window.BitBtn_ClearDebugWindow->click();
    QVERIFY(m_lines.contains("<cleared>"));
}

void ConnectionMalfunctionTest::layout()
{
    TForm_ConnectionMalfunction window({});
    QCOMPARE(window.windowTitle(), QStringLiteral("Connection Information"));
    QCOMPARE(window.size(), QSize(712, 552));
    // Neither hint may be set: the two are joined first, and one of them alone would make the
    // check fail.
    QVERIFY(!(window.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)));
    QCOMPARE(window.PageControl1->tabText(0), QStringLiteral("Demonstration Version"));
    QCOMPARE(window.PageControl1->tabText(1), QStringLiteral("Production Version"));
    const QStringList explanation = memoLines(window.Memo1);
    QCOMPARE(explanation.size(), 8);
    QCOMPARE(explanation.last(), QStringLiteral("problem.  If it persists after restart, please contact Corvanel for assistance."));
    // The status panel at the bottom, without the memory gauge.
    QVERIFY(!window.qdxStatus1->ShowResources());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!window.qdxStatus1->Panel_Resources->isVisible());
    QVERIFY(window.qdxStatus1->Panel_DateTime->isVisible());
    // Both sides use QRect's convention that bottom is top plus height less one, so at a height of
    // 552 each is 551.
    QCOMPARE(window.qdxStatus1->geometry().bottom(), window.rect().bottom());
}

int runConnectionMalfunctionTests(int argc, char **argv)
{
    ConnectionMalfunctionTest test;
    // The result is the number of failed tests, so zero means that all passed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_connectionmalfunction.moc"
