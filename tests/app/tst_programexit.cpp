// The program itself, started as a user would, ended from outside: by the
// signals a session, a terminal or a kill sends, and by the loss of its
// display. Each time it must be gone soon, having closed as File > Exit does,
// and a new start must work at once.
#include "platform/dataset/firebirdconnection.h"
#include "platform/ini/inifile.h"
#include "support/tempappfolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Failure bounds, not speed goals: a start on a busy machine is slow.
constexpr int StartBoundMs = 120000;
constexpr int EndBoundMs = 20000;

const QString ProgramSection = QStringLiteral("Form_Main");
const QString LogFile = QStringLiteral("VRDN Log Debug File.txt");

// The socket a started copy reports its state to (NOTIFY_SOCKET).
class NotifySocket {
public:
    explicit NotifySocket(const QString &path) : m_path(path)
    {
        m_fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        qstrncpy(address.sun_path, name.constData(), sizeof address.sun_path);
        const bool fits = static_cast<size_t>(name.size()) < sizeof address.sun_path;
        if (m_fd >= 0 && (!fits || ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~NotifySocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isValid() const { return m_fd >= 0; }
    const QString &path() const { return m_path; }

    // True once a message holding `state` came; false when the process ended
    // first or the bound passed.
    bool waitFor(const QByteArray &state, QProcess &process, int boundMs)
    {
        bool seen = false;
        QSocketNotifier notifier(m_fd, QSocketNotifier::Read);
        QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
            char message[256];
            ssize_t size;
            while ((size = ::recv(m_fd, message, sizeof message, 0)) > 0)
                seen = seen || QByteArray(message, size).split('\n').contains(state);
        });
        return QTest::qWaitFor([&] { return seen || process.state() == QProcess::NotRunning; }, boundMs) && seen;
    }

private:
    QString m_path;
    int m_fd = -1;
};

} // namespace

class ProgramExitTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TempAppFolder> m_app;
    std::unique_ptr<QTemporaryDir> m_tmp;   // the copies' TMPDIR: their single-instance socket
    std::unique_ptr<NotifySocket> m_notify;
    std::vector<std::unique_ptr<QProcess>> m_processes;

    // Starts a copy of the program (with its debug window, so that it keeps
    // a log) and waits until its main window is up.
    QProcess *startProgram(const QString &platform, const QString &display = {})
    {
        auto program = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VERDANTA_HOME", m_app->path());
        env.insert("TMPDIR", m_tmp->path());
        env.insert("NOTIFY_SOCKET", m_notify->path());
        env.insert("QT_QPA_PLATFORM", platform);
        if (!display.isEmpty())
            env.insert("DISPLAY", display);
        program->setProcessEnvironment(env);
        program->setWorkingDirectory(m_app->path());
        program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // A shell's background job ignores SIGINT, and that would be passed on.
        program->setChildProcessModifier([] {
            for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT})
                ::signal(signalNumber, SIG_DFL);
        });
        program->start(VERDANTA_PROGRAM, {QStringLiteral("/DEBUG")});
        QProcess *started = program.get();
        m_processes.push_back(std::move(program));
        if (!started->waitForStarted() || !m_notify->waitFor("READY=1", *started, StartBoundMs))
            return nullptr;
        return started;
    }

    static void expectEnd(QProcess &program, int exitCode)
    {
        QVERIFY2(program.waitForFinished(EndBoundMs), "the program still runs");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), exitCode);
    }

    // The database file is free: this process opens it with the embedded
    // engine and reads from it.
    void expectDatabaseOpens()
    {
        dataset::FirebirdConnection connection;
        try {
            connection.Open(m_app->databaseFile(), QStringLiteral("SYSDBA"), QString());
        } catch (const std::exception &e) {
            QFAIL(qPrintable(QStringLiteral("the database does not open: %1").arg(QString::fromUtf8(e.what()))));
        }
        QSqlQuery query(connection.database());
        QVERIFY2(query.exec(QStringLiteral("select count(*) from RDB$RELATIONS")) && query.next(),
                 qPrintable(query.lastError().text()));
        connection.Close();
    }

    // A new copy comes up (the single-instance check lets it), and goes.
    void expectNewStartWorks()
    {
        QProcess *again = startProgram(QStringLiteral("offscreen"));
        QVERIFY2(again, "a new start did not come up");
        ::kill(again->processId(), SIGTERM);
        expectEnd(*again, 0);
    }

private slots:
    void init()
    {
        QString reason;
        if (!testsupport::firebirdAvailable(&reason))
            QSKIP(qPrintable(reason));
        m_app = std::make_unique<testsupport::TempAppFolder>();
        m_tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(m_app->isValid() && m_tmp->isValid());
        QVERIFY2(m_app->createDatabase(&reason), qPrintable(reason));
        QVERIFY(QFile::copy(QStringLiteral(VERDANTA_INSTALLATION_FOLDER "/installation.conf"),
                            m_app->path() + QStringLiteral("installation.conf")));
        m_notify = std::make_unique<NotifySocket>(m_tmp->filePath(QStringLiteral("notify")));
        QVERIFY(m_notify->isValid());
    }

    void cleanup()
    {
        for (const auto &process : m_processes) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(EndBoundMs);
            }
        }
        m_processes.clear();
        m_notify.reset();
        m_tmp.reset();
        m_app.reset();
    }

    void signalEndsTheProgramAsExitDoes_data();
    void signalEndsTheProgramAsExitDoes();
    void signalHonoursTheAnswerToItsQuestion();
    void lostDisplayEndsTheProgram();
};

