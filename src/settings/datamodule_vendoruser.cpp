#include "settings/datamodule_vendoruser.h"

TDataModule_VENDORUSER *DataModule_VENDORUSER = nullptr;

TDataModule_VENDORUSER::TDataModule_VENDORUSER()
    : TTableModule({.table = QStringLiteral("VENDOR_USER"),
                    .keyColumn = QStringLiteral("vndr_user_id_key"),
                    .keyFields = QStringLiteral("vndr_key;vndr_user_id_key"),
                    .masterTable = QStringLiteral("VENDOR"),
                    .masterFields = QStringLiteral("vndr_key")})
{
}
