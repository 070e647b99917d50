// The order module against real embedded databases, in server mode and
// briefcase mode: the total with discount, tax and shipping to the cent,
// the refusals of impossible amounts, the save of an order with its lines
// and plant requests as one unit (and the whole unit refused), the
// dependants an order delete takes with it, the questions of the window
// protocol and the sales tax a new order starts with.
#include "fakeorderlines.h"
#include "orderstests.h"
#include "plants/plantsfixture.h"
#include "tablemodules/fakewindow.h"

#include "global/applicationglobal.h"
#include "orders/datamodule_customerorder.h"
#include "orders/ordertotals.h"
#include "parties/datamodule_customer.h"
#include "platform/core/exception.h"
#include "platform/dataset/field.h"
#include "settings/datamodule_customerorderuser.h"
#include "support/scriptedprompt.h"

#include <QtTest>

using namespace orderstests;
using core::Currency;
using plantstests::AddDataStoreRows;
using plantstests::ErrorOf;
using plantstests::PlantsFixture;
using testsupport::ScriptedPrompt;

namespace {

// Customer 1 with order 5 (two plant lines and their requests, a user
// field, an alternate address with a user field); customer 2 with order 6
// (one line and its request), which no test of customer 1 may touch.
const QStringList Orders = {
    "insert into auto_increment values ('CUSTOMER_ORDER', 7)",
    "insert into customer (cstmr_key, cstmr_business_name) values (1, 'Acme Gardens')",
    "insert into customer (cstmr_key, cstmr_business_name) values (2, 'Birch Farm')",
    "insert into plant (plant_key, plant_latin_name) values (1, 'Acer rubrum')",
    "insert into plant (plant_key, plant_latin_name) values (2, 'Quercus alba')",
    "insert into customer_order (cstmr_key, cstmr_ord_key, cstmr_ord_total_amt, cstmr_ord_terms) "
    "values (1, 5, 50, 'Net 30')",
    "insert into customer_order (cstmr_key, cstmr_ord_key, cstmr_ord_total_amt) values (2, 6, 9)",
    "insert into customer_order_detail (cstmr_key, cstmr_ord_key, cstmr_ord_det_key, cstmr_ord_det_item, "
    "cstmr_ord_det_item_category, cstmr_ord_det_price, cstmr_ord_det_count, cstmr_ord_det_plant_name) "
    "values (1, 5, 0, 'ACER00001', 'Plant', 2.5, 10, 'Acer rubrum')",
    "insert into customer_order_detail (cstmr_key, cstmr_ord_key, cstmr_ord_det_key, cstmr_ord_det_item, "
    "cstmr_ord_det_item_category, cstmr_ord_det_price, cstmr_ord_det_count, cstmr_ord_det_plant_name) "
    "values (1, 5, 1, 'QUER00001', 'Plant', 5, 5, 'Quercus alba')",
    "insert into customer_order_detail (cstmr_key, cstmr_ord_key, cstmr_ord_det_key, cstmr_ord_det_item, "
    "cstmr_ord_det_item_category, cstmr_ord_det_price, cstmr_ord_det_count, cstmr_ord_det_plant_name) "
    "values (2, 6, 0, 'ACER00001', 'Plant', 3, 3, 'Acer rubrum')",
    "insert into plant_request (plant_key, cstmr_ord_key, cstmr_ord_det_item, plant_req_count) "
    "values (1, 5, 'ACER00001', 10)",
    "insert into plant_request (plant_key, cstmr_ord_key, cstmr_ord_det_item, plant_req_count) "
    "values (2, 5, 'QUER00001', 5)",
    "insert into plant_request (plant_key, cstmr_ord_key, cstmr_ord_det_item, plant_req_count) "
    "values (1, 6, 'ACER00001', 3)",
    "insert into customer_order_user values (1, 5, 'Contact', 'Ann')",
    "insert into customer_order_address (cstmr_key, cstmr_ord_key, cstmr_ord_add_address_1) "
    "values (1, 5, '2 Dock Rd')",
    "insert into customer_order_address_user values (1, 5, 'Phone', '555-0100')",
};

const QStringList LineColumns = {"cstmr_key", "cstmr_ord_key", "cstmr_ord_det_key", "cstmr_ord_det_item",
                                 "cstmr_ord_det_count"};
const QStringList RequestColumns = {"cstmr_ord_key", "cstmr_ord_det_item", "plant_key", "plant_req_size",
                                    "plant_req_count"};

// A money text as the program writes it ("10.5", "0"), whatever the store's
// own spelling ("10.5000").
QString Money(const QString &text)
{
    if (text.isEmpty())
        return text;
    Currency value;
    if (!Currency::fromString(text, &value))
        return QStringLiteral("<not money: ") + text + QLatin1Char('>');
    return value.toString();
}

std::optional<Currency> OptionalMoney(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    Currency value;
    Currency::fromString(text, &value);
    return value;
}

void SetMoney(dataset::ClientDataSet &ds, const QString &field, const QString &text)
{
    if (text.isEmpty())
        ds.fieldByName(field)->clear();
    else
        ds.fieldByName(field)->setAsCurrency(*OptionalMoney(text));
}

// The order window's modules as the window opens them, on customer 1.
void OpenOrders(tablemodules::FakeWindow *window, int customer = 1)
{
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeOrder;
    DataModule_CUSTOMER->DataSetOpen();
    QVERIFY(DataModule_CUSTOMER->ClientDataSet().locate("cstmr_key", customer));
    DataModule_CUSTOMERORDER->DataSetOpen();
    DataModule_CUSTOMERORDERUSER->DataSetOpen();
    DataModule_CUSTOMERORDER->SetWindow(window);
}

} // namespace

class OrderModuleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void totals_data();
    void totals();
    void refusedAmounts_data();
    void refusedAmounts();
    void storedTotals_data();
    void storedTotals();
    void saveWritesLinesAndRequestsInGridOrder_data();
    void saveWritesLinesAndRequestsInGridOrder();
    void refusedSaveLeavesStoreAndScreen_data();
    void refusedSaveLeavesStoreAndScreen();
    void anotherDeskSavedTheOrderFirst();
    void newOrderKeepsItsUserFields_data();
    void newOrderKeepsItsUserFields();
    void deleteTakesDependants_data();
    void deleteTakesDependants();
    void questionsOfTheWindow();
    void newOrderTakesSalesTaxDefault_data();
    void newOrderTakesSalesTaxDefault();

private:
    PlantsFixture m_fixture;
};

void OrderModuleTest::initTestCase()
{
    QString reason;
    if (!m_fixture.ready(&reason))
        QSKIP(qPrintable(reason));
}

void OrderModuleTest::cleanup()
{
    TDataModule_CUSTOMERORDER::SetSalesTaxDefault({});
    m_fixture.finish();
}

void OrderModuleTest::totals_data()
{
    QTest::addColumn<QString>("subtotal");
    QTest::addColumn<QString>("discountPercent");
    QTest::addColumn<QString>("discountAmount");
    QTest::addColumn<QString>("shipping");
    QTest::addColumn<QString>("taxPercent");
    QTest::addColumn<QString>("taxAmount");
    QTest::addColumn<QString>("wantDiscount");
    QTest::addColumn<QString>("wantTax");
    QTest::addColumn<QString>("wantTotal");
    // 97.425 lies just below the half in binary: 97.42.
    QTest::newRow("percents, shipping") << "100" << "10" << "" << "5" << "8.25" << "" << "10" << "7.425" << "102.42";
    QTest::newRow("typed discount amount stands") << "100" << "" << "12.5" << "" << "" << "" << "12.5" << "0" << "87.5";
    QTest::newRow("percent replaces typed amount") << "200" << "5" << "50" << "" << "" << "" << "10" << "0" << "190";
    QTest::newRow("all blank") << "123.45" << "" << "" << "" << "" << "" << "0" << "0" << "123.45";
    QTest::newRow("typed tax amount stands") << "40" << "" << "" << "2.5" << "" << "3.1" << "0" << "3.1" << "45.6";
    // Net 28.3305 -> 28.33; tax 7 % of the rounded net.
    QTest::newRow("net rounded before tax") << "33.33" << "15" << "" << "" << "7" << "" << "4.9995" << "1.9831"
                                            << "30.31";
    // 0.125 lies just below the half: 0.12.
    QTest::newRow("half cent of the net") << "0.5" << "75" << "" << "" << "" << "" << "0.375" << "0" << "0.12";
    QTest::newRow("whole discount leaves shipping") << "50" << "100" << "" << "7.5" << "6" << "" << "50" << "0"
                                                    << "7.5";
    QTest::newRow("tax percent to 4 decimals") << "19.99" << "" << "" << "" << "8.875" << "" << "0" << "1.7741"
                                               << "21.76";
}

