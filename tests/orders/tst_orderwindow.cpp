// The order window opened from the customer window's Order button, driven
// by mouse clicks and typing on embedded databases in both data stores: an
// order taken with its lines, discount, tax and shipping, posted after the
// question, there again with its total when the window is opened anew; the
// questions before an edited order is left or the window closed; Print
// without a registered report; Alt. Shipping opening its dialog.
#include "fakeorderlines.h"
#include "orderstests.h"
#include "plants/plantsfixture.h"

#include "global/applicationglobal.h"
#include "orders/datamodule_customerorder.h"
#include "orders/salesorderprint.h"
#include "orders/datamodule_customerorderdetail.h"
#include "orders/windows/form_order.h"
#include "inventory/datamodule_plantcountremain.h"
#include "inventory/windows/form_ordercountinformation.h"
#include "orders/windows/form_orderalternateshipping.h"
#include "orders/windows/orderdescriptioninspector.h"
#include "platform/widgets/dbtext.h"
#include "pricing/windows/form_orderpriceselection.h"
#include "platform/widgets/dbcombobox.h"
#include "parties/windows/form_customer.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/field.h"
#include "platform/widgets/dbedit.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbnavigator.h"
#include "support/activewindow.h"
#include "support/gridinput.h"
#include "support/modalwindow.h"
#include "support/scriptedprompt.h"
#include "support/visiblecontent.h"
#include "data/tableregistry.h"
#include "ui/windows/frame_applicationstatusbar.h"
#include "data/tablemodule.h"
#include "diagnostics/windows/reporterror.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QComboBox>
#include <QRadioButton>
#include <QDir>
#include <QLineEdit>
#include <QToolButton>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

using namespace orderstests;
using plantstests::AddDataStoreRows;
using plantstests::PlantsFixture;
using testsupport::ScriptedPrompt;
using widgets::DBNavigator;

