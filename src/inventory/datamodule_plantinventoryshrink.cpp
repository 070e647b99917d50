#include "inventory/datamodule_plantinventoryshrink.h"

TDataModule_PLANTINVENTORYSHRINK *DataModule_PLANTINVENTORYSHRINK = nullptr;

TDataModule_PLANTINVENTORYSHRINK::TDataModule_PLANTINVENTORYSHRINK()
    : TTableModule({.table = QStringLiteral("PLANT_INVENTORY_SHRINK"),
                    .keyFields = QStringLiteral("plant_key;plant_inv_key;plant_src_key;plant_src_det_key;plant_inv_shrnk_date;plant_inv_shrnk_reason")})
{
}
