#include "pricing/datamodule_pricecategory.h"

TDataModule_PRICECATEGORY *DataModule_PRICECATEGORY = nullptr;

TDataModule_PRICECATEGORY::TDataModule_PRICECATEGORY()
    : TTableModule({.table = QStringLiteral("PRICE_CATEGORY"),
                    .keyColumn = QStringLiteral("price_cat_key"),
                    .counter = QStringLiteral("PRICE_CATEGORY"),
                    .cascades = {
                        QStringLiteral("PRICE_CATEGORY_LEVEL"),
                        QStringLiteral("PRICE_CATEGORY_BREAK")}})
{
}
