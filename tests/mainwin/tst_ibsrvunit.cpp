/*
 * Checks how the program finds a database server: whether a database location names a server,
 * whether one is running and whether one is installed. Each test but the address parsing builds a
 * FakeMachine in a temporary folder and passes its environment to the functions, so the real
 * machine's folders and processes play no part. Files and process entries are added as a test
 * needs them. One test also opens a local TCP port to play the server that answers.
 */
#include "mainwintests.h"

#include "diagnostics/ibsrvunit.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Opening a file does not create its folders, so these are made first. False means that the file
// could not be made or written.
bool touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

// A machine made of folders: a process table, guardian, library and engine
// folders, none of them holding anything at first.
struct FakeMachine {
    QTemporaryDir root;
    IBSrvUnit::ServerEnvironment environment;

    FakeMachine()
    {
        environment.ProcFolder = root.filePath("proc");
        // The first folder has no trailing separator and the second has one; guardianPath relies
        // on this difference, so keep both forms.
        environment.GuardianFolders = {root.filePath("opt/firebird/bin"), root.filePath("usr/sbin/")};
        // Both end in a separator, as the tests append file names directly.
        environment.LibraryFolders = {root.filePath("usr/lib/x86_64-linux-gnu/"), root.filePath("usr/lib/")};
        environment.EngineFiles = {root.filePath("usr/lib/firebird/3.0/plugins/libEngine12.so")};
        environment.AnswerTimeoutMs = 2000;
        // Only the process folder is made. The others do not exist until touch creates them, so a
        // search must cope with absent folders.
        QDir().mkpath(environment.ProcFolder);
    }

    // Adds a process as Linux lists it: a folder named by the id, with a comm file holding the
    // name and a line end, which the reader has to strip. A failed check leaves this function
    // only, not the calling test.
    void process(const QString &id, const QString &name)
    {
        QDir().mkpath(environment.ProcFolder + "/" + id);
        QFile comm(environment.ProcFolder + "/" + id + "/comm");
        QVERIFY(comm.open(QIODevice::WriteOnly));
        comm.write(name.toUtf8() + "\n");
    }
};

} // namespace

class IBSrvUnitTest : public QObject {
    Q_OBJECT

private slots:
    void parseServerAddress_data();
    void parseServerAddress();
    void runningProcesses_data();
    void runningProcesses();
    void runningWhenTheConfiguredServerAnswers();
    void installed_data();
    void installed();
    void guardianPath();
};

// Host and port are compared only where a server is expected. A location without a port, or with
// gds_db in its place, gives 3050.
void IBSrvUnitTest::parseServerAddress_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("server");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::newRow("local file") << "/opt/verdanta/DATA/VERDANTA.IB" << false << "" << 0;
    QTest::newRow("empty") << "" << false << "" << 0;
    QTest::newRow("alias") << "employee" << false << "" << 0;
    // A single letter before the colon is a drive, not a host; otherwise this would give the host
    // C.
    QTest::newRow("drive letter") << "C:\\Verdanta\\DATA\\VERDANTA.IB" << false << "" << 0;
    QTest::newRow("host") << "dbhost:/srv/VERDANTA.IB" << true << "dbhost" << 3050;
    QTest::newRow("host and port") << "10.1.2.3/3051:/srv/VERDANTA.IB" << true << "10.1.2.3" << 3051;
    QTest::newRow("host and gds_db") << "dbhost/gds_db:/srv/VERDANTA.IB" << true << "dbhost" << 3050;
    QTest::newRow("host and alias") << "localhost:verdanta" << true << "localhost" << 3050;
    // The brackets keep the colons of the address apart from the one before the path, and they are
    // not part of the host.
    QTest::newRow("IPv6 with port") << "[::1]/3052:/srv/db.fdb" << true << "::1" << 3052;
    QTest::newRow("URL") << "inet://dbhost:3053/srv/db.fdb" << true << "dbhost" << 3053;
    QTest::newRow("URL without port") << "inet4://dbhost/srv/db.fdb" << true << "dbhost" << 3050;
    QTest::newRow("URL IPv6") << "inet6://[::1]:3054/db" << true << "::1" << 3054;
    QTest::newRow("local protocol") << "xnet://verdanta" << false << "" << 0;
    // 70000 is above 65535, the highest port, so the whole location is refused rather than given
    // the default port.
    QTest::newRow("bad port") << "dbhost/70000:/srv/db.fdb" << false << "" << 0;
}

void IBSrvUnitTest::parseServerAddress()
{
    QFETCH(QString, location);
    QFETCH(bool, server);
    QFETCH(QString, host);
    QFETCH(int, port);
    const std::optional<IBSrvUnit::ServerAddress> address = IBSrvUnit::ParseServerAddress(location);
    QCOMPARE(address.has_value(), server);
    if (server) {
        QCOMPARE(address->Host, host);
        QCOMPARE(int(address->Port), port);
    }
}

