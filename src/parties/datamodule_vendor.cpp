#include "parties/datamodule_vendor.h"

#include "global/applicationglobal.h"
#include "diagnostics/traceroutine.h"
#include "parties/partiesstrings.h"
#include "settings/datamodule_vendoruser.h"

TDataModule_VENDOR *DataModule_VENDOR = nullptr;

TDataModule_VENDOR::TDataModule_VENDOR()
    : TPartyModule({.table = QStringLiteral("VENDOR"),
                    .prefix = QStringLiteral("vndr"),
                    .screenCode = ApplicationGlobal::ScreenCodeVendor,
                    .counter = QStringLiteral("VENDOR"),
                    .idCaption = PartiesStrings::VendorId(),
                    .deleteQuestion = PartiesStrings::DeleteVendor(),
                    .navigateQuestion = PartiesStrings::NavigateVendor(),
                    .foreignKeyWarning = PartiesStrings::VendorForeignKey(),
                    .userTable = QStringLiteral("VENDOR_USER"),
                    .addressTable = QStringLiteral("VENDOR_ADDRESS"),
                    .hideFieldsAtEveryOpen = true})
{
}

void TDataModule_VENDOR::SettleUserFieldCopy()
{
    if (DataModule_VENDORUSER)
        DataModule_VENDORUSER->EvaluateProxyState();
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
