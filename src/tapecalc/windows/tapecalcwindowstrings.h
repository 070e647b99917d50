/*
 * Supplies each text through an inline function that wraps one QStringLiteral, so the header can
 * be included in many sources and no text depends on the order in which statics are initialised.
 * Texts with %1 or %2 are templates that the caller completes with QString::arg. Captions and
 * hints are for people to read, but object names, sections and keys are also identifiers: windows
 * are found and saved values are looked up by them, so changing one breaks that link.
 */
#pragma once

#include <QString>

// The texts of the tape calculator's windows: captions, hints, menu
// commands, messages, file filters and the names under which the settings
// file keeps its values.
namespace tapecalcwindowstrings {

// Window captions and names.
inline QString CalculatorCaption() { return QStringLiteral("Tape Calculator"); }
// FindTapeCalculator compares this with each top-level window's objectName, so the calculator must
// carry exactly this name or DisplayTapeCalculator would create a second one.
inline QString CalculatorName() { return QStringLiteral("MainTapeCalculatorForm"); }
inline QString TapeCaption() { return QStringLiteral("Tape"); }
// Serves as the tape window's objectName and, through PlacementSection, as part of the name of its
// settings section.
inline QString TapeName() { return QStringLiteral("TapeForm"); }
inline QString PasteOptionsCaption() { return QStringLiteral("Paste options"); }
inline QString PasteOptionsName() { return QStringLiteral("OptForm"); }
inline QString ConvertOptionsCaption() { return QStringLiteral("Convert options"); }
inline QString ConvertOptionsName() { return QStringLiteral("ConvForm"); }
// The program's name is written out here and in several messages, not taken from
// CalculatorCaption, so a new name has to be entered in each of them.
inline QString ChangeNumberCaption() { return QStringLiteral("Tape Calculator - change number, press OK"); }
inline QString ChangeOperatorCaption() { return QStringLiteral("Tape Calculator - press new operator"); }

// The display.
inline QString LoadingConversions() { return QStringLiteral("Loading conversions..."); }
// Must agree with tapecalcicons::Led, which draws the green lamp when its argument is true.
inline QString LedHint() { return QStringLiteral("When green, display is editable"); }
inline QString MemoryHint() { return QStringLiteral("Memory = %1"); }
inline QString MemoryEmptyHint() { return QStringLiteral("Memory empty"); }
// Begins with a space and a dash because it is meant to follow other text directly; KeyLogTape is
// built the same way.
inline QString ActiveSuffix() { return QStringLiteral(" - active"); }
inline QString OkCaption() { return QStringLiteral("OK"); }
inline QString AcceptChangeHint() { return QStringLiteral("Accept change (= or Enter)"); }
inline QString ConversionFileCorrupted() { return QStringLiteral("Conversion file corrupted"); }

// Messages.
inline QString NotATapeFile() { return QStringLiteral("Not a valid Tape Calculator tape file"); }
inline QString WrongTapeVersion() { return QStringLiteral("Wrong version Tape Calculator tape file"); }
// Two markers are to be filled. Passing both values in one arg(a, b) call keeps a "%2" inside the
// first value, such as a file name, from being taken for the second marker.
inline QString CannotReadTape() { return QStringLiteral("Cannot read the tape file %1: %2"); }
inline QString CannotWriteTape() { return QStringLiteral("Cannot write the tape file %1: %2"); }
inline QString ChangeNumberFailed()
{
    // The two adjacent literals become one string, so the space that ends the first is what
    // separates "now" from "undo".
    return QStringLiteral("The change you just made resulted in an error condition. Tape Calculator will now "
                          "undo that change.");
}
inline QString ChangeOperatorFailed() { return QStringLiteral("This change caused an error; undoing"); }
inline QString KeyLogLine() { return QStringLiteral("#%1 %2"); }
inline QString KeyLogTape() { return QStringLiteral(" - Tape %1"); }

// File dialogs.
inline QString OpenTitle() { return QStringLiteral("Open saved tape"); }
inline QString SaveTitle() { return QStringLiteral("Save tape"); }
// Qt's file dialogs filter by the pattern in brackets. Its ending must stay the same as
// TapeExtension, which holds "tape" without the star and dot; TextFilter and TextExtension form
// the same kind of pair.
inline QString TapeFilter() { return QStringLiteral("TapeCalc tape file (*.tape)"); }
inline QString TextFilter() { return QStringLiteral("Text file (*.txt)"); }
inline QString TapeExtension() { return QStringLiteral("tape"); }
inline QString TextExtension() { return QStringLiteral("txt"); }

// The settings file.
inline QString SectionSettings() { return QStringLiteral("Settings"); }
// Renaming a key or section makes values already stored under the old name look absent, so reading
// falls back to defaults.
inline QString KeyTapeVisible() { return QStringLiteral("TapeVisible"); }
inline QString KeyFixFloat() { return QStringLiteral("FixFloat"); }
inline QString KeyPasteAddWhere() { return QStringLiteral("PasteAddWhere"); }
inline QString KeyPasteAddWhat() { return QStringLiteral("PasteAddWhat"); }
inline QString KeyTapeFolder() { return QStringLiteral("TapeFolder"); }
inline QString SectionConversion() { return QStringLiteral("Conversion"); }
inline QString KeyCategory() { return QStringLiteral("Category"); }
inline QString KeyFrom() { return QStringLiteral("From"); }
inline QString KeyTo() { return QStringLiteral("To"); }
inline QString KeyFactor() { return QStringLiteral("Factor"); }
inline QString KeySpecial() { return QStringLiteral("Special"); }
inline QString KeyOperator() { return QStringLiteral("Operator"); }
// Holds the tape's font only. The tape window's placement is looked up in "TapeForm Settings", a
// different section despite the similar name.
inline QString SectionTapeSettings() { return QStringLiteral("Tape Settings"); }
inline QString KeyFontName() { return QStringLiteral("Font name"); }
inline QString KeyFontSize() { return QStringLiteral("Font Size"); }
// Used when there are no settings or they hold no font name. The font that
// TTapeForm::DefaultTapeFont returns is another one, the window's own.
inline QString DefaultFontName() { return QStringLiteral("MS Sans Serif"); }
// The marker takes a window's objectName: "TapeForm" gives "TapeForm Settings". The tape window
// tests for this section to decide between its saved placement and a place beside the calculator.
inline QString PlacementSection() { return QStringLiteral("%1 Settings"); }

// Menus: caption, and the hint as "short|long" where it has two parts.
inline QString MenuFile() { return QStringLiteral("&File"); }
// An ampersand underlines the next letter and makes it the mnemonic. The five menu titles take F,
// E, O, T and H, all different, so they can share a menu bar without clashing.
inline QString MenuEdit() { return QStringLiteral("&Edit"); }
inline QString MenuOptions() { return QStringLiteral("&Options"); }
inline QString MenuTape() { return QStringLiteral("&Tape"); }
inline QString MenuHelp() { return QStringLiteral("&Help"); }
inline QString NewTape() { return QStringLiteral("&New tape"); }
// Splits at the bar into "New tape" and the longer sentence. Qt itself gives the bar no meaning,
// so text shown unsplit would include it. Ctrl+N and the Ctrl+S of SaveTapeHint are not in
// tapekeymap, which returns NoKey for both.
inline QString NewTapeHint() { return QStringLiteral("New tape|Clear calculation and memory and start a new tape (Ctrl+N)"); }
inline QString OpenTape() { return QStringLiteral("&Open saved tape..."); }
inline QString OpenTapeHint() { return QStringLiteral("Open a stored tape file"); }
inline QString SaveTape() { return QStringLiteral("&Save tape..."); }
inline QString SaveTapeHint() { return QStringLiteral("Save tape to tape file or text file (Ctrl+S)"); }
inline QString Exit() { return QStringLiteral("E&xit"); }
inline QString ExitHint() { return QStringLiteral("Exit the program"); }
inline QString Copy() { return QStringLiteral("&Copy"); }
inline QString CopyHint() { return QStringLiteral("Copy tape selection to clipboard"); }
inline QString Paste() { return QStringLiteral("&Paste"); }
inline QString PasteHint() { return QStringLiteral("Paste numbers from clipboard"); }
inline QString CopyResult() { return QStringLiteral("Copy &result"); }
inline QString CopyResultHint() { return QStringLiteral("Copy result to clipboard"); }
inline QString PasteOptions() { return QStringLiteral("&Paste options..."); }
inline QString PasteOptionsHint() { return QStringLiteral("Set program options"); }
inline QString ConvertOptions() { return QStringLiteral("Convert &options..."); }
inline QString ConvertOptionsHint() { return QStringLiteral("Select units for conversion"); }
inline QString InvertConversion() { return QStringLiteral("&Invert conversion"); }
// The mnemonic T is also the letter of Ctrl+T, which tapekeymap maps to ConvertKey.
inline QString ConvertCommand() { return QStringLiteral("Conver&t"); }
inline QString TapeVisible() { return QStringLiteral("Tape &visible"); }
inline QString TapeVisibleHint() { return QStringLiteral("Toggle visible tape on/off"); }
inline QString TapeFont() { return QStringLiteral("Tape &font..."); }
inline QString TapeFontHint() { return QStringLiteral("Set tape font"); }
inline QString DefaultFont() { return QStringLiteral("&Default font"); }
inline QString RollBack() { return QStringLiteral("&Roll back tape"); }
inline QString RollBackHint() { return QStringLiteral("Roll back|Roll back the tape to the highlighted line"); }
inline QString ChangeNumber() { return QStringLiteral("Change &number"); }
inline QString ChangeNumberHint() { return QStringLiteral("Change number|Change the number in the highlighted line"); }
inline QString ChangeOperator() { return QStringLiteral("Change &operator"); }
inline QString ChangeOperatorHint() { return QStringLiteral("Change operator|Change the operator in the highlighted line"); }
inline QString UndoChange() { return QStringLiteral("&Undo change"); }
inline QString UndoChangeHint() { return QStringLiteral("Undo|Undo last change or rollback"); }
inline QString ClearSelection() { return QStringLiteral("C&lear selection"); }
inline QString HelpTopics() { return QStringLiteral("&Help topics"); }

// Modes 1 to 3 round to one decimal more than their number, so mode 2 gives "&3 decimals", with
// the digit as mnemonic. Mode 0 and any number outside 1 to 4 mean floating point.
inline QString ModeCaption(int mode)
{
    switch (mode) {
    case 1: return QStringLiteral("Fixed - rounded to &2 decimals");
    case 2: return QStringLiteral("Fixed - rounded to &3 decimals");
    case 3: return QStringLiteral("Fixed - rounded to &4 decimals");
    case 4: return QStringLiteral("&Currency - rounded");
    default: return QStringLiteral("&Floating point");
    }
}
// Uses the same numbering and the same default as ModeCaption; a mode added to one needs its case
// in the other, or its caption and hint will disagree.
inline QString ModeHint(int mode)
{
    switch (mode) {
    case 1: return QStringLiteral("Display and tape use fixed-point format with 2 decimals");
    case 2: return QStringLiteral("Display and tape use fixed-point format with 3 decimals");
    case 3: return QStringLiteral("Display and tape use fixed-point format with 4 decimals");
    case 4: return QStringLiteral("Display and tape use currency format");
    default: return QStringLiteral("Display and tape use floating-point format");
    }
}

// Button hints.
inline QString HintDivide() { return QStringLiteral("Divide"); }
inline QString HintMultiply() { return QStringLiteral("Multiply"); }
inline QString HintSubtract() { return QStringLiteral("Subtract"); }
inline QString HintAdd() { return QStringLiteral("Add"); }
inline QString HintPower() { return QStringLiteral("Power"); }
// The keys named in brackets from here on repeat what tapekeymap::KeyAction accepts, and nothing
// ties the two together. F9, for example, is ChangeSignKey there, so moving a key means editing
// the hint as well.
inline QString HintChangeSign() { return QStringLiteral("Plus/minus toggle (F9)"); }
inline QString HintSquareRoot() { return QStringLiteral("Square root (@ or F2)"); }
inline QString HintReciprocal() { return QStringLiteral("Reciprocal (r or F3)"); }
inline QString HintClearEntry() { return QStringLiteral("Clear entry (Delete)"); }
inline QString HintClearAll() { return QStringLiteral("Clear all (Esc or C)|Clear all pending operations; not memory (Esc or C)"); }
inline QString HintMemoryClear() { return QStringLiteral("Memory clear (Ctrl+L or F4)"); }
inline QString HintMemoryStore() { return QStringLiteral("Store in memory (Ctrl+M or F6)"); }
inline QString HintMemoryAdd() { return QStringLiteral("Add to memory (Ctrl+P or F7)"); }
// Names F8 alone, since subtracting from memory has no Ctrl combination in tapekeymap, unlike the
// other four memory commands.
inline QString HintMemorySubtract() { return QStringLiteral("Subtract from memory (F8)"); }
inline QString HintMemoryRecall() { return QStringLiteral("Memory recall (Ctrl+R or F5)"); }
inline QString HintEqual() { return QStringLiteral("Equal (= or Enter)"); }
inline QString HintBackspace() { return QStringLiteral("Backspace"); }
inline QString HintPercent() { return QStringLiteral("Percent"); }
inline QString HintDecimalPoint() { return QStringLiteral("Decimal point (. or ,)"); }
inline QString HintExponent() { return QStringLiteral("Exponent (for scientific notation)"); }

// The paste options window.
inline QString AddWhere() { return QStringLiteral("Add where"); }
// The three choices use O, N and L as mnemonics; marking the N of "No" would clash with "number".
inline QString NoAdditions() { return QStringLiteral("N&o additions"); }
inline QString AfterEachNumber() { return QStringLiteral("After each &number"); }
inline QString AfterEachLine() { return QStringLiteral("After each &line"); }
inline QString AddWhat() { return QStringLiteral("Add what"); }

// The convert options window.
inline QString ConvertFrom() { return QStringLiteral("Convert from:"); }
inline QString ConvertTo() { return QStringLiteral("To:"); }
inline QString Apply() { return QStringLiteral("&Apply"); }
inline QString Invert() { return QStringLiteral("&Invert"); }

} // namespace tapecalcwindowstrings