namespace {

const QStringList Customer = {
    "insert into auto_increment values ('CUSTOMER_ORDER', 1)",
    "insert into application_fields (application_section_key, application_field_sequence_key, "
    "application_field_key) values ('UserCustomer', 1, 'Pricing')",
    "insert into customer (cstmr_key, cstmr_business_name) values (1, 'Acme Gardens')",
    "insert into customer_user values (1, 'Pricing', 'Wholesale')",
    "insert into plant (plant_key, plant_latin_name) values (1, 'Acer rubrum')",
};

void ClickNavigator(TForm_Order &w, DBNavigator::Button button)
{
    testsupport::ClickNavigatorButton(w.DBNavigator1, button);
}

void TypeInto(QWidget *edit, const QString &text)
{
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClicks(edit, text);
}

// The customer window, its Order button clicked, `act` on the order window.
void WithOrderWindow(const std::function<void(TForm_Order &)> &act)
{
    auto customer = testsupport::OpenActiveWindow<TForm_Customer>();
    const bool shown = testsupport::WithModalWindow<TForm_Order>(
        [&] { QTest::mouseClick(customer->BitBtn_Need_Define_1, Qt::LeftButton); }, act);
    QVERIFY(shown);
    QTest::mouseClick(customer->BitBtn_Close, Qt::LeftButton);
}

// Trees break from level A to B at 10 plants or 100.00 at base prices.
const QStringList Priced = {
    "insert into price_category values (1, 'Trees')",
    "insert into price_category_level values (1, 1, 'A')",
    "insert into price_category_level values (1, 2, 'B')",
    "insert into price_category_level values (1, 3, 'C')",
    "insert into price_category_break values (1, 0, 'A to B', 10, 100)",
    "insert into price_category_break values (1, 1, 'B to C', 50, 500)",
    "update plant set plant_price_category = 'Trees' where plant_key = 1",
    "insert into plant_price values (1, 'ACER00001', '', 'S', 'A', '')",
    "insert into plant_price values (1, 'ACER00002', '', 'M', 'A', '')",
    "insert into plant_price values (1, 'ACER00003', '', 'S', 'B', '')",
    "insert into plant_price_level values (1, 'ACER00001', 'A', 10)",
    "insert into plant_price_level values (1, 'ACER00001', 'B', 8)",
    "insert into plant_price_level values (1, 'ACER00001', 'C', 6)",
    "insert into plant_price_level values (1, 'ACER00002', 'A', 20)",
    "insert into plant_price_level values (1, 'ACER00002', 'B', 15)",
    "insert into plant_price_level values (1, 'ACER00002', 'C', 12)",
    "insert into plant_price_level values (1, 'ACER00003', 'A', 12)",
    "insert into plant_price_level values (1, 'ACER00003', 'B', 11)",
    "insert into plant_price_level values (1, 'ACER00003', 'C', 9)",
    "insert into plant_price values (1, 'ACER00004', '', 'L', 'A', '')",
    "insert into plant_price_level values (1, 'ACER00004', 'A', 7)",
    "insert into plant_price_level values (1, 'ACER00004', 'B', 7)",
    "insert into plant_price_level values (1, 'ACER00004', 'C', 7)",
    "insert into plant_source (plant_key, plant_src_key, plant_src_type) values (1, 1, 'Seed')",
    "insert into plant_source_detail (plant_key, plant_src_key, plant_src_det_key) values (1, 1, 1)",
    "insert into plant_inventory (plant_inv_key, plant_key, plant_src_key, plant_src_det_key, plant_inv_count, "
    "plant_inv_size, plant_inv_source_region, plant_inv_grade, plant_inv_age) values (1, 1, 1, 1, 20, 'S', '', 'A', '')",
    "insert into plant_inventory (plant_inv_key, plant_key, plant_src_key, plant_src_det_key, plant_inv_count, "
    "plant_inv_size, plant_inv_source_region, plant_inv_grade, plant_inv_age) values (2, 1, 1, 1, 9, 'M', '', 'A', '')",
    "insert into plant_inventory (plant_inv_key, plant_key, plant_src_key, plant_src_det_key, plant_inv_count, "
    "plant_inv_size, plant_inv_source_region, plant_inv_grade, plant_inv_age) values (3, 1, 1, 1, 1, 'S', '', 'B', '')",
};

// Add clicked, the item chosen from the cell's drop-down, the count typed.
void AddLine(TForm_Order &w, const QString &item, const QString &count)
{
    using D = TDataModule_CUSTOMERORDERDETAIL;
    widgets::DBGrid *grid = w.wwDBGrid_OrderItems;
    QTest::mouseClick(w.BitBtn_Add, Qt::LeftButton);
    // The new line's item cell is current and in sight.
    QCOMPARE(grid->currentIndex().column(), grid->columnOfField(D::ItemField()));
    QVERIFY(grid->viewport()->rect().contains(grid->visualRect(grid->currentIndex()).center()));
    auto *combo = qobject_cast<QComboBox *>(testsupport::OpenCellEditor(grid, D::ItemField()));
    QVERIFY(combo);
    QCOMPARE(combo->model()->headerData(1, Qt::Horizontal).toString(), QString("LOOKUP_NAME"));
    testsupport::ChooseFromList(combo, item);
    auto *edit = qobject_cast<QLineEdit *>(testsupport::OpenCellEditor(grid, D::CountField()));
    QVERIFY(edit);
    QTest::keyClicks(edit, count);
    QTest::keyClick(edit, Qt::Key_Tab);
}

// What waits in a change log after a save: nothing should, every row
// reached the store.
QStringList PendingChanges()
{
    QStringList pending;
    for (TTableModule *module : TableRegistry::Modules())
        if (module->ClientDataSet().isActive() && module->ClientDataSet().changeCount() > 0)
            pending << module->TableName() + QLatin1Char('=') + QString::number(module->ClientDataSet().changeCount());
    return pending;
}

QToolButton *EllipsisOf(QWidget *editor)
{
    for (QToolButton *b : editor->findChildren<QToolButton *>())
        if (b->defaultAction() && b->defaultAction()->objectName() == QLatin1String("EllipsisButton"))
            return b;
    return nullptr;
}

// A click on the current line's description drops its parts down (a click
// that only closes an open cell editor is followed by another).
TOrderDescriptionInspector *ExpandDescription(TForm_Order &w)
{
    widgets::DBGrid *grid = w.wwDBGrid_OrderItems;
    const QModelIndex cell =
        testsupport::CurrentRowCell(grid, TDataModule_CUSTOMERORDERDETAIL::CalcDescriptionField());
    for (int click = 0;
         click < 2 && !(w.wwDataInspector_OrderDescription && w.wwDataInspector_OrderDescription->isVisible()); ++click)
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    if (!QTest::qWaitFor([&] {
            return w.wwDataInspector_OrderDescription && w.wwDataInspector_OrderDescription->isVisible();
        }))
        return nullptr;
    return w.wwDataInspector_OrderDescription;
}

void TypeInCell(TForm_Order &w, const QString &field, const QString &text)
{
    auto *edit = qobject_cast<QLineEdit *>(testsupport::OpenCellEditor(w.wwDBGrid_OrderItems, field));
    QVERIFY2(edit, qPrintable(field));
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
}

// Add clicked, "Non-Plant" chosen as the category, its parts typed in the
// description's drop-down, count and price typed.
void AddNonPlantLine(TForm_Order &w, const QStringList &parts, const QString &count, const QString &price)
{
    using D = TDataModule_CUSTOMERORDERDETAIL;
    QTest::mouseClick(w.BitBtn_Add, Qt::LeftButton);
    auto *category = qobject_cast<QComboBox *>(testsupport::OpenCellEditor(w.wwDBGrid_OrderItems, D::CategoryField()));
    QVERIFY(category);
    testsupport::ChooseFromList(category, D::NonPlantCategory());
    TOrderDescriptionInspector *inspector = ExpandDescription(w);
    QVERIFY(inspector);
    const QStringList captions = {"Name", "Size", "Other"};
    for (int i = 0; i < captions.size(); ++i) {
        widgets::DBComboBox *editor = inspector->Editor(captions[i]);
        QVERIFY2(editor && editor->lineEdit(), qPrintable(captions[i]));
        QTest::mouseClick(editor->lineEdit(), Qt::LeftButton);
        QTest::keyClicks(editor->lineEdit(), parts.value(i));
        QTest::keyClick(editor->lineEdit(), Qt::Key_Return);
    }
    inspector->hide();
    // Stock and price levels are a plant's: nothing to choose from here.
    for (const QString &field : {D::CountField(), D::PriceField()}) {
        QWidget *editor = testsupport::OpenCellEditor(w.wwDBGrid_OrderItems, field);
        QVERIFY2(editor && !EllipsisOf(editor), qPrintable(field));
    }
    TypeInCell(w, D::CountField(), count);
    TypeInCell(w, D::PriceField(), price);
}

// The "..." of the current line's price, the whole order moved to `level`.
void ApplyLevelToOrder(TForm_Order &w, const QString &level)
{
    QWidget *price = testsupport::OpenCellEditor(w.wwDBGrid_OrderItems, TDataModule_CUSTOMERORDERDETAIL::PriceField());
    QVERIFY(price);
    const bool shown = testsupport::WithModalWindow<TForm_OrderPriceSelection>(
        [&] { QTest::mouseClick(EllipsisOf(price), Qt::LeftButton); },
        [&](TForm_OrderPriceSelection &selection) {
            QCheckBox *box = selection.CheckBox_AdjustOrder;
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
            QRadioButton *choice = nullptr;
            for (QRadioButton *radio : selection.wwRadioGroup_AdjustOrder->findChildren<QRadioButton *>())
                if (radio->text().contains("Adjust to " + level + " "))
                    choice = radio;
            QVERIFY2(choice, qPrintable(level));
            QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(8, choice->height() / 2));
            QTest::mouseClick(selection.BitBtn_Apply, Qt::LeftButton);
        });
    QVERIFY(shown);
    // The order window is the active one again, as after a real dialog.
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

QStringList LinePrices(TForm_Order &w)
{
    using D = TDataModule_CUSTOMERORDERDETAIL;
    const QStringList items = testsupport::GridTexts(w.wwDBGrid_OrderItems, D::ItemField());
    const QStringList prices = testsupport::GridTexts(w.wwDBGrid_OrderItems, D::PriceField());
    QStringList out;
    for (int i = 0; i < items.size(); ++i)
        out << items[i] + '=' + prices.value(i);
    return out;
}

QColor CellGround(TForm_Order &w, int row, const QString &field)
{
    widgets::DBGrid *grid = w.wwDBGrid_OrderItems;
    const QVariant ground = grid->model()->index(row, grid->columnOfField(field)).data(Qt::BackgroundRole);
    return ground.isValid() ? ground.value<QBrush>().color() : QColor();
}

} // namespace

class OrderWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void takeAnOrderAndOpenItAgain_data();
    void takeAnOrderAndOpenItAgain();
    void leavingAnEditedOrderAsks();
    void linesTakenInTheGrid_data();
    void linesTakenInTheGrid();
    void descriptionInspectorBuildsTheItem();
    void linesAndUserFieldsCanBeRead();
    void firstOrderOfANewCustomer_data();
    void firstOrderOfANewCustomer();
    void levelReachesEveryLineUnderAnySort_data();
    void levelReachesEveryLineUnderAnySort();

private:
    PlantsFixture m_fixture;
};

void OrderWindowTest::initTestCase()
{
    QString reason;
    if (!m_fixture.ready(&reason))
        QSKIP(qPrintable(reason));
    TForm_Customer::RegisterOrderOpener(&TForm_Order::Execute);
}

void OrderWindowTest::cleanup()
{
    m_fixture.finish();
}

void OrderWindowTest::takeAnOrderAndOpenItAgain_data()
{
    AddDataStoreRows();
}

void OrderWindowTest::takeAnOrderAndOpenItAgain()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, Customer);
    FakeOrderLines lines;
    ScriptedPrompt prompt;
    WithOrderWindow([&](TForm_Order &w) {
        QCOMPARE(w.windowTitle(), QString("Order - Acme Gardens"));
        QCOMPARE(w.GetUserSuppliedPricingString(), QString("Wholesale"));
        QCOMPARE(ApplicationGlobal::ActiveScreenCode, ApplicationGlobal::ScreenCodeOrder);
        // No orders yet: nothing to print or ship elsewhere.
        QVERIFY(!w.BitBtn_Print->isEnabled());
        QVERIFY(!w.BitBtn_AlternateShipping->isEnabled());
        QCOMPARE(w.Label_Subtotal->text(), QLocale().toString(0.0, 'f', 2));

        ClickNavigator(w, DBNavigator::Insert);
        lines.lines = {PlantLine("ACER00001", "Acer rubrum", "1 gal", 4, "12.5"),
                       NonPlantLine("MULCH", "Mulch", 2, "25")};
        w.UpdateGridFooter();
        QCOMPARE(w.Label_Subtotal->text(), QLocale().toString(100.0, 'f', 2));
        TypeInto(w.wwDBEdit_DiscountPrcnt, "10");
        TypeInto(w.wwDBEdit_ShippingAmt, "5");
        TypeInto(w.wwDBEdit_SalesTaxPrcnt, "8.25");
        QTest::mouseClick(w.wwDBEdit_TotalAmt, Qt::LeftButton);
        QCOMPARE(DataModule_CUSTOMERORDER->ClientDataSet().fieldByName("cstmr_ord_total_amt")->asCurrency().toString(),
                 QString("102.42"));
        QDir().mkpath("/work/shots");
        w.grab().save("/work/shots/order_window.png");

        // Closing now asks; Cancel keeps the order being entered.
        prompt.answer(false);
        QTest::mouseClick(w.BitBtn_Close, Qt::LeftButton);
        QVERIFY(w.isVisible());
        QCOMPARE(DataModule_CUSTOMERORDER->ClientDataSet().state(), int(dataset::dsInsert));

        prompt.answer(true);
        ClickNavigator(w, DBNavigator::Post);
        QCOMPARE(prompt.texts(), (QStringList{"Are you sure you want to close without posting data entry?",
                                              "Do you want to post this order to the database?"}));
        QVERIFY(w.BitBtn_Print->isEnabled());
        QVERIFY(w.BitBtn_AlternateShipping->isEnabled());

        prompt.clear();
        QTest::mouseClick(w.BitBtn_Print, Qt::LeftButton);
        QCOMPARE(prompt.texts(), QStringList{"The sales order report is not part of the program yet."});
        // With the reports' printer registered (as at start-up), Print hands
        // it the order the grid stands on.
        QList<QPair<int, int>> printed;
        SalesOrderPrint::Register([&printed](int customer, int order) { printed.append({customer, order}); });
        prompt.clear();
        QTest::mouseClick(w.BitBtn_Print, Qt::LeftButton);
        SalesOrderPrint::Register({});
        const int orderKey = DataModule_CUSTOMERORDER->ClientDataSet().fieldByName("cstmr_ord_key")->asInteger();
        QCOMPARE(printed, (QList<QPair<int, int>>{{1, orderKey}}));
        QVERIFY(prompt.texts().isEmpty());

        const bool shipping = testsupport::WithModalWindow<TForm_OrderAlternateShipping>(
            [&] { QTest::mouseClick(w.BitBtn_AlternateShipping, Qt::LeftButton); },
            [](TForm_OrderAlternateShipping &dialog) {
                QCOMPARE(dialog.windowTitle(), QString("Alternate Shipping - 1"));
                TypeInto(dialog.AddressEdits.at(0), "2 Dock Rd");
                QTest::mouseClick(dialog.BitBtn_Apply, Qt::LeftButton);
            });
        QVERIFY(shipping);
        QCOMPARE(ApplicationGlobal::ActiveScreenCode, ApplicationGlobal::ScreenCodeOrder);
    });
    QCOMPARE(m_fixture.rows("CUSTOMER_ORDER", {"cstmr_ord_key", "cstmr_ord_total_amt"}).size(), 1);
    QCOMPARE(m_fixture.rows("CUSTOMER_ORDER_DETAIL", {"cstmr_ord_det_key", "cstmr_ord_det_item"}),
             (QStringList{"0|ACER00001", "1|MULCH"}));
    QCOMPARE(m_fixture.rows("PLANT_REQUEST", {"cstmr_ord_key", "plant_key", "plant_req_count"}),
             QStringList{"1|1|4"});
    QCOMPARE(m_fixture.rows("CUSTOMER_ORDER_ADDRESS", {"cstmr_ord_key", "cstmr_ord_add_address_1"}),
             QStringList{"1|2 Dock Rd"});

    // The program started again: the order is there with its total.
    m_fixture.reopen();
    prompt.clear();
    WithOrderWindow([&](TForm_Order &w) {
        QCOMPARE(testsupport::GridTexts(w.wwDBGrid_Order, "cstmr_ord_key"), QStringList{"1"});
        QCOMPARE(w.wwDBEdit_TotalAmt->text(), QLocale().toString(102.42, 'f', 2));
        QCOMPARE(w.wwDBEdit_DiscountAmt->text(), QLocale().toString(10.0, 'f', 2));
        QCOMPARE(w.wwDBEdit_SalesTaxAmt->text(), QLocale().toString(7.43, 'f', 2));
    });
    QCOMPARE(prompt.texts(), QStringList{});
}

