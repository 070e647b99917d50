#include "inventory/datamodule_plantinventoryshrinkdelete.h"

TDataModule_PLANTINVENTORYSHRINKDELETE *DataModule_PLANTINVENTORYSHRINKDELETE = nullptr;

TDataModule_PLANTINVENTORYSHRINKDELETE::TDataModule_PLANTINVENTORYSHRINKDELETE()
    : TTableModule({.table = QStringLiteral("PLANT_INVENTORY_SHRINK_DELETE"),
                    .keyFields = QStringLiteral("plant_key;plant_inv_key;plant_src_key;plant_src_det_key")})
{
}
