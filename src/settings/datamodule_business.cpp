#include "settings/datamodule_business.h"

TDataModule_BUSINESS *DataModule_BUSINESS = nullptr;

TDataModule_BUSINESS::TDataModule_BUSINESS()
    : TTableModule({.table = QStringLiteral("BUSINESS"),
                    .keyColumn = QStringLiteral("business_key"),
                    .counter = QStringLiteral("BUSINESS"),
                    .cascades = {QStringLiteral("BUSINESS_USER")}})
{
}