void OrderModuleTest::totals()
{
    QFETCH(QString, subtotal);
    QFETCH(QString, discountPercent);
    QFETCH(QString, discountAmount);
    QFETCH(QString, shipping);
    QFETCH(QString, taxPercent);
    QFETCH(QString, taxAmount);
    QFETCH(QString, wantDiscount);
    QFETCH(QString, wantTax);
    QFETCH(QString, wantTotal);
    const OrderMoneyFields fields{OptionalMoney(discountPercent), OptionalMoney(discountAmount),
                                  OptionalMoney(shipping), OptionalMoney(taxPercent), OptionalMoney(taxAmount)};
    const Currency s = *OptionalMoney(subtotal);
    QCOMPARE(OrderMoneyRefusal(s, fields), QString());
    const OrderTotal total = ComputeOrderTotal(s, fields);
    QCOMPARE(total.discountAmount.toString(), wantDiscount);
    QCOMPARE(total.salesTaxAmount.toString(), wantTax);
    QCOMPARE(total.total.toString(), wantTotal);
}

void OrderModuleTest::refusedAmounts_data()
{
    QTest::addColumn<QString>("discountPercent");
    QTest::addColumn<QString>("discountAmount");
    QTest::addColumn<QString>("shipping");
    QTest::addColumn<QString>("taxPercent");
    QTest::addColumn<QString>("message");
    QTest::newRow("discount over 100 %") << "100.01" << "" << "" << "" << "Discount Percent must lie between 0 and 100.";
    QTest::newRow("negative discount percent") << "-1" << "" << "" << "" << "Discount Percent must lie between 0 and 100.";
    QTest::newRow("discount amount above subtotal") << "" << "80.01" << "" << ""
                                                    << "The discount cannot be more than the subtotal of the order's lines.";
    QTest::newRow("negative discount amount") << "" << "-5" << "" << "" << "Discount Amount cannot be negative.";
    QTest::newRow("negative shipping") << "" << "" << "-0.01" << "" << "Shipping Amount cannot be negative.";
    QTest::newRow("tax over 100 %") << "" << "" << "" << "250" << "Sales Tax Percent must lie between 0 and 100.";
}

void OrderModuleTest::refusedAmounts()
{
    QFETCH(QString, discountPercent);
    QFETCH(QString, discountAmount);
    QFETCH(QString, shipping);
    QFETCH(QString, taxPercent);
    QFETCH(QString, message);
    const OrderMoneyFields fields{OptionalMoney(discountPercent), OptionalMoney(discountAmount),
                                  OptionalMoney(shipping), OptionalMoney(taxPercent), std::nullopt};
    QCOMPARE(OrderMoneyRefusal(*OptionalMoney("80"), fields), message);
}

void OrderModuleTest::storedTotals_data()
{
    AddDataStoreRows();
}

