#include "parties/datamodule_vendoraddress.h"

TDataModule_VENDORADDRESS *DataModule_VENDORADDRESS = nullptr;

TDataModule_VENDORADDRESS::TDataModule_VENDORADDRESS()
    : TTableModule({.table = QStringLiteral("VENDOR_ADDRESS"),
                    .keyColumn = QStringLiteral("vndr_address_id_key"),
                    .keyFields = QStringLiteral("vndr_key;vndr_address_id_key"),
                    .masterTable = QStringLiteral("VENDOR"),
                    .masterFields = QStringLiteral("vndr_key")})
{
}
