// The order lines in memory against real embedded databases in both data
// stores: choosing items, the engine's prices with the live subtotal, the
// line rules, the count matrix and its colour, loading an order and saving
// its lines with their plant requests as one unit of work.
#include "orderwindowmodules.h"
#include "plants/plantsfixture.h"

#include "global/applicationglobal.h"
#include "orders/datamodule_customerorder.h"
#include "orders/datamodule_customerorderdetail.h"
#include "orders/iorderlines.h"
#include "parties/datamodule_customer.h"
#include "platform/dataset/clientdataset.h"
#include "plants/datamodule_plant.h"
#include "pricing/datamodule_plantprice.h"
#include "pricing/datamodule_plantpricelevel.h"
#include "pricing/datamodule_pricecategory.h"
#include "pricing/datamodule_pricecategorybreak.h"
#include "support/scriptedprompt.h"

#include <QtTest>

using namespace plantstests;
using testsupport::ScriptedPrompt;

namespace {

// Trees: levels A, B, C; A to B from 10 plants or 100.00, B to C from 50
// plants or 500.00. Acer rubrum (plant 1) has ACER00001 (S/A: 10, 8, 6),
// ACER00002 (M/A: 0.125 at every level) and ACER00003 (S/B: 12, B empty,
// 9). Inventory of plant 1: 20 of S/A and 4 of M/B (no item). Order 100
// of customer 1 holds one line of 7 x ACER00001 at 8 and its request;
// order 200 requests 5 of ACER00001.
QStringList Store()
{
    return {
        "insert into application_fields (application_section_key, application_field_sequence_key, "
        "application_field_key) values ('PricePlantSize', 1, 'S')",
        "insert into application_fields (application_section_key, application_field_sequence_key, "
        "application_field_key) values ('PricePlantSize', 2, 'M')",
        "insert into application_fields (application_section_key, application_field_sequence_key, "
        "application_field_key) values ('PricePlantGrade', 1, 'A')",
        "insert into application_fields (application_section_key, application_field_sequence_key, "
        "application_field_key) values ('PricePlantGrade', 2, 'B')",
        "insert into price_category values (1, 'Trees')",
        "insert into price_category_level values (1, 1, 'A')",
        "insert into price_category_level values (1, 2, 'B')",
        "insert into price_category_level values (1, 3, 'C')",
        "insert into price_category_break values (1, 0, 'A to B', 10, 100)",
        "insert into price_category_break values (1, 1, 'B to C', 50, 500)",
        "insert into plant (plant_key, plant_latin_name, plant_price_category) values (1, 'Acer rubrum', 'Trees')",
        "insert into plant (plant_key, plant_latin_name, plant_price_category) values (2, 'Betula', 'Trees')",
        "insert into plant_price values (1, 'ACER00001', '', 'S', 'A', '')",
        "insert into plant_price values (1, 'ACER00002', '', 'M', 'A', '')",
        "insert into plant_price values (1, 'ACER00003', '', 'S', 'B', '')",
        "insert into plant_price_level values (1, 'ACER00001', 'A', 10)",
        "insert into plant_price_level values (1, 'ACER00001', 'B', 8)",
        "insert into plant_price_level values (1, 'ACER00001', 'C', 6)",
        "insert into plant_price_level values (1, 'ACER00002', 'A', 0.125)",
        "insert into plant_price_level values (1, 'ACER00002', 'B', 0.125)",
        "insert into plant_price_level values (1, 'ACER00002', 'C', 0.125)",
        "insert into plant_price_level values (1, 'ACER00003', 'A', 12)",
        "insert into plant_price_level values (1, 'ACER00003', 'B', null)",
        "insert into plant_price_level values (1, 'ACER00003', 'C', 9)",
        "insert into plant_source (plant_key, plant_src_key, plant_src_type) values (1, 1, 'Seed')",
        "insert into plant_source_detail (plant_key, plant_src_key, plant_src_det_key) values (1, 1, 1)",
        "insert into plant_inventory (plant_inv_key, plant_key, plant_src_key, plant_src_det_key, plant_inv_count, "
        "plant_inv_size, plant_inv_source_region, plant_inv_grade, plant_inv_age) values (1, 1, 1, 1, 12, 'S', '', "
        "'A', '')",
        "insert into plant_inventory (plant_inv_key, plant_key, plant_src_key, plant_src_det_key, plant_inv_count, "
        "plant_inv_size, plant_inv_source_region, plant_inv_grade, plant_inv_age) values (2, 1, 1, 1, 8, 'S', '', "
        "'A', '')",
        "insert into plant_inventory (plant_inv_key, plant_key, plant_src_key, plant_src_det_key, plant_inv_count, "
        "plant_inv_size, plant_inv_source_region, plant_inv_grade, plant_inv_age) values (3, 1, 1, 1, 4, 'M', '', "
        "'B', '')",
        "insert into customer (cstmr_key, cstmr_last_name) values (1, 'Lind')",
        "insert into customer_order (cstmr_key, cstmr_ord_key) values (1, 100)",
        "insert into customer_order (cstmr_key, cstmr_ord_key) values (1, 200)",
        "insert into customer_order_detail (cstmr_key, cstmr_ord_key, cstmr_ord_det_key, cstmr_ord_det_item, "
        "cstmr_ord_det_item_category, cstmr_ord_det_item_desc, cstmr_ord_det_price, cstmr_ord_det_hidden_price, "
        "cstmr_ord_det_count, cstmr_ord_det_plant_name, cstmr_ord_det_plant_source, cstmr_ord_det_plant_grade, "
        "cstmr_ord_det_plant_age, cstmr_ord_det_plant_size) values (1, 100, 0, 'ACER00001', 'Plant', "
        "'Acer rubrum A S', 8, 10, 7, 'Acer rubrum', '', 'A', '', 'S')",
        "insert into plant_request (plant_key, cstmr_ord_key, cstmr_ord_det_item, plant_req_size, "
        "plant_req_source_region, plant_req_grade, plant_req_age, plant_req_count) values (1, 100, 'ACER00001', "
        "'S', '', 'A', '', 7)",
        "insert into plant_request (plant_key, cstmr_ord_key, cstmr_ord_det_item, plant_req_size, "
        "plant_req_source_region, plant_req_grade, plant_req_age, plant_req_count) values (1, 200, 'ACER00001', "
        "'S', '', 'A', '', 5)"};
}

// The order window as the module sees it.
struct FakeOrderWindow : IOrderDetailWindow {
    QString pricing;
    bool deleteEnabled = false;
    QString footer;
    QStringList focus;
    QVector<OrderDescriptionRow> inspector;
    QString GetUserSuppliedPricingString() const override { return pricing; }
    void SetDeleteEnabled(bool enabled) override { deleteEnabled = enabled; }
    void LinesSubtotalChanged(const QString &text) override { footer = text; }
    void FocusItemsGrid() override { focus << QStringLiteral("grid"); }
    void FocusLineField(const QString &field) override { focus << field; }
    bool ItemSearchHasFocus() const override { return false; }
    void ClearItemSearch() override {}
    void ShowDescriptionInspector(const QVector<OrderDescriptionRow> &rows) override { inspector = rows; }
    void RepaintItems() override {}
};

TDataModule_CUSTOMERORDERDETAIL &Lines()
{
    return *DataModule_CUSTOMERORDERDETAIL;
}

dataset::ClientDataSet &Copy()
{
    return DataModule_CUSTOMERORDERDETAIL->ClientDataSet_CustomerOrderDetailProxy;
}

QString Text(const QString &field)
{
    return Copy().fieldByName(field)->asString();
}

// The modules opened as the order window opens them, on order `order`.
void OpenOrder(int order, FakeOrderWindow *window)
{
    orderlinestests::OpenOrderWindowModules();
    QVERIFY(DataModule_CUSTOMERORDER->ClientDataSet().locate(QStringLiteral("cstmr_ord_key"), order));
    Lines().SetOrderWindow(window);
    QVERIFY(Lines().DataSetOpen(TDataModule_CUSTOMERORDERDETAIL::OrderWindowMode));
    Lines().PopulateProxy();
}

// A new line of `item` and `count`, left in insert.
void NewLine(const QString &item, const QString &count)
{
    Copy().append();
    Copy().fieldByName(TDataModule_CUSTOMERORDERDETAIL::ItemField())->setAsString(item);
    Lines().SetMatrixItemValue(item);
    Lines().SetItemChange();
    if (!count.isEmpty())
        Copy().fieldByName(TDataModule_CUSTOMERORDERDETAIL::CountField())->setAsString(count);
}

// The order saved as the order window's Save does, with its lines.
void SaveOrder()
{
    dataset::ClientDataSet &orders = DataModule_CUSTOMERORDER->ClientDataSet();
    if (orders.state() == dataset::dsBrowse)
        orders.edit();
    orders.post();
}

QString Money(const std::optional<core::Currency> &value)
{
    return value ? value->toString() : QStringLiteral("none");
}

} // namespace

class OrderDetailTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void loadsTheStoredOrder_data();
    void loadsTheStoredOrder();
    void newLinePrice_data();
    void newLinePrice();
    void amountBreakFollowsTheLineInEdit_data();
    void amountBreakFollowsTheLineInEdit();
    void editingAnExistingLine_data();
    void editingAnExistingLine();
    void lineRules_data();
    void lineRules();
    void countColour_data();
    void countColour();
    void emptyOrder();
    void categoryAndDescription();
    void levelAndPriceForTheOrder();
    void deletingAndSortingLines();
    void savesLinesAndRequests_data();
    void savesLinesAndRequests();
    void refusedSaveChangesNothing();

private:
    PlantsFixture m_fixture;
};

void OrderDetailTest::initTestCase()
{
    QString reason;
    if (!m_fixture.ready(&reason))
        QSKIP(qPrintable(reason));
}

void OrderDetailTest::cleanup()
{
    if (DataModule_CUSTOMERORDERDETAIL)
        Lines().SetOrderWindow(nullptr);
    m_fixture.finish();
}

void OrderDetailTest::loadsTheStoredOrder_data()
{
    AddDataStoreRows();
}

void OrderDetailTest::loadsTheStoredOrder()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, Store());
    FakeOrderWindow window;
    OpenOrder(100, &window);
    QCOMPARE(Copy().recordCount(), 1);
    QCOMPARE(Text("proxy_item"), QStringLiteral("ACER00001"));
    QCOMPARE(Text("proxy_calc_description"), QStringLiteral("Acer rubrum A S"));
    QCOMPARE(Lines().GetAggregateExtendedValue().toString(), QStringLiteral("56"));
    QCOMPARE(Lines().GetAggregateExtendedBaseValue().toString(), QStringLiteral("70"));
    QCOMPARE(window.footer, QStringLiteral("56.00"));
    QVERIFY(window.deleteEnabled);
    // The item's price rows and its count row: inventory 12 + 8 of S/A,
    // order 200's 5 requested, the order's own 7 not counted.
    QCOMPARE(Money(Lines().PriceFromItemNumberAndBreakName("ACER00001", "C")), QStringLiteral("6"));
    const auto counts = Lines().CountMatrixRow("ACER00001");
    QVERIFY(counts);
    QCOMPARE(counts->available, 20);
    QCOMPARE(counts->requested, 5);
    // The reopened order's own line is not red.
    QCOMPARE(Lines().GetCountForColorComparisonDifference("ACER00001", Text("proxy_count")), 8);
    QCOMPARE(Lines().kbmMemTable_PlantCount.recordCount(), 1);
    // The order module sees the same lines.
    QVERIFY(OrderLines());
    QCOMPARE(OrderLines()->GetAggregateExtendedValue().toString(), QStringLiteral("56"));
    const QVector<OrderLine> lines = OrderLines()->LinesInSaveOrder();
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.first().item + QLatin1Char('|') + lines.first().description + QLatin1Char('|')
                 + QString::number(lines.first().count),
             QStringLiteral("ACER00001|Acer rubrum A S|7"));
    Lines().DataSetClose();
    QVERIFY(!OrderLines());
}