// What the module stores for a new order and an edited one, through its own
// recomputation (the percents typed, the amounts worked out), and a refused
// discount that leaves the store as it was.
void OrderModuleTest::storedTotals()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, Orders);
    FakeOrderLines lines;
    lines.lines = {PlantLine("ACER00001", "Acer rubrum", "1 gal", 4, "12.5"),
                   NonPlantLine("MULCH", "Mulch", 1, "50")};
    tablemodules::FakeWindow window;
    OpenOrders(&window);
    ScriptedPrompt prompt;
    dataset::ClientDataSet &ds = DataModule_CUSTOMERORDER->ClientDataSet();
    using M = TDataModule_CUSTOMERORDER;
    ds.insert();
    SetMoney(ds, M::DiscountPercentField(), "10");
    SetMoney(ds, M::ShippingAmountField(), "5");
    SetMoney(ds, M::SalesTaxPercentField(), "8.25");
    // Recomputed as the fields change: 100 - 10 = 90, tax 7.425, 102.42.
    QCOMPARE(ds.fieldByName(M::TotalAmountField())->asCurrency().toString(), QString("102.42"));
    prompt.answer(true);
    ds.post();
    QCOMPARE(prompt.texts(), QStringList{"Do you want to post this order to the database?"});
    QCOMPARE(lines.settled, 1);
    QCOMPARE(ds.fieldByName(M::KeyField())->asInteger(), 7);

    // Lines changed since: the order is edited and the discount raised.
    lines.lines[0].count = 8;   // 150.00
    ds.edit();
    SetMoney(ds, M::DiscountPercentField(), "12.5");   // 18.75 -> net 131.25, tax 10.8281 -> 142.08, +5
    prompt.answer(true);
    ds.post();

    // A refused discount: nothing reaches the store, the edit stays.
    ds.edit();
    SetMoney(ds, M::DiscountPercentField(), "150");
    prompt.answer(true);
    QCOMPARE(ErrorOf([&] { ds.post(); }), QString("Discount Percent must lie between 0 and 100."));
    QCOMPARE(ds.state(), int(dataset::dsEdit));
    ds.fieldByName(M::DiscountPercentField())->clear();
    ds.fieldByName(M::DiscountAmountField())->setAsCurrency(Currency::fromRaw(150 * 10000 + 1));
    prompt.answer(true);
    QCOMPARE(ErrorOf([&] { ds.post(); }),
             QString("The discount cannot be more than the subtotal of the order's lines."));
    DataModule_CUSTOMERORDER->ClosingWithoutPosting = true;
    ds.cancel();
    DataModule_CUSTOMERORDER->ClosingWithoutPosting = false;

    QStringList stored;
    for (const QString &row : m_fixture.rows("CUSTOMER_ORDER", {"cstmr_ord_key", M::DiscountPercentField(),
                                                                M::DiscountAmountField(), M::SalesTaxAmountField(),
                                                                M::ShippingAmountField(), M::TotalAmountField()})) {
        QStringList values = row.split('|');
        for (int i = 1; i < values.size(); ++i)
            values[i] = Money(values[i]);
        stored << values.join('|');
    }
    QCOMPARE(stored, (QStringList{"5|||||50", "6|||||9", "7|12.5|18.75|10.8281|5|147.08"}));
}

void OrderModuleTest::saveWritesLinesAndRequestsInGridOrder_data()
{
    AddDataStoreRows();
}

