// The sales order: its data views over the reporting copies (only the
// printed order's lines, the sold-to and ship-to blocks, the line amounts),
// the PDF of a two-page order, and the clean-up after every run, in both
// data stores.
#include "orders/salesorderprint.h"
#include "parties/datamodule_customer.h"
#include "parties/datamodule_customeraddress.h"
#include "orders/datamodule_customerorderaddress.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/field.h"
#include "platform/report/dataview.h"
#include "plants/plantsfixture.h"
#include "reports/reportmodule_application.h"
#include "reports/reportmodule_business.h"
#include "reports/reportmodule_customer.h"
#include "reports/reportmodule_customerorder.h"
#include "reports/reportmodule_reports.h"
#include "reports/salesorderlines.h"
#include "settings/datamodule_businessuser.h"
#include "settings/datamodule_customeruser.h"
#include "support/scriptedprompt.h"

#include <QImage>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "support/pdftext.h"

using plantstests::AddDataStoreRows;

namespace {

// Builds the SQL statements that each test hands to the fixture's prepare(). A test appends its
// own updates, deletes and inserts with <<, after these rows, because they change or extend what
// is stored here. Address ids are 0 for mailing, 1 for shipping and 2 for other. Order 100 has an
// alternate ship-to address, order 101 has none, and order 102 belongs to the second customer.
QStringList Nursery()
{
    // Several rows are here to be left out of a print: the Motto, the Notes, the blank Phone,
    // 'Ignored Name' and the lines of orders 101 and 102. Detail key 1 occurs in all three orders,
    // so a view that filtered by that key alone would pick up foreign lines. Changing a value here
    // means changing the expected texts in the tests.
    QStringList s{
        "insert into business (business_key, business_name, business_address1, business_address2, business_city, "
        "business_state, business_zip, business_country) values (1, 'Green Acres Nursery', '10 Farm Rd', '', "
        "'Riverton', 'OR', '97000', '')",
        "insert into business_user values (1, 'Phone', '555-0100')",
        "insert into business_user values (1, 'Motto', 'Grow well')",
        "insert into customer (cstmr_key, cstmr_business_name, cstmr_last_name, cstmr_first_name) "
        "values (1, 'Acme Gardens', '', '')",
        "insert into customer (cstmr_key, cstmr_business_name, cstmr_last_name, cstmr_first_name) "
        "values (2, '', 'Jones', 'Bob')",
        "insert into customer_address values (1, 0, '1 Main St', '', 'Springfield', 'IL', '62701', 'USA', 0)",
        "insert into customer_address values (1, 1, '2 Dock Rd', '', 'Shelbyville', 'IL', '62565', 'USA', 0)",
        "insert into customer_address values (1, 2, '3 Other Way', 'Unit 4', 'Ogden', 'UT', '84401', '', 0)",
        // Bob has no Other address: his shipping row is his last one.
        "insert into customer_address values (2, 0, '9 Elm St', '', 'Capital', 'IL', '62702', 'USA', 0)",
        "insert into customer_address values (2, 1, '8 Barn Ln', '', 'Capital', 'IL', '62702', 'USA', 0)",
        "insert into customer_user values (1, 'E-Mail', 'ann@acme.example')",
        "insert into customer_user values (1, 'Fax #', '555-0199')",
        "insert into customer_user values (1, 'Notes', 'not printed')",
        "insert into customer_user values (1, 'Phone', ' ')",
        "insert into customer_user values (2, 'Phone', '555-0222')",
        "insert into customer_order (cstmr_key, cstmr_ord_key, cstmr_ord_discnt_amt, cstmr_ord_shipping_amt, "
        "cstmr_ord_sale_tax_amt, cstmr_ord_total_amt, cstmr_ord_terms, cstmr_ord_po, cstmr_ord_blob) values "
        "(1, 100, 10, 12.5, 3.25, 4145.75, 'Net 30', 'PO-77', '<p>Deliver to the <b>back</b> gate.</p>')",
        "insert into customer_order (cstmr_key, cstmr_ord_key) values (1, 101)",
        "insert into customer_order (cstmr_key, cstmr_ord_key) values (2, 102)",
        "insert into customer_order_address values (1, 100, 'Ignored Name', 'Ig', 'Nored', 'Dock 5', '', "
        "'Portland', 'OR', '97201', 'USA', 'True', 'False', 'False')",
        "insert into customer_order_address_user values (1, 100, 'Mobile Phone', '555-0300')",
        "insert into customer_order_address_user values (1, 100, 'Gate code', '1234')",
        "insert into customer_order_address values (2, 102, 'Bob''s Barn', '', '', '', '', '', '', '', '', "
        "'False', 'True', 'True')",
        "insert into customer_order_detail (cstmr_key, cstmr_ord_key, cstmr_ord_det_key, cstmr_ord_det_item, "
        "cstmr_ord_det_item_desc, cstmr_ord_det_price, cstmr_ord_det_count) values (1, 101, 1, 'OTHER-1', 'Not this order', 5, 1)",
        "insert into customer_order_detail (cstmr_key, cstmr_ord_key, cstmr_ord_det_key, cstmr_ord_det_item, "
        "cstmr_ord_det_item_desc, cstmr_ord_det_price, cstmr_ord_det_count) values (2, 102, 1, 'JONES-1', 'Nor this', 7, 2)",
    };
    // Order 100: 45 lines, line i costs 1.3333 * i (the first: 3 x 1.3333 = 4.00).
    for (int i = 1; i <= 45; ++i)
        s << QStringLiteral("insert into customer_order_detail (cstmr_key, cstmr_ord_key, cstmr_ord_det_key, "
                            "cstmr_ord_det_item, cstmr_ord_det_item_desc, cstmr_ord_det_price, cstmr_ord_det_count) "
                            "values (1, 100, %1, 'ITEM-%2', 'Plant number %1', %3, 3)")
                 .arg(i)
                 .arg(i, 3, 10, QLatin1Char('0'))
                 .arg(QStringLiteral("1.3333 * %1").arg(i));
    // The prices of order 100 went in as expressions such as 1.3333 * 2, so the database does the
    // multiplication and the amounts have four decimals before they are rounded.
    return s;
}

// What a run showed in the preview, read while the report modules lived.
struct Seen {
    // Counts how often the preview opened since the last print() began. It stays 0 when the print
    // fails before it gets that far, which failuresCleanUp relies on.
    int runs = 0;
    // A copy of the printed document, so that the tests can write it as a PDF or look through its
    // drawing operations after the report modules are gone.
    report::Document document;
    QStringList orderColumns, lineColumns;
    QStringList lineItems;
    // The amounts as the report's plain text, for instance "4.00", so the tests check the rounding
    // and the two decimals together.
    QStringList amounts;
    // Each block is split at its line breaks. A block ends with a break, so its list ends with an
    // empty string: four printed lines give five entries.
    QStringList shipTo, shipToUser, soldTo, soldToUser;
    QString businessAddress, businessUser, calculatedName, notes;
    // Row counts of the three views by kind of address and of the view over the customer's
    // addresses together.
    int mailing = 0, shipping = 0, other = 0, allAddresses = 0;
};

// Counts by walking the view from its first row to its end. The view is left at the end, so a
// caller that wants values afterwards has to call first() again.
int rowsOf(report::DataView &view)
{
    int n = 0;
    for (view.first(); !view.eof(); view.next())
        ++n;
    return n;
}

} // namespace