void OrderDetailTest::newLinePrice_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<QString>("customerLevel");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("amount");
    // Order 100 already holds 70.00 at base prices.
    QTest::newRow("below the breaks: worst price") << false << "" << "ACER00003" << "2" << "12" << "24";
    QTest::newRow("count break") << true << "" << "ACER00003" << "50" << "9" << "450";
    QTest::newRow("count break to an empty level: worst") << false << "" << "ACER00003" << "10" << "12" << "120";
    QTest::newRow("empty level falls through to worst") << false << "B" << "ACER00003" << "2" << "12" << "24";
    QTest::newRow("customer level") << true << "C" << "ACER00003" << "1" << "9" << "9";
    QTest::newRow("3 x 0.125") << false << "" << "ACER00002" << "3" << "0.125" << "0.37";
}

void OrderDetailTest::newLinePrice()
{
    QFETCH(bool, briefcase);
    QFETCH(QString, customerLevel);
    QFETCH(QString, item);
    QFETCH(QString, count);
    QFETCH(QString, price);
    QFETCH(QString, amount);
    m_fixture.prepare(briefcase, Store());
    FakeOrderWindow window;
    window.pricing = customerLevel;
    OpenOrder(100, &window);
    NewLine(item, count);
    QCOMPARE(Text("proxy_item_category"), QStringLiteral("Plant"));
    QCOMPARE(Text("proxy_plant_name"), QStringLiteral("Acer rubrum"));
    QCOMPARE(Copy().fieldByName("proxy_price")->asCurrency().toString(), price);
    QCOMPARE(Copy().fieldByName("proxy_calc_extended")->asCurrency().toString(), amount);
    // The live subtotal holds the new line before it posts.
    const core::Currency subtotal = Lines().GetAggregateExtendedValue();
    Copy().post();
    QCOMPARE(Lines().GetAggregateExtendedValue(), subtotal);
    QCOMPARE(subtotal - Copy().fieldByName("proxy_calc_extended")->asCurrency(),
             core::Currency::fromRaw(560000));
    QCOMPARE(Money(Lines().GetPriceThatSystemThinksItShouldBe()), price);
}

