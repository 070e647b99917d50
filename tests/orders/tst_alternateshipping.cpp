// The alternate shipping dialog on real embedded databases in both data
// stores, driven by mouse clicks and typing: a row only once something was
// changed, flags never touched left empty, Close discarding, the enable
// rules of the check boxes.
#include "orderstests.h"
#include "plants/plantsfixture.h"
#include "tablemodules/fakewindow.h"

#include "global/applicationglobal.h"
#include "orders/datamodule_customerorder.h"
#include "orders/windows/form_orderalternateshipping.h"
#include "parties/datamodule_customer.h"
#include "platform/dataset/clientdataset.h"
#include "settings/datamodule_customerorderuser.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using plantstests::AddDataStoreRows;
using plantstests::PlantsFixture;

namespace {

// Order 5 starts without an address row, so applying must create one. Order 6 has a row with only
// the "other" flag set; its remaining flags are null.
const QStringList Orders = {
    "insert into customer (cstmr_key, cstmr_business_name) values (1, 'Acme Gardens')",
    "insert into customer_order (cstmr_key, cstmr_ord_key) values (1, 5)",
    "insert into customer_order (cstmr_key, cstmr_ord_key) values (1, 6)",
    "insert into customer_order_address (cstmr_key, cstmr_ord_key, cstmr_ord_add_address_1, "
    "cstmr_ord_add_use_other) values (1, 6, '2 Dock Rd', 'True')",
};

// The order of these columns is the order of the values in the expected row texts, which are
// joined by a bar.
const QStringList AddressColumns = {"cstmr_ord_key", "cstmr_ord_add_last_name", "cstmr_ord_add_address_1",
                                    "cstmr_ord_add_use_name", "cstmr_ord_add_use_other",
                                    "cstmr_ord_add_use_user_defined"};

// The customer is located before the orders are opened, because the order set holds the orders of
// the current customer. The screen code is set first, as the dialog is expected to hand it back
// when it is gone.
void OpenOrder(int order)
{
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeOrder;
    DataModule_CUSTOMER->DataSetOpen();
    QVERIFY(DataModule_CUSTOMER->ClientDataSet().locate("cstmr_key", 1));
    DataModule_CUSTOMERORDER->DataSetOpen();
    QVERIFY(DataModule_CUSTOMERORDER->ClientDataSet().locate("cstmr_ord_key", order));
}

} // namespace

// Qt Test runs each test once per row of the function with the same name plus _data, and calls
// cleanup after each of those runs.
class AlternateShippingTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void typedAddressIsStoredOnApply_data();
    void typedAddressIsStoredOnApply();
    void closeKeepsNoRow_data();
    void closeKeepsNoRow();

private:
    // Shared by all the tests: prepare fills a store for one run and cleanup finishes with it.
    PlantsFixture m_fixture;
};

void AlternateShippingTest::initTestCase()
{
    QString reason;
    // A skip in initTestCase skips the whole class, so a machine that cannot run the databases
    // reports the reason instead of failures.
    if (!m_fixture.ready(&reason))
        QSKIP(qPrintable(reason));
}

void AlternateShippingTest::cleanup()
{
    m_fixture.finish();
}

void AlternateShippingTest::typedAddressIsStoredOnApply_data()
{
    AddDataStoreRows();
}

