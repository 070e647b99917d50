/*
 * Runs one private Firebird server for the whole test class and looks at it from two sides. The
 * first test writes the installation settings, lets the program's database module connect by them
 * and asks the server how that attachment came in. The second works with plain connections: it
 * stores a row, kills the server, finds it refusing connections and reads the row back after a
 * restart. QtTest runs the slots in declared order, so both share the server and folder that
 * initTestCase made.
 */
#include "data/datamodule_database.h"
#include "platform/dataset/firebirdconnection.h"
#include "platform/dataset/firebirdquery.h"
#include "support/firebirdserver.h"
#include "support/tempappfolder.h"
#include "support_program.h"

#include <QtTest>

#include <memory>

// The private server the server-mode tests run against: the program reaches
// it through its own installation settings and connection, it holds its
// databases across a crash, and a stopped server refuses connections.
class ServerFixtureTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void programConnectsThroughTheServer();
    void killedServerRestartsWithItsData();

private:
    QString attachmentProtocol(dataset::FirebirdConnection &connection);

    testsupport::FirebirdServer m_server;
    std::unique_ptr<testsupport::TempAppFolder> m_folder;
};

void ServerFixtureTest::initTestCase()
{
    QString reason;
    // The || creates the database only once the server has started, and reason holds the message
    // of whichever step failed. A skip in initTestCase skips the tests of the class too, so a
    // machine without a usable server reports no failures.
    if (!m_server.start(&reason) || !m_server.createDatabase(QStringLiteral("VERDANTA.IB"), &reason))
        QSKIP(qPrintable(reason));
    m_folder = std::make_unique<testsupport::TempAppFolder>();
    QVERIFY(m_folder->isValid());
}

void ServerFixtureTest::cleanupTestCase()
{
    m_server.stop();
    QVERIFY(!m_server.isRunning());
}

// current_connection narrows mon$attachments to the attachment the query itself runs on. An
// embedded attachment has a null protocol, which becomes an empty string just as a missing row
// does, so both fail the caller's comparison.
QString ServerFixtureTest::attachmentProtocol(dataset::FirebirdConnection &connection)
{
    const dataset::DataPacket packet = dataset::FirebirdQuery(connection).Fetch(
        QStringLiteral("select trim(mon$remote_protocol) from mon$attachments where mon$attachment_id = current_connection"));
    return packet.rows.isEmpty() ? QString() : packet.rows.first().values.value(0).toString();
}

void ServerFixtureTest::programConnectsThroughTheServer()
{
    servertests::writeInstallation(m_server, m_folder->path());
    TDataModule_Database module;
    servertests::connectProgram(module, m_folder->path());
    QVERIFY(module.Connected());
    // Over the wire, not the embedded engine opening the file itself.
    QCOMPARE(attachmentProtocol(module.Connection()), QStringLiteral("TCPv4"));
    module.SQLConnection_Application.Close();

    // The private security database knows only the fixture's password.
    dataset::FirebirdConnection wrong;
    // The server has just answered the query above, so the throw comes from the password and not
    // from a server that is away.
    QVERIFY_THROWS_EXCEPTION(dataset::ProviderError,
                             wrong.Open(m_server.databaseLocation(), m_server.user(), QStringLiteral("masterkey")));
}

void ServerFixtureTest::killedServerRestartsWithItsData()
{
    QVERIFY(m_server.createDatabase(QStringLiteral("CRASH.IB")));
    {
        // The connection lives until the end of the block, so it is still open when the server
        // dies. The row can be found later only if Execute has committed it before the kill.
        dataset::FirebirdConnection connection;
        connection.Open(m_server.databaseLocation(QStringLiteral("CRASH.IB")), m_server.user(), m_server.password());
        dataset::FirebirdQuery(connection).Execute(
            QStringLiteral("insert into PLANT (plant_key, plant_latin_name) values (?, ?)"),
            QVariantList{7, QStringLiteral("Acer")});
        const qint64 pid = m_server.processId();
        QVERIFY(pid > 0);
        m_server.kill();
        QVERIFY(!m_server.isRunning());
        // A killed child that has not been waited for keeps its /proc entry as a zombie, so a
        // missing entry shows that the process was also reaped.
        QVERIFY(!QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)));
    }

    // Nothing listens on the port now.
    dataset::FirebirdConnection refused;
    QVERIFY_THROWS_EXCEPTION(dataset::ProviderError,
                             refused.Open(m_server.databaseLocation(QStringLiteral("CRASH.IB")), m_server.user(),
                                          m_server.password()));

    QString reason;
    // CRASH.IB is not created again, so the row read below can come only from the file the killed
    // server left.
    QVERIFY2(m_server.restart(&reason), qPrintable(reason));
    dataset::FirebirdConnection again;
    again.Open(m_server.databaseLocation(QStringLiteral("CRASH.IB")), m_server.user(), m_server.password());
    const dataset::DataPacket rows = dataset::FirebirdQuery(again).Fetch(
        QStringLiteral("select plant_latin_name from PLANT where plant_key = 7"));
    QCOMPARE(rows.rows.size(), 1);
    QCOMPARE(rows.rows.first().values.value(0).toString(), QStringLiteral("Acer"));
}

QTEST_GUILESS_MAIN(ServerFixtureTest)
#include "tst_fixture.moc"