void OrderDetailTest::amountBreakFollowsTheLineInEdit_data()
{
    // A new line of ACER00001 (base 10) on order 100 (base 70.00): 3
    // plants bring the base total to 100.00 and level B (8), 2 do not.
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("price");
    QTest::newRow("2: 90.00, no break") << false << "2" << "10";
    QTest::newRow("3: 100.00, amount break") << true << "3" << "8";
}

void OrderDetailTest::amountBreakFollowsTheLineInEdit()
{
    QFETCH(bool, briefcase);
    QFETCH(QString, count);
    QFETCH(QString, price);
    QStringList store = Store();
    // Order 100's line is ACER00003 here, so ACER00001 may be added.
    store.replaceInStrings("(1, 100, 0, 'ACER00001'", "(1, 100, 0, 'ACER00003'");
    m_fixture.prepare(briefcase, store);
    FakeOrderWindow window;
    OpenOrder(100, &window);
    NewLine(QStringLiteral("ACER00001"), count);
    QCOMPARE(Copy().fieldByName("proxy_price")->asCurrency().toString(), price);
}

void OrderDetailTest::editingAnExistingLine_data()
{
    AddDataStoreRows();
}

void OrderDetailTest::editingAnExistingLine()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, Store());
    FakeOrderWindow window;
    OpenOrder(100, &window);
    const QString before = window.footer;
    Copy().edit();
    QVERIFY(DataModule_CUSTOMERORDER->ClientDataSet().state() == dataset::dsEdit);
    Copy().fieldByName("proxy_count")->setAsInteger(12);
    // An existing line keeps its price; the subtotal moves by 5 x 8 at once.
    QCOMPARE(Text("proxy_price"), QStringLiteral("8"));
    QCOMPARE(before, QStringLiteral("56.00"));
    QCOMPARE(window.footer, QStringLiteral("96.00"));
    QCOMPARE(Money(Lines().GetPriceThatSystemThinksItShouldBe()), QStringLiteral("8"));
    // Its plant-count row is the line before the edit: not counted twice.
    QCOMPARE(Lines().LineBeforeEdit().trCount, 7);
    QVERIFY(!Lines().EvaluatePlantCountAsCleanRecord());
    Copy().post();
    QCOMPARE(Lines().GetAggregateExtendedValue().toString(), QStringLiteral("96"));
    QCOMPARE(Lines().kbmMemTable_PlantCount.fieldByName("plant_req_count")->asInteger(), 12);
    QVERIFY(Lines().EvaluatePlantCountAsCleanRecord());

    // Another item for the existing line: its prices were emptied with the
    // item, so it takes the new item's base price and, once counted, its
    // price; its plant-count row follows the item.
    Copy().edit();
    Lines().SetMatrixItemValue(QStringLiteral("ACER00003"));
    Lines().SetItemChange();
    QCOMPARE(Text("proxy_base_price"), QStringLiteral("12"));
    QCOMPARE(Text("proxy_count") + Text("proxy_price"), QString());
    Copy().fieldByName("proxy_count")->setAsInteger(2);
    QCOMPARE(Text("proxy_price"), QStringLiteral("12"));
    Copy().post();
    QCOMPARE(window.footer, QStringLiteral("24.00"));
    QCOMPARE(Lines().kbmMemTable_PlantCount.recordCount(), 1);
    QCOMPARE(Lines().kbmMemTable_PlantCount.fieldByName("item_number")->asString(), QStringLiteral("ACER00003"));

    // Loading the order again (its edit cancelled) drops what was not saved.
    Lines().PopulateProxy();
    QCOMPARE(Text("proxy_item") + QLatin1Char('|') + Text("proxy_count"), QStringLiteral("ACER00001|7"));
    QCOMPARE(window.footer, QStringLiteral("56.00"));
}

