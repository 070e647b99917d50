// The customer list and the plant summary: the customers to choose from,
// the rows the reports' data views hold (exactly the chosen customers with
// their own addresses and user fields; every plant with its own details),
// the clean-up after every run, and the customer list as PDF text, in both
// data stores.
#include "parties/datamodule_customer.h"
#include "parties/datamodule_customeraddress.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/field.h"
#include "platform/report/dataview.h"
#include "plants/datamodule_plant.h"
#include "plants/plantsfixture.h"
#include "reports/datamodule_reportselection.h"
#include "reports/reportmodule_application.h"
#include "reports/reportmodule_business.h"
#include "reports/reportmodule_customer.h"
#include "reports/reportmodule_plant.h"
#include "reports/reportmodule_reports.h"
#include "settings/datamodule_businessuser.h"
#include "settings/datamodule_customeruser.h"
#include "support/pdftext.h"
#include "support/scriptedprompt.h"
#include "global/applicationglobal.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbsearchedit.h"
#include "reports/windows/form_reportplantsummary.h"
#include "reports/windows/form_reportselectmailinglabels.h"
#include "reports/reportmodule_mailinglabels.h"

#include <QButtonGroup>
#include <QRadioButton>
#include "reports/windows/form_reportselectplantinglist.h"
#include "reports/datamodule_reportplantinglist.h"
#include "reports/reportmodule_plantinglist.h"

#include <QMenu>
#include <QToolButton>
#include "reports/windows/form_reportselectcustomerlist.h"

#include <QHeaderView>
#include <QPushButton>

#include <QTemporaryDir>
#include <QScrollBar>
#include <QTimer>
#include "support/visiblecontent.h"

#include <QtTest>

using plantstests::AddDataStoreRows;