// A click on another order while one is edited asks to post it: Cancel
// stays on the edited order with what was typed, OK posts it and moves.
void OrderWindowTest::leavingAnEditedOrderAsks()
{
    m_fixture.prepare(false, QStringList(Customer)
                                 << "insert into customer_order (cstmr_key, cstmr_ord_key, cstmr_ord_total_amt) "
                                    "values (1, 3, 0)"
                                 << "insert into customer_order (cstmr_key, cstmr_ord_key, cstmr_ord_total_amt) "
                                    "values (1, 4, 0)");
    FakeOrderLines lines;
    ScriptedPrompt prompt;
    WithOrderWindow([&](TForm_Order &w) {
        dataset::ClientDataSet &orders = DataModule_CUSTOMERORDER->ClientDataSet();
        QCOMPARE(orders.fieldByName("cstmr_ord_key")->asInteger(), 3);
        TypeInto(w.wwDBEdit_ShippingAmt, "7");
        QCOMPARE(orders.state(), int(dataset::dsEdit));
        widgets::DBGrid *grid = w.wwDBGrid_Order;
        const QModelIndex second = grid->model()->index(1, grid->columnOfField("cstmr_ord_key"));
        prompt.answer(false);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(second).center());
        QCOMPARE(prompt.texts(), QStringList{"Do you want to post this order to the database?"});
        QCOMPARE(orders.state(), int(dataset::dsEdit));
        QCOMPARE(orders.fieldByName("cstmr_ord_key")->asInteger(), 3);
        QCOMPARE(w.wwDBEdit_ShippingAmt->text(), QLocale().toString(7.0, 'f', 2));

        prompt.answer(true);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(second).center());
        QCOMPARE(orders.fieldByName("cstmr_ord_key")->asInteger(), 4);
        QCOMPARE(orders.state(), int(dataset::dsBrowse));
    });
    QCOMPARE(m_fixture.rows("CUSTOMER_ORDER", {"cstmr_ord_key", "cstmr_ord_shipping_amt", "cstmr_ord_total_amt"}),
             (QStringList{"3|7|7", "4||0"}));
}

void OrderWindowTest::linesTakenInTheGrid_data()
{
    AddDataStoreRows();
}

// Three lines chosen, counted and priced by the engine in the grid: the
// second reaches the amount break, the third asks for more than remains
// and shows red; saved, they come back in the same order with their
// prices and the order's total.
void OrderWindowTest::linesTakenInTheGrid()
{
    using D = TDataModule_CUSTOMERORDERDETAIL;
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, Customer + Priced);
    ScriptedPrompt prompt;
    // An error the window reports fails the test instead of waiting for OK.
    QStringList errors;
    diagnostics::SetErrorBoxFunction([&errors](QWidget *, diagnostics::ErrorBoxKind, const QString &text) {
        errors << text;
    });
    const auto restore = qScopeGuard([] { diagnostics::SetErrorBoxFunction(nullptr); });
    // The program keeps the counts-remaining table for the count window.
    DataModule_PLANTCOUNTREMAIN = new TDataModule_PLANTCOUNTREMAIN;
    const auto counts = qScopeGuard([] {
        delete DataModule_PLANTCOUNTREMAIN;
        DataModule_PLANTCOUNTREMAIN = nullptr;
    });
    WithOrderWindow([&](TForm_Order &w) {
        QCOMPARE(DataModule_CUSTOMERORDERDETAIL->OrderWindow(), static_cast<IOrderDetailWindow *>(&w));
        ClickNavigator(w, DBNavigator::Insert);
        widgets::DBGrid *grid = w.wwDBGrid_OrderItems;

        AddLine(w, "ACER00001", "5");   // level A: 5 x 10.00
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" | ")));
        AddLine(w, "ACER00002", "3");   // 50 + 3 x 20 at base reaches 100: level B, 15.00
        AddLine(w, "ACER00003", "2");   // only 1 of S/B remains
        QCOMPARE(testsupport::GridTexts(grid, D::ItemField()), (QStringList{"ACER00001", "ACER00002", "ACER00003"}));
        QCOMPARE(testsupport::GridTexts(grid, D::CategoryField()), (QStringList{"Plant", "Plant", "Plant"}));
        QCOMPARE(DataModule_CUSTOMERORDERDETAIL->GetAggregateExtendedValue().toString(), QString("117"));
        QCOMPARE(w.Label_Subtotal->text(), QLocale().toString(117.0, 'f', 2));
        const int countColumn = grid->columnOfField(D::CountField());
        QCOMPARE(grid->model()->index(2, countColumn).data(Qt::ForegroundRole).value<QBrush>().color(),
                 QColor(Qt::red));
        QVERIFY(!grid->model()->index(0, countColumn).data(Qt::ForegroundRole).isValid());

        // The count's "..." on a plant line: the count information of its
        // plant.
        QWidget *third = testsupport::OpenCellEditor(grid, D::CountField());
        QVERIFY(third);
        const bool counted = testsupport::WithModalWindow<TForm_OrderCountInformation>(
            [&] { QTest::mouseClick(EllipsisOf(third), Qt::LeftButton); },
            [](TForm_OrderCountInformation &info) { QVERIFY(info.isVisible()); });
        QVERIFY(counted);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" | ")));
        QCOMPARE(ApplicationGlobal::ActiveScreenCode, ApplicationGlobal::ScreenCodeOrder);
        QDir().mkpath("/work/shots");
        w.grab().save("/work/shots/order_window_lines.png");

        prompt.answer(true);
        ClickNavigator(w, DBNavigator::Post);
        QCOMPARE(PendingChanges(), QStringList());
        // ... and the window does not claim otherwise.
        QTRY_COMPARE(w.TFrame_ApplicationStatusBar1->AlertText(), QString());
        QVERIFY(w.BitBtn_Reconnect->isHidden());
    });
    const QStringList lineColumns = {"cstmr_ord_det_key", "cstmr_ord_det_item", "cstmr_ord_det_count",
                                     "cstmr_ord_det_price"};
    QCOMPARE(m_fixture.rows("CUSTOMER_ORDER_DETAIL", lineColumns),
             (QStringList{"0|ACER00001|5|10", "1|ACER00002|3|15", "2|ACER00003|2|11"}));
    QCOMPARE(m_fixture.rows("PLANT_REQUEST", {"cstmr_ord_det_item", "plant_req_count"}),
             (QStringList{"ACER00001|5", "ACER00002|3", "ACER00003|2"}));
    QCOMPARE(m_fixture.rows("CUSTOMER_ORDER", {"cstmr_ord_key", "cstmr_ord_total_amt"}), QStringList{"1|117"});

    m_fixture.reopen();
    prompt.clear();
    WithOrderWindow([&](TForm_Order &w) {
        widgets::DBGrid *grid = w.wwDBGrid_OrderItems;
        QCOMPARE(testsupport::GridTexts(grid, D::ItemField()), (QStringList{"ACER00001", "ACER00002", "ACER00003"}));
        QCOMPARE(testsupport::GridTexts(grid, D::PriceField()).size(), 3);
        QCOMPARE(DataModule_CUSTOMERORDERDETAIL->GetAggregateExtendedValue().toString(), QString("117"));
        QCOMPARE(w.Label_Subtotal->text(), QLocale().toString(117.0, 'f', 2));
        QCOMPARE(w.wwDBEdit_TotalAmt->text(), QLocale().toString(117.0, 'f', 2));
        QCOMPARE(grid->model()->index(2, grid->columnOfField(D::CountField())).data(Qt::ForegroundRole)
                     .value<QBrush>().color(),
                 QColor(Qt::red));
        w.grab().save("/work/shots/order_window_reopened.png");
        // A fourth line on the stored order.
        AddLine(w, "ACER00004", "1");
        prompt.answer(true);
        ClickNavigator(w, DBNavigator::Post);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" | ")));
        QCOMPARE(DataModule_CUSTOMERORDER->ClientDataSet().state(), dataset::dsBrowse);
        QCOMPARE(PendingChanges(), QStringList());
        // ... and the window does not claim otherwise.
        QTRY_COMPARE(w.TFrame_ApplicationStatusBar1->AlertText(), QString());
        QVERIFY(w.BitBtn_Reconnect->isHidden());
        QCOMPARE(testsupport::GridTexts(grid, D::ItemField()).size(), 4);
    });
    QCOMPARE(prompt.texts(), QStringList{"Do you want to post this order to the database?"});
}

