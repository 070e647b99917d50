#include "pricing/datamodule_plantpricelevel.h"

TDataModule_PLANTPRICELEVEL *DataModule_PLANTPRICELEVEL = nullptr;

TDataModule_PLANTPRICELEVEL::TDataModule_PLANTPRICELEVEL()
    : TTableModule({.table = QStringLiteral("PLANT_PRICE_LEVEL"),
                    .keyColumn = QStringLiteral("plant_prc_level"),
                    .keyFields = QStringLiteral("plant_key;plant_prc_item;plant_prc_level")})
{
}