namespace {

// Runs the customer list, plant summary, planting list and mailing label reports over small data
// sets and compares the rows, pages and windows they produce. A test loads its SQL through
// m_fixture, resets m_seen and starts a report, either directly or by clicking in a window. The
// preview opener installed in initTestCase receives the finished document and copies it, with the
// rows of the report modules' data views, into m_seen. That copy is needed because the report
// modules are gone once printing returns, which verifyCleanedUp checks. Data modules and windows
// are created after the store is prepared, since they take their rows from it.
QStringList Nursery()
{
    // The three customers differ on purpose. Customer 1 has a business name and addresses of types
    // 0 and 2, customer 2 has only a personal name and a type 0 address, and customer 3 has only a
    // type 1 address, so a mailing label finds no address for him. Changing a row here shifts the
    // expected texts of several tests.
    return {
        "insert into business (business_key, business_name) values (1, 'Green Acres Nursery')",
        "insert into customer (cstmr_key, cstmr_business_name, cstmr_last_name, cstmr_first_name) "
        "values (1, 'Acme Gardens', 'Smith', 'Ann')",
        "insert into customer (cstmr_key, cstmr_business_name, cstmr_last_name, cstmr_first_name) "
        "values (2, '', 'Jones', 'Bob')",
        "insert into customer (cstmr_key, cstmr_business_name, cstmr_last_name, cstmr_first_name) "
        "values (3, '', 'Young', 'Cy')",
        "insert into customer_address values (1, 0, '1 Main St', '', 'Springfield', 'IL', '62701', 'USA', 0)",
        "insert into customer_address values (1, 2, '3 Other Way', '', 'Ogden', 'UT', '84401', '', 0)",
        "insert into customer_address values (2, 0, '9 Elm St', '', 'Capital', 'IL', '62702', 'USA', 0)",
        "insert into customer_address values (3, 1, '7 Pier Rd', '', 'Bay', 'OR', '97100', '', 0)",
        "insert into customer_user values (1, 'Phone', '555-0111')",
        "insert into customer_user values (2, 'Phone', '555-0222')",
        "insert into customer_user values (3, 'E-Mail', 'cy@young.example')",
        "insert into plant (plant_key, plant_latin_name, plant_price_category) values (1, 'Acer rubrum', 'Trees')",
        "insert into plant (plant_key, plant_latin_name, plant_price_category) values (2, 'Betula nigra', 'Trees')",
        "insert into plant_properties values (1, 'Height', '20 m')",
        "insert into plant_properties values (1, 'Zone', '3-9')",
        "insert into plant_properties values (2, 'Height', '15 m')",
        "insert into plant_user values (2, 'Bed', 'North')",
    };
}

// Batches around a year end. Acer: two seed batches of 40 (the first met
// wins), stratified 30 + 31 days before 1 May. Betula: a cutting with no
// region, bettered by one with an empty region (the same region). Cornus:
// seed whose steps add up to 0 is planted. Dirca: 0.004 is 0.00, ignored.
// Fagus: 20 days of stratification reaching back into December.
QStringList Batches()
{
    // Keys follow the plant: plant 2 has sources 20 and 21 and batches 200 and 210. Parents are
    // inserted before the batches and steps that refer to them.
    QStringList s{
        "insert into plant (plant_key, plant_latin_name) values (1, 'Acer rubrum')",
        "insert into plant (plant_key, plant_latin_name) values (2, 'Betula nigra')",
        "insert into plant (plant_key, plant_latin_name) values (3, 'Cornus mas')",
        "insert into plant (plant_key, plant_latin_name) values (4, 'Dirca palustris')",
        "insert into plant (plant_key, plant_latin_name) values (5, 'Fagus sylvatica')",
        "insert into plant_source (plant_key, plant_src_key, plant_src_source_region, plant_src_type) values (1, 10, 'Ohio', 'Seed')",
        "insert into plant_source (plant_key, plant_src_key, plant_src_source_region, plant_src_type) values (2, 20, null, 'Cutting')",
        "insert into plant_source (plant_key, plant_src_key, plant_src_source_region, plant_src_type) values (2, 21, '', 'Cutting')",
        "insert into plant_source (plant_key, plant_src_key, plant_src_source_region, plant_src_type) values (3, 30, 'Ohio', 'Seed')",
        "insert into plant_source (plant_key, plant_src_key, plant_src_source_region, plant_src_type) values (4, 40, 'Ohio', 'Cutting')",
        "insert into plant_source (plant_key, plant_src_key, plant_src_source_region, plant_src_type) values (5, 50, 'Ohio', 'Seed')",
    };
    // The result is put into the SQL without quotes, so it reaches the store as a number, while
    // the date is quoted.
    const auto batch = [&s](int plant, int source, int key, const char *planted, const char *result) {
        s << QStringLiteral("insert into plant_source_detail (plant_key, plant_src_key, plant_src_det_key, "
                            "plant_src_det_date_planted, plant_src_det_tray_result) values (%1, %2, %3, '%4', %5)")
                 .arg(plant).arg(source).arg(key).arg(QLatin1String(planted), QLatin1String(result));
    };
    // A step is keyed below its batch, so one batch can have several steps whose days are added
    // up.
    const auto step = [&s](int plant, int source, int batchKey, int key, int days) {
        s << QStringLiteral("insert into plant_source_detail_stratify (plant_key, plant_src_key, plant_src_det_key, "
                            "plant_src_det_strat_key, plant_src_det_strat_days) values (%1, %2, %3, %4, %5)")
                 .arg(plant).arg(source).arg(batchKey).arg(key).arg(days);
    };
    batch(1, 10, 100, "2026-05-01", "40");
    step(1, 10, 100, 1, 30);
    step(1, 10, 100, 2, 31);
    // 40.00 equals the 40 of batch 100, which makes a tie. Were this later batch to win, Acer
    // would be planted on 1 June with no stratification, and the expected rows would differ.
    batch(1, 10, 101, "2026-06-01", "40.00");
    batch(2, 20, 200, "2027-01-10", "75");
    // 80 beats 75 only if a null region and an empty one count as the same group; otherwise Betula
    // would be listed twice.
    batch(2, 21, 210, "2026-12-20", "80");
    batch(3, 30, 300, "2026-12-31", "50");
    // A step exists but adds no days, so Cornus has to come out as Plant and not as Plant
    // Stratified.
    step(3, 30, 300, 1, 0);
    batch(4, 40, 400, "2026-07-01", "0.004");
    batch(5, 50, 500, "2027-01-15", "30");
    // 15 January 2027 less 20 days is 26 December 2026, so the two actions of this batch fall in
    // different years.
    step(5, 50, 500, 1, 20);
    return s;
}

// Turns the planting list into text, one line per row in the table's current order, and leaves the
// cursor at the end. The result is written with two decimals, so 40 and 40.00 read alike, and
// dates are in ISO form, so they sort as text.
QStringList tableRows(dataset::ClientDataSet &t)
{
    QStringList rows;
    for (t.first(); !t.eof(); t.next())
        rows << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                    .arg(t.fieldByName("plant_latin_name")->asString(), t.fieldByName("plant_src_source_region")->asString(),
                         t.fieldByName("plant_src_type")->asString())
                    .arg(t.fieldByName("plant_src_det_tray_result")->asFloat(), 0, 'f', 2)
                    .arg(t.fieldByName("action_date")->asDate().toString(Qt::ISODate), t.fieldByName("action_type")->asString())
                    .arg(t.fieldByName("action_stratify_days")->asInteger());
    return rows;
}

// The rows of a view, each the values of `columns` joined by '|'.
QStringList rowsOf(report::DataView &view, const QStringList &columns)
{
    QStringList rows;
    // This moves the view's own cursor and leaves it at the end. A detail view therefore has to be
    // read while its master stands on the wanted row.
    for (view.first(); !view.eof(); view.next()) {
        QStringList values;
        // Values pass through report::plainText, so a date comes out in the program's own form and
        // not as ISO text.
        for (const QString &c : columns)
            values << report::plainText(view.value(c));
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

// What the preview opener copied from a run. Tests assign a fresh Seen before printing, because
// the lists and the count would otherwise carry over from the run before.
struct Seen {
    // Counts calls of the opener: 0 proves that nothing was shown, and 1 that a single click or
    // call did not print twice.
    int runs = 0;
    report::Document document;
    QString title;
    QStringList customers, addresses, users, business;
    // The planting list fills plants with name, date and action; the plant summary fills it with
    // key and name.
    QStringList plants, properties, plantUsers;
};

} // namespace

// Qt Test runs the private slots and pairs a test with the _data slot of the same name. The
// members are shared by the tests, so each test sets up the store and the part of m_seen it relies
// on.
class TestLists : public QObject {
    Q_OBJECT

    plantstests::PlantsFixture m_fixture;
    // Owns the application report module; the global ReportModule_Application is a plain pointer
    // to the same object.
    std::unique_ptr<TReportModule_Application> m_holder;
    Seen m_seen;

    // Checks that a report left no module, field definition or registered view behind. A failing
    // QVERIFY returns from this helper only, so the calling test is marked as failed but still
    // runs on.
    void verifyCleanedUp()
    {
        QVERIFY(!ReportModule_BUSINESS && !ReportModule_BUSINESSUSER && !ReportModule_CUSTOMER);
        QVERIFY(!ReportModule_CUSTOMERUSER && !ReportModule_CUSTOMERADDRESS && !ReportModule_Plant && !ReportModule_PlantingList);
        // The report tables outlive the report inside their data modules, so they are checked for
        // having lost their columns and not for being gone.
        QVERIFY(DataModule_CUSTOMER->kbmMemTable_CustomerRpt.fieldDefs().isEmpty());
        QVERIFY(DataModule_CUSTOMERADDRESS->kbmMemTable_CustomerAddressRpt.fieldDefs().isEmpty());
        QVERIFY(DataModule_CUSTOMERUSER->ReportingProxy().fieldDefs().isEmpty());
        QVERIFY(DataModule_BUSINESSUSER->ReportingProxy().fieldDefs().isEmpty());
        // Views are found by name, so one left registered could be picked up by the next report
        // that asks for that name.
        QVERIFY(!report::ViewRegistry::find(QStringLiteral("RvDataSetConnection_Customer")));
        QVERIFY(!report::ViewRegistry::find(QStringLiteral("RvDataSetConnection_Plant")));
    }

private slots:
    void initTestCase()
    {
        QString reason;
        // A skip in initTestCase skips the tests of the whole class, with the fixture's reason as
        // the message.
        if (!m_fixture.ready(&reason))
            QSKIP(qPrintable(reason));
        m_holder = std::make_unique<TReportModule_Application>();
        // The global has to be set before a report runs; here it is set once for all tests.
        ReportModule_Application = m_holder.get();
        m_holder->RvProject_Application.setProjectFile(QStringLiteral(VERDANTA_SOURCE_DIR "/src/reports/layouts/VERDANTA.rav"));
        // The opener runs while the report's modules and views still exist, which is the one
        // moment their rows can be read. It captures this, so it must not outlive the test object.
        TReportModule_Application::SetPreviewOpener([this](const report::Document &document, TReportModule_Application &) {
            Seen &s = m_seen;
            ++s.runs;
            s.document = document;
            // The global module pointers tell which report is running. When the customer module is
            // there, the address, user and business modules are read without a check of their own.
            if (ReportModule_CUSTOMER) {
                s.customers = rowsOf(ReportModule_CUSTOMER->RvDataSetConnection_Customer,
                                     {"cstmr_key", "CSTMR_CALCULATED_NAME"});
                s.addresses = rowsOf(ReportModule_CUSTOMERADDRESS->RvDataSetConnection_CustomerAddress,
                                     {"cstmr_key", "cstmr_address_id_key", "cstmr_address_1"});
                s.users = rowsOf(ReportModule_CUSTOMERUSER->RvDataSetConnection_CustomerUser,
                                 {"cstmr_key", "cstmr_user_id_key", "cstmr_user_value_key"});
                s.business = rowsOf(ReportModule_BUSINESS->RvDataSetConnection_Business, {"business_name"});
            }
            if (ReportModule_PlantingList)
                s.plants = rowsOf(ReportModule_PlantingList->RvDataSetConnection_PlantingList,
                                  {"plant_latin_name", "action_date", "action_type"});
            if (ReportModule_Plant) {
                // The details follow the plant the walk is on.
                auto &plants = ReportModule_Plant->RvDataSetConnection_Plant;
                // The master is walked by hand and not with rowsOf, because both detail views have
                // to be read at each plant before moving on.
                for (plants.first(); !plants.eof(); plants.next()) {
                    const QString key = report::plainText(plants.value(QStringLiteral("plant_key")));
                    s.plants << key + QLatin1Char('|') + plants.value(QStringLiteral("plant_latin_name")).toString();
                    // The text before the colon is the plant the walk stands on, the text after it
                    // the detail row's own key. "1: 1|Height" shows that they agree; a detail view
                    // that did not follow its master would give a line such as "1: 2|Height".
                    for (const QString &row : rowsOf(ReportModule_Plant->RvDataSetConnection_PlantProperties,
                                                     {"plant_key", "plant_properties_id_key"}))
                        s.properties << key + QStringLiteral(": ") + row;
                    for (const QString &row : rowsOf(ReportModule_Plant->RvDataSetConnection_PlantUser,
                                                     {"plant_key", "plant_user_id_key"}))
                        s.plantUsers << key + QStringLiteral(": ") + row;
                }
            }
        });
    }
    void cleanupTestCase()
    {
        // Removes the lambda that refers to this object before the object goes away.
        TReportModule_Application::SetPreviewOpener({});
        m_fixture.finish();
        // Clears the global pointer now; m_holder deletes the module later, together with the test
        // object.
        ReportModule_Application = nullptr;
    }

    // AddDataStoreRows supplies the briefcase column, so the test runs once per data store.
    void selectionListsEveryCustomer_data() { AddDataStoreRows(); }
    void selectionListsEveryCustomer();
    void customerListPrintsExactlyTheChosen_data() { AddDataStoreRows(); }
    void customerListPrintsExactlyTheChosen();
    // Has no data slot, so it runs once, on the store chosen inside it.
    void customerListPdf();
    void plantSummaryWalksEveryPlant_data() { AddDataStoreRows(); }
    void plantSummaryWalksEveryPlant();
    void plantingListFirstBestBatch_data() { AddDataStoreRows(); }
    void plantingListFirstBestBatch();
    void plantingListMonths_data();
    void plantingListMonths();
    void plantingListWindowPrintsTheChosenRows();
    void labelPlacement_data();
    void labelPlacement();
    void labelLines_data();
    void labelLines();
    void labelLinesStayInsideTheLabel();
    void mailingLabelsWindow();
    void customerListWindowPrintsTheClickedRows();
    void plantSummaryWindowPrints();
};

void TestLists::selectionListsEveryCustomer()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, Nursery());
    // The report id decides which selection table is built. The returned module owns that table,
    // so the reference below is good only as long as selection lives.
    auto selection = TDataModule_REPORTSELECTION::CreateWithExtraParms(TDataModule_REPORTSELECTION::CustomerListReport);
    dataset::ClientDataSet &table = selection->kbmMemTable_ReportSelection;
    QStringList rows;
    for (table.first(); !table.eof(); table.next())
        rows << QStringLiteral("%1|%2|%3|%4")
                    .arg(table.fieldByName("cstmr_key")->asInteger())
                    .arg(table.fieldByName("cstmr_business_name")->asString(),
                         table.fieldByName("cstmr_last_name")->asString(),
                         table.fieldByName("cstmr_first_name")->asString());
    // Bob and Cy have an empty business name, which shows as nothing between the first two bars.
    QCOMPARE(rows, (QStringList{"1|Acme Gardens|Smith|Ann", "2||Jones|Bob", "3||Young|Cy"}));
    QCOMPARE(table.fieldByName("cstmr_key")->displayLabel(), QStringLiteral("Customer Id"));
    QCOMPARE(table.fieldByName("cstmr_first_name")->displayLabel(), QStringLiteral("First Name"));
    // Sorted down by last name.
    table.setIndexName(QStringLiteral("X-1CSTMR_LAST_NAME"));
    // The cursor is put on the first row of the new order. Going down, the last names run Young,
    // Smith, Jones.
    table.first();
    QCOMPARE(table.fieldByName("cstmr_last_name")->asString(), QStringLiteral("Young"));
    // The customer list was closed before and is closed again.
    QVERIFY(!DataModule_CUSTOMER->ClientDataSet().isActive());
    // Any other report id builds nothing.
    auto other = TDataModule_REPORTSELECTION::CreateWithExtraParms(1);
    QVERIFY(!other->kbmMemTable_ReportSelection.isActive());
}