void ProgramExitTest::signalEndsTheProgramAsExitDoes_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void ProgramExitTest::signalEndsTheProgramAsExitDoes()
{
    QFETCH(int, signalNumber);
    QProcess *program = startProgram(QStringLiteral("offscreen"));
    QVERIFY2(program, "the program did not come up");

    QCOMPARE(::kill(program->processId(), signalNumber), 0);
    expectEnd(*program, 0);
    if (QTest::currentTestFailed())
        return;

    // As File > Exit: the window's placement and the log are written.
    const ini::IniFile ini(m_app->path() + QStringLiteral("Verdanta.ini"));
    QVERIFY2(ini.readInteger(ProgramSection, QStringLiteral("(TForm)_Width"), 0) > 0, "no window placement");
    QVERIFY2(QFile::exists(m_app->path() + LogFile), "no log");

    expectDatabaseOpens();
    if (!QTest::currentTestFailed())
        expectNewStartWorks();
}

namespace {

// Reads the probe's lines until one is `line`; false when it ended first or
// the bound passed.
bool waitForLine(QProcess &probe, const QByteArray &line, QByteArrayList *seen)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < EndBoundMs) {
        while (probe.canReadLine()) {
            const QByteArray read = probe.readLine().trimmed();
            seen->append(read);
            if (read == line)
                return true;
        }
        if (probe.state() == QProcess::NotRunning)
            return false;
        probe.waitForReadyRead(100);
    }
    return false;
}

} // namespace

// A window in front holds an edit not posted: a signal closes it as its
// Close button does, and the user's answer to its question decides. Cancel
// keeps the program and the edit, well past the bound on the way down;
// another signal while the question is up changes nothing; OK ends the
// program, and only then does the bound start.
void ProgramExitTest::signalHonoursTheAnswerToItsQuestion()
{
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TMPDIR", m_tmp->path());
    probe.setProcessEnvironment(env);
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.setChildProcessModifier([] {
        for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT})
            ::signal(signalNumber, SIG_DFL);
    });
    probe.start(VERDANTA_EXIT_PROBE, {QStringLiteral("edit")});
    QByteArrayList seen;
    QVERIFY2(waitForLine(probe, "ready", &seen), "the probe did not come up");

    QCOMPARE(::kill(probe.processId(), SIGTERM), 0);
    QVERIFY2(waitForLine(probe, "question", &seen), "no question");
    QCOMPARE(::kill(probe.processId(), SIGTERM), 0);
    // The answer must come after the signal, or the signal meets no question.
    QVERIFY2(waitForLine(probe, "signal", &seen), "the second signal was not seen");
    probe.write("cancel\n");
    // The probe's bound is one second.
    QTest::qWait(2500);
    QCOMPARE(probe.state(), QProcess::Running);
    probe.write("state\n");
    QVERIFY2(waitForLine(probe, "state shown typed", &seen), seen.join(' ').constData());
    QVERIFY(!seen.contains("armed"));
    QCOMPARE(seen.count("question"), 1);

    QCOMPARE(::kill(probe.processId(), SIGTERM), 0);
    QVERIFY2(waitForLine(probe, "question", &seen), "no question the second time");
    probe.write("ok\n");
    QVERIFY2(waitForLine(probe, "armed", &seen), seen.join(' ').constData());
    QVERIFY(probe.waitForFinished(EndBoundMs));
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), 0);
}

void ProgramExitTest::lostDisplayEndsTheProgram()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        QSKIP("Xvfb is not installed");
    // The server picks a free display itself and names it on its output.
    auto server = std::make_unique<QProcess>();
    QProcess &x = *server;
    m_processes.push_back(std::move(server));
    x.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                   QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                   QStringLiteral("1024x768x24")});
    if (!x.waitForStarted())
        QSKIP("Xvfb cannot start");
    while (!x.canReadLine() && x.state() == QProcess::Running)
        x.waitForReadyRead(StartBoundMs);
    const QByteArray display = x.readLine().trimmed();
    if (display.isEmpty())
        QSKIP("Xvfb cannot start");

    QProcess *program = startProgram(QStringLiteral("xcb"), QLatin1Char(':') + QString::fromLatin1(display));
    QVERIFY2(program, "the program did not come up on Xvfb");

    x.terminate();
    QVERIFY(x.waitForFinished(EndBoundMs));
    QVERIFY2(program->waitForFinished(EndBoundMs), "the program still runs without its display");
    QCOMPARE(program->exitStatus(), QProcess::NormalExit);

    expectDatabaseOpens();
    if (!QTest::currentTestFailed())
        expectNewStartWorks();
}

QTEST_MAIN(ProgramExitTest)
#include "tst_programexit.moc"