// The lines are stored in the order the copy shows them, keys 0, 1, 2; one
// request per plant line, plant 0 for a name no plant has; a second save
// leaves exactly the new lines and requests; other orders keep theirs.
void OrderModuleTest::saveWritesLinesAndRequestsInGridOrder()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, Orders);
    FakeOrderLines lines;
    tablemodules::FakeWindow window;
    OpenOrders(&window);
    ScriptedPrompt prompt;
    dataset::ClientDataSet &ds = DataModule_CUSTOMERORDER->ClientDataSet();
    QVERIFY(ds.locate(TDataModule_CUSTOMERORDER::KeyField(), 5));
    // Sorted by amount, descending: the oak first.
    lines.lines = {PlantLine("QUER00001", "Quercus alba", "5 gal", 7, "30"),
                   NonPlantLine("MULCH", "Mulch", 2, "8"),
                   PlantLine("ZELK00001", "Zelkova nowhere", "", 1, "4"),
                   PlantLine("ACER00001", "Acer rubrum", "1 gal", 1, "2.5")};
    ds.edit();
    prompt.answer(true);
    ds.post();
    QCOMPARE(m_fixture.rows("CUSTOMER_ORDER_DETAIL", LineColumns),
             (QStringList{"1|5|0|QUER00001|7", "1|5|1|MULCH|2", "1|5|2|ZELK00001|1", "1|5|3|ACER00001|1",
                          "2|6|0|ACER00001|3"}));
    QCOMPARE(m_fixture.rows("PLANT_REQUEST", RequestColumns),
             (QStringList{"5|ACER00001|1|1 gal|1", "5|QUER00001|2|5 gal|7", "5|ZELK00001|0||1", "6|ACER00001|1||3"}));

    // Again, with the oak's count changed and two lines gone, and no
    // user-field copy open this time.
    OpenOrders(&window);
    DataModule_CUSTOMERORDERUSER->DataSetClose();
    QVERIFY(ds.locate(TDataModule_CUSTOMERORDER::KeyField(), 5));
    lines.lines = {PlantLine("QUER00001", "Quercus alba", "5 gal", 5, "30")};
    ds.edit();
    prompt.answer(true);
    ds.post();
    QCOMPARE(m_fixture.rows("CUSTOMER_ORDER_DETAIL", LineColumns),
             (QStringList{"1|5|0|QUER00001|5", "2|6|0|ACER00001|3"}));
    QCOMPARE(m_fixture.rows("PLANT_REQUEST", RequestColumns),
             (QStringList{"5|QUER00001|2|5 gal|5", "6|ACER00001|1||3"}));

    // What was saved is there after the program starts again.
    m_fixture.reopen();
    OpenOrders(&window);
    dataset::ClientDataSet &reopened = DataModule_CUSTOMERORDER->ClientDataSet();
    QVERIFY(reopened.locate(TDataModule_CUSTOMERORDER::KeyField(), 5));
    QCOMPARE(Money(reopened.fieldByName(TDataModule_CUSTOMERORDER::TotalAmountField())->asString()), QString("150"));
}

void OrderModuleTest::refusedSaveLeavesStoreAndScreen_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<bool>("newOrder");
    QTest::newRow("server, edited order") << false << false;
    QTest::newRow("server, new order") << false << true;
    QTest::newRow("briefcase, edited order") << true << false;
    QTest::newRow("briefcase, new order") << true << true;
}

// Two plant lines of one item cannot both hold a request: the store refuses
// the second part-way through the save. Nothing of the order, its lines or
// its requests is stored, and the order is on screen as the user left it,
// still unsaved, with the reason given.
void OrderModuleTest::refusedSaveLeavesStoreAndScreen()
{
    QFETCH(bool, briefcase);
    QFETCH(bool, newOrder);
    m_fixture.prepare(briefcase, Orders);
    const QStringList ordersBefore = m_fixture.rows("CUSTOMER_ORDER", {"cstmr_key", "cstmr_ord_key", "cstmr_ord_terms"});
    const QStringList linesBefore = m_fixture.rows("CUSTOMER_ORDER_DETAIL", LineColumns);
    const QStringList requestsBefore = m_fixture.rows("PLANT_REQUEST", RequestColumns);
    FakeOrderLines lines;
    tablemodules::FakeWindow window;
    OpenOrders(&window);
    ScriptedPrompt prompt;
    dataset::ClientDataSet &ds = DataModule_CUSTOMERORDER->ClientDataSet();
    if (newOrder) {
        ds.insert();
    } else {
        QVERIFY(ds.locate(TDataModule_CUSTOMERORDER::KeyField(), 5));
        ds.edit();
    }
    ds.fieldByName("cstmr_ord_terms")->setAsString("Net 10");
    lines.lines = {PlantLine("ACER00001", "Acer rubrum", "1 gal", 3, "2.5"),
                   PlantLine("ACER00001", "Acer rubrum", "1 gal", 4, "2.5")};
    prompt.answer(true);
    const int populatedBefore = lines.populated;
    const QString error = ErrorOf([&] { ds.post(); });
    QVERIFY2(error.startsWith("The order was not saved: "), qPrintable(error));

    QCOMPARE(ds.state(), int(newOrder ? dataset::dsInsert : dataset::dsEdit));
    QCOMPARE(ds.fieldByName("cstmr_ord_terms")->asString(), QString("Net 10"));
    QCOMPARE(lines.populated, populatedBefore);   // the refusal left the line copy alone
    // Mended, the same order is saved by the next post.
    lines.lines.removeLast();
    prompt.answer(true);
    ds.post();
    const int key = ds.fieldByName(TDataModule_CUSTOMERORDER::KeyField())->asInteger();
    QCOMPARE(key, newOrder ? 8 : 5);   // the refused new order used up key 7

    QStringList orders = ordersBefore;
    QStringList details = linesBefore;
    QStringList requests = requestsBefore;
    if (newOrder) {
        orders << "1|8|Net 10";
        details << "1|8|0|ACER00001|3";
        requests << "8|ACER00001|1|1 gal|3";
    } else {
        orders.replace(orders.indexOf("1|5|Net 30"), "1|5|Net 10");
        details = QStringList{"1|5|0|ACER00001|3", "2|6|0|ACER00001|3"};
        requests = QStringList{"5|ACER00001|1|1 gal|3", "6|ACER00001|1||3"};
    }
    orders.sort();
    details.sort();
    requests.sort();
    QCOMPARE(m_fixture.rows("CUSTOMER_ORDER", {"cstmr_key", "cstmr_ord_key", "cstmr_ord_terms"}), orders);
    QCOMPARE(m_fixture.rows("CUSTOMER_ORDER_DETAIL", LineColumns), details);
    QCOMPARE(m_fixture.rows("PLANT_REQUEST", RequestColumns), requests);
}