// A click on a line's description drops down its parts; another size
// chosen there names another item of the plant, which the line takes with
// its price when the parts close up. Parts that name no item say so.
void OrderWindowTest::descriptionInspectorBuildsTheItem()
{
    using D = TDataModule_CUSTOMERORDERDETAIL;
    QStringList classes;
    int sequence = 0;
    for (const auto &[section, value] : std::vector<std::pair<QString, QString>>{
             {"PricePlantSize", "S"}, {"PricePlantSize", "M"}, {"PricePlantSize", "L"}, {"PricePlantGrade", "A"},
             {"PricePlantGrade", "B"}, {"PricePlantAge", "1 yr"}})
        classes << QString("insert into application_fields (application_section_key, application_field_sequence_key, "
                           "application_field_key) values ('%1', %2, '%3')")
                       .arg(section)
                       .arg(++sequence)
                       .arg(value);
    m_fixture.prepare(false, Customer + Priced + classes);
    ScriptedPrompt prompt;
    QStringList errors;
    diagnostics::SetErrorBoxFunction([&errors](QWidget *, diagnostics::ErrorBoxKind, const QString &text) {
        errors << text;
    });
    const auto restore = qScopeGuard([] { diagnostics::SetErrorBoxFunction(nullptr); });
    WithOrderWindow([&](TForm_Order &w) {
        ClickNavigator(w, DBNavigator::Insert);
        widgets::DBGrid *grid = w.wwDBGrid_OrderItems;
        AddLine(w, "ACER00002", "2");   // M/A at 20.00
        auto &line = DataModule_CUSTOMERORDERDETAIL->ClientDataSet_CustomerOrderDetailProxy;

        const auto expand = [&] {
            const QModelIndex cell = testsupport::CurrentRowCell(grid, D::CalcDescriptionField());
            // A click that closes an open cell editor is only that; the
            // next one drops the parts down.
            for (int click = 0; click < 2 && !(w.wwDataInspector_OrderDescription
                                               && w.wwDataInspector_OrderDescription->isVisible());
                 ++click)
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
            QTRY_VERIFY(w.wwDataInspector_OrderDescription && w.wwDataInspector_OrderDescription->isVisible());
        };
        expand();
        TOrderDescriptionInspector &parts = *w.wwDataInspector_OrderDescription;
        // Only looking changes nothing.
        parts.hide();
        QCOMPARE(line.fieldByName(D::ItemField())->asString() + '|' + line.fieldByName(D::CountField())->asString(),
                 QString("ACER00002|2"));
        expand();
        QVERIFY(parts.Editor("Latin Name"));
        QCOMPARE(parts.Editor("Latin Name")->currentText(), QString("Acer rubrum"));
        widgets::DBComboBox *size = parts.Editor("Size");
        QVERIFY(size);
        QCOMPARE(size->currentText(), QString("M"));
        testsupport::ChooseFromList(size, "L");
        QCOMPARE(line.fieldByName(D::ItemField())->asString(), QString());   // a changed part drops the item
        QDir().mkpath("/work/shots");
        w.grab().save("/work/shots/order_window_inspector.png");
        parts.hide();
        QCOMPARE(line.fieldByName(D::ItemField())->asString(), QString("ACER00004"));
        // A new item starts without a count; the count typed prices it.
        QCOMPARE(line.fieldByName(D::CountField())->asString(), QString());
        auto *count = qobject_cast<QLineEdit *>(testsupport::OpenCellEditor(grid, D::CountField()));
        QVERIFY(count);
        QTest::keyClicks(count, "2");
        // The price and the footer follow the key, before the cell is left.
        QCOMPARE(line.fieldByName(D::PriceField())->asCurrency().toString(), QString("7"));
        QCOMPARE(w.Label_Subtotal->text(), QLocale().toString(14.0, 'f', 2));
        QTest::keyClicks(count, "0");
        QCOMPARE(w.Label_Subtotal->text(), QLocale().toString(140.0, 'f', 2));
        QCOMPARE(count->text(), QString("20"));
        QTest::keyClick(count, Qt::Key_Backspace);
        QTest::keyClick(count, Qt::Key_Tab);
        QCOMPARE(line.fieldByName(D::PriceField())->asCurrency().toString(), QString("7"));
        QCOMPARE(w.Label_Subtotal->text(), QLocale().toString(14.0, 'f', 2));

        // No item of the plant is S and grade B and age "1 yr".
        expand();
        QLineEdit *age = parts.Editor("Age") ? parts.Editor("Age")->lineEdit() : nullptr;
        QVERIFY(age);
        age->selectAll();
        QTest::keyClicks(age, "1 yr");
        QTest::keyClick(age, Qt::Key_Return);
        parts.hide();
        QCOMPARE(line.fieldByName(D::ItemField())->asString(), QString());
        QCOMPARE(prompt.texts().last(),
                 QString("An Item could not be developed from the Description selected.  Please refine the "
                         "Description values to generate an Item or choose an Item directly..."));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" | ")));
        prompt.answer(true);
        prompt.answer(true);
    });
}

