#include "propagation/datamodule_plantsourcedetailstratify.h"

TDataModule_PLANTSOURCEDETAILSTRATIFY *DataModule_PLANTSOURCEDETAILSTRATIFY = nullptr;

TDataModule_PLANTSOURCEDETAILSTRATIFY::TDataModule_PLANTSOURCEDETAILSTRATIFY()
    : TTableModule({.table = QStringLiteral("PLANT_SOURCE_DETAIL_STRATIFY"),
                    .keyColumn = QStringLiteral("plant_src_det_strat_key"),
                    .keyFields = QStringLiteral("plant_key;plant_src_key;plant_src_det_key;plant_src_det_strat_key"),
                    .masterTable = QStringLiteral("PLANT_SOURCE_DETAIL"),
                    .masterFields = QStringLiteral("plant_key;plant_src_key;plant_src_det_key")})
{
}