// Each test follows the same path: prepare() fills a data store, print() runs the real sales order
// print, and the preview opener set in initTestCase copies what the report modules show into
// m_seen. The tests then compare m_seen, or the PDF written from its document, and most finish
// with verifyCleanedUp(). The copying has to happen inside the opener, because the modules no
// longer exist once the print returns.
class TestSalesOrder : public QObject {
    Q_OBJECT

    plantstests::PlantsFixture m_fixture;
    // Owns the application report module for the whole test case. The global
    // ReportModule_Application points to the same object, so it must not outlive this holder.
    std::unique_ptr<TReportModule_Application> m_holder;
    // Filled by the preview opener and emptied by print(), so it describes the latest print alone.
    Seen m_seen;

    void print(int customer, int order)
    {
        // Emptied before the print, not after it: if Print() throws, the tests must find zero runs
        // and no lines rather than the results of the print before.
        m_seen = Seen();
        SalesOrderPrint::Print(customer, order);
    }

    // Every copy empty, every report module gone, the order's shipping rows closed.
    void verifyCleanedUp()
    {
        // QVERIFY returns from this helper when it fails, not from the test that called it. The
        // failure is still recorded, but the calling test goes on with its next statement.
        QVERIFY(!ReportModule_BUSINESS && !ReportModule_BUSINESSUSER && !ReportModule_CUSTOMER);
        QVERIFY(!ReportModule_CUSTOMERUSER && !ReportModule_CUSTOMERADDRESS && !ReportModule_CUSTOMERORDER);
        QVERIFY(!ReportModule_CUSTOMERORDERDETAIL);
        // An empty list of field definitions shows that a copy lost its structure as well as its
        // rows, which a row count of zero would not show.
        QVERIFY(DataModule_CUSTOMER->kbmMemTable_CustomerRpt.fieldDefs().isEmpty());
        QVERIFY(DataModule_CUSTOMERADDRESS->kbmMemTable_CustomerAddressRpt.fieldDefs().isEmpty());
        QVERIFY(DataModule_CUSTOMERUSER->ReportingProxy().fieldDefs().isEmpty());
        QVERIFY(DataModule_BUSINESSUSER->ReportingProxy().fieldDefs().isEmpty());
        // This holds only where the test itself left the shipping rows closed before printing. A
        // test that opens them first must not call this helper afterwards, since a print leaves
        // them open in that case.
        QVERIFY(!DataModule_CUSTOMERORDERADDRESS->ClientDataSet().isActive());
        // The views are also found by name, so a name that stayed registered would outlast the
        // module that held the view.
        QVERIFY(!report::ViewRegistry::find(QStringLiteral("RvDataSetConnection_CustomerOrder")));
    }

private slots:
    void initTestCase()
    {
        QString reason;
        // A skip in initTestCase skips the tests of the whole class, so none of them has to ask
        // again whether the data stores are available.
        if (!m_fixture.ready(&reason))
            QSKIP(qPrintable(reason));
        m_holder = std::make_unique<TReportModule_Application>();
        // Set before any print, because failuresCleanUp, for one, reaches the module through this
        // global and not through m_holder.
        ReportModule_Application = m_holder.get();
        // The layout is taken from the source tree, so the tests print with the project's own
        // layout. failuresCleanUp reads this path back and restores it after trying others.
        m_holder->RvProject_Application.setProjectFile(QStringLiteral(VERDANTA_SOURCE_DIR "/src/reports/layouts/VERDANTA.rav"));
        // SalesOrderPrint::Print depends on this registration; cleanupTestCase takes it back by
        // registering an empty handler.
        TReportModule_Reports::RegisterSalesOrderPrint();
        // Stands in for the preview window. It runs in the middle of a print, while the report
        // modules and their views are still filled, and reads each value the tests need. It
        // captures this, so it must be removed before the test object goes.
        TReportModule_Application::SetPreviewOpener([this](const report::Document &document, TReportModule_Application &) {
            Seen &s = m_seen;
            ++s.runs;
            s.document = document;
            auto &order = ReportModule_CUSTOMERORDER->RvDataSetConnection_CustomerOrder;
            s.orderColumns = order.columns();
            // A view has to be placed on a row before value() is read. The order view is read from
            // its first row alone.
            order.first();
            // The split keeps empty parts, so a missing or doubled line break in a block shows up
            // as a different list.
            s.soldTo = order.value(QStringLiteral("CSTMR_ORD_SOLD_TO_ADDRESS")).toString().split(QStringLiteral("\r\n"));
            s.soldToUser = order.value(QStringLiteral("CSTMR_ORD_SOLD_TO_USER_DEFINED")).toString().split(QStringLiteral("\r\n"));
            s.shipTo = order.value(QStringLiteral("CSTMR_ORD_SHIP_TO_ADDRESS")).toString().split(QStringLiteral("\r\n"));
            s.shipToUser = order.value(QStringLiteral("CSTMR_ORD_SHIP_TO_USER_DEFINED")).toString().split(QStringLiteral("\r\n"));
            s.notes = order.value(QStringLiteral("CSTMR_ORD_NOTES_TEXT")).toString();
            auto &lines = ReportModule_CUSTOMERORDERDETAIL->RvDataSetConnection_CustomerOrderDetail;
            s.lineColumns = lines.columns();
            // The lines are collected in the view's own order, which lets a test check the
            // sequence as well as the set of items.
            for (lines.first(); !lines.eof(); lines.next()) {
                s.lineItems << lines.value(QStringLiteral("cstmr_ord_det_item")).toString();
                s.amounts << report::plainText(lines.value(QStringLiteral("CSTMR_ORD_DET_CALCULATED_AMOUNT")));
            }
            auto &business = ReportModule_BUSINESS->RvDataSetConnection_Business;
            business.first();
            s.businessAddress = business.value(QStringLiteral("BUSINESS_ADDRESS")).toString();
            auto &businessUser = ReportModule_BUSINESSUSER->RvDataSetConnection_BusinessUser;
            businessUser.first();
            s.businessUser = businessUser.value(QStringLiteral("business_user_defined")).toString();
            auto &customer = ReportModule_CUSTOMER->RvDataSetConnection_Customer;
            customer.first();
            s.calculatedName = customer.value(QStringLiteral("CSTMR_CALCULATED_NAME")).toString();
            // These are four separate views. For the first customer the expected counts are 1, 1,
            // 1 and 3, which shows that the three filtered views do not narrow the one over the
            // addresses together.
            s.mailing = rowsOf(ReportModule_CUSTOMERADDRESS->RvDataSetConnection_CustomerAddressMailing);
            s.shipping = rowsOf(ReportModule_CUSTOMERADDRESS->RvDataSetConnection_CustomerAddressShipping);
            s.other = rowsOf(ReportModule_CUSTOMERADDRESS->RvDataSetConnection_CustomerAddressOther);
            s.allAddresses = rowsOf(ReportModule_CUSTOMERADDRESS->RvDataSetConnection_CustomerAddress);
        });
    }
    void cleanupTestCase()
    {
        // Both hooks are emptied here. The opener holds a pointer to this object, and a print
        // after this point would otherwise write into it.
        SalesOrderPrint::Register({});
        TReportModule_Application::SetPreviewOpener({});
        m_fixture.finish();
        // The module itself is destroyed later, with m_holder, so the global is cleared first and
        // does not point to a deleted object.
        ReportModule_Application = nullptr;
    }