void TestLists::customerListPrintsExactlyTheChosen()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, Nursery());
    // Without this reset the count and rows of an earlier test would be compared.
    m_seen = Seen();
    // Leaves out customer 2, who lies between the chosen keys, so a report that took the range
    // from 1 to 3 would be caught.
    TReportModule_Reports().PrintCustomerList({1, 3});
    QCOMPARE(m_seen.runs, 1);
    // The calculated name is the business name where there is one, although Ann Smith is stored
    // too. Otherwise it is last name, comma, first name.
    QCOMPARE(m_seen.customers, (QStringList{"1|Acme Gardens", "3|Young, Cy"}));
    // Both addresses of customer 1 belong to the list, whatever their type; the 9 Elm St row of
    // customer 2 must not.
    QCOMPARE(m_seen.addresses, (QStringList{"1|0|1 Main St", "1|2|3 Other Way", "3|1|7 Pier Rd"}));
    QCOMPARE(m_seen.users, (QStringList{"1|Phone|555-0111", "3|E-Mail|cy@young.example"}));
    QCOMPARE(m_seen.business, QStringList{"Green Acres Nursery"});
    verifyCleanedUp();
    // The report opened the customer data for its own use and has to return it to the closed state
    // it found.
    QVERIFY(!DataModule_CUSTOMER->ClientDataSet().isActive());

    // A customer deleted since the list was built stops the print and
    // leaves nothing behind.
    m_seen = Seen();
    // Customer 2 exists and 99 does not, so one missing key is enough to stop the whole list. The
    // error has to name that key.
    const QString error = plantstests::ErrorOf([] { TReportModule_Reports().PrintCustomerList({2, 99}); });
    QVERIFY2(error.contains(QStringLiteral("99")), qPrintable(error));
    // The failure comes before the preview, so no partial list is shown.
    QCOMPARE(m_seen.runs, 0);
    verifyCleanedUp();
}

