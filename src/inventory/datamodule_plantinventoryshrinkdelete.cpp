/*
 * Keeps the plants that deleted adjustments still owe the current inventory row.
 * IncrementDeleteValue adds to that count, GetReApplyCountValue reads it for the footer, the post
 * check and Apply, and CalibrateInventoryDeleted removes it once Apply has returned the plants.
 * The methods that need an open dataset open it for their own work.
 */
#include "inventory/datamodule_plantinventoryshrinkdelete.h"

#include "data/workscopes.h"
#include "diagnostics/traceroutine.h"
#include "inventory/datamodule_plantinventory.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/field.h"

TDataModule_PLANTINVENTORYSHRINKDELETE *DataModule_PLANTINVENTORYSHRINKDELETE = nullptr;

namespace {

QString RowKeys() { return QStringLiteral("plant_key;plant_inv_key;plant_src_key;plant_src_det_key"); }
QString CountField() { return QStringLiteral("plant_inv_shrnk_count"); }

} // namespace

TDataModule_PLANTINVENTORYSHRINKDELETE::TDataModule_PLANTINVENTORYSHRINKDELETE()
    : TTableModule({.table = QStringLiteral("PLANT_INVENTORY_SHRINK_DELETE"),
                    .keyFields = RowKeys(),
                    .masterTable = QStringLiteral("PLANT_INVENTORY"),
                    .masterFields = RowKeys()}),
      DataSetProvider_PlantInventoryShrinkDelete(DataSetProvider()),
      ClientDataSet_PlantInventoryShrinkDelete(ClientDataSet()),
      DataSource_PlantInventoryShrinkDelete(DataSource())
{
    // The index covers the four keys that link the dataset to its inventory row.
    ClientDataSet_PlantInventoryShrinkDelete.addIndex(FullIndexName(), RowKeys());
    ClientDataSet_PlantInventoryShrinkDelete.setIndexName(FullIndexName());
}

void TDataModule_PLANTINVENTORYSHRINKDELETE::IncrementDeleteValue(qint64 count)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("IncrementDeleteValue")));
    OpenForWorkScope open(*this);
    dataset::ClientDataSet &ds = ClientDataSet_PlantInventoryShrinkDelete;
    // The link shows the current inventory row's one row, if any; a new row
    // takes the four keys from it.
    if (ds.isEmpty()) {
        ds.append();
        ds.fieldByName(CountField())->setAsLargeInt(count);
    } else {
        ds.first();
        ds.edit();
        // Adds to what already waits: 10 waiting and 5 more give 15. Setting the count instead
        // would lose the plants of earlier deletes.
        ds.fieldByName(CountField())->setAsLargeInt(ds.fieldByName(CountField())->asLargeInt() + count);
    }
    ds.post();
}

qint64 TDataModule_PLANTINVENTORYSHRINKDELETE::GetReApplyCountValue()
{
    const dataset::ClientDataSet &ds = ClientDataSet_PlantInventoryShrinkDelete;
    // An open dataset already follows the current inventory row, so its record is read directly.
    if (ds.isActive())
        return ds.isEmpty() ? 0 : ds.fieldByName(CountField())->asLargeInt();
    // A closed dataset shows no row; the count is then looked up by the keys of the current
    // inventory row.
    const dataset::ClientDataSet &inventory = DataModule_PLANTINVENTORY->ClientDataSet_PlantInventory;
    if (!inventory.isActive() || inventory.isEmpty())
        return 0;
    const auto key = [&inventory](const char *field) { return inventory.fieldByName(QLatin1String(field))->asInteger(); };
    return ReApplyCount(key("plant_key"), key("plant_inv_key"), key("plant_src_key"), key("plant_src_det_key"));
}

qint64 TDataModule_PLANTINVENTORYSHRINKDELETE::ReApplyCount(int plantKey, int inventoryKey, int sourceKey, int batchKey)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("ReApplyCount")));
    OpenForWorkScope open(*this);
    dataset::ClientDataSet cursor;
    // The search moves this clone and leaves the module's own dataset on its record.
    cursor.cloneCursor(ClientDataSet_PlantInventoryShrinkDelete, true);
    // No row with these keys means that nothing waits.
    if (!cursor.locate(RowKeys(), QVariantList{plantKey, inventoryKey, sourceKey, batchKey}))
        return 0;
    return cursor.fieldByName(CountField())->asLargeInt();
}

void TDataModule_PLANTINVENTORYSHRINKDELETE::CalibrateInventoryDeleted()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("CalibrateInventoryDeleted")));
    OpenForWorkScope open(*this);
    dataset::ClientDataSet &ds = ClientDataSet_PlantInventoryShrinkDelete;
    ControlsDisabledScope disabled(ds);
    // Each delete shortens the view, so the loop goes to the last row again and ends when none is
    // left. The master link limits it to the current inventory row.
    for (ds.last(); !ds.isEmpty(); ds.last())
        ds.deleteRecord();
}
