#include "pricing/datamodule_pricecategorylevel.h"

TDataModule_PRICECATEGORYLEVEL *DataModule_PRICECATEGORYLEVEL = nullptr;

TDataModule_PRICECATEGORYLEVEL::TDataModule_PRICECATEGORYLEVEL()
    : TTableModule({.table = QStringLiteral("PRICE_CATEGORY_LEVEL"),
                    .keyColumn = QStringLiteral("price_cat_level_sequence_key"),
                    .keyFields = QStringLiteral("price_cat_key;price_cat_level_sequence_key"),
                    .masterTable = QStringLiteral("PRICE_CATEGORY"),
                    .masterFields = QStringLiteral("price_cat_key")})
{
}