void TestLists::customerListPdf()
{
    // false selects the server store, true the briefcase.
    m_fixture.prepare(false, Nursery());
    m_seen = Seen();
    TReportModule_Reports().PrintCustomerList({1, 3});
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("customers.pdf"));
    // The document held in m_seen stands on its own: it can be written after the report and its
    // modules have ended.
    m_seen.document.writePdf(pdf);
    const QStringList pages = testsupport::PdfPages(pdf);
    // Checked before pages.first() is used, which needs at least one page.
    QCOMPARE(pages.size(), 1);
    const QString page = pages.first();
    for (const char *text : {"Customer List", "Green Acres Nursery", "Page 1 of 1", "Acme Gardens", "Young, Cy",
                             "1 Main St", "3 Other Way", "7 Pier Rd", "Phone: 555-0111", "E-Mail: cy@young.example",
                             "2 customer(s)"})
        QVERIFY2(page.contains(QLatin1String(text)), text);
    // The unchosen customer's name and address are looked for separately, because they come from
    // different views and either could slip through alone.
    QVERIFY(!page.contains(QStringLiteral("Jones")));
    QVERIFY(!page.contains(QStringLiteral("9 Elm St")));
    // The picture is there to be looked at; the result of saving it is not checked, so it cannot
    // fail the test.
    m_seen.document.pageImage(0, 60).save(QStringLiteral("/work/shots/customer_list_page1.png"));
}

void TestLists::plantSummaryWalksEveryPlant()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, Nursery());
    m_seen = Seen();
    TReportModule_Plant::PrintPlantSummary();
    QCOMPARE(m_seen.runs, 1);
    QCOMPARE(m_seen.plants, (QStringList{"1|Acer rubrum", "2|Betula nigra"}));
    // Plant 1 has two properties and no user field, plant 2 has one of each. The walk therefore
    // meets a detail view with several rows, with one and with none.
    QCOMPARE(m_seen.properties, (QStringList{"1: 1|Height", "1: 1|Zone", "2: 2|Height"}));
    QCOMPARE(m_seen.plantUsers, QStringList{"2: 2|Bed"});
    verifyCleanedUp();
    QVERIFY(!DataModule_PLANT->ClientDataSet().isActive());

    // No plants: the report still runs, over empty views.
    m_fixture.prepare(briefcase, {});
    // The reset comes after the second prepare and before the second print, so the empty lists
    // below cannot be leftovers.
    m_seen = Seen();
    TReportModule_Plant::PrintPlantSummary();
    QCOMPARE(m_seen.runs, 1);
    QVERIFY(m_seen.plants.isEmpty());
    // A report without rows still gives a page to show.
    QVERIFY(m_seen.document.pageCount() >= 1);
}

namespace {

// Clicks a row by its position in the grid's current sort order, counted from 0. A plain click
// replaces the selection, and Ctrl adds to it.
void clickRow(widgets::DBGrid &grid, int row, Qt::KeyboardModifiers modifiers = {})
{
    // Column 1 is clicked, so the grid needs at least two columns and the row has to be scrolled
    // into view.
    const QRect cell = grid.visualRect(grid.model()->index(row, 1));
    // An item view takes its mouse events on the viewport, and the rectangle is in the viewport's
    // coordinates.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, cell.center());
}

} // namespace

void TestLists::customerListWindowPrintsTheClickedRows()
{
    m_fixture.prepare(true, Nursery());
    // Collects the texts of messages from here on. As texts() keeps growing, the count at the end
    // covers the whole test.
    testsupport::ScriptedPrompt prompt;
    TForm_ReportSelectCustomerList window(nullptr);
    QCOMPARE(ApplicationGlobal::ActiveScreenCode, 8110);
    QCOMPARE(window.windowTitle(), QStringLiteral("Selection for Customer List Report"));
    window.show();
    // Rows and buttons are clicked by their geometry, so the window has to be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    widgets::DBGrid &grid = *window.wwDBGrid_CustomerList;
    QCOMPARE(grid.model()->rowCount(), 3);

    // Nothing selected: the warning, and no report.
    m_seen = Seen();
    QTest::mouseClick(window.BitBtn_Print, Qt::LeftButton);
    QCOMPARE(prompt.texts(), QStringList{"No rows selected for output."});
    QCOMPARE(m_seen.runs, 0);

    // Bob and then, with Ctrl, Cy: exactly these two are printed.
    clickRow(grid, 1);
    clickRow(grid, 2, Qt::ControlModifier);
    // The list starts in key order, so grid rows 1 and 2 are customers 2 and 3.
    QCOMPARE(window.SelectedCustomers(), (QList<int>{2, 3}));
    QTest::mouseClick(window.BitBtn_Print, Qt::LeftButton);
    QCOMPARE(m_seen.runs, 1);
    QCOMPARE(m_seen.customers, (QStringList{"2|Jones, Bob", "3|Young, Cy"}));
    QCOMPARE(m_seen.users, (QStringList{"2|Phone|555-0222", "3|E-Mail|cy@young.example"}));
    verifyCleanedUp();

    // A title click sorts by its column; a second one reverses the order
    // and empties the selection.
    const auto clickTitle = [&grid](int column) {
        QHeaderView *header = grid.horizontalHeader();
        // Aims at the middle of the title, because a press near a section's edge would start
        // resizing the column and not sort.
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    };
    clickTitle(0);
    // The rows move under the selection when the order changes, so the first title click empties
    // it too.
    QVERIFY(window.SelectedCustomers().isEmpty());
    // The list was already in rising key order, so the first click on that column sorts down.
    QCOMPARE(DataModule_REPORTSELECTION->kbmMemTable_ReportSelection.indexName(), QStringLiteral("X-1CSTMR_KEY"));
    clickRow(grid, 0);
    // In falling order grid row 0 is customer 3. After the next title click the same row is
    // customer 1.
    QCOMPARE(window.SelectedCustomers(), QList<int>{3});
    clickTitle(0);
    clickRow(grid, 0);
    QCOMPARE(window.SelectedCustomers(), QList<int>{1});

    // All selects every row, and again none.
    QTest::mouseClick(window.BitBtn_All, Qt::LeftButton);
    // The second title click restored the rising order, and the selected keys come out in that
    // order.
    QCOMPARE(window.SelectedCustomers(), (QList<int>{1, 2, 3}));
    window.grab().save(QStringLiteral("/work/shots/customer_list_window.png"));
    QTest::mouseClick(window.BitBtn_All, Qt::LeftButton);
    QVERIFY(window.SelectedCustomers().isEmpty());
    // Still the one warning from the start: neither printing, sorting nor selecting raised another
    // message.
    QCOMPARE(prompt.texts().size(), 1);
}

