/*
 * Describes PLANT_SOURCE_USER, the name/value rows under a plant source, to TUserFieldModule,
 * which does the work.
 */
#include "settings/datamodule_plantsourceuser.h"

#include "global/applicationglobal.h"

TDataModule_PLANTSOURCEUSER *DataModule_PLANTSOURCEUSER = nullptr;

// The named index starts with the two master keys and ends with the name, so the rows of one plant
// source lie together and are sorted by name.
TDataModule_PLANTSOURCEUSER::TDataModule_PLANTSOURCEUSER()
    : TUserFieldModule({.table = QStringLiteral("PLANT_SOURCE_USER"),
                        .masterTable = QStringLiteral("PLANT_SOURCE"),
                        .masterFields = QStringLiteral("plant_key;plant_src_key"),
                        .nameColumn = QStringLiteral("plant_src_user_id_key"),
                        .valueColumn = QStringLiteral("plant_src_user_value_key"),
                        .section = QStringLiteral("UserPlantSource"),
                        .screenCode = ApplicationGlobal::ScreenCodePlantSource,
                        .primaryIndexName = QStringLiteral("CDSPSUPrimaryIndex"),
                        .indexFields = QStringLiteral("plant_key;plant_src_key;plant_src_user_id_key"),
                        .nameWidth = 27,
                        .valueWidth = 60})
{
}
