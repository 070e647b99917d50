// Key counters taken by two programs at once on one server: two processes
// (this test program started again as a "counter desk") each take many
// values of the same counter; no value is handed out twice and none is
// skipped.
#include "data/datamodule_autoincrement.h"
#include "data/datamodule_database.h"
#include "platform/dataset/firebirdquery.h"
#include "support/firebirdserver.h"
#include "support/tempappfolder.h"
#include "support_program.h"

#include <QProcess>
#include <QtTest>

#include <cstdio>
#include <iostream>
#include <memory>
#include <set>
#include <string>

namespace {

// main compares its first argument with this text to tell a desk process from a normal test run.
const char *const DeskArgument = "--counter-desk";
constexpr int KeysPerDesk = 150;
// The limit holds for each single wait, not for the whole test: 240000 ms is four minutes.
constexpr int DeskWaitMs = 240000;

// A counter desk: the program's database and counter modules on the
// installation settings of `applicationFolder`. It says "ready" once
// connected, waits for "go" on its input, then takes `count` values of
// `counter` and writes each on a line of its own.
int runCounterDesk(const QString &applicationFolder, int count, const QString &counter)
{
    // The result becomes the exit code: 0 after all values are written, 2 for an exception of the
    // program, 3 when "go" does not come.
    try {
        TDataModule_Database database;
        DataModule_Database = &database;
        servertests::connectProgram(database, applicationFolder);
        TDataModule_AUTOINCREMENT counters(&database);
        // endl also flushes. Left in the buffer, "ready" would not reach the test, and both sides
        // would wait for each other.
        std::cout << "ready" << std::endl;
        std::string go;
        // getline also fails when the input is closed, so a desk whose test has ended does not
        // wait on.
        if (!std::getline(std::cin, go) || go != "go")
            return 3;
        for (int i = 0; i < count; ++i)
            std::cout << counters.AutoIncrement(1, counter) << '\n';
        std::cout.flush();
        // Cleared while `database` still exists; it is destroyed at the end of the try block.
        DataModule_Database = nullptr;
    } catch (const core::Exception &e) {
        std::cerr << "counter desk: " << e.message().toStdString() << std::endl;
        return 2;
    }
    return 0;
}

} // namespace

class CounterProcessesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void twoProgramsTakeKeysAtOnce_data();
    void twoProgramsTakeKeysAtOnce();

private:
    testsupport::FirebirdServer m_server;
    std::unique_ptr<testsupport::TempAppFolder> m_folder;
};

void CounterProcessesTest::initTestCase()
{
    QString reason;
    // Only the server is shared by the rows. Each row creates its database itself.
    if (!m_server.start(&reason))
        QSKIP(qPrintable(reason));
    m_folder = std::make_unique<testsupport::TempAppFolder>();
    QVERIFY(m_folder->isValid());
}

void CounterProcessesTest::cleanupTestCase()
{
    m_folder.reset();
    m_server.stop();
}

void CounterProcessesTest::twoProgramsTakeKeysAtOnce_data()
{
    QTest::addColumn<bool>("counterExists");
    QTest::newRow("existing counter") << true;
    // Without the counter's row both desks meet at its creation as well, where each could take
    // itself for the first.
    QTest::newRow("both create the counter") << false;
}

void CounterProcessesTest::twoProgramsTakeKeysAtOnce()
{
    QFETCH(bool, counterExists);
    const QString counter = QStringLiteral("PLANT");
    QString reason;
    // Both rows expect the values to begin at 1, so neither may start from a counter the other has
    // used.
    QVERIFY2(m_server.createDatabase(QStringLiteral("VERDANTA.IB"), &reason), qPrintable(reason));
    servertests::writeInstallation(m_server, m_folder->path());
    dataset::FirebirdConnection check;
    check.Open(m_server.databaseLocation(), m_server.user(), m_server.password());
    // The stored number is the next one to hand out: with 1 stored, the first value taken is 1.
    if (counterExists)
        dataset::FirebirdQuery(check).Execute(
            QStringLiteral("insert into AUTO_INCREMENT (autoincrement_key, autoincrement_value) values (?, 1)"),
            QVariantList{counter});

    QProcess desks[2];
    for (QProcess &desk : desks) {
        // Starts this same program with four arguments, which main sees as argc 5.
        desk.start(QCoreApplication::applicationFilePath(),
                   {QString::fromLatin1(DeskArgument), m_folder->path(), QString::number(KeysPerDesk), counter});
        QVERIFY2(desk.waitForStarted(DeskWaitMs), qPrintable(desk.errorString()));
    }
    // Both are connected before either takes a value, so they contend.
    for (QProcess &desk : desks) {
        // One wait may bring only part of a line, hence the loop. It also ends when the desk stops
        // running, and the comparison below then fails instead of waiting on.
        while (!desk.canReadLine() && desk.state() == QProcess::Running)
            desk.waitForReadyRead(DeskWaitMs);
        QCOMPARE(desk.readLine().trimmed(), QByteArray("ready"));
    }
    for (QProcess &desk : desks) {
        desk.write("go\n");
        QVERIFY(desk.waitForBytesWritten(DeskWaitMs));
    }

    std::set<int> handedOut;
    int total = 0;
    for (QProcess &desk : desks) {
        QVERIFY(desk.waitForFinished(DeskWaitMs));
        QVERIFY2(desk.exitStatus() == QProcess::NormalExit && desk.exitCode() == 0,
                 desk.readAllStandardError().constData());
        // "ready" was read above, so only the values are left. trimmed removes the last line end,
        // which would otherwise give split a 151st, empty entry.
        const QList<QByteArray> lines = desk.readAllStandardOutput().trimmed().split('\n');
        QCOMPARE(lines.size(), KeysPerDesk);
        for (const QByteArray &line : lines) {
            bool ok = false;
            const int value = line.toInt(&ok);
            QVERIFY2(ok, line.constData());
            // insert reports false in `second` when the value is already in the set, whichever
            // desk took it.
            QVERIFY2(handedOut.insert(value).second, qPrintable(QStringLiteral("%1 handed out twice").arg(value)));
            ++total;
        }
    }
    QCOMPARE(total, 2 * KeysPerDesk);
    QCOMPARE(*handedOut.begin(), 1);
    // 300 different whole numbers with 1 as the lowest and 300 as the highest leave no room for a
    // gap.
    QCOMPARE(*handedOut.rbegin(), 2 * KeysPerDesk);

    const dataset::DataPacket stored = dataset::FirebirdQuery(check).Fetch(
        QStringLiteral("select autoincrement_value from AUTO_INCREMENT where upper(autoincrement_key) = ?"),
        QVariantList{counter});
    QCOMPARE(stored.rows.size(), 1);
    // After 300 values the counter holds the next one, 301.
    QCOMPARE(stored.rows.first().values.value(0).toInt(), 2 * KeysPerDesk + 1);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The desk branch needs exactly program name, marker, folder, count and counter. Other command
    // lines go to QtTest, so its usual options keep working.
    if (argc == 5 && qstrcmp(argv[1], DeskArgument) == 0)
        return runCounterDesk(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]).toInt(),
                              QString::fromLocal8Bit(argv[4]));
    CounterProcessesTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_counters.moc"
