#pragma once

#include <QString>

// The texts of pricing: price categories, levels and breaks.
namespace PricingStrings {

inline QString CaptionValue() { return QStringLiteral("Value"); }
inline QString CaptionSequence() { return QStringLiteral("Sequence"); }
inline QString CaptionPriceCategory() { return QStringLiteral("Price Category"); }
inline QString CaptionPriceLevel() { return QStringLiteral("Price Level"); }
inline QString CaptionPriceBreak() { return QStringLiteral("Price Break"); }
inline QString CaptionProductCount() { return QStringLiteral("Product Count"); }
inline QString CaptionOrderAmount() { return QStringLiteral("Order Amount"); }

inline QString DeletePriceCategory() { return QStringLiteral("Delete Price Category?"); }
inline QString DeletePriceLevel() { return QStringLiteral("Delete Price Level?"); }
inline QString DeletePriceBreak() { return QStringLiteral("Delete Price Break Point?"); }

// %1 and %2 the captions of the two key fields.
inline QString LevelAlreadyExists() { return QStringLiteral("A %1 or %2 already exists"); }
inline QString PostErrorLine() { return QStringLiteral("e.message ******************"); }
inline QString LevelListLine() { return QStringLiteral("       price_cat_level="); }
inline QString LevelCountLine() { return QStringLiteral("DataModule_PRICELEVEL.LevelList.Count "); }

// A break's name joins the names of its two levels.
inline QString BreakJoin() { return QStringLiteral(" to "); }
// %1 the level name.
inline QString LevelNameHasJoin()
{
    return QStringLiteral("Price Level %1 cannot contain \" to \": the price breaks join level names with it.");
}
// %1 the category name.
inline QString CategoryInUseDelete()
{
    return QStringLiteral("Price Category %1 cannot be deleted because \"Plant\" records are based on it.");
}
inline QString CategoryInUseRename()
{
    return QStringLiteral("Price Category %1 cannot be renamed because \"Plant\" records are based on it.");
}

} // namespace PricingStrings