// Another desk saved the same order (and dropped one of its lines) after
// this desk read it: this desk's save is refused as a whole with the
// reason; the other desk's order, lines and requests stay as it left them,
// and this desk's order stays on screen unsaved.
void OrderModuleTest::anotherDeskSavedTheOrderFirst()
{
    m_fixture.prepare(false, Orders);
    m_fixture.executeElsewhere(QStringLiteral("update customer_order set cstmr_ord_date_modify = '2026-12-01 10:00' "
                                              "where cstmr_ord_key = 5"));
    FakeOrderLines lines;
    tablemodules::FakeWindow window;
    OpenOrders(&window);
    ScriptedPrompt prompt;
    dataset::ClientDataSet &ds = DataModule_CUSTOMERORDER->ClientDataSet();
    QVERIFY(ds.locate(TDataModule_CUSTOMERORDER::KeyField(), 5));
    ds.edit();
    ds.fieldByName("cstmr_ord_terms")->setAsString("Net 10");
    lines.lines = {PlantLine("ACER00001", "Acer rubrum", "1 gal", 4, "2.5")};

    m_fixture.executeElsewhere(QStringLiteral("update customer_order set cstmr_ord_total_amt = 25, "
                                              "cstmr_ord_date_modify = '2026-12-02 11:00' where cstmr_ord_key = 5"));
    m_fixture.executeElsewhere(QStringLiteral("delete from customer_order_detail where cstmr_ord_key = 5 "
                                              "and cstmr_ord_det_key = 0"));
    m_fixture.executeElsewhere(QStringLiteral("delete from plant_request where cstmr_ord_key = 5 "
                                              "and cstmr_ord_det_item = 'ACER00001'"));
    prompt.answer(true);
    const QString error = ErrorOf([&] { ds.post(); });
    QCOMPARE(error, QString("The order was not saved: Record not found or changed by another user"));
    QCOMPARE(ds.state(), int(dataset::dsEdit));
    QCOMPARE(ds.fieldByName("cstmr_ord_terms")->asString(), QString("Net 10"));
    prompt.answer(true);
    ds.cancel();

    QCOMPARE(m_fixture.rows("CUSTOMER_ORDER", {"cstmr_ord_key", "cstmr_ord_terms", "cstmr_ord_total_amt"}),
             (QStringList{"5|Net 30|25", "6||9"}));
    QCOMPARE(m_fixture.rows("CUSTOMER_ORDER_DETAIL", LineColumns),
             (QStringList{"1|5|1|QUER00001|5", "2|6|0|ACER00001|3"}));
    QCOMPARE(m_fixture.rows("PLANT_REQUEST", RequestColumns),
             (QStringList{"5|QUER00001|2||5", "6|ACER00001|1||3"}));
}