    // Adds the rows that run the test once for each data store; the test fetches the choice as
    // "briefcase".
    void dataViewsShowOnlyThePrintedOrder_data() { AddDataStoreRows(); }
    void dataViewsShowOnlyThePrintedOrder();
    void shipToWithAndWithoutAlternateAddress_data();
    void shipToWithAndWithoutAlternateAddress();
    void pdfOfATwoPageOrder();
    void sixLineAddressesFitTheirBoxes();
    void addressBlocksPrintWhole();
    void termsAndPoOnlyWhenHeld_data();
    void termsAndPoOnlyWhenHeld();
    void failuresCleanUp_data() { AddDataStoreRows(); }
    void failuresCleanUp();
    void headerFollowsThePrintoutOption_data();
    void headerFollowsThePrintoutOption();
};

// Prints twice from one preparation. The first print starts with the datasets closed and checks
// the views in detail; the second starts with two of them open and checks that they stay open.
void TestSalesOrder::dataViewsShowOnlyThePrintedOrder()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, Nursery());
    print(1, 100);
    QCOMPARE(m_seen.runs, 1);
    QCOMPARE(m_seen.lineItems.size(), 45);
    // Comparing by position proves the order of the lines too: index 0 has to be ITEM-001 and
    // index 44 ITEM-045.
    for (int i = 0; i < 45; ++i)
        QCOMPARE(m_seen.lineItems[i], QStringLiteral("ITEM-%1").arg(i + 1, 3, 10, QLatin1Char('0')));
    // 3 x 1.3333 = 3.9999 -> 4.00; 3 x 2.6666 = 7.9998 -> 8.00; 3 x 13.333 = 39.999 -> 40.00
    QCOMPARE(m_seen.amounts.value(0), QStringLiteral("4.00"));
    QCOMPARE(m_seen.amounts.value(1), QStringLiteral("8.00"));
    QCOMPARE(m_seen.amounts.value(9), QStringLiteral("40.00"));
    // The computed columns follow the dataset's own, in upper case and in order.
    QCOMPARE(m_seen.lineColumns.last(), QStringLiteral("CSTMR_ORD_DET_CALCULATED_AMOUNT"));
    QCOMPARE(m_seen.lineColumns.first().toLower(), QStringLiteral("cstmr_key"));
    // Takes the last five names, so the dataset may gain columns of its own without breaking this
    // check, while a sixth computed column or a changed order fails it.
    const QStringList tail = m_seen.orderColumns.mid(m_seen.orderColumns.size() - 5);
    QCOMPARE(tail, (QStringList{"CSTMR_ORD_SOLD_TO_ADDRESS", "CSTMR_ORD_SOLD_TO_USER_DEFINED", "CSTMR_ORD_SHIP_TO_ADDRESS",
                                "CSTMR_ORD_SHIP_TO_USER_DEFINED", "CSTMR_ORD_NOTES_TEXT"}));
    // The dataset's own names are compared in lower case, so their spelling in capitals or not
    // makes no difference here.
    QCOMPARE(m_seen.orderColumns.first().toLower(), QStringLiteral("cstmr_key"));
    // Business address: empty line 2 and country are left out.
    QCOMPARE(m_seen.businessAddress, QStringLiteral("10 Farm Rd\r\nRiverton OR  97000\r\n"));
    // The Motto row is stored for the same business but does not appear: the block holds the phone
    // line and its line break, nothing more.
    QCOMPARE(m_seen.businessUser, QStringLiteral("Phone: 555-0100\r\n"));
    QCOMPARE(m_seen.calculatedName, QStringLiteral("Acme Gardens"));
    // Sold to: one name line (a business name, no personal names), the
    // mailing address; contact lines E-Mail and Fax #, not Notes nor a blank Phone.
    QCOMPARE(m_seen.soldTo, (QStringList{"Acme Gardens", "1 Main St", "Springfield IL  62701", "USA", ""}));
    QCOMPARE(m_seen.soldToUser, (QStringList{"E-Mail: ann@acme.example", "Fax #: 555-0199", ""}));
    // The stored note is HTML, '<p>Deliver to the <b>back</b> gate.</p>'. The text column holds it
    // without the tags.
    QCOMPARE(m_seen.notes, QStringLiteral("Deliver to the back gate."));
    QCOMPARE(m_seen.mailing, 1);
    QCOMPARE(m_seen.shipping, 1);
    QCOMPARE(m_seen.other, 1);
    QCOMPARE(m_seen.allAddresses, 3);
    verifyCleanedUp();
    // Closed modules were opened for the print and closed again; an open
    // customer list is left on the printed order's customer.
    QVERIFY(!DataModule_CUSTOMER->ClientDataSet().isActive());
    // From here on both datasets are opened by the test, so the print has to leave them open. That
    // is why verifyCleanedUp() is not called after the second print.
    DataModule_CUSTOMER->DataSetOpen();
    DataModule_CUSTOMERORDERADDRESS->DataSetOpen();
    print(2, 102);
    QCOMPARE(m_seen.lineItems, QStringList{"JONES-1"});
    QVERIFY(DataModule_CUSTOMER->ClientDataSet().isActive());
    QVERIFY(DataModule_CUSTOMERORDERADDRESS->ClientDataSet().isActive());
    QCOMPARE(DataModule_CUSTOMER->ClientDataSet().fieldByName("cstmr_key")->asInteger(), 2);
}