void OrderDetailTest::lineRules_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("error");
    QTest::newRow("no item") << false << "" << "1" << "1"
                             << "Please choose an Item Number or populate the Description with enough fields to "
                                "find a valid Item Number.";
    QTest::newRow("no count") << true << "ACER00002" << "" << "1" << "Count cannot be blank.";
    QTest::newRow("no price") << false << "ACER00002" << "1" << "" << "Price cannot be blank.";
    QTest::newRow("negative count") << true << "ACER00002" << "-1" << "1" << "Count cannot be negative.";
    QTest::newRow("negative price") << false << "ACER00002" << "1" << "-0.5" << "Price cannot be negative.";
    QTest::newRow("item already on the order") << true << "ACER00001" << "1" << "1" << "Item cannot be duplicate.";
    QTest::newRow("amount beyond money") << false << "ACER00002" << "999999999" << "9999999.9999"
                                         << "The amount of this line is too large.  Please lower the Count or the "
                                            "Price.";
    QTest::newRow("count 0 at price 0 passes") << true << "ACER00002" << "0" << "0" << "";
    QTest::newRow("fifth decimal rounded half to even") << false << "ACER00002" << "1" << "1.00005" << "";
}

void OrderDetailTest::lineRules()
{
    QFETCH(bool, briefcase);
    QFETCH(QString, item);
    QFETCH(QString, count);
    QFETCH(QString, price);
    QFETCH(QString, error);
    m_fixture.prepare(briefcase, Store());
    FakeOrderWindow window;
    OpenOrder(100, &window);
    Copy().append();
    if (!item.isEmpty()) {
        Copy().fieldByName("proxy_item")->setAsString(item);
        Lines().SetMatrixItemValue(item);
        Lines().SetItemChange();
    }
    Copy().fieldByName("proxy_count")->setAsString(count);
    Copy().fieldByName("proxy_price")->setAsString(price);
    QCOMPARE(ErrorOf([] { Copy().post(); }), error);
    if (!error.isEmpty()) {
        QCOMPARE(Copy().state(), dataset::dsInsert);
        QCOMPARE(window.focus.last(), item.isEmpty() || error.contains("duplicate") ? QStringLiteral("proxy_item")
                                      : error.startsWith("Price")                   ? QStringLiteral("proxy_price")
                                                                                    : QStringLiteral("proxy_count"));
        return;
    }
    QCOMPARE(Copy().recordCount(), 2);
    QCOMPARE(Copy().fieldByName("proxy_price")->asCurrency().toString(), price == "0" ? "0" : "1");
}

void OrderDetailTest::countColour_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("count");
    QTest::addColumn<qint64>("difference");
    QTest::addColumn<QStringList>("extra");
    // On order 200: 20 in inventory, 7 requested by order 100 (the order's
    // own 5 not counted).
    QTest::newRow("13 fits") << false << "ACER00001" << "13" << qint64(0) << QStringList();
    QTest::newRow("14 is red") << true << "ACER00001" << "14" << qint64(-1) << QStringList();
    QTest::newRow("no inventory of the class") << false << "ACER00003" << "1" << qint64(-1) << QStringList();
    QTest::newRow("blank count") << true << "ACER00003" << "" << qint64(0) << QStringList();
    // Two items of one class: the inventory of the class belongs to the
    // plant's first item only.
    const QStringList twin = {"insert into plant_price values (1, 'ACER00004', '', 'S', 'A', '')",
                              "insert into plant_price_level values (1, 'ACER00004', 'A', 11)"};
    QTest::newRow("second item of a class") << false << "ACER00004" << "1" << qint64(-1) << twin;
    QTest::newRow("first item of a class") << true << "ACER00001" << "13" << qint64(0) << twin;
}

void OrderDetailTest::countColour()
{
    QFETCH(bool, briefcase);
    QFETCH(QString, item);
    QFETCH(QString, count);
    QFETCH(qint64, difference);
    QFETCH(QStringList, extra);
    m_fixture.prepare(briefcase, Store() + extra);
    OpenOrder(200, nullptr);
    NewLine(item, QString());
    QCOMPARE(Lines().GetCountForColorComparisonDifference(item, count), difference);
}

