#pragma once

#include "data/tablemodule.h"

// The plant requests: what each plant line of a saved customer order
// reserves of a plant's inventory (plant, class and count). An order holds
// at most one request per item. The dataset opens for the current plant
// (mode 0), for the current order in item order (mode 1) or whole (any
// other mode); each opening first removes what the last one set.
class TDataModule_PLANTREQUEST : public TTableModule {
public:
    TDataModule_PLANTREQUEST();

    enum Mode { PlantMode = 0, OrderMode = 1, AllRows = 2 };

    dataset::FirebirdProvider &DataSetProvider_PlantRequest;
    dataset::ClientDataSet &ClientDataSet_PlantRequest;
    dataset::DataSource &DataSource_PlantRequest;

    static QString PrimaryIndexName() { return QStringLiteral("CDSPrimaryIndex"); }

    // Mode 0: "CDSPrimaryIndex" on plant_key linked to the plant module's
    // current plant; 1: on cstmr_ord_key;cstmr_ord_det_item linked to the
    // order module's current order; any other: no index and no link.
    // Errors propagate.
    bool DataSetOpen(int mode);
    // Every request: what the data services open.
    bool DataSetOpen() override { return DataSetOpen(AllRows); }
    // Open in mode 0, write the whole table (whatever the range), close.
    void DataSetSaveLocal() override;
};

// The program's one instance, created at start-up.
extern TDataModule_PLANTREQUEST *DataModule_PLANTREQUEST;
