/*
 * Describes VENDOR_USER, the name/value rows under a vendor, to TUserFieldModule, which does the
 * work.
 */
#include "settings/datamodule_vendoruser.h"

#include "global/applicationglobal.h"

TDataModule_VENDORUSER *DataModule_VENDORUSER = nullptr;

// No primaryIndexName is given, so the base sorts by indexFields directly. These hold the vendor
// key alone and set no order by name.
TDataModule_VENDORUSER::TDataModule_VENDORUSER()
    : TUserFieldModule({.table = QStringLiteral("VENDOR_USER"),
                        .masterTable = QStringLiteral("VENDOR"),
                        .masterFields = QStringLiteral("vndr_key"),
                        .nameColumn = QStringLiteral("vndr_user_id_key"),
                        .valueColumn = QStringLiteral("vndr_user_value_key"),
                        .section = QStringLiteral("UserVendor"),
                        .screenCode = ApplicationGlobal::ScreenCodeVendor,
                        .indexFields = QStringLiteral("vndr_key"),
                        .nameWidth = 18,
                        .valueWidth = 24})
{
}
