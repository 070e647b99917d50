#include "settings/datamodule_plantsourcedetailuser.h"

TDataModule_PLANTSOURCEDETAILUSER *DataModule_PLANTSOURCEDETAILUSER = nullptr;

TDataModule_PLANTSOURCEDETAILUSER::TDataModule_PLANTSOURCEDETAILUSER()
    : TTableModule({.table = QStringLiteral("PLANT_SOURCE_DETAIL_USER"),
                    .keyColumn = QStringLiteral("plant_src_det_user_id_key"),
                    .keyFields = QStringLiteral("plant_key;plant_src_key;plant_src_det_key;plant_src_det_user_id_key"),
                    .masterTable = QStringLiteral("PLANT_SOURCE_DETAIL"),
                    .masterFields = QStringLiteral("plant_key;plant_src_key;plant_src_det_key")})
{
}
