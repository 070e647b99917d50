#include "apptests.h"

#include "app/appinstance.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Each test runs its copies with their own temporary folder, where the local
// sockets live, so they meet nothing but each other.
class AppInstanceTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_tmp;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TMPDIR", m_tmp->path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }

    // Starts a probe and waits for its first line.
    void startProbe(QProcess &probe, const QString &name, QByteArray *firstLine)
    {
        probe.setProcessEnvironment(environment());
        probe.start(VERDANTA_INSTANCE_PROBE, {name});
        QVERIFY(probe.waitForStarted());
        while (!probe.canReadLine() && probe.state() == QProcess::Running)
            probe.waitForReadyRead(10000);
        *firstLine = probe.readLine().trimmed();
    }

    void startFirst(QProcess &first, const QString &name)
    {
        QByteArray line;
        startProbe(first, name, &line);
        QCOMPARE(line, QByteArray("listening"));
    }

    void expectSecondEnds(const QString &name)
    {
        QProcess second;
        QByteArray line;
        startProbe(second, name, &line);
        QCOMPARE(line, QByteArray("second"));
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
    }

    void expectActivation(QProcess &first)
    {
        while (!first.canReadLine() && first.state() == QProcess::Running)
            first.waitForReadyRead(10000);
        QCOMPARE(first.readLine().trimmed(), QByteArray("activate-requested"));
        QVERIFY(first.waitForFinished(10000));
        QCOMPARE(first.exitCode(), 0);
    }

private slots:
    void init()
    {
        m_tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(m_tmp->isValid());
    }
    void cleanup() { m_tmp.reset(); }

    void secondCopyAsksTheFirstAndEnds();
    void staleSocketIsReplaced();
    void programEndsWhenACopyRuns();
};

void AppInstanceTest::secondCopyAsksTheFirstAndEnds()
{
    QProcess first;
    startFirst(first, "VerdantaTest");
    expectSecondEnds("VerdantaTest");
    expectActivation(first);
}

void AppInstanceTest::staleSocketIsReplaced()
{
    // A socket file whose owner died: bound, never listened on, left behind.
    const QByteArray path = QDir(m_tmp->path()).filePath("VerdantaStale").toLocal8Bit();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(fd);
    QVERIFY(QFile::exists(path));

    QProcess first;
    startFirst(first, "VerdantaStale");
    expectSecondEnds("VerdantaStale");
    expectActivation(first);
}

void AppInstanceTest::programEndsWhenACopyRuns()
{
    // The program itself as the second copy: it must end with 0 before any
    // window, and the first copy is asked to come to the front. It runs from
    // the build's folder, where its installation settings are.
    QProcess first;
    startFirst(first, AppInstance::DefaultServerName());

    QProcess program;
    QProcessEnvironment env = environment();
    env.remove("VERDANTA_HOME");
    program.setProcessEnvironment(env);
    program.start(VERDANTA_PROGRAM, {});
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    expectActivation(first);
}

int runAppInstanceTests(int argc, char **argv)
{
    AppInstanceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_appinstance.moc"
