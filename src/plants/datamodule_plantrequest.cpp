#include "plants/datamodule_plantrequest.h"

#include "data/datamodule_database.h"
#include "data/tableregistry.h"
#include "diagnostics/traceroutine.h"

TDataModule_PLANTREQUEST *DataModule_PLANTREQUEST = nullptr;

TDataModule_PLANTREQUEST::TDataModule_PLANTREQUEST()
    : TTableModule({.table = QStringLiteral("PLANT_REQUEST")}),
      DataSetProvider_PlantRequest(DataSetProvider()),
      ClientDataSet_PlantRequest(ClientDataSet()),
      DataSource_PlantRequest(DataSource())
{
    // The after-post and after-delete handlers of the common contract apply
    // each change at once.
}

bool TDataModule_PLANTREQUEST::DataSetOpen(int mode)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("DataSetOpen")));
    dataset::ClientDataSet &ds = ClientDataSet_PlantRequest;
    if (ds.isActive()) {
        Closing = true;
        ds.close();
    }
    ds.setIndexName(QString());
    ds.setIndexFieldNames(QString());
    ds.indexDefs().clear();
    ds.setMasterFields(QString());
    ds.setMasterSource(nullptr);
    if (mode == PlantMode) {
        // Not unique: a plant is requested by many order lines (the engine
        // holds a primary index unique).
        ds.addIndex(PrimaryIndexName(), QStringLiteral("plant_key"));
        ds.setIndexName(PrimaryIndexName());
        ds.setMasterFields(QStringLiteral("plant_key"));
        ds.setMasterSource(&TableRegistry::Get(QStringLiteral("PLANT")).DataSource());
    } else if (mode == OrderMode) {
        // The order module is found by its table, so the folders need not
        // know each other.
        ds.addIndex(PrimaryIndexName(), QStringLiteral("cstmr_ord_key;cstmr_ord_det_item"), dataset::ixPrimary);
        ds.setIndexName(PrimaryIndexName());
        ds.setMasterFields(QStringLiteral("cstmr_ord_key"));
        ds.setMasterSource(&TableRegistry::Get(QStringLiteral("CUSTOMER_ORDER")).DataSource());
    }
    Closing = false;
    return Database().OpenClientDataSet(ds, TableName());
}

void TDataModule_PLANTREQUEST::DataSetSaveLocal()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("DataSetSaveLocal")));
    DataSetOpen(PlantMode);
    // The engine writes every row whatever the range shows.
    ClientDataSet_PlantRequest.saveToFile(GetXMLTableName());
    DataSetClose();
}
