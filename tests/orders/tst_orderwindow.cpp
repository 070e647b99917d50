// The order window opened from the customer window's Order button, driven
// by mouse clicks and typing on embedded databases in both data stores: an
// order taken with its lines, discount, tax and shipping, posted after the
// question, there again with its total when the window is opened anew; the
// questions before an edited order is left or the window closed; Print
// without a registered report; Alt. Shipping opening its dialog.
#include "fakeorderlines.h"
#include "orderstests.h"
#include "plants/plantsfixture.h"

#include "app/global/applicationglobal.h"
#include "orders/datamodule_customerorder.h"
#include "orders/salesorderprint.h"
#include "orders/windows/form_order.h"
#include "orders/windows/form_orderalternateshipping.h"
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

#include <QDir>
#include <QLabel>
#include <QPushButton>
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

} // namespace

class OrderWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void takeAnOrderAndOpenItAgain_data();
    void takeAnOrderAndOpenItAgain();
    void leavingAnEditedOrderAsks();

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

int runOrderWindowTests(int argc, char **argv)
{
    OrderWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_orderwindow.moc"
