#pragma once

#include <QString>

// The texts of the customers and vendors, their addresses and windows.
namespace PartiesStrings {

// Captions of the name columns and the key columns.
inline QString CustomerId() { return QStringLiteral("Customer Id"); }
inline QString VendorId() { return QStringLiteral("Vendor Id"); }
inline QString IdSuffix() { return QStringLiteral(" Id"); }
inline QString CaptionBusinessName() { return QStringLiteral("Business Name"); }
inline QString CaptionLastName() { return QStringLiteral("Last Name"); }
inline QString CaptionFirstName() { return QStringLiteral("First Name"); }
inline QString CaptionEntryDate() { return QStringLiteral("Entry Date"); }
inline QString CaptionModifyDate() { return QStringLiteral("Modify Date"); }
inline QString CaptionNotes() { return QStringLiteral("Notes"); }
inline QString CaptionOutstandingBalance() { return QStringLiteral("Outstanding Balance"); }
// The caption of the blank-name message: all three names together.
inline QString CaptionAllNames()
{
    return QStringLiteral("Together, ") + CaptionBusinessName() + QStringLiteral(", ") + CaptionLastName()
        + QStringLiteral(" and ") + CaptionFirstName();
}
// Between the last and the first name of a customer without business name.
inline QString NameSeparator() { return QStringLiteral(", "); }

// Questions and refusals.
inline QString DeleteCustomer() { return QStringLiteral("Delete Customer?"); }
inline QString DeleteVendor() { return QStringLiteral("Delete Vendor?"); }
inline QString NavigateCustomer()
{
    return QStringLiteral("Do you want to navigate to another customer without posting?");
}
inline QString NavigateVendor() { return QStringLiteral("Do you want to navigate to another vendor without posting?"); }
inline QString DuplicateName() { return QStringLiteral("Duplicate name value"); }
inline QString CustomerForeignKey()
{
    return QStringLiteral("Cannot Delete this customer because there is \"foreign key data\" associated with it");
}
inline QString VendorForeignKey()
{
    return QStringLiteral("Cannot Delete this vendor because there is \"foreign key data\" associated with it");
}
// The server's text of a refusal by a foreign key, as written.
inline QString ForeignKeyViolation() { return QStringLiteral("violation of FOREIGN KEY"); }
inline QString PostErrorLine() { return QStringLiteral("e.message ******************"); }
// %1 what was not saved.
inline QString AddressesNotSaved()
{
    return QStringLiteral("The addresses were not saved; the addresses entered are kept.\n\r%1");
}

// The address copy.
inline QString ProxyIndexName() { return QStringLiteral("IndexField"); }
inline QString ProxyUserLine() { return QStringLiteral("------ User -----"); }
inline QString PassIdLine() { return QStringLiteral("Passid= "); }
inline QString PassLine1Line() { return QStringLiteral("Passpa1= "); }
inline QString DeleteLine() { return QStringLiteral("Delete = "); }
inline QString InsertLine() { return QStringLiteral("Insert = "); }
inline QString CaptionAddressLine1() { return QStringLiteral("Address Line 1"); }
inline QString CaptionAddressLine2() { return QStringLiteral("Address Line 2"); }
inline QString CaptionCity() { return QStringLiteral("City"); }
inline QString CaptionState() { return QStringLiteral("State"); }
inline QString CaptionZip() { return QStringLiteral("Zip"); }
inline QString CaptionCountry() { return QStringLiteral("Country"); }
inline QString InternalSuffix() { return QStringLiteral(" INTERNAL"); }
inline QString CaptionAddressId() { return QStringLiteral("Address Id"); }
// Vendor window trace lines.
inline QString FieldIndexLine() { return QStringLiteral("Field.Index = "); }
inline QString FieldNameLine() { return QStringLiteral("Field.Name = "); }
inline QString IndexNameLine() { return QStringLiteral("TmpIndexNameStr = "); }

// The windows.
inline QString FormCustomerName() { return QStringLiteral("Form_Customer"); }
inline QString FormVendorName() { return QStringLiteral("Form_Vendor"); }
inline QString CustomerWord() { return QStringLiteral("Customer"); }
inline QString VendorWord() { return QStringLiteral("Vendor"); }
inline QString ListSuffix() { return QStringLiteral(" List"); }
inline QString NumberLookupSuffix() { return QStringLiteral(" Number Lookup - type here to search"); }
inline QString LastNameLookupSuffix() { return QStringLiteral(" Last Name Lookup - type here to search"); }
inline QString FirstNameLookupSuffix() { return QStringLiteral(" First Name Lookup - type here to search"); }
inline QString BusinessNameLookup() { return QStringLiteral("Business Name Lookup - type here to search"); }
inline QString MailingAddress() { return QStringLiteral("Mailing Address"); }
inline QString ShippingAddress() { return QStringLiteral("Shipping Address"); }
inline QString OtherAddress() { return QStringLiteral("Other Address"); }
inline QString BoxUserDefinedFields() { return QStringLiteral("User Defined Fields"); }
inline QString BoxNotes() { return QStringLiteral("Notes"); }
inline QString OrderCaption() { return QStringLiteral("&Order"); }
inline QString OrderHint() { return QStringLiteral("Navigate to the order placement screen"); }
inline QString OrderLogFile() { return QStringLiteral("Order Form Debug Log File.txt"); }
// %1 the window's caption without its accelerator.
inline QString WindowNotAvailable() { return QStringLiteral("The %1 window is not part of the program yet."); }

} // namespace PartiesStrings