void TestLists::plantSummaryWindowPrints()
{
    m_fixture.prepare(false, Nursery());
    {
        // The window lives in a block of its own, so it is destroyed before the clean-up is
        // checked.
        TForm_ReportPlantSummary window(nullptr);
        QCOMPARE(window.windowTitle(), QStringLiteral("Code Template"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Reset after the window is open, so the count covers only the click on the button.
        m_seen = Seen();
        QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
        QCOMPARE(m_seen.runs, 1);
        QCOMPARE(m_seen.plants, (QStringList{"1|Acer rubrum", "2|Betula nigra"}));
        window.grab().save(QStringLiteral("/work/shots/plant_summary_window.png"));
    }
    verifyCleanedUp();
}

void TestLists::plantingListFirstBestBatch()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, Batches());
    // The list is worked out on construction, so the batches have to be in the store by now.
    TDataModule_REPORTPLANTINGLIST list;
    QStringList rows = tableRows(list.ClientDataSet_ReportSelection);
    // Sorting makes the comparison independent of the order in which the table delivers its rows.
    rows.sort();
    // A stratified batch gives two rows: Stratify with the total of days, and Plant Stratified
    // with 0. For Acer 30 + 31 is 61 days, and 61 days before 1 May is 1 March. The other batches
    // give one Plant row, and Dirca gives none, which makes six rows.
    QCOMPARE(rows, (QStringList{
                       "Acer rubrum|Ohio|Seed|40.00|2026-03-01|Stratify|61",
                       "Acer rubrum|Ohio|Seed|40.00|2026-05-01|Plant Stratified|0",
                       "Betula nigra||Cutting|80.00|2026-12-20|Plant|0",
                       "Cornus mas|Ohio|Seed|50.00|2026-12-31|Plant|0",
                       "Fagus sylvatica|Ohio|Seed|30.00|2026-12-26|Stratify|20",
                       "Fagus sylvatica|Ohio|Seed|30.00|2027-01-15|Plant Stratified|0",
                   }));
    // The source datasets were closed before and are closed again.
    QVERIFY(!DataModule_PLANT->ClientDataSet().isActive());
    // The days stay in the table, where tableRows reads them, but are not shown as a column.
    QCOMPARE(list.ClientDataSet_ReportSelection.fieldByName("action_stratify_days")->isVisible(), false);
    QCOMPARE(list.ClientDataSet_ReportSelection.fieldByName("plant_src_det_tray_result")->displayLabel(),
             QStringLiteral("Result %"));

    // No batches at all: an empty list.
    m_fixture.prepare(briefcase, {"insert into plant (plant_key, plant_latin_name) values (1, 'Acer rubrum')"});
    // A new module is needed, because the first one holds the rows built from the earlier batches.
    TDataModule_REPORTPLANTINGLIST empty;
    QVERIFY(tableRows(empty.ClientDataSet_ReportSelection).isEmpty());
}

void TestLists::plantingListMonths_data()
{
    QTest::addColumn<int>("month");
    // The expected rows stand in text order, because the test sorts what it finds before
    // comparing.
    QTest::addColumn<QStringList>("rows");
    // Every action belongs to the month of the date it shows.
    QTest::newRow("January") << 1 << QStringList{"Fagus sylvatica|2027-01-15|Plant Stratified"};
    // The two Acer actions come from one batch, yet March shows just the stratification and May
    // just the planting.
    QTest::newRow("March") << 3 << QStringList{"Acer rubrum|2026-03-01|Stratify"};
    QTest::newRow("May") << 5 << QStringList{"Acer rubrum|2026-05-01|Plant Stratified"};
    // The stratification of Fagus falls in December 2026 and its planting in January 2027; the
    // month alone decides, not the year.
    QTest::newRow("December") << 12
                              << QStringList{"Betula nigra|2026-12-20|Plant", "Cornus mas|2026-12-31|Plant",
                                             "Fagus sylvatica|2026-12-26|Stratify"};
    // Acer's batch planted on 1 June lost the tie to the one of 1 May, so nothing is left for
    // June.
    QTest::newRow("June") << 6 << QStringList{};
}

void TestLists::plantingListMonths()
{
    QFETCH(int, month);
    QFETCH(QStringList, rows);
    m_fixture.prepare(false, Batches());
    TDataModule_REPORTPLANTINGLIST list;
    dataset::ClientDataSet &t = list.ClientDataSet_ReportSelection;
    QStringList found;
    // ValidActionDate is given no row: it judges the one the cursor of this same table stands on,
    // so it has to be called inside the walk.
    for (t.first(); !t.eof(); t.next())
        if (list.ValidActionDate(month))
            found << t.fieldByName("plant_latin_name")->asString() + '|'
                         + t.fieldByName("action_date")->asDate().toString(Qt::ISODate) + '|'
                         + t.fieldByName("action_type")->asString();
    found.sort();
    QCOMPARE(found, rows);
}

