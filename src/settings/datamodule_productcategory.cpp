#include "settings/datamodule_productcategory.h"

TDataModule_PRODUCTCATEGORY *DataModule_PRODUCTCATEGORY = nullptr;

TDataModule_PRODUCTCATEGORY::TDataModule_PRODUCTCATEGORY()
    : TTableModule({.table = QStringLiteral("PRODUCT_CATEGORY"),
                    .keyColumn = QStringLiteral("product_cat_key"),
                    .counter = QStringLiteral("PRODUCT_CATEGORY"),
                    .cascades = {QStringLiteral("PRODUCT_MAKEUP")}})
{
}