void AlternateShippingTest::typedAddressIsStoredOnApply()
{
    // True selects the briefcase store, false the server.
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, Orders);
    OpenOrder(5);
    {
        // The inner block destroys the dialog before the screen code and the stored rows are
        // checked.
        TForm_OrderAlternateShipping dialog(nullptr, "5");
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QString("Alternate Shipping - 5"));
        QCOMPARE(ApplicationGlobal::ActiveScreenCode, ApplicationGlobal::ScreenCodeAlternateShipping);
        QVERIFY(!dialog.BitBtn_Apply->isEnabled());

        QLineEdit *line1 = dialog.AddressEdits.at(0);
        QTest::mouseClick(line1, Qt::LeftButton);
        QTest::keyClicks(line1, "9 Quai d'Orsay");
        QVERIFY(dialog.BitBtn_Apply->isEnabled());
        QTest::mouseClick(dialog.NameEdits.at(1), Qt::LeftButton);
        QTest::keyClicks(dialog.NameEdits.at(1), "M");
        // The umlaut travels as the event's text under an unknown key code, so no key has to be
        // found for it. With the calls around it the edit receives "Müller".
        QTest::sendKeyEvent(QTest::Click, dialog.NameEdits.at(1), Qt::Key_unknown, QStringLiteral("ü"), Qt::NoModifier);
        QTest::keyClicks(dialog.NameEdits.at(1), "ller");
        // Checking "Use Customer Name" disables the names; they are kept.
        QTest::mouseClick(dialog.CheckBox_UseName, Qt::LeftButton,  {}, QPoint(4, dialog.CheckBox_UseName->height() / 2));
        QVERIFY(dialog.CheckBox_UseName->isChecked());
        QVERIFY(!dialog.NameEdits.at(1)->isEnabled());
        // The name flag governs the name edits only; the address stays open to typing.
        QVERIFY(dialog.AddressEdits.at(0)->isEnabled());
        QDir().mkpath("/work/shots");
        // The picture is for looking at; no check depends on it.
        dialog.grab().save("/work/shots/order_alternate_shipping.png");
        QTest::mouseClick(dialog.BitBtn_Apply, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
    }
    QCOMPARE(ApplicationGlobal::ActiveScreenCode, ApplicationGlobal::ScreenCodeOrder);
    // The disabled name is still stored. The two flags that were not clicked stay null rather than
    // False, and order 6 keeps its row unchanged.
    QCOMPARE(m_fixture.rows("CUSTOMER_ORDER_ADDRESS", AddressColumns, true),
             (QStringList{"5|Müller|9 Quai d'Orsay|True|<NULL>|<NULL>", "6|<NULL>|2 Dock Rd|<NULL>|True|<NULL>"}));

    // Opened again, the dialog shows what was stored.
    OpenOrder(5);
    TForm_OrderAlternateShipping again(nullptr, "5");
    QCOMPARE(again.AddressEdits.at(0)->text(), QString("9 Quai d'Orsay"));
    QVERIFY(again.CheckBox_UseName->isChecked());
    // A null flag shows as unchecked.
    QVERIFY(!again.CheckBox_UseOther->isChecked());
    again.reject();
}

void AlternateShippingTest::closeKeepsNoRow_data()
{
    AddDataStoreRows();
}

// Closing without a change leaves no row; closing after typing discards
// what was typed; an order's stored flag shows and disables its edits.
void AlternateShippingTest::closeKeepsNoRow()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, Orders);
    OpenOrder(5);
    {
        TForm_OrderAlternateShipping dialog(nullptr, "5");
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Nothing was typed, so order 5 must still have no row at the end.
        QTest::mouseClick(dialog.CloseBtn, Qt::LeftButton);
    }
    OpenOrder(6);
    {
        TForm_OrderAlternateShipping dialog(nullptr, "6");
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The stored flag must disable the address as soon as the dialog opens, without a click.
        QVERIFY(dialog.CheckBox_UseOther->isChecked());
        QVERIFY(!dialog.AddressEdits.at(0)->isEnabled());
        // The click lands 4 pixels from the left edge, on the box itself, since the widget's
        // centre may lie beyond its label. Unchecking enables the address edits, so the typing
        // that follows is a real change for Close to discard.
        QTest::mouseClick(dialog.CheckBox_UseOther, Qt::LeftButton, {}, QPoint(4, dialog.CheckBox_UseOther->height() / 2));
        QTest::keyClicks(dialog.AddressEdits.at(0), "changed");
        QTest::mouseClick(dialog.CloseBtn, Qt::LeftButton);
    }
    // One row proves both halves: none was added for order 5, and order 6 has neither the typed
    // text nor the cleared flag.
    QCOMPARE(m_fixture.rows("CUSTOMER_ORDER_ADDRESS", AddressColumns, true),
             QStringList{"6|<NULL>|2 Dock Rd|<NULL>|True|<NULL>"});
}

// Returns Qt Test's result, which is zero when everything passed; main adds it to those of the
// other classes.
int runAlternateShippingTests(int argc, char **argv)
{
    AlternateShippingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_alternateshipping.moc"
