/*
 * Describes PLANT_PROPERTIES, the name/value rows under a plant, to TUserFieldModule, which does
 * the work.
 */
#include "settings/datamodule_plantproperties.h"

#include "global/applicationglobal.h"

TDataModule_PLANTPROPERTIES *DataModule_PLANTPROPERTIES = nullptr;

// With emptyValue "0", ReplaceStoredRows writes "0" for a property that had a stored row and is
// now blank in the copy. A blank property without a stored row still gets none, so a missing row
// and "0" both have to be read as unticked.
TDataModule_PLANTPROPERTIES::TDataModule_PLANTPROPERTIES()
    : TUserFieldModule({.table = QStringLiteral("PLANT_PROPERTIES"),
                        .masterTable = QStringLiteral("PLANT"),
                        .masterFields = QStringLiteral("plant_key"),
                        .nameColumn = QStringLiteral("plant_properties_id_key"),
                        .valueColumn = QStringLiteral("plant_properties_value_key"),
                        .section = QStringLiteral("PropertiesPlant"),
                        .screenCode = ApplicationGlobal::ScreenCodePlant,
                        .primaryIndexName = QStringLiteral("CDSPlantPropertiesPrimaryIndex"),
                        .indexFields = QStringLiteral("plant_key;plant_properties_id_key"),
                        .nameWidth = 30,
                        .valueWidth = 22,
                        // Every property is a check box: an untouched one is unticked.
                        .emptyValue = QStringLiteral("0")})
{
}