void OrderModuleTest::newOrderKeepsItsUserFields_data()
{
    AddDataStoreRows();
}

// A new order's user fields belong to a row the store does not hold until
// the order itself is written: saved together, both arrive.
void OrderModuleTest::newOrderKeepsItsUserFields()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, Orders + QStringList{"insert into application_fields (application_section_key, "
                                                      "application_field_sequence_key, application_field_key) "
                                                      "values ('UserCustomerOrder', 1, 'Salesperson')"});
    FakeOrderLines lines;
    tablemodules::FakeWindow window;
    OpenOrders(&window);
    ScriptedPrompt prompt;
    dataset::ClientDataSet &ds = DataModule_CUSTOMERORDER->ClientDataSet();
    ds.insert();
    lines.lines = {PlantLine("ACER00001", "Acer rubrum", "1 gal", 3, "2.5")};
    dataset::ClientDataSet &user = DataModule_CUSTOMERORDERUSER->Proxy();
    QVERIFY(user.locate("fieldid", QString("Salesperson")));
    user.edit();
    user.fieldByName("fieldvalue")->setAsString("Sam Ortiz");
    user.post();
    prompt.answer(true);
    QCOMPARE(ErrorOf([&] { ds.post(); }), QString());
    QCOMPARE(m_fixture.rows("CUSTOMER_ORDER_USER", {"cstmr_ord_key", "cstmr_ord_user_id_key", "cstmr_ord_user_value_key"}),
             (QStringList{"5|Contact|Ann", "7|Salesperson|Sam Ortiz"}));
    QCOMPARE(m_fixture.rows("CUSTOMER_ORDER_DETAIL", LineColumns),
             (QStringList{"1|5|0|ACER00001|10", "1|5|1|QUER00001|5", "1|7|0|ACER00001|3", "2|6|0|ACER00001|3"}));
}

void OrderModuleTest::deleteTakesDependants_data()
{
    AddDataStoreRows();
}

// Deleting order 5 asks first; once confirmed its lines, requests, user
// fields, alternate address and the address's user fields go with it, in
// briefcase mode as on the server; order 6 keeps everything.
void OrderModuleTest::deleteTakesDependants()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, Orders);
    tablemodules::FakeWindow window;
    OpenOrders(&window);
    ScriptedPrompt prompt;
    dataset::ClientDataSet &ds = DataModule_CUSTOMERORDER->ClientDataSet();
    QVERIFY(ds.locate(TDataModule_CUSTOMERORDER::KeyField(), 5));
    prompt.answer(false);
    QCOMPARE(ErrorOf([&] { ds.deleteRecord(); }), QString("<abort>"));
    QCOMPARE(prompt.texts(), QStringList{"Delete Order 5?"});
    QCOMPARE(ds.recordCount(), 1);
    prompt.answer(true);
    ds.deleteRecord();
    QCOMPARE(m_fixture.rows("CUSTOMER_ORDER", {"cstmr_ord_key"}), QStringList{"6"});
    QCOMPARE(m_fixture.rows("CUSTOMER_ORDER_DETAIL", {"cstmr_ord_key"}), QStringList{"6"});
    QCOMPARE(m_fixture.rows("PLANT_REQUEST", {"cstmr_ord_key"}), QStringList{"6"});
    QCOMPARE(m_fixture.rows("CUSTOMER_ORDER_USER", {"cstmr_ord_key"}), QStringList{});
    QCOMPARE(m_fixture.rows("CUSTOMER_ORDER_ADDRESS", {"cstmr_ord_key"}), QStringList{});
    QCOMPARE(m_fixture.rows("CUSTOMER_ORDER_ADDRESS_USER", {"cstmr_ord_key"}), QStringList{});
}

