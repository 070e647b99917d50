// The server dies in the middle of an order's save, after part of the unit
// reached it: the order (header, lines, user fields) stays on screen,
// unposted and counted as not saved, nothing of it is stored; once the
// server is back the apply that Reconnect runs stores it exactly once, and
// the saves after it work.
#include "data/datamodule_briefcasecontainer.h"
#include "data/datamodule_database.h"
#include "data/pendingchanges.h"
#include "data/tableregistry.h"
#include "orders/datamodule_customerorder.h"
#include "orders/fakeorderlines.h"
#include "parties/datamodule_customer.h"
#include "platform/core/exception.h"
#include "platform/dataset/field.h"
#include "platform/dataset/firebirdconnection.h"
#include "platform/dataset/firebirdquery.h"
#include "settings/datamodule_customerorderuser.h"
#include "support/errorof.h"
#include "support/firebirdserver.h"
#include "support/scriptedprompt.h"
#include "support/tempappfolder.h"
#include "oneorder.h"
#include "support_program.h"
#include "tablemodules/allmodules.h"
#include "tablemodules/fakewindow.h"

#include "global/applicationglobal.h"

#include <QtTest>

#include <memory>

using orderstests::FakeOrderLines;
using orderstests::PlantLine;
using testsupport::ScriptedPrompt;

namespace {

// Customer 1 with order 5: one line and its plant request, a user field.
const QStringList Rows = servertests::OneOrder + QStringList{
    "insert into auto_increment values ('CUSTOMER_ORDER', 7)",
    "insert into application_fields (application_section_key, application_field_sequence_key, "
    "application_field_key) values ('UserCustomerOrder', 1, 'Salesperson')",
    "insert into customer_order_user values (1, 5, 'Salesperson', 'Ann')",
};

using testsupport::ErrorOf;

// Goes through the global at each call instead of keeping a reference, because the table modules
// are built anew for each data row.
dataset::ClientDataSet &Orders()
{
    return DataModule_CUSTOMERORDER->ClientDataSet();
}

// Needs the user field module open with a row for Salesperson. The post goes to Proxy() only: the
// test expects customer_order_user to keep its old value until the order itself is saved. A
// failing QVERIFY returns from this helper alone, and the caller runs on with the failure
// recorded.
void SetUserField(const QString &value)
{
    dataset::ClientDataSet &user = DataModule_CUSTOMERORDERUSER->Proxy();
    QVERIFY(user.locate("fieldid", QStringLiteral("Salesperson")));
    user.edit();
    user.fieldByName("fieldvalue")->setAsString(value);
    user.post();
}

} // namespace

// The server and folder last for the whole class, while the database, the program's connection and
// the table modules are remade by init() and dropped by cleanup() around each data row, since each
// row changes the order and kills the server.
class OrderSaveTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void orderKeptThroughAServerKilledInItsSave_data();
    void orderKeptThroughAServerKilledInItsSave();

private:
    QStringList stored(const QString &select);

    testsupport::FirebirdServer m_server;
    std::unique_ptr<testsupport::TempAppFolder> m_folder;
    std::unique_ptr<TDataModule_Database> m_database;
    std::unique_ptr<tablemodules::AllTableModules> m_modules;
};

void OrderSaveTest::initTestCase()
{
    QString reason;
    if (!m_server.start(&reason))
        QSKIP(qPrintable(reason));
    m_folder = std::make_unique<testsupport::TempAppFolder>();
    QVERIFY(m_folder->isValid());
    // Written once, although the server is killed and restarted later, so these settings must
    // still lead to it after a restart.
    servertests::writeInstallation(m_server, m_folder->path());
}

void OrderSaveTest::init()
{
    QString reason;
    // A row that fails between the kill and the restart leaves the server down, so it is started
    // here again. On the first row it already runs from initTestCase, and start must succeed then
    // too.
    QVERIFY2(m_server.start(&reason), qPrintable(reason));
    // Rows inserts fixed keys such as order 5, so each data row needs a database that does not
    // hold them yet.
    QVERIFY2(m_server.createDatabase(QStringLiteral("VERDANTA.IB"), &reason), qPrintable(reason));
    {
        dataset::FirebirdConnection setup;
        setup.Open(m_server.databaseLocation(), m_server.user(), m_server.password());
        for (const QString &sql : Rows)
            dataset::FirebirdQuery(setup).Execute(sql);
    }
    m_database = std::make_unique<TDataModule_Database>();
    // The global does not own the module. It is set before the table modules are built and cleared
    // after they are gone, so it is in place for their whole life.
    DataModule_Database = m_database.get();
    servertests::connectProgram(*m_database, m_folder->path());
    m_modules = std::make_unique<tablemodules::AllTableModules>();
    TDataModule_BRIEFCASECONTAINER().SetPhysicalSizeVariables();
    ApplicationGlobal::DataStoreMode = ApplicationGlobal::DataStoreServer;
}

