#include "pricing/datamodule_pricecategorybreak.h"

TDataModule_PRICECATEGORYBREAK *DataModule_PRICECATEGORYBREAK = nullptr;

TDataModule_PRICECATEGORYBREAK::TDataModule_PRICECATEGORYBREAK()
    : TTableModule({.table = QStringLiteral("PRICE_CATEGORY_BREAK"),
                    .keyColumn = QStringLiteral("price_cat_break"),
                    .keyFields = QStringLiteral("price_cat_key;price_cat_break"),
                    .masterTable = QStringLiteral("PRICE_CATEGORY"),
                    .masterFields = QStringLiteral("price_cat_key")})
{
}