// An order of five lines and a user field: at the design width every
// title and value is whole and what lies beyond the edge has its scroll bar;
// the user field's name stays in sight while its value is scrolled to; a
// wider window shows the lines' count, price and amount without scrolling.
void OrderWindowTest::linesAndUserFieldsCanBeRead()
{
    using D = TDataModule_CUSTOMERORDERDETAIL;
    m_fixture.prepare(false, Customer + Priced
                                 + QStringList{"insert into plant_price values (1, 'ACER00005', '', 'L', 'B', '')",
                                               "insert into plant_price_level values (1, 'ACER00005', 'A', 5)",
                                               "insert into application_fields (application_section_key, "
                                               "application_field_sequence_key, application_field_key) values "
                                               "('UserCustomerOrder', 1, 'Delivery Instructions')"});
    ScriptedPrompt prompt;
    DataModule_PLANTCOUNTREMAIN = new TDataModule_PLANTCOUNTREMAIN;
    const auto counts = qScopeGuard([] {
        delete DataModule_PLANTCOUNTREMAIN;
        DataModule_PLANTCOUNTREMAIN = nullptr;
    });
    WithOrderWindow([&](TForm_Order &w) {
        ClickNavigator(w, DBNavigator::Insert);
        for (const char *item : {"ACER00001", "ACER00002", "ACER00003", "ACER00004", "ACER00005"})
            AddLine(w, item, "1");
        widgets::DBGrid *lines = w.wwDBGrid_OrderItems;
        QCOMPARE(lines->model()->rowCount(), 5);
        QCoreApplication::processEvents();
        QCOMPARE(testsupport::HiddenContent(w), QStringList());

        // The value of a user field scrolls whole into sight; its name stays
        // beside it once the window is wide enough for both.
        widgets::DBGrid *fields = w.wwDBGrid_OrderUserFields;
        QCOMPARE(fields->model()->rowCount(), 1);
        auto *names = fields->findChild<QTableView *>(QStringLiteral("FixedColumns"));
        QVERIFY(names);
        const auto valueInSight = [fields, names] {
            fields->horizontalScrollBar()->setValue(fields->horizontalScrollBar()->maximum());
            QCoreApplication::processEvents();
            const QRect value = fields->visualRect(fields->model()->index(0, 1));
            const int left = names->isVisible() ? names->geometry().right() - fields->viewport()->x() : 0;
            return value.left() >= left && value.right() < fields->viewport()->width();
        };
        QVERIFY(valueInSight());

        // Widened, the window shows every line column at once.
        w.resize(w.width() + 400, w.height());
        QCoreApplication::processEvents();
        QCOMPARE(testsupport::HiddenContent(w), QStringList());
        QVERIFY(valueInSight());
        const QRect name = fields->visualRect(fields->model()->index(0, 0));
        QVERIFY(names->isVisible() || (name.left() >= 0 && name.right() < fields->viewport()->width()));
        for (const QString &field : {D::CountField(), D::PriceField(), D::CalcExtendedField()}) {
            lines->horizontalScrollBar()->setValue(0);
            const QRect cell = lines->visualRect(lines->model()->index(0, lines->columnOfField(field)));
            QVERIFY2(lines->viewport()->rect().contains(cell), qPrintable(field));
        }
        QVERIFY(!lines->horizontalScrollBar()->isVisible());
        prompt.answer(true);
        ClickNavigator(w, DBNavigator::Cancel);
    });
}

void OrderWindowTest::firstOrderOfANewCustomer_data()
{
    AddDataStoreRows();
}