void OrderSaveTest::cleanup()
{
    // The hook captures locals of the test by reference, and those no longer exist here, so it
    // goes before anything else is torn down. m_database is null when init() failed early.
    if (m_database)
        m_database->BeforeServerApply = nullptr;
    m_modules.reset();
    DataModule_Database = nullptr;
    m_database.reset();
    ApplicationGlobal::DataStoreMode = ApplicationGlobal::DataStoreNone;
}

// The rows of `select` on a connection of the test's own, each as
// "a|b|c", sorted.
QStringList OrderSaveTest::stored(const QString &select)
{
    // A separate connection sees only what has been committed, not what the program's data sets or
    // an open transaction hold. It needs a running server, so the test calls it before the kill
    // and after the restart, not in between.
    dataset::FirebirdConnection check;
    check.Open(m_server.databaseLocation(), m_server.user(), m_server.password());
    QStringList rows;
    for (const dataset::PacketRow &row : dataset::FirebirdQuery(check).Fetch(select).rows) {
        QStringList values;
        for (const QVariant &value : row.values)
            values << value.toString().trimmed();
        rows << values.join(QLatin1Char('|'));
    }
    // The selects have no order by, so the lists are comparable only once sorted. The order is
    // that of strings: "10|x" comes before "5|x".
    rows.sort();
    return rows;
}

void OrderSaveTest::orderKeptThroughAServerKilledInItsSave_data()
{
    // The apply in front of which the server dies: the ones before it have
    // reached the server's transaction.
    QTest::addColumn<bool>("newOrder");
    // Compared with the data set's name() in the hook. A name that matches no applied set would
    // kill nothing, and the test would fail because the save succeeds.
    QTest::addColumn<QString>("killedBefore");
    QTest::newRow("edited order, before anything") << false << "ClientDataSet_CustomerOrder";
    QTest::newRow("edited order, lines written") << false << "ClientDataSet_PlantRequest";
    QTest::newRow("edited order, before the user fields") << false << "ClientDataSet_CustomerOrderUser";
    QTest::newRow("new order, lines written") << true << "ClientDataSet_PlantRequest";
}

