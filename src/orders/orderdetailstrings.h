/*
 * Supplies the captions, messages and trace lines of the order lines as inline functions, each
 * returning a fixed text. Two of them, NotNegative and ApplyStageLine, contain a %1 that the
 * caller has to fill with arg().
 */
#pragma once

#include <QString>

// The texts of the order lines.
namespace OrderDetailStrings {

// The captions are bare words, so they also fit into other texts: CaptionCount in NotNegative
// gives "Count cannot be negative."
inline QString CaptionItem() { return QStringLiteral("Item"); }
inline QString CaptionCategory() { return QStringLiteral("Category"); }
inline QString CaptionDescription() { return QStringLiteral("Description"); }
inline QString CaptionPrice() { return QStringLiteral("Price"); }
inline QString CaptionCount() { return QStringLiteral("Count"); }
inline QString CaptionAmount() { return QStringLiteral("Amount"); }
inline QString CaptionLatinName() { return QStringLiteral("Latin Name"); }
inline QString CaptionSourceRegion() { return QStringLiteral("Source Region"); }
inline QString CaptionGrade() { return QStringLiteral("Grade"); }
inline QString CaptionAge() { return QStringLiteral("Age"); }
inline QString CaptionSize() { return QStringLiteral("Size"); }
// The parts of a non-plant line: the Item makeup's Name, a size, any text.
inline QString CaptionName() { return QStringLiteral("Name"); }
inline QString CaptionOther() { return QStringLiteral("Other"); }

inline QString ItemRequired()
{
    return QStringLiteral(
        "Please choose an Item Number or populate the Description with enough fields to find a valid Item Number.");
}
inline QString ItemDuplicate() { return QStringLiteral("Item cannot be duplicate."); }
inline QString NoItemFromDescription()
{
    // The two literals join into one text. The blank at the end of the first keeps "the" and
    // "Description" apart.
    return QStringLiteral("An Item could not be developed from the Description selected.  Please refine the "
                          "Description values to generate an Item or choose an Item directly...");
}
inline QString CategoryRequired()
{
    return QStringLiteral("The Category field must be populated before a description can be assembled...");
}
// %1 the caption ("Count", "Price").
inline QString NotNegative() { return QStringLiteral("%1 cannot be negative."); }
// Complete as it stands, unlike NotNegative: it names both Count and Price, since lowering either
// one reduces the amount.
inline QString AmountTooLarge()
{
    return QStringLiteral("The amount of this line is too large.  Please lower the Count or the Price.");
}
// %1 the store's reason.

inline QString ErrorLine() { return QStringLiteral("*** ERROR *** "); }
// Pairs with LookupEndLine; only the digits differ, 1111 for the begin and 2222 for the end. The
// trailing blanks let a caller append details directly.
inline QString LookupBeginLine() { return QStringLiteral("----  1111  "); }
inline QString LookupEndLine() { return QStringLiteral("----  2222  "); }
// The stages of applying a level to the whole order, 1 to 5.
inline QString ApplyStageLine() { return QStringLiteral("   ########################   %1 "); }
// Has no %1 and no trailing blank, so it is a whole line by itself, while ApplyStageLine takes a
// stage number.
inline QString ApplyRepositionLine()
{
    return QStringLiteral("   ####################   CHANGING INDEX TO RETURN TO DESIRED RECORD");
}

} // namespace OrderDetailStrings
