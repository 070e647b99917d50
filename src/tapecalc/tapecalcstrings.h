/*
 * Holds the calculator's user-visible texts as inline functions that each return a fixed QString.
 * Texts with %1, %2 or %3 are templates: the caller fills the markers, so their numbers and
 * meaning are a contract with the calling code. The texts do not pass through tr() and appear as
 * written here.
 */
#pragma once

#include <QString>

// The tape calculator's own texts, kept together so that every message a
// user reads is found in one place.
namespace tapecalcstrings {

inline QString ResultTooLarge() { return QStringLiteral("Result is too large"); }
inline QString DivisionByZero() { return QStringLiteral("Division by zero"); }
inline QString SqrtUndefined() { return QStringLiteral("Sqrt undefined for negative"); }
// %1 takes the rejected input, here and in the unary text below.
inline QString IllegalBinaryInput() { return QStringLiteral("Illegal input (%1) to binary operator handler in Machine function."); }
inline QString IllegalUnaryInput() { return QStringLiteral("Illegal input (%1) to unary operator handler in Machine function."); }
inline QString NotANumber() { return QStringLiteral("\"%1\" is not a valid number."); }

inline QString MessageTitle() { return QStringLiteral("Tape Calculator"); }
// Has no marker: the index is appended, which is why the text ends in a space.
inline QString IndexOutOfBounds() { return QStringLiteral("Index out of bounds: "); }
inline QString ListCorrupted()
{
    return QStringLiteral("Error: The conversion list object is corrupted. Try reinstalling to refresh the "
                          "contents of the convert.dat file.");
}
// %1 is the line as read and %2 the error it caused. Fill both in one arg() call: with chained
// calls, a marker that happens to stand in the file's line would be replaced by the error text.
inline QString BadLine()
{
    return QStringLiteral("Tape Calculator was unable to process this line from the conversion file:\n\n%1\n\n"
                          "This line caused the following error:\n\n%2\n\n"
                          "The conversion defined by that line will be omitted. You can restore the undamaged "
                          "conversion file by reinstalling Tape Calculator.");
}
// %1 is the error text, placed inside the quotes.
inline QString DamagedFile()
{
    return QStringLiteral("The following error occurred while attempting to load Tape Calculator's conversion "
                          "data: \"%1\". The conversion file is damaged. Please reinstall Tape Calculator to "
                          "restore the file. Unit conversion will not be available until you do so.");
}
// %1 is the category, %2 the number of linked items and %3 the total, so swapping the last two
// would still read as a plausible sentence.
inline QString UnlinkedUnits()
{
    return QStringLiteral("Error loading the conversions file. In the category \"%1\", at least one necessary "
                          "item is missing. Without this item, only %2 of the %3 conversions are linked "
                          "together. Unlinked items will not be displayed in the conversion dialog.\n\n"
                          "Please reinstall Tape Calculator to restore the conversions file.");
}
inline QString FieldsMissing() { return QStringLiteral("Line %1 does not have the four fields category, from, to and factor."); }
// The line number comes first and the unit name second; FactorOutOfRange below takes two unit
// names and no line number.
inline QString SameUnit() { return QStringLiteral("Line %1 converts \"%2\" to itself."); }
inline QString FactorOutOfRange() { return QStringLiteral("The factor between \"%1\" and \"%2\" is out of range."); }
inline QString CannotOpen() { return QStringLiteral("Cannot read the conversion table %1."); }
inline QString InvalidFactorCharacter() { return QStringLiteral("Invalid character in factor."); }

// Three markers, unlike FromTo below, where %1 is already the source.
inline QString ConvertHint() { return QStringLiteral("%1: %2 to %3"); }
inline QString FromTo() { return QStringLiteral("From %1 to %2"); }
inline QString ComplexCalculation() { return QStringLiteral("Complex calculation"); }
inline QString MultiplyBy() { return QStringLiteral("Multiply by %1"); }
inline QString DivideBy() { return QStringLiteral("Divide by %1"); }

} // namespace tapecalcstrings
