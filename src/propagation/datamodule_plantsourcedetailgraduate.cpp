#include "propagation/datamodule_plantsourcedetailgraduate.h"

TDataModule_PLANTSOURCEDETAILGRADUATE *DataModule_PLANTSOURCEDETAILGRADUATE = nullptr;

TDataModule_PLANTSOURCEDETAILGRADUATE::TDataModule_PLANTSOURCEDETAILGRADUATE()
    : TTableModule({.table = QStringLiteral("PLANT_SOURCE_DETAIL_GRADUATE"),
                    .keyFields = QStringLiteral("plant_key;plant_src_key;plant_src_det_key;plant_src_det_grd_size;plant_src_det_grd_date_plant;plant_src_det_grd_location")})
{
}