// Adds five cases for each data store, ten rows in all. The values of a row must follow the order
// of the columns, and "changes" holds SQL that runs on top of the Nursery rows.
void TestSalesOrder::shipToWithAndWithoutAlternateAddress_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<int>("customer");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("shipTo");
    QTest::addColumn<QStringList>("shipToUser");
    QTest::addColumn<QStringList>("changes");
    for (const bool briefcase : {false, true}) {
        // Part of each row's name, so that a failure tells which store it came from and the names
        // stay different between the two rounds.
        const char *store = briefcase ? "briefcase" : "server";
        // The customer's name, the order's own address and contact lines.
        QTest::addRow("%s: alternate address, customer's name", store)
            << briefcase << 1 << 100 << QStringList{"Acme Gardens", "Dock 5", "Portland OR  97201", "USA", ""}
            << QStringList{"Mobile Phone: 555-0300", ""} << QStringList();
        // No alternate shipping row: the customer's name, Shipping address
        // and contact lines (not a lone ", " and a blank city line).
        QTest::addRow("%s: no alternate address", store)
            << briefcase << 1 << 101 << QStringList{"Acme Gardens", "2 Dock Rd", "Shelbyville IL  62565", "USA", ""}
            << QStringList{"E-Mail: ann@acme.example", "Fax #: 555-0199", ""} << QStringList();
        // ... and without a Shipping address, the sold-to's (mailing) address.
        QTest::addRow("%s: no alternate address, no Shipping address", store)
            << briefcase << 2 << 102 << QStringList{"Jones, Bob", "9 Elm St", "Capital IL  62702", "USA", ""}
            << QStringList{"Phone: 555-0222", ""}
            << QStringList{"delete from customer_order_address where cstmr_ord_key = 102",
                           "delete from customer_address where cstmr_key = 2 and cstmr_address_id_key = 1"};
        // A Shipping row left blank (the customer window stores all three
        // rows) counts as none.
        QTest::addRow("%s: no alternate address, blank Shipping address", store)
            << briefcase << 2 << 102 << QStringList{"Jones, Bob", "9 Elm St", "Capital IL  62702", "USA", ""}
            << QStringList{"Phone: 555-0222", ""}
            << QStringList{"delete from customer_order_address where cstmr_ord_key = 102",
                           "update customer_address set cstmr_address_1 = '', cstmr_address_city = '', "
                           "cstmr_address_state = '', cstmr_address_zip = '', cstmr_address_country = '' "
                           "where cstmr_key = 2 and cstmr_address_id_key = 1"};
        // The Other address found by its id: Bob has none, so his shipping
        // address (his last row) is not printed in its place.
        QTest::addRow("%s: Other address the customer lacks", store)
            << briefcase << 2 << 102 << QStringList{"Bob's Barn", ""} << QStringList{"Phone: 555-0222", ""}
            << QStringList();
    }
}

