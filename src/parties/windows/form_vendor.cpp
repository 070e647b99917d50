#include "parties/windows/form_vendor.h"

#include "global/applicationglobal.h"
#include "data/traceline.h"
#include "diagnostics/traceroutine.h"
#include "parties/datamodule_vendor.h"
#include "parties/datamodule_vendoraddress.h"
#include "parties/partiesstrings.h"
#include "platform/core/exception.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/field.h"
#include "platform/widgets/dbgrid.h"
#include "settings/datamodule_vendoruser.h"

TForm_Vendor *Form_Vendor = nullptr;

namespace {

constexpr int HelpContextVendor = 1120;

TDataModule_VENDOR &RequiredVendors()
{
    if (!DataModule_VENDOR || !DataModule_VENDORUSER || !DataModule_VENDORADDRESS)
        throw core::Exception(QStringLiteral("The vendor modules do not exist"));
    return *DataModule_VENDOR;
}

// The vendor window keeps its design texts whatever the key's caption.
PartyFormDeclaration VendorDeclaration()
{
    const TDataModule_VENDOR &vendors = RequiredVendors();
    const QString word = PartiesStrings::VendorWord();
    PartyFormDeclaration d;
    EntityFormDeclaration &e = d.entity;
    e.name = PartiesStrings::FormVendorName();
    e.caption = word;
    e.screenCode = ApplicationGlobal::ScreenCodeVendor;
    e.helpContext = HelpContextVendor;
    e.gridName = QStringLiteral("wwDBGrid_Vendor");
    e.listCaption = word + PartiesStrings::ListSuffix();
    e.gridFields = {vendors.KeyField(), vendors.BusinessNameField(), vendors.LastNameField(),
                    vendors.FirstNameField()};
    e.searchColumns = {
        {vendors.KeyField(), QStringLiteral("wwIncrementalSearch_VendorId"), word + PartiesStrings::NumberLookupSuffix()},
        {vendors.BusinessNameField(), QStringLiteral("wwIncrementalSearch_BusinessName"),
         PartiesStrings::BusinessNameLookup()},
        {vendors.LastNameField(), QStringLiteral("wwIncrementalSearch_VendorNameLast"),
         word + PartiesStrings::LastNameLookupSuffix()},
        {vendors.FirstNameField(), QStringLiteral("wwIncrementalSearch_VendorNameFirst"),
         word + PartiesStrings::FirstNameLookupSuffix()}};
    e.firstEditField = vendors.BusinessNameField();
    e.popupItems = EntityPopupItem::NotePad | EntityPopupItem::Calendar;
    d.userGridName = QStringLiteral("wwDBGrid_VendorUserFields");
    return d;
}

} // namespace

TForm_Vendor::TForm_Vendor(QWidget *parent)
    : TForm_Party(RequiredVendors(), *DataModule_VENDORUSER, *DataModule_VENDORADDRESS, VendorDeclaration(), parent)
{
    FormCreate();
    // The sorting names its column and index in the debug window.
    auto sort = wwDBGrid->onTitleButtonClick;
    wwDBGrid->onTitleButtonClick = [this, sort](dataset::Field &field) {
        TraceLine(PartiesStrings::FieldIndexLine() + QString::number(field.index()));
        TraceLine(PartiesStrings::FieldNameLine() + field.fieldName());
        sort(field);
        TraceLine(PartiesStrings::IndexNameLine() + Module().ClientDataSet().indexName());
    };
}

TForm_Vendor::~TForm_Vendor() = default;

void TForm_Vendor::Execute(QWidget *owner)
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_Vendor.Execute"));
    ExecuteWindow(owner, Form_Vendor);
}
