// Key counters: the first value of a new counter, names without regard to
// letter case, composite names, a refused update, and two programs on one
// database.
#include "fixture.h"
#include "tablemodulestests.h"

#include "data/datamodule_autoincrement.h"
#include "data/datamodule_database.h"
#include "platform/dataset/firebirdconnection.h"
#include "platform/dataset/firebirdquery.h"

#include <QtTest>

using namespace tablemodules;

namespace {

// The counters as the store holds them: name -> next value.
QMap<QString, int> storedCounters(TDataModule_AUTOINCREMENT &module)
{
    // QMap keeps its keys in ascending order, so the lists it is compared with must be written in
    // that order, whatever order the rows come in. Names differing only in letter case stay
    // separate entries, so a second spelling stored as its own row would show up.
    QMap<QString, int> out;
    module.DataSetOpen();
    dataset::ClientDataSet &ds = module.ClientDataSet_AutoIncrement;
    for (ds.first(); !ds.eof(); ds.next())
        out.insert(ds.fieldByName(QStringLiteral("AUTOINCREMENT_KEY"))->asString(),
                   ds.fieldByName(QStringLiteral("AUTOINCREMENT_VALUE"))->asInteger());
    module.DataSetClose();
    return out;
}

} // namespace

// Qt Test calls initTestCase() once, then init() and cleanup() around each test and each of its
// data rows. Every row therefore starts from a reset fixture and a new module, and no counter
// carries over from the row before.
class CounterTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void handsOutAndAdvances_data();
    void handsOutAndAdvances();
    void refusedUpdateRaises();
    void twoProgramsTakingTurns();
    void secondProgramReadingBeforeTheFirstCommits();

private:
    // Server or briefcase mode over an empty counter table.
    void prepare(bool briefcase);

    // The fixture serves the whole run, while the module is rebuilt per test. Members are
    // destroyed in reverse order, so a module still alive goes before the fixture.
    std::unique_ptr<DatabaseFixture> m_fixture;
    std::unique_ptr<TDataModule_AUTOINCREMENT> m_module;
};

void CounterTest::initTestCase()
{
    m_fixture = std::make_unique<DatabaseFixture>();
}

void CounterTest::init()
{
    // A fixture that cannot be reset skips the test with its reason instead of failing it, and the
    // module is then not built.
    QString reason;
    if (!m_fixture->reset(&reason))
        QSKIP(qPrintable(reason));
    m_module = std::make_unique<TDataModule_AUTOINCREMENT>();
    DataModule_AUTOINCREMENT = m_module.get();
}

void CounterTest::cleanup()
{
    // The global pointer does not own the module, so it is cleared before the module is destroyed
    // and cannot dangle. The connection is dropped last, when the module no longer exists.
    DataModule_AUTOINCREMENT = nullptr;
    m_module.reset();
    m_fixture->disconnect();
}

void CounterTest::prepare(bool briefcase)
{
    m_fixture->connect();
    if (briefcase) {
        // The local copy has to be saved while the connection is open. Dropping the connection
        // afterwards leaves later calls only that copy to work from.
        m_module->DataSetSaveLocal();
        m_fixture->disconnect();
    }
}

void CounterTest::handsOutAndAdvances_data()
{
    // Each call is "name" -> expected value; the stored counters follow.
    QTest::addColumn<bool>("briefcase");
    // names and values run in parallel: values[i] is what the call with names[i] must return.
    // storedNames must be in ascending order, because it is compared with the sorted keys of a
    // QMap, and storedValues follows that order.
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<QStringList>("storedNames");
    QTest::addColumn<QList<int>>("storedValues");

    for (const bool briefcase : {false, true}) {
        const char *mode = briefcase ? "briefcase" : "server";
        QTest::addRow("%s: a new counter gives 1 and stores 2", mode)
            << briefcase << QStringList{"VENDOR"} << QList<int>{1} << QStringList{"VENDOR"} << QList<int>{2};
        QTest::addRow("%s: later calls hand out the stored value", mode)
            << briefcase << QStringList{"VENDOR", "VENDOR", "VENDOR"} << QList<int>{1, 2, 3}
            << QStringList{"VENDOR"} << QList<int>{4};
        // All three spellings advance one row: 1, 2 and 3 are handed out and 4 remains under
        // "Plant". A comparison by case would give 1, 1, 1 and three rows.
        QTest::addRow("%s: letter case names the same counter, first spelling kept", mode)
            << briefcase << QStringList{"Plant", "PLANT", "plant"} << QList<int>{1, 2, 3}
            << QStringList{"Plant"} << QList<int>{4};
        // DETAIL12 is listed before DETAIL7 because the names sort as text, '1' before '7'.
        // DETAIL7 is asked for twice and ends at 3, DETAIL12 once and ends at 2.
        QTest::addRow("%s: composite names restart per plant source", mode)
            << briefcase << QStringList{"PLANT_SOURCE_DETAIL7", "PLANT_SOURCE_DETAIL12", "PLANT_SOURCE_DETAIL7"}
            << QList<int>{1, 1, 2} << QStringList{"PLANT_SOURCE_DETAIL12", "PLANT_SOURCE_DETAIL7"}
            << QList<int>{2, 3};
        // A lookup by prefix could let the second call take 2 from PLANT; the exact name gives it
        // a fresh 1.
        QTest::addRow("%s: a name that only begins like another is its own counter", mode)
            << briefcase << QStringList{"PLANT", "PLANT_PRICEACER", "PLANT"} << QList<int>{1, 1, 2}
            << QStringList{"PLANT", "PLANT_PRICEACER"} << QList<int>{3, 2};
    }
}