void TestLists::plantingListWindowPrintsTheChosenRows()
{
    m_fixture.prepare(true, Batches());
    testsupport::ScriptedPrompt prompt;
    TForm_ReportSelectPlantingList window(nullptr);
    QCOMPARE(ApplicationGlobal::ActiveScreenCode, 8120);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    widgets::DBGrid &grid = *window.wwDBGrid_PlantList;
    // The same six actions that plantingListFirstBestBatch spells out.
    QCOMPARE(grid.model()->rowCount(), 6);
    // Every title and every value of its display width shows whole, the
    // action date and action too; what lies beyond the edge has its bar.
    QCOMPARE(testsupport::HiddenContent(window), QStringList());

    m_seen = Seen();
    QTest::mouseClick(window.BitBtn_Print, Qt::LeftButton);
    QCOMPARE(prompt.texts(), QStringList{"No rows selected for output."});
    QCOMPARE(m_seen.runs, 0);

    // January and December ticked in the picker with the mouse, then the
    // picker closed: it stays open while months are clicked.
    const QList<QAction *> months = window.MonthTree->actions();
    // The months are taken by position, so 0 is January and 11 is December.
    QCOMPARE(months.size(), 12);
    bool stayedOpen = false;
    // Set before the click that opens the picker, so the menu can be worked while that click is
    // still being handled. The check of stayedOpen right after the click relies on this. The
    // lambda uses local variables by reference and so has to run before this function ends.
    QTimer::singleShot(0, &window, [&] {
        QMenu &menu = *window.MonthTree;
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(months[0]).center());
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(months[11]).center());
        // Read before close(), which would hide the menu in any case.
        stayedOpen = menu.isVisible();
        menu.close();
    });
    QTest::mouseClick(window.wwDBComboDlg_MonthSelection, Qt::LeftButton);
    QVERIFY(stayedOpen);
    QVERIFY(months[0]->isChecked() && months[11]->isChecked());
    QCOMPARE(window.wwDBComboDlg_MonthSelection->text(), QStringLiteral("January, December"));
    // January brings the planting of Fagus; December brings Betula, Cornus and the stratification
    // of Fagus. That is 1 + 3 rows.
    QCOMPARE(grid.selectedRows().size(), 4);
    window.grab().save(QStringLiteral("/work/shots/planting_list_window.png"));
    QTest::mouseClick(window.BitBtn_Print, Qt::LeftButton);
    QCOMPARE(m_seen.runs, 1);
    QCOMPARE(m_seen.plants.size(), 4);

    // A Stratify row alone prints only that row, not its planting.
    int stratify = -1;
    // The row is looked up by its values and not assumed. The view's row numbers follow the shown
    // order and so serve as grid rows.
    const dataset::ClientDataSet &t = DataModule_REPORTPLANTINGLIST->ClientDataSet_ReportSelection;
    for (int row = 0; row < t.viewRowCount(); ++row)
        if (t.viewValue(row, t.fieldByName("action_type")->index()).toString() == QStringLiteral("Stratify")
            && t.viewValue(row, t.fieldByName("plant_latin_name")->index()).toString() == QStringLiteral("Acer rubrum"))
            stratify = row;
    // With -1 the click would go to no row at all and the later checks would mislead.
    QVERIFY(stratify >= 0);
    // A plain click replaces the four rows the months had selected.
    clickRow(grid, stratify);
    m_seen = Seen();
    QTest::mouseClick(window.BitBtn_Print, Qt::LeftButton);
    QCOMPARE(m_seen.plants.size(), 1);
    // Only the ends of the line are checked, because the date between them is in the program's own
    // form.
    QVERIFY(m_seen.plants.first().startsWith(QStringLiteral("Acer rubrum|")));
    QVERIFY(m_seen.plants.first().endsWith(QStringLiteral("|Stratify")));

    // The printed page as text.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("planting.pdf"));
    m_seen.document.writePdf(pdf);
    const QStringList pages = testsupport::PdfPages(pdf);
    QCOMPARE(pages.size(), 1);
    for (const char *text : {"Planting List", "Page 1 of 1", "Acer rubrum", "Ohio", "Seed", "40.00", "Stratify", "1 action(s)"})
        QVERIFY2(pages.first().contains(QLatin1String(text)), text);
    // "Stratify" is not part of "Plant Stratified", so the two texts can be told apart on the
    // page.
    QVERIFY(!pages.first().contains(QStringLiteral("Plant Stratified")));
    // The action date as the program shows dates: 1 March 2026.
    const QString date = report::plainText(QDate(2026, 3, 1));
    // The check for 2026 comes first because an empty text is contained in any page and would
    // prove nothing.
    QVERIFY2(date.contains(QStringLiteral("2026")) && pages.first().contains(date), qPrintable(pages.first()));
    m_seen.document.pageImage(0, 60).save(QStringLiteral("/work/shots/planting_list_page1.png"));
    QCOMPARE(prompt.texts().size(), 1);
}

void TestLists::labelPlacement_data()
{
    QTest::addColumn<int>("start");
    // 0 fills the sheet row by row, 1 column by column.
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("blanks");
    QTest::addColumn<int>("row");      // where the first customer's label goes (0-based)
    QTest::addColumn<int>("column");
    // Start buttons are numbered down each column: 12 is column 2, row 2.
    QTest::newRow("1 by row") << 1 << 0 << 0 << 0 << 0;
    QTest::newRow("1 by column") << 1 << 1 << 0 << 0 << 0;
    // The sheet has 10 rows and 3 columns. Label 12 lies at column (12 - 1) / 10 = 1 and row (12 -
    // 1) % 10 = 1, counted from 0. Filling by row, 1 * 3 + 1 = 4 labels come before it.
    QTest::newRow("12 by row") << 12 << 0 << 4 << 1 << 1;
    // Filling by column, the labels before it are simply 12 - 1 = 11.
    QTest::newRow("12 by column") << 12 << 1 << 11 << 1 << 1;
    QTest::newRow("11 by row") << 11 << 0 << 1 << 0 << 1;
    QTest::newRow("21 by row") << 21 << 0 << 2 << 0 << 2;
    QTest::newRow("2 by row") << 2 << 0 << 3 << 1 << 0;
    // The last label of the sheet has 29 before it in either direction.
    QTest::newRow("30 by row") << 30 << 0 << 29 << 9 << 2;
    QTest::newRow("30 by column") << 30 << 1 << 29 << 9 << 2;
    // No start chosen cannot happen; were it to, the sheet starts at label 1.
    QTest::newRow("0 by row") << 0 << 0 << 0 << 0 << 0;
    // Just past the last label: no blanks, the same as for 0.
    QTest::newRow("31 by column") << 31 << 1 << 0 << 0 << 0;
}

