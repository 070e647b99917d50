// The business profile against real embedded databases in both data
// stores: the name's rules while the business page shows, the row's user
// fields written with it, and the reporting copy of a print.
#include "plantsfixture.h"
#include "prefstests.h"
#include "tablemodules/fakewindow.h"

#include "global/applicationglobal.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/field.h"
#include "settings/datamodule_business.h"
#include "settings/datamodule_businessuser.h"

#include <QtTest>

using namespace plantstests;

namespace {

// Defines one user field, Phone, for the business. The proxy's "fieldid" row that
// businessProfile() locates comes from this row, so renaming the key here breaks that lookup and
// the final BUSINESS_USER check.
const QStringList Fields = {
    "insert into application_fields (application_section_key, application_field_sequence_key, "
    "application_field_key) values ('UserBusiness', 1, 'Phone')",
};

} // namespace

class BusinessTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void businessProfile_data();
    void businessProfile();

private:
    PlantsFixture m_fixture;
};

// QSKIP called here skips the whole class, so without a usable database no test function runs. The
// fixture's reason becomes the skip text.
void BusinessTest::initTestCase()
{
    QString reason;
    if (!m_fixture.ready(&reason))
        QSKIP(qPrintable(reason));
}

void BusinessTest::cleanup()
{
    m_fixture.finish();
}

void BusinessTest::businessProfile_data()
{
    AddDataStoreRows();
}

void BusinessTest::businessProfile()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, Fields);
    {
        // The business page.
        ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodePreferences;
        // The page lives on the stack of this block, so SetWindow(nullptr) has to come before the
        // closing brace. Otherwise the module would keep a pointer to a destroyed window.
        tablemodules::FakeWindow page(&DataModule_BUSINESS->DataSource_Business);
        DataModule_BUSINESS->SetWindow(&page);
        DataModule_BUSINESSUSER->DataSetOpen();
        DataModule_BUSINESS->DataSetOpen();
        dataset::ClientDataSet &business = DataModule_BUSINESS->ClientDataSet_Business;
        QCOMPARE(business.fieldByName("business_name")->displayLabel(), QString("Business Name"));
        business.insert();
        // Three spaces count as blank. The refused post leaves the row in dsInsert, so the same
        // row is corrected and posted further down.
        business.fieldByName("business_name")->setAsString("   ");
        QCOMPARE(ErrorOf([&] { business.post(); }), QString("Business Name cannot be blank."));
        QCOMPARE(business.state(), dataset::dsInsert);
        QCOMPARE(page.focused.value(0), QString("business_name"));
        business.fieldByName("business_name")->setAsString(" Green Acres  ");
        business.fieldByName("business_option_sales_tax")->setAsString("STATE");
        // The proxy offers the defined fields as rows. The phone number is posted there first,
        // then the business row. No key is set by the test, yet both tables must end up with
        // business_key 1.
        DataModule_BUSINESSUSER->PopulateProxy();
        dataset::ClientDataSet &fields = DataModule_BUSINESSUSER->Proxy();
        QVERIFY(fields.locate("fieldid", "Phone", {}));
        fields.edit();
        fields.fieldByName("fieldvalue")->setAsString("555 0100");
        fields.post();
        business.post();
        DataModule_BUSINESSUSER->DataSetClose();
        DataModule_BUSINESS->DataSetClose();
        DataModule_BUSINESS->SetWindow(nullptr);
    }
    QCOMPARE(m_fixture.rows("BUSINESS", {"business_key", "business_name", "business_option_sales_tax"}),
             QStringList{"1|Green Acres|STATE"});
    QCOMPARE(m_fixture.rows("BUSINESS_USER", {"business_key", "business_user_id_key", "business_user_value"}),
             QStringList{"1|Phone|555 0100"});

    // A print fills the copy, also when Preferences was never opened.
    m_fixture.reopen();
    // Nothing has opened the business dataset since reopen(). The copy must fill by itself and
    // leave ClientDataSet_Business inactive, which is checked below.
    DataModule_BUSINESS->PopulateReportingProxy();
    dataset::ClientDataSet &copy = DataModule_BUSINESS->kbmMemTable_BusinessRpt;
    QCOMPARE(copy.recordCount(), 1);
    QCOMPARE(copy.fieldCount(), 12);
    QCOMPARE(copy.fieldByName("business_name")->asString(), QString("Green Acres"));
    QVERIFY(!DataModule_BUSINESS->ClientDataSet_Business.isActive());
    DataModule_BUSINESS->EmptyReportingProxy();
    QVERIFY(!copy.isActive());
    // Emptying removes the field definitions as well as the rows: 12 fields before, 0 after.
    QCOMPARE(copy.fieldCount(), 0);
}

int runBusinessTests(int argc, char **argv)
{
    BusinessTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_business.moc"
