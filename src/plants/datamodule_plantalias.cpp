#include "plants/datamodule_plantalias.h"

TDataModule_PLANTALIAS *DataModule_PLANTALIAS = nullptr;

TDataModule_PLANTALIAS::TDataModule_PLANTALIAS()
    : TTableModule({.table = QStringLiteral("PLANT_ALIAS"),
                    .keyColumn = QStringLiteral("plant_alias_key"),
                    .keyFields = QStringLiteral("plant_key;plant_alias_key"),
                    .masterTable = QStringLiteral("PLANT"),
                    .masterFields = QStringLiteral("plant_key")})
{
}