// A customer without orders: Add starts the order, so closing asks before
// the typed lines go; three plant lines and a pot (a non-plant line with
// its own name, size, count and price); the lines sorted by amount by
// their title, a level applied to every line, a discount out of range
// refused as its field is left; posted, stored in the order shown with
// the order's stamps; the sort kept on moving to another order; the pot
// there again when the window is opened anew.
void OrderWindowTest::firstOrderOfANewCustomer()
{
    using D = TDataModule_CUSTOMERORDERDETAIL;
    using M = TDataModule_CUSTOMERORDER;
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, Customer + Priced);
    ScriptedPrompt prompt;
    QStringList errors;
    diagnostics::SetErrorBoxFunction([&errors](QWidget *, diagnostics::ErrorBoxKind, const QString &text) {
        errors << text;
    });
    const auto restore = qScopeGuard([] { diagnostics::SetErrorBoxFunction(nullptr); });
    const QString pot = "TERRACOTTA POT 10 IN";
    WithOrderWindow([&](TForm_Order &w) {
        dataset::ClientDataSet &orders = DataModule_CUSTOMERORDER->ClientDataSet();
        widgets::DBGrid *grid = w.wwDBGrid_OrderItems;
        // Nothing to delete yet, neither an order nor a line.
        QVERIFY(!w.BitBtn_Delete->isEnabled());
        QVERIFY(!w.DBNavigator1->button(DBNavigator::Delete)->isEnabled());
        QCOMPARE(w.fcLabel_EntryStamp->text(), QString());

        AddLine(w, "ACER00001", "5");   // 5 x 10.00
        QCOMPARE(orders.state(), int(dataset::dsInsert));
        // The order being entered is not dropped without the question.
        prompt.answer(false);
        QTest::mouseClick(w.BitBtn_Close, Qt::LeftButton);
        QVERIFY(w.isVisible());
        QCOMPARE(prompt.texts(), QStringList{"Are you sure you want to close without posting data entry?"});
        QCOMPARE(orders.state(), int(dataset::dsInsert));
        QCOMPARE(testsupport::GridTexts(grid, D::ItemField()), QStringList{"ACER00001"});

        AddNonPlantLine(w, {"Terracotta pot", "10 in", "glazed"}, "3", "4.5");   // 13.50
        AddLine(w, "ACER00002", "3");   // base 110 reaches level B: 3 x 15.00
        AddLine(w, "ACER00003", "2");   // 2 x 11.00
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" | ")));
        // The line still being entered stays last until it is posted.
        QCOMPARE(testsupport::GridTexts(grid, D::ItemField()), (QStringList{"ACER00001", "ACER00002", pot, "ACER00003"}));
        QCOMPARE(testsupport::GridTexts(grid, D::CategoryField()), (QStringList{"Plant", "Plant", "Non-Plant", "Plant"}));
        QCOMPARE(testsupport::GridTexts(grid, D::CalcDescriptionField()).value(2), QString("Terracotta pot 10 in glazed"));
        QCOMPARE(w.Label_Subtotal->text(), QLocale().toString(130.5, 'f', 2));
        // The pot has no stock to fall short of; 10.00 is now above the
        // level the plants' base amount (134.00) reaches (B, 8.00); 15.00
        // is B's own price.
        const int countColumn = grid->columnOfField(D::CountField());
        QVERIFY(!grid->model()->index(2, countColumn).data(Qt::ForegroundRole).isValid());
        QCOMPARE(CellGround(w, 0, D::PriceField()), QColor(166, 202, 240));
        QCOMPARE(CellGround(w, 1, D::PriceField()), QColor());
        QCOMPARE(CellGround(w, 2, D::PriceField()), QColor());

        // By amount, then the other way round; the mark follows.
        testsupport::ClickGridTitle(grid, D::CalcExtendedField());
        QCOMPARE(testsupport::GridTexts(grid, D::ItemField()), (QStringList{pot, "ACER00003", "ACER00002", "ACER00001"}));
        testsupport::ClickGridTitle(grid, D::CalcExtendedField());
        QCOMPARE(testsupport::GridTexts(grid, D::ItemField()), (QStringList{"ACER00001", "ACER00002", "ACER00003", pot}));
        QCOMPARE(grid->titleImage(D::CalcExtendedField()), 2);
        QCOMPARE(grid->titleImage(D::ItemField()), -1);

        // Level C for the whole order from the first line's price: every
        // plant line moves, however the lines re-sort as their amounts drop;
        // the pot has no level and keeps its price.
        grid->setCurrentIndex(grid->model()->index(0, grid->columnOfField(D::PriceField())));
        ApplyLevelToOrder(w, "C");
        QCOMPARE(LinePrices(w), (QStringList{"ACER00002=12.00", "ACER00001=6.00", "ACER00003=9.00", pot + "=4.50"}));
        QCOMPARE(w.Label_Subtotal->text(), QLocale().toString(97.5, 'f', 2));
        QCOMPARE(CellGround(w, 1, D::PriceField()), QColor(255, 128, 192));

        // 150 % is refused as the field is left; nothing negative shows.
        TypeInto(w.wwDBEdit_DiscountPrcnt, "150");
        QTest::mouseClick(w.wwDBEdit_ShippingAmt, Qt::LeftButton);
        QCOMPARE(errors, QStringList{"Discount Percent must lie between 0 and 100."});
        QVERIFY(orders.fieldByName(M::DiscountPercentField())->isNull());
        QCOMPARE(w.wwDBEdit_TotalAmt->text(), QLocale().toString(97.5, 'f', 2));
        // ... and corrected where it was typed.
        QTRY_VERIFY(w.wwDBEdit_DiscountPrcnt->hasFocus());
        errors.clear();
        w.wwDBEdit_DiscountPrcnt->selectAll();
        QTest::keyClicks(w.wwDBEdit_DiscountPrcnt, "10");
        QTest::mouseClick(w.wwDBEdit_ShippingAmt, Qt::LeftButton);
        QCOMPARE(w.wwDBEdit_TotalAmt->text(), QLocale().toString(87.75, 'f', 2));

        prompt.answer(true);
        ClickNavigator(w, DBNavigator::Post);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" | ")));
        QCOMPARE(orders.state(), int(dataset::dsBrowse));
        QVERIFY(w.BitBtn_Delete->isEnabled());
        const QString entry = orders.fieldByName(M::EntryDateField())->displayText();
        QVERIFY(!entry.isEmpty());
        QCOMPARE(w.fcLabel_EntryStamp->text(), entry);
        QCOMPARE(w.fcLabel_ModifiedStamp->text(), orders.fieldByName(M::ModifyDateField())->displayText());
        // In the program's date format, to the second, and whole on screen.
        QCOMPARE(entry, orders.fieldByName(M::EntryDateField())
                            ->asDateTime()
                            .toString(dataset::Field::defaultDateFormat() + QStringLiteral(" HH:mm:ss")));
        for (const QLabel *stamp : {static_cast<QLabel *>(w.fcLabel_EntryStamp), static_cast<QLabel *>(w.fcLabel_ModifiedStamp)})
            QVERIFY2(stamp->contentsRect().width() >= stamp->fontMetrics().horizontalAdvance(stamp->text()),
                     qPrintable(stamp->text()));

        // A second order; back on the first, its lines are still by amount.
        ClickNavigator(w, DBNavigator::Insert);
        AddLine(w, "ACER00004", "1");
        prompt.answer(true);
        ClickNavigator(w, DBNavigator::Post);
        QCOMPARE(testsupport::GridTexts(grid, D::ItemField()), QStringList{"ACER00004"});
        widgets::DBGrid *orderGrid = w.wwDBGrid_Order;
        QTest::mouseClick(orderGrid->viewport(), Qt::LeftButton, {},
                          orderGrid->visualRect(orderGrid->model()->index(0, 0)).center());
        QCOMPARE(orders.fieldByName(M::KeyField())->asInteger(), 1);
        QCOMPARE(testsupport::GridTexts(grid, D::ItemField()), (QStringList{"ACER00002", "ACER00001", "ACER00003", pot}));
        QCOMPARE(grid->titleImage(D::CalcExtendedField()), 2);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" | ")));
    });
    // Keys in the order shown at the save; the pot reserves nothing.
    const auto sorted = [](QStringList rows) {
        rows.sort();
        return rows;
    };
    QCOMPARE(sorted(m_fixture.rows("CUSTOMER_ORDER_DETAIL",
                                   {"cstmr_ord_key", "cstmr_ord_det_key", "cstmr_ord_det_item",
                                    "cstmr_ord_det_item_category", "cstmr_ord_det_count", "cstmr_ord_det_price"})),
             (QStringList{"1|0|ACER00002|Plant|3|12", "1|1|ACER00001|Plant|5|6", "1|2|ACER00003|Plant|2|9",
                          "1|3|" + pot + "|Non-Plant|3|4.5", "2|0|ACER00004|Plant|1|7"}));
    QCOMPARE(m_fixture.rows("CUSTOMER_ORDER_DETAIL",
                            {"cstmr_ord_det_item_desc", "cstmr_ord_det_nonplant_name", "cstmr_ord_det_nonplant_size",
                             "cstmr_ord_det_nonplant_other", "cstmr_ord_det_plant_name"})
                 .filter(QRegularExpression("^Terracotta")),
             QStringList{"Terracotta pot 10 in glazed|Terracotta pot|10 in|glazed|"});
    QCOMPARE(sorted(m_fixture.rows("PLANT_REQUEST", {"cstmr_ord_key", "cstmr_ord_det_item"})),
             (QStringList{"1|ACER00001", "1|ACER00002", "1|ACER00003", "2|ACER00004"}));
    QCOMPARE(sorted(m_fixture.rows("CUSTOMER_ORDER", {"cstmr_ord_key", "cstmr_ord_discnt_amt", "cstmr_ord_total_amt"})),
             (QStringList{"1|9.75|87.75", "2|0|7"}));

    m_fixture.reopen();
    prompt.clear();
    WithOrderWindow([&](TForm_Order &w) {
        widgets::DBGrid *grid = w.wwDBGrid_OrderItems;
        QCOMPARE(LinePrices(w), (QStringList{"ACER00001=6.00", "ACER00002=12.00", "ACER00003=9.00", pot + "=4.50"}));
        QCOMPARE(testsupport::GridTexts(grid, D::CategoryField()).last(), QString("Non-Plant"));
        QCOMPARE(testsupport::GridTexts(grid, D::CalcDescriptionField()).last(), QString("Terracotta pot 10 in glazed"));
        QCOMPARE(w.Label_Subtotal->text(), QLocale().toString(97.5, 'f', 2));
        QVERIFY(!grid->model()->index(3, grid->columnOfField(D::CountField())).data(Qt::ForegroundRole).isValid());
        QVERIFY(!w.fcLabel_EntryStamp->text().isEmpty());
    });
    QCOMPARE(prompt.texts(), QStringList{});
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" | ")));
}

