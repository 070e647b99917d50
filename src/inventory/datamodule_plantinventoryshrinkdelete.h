#pragma once

#include "data/tablemodule.h"

// The counts of deleted shrink adjustments still to be given back
// (PLANT_INVENTORY_SHRINK_DELETE): at most one row per inventory row,
// found by its four keys. The dataset is a detail of the inventory dataset,
// so it shows the current inventory row's count. Its posts and deletes are
// applied at once; it has no window and no rules of its own.
class TDataModule_PLANTINVENTORYSHRINKDELETE : public TTableModule {
public:
    TDataModule_PLANTINVENTORYSHRINKDELETE();

    dataset::FirebirdProvider &DataSetProvider_PlantInventoryShrinkDelete;
    dataset::ClientDataSet &ClientDataSet_PlantInventoryShrinkDelete;
    dataset::DataSource &DataSource_PlantInventoryShrinkDelete;

    static QString FullIndexName() { return QStringLiteral("CDSFullIndex"); }

    // Adds `count` to the current inventory row's count to give back, making
    // its row when there is none (the dataset opened for the work when
    // closed).
    void IncrementDeleteValue(qint64 count);
    // The current inventory row's count to give back; 0 when none waits.
    qint64 GetReApplyCountValue();
    // The count waiting for the inventory row with these keys, read through
    // a second cursor over every stored row.
    qint64 ReApplyCount(int plantKey, int inventoryKey, int sourceKey, int batchKey);
    // Deletes the current inventory row's rows: their count was given back.
    void CalibrateInventoryDeleted();
};

// The program's one instance, created at start-up.
extern TDataModule_PLANTINVENTORYSHRINKDELETE *DataModule_PLANTINVENTORYSHRINKDELETE;