void OrderDetailTest::emptyOrder()
{
    m_fixture.prepare(true, Store());
    FakeOrderWindow window;
    window.deleteEnabled = true;
    OpenOrder(200, &window);
    QCOMPARE(Copy().recordCount(), 0);
    QCOMPARE(window.footer, QStringLiteral("0.00"));
    QVERIFY(!window.deleteEnabled);
    QVERIFY(!Lines().CountDeterminationPossable());
    QVERIFY(!Lines().PriceDeterminationPossable());
}

void OrderDetailTest::categoryAndDescription()
{
    m_fixture.prepare(false, Store());
    FakeOrderWindow window;
    OpenOrder(100, &window);
    ScriptedPrompt prompt;
    Copy().append();
    // No description without a category.
    QVERIFY(!Lines().InspectorExpanding());
    QCOMPARE(window.focus.last(), QStringLiteral("proxy_item_category"));
    QCOMPARE(prompt.texts(), QStringList{"The Category field must be populated before a description can be "
                                         "assembled..."});
    // A category is taken only when the drop-down's text changed.
    Lines().SetCategoryChange(QStringLiteral("Plant"));
    QCOMPARE(Text("proxy_item_category"), QString());
    Lines().SetAllowCategoryChange(true);
    Lines().SetCategoryChange(QStringLiteral("Plant"));
    QCOMPARE(Text("proxy_item_category"), QStringLiteral("Plant"));
    QVERIFY(Lines().InspectorExpanding());
    // The inspector: the latin name, then the class columns the grid has.
    QStringList captions;
    for (const OrderDescriptionRow &row : window.inspector)
        captions << row.caption + QLatin1Char(':') + row.field + QLatin1Char(':') + row.pickList.join(QLatin1Char(' '));
    QCOMPARE(captions, QStringList({"Latin Name:proxy_plant_name:", "Grade:proxy_plant_grade:A B",
                                    "Size:proxy_plant_size:S M"}));

    // Values that name no item: the item stays empty and the user is told.
    Copy().fieldByName("proxy_plant_name")->setAsString("Acer rubrum");
    Copy().fieldByName("proxy_plant_grade")->setAsString("B");
    Copy().fieldByName("proxy_plant_size")->setAsString("M");
    Lines().InspectorCollapsed();
    QCOMPARE(Text("proxy_item"), QString());
    QCOMPARE(prompt.texts().last(),
             QStringLiteral("An Item could not be developed from the Description selected.  Please refine the "
                            "Description values to generate an Item or choose an Item directly..."));
    // Values that name one: collapsing applies it with its base price.
    Copy().fieldByName("proxy_plant_size")->setAsString("S");
    Lines().InspectorValueChanged();
    Lines().InspectorCollapsed();
    QCOMPARE(Text("proxy_item"), QStringLiteral("ACER00003"));
    QCOMPARE(Text("proxy_base_price"), QStringLiteral("12"));
    QCOMPARE(Text("proxy_calc_description"), QStringLiteral("Acer rubrum B S"));
    // Opened and closed again without a change: the line keeps its count.
    Copy().fieldByName("proxy_count")->setAsInteger(3);
    Lines().InspectorCollapsed();
    QCOMPARE(Text("proxy_item") + QLatin1Char('|') + Text("proxy_count"), QStringLiteral("ACER00003|3"));
    // Another value empties the item again.
    Lines().InspectorValueChanged();
    QCOMPARE(Text("proxy_item"), QString());

    // A new category empties item and count and the plant's parts; a
    // non-plant line is described by its name, size and other text.
    Lines().SetMatrixItemValue(QStringLiteral("ACER00003"));
    Lines().SetItemChange();
    Copy().fieldByName("proxy_count")->setAsInteger(4);
    Lines().SetAllowCategoryChange(true);
    Lines().SetCategoryChange(QStringLiteral("Non-Plant"));
    QCOMPARE(Text("proxy_item") + Text("proxy_count") + Text("proxy_plant_name") + Text("proxy_base_price"),
             QString());
    QStringList rows;
    for (const OrderDescriptionRow &row : window.inspector)
        rows << row.caption + QLatin1Char('=') + row.field;
    QCOMPARE(rows, (QStringList{"Name=proxy_nonplant_name", "Size=proxy_nonplant_size", "Other=proxy_nonplant_other"}));
    QCOMPARE(Text("proxy_calc_description"), QString());
}

