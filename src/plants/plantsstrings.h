/*
 * Supplies the texts of the plant catalogue as small functions, one per text, so that a wording is
 * changed in one place. The functions are inline, which lets several source files include the
 * header without duplicate definitions. Texts with %1 or %2 are templates that the caller fills
 * with arg(); the others are used as they stand or joined to a value.
 */
#pragma once

#include <QString>

// The texts of the plant catalogue: plants, common names and their windows.
namespace PlantsStrings {

// Plants.
inline QString CaptionLatinName() { return QStringLiteral("Latin Name"); }
inline QString CaptionPriceCategory() { return QStringLiteral("Price Category"); }
// %1 the caption, %2 the value.
inline QString AlreadyExists() { return QStringLiteral("A %1 of %2 already exists"); }
// %1 the latin name.
inline QString DeletePlant() { return QStringLiteral("Delete Plant %1?"); }
// Has one placeholder, which follows the word Plant; the quotation marks around Source and
// Inventory are part of the message.
inline QString PlantHasSourceOrInventory()
{
    return QStringLiteral("Plant %1 cannot be deleted because \"Source\" or \"Inventory\" records are based on it.");
}
// Plant requests are written by the customer orders.
inline QString PlantHasOrders()
{
    return QStringLiteral("Plant %1 cannot be deleted because \"Order\" records are based on it.");
}
// A complete question without a placeholder, so it needs no arg() call.
inline QString NavigateWithoutPosting()
{
    return QStringLiteral("Do you want to navigate to another plant without posting?");
}
// From here to the name result, the leading and trailing blanks belong to the texts; a value is
// joined on, not filled in, as there is no placeholder.
inline QString PostErrorLine() { return QStringLiteral("e.message ******************"); }
inline QString ResultLine() { return QStringLiteral("   Result = "); }
inline QString PlantKeyLine() { return QStringLiteral("   pk ="); }
// With NameResultEnd after the value, the pair brackets it: Rosa gives "=>Rosa<", so blanks at
// either end of a name can be seen.
inline QString NameResultLine() { return QStringLiteral("   Result =>"); }
inline QString NameResultEnd() { return QStringLiteral("<"); }
inline QString PlantCaption() { return QStringLiteral("Plant"); }
// Carries its own blanks, so joining "Plant" and "Rosa" with it gives "Plant - Rosa".
inline QString CaptionJoin() { return QStringLiteral(" - "); }

// Common names.
inline QString CaptionValue() { return QStringLiteral("Value"); }
inline QString CaptionAlias() { return QStringLiteral("Alias"); }
// %1 the name.
inline QString AliasDuplicate() { return QStringLiteral("Alias %1 cannot be duplicate."); }
inline QString ErrorLine() { return QStringLiteral("*** ERROR *** "); }
inline QString ProxyUserLine() { return QStringLiteral("------ User -----"); }
inline QString ProxyControlLine() { return QStringLiteral("------ Control -----"); }
inline QString CommonNameSection() { return QStringLiteral("PlantCommonName"); }
// Differs from CaptionAlias only in its capitals, so the two are not equal in a case-sensitive
// comparison.
inline QString SourceAlias() { return QStringLiteral("ALIAS"); }
inline QString SourceControl() { return QStringLiteral("Control"); }
inline QString PassSource() { return QStringLiteral("PassSrc=     "); }
inline QString PassField() { return QStringLiteral("PassField= "); }
inline QString PassValue() { return QStringLiteral("PassValue= "); }
inline QString DeleteLine() { return QStringLiteral("Delete = "); }
inline QString InsertLine() { return QStringLiteral("Insert = "); }
// %1: why, in the words of the refusal.
inline QString WriteBackFailed()
{
    return QStringLiteral("The common names were not saved: %1");
}

// The plant window.
inline QString FormPlantName() { return QStringLiteral("Form_Plant"); }
inline QString BoxBotanicalName() { return QStringLiteral("Botanical Name"); }
inline QString BoxCommonName() { return QStringLiteral("Common Name"); }
// The same words as CaptionPriceCategory but a separate text: changing one leaves the other as it
// was.
inline QString BoxPriceCategory() { return QStringLiteral("Price Category"); }
inline QString BoxUserDefinedFields() { return QStringLiteral("User Defined Fields"); }
inline QString BoxProperties() { return QStringLiteral("Properties"); }
inline QString BoxNotes() { return QStringLiteral("Notes"); }
inline QString BotanicalNameHint() { return QStringLiteral("Botanical Name Lookup - type here to search"); }
inline QString SearchCaption() { return QStringLiteral("&Search"); }
inline QString SearchHint() { return QStringLiteral("Common Name Lookup - press here to search"); }
inline QString AddCaption() { return QStringLiteral("&Add"); }
inline QString AddHint() { return QStringLiteral("Common Name Insert - press here to add an alias"); }
inline QString DeleteCaption() { return QStringLiteral("&Delete"); }
inline QString DeleteHint() { return QStringLiteral("Common Name Remove - press here to delete an alias"); }
inline QString SourceCaption() { return QStringLiteral("S&ource"); }
inline QString SourceHint() { return QStringLiteral("Navigate to the plant source propagation screen"); }
inline QString InventoryCaption() { return QStringLiteral("&Inventory"); }
inline QString InventoryHint() { return QStringLiteral("Navigate to the plant inventory maintenance screen"); }
inline QString PriceCaption() { return QStringLiteral("&Price"); }
inline QString PriceHint() { return QStringLiteral("Navigate to the plant price maintenance screen"); }
// Written to the debug window around the filling of the price categories.
inline QString CreateStepLine(int step) { return QStringLiteral(" ==== %1 = ").arg(step); }
// The form appends the current plant's price category to this when the Price button is pressed.
inline QString FormPriceCategoryLine() { return QStringLiteral("FormPriceCategory === "); }
// %1 the window's caption without its accelerator.
inline QString WindowNotAvailable() { return QStringLiteral("The %1 window is not part of the program yet."); }

// The common-name search.
inline QString FormSearchName() { return QStringLiteral("Form_SearchCommonName"); }
// Has no &, unlike SearchCaption, because this is a window's title and not a button.
inline QString SearchWindowCaption() { return QStringLiteral("Search"); }
inline QString CommonNameSearchHint() { return QStringLiteral("Common Name Lookup - type here to search"); }
inline QString OkCaption() { return QStringLiteral("&Ok"); }
inline QString OkHint() { return QStringLiteral("Select common name and close screen"); }

} // namespace PlantsStrings
