#pragma once

#include <QString>

// The texts of the settings modules.
namespace SettingsStrings {

// Titles of a field/value copy's two columns.
inline QString CaptionField() { return QStringLiteral("Field"); }
inline QString CaptionValue() { return QStringLiteral("Value"); }

// The write-back's trace lines.
inline QString DeleteLine() { return QStringLiteral("Delete = "); }
inline QString InsertLine() { return QStringLiteral("Insert = "); }
inline QString ValueSeparator() { return QStringLiteral(" || "); }
inline QString OrderCustomerKeyLine() { return QStringLiteral("FieldByName(c_k).AsInteger  =>"); }
inline QString OrderKeyLine() { return QStringLiteral("FieldByName(co_k).AsInteger  =>"); }
inline QString OrderNameLine() { return QStringLiteral("FieldByName(coui_k).AsString  =>"); }
inline QString OrderValueLine() { return QStringLiteral("FieldByName(couv_k).AsString  =>"); }
inline QString OrderLineEnd() { return QStringLiteral("<"); }

// A write-back that did not reach the store; %1 the reason.
inline QString UserFieldsNotSaved()
{
    return QStringLiteral("The user-defined fields were not saved; the values entered are kept.\n\r%1");
}

// Product categories and their makeup.
inline QString CaptionSequence() { return QStringLiteral("Sequence"); }
inline QString CaptionProductCategory() { return QStringLiteral("Product Category"); }
inline QString CaptionProductMakeup() { return QStringLiteral("Product Makeup"); }
inline QString DeleteProductCategory() { return QStringLiteral("Delete Product Category?"); }
inline QString DeleteProductMakeup() { return QStringLiteral("Delete Product Makeup?"); }
inline QString MakeupAlreadyExists() { return QStringLiteral("A %1 or %2 already exists"); }
inline QString PostErrorLine() { return QStringLiteral("e.message ******************"); }
// The categories whose makeup the program knows, and their attributes.
inline QString CategoryPlant() { return QStringLiteral("Plant"); }
inline QString CategoryItem() { return QStringLiteral("Item"); }
// %1 the category's name as stored.
inline QString CategoryInUseRename()
{
    return QStringLiteral("The product category %1 has its makeup entered and cannot be renamed. "
                          "Delete its makeup first.");
}
// %1 the attribute, %2 the category.
inline QString NotAMakeupOf() { return QStringLiteral("%1 is not a makeup of the product category %2."); }

// Names of a customer's user fields that hold its pricing text, upper case.
inline QString PricingName() { return QStringLiteral("PRICING"); }
inline QString DiscountName() { return QStringLiteral("DISCOUNT"); }

} // namespace SettingsStrings