void OrderDetailTest::levelAndPriceForTheOrder()
{
    m_fixture.prepare(false, Store());
    FakeOrderWindow window;
    OpenOrder(100, &window);
    NewLine(QStringLiteral("ACER00003"), QStringLiteral("2"));
    Copy().post();
    QCOMPARE(window.footer, QStringLiteral("80.00"));
    // The price colour compares with the price of the highest amount
    // threshold the base total (70 + 24) reaches: none, so level A.
    QCOMPARE(Lines().GetPriceForColorComparisonDifference("ACER00001", "8").toString(), QStringLiteral("-2"));
    QCOMPARE(Lines().GetPriceForColorComparisonDifference("ACER00001", " ").toString(), QStringLiteral("0"));

    // Level C for every line; the order goes into edit.
    QCOMPARE(Lines().ApplyPricesToOrder(QStringLiteral("C")), 2);
    QCOMPARE(window.footer, QStringLiteral("60.00"));
    QCOMPARE(DataModule_CUSTOMERORDER->ClientDataSet().state(), dataset::dsEdit);
    // Level B: ACER00003 has no B price and keeps its 9.
    QCOMPARE(Lines().ApplyPricesToOrder(QStringLiteral("B")), 1);
    QStringList prices;
    for (Copy().first(); !Copy().eof(); Copy().next())
        prices << Text("proxy_item") + QLatin1Char('=') + Text("proxy_price");
    QCOMPARE(prices, QStringList({"ACER00001=8", "ACER00003=9"}));
    QCOMPARE(Lines().GetAggregateExtendedValue().toString(), QStringLiteral("74"));
    // One price for the current line, to four decimals.
    Copy().first();
    Lines().ApplyPriceToItem(core::Currency::fromRaw(75001));
    QCOMPARE(Copy().state(), dataset::dsEdit);
    QCOMPARE(Text("proxy_price"), QStringLiteral("7.5001"));
    QCOMPARE(window.footer, QStringLiteral("70.50"));
}

void OrderDetailTest::deletingAndSortingLines()
{
    m_fixture.prepare(true, Store());
    FakeOrderWindow window;
    OpenOrder(100, &window);
    NewLine(QStringLiteral("ACER00003"), QStringLiteral("5"));
    Copy().post();
    NewLine(QStringLiteral("ACER00002"), QStringLiteral("3"));
    Copy().post();
    const QString subtotal = window.footer;
    QCOMPARE(subtotal, QStringLiteral("116.37"));
    // Sorting by a column twice reverses the order; the sums stay.
    const auto items = [] {
        QStringList out;
        for (Copy().first(); !Copy().eof(); Copy().next())
            out << Text("proxy_item");
        return out;
    };
    Lines().SetCustomerOrderDetailProxyIndexName(QStringLiteral("X1PROXY_COUNT"));
    QCOMPARE(items(), QStringList({"ACER00002", "ACER00003", "ACER00001"}));
    Lines().SetCustomerOrderDetailProxyIndexName(QStringLiteral("X-1PROXY_COUNT"));
    QCOMPARE(items(), QStringList({"ACER00001", "ACER00003", "ACER00002"}));
    Lines().SetCustomerOrderDetailProxyIndexName(QStringLiteral("no such index"));
    QCOMPARE(Lines().GetCustomerOrderDetailProxyIndexName(), QStringLiteral("X-1PROXY_COUNT"));
    QCOMPARE(Lines().GetFooterValueAmount(), subtotal);

    // Deleting a line removes only its item's rows.
    QVERIFY(Copy().locate("proxy_item", QStringLiteral("ACER00003")));
    Lines().ProcessLineItemDelete();
    QCOMPARE(window.footer, QStringLiteral("56.37"));
    QVERIFY(!Lines().ItemPriceMatrix().HasItem("ACER00003"));
    QVERIFY(Lines().ItemPriceMatrix().HasItem("ACER00001"));
    QVERIFY(!Lines().CountMatrixRow("ACER00003"));
    QCOMPARE(Lines().kbmMemTable_PlantCount.recordCount(), 2);
    // A line being inserted is only dropped.
    NewLine(QStringLiteral("ACER00003"), QStringLiteral("1"));
    Lines().ProcessLineItemDelete();
    QCOMPARE(Copy().recordCount(), 2);
    QVERIFY(Lines().ProxyBrowsing());
    // Add posts the pending line first; a cancelled order drops a new one.
    NewLine(QStringLiteral("ACER00003"), QStringLiteral("1"));
    Lines().AddLine();
    QCOMPARE(Copy().recordCount(), 3);
    QCOMPARE(Copy().state(), dataset::dsInsert);
    Lines().CancelProxyEdit();
    QVERIFY(Lines().ProxyBrowsing());
    QCOMPARE(Copy().recordCount(), 3);
}

