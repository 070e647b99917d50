#include "settings/datamodule_productmakeup.h"

TDataModule_PRODUCTMAKEUP *DataModule_PRODUCTMAKEUP = nullptr;

TDataModule_PRODUCTMAKEUP::TDataModule_PRODUCTMAKEUP()
    : TTableModule({.table = QStringLiteral("PRODUCT_MAKEUP"),
                    .keyColumn = QStringLiteral("product_makeup_sequence_key"),
                    .keyFields = QStringLiteral("product_cat_key;product_makeup_sequence_key"),
                    .masterTable = QStringLiteral("PRODUCT_CATEGORY"),
                    .masterFields = QStringLiteral("product_cat_key")})
{
}