void CounterTest::handsOutAndAdvances()
{
    QFETCH(bool, briefcase);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, values);
    QFETCH(QStringList, storedNames);
    QFETCH(QList<int>, storedValues);
    prepare(briefcase);

    QList<int> got;
    for (const QString &name : names)
        got << m_module->AutoIncrement(1, name);
    QCOMPARE(got, values);

    // What the next start finds: the server's table, or the file written
    // when the counter table closed.
    const QMap<QString, int> stored = storedCounters(*m_module);
    QCOMPARE(stored.keys(), storedNames);
    QCOMPARE(stored.values(), storedValues);
    QCOMPARE(m_module->ClientDataSet_AutoIncrement.isActive(), false);
}

void CounterTest::refusedUpdateRaises()
{
    // The server refuses any counter beyond 2.
    m_fixture->execute(QStringLiteral("ALTER TABLE AUTO_INCREMENT ADD CONSTRAINT CK_TEST_LIMIT "
                                      "CHECK (AUTOINCREMENT_VALUE <= 2)"));
    prepare(false);
    // The first call stores 2, which the constraint still allows. The second would hand out 2 and
    // store 3, so the server refuses it.
    QCOMPARE(m_module->AutoIncrement(1, QStringLiteral("CUSTOMER")), 1);
    try {
        m_module->AutoIncrement(1, QStringLiteral("CUSTOMER"));
        QFAIL("a refused counter update handed out a value");
    } catch (const core::Exception &e) {
        // The constraint's name must appear in the message, so an exception with another cause
        // does not pass for the expected refusal.
        QVERIFY2(e.message().contains(QStringLiteral("CK_TEST_LIMIT")), qPrintable(e.message()));
    }
    // The failed call must still close its data set and end its transaction. The stored value
    // stays at 2, as the first call left it.
    QCOMPARE(m_module->ClientDataSet_AutoIncrement.isActive(), false);
    QVERIFY(!m_fixture->database().Connection().InTransaction());
    QCOMPARE(storedCounters(*m_module).value(QStringLiteral("CUSTOMER")), 2);
}

void CounterTest::twoProgramsTakingTurns()
{
    prepare(false);
    TDataModule_Database otherDatabase;
    // Copied parameters lead the second connection to the same database, while each side keeps its
    // own connection and data set.
    otherDatabase.SQLConnection_Application.Params = m_fixture->database().SQLConnection_Application.Params;
    otherDatabase.SQLConnection_Application.Open();
    TDataModule_AUTOINCREMENT other(&otherDatabase);

    QList<int> got;
    // The calls alternate, so each program meets a value the other has just moved: 1 and 2 in the
    // first round, 5 and 6 in the last, leaving 7. A value remembered from a program's own
    // previous call would repeat a number.
    for (int i = 0; i < 3; ++i) {
        got << m_module->AutoIncrement(1, QStringLiteral("PLANT"));
        got << other.AutoIncrement(1, QStringLiteral("plant"));
    }
    QCOMPARE(got, (QList<int>{1, 2, 3, 4, 5, 6}));
    QCOMPARE(storedCounters(*m_module).value(QStringLiteral("PLANT")), 7);
}

void CounterTest::secondProgramReadingBeforeTheFirstCommits()
{
    prepare(false);
    // This call creates the counter and leaves 2 stored, so the two programs below compete over an
    // existing row, not over creating one.
    QCOMPARE(m_module->AutoIncrement(1, QStringLiteral("PLANT")), 1);

    TDataModule_Database otherDatabase;
    otherDatabase.SQLConnection_Application.Params = m_fixture->database().SQLConnection_Application.Params;
    otherDatabase.SQLConnection_Application.Open();
    TDataModule_AUTOINCREMENT other(&otherDatabase);

    // The other program has read the counter (2) when this one takes its
    // value and commits; the other must not hand out 2 as well.
    int ours = 0;
    bool interleaved = false;
    dataset::ClientDataSet &otherSet = other.ClientDataSet_AutoIncrement;
    // The module's own handler is kept and called first, so the hook adds to the opening work
    // instead of replacing it.
    const dataset::ClientDataSet::Handler afterOpen = otherSet.afterOpen;
    otherSet.afterOpen = [&](dataset::ClientDataSet &ds) {
        afterOpen(ds);
        // Only the first open is disturbed. If the other program opens the set again within the
        // same call, it can then read the new value in peace.
        if (!interleaved) {
            interleaved = true;
            ours = m_module->AutoIncrement(1, QStringLiteral("PLANT"));
        }
    };
    const int theirs = other.AutoIncrement(1, QStringLiteral("PLANT"));
    // Without this check, a hook that never ran would go unnoticed as the cause of the wrong
    // numbers. In the expected course ours takes 2 and stores 3, then theirs takes 3 and stores 4.
    QVERIFY(interleaved);
    QCOMPARE(ours, 2);
    QCOMPARE(theirs, 3);
    QCOMPARE(storedCounters(*m_module).value(QStringLiteral("PLANT")), 4);
}

int runCounterTests(int argc, char **argv)
{
    // A new test object per call means a new fixture per call. The result of qExec is 0 when no
    // test failed.
    CounterTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_counters.moc"
