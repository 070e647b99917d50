#include "parties/datamodule_vendor.h"

#include "app/global/applicationglobal.h"

TDataModule_VENDOR *DataModule_VENDOR = nullptr;

TDataModule_VENDOR::TDataModule_VENDOR()
    : TTableModule({.table = QStringLiteral("VENDOR"),
                    .keyColumn = QStringLiteral("vndr_key"),
                    .sortColumns = {
                        QStringLiteral("vndr_key"),
                        QStringLiteral("vndr_business_name"),
                        QStringLiteral("vndr_last_name"),
                        QStringLiteral("vndr_first_name")},
                    .screenCode = ApplicationGlobal::ScreenCodeVendor,
                    .counter = QStringLiteral("VENDOR"),
                    .gridColumns = {
                        {.field = QStringLiteral("vndr_key"), .caption = QStringLiteral("Vendor Id"), .width = 10},
                        {.field = QStringLiteral("vndr_business_name"), .caption = QStringLiteral("Business Name"), .width = 24},
                        {.field = QStringLiteral("vndr_last_name"), .caption = QStringLiteral("Last Name"), .width = 18},
                        {.field = QStringLiteral("vndr_first_name"), .caption = QStringLiteral("First Name"), .width = 11}},
                    .deleteQuestion = QStringLiteral("Delete Vendor?"),
                    .navigateQuestion = QStringLiteral("Do you want to navigate to another vendor without posting?"),
                    .duplicateMessage = QStringLiteral("Duplicate name value"),
                    .cascades = {QStringLiteral("VENDOR_ADDRESS"), QStringLiteral("VENDOR_USER")}})
{
}
