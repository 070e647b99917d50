#include "parties/datamodule_vendor.h"

#include "app/global/applicationglobal.h"
#include "diagnostics/traceroutine.h"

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

void TDataModule_VENDOR::PopulateList()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("PopulateList")));
    StringList_Vendor.clear();
    DataSetOpen();
    try {
        dataset::ClientDataSet &vendors = ClientDataSet();
        // Key order, whatever the list was sorted by.
        dataset::ClientDataSet cursor;
        cursor.cloneCursor(vendors);
        cursor.setIndexName(SortIndexName(QStringLiteral("vndr_key"), 1));
        const dataset::Field *name = cursor.fieldByName(QStringLiteral("vndr_business_name"));
        for (cursor.first(); !cursor.eof(); cursor.next())
            StringList_Vendor << name->asString();
    } catch (...) {
        DataSetClose();
        throw;
    }
    DataSetClose();
}