void IBSrvUnitTest::runningProcesses_data()
{
    QTest::addColumn<QStringList>("processes");   // "id name"
    QTest::addColumn<bool>("running");
    QTest::newRow("server") << QStringList{"1 systemd", "812 firebird", "900 bash"} << true;
    QTest::newRow("guardian without server") << QStringList{"1 systemd", "811 fbguard"} << true;
    // Names must match in full: firebird-helper begins with firebird but is not the server.
    QTest::newRow("neither") << QStringList{"1 systemd", "900 bash", "901 firebird-helper"} << false;
    // Only folders named by a number are processes, so self is passed over although it holds the
    // right name.
    QTest::newRow("not a process folder") << QStringList{"self firebird", "1 systemd"} << false;
}

void IBSrvUnitTest::runningProcesses()
{
    QFETCH(QStringList, processes);
    QFETCH(bool, running);
    FakeMachine machine;
    // Splits at the first blank: "812 firebird" gives the id 812 and the name firebird.
    for (const QString &p : processes)
        machine.process(p.section(' ', 0, 0), p.section(' ', 1));
    QCOMPARE(IBSrvUnit::InterbaseRunning(machine.environment), running);
}

void IBSrvUnitTest::runningWhenTheConfiguredServerAnswers()
{
    FakeMachine machine;
    QTcpServer server;
    // With no port given the system picks a free one, so the test does not collide with a server
    // already on this machine.
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const quint16 port = server.serverPort();
    machine.environment.DatabaseLocation = QStringLiteral("127.0.0.1/%1:/srv/VERDANTA.IB").arg(port);
    // The process table is empty, so only the open port can make this true. The listener never
    // sends anything: an established connection is answer enough.
    QVERIFY(IBSrvUnit::InterbaseRunning(machine.environment));
    // There are no client, guardian or engine files either; a running server counts as installed
    // by itself.
    QVERIFY(IBSrvUnit::InterbaseInstalled(machine.environment));
    server.close();
    // The location is unchanged but the port is closed, so the state is looked up anew on each
    // call and not remembered.
    QVERIFY(!IBSrvUnit::InterbaseRunning(machine.environment));
    // The embedded engine names no server.
    machine.environment.DatabaseLocation = machine.root.filePath("DATA/VERDANTA.IB");
    QVERIFY(!IBSrvUnit::InterbaseRunning(machine.environment));
}

// Installed means the client library together with a guardian or an engine, or else a running
// server. Guardian and engine without the library are not enough.
void IBSrvUnitTest::installed_data()
{
    QTest::addColumn<bool>("client");
    QTest::addColumn<bool>("guardian");
    QTest::addColumn<bool>("engine");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("installed");
    QTest::newRow("server installed") << true << true << false << false << true;
    QTest::newRow("embedded engine installed") << true << false << true << false << true;
    QTest::newRow("client library alone") << true << false << false << false << false;
    QTest::newRow("no client library") << false << true << true << false << false;
    QTest::newRow("running counts") << false << false << false << true << true;
}

void IBSrvUnitTest::installed()
{
    QFETCH(bool, client);
    QFETCH(bool, guardian);
    QFETCH(bool, engine);
    QFETCH(bool, running);
    QFETCH(bool, installed);
    FakeMachine machine;
    // The client library in the second library folder: it is still found.
    if (client)
        QVERIFY(touch(machine.environment.LibraryFolders.at(1) + "libfbclient.so.2"));
    if (guardian)
        QVERIFY(touch(machine.environment.GuardianFolders.at(1) + "fbguard"));
    if (engine)
        QVERIFY(touch(machine.environment.EngineFiles.first()));
    if (running)
        machine.process("812", "firebird");
    QCOMPARE(IBSrvUnit::InterbaseInstalled(machine.environment), installed);
    // The folder returned is the one holding the library, with its separator, and not simply the
    // first in the list.
    if (client)
        QCOMPARE(IBSrvUnit::GetWindowsSystemFolder(machine.environment), machine.environment.LibraryFolders.at(1));
}

void IBSrvUnitTest::guardianPath()
{
    FakeMachine machine;
    // With no guardian in any folder the path is empty.
    QCOMPARE(IBSrvUnit::GetGuardianPath(machine.environment), QString());
    const QString second = machine.environment.GuardianFolders.at(1) + "fbguard";
    QVERIFY(touch(second));
    QCOMPARE(IBSrvUnit::GetGuardianPath(machine.environment), second);
    // A folder without the trailing separator is still a folder.
    const QString first = machine.environment.GuardianFolders.at(0) + "/fbguard";
    QVERIFY(touch(first));
    // The guardian in the second folder is still there, so this also shows that the earlier folder
    // in the list wins.
    QCOMPARE(IBSrvUnit::GetGuardianPath(machine.environment), first);
}

int runIBSrvUnitTests(int argc, char **argv)
{
    IBSrvUnitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ibsrvunit.moc"