// Checks one ship-to block against its row. The "changes" statements are appended last, because
// they delete or blank rows that Nursery() inserts.
void TestSalesOrder::shipToWithAndWithoutAlternateAddress()
{
    QFETCH(bool, briefcase);
    QFETCH(int, customer);
    QFETCH(int, order);
    QFETCH(QStringList, shipTo);
    QFETCH(QStringList, shipToUser);
    QFETCH(QStringList, changes);
    m_fixture.prepare(briefcase, Nursery() << changes);
    print(customer, order);
    QCOMPARE(m_seen.shipTo, shipTo);
    QCOMPARE(m_seen.shipToUser, shipToUser);
    // Order 100 has 45 lines, while orders 101 and 102 have one each. The choice of address must
    // not change which lines are printed.
    QVERIFY(m_seen.lineItems.size() == (order == 100 ? 45 : 1));
    verifyCleanedUp();

    // Order 100 also has an address of its own, 'Dock 5', so this second round shows that the
    // Other address takes its place. The name still comes from the customer, and the empty country
    // gives no line: two name and street lines, 'Unit 4', the city, then the empty end of the
    // list.
    if (order == 100) {
        // The Other address by its id, when the order asks for it.
        m_fixture.prepare(briefcase, Nursery() << "update customer_order_address set cstmr_ord_add_use_other = 'True' "
                                                  "where cstmr_ord_key = 100");
        print(customer, order);
        QCOMPARE(m_seen.shipTo, (QStringList{"Acme Gardens", "3 Other Way", "Unit 4", "Ogden UT  84401", ""}));
    }
}