void OrderDetailTest::savesLinesAndRequests_data()
{
    AddDataStoreRows();
}

void OrderDetailTest::savesLinesAndRequests()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, Store());
    FakeOrderWindow window;
    OpenOrder(100, &window);
    NewLine(QStringLiteral("ACER00003"), QStringLiteral("2"));
    Copy().post();
    // Sorted by descending amount: 7 x 8 = 56 before 2 x 12 = 24.
    Lines().SetCustomerOrderDetailProxyIndexName(QStringLiteral("X-1PROXY_CALC_EXTENDED"));
    Copy().first();
    Copy().edit();
    Copy().fieldByName("proxy_count")->setAsInteger(5);
    Copy().post();
    SaveOrder();
    const QStringList lineColumns = {"cstmr_ord_key", "cstmr_ord_det_key", "cstmr_ord_det_item",
                                     "cstmr_ord_det_count", "cstmr_ord_det_price", "cstmr_ord_det_item_desc"};
    const QStringList requestColumns = {"cstmr_ord_key", "cstmr_ord_det_item", "plant_key", "plant_req_size",
                                        "plant_req_grade", "plant_req_count"};
    QCOMPARE(m_fixture.rows("CUSTOMER_ORDER_DETAIL", lineColumns),
             QStringList({"100|0|ACER00001|5|8|Acer rubrum A S", "100|1|ACER00003|2|12|Acer rubrum B S"}));
    QCOMPARE(m_fixture.rows("PLANT_REQUEST", requestColumns),
             QStringList({"100|ACER00001|1|S|A|5", "100|ACER00003|1|S|B|2", "200|ACER00001|1|S|A|5"}));

    // Again after the program started anew: re-sorted by item ascending,
    // one line deleted; the keys follow the new order.
    m_fixture.reopen();
    OpenOrder(100, &window);
    QCOMPARE(Copy().recordCount(), 2);
    Lines().SetCustomerOrderDetailProxyIndexName(QStringLiteral("X-1PROXY_ITEM"));
    Copy().first();
    QCOMPARE(Text("proxy_item"), QStringLiteral("ACER00003"));
    Copy().last();
    Lines().ProcessLineItemDelete();
    SaveOrder();
    QCOMPARE(m_fixture.rows("CUSTOMER_ORDER_DETAIL", lineColumns),
             QStringList({"100|0|ACER00003|2|12|Acer rubrum B S"}));
    QCOMPARE(m_fixture.rows("PLANT_REQUEST", requestColumns),
             QStringList({"100|ACER00003|1|S|B|2", "200|ACER00001|1|S|A|5"}));
}

void OrderDetailTest::refusedSaveChangesNothing()
{
    // The server refuses the second plant request after both lines and the
    // first request were written: the order keeps its stored lines and
    // requests exactly.
    m_fixture.prepare(false, Store() + QStringList{"alter table plant_request add constraint ck_test_count "
                                                   "check (plant_req_count < 1000)"});
    const QStringList lineColumns = {"cstmr_ord_key", "cstmr_ord_det_key", "cstmr_ord_det_item",
                                     "cstmr_ord_det_count"};
    const QStringList requestColumns = {"cstmr_ord_key", "cstmr_ord_det_item", "plant_req_count"};
    const QStringList lines = m_fixture.rows("CUSTOMER_ORDER_DETAIL", lineColumns);
    const QStringList requests = m_fixture.rows("PLANT_REQUEST", requestColumns);
    FakeOrderWindow window;
    OpenOrder(100, &window);
    NewLine(QStringLiteral("ACER00003"), QStringLiteral("1000"));
    Copy().post();
    const QString message = ErrorOf([] { SaveOrder(); });
    QVERIFY2(message.startsWith("The order was not saved: "), qPrintable(message));
    // The copy keeps the user's lines and the order stays unsaved on screen.
    QCOMPARE(Copy().recordCount(), 2);
    QCOMPARE(DataModule_CUSTOMERORDER->ClientDataSet().state(), dataset::dsEdit);
    DataModule_CUSTOMERORDER->ClientDataSet().cancel();
    QCOMPARE(m_fixture.rows("CUSTOMER_ORDER_DETAIL", lineColumns), lines);
    QCOMPARE(m_fixture.rows("PLANT_REQUEST", requestColumns), requests);
}

QTEST_MAIN(OrderDetailTest)
#include "tst_orderdetail.moc"
