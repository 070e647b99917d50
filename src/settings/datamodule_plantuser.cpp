#include "settings/datamodule_plantuser.h"

TDataModule_PLANTUSER *DataModule_PLANTUSER = nullptr;

TDataModule_PLANTUSER::TDataModule_PLANTUSER()
    : TTableModule({.table = QStringLiteral("PLANT_USER"),
                    .keyColumn = QStringLiteral("plant_user_id_key"),
                    .keyFields = QStringLiteral("plant_key;plant_user_id_key"),
                    .masterTable = QStringLiteral("PLANT"),
                    .masterFields = QStringLiteral("plant_key")})
{
}