// Checks the finished PDF by reading its text back, so that pagination and totals are tested as a
// reader of the file would see them. It uses one data store, since the views have been compared in
// both elsewhere.
void TestSalesOrder::pdfOfATwoPageOrder()
{
    m_fixture.prepare(false, Nursery());
    print(1, 100);
    const report::Document &doc = m_seen.document;
    // The count is checked in the document and again in the written file, so a difference between
    // the two points to the PDF writing.
    QCOMPARE(doc.pageCount(), 2);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("order.pdf"));
    doc.writePdf(pdf);
    const QStringList pages = testsupport::PdfPages(pdf);
    QCOMPARE(pages.size(), 2);
    for (int p = 0; p < 2; ++p) {
        QVERIFY(pages[p].contains(QStringLiteral("SALES ORDER")));
        QVERIFY(pages[p].contains(QStringLiteral("Page %1 of 2").arg(p + 1)));
        QVERIFY(pages[p].contains(QStringLiteral("Green Acres Nursery")));
        QVERIFY(pages[p].contains(QStringLiteral("Amount")));   // column headings on each page
    }
    QVERIFY(pages[0].contains(QStringLiteral("Sold To")));
    // Reading text back from a PDF can turn two spaces into one, so either form of the city line
    // is accepted.
    QVERIFY(pages[0].contains(QStringLiteral("Portland OR  97201")) || pages[0].contains(QStringLiteral("Portland OR 97201")));
    const QString all = pages.join(QLatin1Char('\n'));
    // Exactly one occurrence means that no line is lost or repeated at the page break. The padded
    // numbers make this work: unpadded, ITEM-1 would also be found inside ITEM-10.
    for (int i = 1; i <= 45; ++i)
        QCOMPARE(all.count(QStringLiteral("ITEM-%1").arg(i, 3, 10, QLatin1Char('0'))), 1);
    // One foreign line belongs to another order of the same customer, the other to another
    // customer, so a filter on either key alone would be caught.
    QVERIFY(!all.contains(QStringLiteral("OTHER-1")));
    QVERIFY(!all.contains(QStringLiteral("JONES-1")));
    // Line i is 3 x 1.3333i = 4i - 0.0001i, which is 4i to the cent for
    // i < 50: the subtotal is 4 x (1 + ... + 45) = 4,140.00 exactly.
    QCOMPARE(m_seen.amounts.value(44), QStringLiteral("180.00"));
    // In these patterns " +" stands for one or more spaces, because the gap between label and
    // amount is not fixed. The search for "Total" further down is case-sensitive and so cannot
    // match inside "Subtotal".
    QVERIFY2(QRegularExpression(QStringLiteral("Subtotal +4,140\\.00")).match(all).hasMatch(), qPrintable(pages.last()));
    QVERIFY(QRegularExpression(QStringLiteral("Discount +10\\.00")).match(all).hasMatch());
    QVERIFY(QRegularExpression(QStringLiteral("Shipping +12\\.50")).match(all).hasMatch());
    QVERIFY(QRegularExpression(QStringLiteral("Sales Tax +3\\.25")).match(all).hasMatch());
    // The order's total as the order module stored it: 4,140.00 - 10.00 + 12.50 + 3.25.
    QVERIFY(QRegularExpression(QStringLiteral("Total +4,145\\.75")).match(all).hasMatch());
    // The line count and the notes belong to the end of the order, so they are looked for on the
    // last page and not merely somewhere in the text.
    QVERIFY(pages.last().contains(QStringLiteral("45 line(s)")));
    QVERIFY(pages.last().contains(QStringLiteral("Deliver to the back gate.")));
    // Also saves the pages as pictures to look at. The result of save() is not checked, so a
    // folder that cannot be written to does not fail the test.
    for (int p = 0; p < doc.pageCount(); ++p)
        doc.pageImage(p, 60).save(QStringLiteral("/work/shots/sales_order_page%1.png").arg(p + 1));
}

void TestSalesOrder::sixLineAddressesFitTheirBoxes()
{
    // A business with a contact person and a second address line: two name
    // lines and four address lines in both blocks, the country last.
    m_fixture.prepare(false, Nursery() << "update customer set cstmr_last_name = 'Smith', cstmr_first_name = 'Ann' "
                                          "where cstmr_key = 1"
                                       << "update customer_address set cstmr_address_2 = 'Suite 9' where cstmr_key = 1");
    // Order 101 has no alternate address, so its ship-to block comes from the customer's Shipping
    // row. The update above names no address id and so gives both the mailing and the Shipping row
    // a second line.
    print(1, 101);
    QCOMPARE(m_seen.soldTo.size(), 7);   // six lines and the memo's last line break
    QCOMPARE(m_seen.shipTo.size(), 7);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("order.pdf"));
    m_seen.document.writePdf(pdf);
    const QString page = testsupport::PdfPages(pdf).value(0);
    // The country is the last line of each block, so it is the first to go if a box is too low.
    // Two occurrences mean that both blocks were printed to their end.
    QCOMPARE(page.count(QStringLiteral("USA")), 2);
    // The contact lines appear twice because, without an alternate address, the ship-to side uses
    // the customer's own.
    QCOMPARE(page.count(QStringLiteral("E-Mail: ann@acme.example")), 2);
}

void TestSalesOrder::addressBlocksPrintWhole()
{
    // The longest blocks: a business name that wraps, a personal name, two
    // address lines, the city line and the country, in both boxes; and a
    // ship-to name with only a last name.
    m_fixture.prepare(false, Nursery() << "update customer set cstmr_business_name = "
                                          "'Acme Gardens & Landscape Supply of Greater Springfield', "
                                          "cstmr_last_name = 'Smith', cstmr_first_name = 'Ann' where cstmr_key = 1"
                                       << "update customer_address set cstmr_address_2 = 'Building 7', "
                                          "cstmr_address_country = 'United States' where cstmr_key = 1 "
                                          "and cstmr_address_id_key = 0"
                                       << "update customer_order_address set cstmr_ord_add_use_name = 'False', "
                                          "cstmr_ord_add_business_name = 'Acme Gardens & Landscape Supply of Greater "
                                          "Springfield', cstmr_ord_add_last_name = 'Kim', cstmr_ord_add_first_name = '', "
                                          "cstmr_ord_add_address_2 = 'Bay 3', cstmr_ord_add_address_country = 'Canada' "
                                          "where cstmr_ord_key = 100");
    print(1, 100);
    // Skips the business name and takes the next two entries. With an empty first name the
    // personal name is plain "Kim", without a comma. The update sets cstmr_ord_add_use_name to
    // 'False', which makes the order's own name count instead of the customer's.
    QCOMPARE(m_seen.shipTo.mid(1, 2), (QStringList{"Kim", "Dock 5"}));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("order.pdf"));
    m_seen.document.writePdf(pdf);
    // value(0) gives an empty text if the file has no pages, so the checks below fail with the
    // missing line instead of reading past the end of the list.
    const QString first = testsupport::PdfPages(pdf).value(0);
    // The business name is not in this list because it wraps, so its words are not expected in one
    // piece. The other texts each fit on one line.
    for (const char *line : {"Smith, Ann", "Building 7", "United States", "Kim", "Bay 3", "Canada",
                             "E-Mail: ann@acme.example", "Mobile Phone: 555-0300"})
        QVERIFY2(first.contains(QLatin1String(line)), line);
}

