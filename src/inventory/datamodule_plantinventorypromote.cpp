#include "inventory/datamodule_plantinventorypromote.h"

TDataModule_PLANTINVENTORYPROMOTE *DataModule_PLANTINVENTORYPROMOTE = nullptr;

TDataModule_PLANTINVENTORYPROMOTE::TDataModule_PLANTINVENTORYPROMOTE()
    : TTableModule({.table = QStringLiteral("PLANT_INVENTORY_PROMOTE"),
                    .keyFields = QStringLiteral("plant_key;plant_src_key;plant_src_det_key;plant_inv_pro_size;plant_inv_pro_grade;plant_inv_pro_age;plant_inv_pro_date_plant;plant_inv_pro_location")})
{
}