void TestLists::labelPlacement()
{
    QFETCH(int, start);
    QFETCH(int, direction);
    QFETCH(int, blanks);
    QFETCH(int, row);
    QFETCH(int, column);
    // Each label to skip is an entry "-1" ahead of the customers, so the number of entries is the
    // number of blanks.
    const QStringList entries = TReportModule_MailingLabels::FindPrintLocation(start, direction);
    QCOMPARE(entries, QStringList(blanks, QStringLiteral("-1")));

    // The first data row fills the store and the later ones reuse it, since nothing in this test
    // changes the data. That row therefore has to run first.
    if (QTest::currentDataTag() == QLatin1String("1 by row"))
        m_fixture.prepare(true, Nursery());
    TReportModule_MailingLabels labels;
    labels.PopulateSelectedCustomerList(entries + QStringList{"2"});
    // The direction has to be the one the blanks were counted for; 4 blanks filled by column would
    // end at another label.
    labels.PopulateSelectedRowColumn(direction);
    const report::Document doc = labels.Compose();
    QCOMPARE(doc.pageCount(), 1);
    QRectF at;
    // The label is found by its printed name, which has the first name first, unlike the "Jones,
    // Bob" of the customer list.
    for (const report::DrawOp &op : doc.pages[0].ops)
        if (op.kind == report::DrawOp::Text && op.text == QStringLiteral("Bob Jones"))
            at = op.rect;
    QVERIFY(at.isValid());
    // 0.188 in + 2.75 in per column, 0.5 in + 1 in per row, inside the border.
    QCOMPARE(qRound((at.left() - 0.1 * 72) / 72 * 1000), qRound((0.188 + 2.75 * column) * 1000));
    // Positions are in points, 72 to the inch. The half inch above the first row is taken off and
    // the fraction dropped, so where the text sits inside its one inch label does not matter.
    QCOMPARE(int((at.top() - 0.5 * 72) / 72), row);
}

void TestLists::labelLines_data()
{
    QTest::addColumn<bool>("briefcase");
    // 0 is the mailing address and 2 the other address, as in the customer_address rows.
    QTest::addColumn<int>("addressType");
    QTest::addColumn<QStringList>("labels");   // one text per label, lines joined by '/'
    QTest::addColumn<int>("firstLabelSize");
    QTest::addColumn<QString>("message");   // said before the sheet is shown
    // Both kinds of address are tried on each store, which makes four data rows.
    for (const bool briefcase : {false, true}) {
        const char *store = briefcase ? "briefcase" : "server";
        // Six lines print small; Young, known by his last name only, has no
        // mailing address: his name only, and the user is told.
        QTest::addRow("%s: mailing", store)
            << briefcase << 0
            << QStringList{"Acme Gardens/Ann Smith/1 Main St/Suite 9/Springfield IL  62701/USA",
                           "Bob Jones/9 Elm St/Capital IL  62702/USA", "Young"}
            << 8 << "These customers have no Mailing address; their labels show the name only:\nYoung";
        // An empty country is left out; five lines print at 10. Bob's Other
        // row is there but blank.
        QTest::addRow("%s: other", store)
            << briefcase << 2 << QStringList{"Acme Gardens/Ann Smith/3 Other Way/Ogden UT  84401", "Bob Jones", "Young"}
            << 10 << "These customers have no Other address; their labels show the name only:\nBob Jones\nYoung";
    }
}

void TestLists::labelLines()
{
    QFETCH(bool, briefcase);
    QFETCH(int, addressType);
    QFETCH(QStringList, labels);
    QFETCH(int, firstLabelSize);
    QFETCH(QString, message);
    // The changes are appended to the base rows, so they run after the inserts they alter. They
    // give customer 1 a second street line, take away Young's first name, and give Bob an address
    // of type 2 that holds nothing but blanks.
    m_fixture.prepare(briefcase, Nursery() << "update customer_address set cstmr_address_2 = 'Suite 9' "
                                              "where cstmr_key = 1 and cstmr_address_id_key = 0"
                                           << "update customer set cstmr_first_name = '' where cstmr_key = 3"
                                           << "insert into customer_address values (2, 2, '', ' ', '', '', '', '', 0)");
    TReportModule_MailingLabels selection;
    selection.PopulateSelectedCustomerList({"1", "2", "3", "99"});
    selection.PopulateSelectedAddressType(addressType);
    const report::Document doc = selection.Compose();
    // Lines of the same label share its left edge and follow each other down.
    QMap<int, QStringList> byLabel;
    // 0 means no text has been met yet, so the size comes from the first line drawn below the
    // heading.
    int size = 0;
    for (const report::DrawOp &op : doc.pages[0].ops) {
        // Texts in the top half inch belong to the page heading and not to a label.
        if (op.kind != report::DrawOp::Text || op.rect.top() < 0.5 * 72)
            continue;
        // The key joins the left edge in whole points with the row. The first column's text starts
        // at (0.188 + 0.1) * 72 = 20.7 points, so its second row has key 20001. Rows stay below
        // 1000, so keys of different labels do not meet, and the map sorts them by column and then
        // by row.
        byLabel[int(op.rect.left()) * 1000 + int((op.rect.top() - 0.5 * 72) / 72)] << op.text;
        if (!size)
            size = doc.fonts[op.font].pointSize();
    }
    QStringList found;
    for (const QStringList &lines : byLabel)
        found << lines.join(QLatin1Char('/'));
    QCOMPARE(found, labels);   // customer 99 is not stored: its label stays blank
    QCOMPARE(size, firstLabelSize);

    testsupport::ScriptedPrompt prompt;
    // Compose does not go through the opener, so this reset is for the Print below.
    m_seen = Seen();
    selection.Print();
    // One message names all customers without an address. Customer 99 is not stored and is not
    // mentioned.
    QCOMPARE(prompt.texts(), QStringList{message});
    // The message informs but does not stop the sheet.
    QCOMPARE(m_seen.runs, 1);
}