void TestSalesOrder::termsAndPoOnlyWhenHeld_data()
{
    QTest::addColumn<int>("order");
    // These are regular expressions, so a dot has to be escaped, while the texts in "absent" are
    // searched for as they stand. For the pot, 3 x 4.50 gives 13.50 on the first line, and "POT 10
    // IN" follows on a line of its own.
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("terms and P.O.") << 100 << QStringList{"Terms: Net 30", "P\\.O\\.: PO-77"} << QStringList{};
    // Order 101 holds neither, and a pot sold beside the plants: its item
    // wraps in its column rather than being cut.
    QTest::newRow("neither") << 101
                             << QStringList{"TERRACOTTA +Terracotta pot 10 in glazed +3 +4\\.50 +13\\.50 *\\n *POT 10 IN\\n"}
                             << QStringList{"Terms", "P.O."};
}

// Looks for each pattern and each unwanted text on the first page of the PDF, and names the one
// that failed in the message.
void TestSalesOrder::termsAndPoOnlyWhenHeld()
{
    QFETCH(int, order);
    QFETCH(QStringList, printed);
    QFETCH(QStringList, absent);
    // Stored for both rows, but it belongs to order 101 and so does not touch the print of order
    // 100. It takes detail key 2, since key 1 of that order is already in use.
    m_fixture.prepare(false, Nursery() << "insert into customer_order_detail (cstmr_key, cstmr_ord_key, "
                                          "cstmr_ord_det_key, cstmr_ord_det_item, cstmr_ord_det_item_category, "
                                          "cstmr_ord_det_item_desc, cstmr_ord_det_price, cstmr_ord_det_count, "
                                          "cstmr_ord_det_nonplant_name, cstmr_ord_det_nonplant_size, "
                                          "cstmr_ord_det_nonplant_other) values (1, 101, 2, 'TERRACOTTA POT 10 IN', "
                                          "'Non-Plant', 'Terracotta pot 10 in glazed', 4.5, 3, 'Terracotta pot', "
                                          "'10 in', 'glazed')");
    print(1, order);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("order.pdf"));
    m_seen.document.writePdf(pdf);
    const QString first = testsupport::PdfPages(pdf).value(0);
    for (const QString &pattern : printed)
        QVERIFY2(QRegularExpression(pattern).match(first).hasMatch(), qPrintable(pattern));
    for (const QString &text : absent)
        QVERIFY2(!first.contains(text), qPrintable(text));
    verifyCleanedUp();
}

// The rows pair each stored option with a state of the picture file. "Use this information" and
// "Your own letterhead" come with a good picture on purpose: a picture that is on record must not
// print unless the graphics option is chosen. With that option, a picture that cannot be used does
// not bring the name and address back.
void TestSalesOrder::headerFollowsThePrintoutOption_data()
{
    QTest::addColumn<QString>("option");      // as stored; "~" for none chosen
    QTest::addColumn<QString>("picture");     // "good", "missing", "damaged" or ""
    QTest::addColumn<bool>("nameShown");      // the business name and address in the header
    QTest::addColumn<bool>("pictureShown");
    QTest::addColumn<QString>("warning");     // a part of the message, "" for none
    QTest::newRow("none chosen") << "~" << "" << true << false << "";
    QTest::newRow("use this information") << "Use this information" << "good" << true << false << "";
    QTest::newRow("graphics file header") << "Graphics file header" << "good" << false << true << "";
    QTest::newRow("graphics file missing") << "Graphics file header" << "missing" << false << false
                                           << "The letterhead picture \"";
    QTest::newRow("graphics file damaged") << "Graphics file header" << "damaged" << false << false
                                           << "The sales order is printed without it.";
    QTest::newRow("no graphics file chosen") << "Graphics file header" << "" << false << false
                                             << "no graphics file is chosen";
    QTest::newRow("own letterhead") << "Your own letterhead" << "good" << false << false << "";
}

