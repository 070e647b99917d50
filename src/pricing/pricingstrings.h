/*
 * Supplies the fixed texts of the pricing code: captions, questions, error messages, section names
 * and the pieces from which log lines are put together. Each function is inline and returns its
 * own QString, so nothing here is shared or has to be called in any order. A text holding %1 or %2
 * is a template: it comes back with the markers still in it, and the caller must fill them with
 * arg() before showing it.
 */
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
// The words e.message are literal text, not a marker, so nothing is filled in. A caller that wants
// the exception's own words has to join them on.
inline QString PostErrorLine() { return QStringLiteral("e.message ******************"); }
// The leading blanks are part of the text and indent the line in a log; the value is meant to
// follow the equals sign directly.
inline QString LevelListLine() { return QStringLiteral("       price_cat_level="); }
inline QString LevelCountLine() { return QStringLiteral("DataModule_PRICELEVEL.LevelList.Count "); }

// A break's name joins the names of its two levels.
inline QString BreakJoin() { return QStringLiteral(" to "); }
// %1 the level name.
inline QString LevelNameHasJoin()
{
    // With levels "A to B" and "C" the break would be named "A to B to C", which could be split
    // after "A" as well as after "A to B". The quotation marks are escaped because they belong to
    // the message.
    return QStringLiteral("Price Level \"%1\" cannot contain \" to \": the price breaks join level names with it.");
}
// %1 the level name.
inline QString LevelNameEdgeJoin()
{
    // A level "to B" does not contain " to " itself, as the leading blank is missing. Joined after
    // "A" it still gives "A to to B", which reads both as "A" with "to B" and as "A to" with "B".
    return QStringLiteral("Price Level \"%1\" cannot begin or end with the word \"to\": the price breaks join level "
                          "names with \" to \".");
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

// Price items and the price grid.
inline QString ItemCounterPrefix() { return QStringLiteral("PLANT_PRICE"); }
inline QString ItemCannotBeDuplicate() { return QStringLiteral("Item cannot be duplicate."); }
inline QString PriceNegative() { return QStringLiteral("%1 cannot be negative."); }
// The limit is written out in the text, seven digits before the decimal point and four after it.
// If the permitted range changes, this message has to change with it.
inline QString PriceTooLarge() { return QStringLiteral("%1 cannot be more than 9999999.9999."); }
inline QString CaptionSourceRegion() { return QStringLiteral("Source Region"); }
inline QString CaptionSize() { return QStringLiteral("Size"); }
inline QString CaptionAge() { return QStringLiteral("Age"); }
inline QString CaptionGrade() { return QStringLiteral("Grade"); }
inline QString SectionSourceRegion() { return QStringLiteral("PricePlantSourceRegion"); }
inline QString SectionGrade() { return QStringLiteral("PricePlantGrade"); }
inline QString SectionAge() { return QStringLiteral("PricePlantAge"); }
inline QString SectionSize() { return QStringLiteral("PricePlantSize"); }
inline QString GridErrorLine() { return QStringLiteral("*** ERROR *** "); }
inline QString ItemNumberLine() { return QStringLiteral("       ItemNumberStr=>"); }
inline QString PriceLevelLine() { return QStringLiteral("       PriceLevelStr=>"); }
inline QString PriceLine() { return QStringLiteral("       PriceDbl=>"); }
// Closes a value opened by one of the prefixes ending in "=>". An empty price level then reads
// "PriceLevelStr=><", and trailing blanks in a value become visible.
inline QString LineEnd() { return QStringLiteral("<"); }
inline QString LocatedLine() { return QStringLiteral("Located    "); }
inline QString NotLocatedLine() { return QStringLiteral("NOT Located    "); }
// Forty '#' characters, built by QString's fill constructor at run time rather than taken from a
// literal.
inline QString HashRow() { return QString(40, QLatin1Char('#')); }
inline QString MasterFieldsLine() { return QStringLiteral("  MasterFields="); }
inline QString RecordCountLine() { return QStringLiteral("  RecordCount="); }
inline QString PlantKeyLine() { return QStringLiteral("       PlantKey="); }
inline QString PlantItemLine() { return QStringLiteral("       PlantItem="); }
inline QString MasterFieldsArrowLine() { return QStringLiteral("       MasterFields=>"); }
inline QString IndexNameArrowLine() { return QStringLiteral("       IndexName=>"); }
inline QString ProxyAlreadyOpenLine() { return QStringLiteral("       kbmMemTable_PlantPriceProxy was open"); }
inline QString ProxyOpenedLine() { return QStringLiteral("       kbmMemTable_PlantPriceProxy opened"); }
inline QString ItemOfNumberLine() { return QStringLiteral("       Value (item number used to find plant key value)=>"); }
inline QString PlantOfItemLine() { return QStringLiteral("       Result (plant key value that was located)="); }
inline QString ClassValueSkippedLine() { return QStringLiteral("       class value longer than its column, not offered: "); }

// The plant price window.
inline QString FormPlantPriceName() { return QStringLiteral("Form_PlantPrice"); }
inline QString PlantPriceCaption() { return QStringLiteral("Plant Price"); }
inline QString BoxPrice() { return QStringLiteral("Price"); }
inline QString SourceRegionSearchHint() { return QStringLiteral("Source Region lookup - type here to search"); }
inline QString GradeSearchHint() { return QStringLiteral("Grade lookup - type here to search"); }
inline QString AgeSearchHint() { return QStringLiteral("Age lookup - type here to search"); }
inline QString SizeSearchHint() { return QStringLiteral("Product Size lookup - type here to search"); }
// TForm_PlantPrice::Execute puts this between the window title and the Latin name; the blanks on
// both sides belong to it.
inline QString CaptionJoin() { return QStringLiteral(" - "); }
inline QString ClickedFieldLine() { return QStringLiteral("Clicked field = "); }
// A bare file name without a folder. TForm_PlantPrice::done passes it on as it stands, so the
// place of the file is settled by SaveLogToFile.
inline QString LogFileName() { return QStringLiteral("VRDN Log Debug PlantPrice.txt"); }

} // namespace PricingStrings