void OrderWindowTest::levelReachesEveryLineUnderAnySort_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("clicks");
    QTest::newRow("item") << QString() << 0;
    QTest::newRow("price ascending") << TDataModule_CUSTOMERORDERDETAIL::PriceField() << 1;
    QTest::newRow("price descending") << TDataModule_CUSTOMERORDERDETAIL::PriceField() << 2;
    QTest::newRow("amount descending") << TDataModule_CUSTOMERORDERDETAIL::CalcExtendedField() << 2;
    QTest::newRow("description descending") << TDataModule_CUSTOMERORDERDETAIL::CalcDescriptionField() << 2;
}

// Lines priced 10, 20 and 12, sorted by a title, all moved to level C
// (6, 12, 9): a line that re-sorts as its price changes never makes the
// walk pass over another.
void OrderWindowTest::levelReachesEveryLineUnderAnySort()
{
    using D = TDataModule_CUSTOMERORDERDETAIL;
    QFETCH(QString, title);
    QFETCH(int, clicks);
    m_fixture.prepare(false, Customer + Priced);
    ScriptedPrompt prompt;
    WithOrderWindow([&](TForm_Order &w) {
        for (const char *item : {"ACER00001", "ACER00002", "ACER00003"})
            AddLine(w, item, "1");
        widgets::DBGrid *grid = w.wwDBGrid_OrderItems;
        for (int i = 0; i < clicks; ++i)
            testsupport::ClickGridTitle(grid, title);
        grid->setCurrentIndex(grid->model()->index(0, grid->columnOfField(D::PriceField())));
        ApplyLevelToOrder(w, "C");
        QStringList prices = LinePrices(w);
        prices.sort();
        QCOMPARE(prices, (QStringList{"ACER00001=6.00", "ACER00002=12.00", "ACER00003=9.00"}));
        QCOMPARE(w.Label_Subtotal->text(), QLocale().toString(27.0, 'f', 2));
        prompt.answer(true);
        QTest::mouseClick(w.BitBtn_Close, Qt::LeftButton);
    });
}

int runOrderWindowTests(int argc, char **argv)
{
    OrderWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_orderwindow.moc"