void OrderSaveTest::orderKeptThroughAServerKilledInItsSave()
{
    QFETCH(bool, newOrder);
    QFETCH(QString, killedBefore);
    const QString orders = QStringLiteral("select cstmr_ord_key, cstmr_ord_terms from customer_order");
    const QString lines = QStringLiteral("select cstmr_ord_key, cstmr_ord_det_item, cstmr_ord_det_count "
                                         "from customer_order_detail");
    const QString requests = QStringLiteral("select cstmr_ord_key, plant_key, plant_req_count from plant_request");
    const QString users = QStringLiteral("select cstmr_ord_key, cstmr_ord_user_value_key from customer_order_user");
    // Taken while the database holds only Rows; the state after the restart must equal these lists
    // exactly.
    const QStringList ordersBefore = stored(orders), linesBefore = stored(lines),
                      requestsBefore = stored(requests), usersBefore = stored(users);

    FakeOrderLines orderLines;
    tablemodules::FakeWindow window;
    ScriptedPrompt prompt;
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeOrder;
    DataModule_CUSTOMER->DataSetOpen();
    QVERIFY(DataModule_CUSTOMER->ClientDataSet().locate("cstmr_key", 1));
    DataModule_CUSTOMERORDER->DataSetOpen();
    DataModule_CUSTOMERORDERUSER->DataSetOpen();
    DataModule_CUSTOMERORDER->SetWindow(&window);
    const QList<TTableModule *> modules = TableRegistry::Modules();

    if (newOrder) {
        Orders().insert();
    } else {
        QVERIFY(Orders().locate(TDataModule_CUSTOMERORDER::KeyField(), 5));
        Orders().edit();
    }
    Orders().fieldByName("cstmr_ord_terms")->setAsString("Net 10");
    // The order's lines come from this fake. This one must end up as ACER00001 with count 20 in
    // customer_order_detail and as plant 1 with count 20 in plant_request.
    orderLines.lines = {PlantLine("ACER00001", "Acer rubrum", "1 gal", 20, "2.5")};
    SetUserField(QStringLiteral("Sam Ortiz"));
    bool killed = false;
    // Runs in front of each data set's apply, so the matching set has sent nothing yet when the
    // server dies. With ClientDataSet_PlantRequest the lines are already in the open transaction.
    // The killed flag lets this happen once; without it the apply after the restart would kill the
    // server again.
    m_database->BeforeServerApply = [&](const dataset::ClientDataSet &dataSet) {
        if (dataSet.name() == killedBefore && !killed) {
            killed = true;
            m_server.kill();
        }
    };
    // One answer for the one question of this save. The later applies must manage without another.
    prompt.answer(true);
    // ErrorOf turns the exception into its message and gives an empty string when nothing is
    // thrown, as the last save below relies on.
    const QString error = ErrorOf([] { Orders().post(); });
    QVERIFY2(error.startsWith(QLatin1String("The order was not saved: ")), qPrintable(error));
    QVERIFY(killed);
    QVERIFY(!m_server.isRunning());

    // The user's order on screen as left, unposted, counted as not saved.
    QVERIFY(Orders().isActive());
    QCOMPARE(Orders().state(), int(newOrder ? dataset::dsInsert : dataset::dsEdit));
    QCOMPARE(Orders().fieldByName("cstmr_ord_terms")->asString(), QStringLiteral("Net 10"));
    QVERIFY(DataModule_CUSTOMER->ClientDataSet().isActive());
    QCOMPARE(DataModule_CUSTOMER->ClientDataSet().fieldByName("cstmr_key")->asInteger(), 1);
    QVERIFY(DataModule_CUSTOMERORDERUSER->Proxy().locate("fieldid", QStringLiteral("Salesperson")));
    QCOMPARE(DataModule_CUSTOMERORDERUSER->Proxy().fieldByName("fieldvalue")->asString(), QStringLiteral("Sam Ortiz"));
    QVERIFY(m_database->ConnectionLost());
    // Header, lines and user fields count as one pending change, not one for each table. Apply
    // returns how many are still unsaved: 1 while the server is away, 0 once the order is stored.
    QCOMPARE(PendingChanges::Count(modules), 1);
    // Still away: the apply keeps it.
    QCOMPARE(PendingChanges::Apply(modules), 1);
    QCOMPARE(Orders().state(), int(newOrder ? dataset::dsInsert : dataset::dsEdit));

    QString reason;
    QVERIFY2(m_server.restart(&reason), qPrintable(reason));
    // What was sent before the kill belonged to a transaction that never committed, so all four
    // tables must read as before, whichever set the server died in front of.
    QCOMPARE(stored(orders), ordersBefore);
    QCOMPARE(stored(lines), linesBefore);
    QCOMPARE(stored(requests), requestsBefore);
    QCOMPARE(stored(users), usersBefore);

    // Reconnect: connects again and saves the order once, asking nothing more.
    const int questions = prompt.texts(ScriptedPrompt::Kind::ConfirmOkCancel).size();
    QVERIFY(m_database->Reconnect());
    QCOMPARE(PendingChanges::Apply(modules), 0);
    QCOMPARE(prompt.texts(ScriptedPrompt::Kind::ConfirmOkCancel).size(), questions);
    QCOMPARE(Orders().state(), int(dataset::dsBrowse));
    QCOMPARE(PendingChanges::Count(modules), 0);
    // Read after the save, because a new order's key is not fixed by the test; the expected rows
    // are built from it.
    const int key = Orders().fieldByName(TDataModule_CUSTOMERORDER::KeyField())->asInteger();
    const QString saved = QString::number(key);
    QStringList ordersAfter = ordersBefore, linesAfter = linesBefore, requestsAfter = requestsBefore,
                usersAfter = usersBefore;
    if (newOrder) {
        // A new order adds one row to each table and leaves order 5 alone. A second save of the
        // same order would make the lists longer and fail the comparison.
        ordersAfter << saved + "|Net 10";
        linesAfter << saved + "|ACER00001|20";
        requestsAfter << saved + "|1|20";
        usersAfter << saved + "|Sam Ortiz";
    } else {
        QCOMPARE(key, 5);
        // Order 5 is the only order in Rows, so its edited values replace the whole list: terms
        // Net 10, 20 of ACER00001, plant 1 with 20, and Sam Ortiz in place of Ann.
        ordersAfter = QStringList{"5|Net 10"};
        linesAfter = QStringList{"5|ACER00001|20"};
        requestsAfter = QStringList{"5|1|20"};
        usersAfter = QStringList{"5|Sam Ortiz"};
    }
    // Sorted as stored() sorts, since the appended row may belong before the old one.
    ordersAfter.sort();
    linesAfter.sort();
    requestsAfter.sort();
    usersAfter.sort();
    QCOMPARE(stored(orders), ordersAfter);
    QCOMPARE(stored(lines), linesAfter);
    QCOMPARE(stored(requests), requestsAfter);
    QCOMPARE(stored(users), usersAfter);

    // The saves after it work as ever.
    Orders().edit();
    Orders().fieldByName("cstmr_ord_terms")->setAsString("Net 15");
    // Changed in the fake alone, from 20 to 12, so the count reaches the table only if the save
    // reads the lines afresh.
    orderLines.lines.first().count = 12;
    prompt.answer(true);
    QCOMPARE(ErrorOf([] { Orders().post(); }), QString());
    // A list of exactly one value also shows that the second save updated the order's row and did
    // not add another.
    QCOMPARE(stored(QStringLiteral("select cstmr_ord_terms from customer_order where cstmr_ord_key = ") + saved),
             QStringList{"Net 15"});
    QCOMPARE(stored(QStringLiteral("select cstmr_ord_det_count from customer_order_detail where cstmr_ord_key = ")
                    + saved),
             QStringList{"12"});
}

QTEST_GUILESS_MAIN(OrderSaveTest)
#include "tst_ordersave.moc"