// With the window open: leaving an edited order for another asks to post it
// (Cancel stays on it, still edited); cancelling asks and, confirmed,
// reloads the lines; closing asks and discards without the cancel question.
void OrderModuleTest::questionsOfTheWindow()
{
    m_fixture.prepare(false, QStringList(Orders) << "insert into customer_order (cstmr_key, cstmr_ord_key) values (1, 4)");
    FakeOrderLines lines;
    tablemodules::FakeWindow window;
    OpenOrders(&window);
    ScriptedPrompt prompt;
    dataset::ClientDataSet &ds = DataModule_CUSTOMERORDER->ClientDataSet();
    QVERIFY(ds.locate(TDataModule_CUSTOMERORDER::KeyField(), 5));
    ds.edit();
    ds.fieldByName("cstmr_ord_terms")->setAsString("Net 10");
    prompt.answer(false);
    QCOMPARE(ErrorOf([&] { ds.first(); }), QString("<abort>"));
    QCOMPARE(prompt.texts(), QStringList{"Do you want to post this order to the database?"});
    QCOMPARE(ds.state(), int(dataset::dsEdit));
    QCOMPARE(ds.fieldByName(TDataModule_CUSTOMERORDER::KeyField())->asInteger(), 5);

    prompt.clear();
    prompt.answer(false);
    QCOMPARE(ErrorOf([&] { ds.cancel(); }), QString("<abort>"));
    QCOMPARE(ds.state(), int(dataset::dsEdit));
    const int reloads = lines.populated;
    prompt.answer(true);
    ds.cancel();
    QCOMPARE(prompt.texts(), (QStringList{"Do you want to cancel changes made to this order?",
                                          "Do you want to cancel changes made to this order?"}));
    QCOMPARE(lines.populated, reloads + 1);

    prompt.clear();
    ds.edit();
    ds.fieldByName("cstmr_ord_terms")->setAsString("Net 20");
    prompt.answer(false);
    QVERIFY(!DataModule_CUSTOMERORDER->EvaluateFormClose());
    QCOMPARE(ds.state(), int(dataset::dsEdit));
    prompt.answer(true);
    QVERIFY(DataModule_CUSTOMERORDER->EvaluateFormClose());
    QCOMPARE(prompt.texts(), (QStringList{"Are you sure you want to close without posting data entry?",
                                          "Are you sure you want to close without posting data entry?"}));
    QCOMPARE(ds.state(), int(dataset::dsBrowse));
    QCOMPARE(m_fixture.rows("CUSTOMER_ORDER", {"cstmr_ord_key", "cstmr_ord_terms"}),
             (QStringList{"4|", "5|Net 30", "6|"}));
}

void OrderModuleTest::newOrderTakesSalesTaxDefault_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("want");
    QTest::newRow("server, all customers") << false << "ALL" << "6.5";
    QTest::newRow("server, no sales tax") << false << "NONE" << "";
    QTest::newRow("briefcase, within state") << true << "STATE" << "6.5";
    QTest::newRow("briefcase, no profile") << true << "" << "";
}

// A new order starts with the business profile's sales tax percent unless
// the profile charges none.
void OrderModuleTest::newOrderTakesSalesTaxDefault()
{
    QFETCH(bool, briefcase);
    QFETCH(QString, option);
    QFETCH(QString, want);
    QStringList statements = Orders;
    if (!option.isEmpty())
        statements << QString("insert into business (business_key, business_sales_tax, business_option_sales_tax) "
                              "values (1, 6.5, '%1')").arg(option);
    m_fixture.prepare(briefcase, statements);
    FakeOrderLines lines;
    tablemodules::FakeWindow window;
    OpenOrders(&window);
    ScriptedPrompt prompt;
    dataset::ClientDataSet &ds = DataModule_CUSTOMERORDER->ClientDataSet();
    ds.insert();
    QCOMPARE(Money(ds.fieldByName(TDataModule_CUSTOMERORDER::SalesTaxPercentField())->asString()), want);
    QCOMPARE(lines.emptied, 1);
    prompt.answer(true);
    ds.cancel();

    // A source put in place decides instead.
    TDataModule_CUSTOMERORDER::SetSalesTaxDefault([] { return std::optional<Currency>(Currency::fromRaw(72500)); });
    ds.insert();
    QCOMPARE(Money(ds.fieldByName(TDataModule_CUSTOMERORDER::SalesTaxPercentField())->asString()), QString("7.25"));
    prompt.answer(true);
    ds.cancel();
}

int runOrderModuleTests(int argc, char **argv)
{
    OrderModuleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ordermodule.moc"
