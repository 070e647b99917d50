// The plant-request module against real embedded databases in server mode
// and briefcase mode: the requests of a plant, of an order in item order and
// of every order; switching modes leaves nothing of the last one; changes
// are applied at once; the briefcase save writes every request.
#include "inventoryfixture.h"
#include "inventorytests.h"
#include "plants/plantsfixture.h"

#include "orders/datamodule_customerorder.h"
#include "parties/datamodule_customer.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasource.h"
#include "plants/datamodule_plant.h"
#include "plants/datamodule_plantrequest.h"

#include <QtTest>

using namespace inventorytests;
using plantstests::AddDataStoreRows;

namespace {

// Order 10 requests plant 1 twice, order 11 plant 2 once, order 12 nothing;
// the items are inserted out of item order.
QStringList Requests()
{
    return Plants() + QStringList{
        "insert into customer (cstmr_key, cstmr_last_name) values (1, 'O''Hara')",
        "insert into customer_order (cstmr_key, cstmr_ord_key) values (1, 10)",
        "insert into customer_order (cstmr_key, cstmr_ord_key) values (1, 11)",
        "insert into customer_order (cstmr_key, cstmr_ord_key) values (1, 12)",
        "insert into plant_request (plant_key, cstmr_ord_key, cstmr_ord_det_item, plant_req_size, plant_req_count) "
        "values (1, 10, 'ACER00002', 'Größe ''XL''', 3)",
        "insert into plant_request (plant_key, cstmr_ord_key, cstmr_ord_det_item, plant_req_size, plant_req_count) "
        "values (1, 10, 'ACER00001', '1 Gal', 5)",
        "insert into plant_request (plant_key, cstmr_ord_key, cstmr_ord_det_item, plant_req_size, plant_req_count) "
        "values (2, 11, 'BETU00001', '1 Gal', 7)",
    };
}

QStringList Shown()
{
    QStringList out;
    dataset::ClientDataSet &ds = DataModule_PLANTREQUEST->ClientDataSet_PlantRequest;
    for (ds.first(); !ds.eof(); ds.next())
        out << ds.fieldByName("cstmr_ord_key")->asString() + "|" + ds.fieldByName("cstmr_ord_det_item")->asString();
    return out;
}

QStringList IndexDefinitions()
{
    QStringList out;
    for (const dataset::IndexDef &def : DataModule_PLANTREQUEST->ClientDataSet_PlantRequest.indexDefs().list())
        out << def.name + ":" + def.fields;
    return out;
}

void OpenOrders(int orderKey)
{
    DataModule_CUSTOMER->DataSetOpen();
    QVERIFY(DataModule_CUSTOMER->ClientDataSet().locate("cstmr_key", 1));
    DataModule_CUSTOMERORDER->DataSetOpen();
    QVERIFY(DataModule_CUSTOMERORDER->ClientDataSet().locate("cstmr_ord_key", orderKey));
}

} // namespace

class PlantRequestTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void modesShowTheirRequests_data();
    void modesShowTheirRequests();
    void switchingModesLeavesNothingBehind_data();
    void switchingModesLeavesNothingBehind();
    void changesAreAppliedAtOnce_data();
    void changesAreAppliedAtOnce();
    void briefcaseSaveWritesEveryRequest();

private:
    plantstests::PlantsFixture m_fixture;
};

void PlantRequestTest::initTestCase()
{
    QString reason;
    if (!m_fixture.ready(&reason))
        QSKIP(qPrintable(reason));
}

void PlantRequestTest::cleanup()
{
    m_fixture.finish();
}

void PlantRequestTest::modesShowTheirRequests_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("shown");
    for (bool briefcase : {false, true}) {
        const char *store = briefcase ? "briefcase" : "server";
        QTest::addRow("%s plant with two lines", store) << briefcase << 0 << 1
                                                       << QStringList{"10|ACER00002", "10|ACER00001"};
        QTest::addRow("%s plant nobody requested", store) << briefcase << 0 << 3 << QStringList{};
        QTest::addRow("%s order in item order", store) << briefcase << 1 << 10
                                                      << QStringList{"10|ACER00001", "10|ACER00002"};
        QTest::addRow("%s order without plant lines", store) << briefcase << 1 << 12 << QStringList{};
        QTest::addRow("%s every request", store) << briefcase << 7 << 0
                                                << QStringList{"10|ACER00001", "10|ACER00002", "11|BETU00001"};
    }
}

