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
inline QString PlantHasSourceOrInventory()
{
    return QStringLiteral("Plant %1 cannot be deleted because \"Source\" or \"Inventory\" records are based on it.");
}
// Plant requests are written by the customer orders.
inline QString PlantHasOrders()
{
    return QStringLiteral("Plant %1 cannot be deleted because \"Order\" records are based on it.");
}
inline QString NavigateWithoutPosting()
{
    return QStringLiteral("Do you want to navigate to another plant without posting?");
}
inline QString PostErrorLine() { return QStringLiteral("e.message ******************"); }
inline QString ResultLine() { return QStringLiteral("   Result = "); }
inline QString PlantKeyLine() { return QStringLiteral("   pk ="); }
inline QString NameResultLine() { return QStringLiteral("   Result =>"); }
inline QString NameResultEnd() { return QStringLiteral("<"); }
inline QString PlantCaption() { return QStringLiteral("Plant"); }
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
inline QString SourceAlias() { return QStringLiteral("ALIAS"); }
inline QString SourceControl() { return QStringLiteral("Control"); }
inline QString PassSource() { return QStringLiteral("PassSrc=     "); }
inline QString PassField() { return QStringLiteral("PassField= "); }
inline QString PassValue() { return QStringLiteral("PassValue= "); }
inline QString DeleteLine() { return QStringLiteral("Delete = "); }
inline QString InsertLine() { return QStringLiteral("Insert = "); }
inline QString WriteBackFailed() { return QStringLiteral("The common names were not saved: "); }

} // namespace PlantsStrings