// Writes the picture file its row asks for, prints, and then sorts through the drawing operations
// of the first page instead of a PDF, because those tell texts from pictures and give their
// positions.
void TestSalesOrder::headerFollowsThePrintoutOption()
{
    QFETCH(QString, option);
    QFETCH(QString, picture);
    QFETCH(bool, nameShown);
    QFETCH(bool, pictureShown);
    QFETCH(QString, warning);
    QTemporaryDir dir;
    QString file;
    if (picture == QLatin1String("good")) {
        file = dir.filePath(QStringLiteral("letterhead.png"));
        // The picture is 300 by 90, a ratio of 3.33. Ten times the ratio rounds to 33, the number
        // the check on the drawn rectangle expects; other proportions here need another number
        // there.
        QImage image(300, 90, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QVERIFY(image.save(file));
    } else if (picture == QLatin1String("damaged")) {
        file = dir.filePath(QStringLiteral("letterhead.png"));
        // The file is closed when this block ends, so its few bytes are on disk before the print
        // tries to read them as a picture.
        QFile damaged(file);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a picture");
    } else if (picture == QLatin1String("missing")) {
        // Only the path is set and no file is created. For an empty "picture" even the path stays
        // empty, and an empty file name is stored.
        file = dir.filePath(QStringLiteral("gone.png"));
    }
    // The quotes are part of the value, because null must reach the SQL without them. The
    // two-argument arg() below fills both places in one pass, so a percent sign in the temporary
    // path is not taken for a placeholder.
    const QString stored = option == QLatin1String("~") ? QStringLiteral("null") : "'" + option + "'";
    m_fixture.prepare(false, Nursery() << QStringLiteral("update business set business_option_printout = %1, "
                                                         "business_graphic_filename = '%2'")
                                              .arg(stored, file));
    // Has to exist before the print, since it collects the messages that the print shows and the
    // test compares them afterwards.
    testsupport::ScriptedPrompt prompt;
    print(1, 100);
    // The order prints whatever became of the picture.
    QCOMPARE(m_seen.runs, 1);
    // An empty "warning" demands that no message at all appeared; otherwise exactly one is
    // allowed, so a warning shown twice fails too.
    if (warning.isEmpty())
        QCOMPARE(prompt.texts(), QStringList{});
    else
        QVERIFY2(prompt.texts().size() == 1 && prompt.texts().first().contains(warning),
                 qPrintable(prompt.texts().join('|')));
    // What the first page's header (its top 1.45 inches) shows.
    const report::Document &doc = m_seen.document;
    // In points, 72 to the inch: 36 + 104.4 = 140.4 from the top of the page.
    const double headerBottom = 36 + 1.45 * 72;
    QStringList header;
    int pictures = 0;
    for (const report::DrawOp &op : doc.pages.value(0).ops) {
        // An operation counts as part of the header if it starts above that line, even when it
        // reaches below it.
        if (op.rect.top() >= headerBottom)
            continue;
        if (op.kind == report::DrawOp::Text)
            header << op.text;
        if (op.kind == report::DrawOp::Picture) {
            ++pictures;
            // Not distorted: the picture's own proportions.
            QCOMPARE(qRound(op.rect.width() / op.rect.height() * 10), 33);
        }
    }
    // The list compares whole texts, so the business name has to be drawn as one operation of its
    // own and not as part of a longer text.
    QCOMPARE(header.contains(QStringLiteral("Green Acres Nursery")), nameShown);
    QCOMPARE(header.contains(QStringLiteral("10 Farm Rd")), nameShown);
    QCOMPARE(pictures, pictureShown ? 1 : 0);
    // The title is expected with each option, so leaving out the name or the picture must not take
    // the rest of the header with it.
    QVERIFY(header.contains(QStringLiteral("SALES ORDER")));
    verifyCleanedUp();
}

// Runs three prints that fail at different points, checks after each that nothing was left filled
// or open, and then prints normally with the same modules.
void TestSalesOrder::failuresCleanUp()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, Nursery());
    QTemporaryDir dir;
    // Kept so that the real layout can be put back after the loop; the module is shared with the
    // other tests, which need it.
    const QString good = m_holder->RvProject_Application.projectFile();
    struct Case {
        QString project;
        int order;
        QString error;
    };
    const QString damaged = dir.filePath(QStringLiteral("DAMAGED.rav"));
    QFile f(damaged);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<reportproject><report name=\"Report_SalesOrder\"><title height=\"x\"/></report></reportproject>");
    // Closed here so that the text is written out before the print opens the same file.
    f.close();
    // The first two cases fail on the project file while the order exists. The third has a good
    // project and an order number that is not stored.
    const QList<Case> cases{
        {dir.filePath(QStringLiteral("MISSING.rav")), 100,
         QStringLiteral("The following reporting project does not exist:\n\r\"%1\"").arg(dir.filePath(QStringLiteral("MISSING.rav")))},
        {damaged, 100, QStringLiteral("\"%1\" is damaged (line 1)").arg(damaged)},
        {good, 999, QStringLiteral("The order 999 to print is not stored.")},
    };
    for (const Case &c : cases) {
        ReportModule_Application->RvProject_Application.setProjectFile(c.project);
        // ErrorOf runs the print and hands back the text of its error, so a case that does not
        // fail gives a text without the expected part and is caught below.
        const QString error = plantstests::ErrorOf([&] { print(1, c.order); });
        QVERIFY2(error.contains(c.error), qPrintable(error));
        // print() set the count to zero and the preview was not reached, so no half-filled
        // document was shown.
        QCOMPARE(m_seen.runs, 0);
        verifyCleanedUp();
    }
    // The next print works: nothing was left filled.
    ReportModule_Application->RvProject_Application.setProjectFile(good);
    print(1, 100);
    QCOMPARE(m_seen.runs, 1);
    QCOMPARE(m_seen.lineItems.size(), 45);
    verifyCleanedUp();
}

// The class with Q_OBJECT is defined in a .cpp file, so the code that moc generates for it has to
// be included here, after the class.
QTEST_MAIN(TestSalesOrder)
#include "tst_salesorder.moc"