void PlantRequestTest::modesShowTheirRequests()
{
    QFETCH(bool, briefcase);
    QFETCH(int, mode);
    QFETCH(int, key);
    QFETCH(QStringList, shown);
    m_fixture.prepare(briefcase, Requests());
    DataModule_PLANT->DataSetOpen();
    if (mode == 0)
        QVERIFY(DataModule_PLANT->SetCurrentPlantRecordByPlantKey(key));
    if (mode == 1)
        OpenOrders(key);
    QVERIFY(DataModule_PLANTREQUEST->DataSetOpen(mode));
    QStringList rows = Shown();
    // Mode 0 keeps the store's order within the plant.
    if (mode == 0 || mode > 1) {
        rows.sort();
        shown.sort();
    }
    QCOMPARE(rows, shown);
    DataModule_PLANTREQUEST->DataSetClose();
    QVERIFY(!DataModule_PLANTREQUEST->ClientDataSet_PlantRequest.isActive());
}

void PlantRequestTest::switchingModesLeavesNothingBehind_data()
{
    AddDataStoreRows();
}

void PlantRequestTest::switchingModesLeavesNothingBehind()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, Requests());
    DataModule_PLANT->DataSetOpen();
    QVERIFY(DataModule_PLANT->SetCurrentPlantRecordByPlantKey(2));
    OpenOrders(10);
    TDataModule_PLANTREQUEST &requests = *DataModule_PLANTREQUEST;
    dataset::ClientDataSet &ds = requests.ClientDataSet_PlantRequest;

    requests.DataSetOpen(0);
    QCOMPARE(IndexDefinitions(), QStringList{"CDSPrimaryIndex:plant_key"});
    QCOMPARE(ds.masterSource(), &DataModule_PLANT->DataSource_Plant);
    QCOMPARE(Shown(), QStringList{"11|BETU00001"});

    requests.DataSetOpen(1);
    QCOMPARE(IndexDefinitions(), QStringList{"CDSPrimaryIndex:cstmr_ord_key;cstmr_ord_det_item"});
    QCOMPARE(ds.masterSource(), &DataModule_CUSTOMERORDER->DataSource());
    QCOMPARE(ds.masterFields(), QStringLiteral("cstmr_ord_key"));
    QCOMPARE(Shown(), (QStringList{"10|ACER00001", "10|ACER00002"}));

    requests.DataSetOpen(0);
    QCOMPARE(IndexDefinitions(), QStringList{"CDSPrimaryIndex:plant_key"});
    QCOMPARE(ds.masterFields(), QStringLiteral("plant_key"));
    QCOMPARE(Shown(), QStringList{"11|BETU00001"});

    requests.DataSetOpen(2);
    QCOMPARE(IndexDefinitions(), QStringList{});
    QCOMPARE(ds.masterSource(), nullptr);
    QCOMPARE(ds.masterFields(), QString());
    QCOMPARE(ds.indexName(), QString());
    QCOMPARE(Shown().size(), 3);
    requests.DataSetClose();
}

void PlantRequestTest::changesAreAppliedAtOnce_data()
{
    AddDataStoreRows();
}

void PlantRequestTest::changesAreAppliedAtOnce()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, Requests());
    OpenOrders(12);
    TDataModule_PLANTREQUEST &requests = *DataModule_PLANTREQUEST;
    dataset::ClientDataSet &ds = requests.ClientDataSet_PlantRequest;
    requests.DataSetOpen(1);
    // A new request takes the order from the link.
    ds.append();
    ds.fieldByName("plant_key")->setAsInteger(0);
    ds.fieldByName("cstmr_ord_det_item")->setAsString("NP-1");
    ds.fieldByName("plant_req_size")->setAsString("Côte d'Or");
    ds.fieldByName("plant_req_other")->setAsString("");
    ds.fieldByName("plant_req_count")->setAsInteger(2);
    ds.post();
    // The order save deletes an order's requests before writing new ones.
    OpenOrders(10);
    requests.DataSetOpen(1);
    while (!ds.isEmpty())
        ds.deleteRecord();
    QCOMPARE(m_fixture.rows("PLANT_REQUEST", {"cstmr_ord_key", "cstmr_ord_det_item", "plant_key", "plant_req_size",
                                              "plant_req_count"}),
             (QStringList{"11|BETU00001|2|1 Gal|7", "12|NP-1|0|Côte d'Or|2"}));
}

void PlantRequestTest::briefcaseSaveWritesEveryRequest()
{
    m_fixture.prepare(false, Requests());
    DataModule_PLANT->DataSetOpen();
    QVERIFY(DataModule_PLANT->SetCurrentPlantRecordByPlantKey(3));
    // Mode 0 on a plant nobody requested shows nothing; the file takes all.
    DataModule_PLANTREQUEST->DataSetSaveLocal();
    dataset::ClientDataSet file;
    file.setFileName(DataModule_PLANTREQUEST->GetXMLTableName());
    file.open();
    QCOMPARE(file.recordCount(), 3);
    QVERIFY(file.locate("cstmr_ord_det_item", "ACER00002"));
    QCOMPARE(file.fieldByName("plant_req_size")->asString(), QStringLiteral("Größe 'XL'"));
}

int runPlantRequestTests(int argc, char **argv)
{
    PlantRequestTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_plantrequest.moc"
