#include "settings/datamodule_plantproperties.h"

TDataModule_PLANTPROPERTIES *DataModule_PLANTPROPERTIES = nullptr;

TDataModule_PLANTPROPERTIES::TDataModule_PLANTPROPERTIES()
    : TTableModule({.table = QStringLiteral("PLANT_PROPERTIES"),
                    .keyColumn = QStringLiteral("plant_properties_id_key"),
                    .keyFields = QStringLiteral("plant_key;plant_properties_id_key"),
                    .masterTable = QStringLiteral("PLANT"),
                    .masterFields = QStringLiteral("plant_key")})
{
}
