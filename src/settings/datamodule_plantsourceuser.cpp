#include "settings/datamodule_plantsourceuser.h"

TDataModule_PLANTSOURCEUSER *DataModule_PLANTSOURCEUSER = nullptr;

TDataModule_PLANTSOURCEUSER::TDataModule_PLANTSOURCEUSER()
    : TTableModule({.table = QStringLiteral("PLANT_SOURCE_USER"),
                    .keyColumn = QStringLiteral("plant_src_user_id_key"),
                    .keyFields = QStringLiteral("plant_key;plant_src_key;plant_src_user_id_key"),
                    .masterTable = QStringLiteral("PLANT_SOURCE"),
                    .masterFields = QStringLiteral("plant_key;plant_src_key")})
{
}
