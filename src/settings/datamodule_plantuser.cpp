/*
 * Describes PLANT_USER, the name/value rows under a plant, to TUserFieldModule, which does the
 * work.
 */
#include "settings/datamodule_plantuser.h"

#include "global/applicationglobal.h"

TDataModule_PLANTUSER *DataModule_PLANTUSER = nullptr;

// PLANT is also the master of PLANT_PROPERTIES, with the same key and screen code; the two modules
// differ in table, section and the treatment of blank values.
TDataModule_PLANTUSER::TDataModule_PLANTUSER()
    : TUserFieldModule({.table = QStringLiteral("PLANT_USER"),
                        .masterTable = QStringLiteral("PLANT"),
                        .masterFields = QStringLiteral("plant_key"),
                        .nameColumn = QStringLiteral("plant_user_id_key"),
                        .valueColumn = QStringLiteral("plant_user_value_key"),
                        .section = QStringLiteral("UserPlant"),
                        .screenCode = ApplicationGlobal::ScreenCodePlant,
                        .primaryIndexName = QStringLiteral("CDSPUPrimaryIndex"),
                        .indexFields = QStringLiteral("plant_key;plant_user_id_key"),
                        .nameWidth = 24,
                        .valueWidth = 28})
{
}
