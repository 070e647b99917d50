#include "pricing/datamodule_plantprice.h"

TDataModule_PLANTPRICE *DataModule_PLANTPRICE = nullptr;

TDataModule_PLANTPRICE::TDataModule_PLANTPRICE()
    : TTableModule({.table = QStringLiteral("PLANT_PRICE"),
                    .keyColumn = QStringLiteral("plant_prc_item"),
                    .keyFields = QStringLiteral("plant_key;plant_prc_item")})
{
}