void TestLists::labelLinesStayInsideTheLabel()
{
    // The longest names and address lines the store takes, on labels of
    // five lines (10 points) and six lines (8 points).
    const QString business = QStringLiteral("Prairie Roots Co-op & Seed Exchange of Central Illinois Inc");
    const QString street = QStringLiteral("2200 North Grand Avenue East, Building 7, Loading Dock WWW");
    // Customers 1 and 2 get the same long business name, but customer 1 has six lines and customer
    // 2 five, so the name is fitted from both starting sizes.
    m_fixture.prepare(false, Nursery() << QStringLiteral("update customer set cstmr_business_name = '%1' where cstmr_key in (1, 2)").arg(business)
                                       << QStringLiteral("update customer_address set cstmr_address_1 = '%1', cstmr_address_2 = 'Unit 4' "
                                                         "where cstmr_key = 1 and cstmr_address_id_key = 0").arg(street));
    TReportModule_MailingLabels labels;
    labels.PopulateSelectedCustomerList({"1", "2"});
    const report::Document doc = labels.Compose();
    // The outlines are gathered in a pass of their own, because a text is later matched to the box
    // it starts in, wherever that box stands in the list.
    QList<QRectF> outlines;
    for (const report::DrawOp &op : doc.pages[0].ops)
        if (op.kind == report::DrawOp::Box)
            outlines << op.rect;
    QStringList texts;
    for (const report::DrawOp &op : doc.pages[0].ops) {
        if (op.kind != report::DrawOp::Text || op.rect.top() < 0.5 * 72)
            continue;
        texts << op.text;
        const QFont &font = doc.fonts[op.font];
        // The advance is measured in dots of the measuring device; times 72 and divided by its
        // dots per inch it becomes points, the unit of the rectangles.
        const double width = QFontMetricsF(font, report::Document::measureDevice()).horizontalAdvance(op.text) * 72 /
                             report::Document::MeasureDpi;
        // Stays invalid if no outline contains the start of the text, which the check below
        // reports as a failure.
        QRectF label;
        for (const QRectF &outline : outlines)
            if (outline.contains(op.rect.topLeft()))
                label = outline;
        QVERIFY2(label.isValid() && op.rect.left() + width <= label.right(), qPrintable(op.text));
        QVERIFY(font.pointSize() >= TReportModule_MailingLabels::MinimumFontSize);
    }
    // Shrunk to fit whole where it can: nothing is lost of these lines.
    QVERIFY(texts.count(business) == 2);
    QVERIFY(texts.contains(street));
    // Too long even at the smallest size: shortened with an ellipsis.
    const auto tooLong = TReportModule_MailingLabels::FitLine(QString(120, QLatin1Char('W')), 10, 2.425 * 72);
    // The width is 2.425 * 72 = 174.6 points for 120 letters, less than 1.5 points each, so
    // shrinking alone cannot make the line fit.
    QCOMPARE(tooLong.font.pointSize(), TReportModule_MailingLabels::MinimumFontSize);
    QVERIFY(tooLong.text.endsWith(QChar(0x2026)));
}

void TestLists::mailingLabelsWindow()
{
    m_fixture.prepare(false, Nursery());
    testsupport::ScriptedPrompt prompt;
    TForm_ReportSelectMailingLabels window(nullptr);
    QCOMPARE(ApplicationGlobal::ActiveScreenCode, 8100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.StartLabel(), 1);
    // The buttons are counted from 0 and the labels from 1, so button 0 is label 1.
    QCOMPARE(window.StartButtonList[0]->text(), QStringLiteral("Start Here"));

    m_seen = Seen();
    QTest::mouseClick(window.BitBtn_Print, Qt::LeftButton);
    QCOMPARE(prompt.texts(), QStringList{"No rows selected for output."});
    // The chosen start label alone is not enough to print; a customer has to be selected.
    QCOMPARE(m_seen.runs, 0);

    // Label 12, down the columns; pressing the pressed button again keeps it.
    QTest::mouseClick(window.StartButtonList[11], Qt::LeftButton);
    QTest::mouseClick(window.StartButtonList[11], Qt::LeftButton);
    QCOMPARE(window.StartLabel(), 12);
    QCOMPARE(window.StartButtonList[11]->text(), QStringLiteral("Start Here"));
    QCOMPARE(window.StartButtonList[0]->text(), QString());
    // Counts all pressed buttons, so a button left down beside the new one would show.
    int pressed = 0;
    for (QPushButton *b : window.StartButtonList)
        pressed += b->isChecked();
    QCOMPARE(pressed, 1);
    // On the radio button's mark (its row is wider than its text).
    const auto clickRadio = [](QAbstractButton *button) {
        // 8 pixels from the left edge lies on the round mark; the centre of a wide row could miss
        // what reacts to the mouse.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    };
    // From here the sheet is filled by column, so starting at label 12 leaves 11 blanks; by row it
    // would be 4.
    clickRadio(window.PrintDirection->button(1));
    clickRadio(window.AddressType->button(0));
    QCOMPARE(window.PrintDirection->checkedId(), 1);
    widgets::DBGrid &grid = *window.wwDBGrid_CustomerList;
    // A search that matches adds the found row to the selection; one that
    // does not clears it.
    QTest::keyClicks(window.wwIncrementalSearch_LastName, QStringLiteral("jon"));
    QCOMPARE(window.SelectedEntries(), (QStringList(11, QStringLiteral("-1")) + QStringList{"2"}));
    // Emptying the search field keeps Bob selected, as the two entries after the next search show.
    window.wwIncrementalSearch_LastName->clear();
    QTest::keyClicks(window.wwIncrementalSearch_LastName, QStringLiteral("smi"));
    // The first 11 entries are the blanks. Jones comes before Smith, so customer 2 stands before
    // customer 1.
    QCOMPARE(window.SelectedEntries().mid(11), (QStringList{"2", "1"}));   // in last-name order
    QTest::keyClicks(window.wwIncrementalSearch_FirstName, QStringLiteral("zz"));
    // The search without a match clears the customers but leaves the start label, and so the
    // blanks, as they were.
    QCOMPARE(window.SelectedEntries(), QStringList(11, QStringLiteral("-1")));
    // Ann and Bob are the first two rows by key as well as by first name.
    clickRow(grid, 0);
    clickRow(grid, 1, Qt::ControlModifier);
    QCOMPARE(window.SelectedEntries(), (QStringList(11, QStringLiteral("-1")) + QStringList{"1", "2"}));
    window.grab().save(QStringLiteral("/work/shots/mailing_labels_window.png"));
    QTest::mouseClick(window.BitBtn_Print, Qt::LeftButton);
    QCOMPARE(m_seen.runs, 1);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
    m_seen.document.writePdf(pdf);
    const QStringList pages = testsupport::PdfPages(pdf);
    QCOMPARE(pages.size(), 1);
    // A label has two spaces between state and postal code; simplified() reduces them to the
    // single space expected here.
    for (const char *text : {"Mailing Labels formatted for Avery or equivalent item number 5160", "Acme Gardens",
                             "Ann Smith", "Springfield IL 62701", "Bob Jones", "Capital IL 62702"})
        QVERIFY2(pages.first().simplified().contains(QLatin1String(text)), text);
    QVERIFY(!pages.first().contains(QStringLiteral("Cy Young")));
    m_seen.document.pageImage(0, 60).save(QStringLiteral("/work/shots/mailing_labels_page1.png"));
    // Both printed customers have a mailing address, so the early warning remains the only
    // message.
    QCOMPARE(prompt.texts().size(), 1);
}

// Supplies main() with an application object and runs the slots of TestLists. The include after it
// brings in the meta-object code, which is needed here because the Q_OBJECT class is declared in a
// source file and not in a header.
QTEST_MAIN(TestLists)
#include "tst_lists.moc"
