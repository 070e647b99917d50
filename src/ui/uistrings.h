#pragma once

#include <QString>

// The texts of the shared window, grid and text helpers and their frames.
namespace UiStrings {

inline QString NoRowsSelected() { return QStringLiteral("No rows selected for output."); }

// Window placement keys, one set per window section of the program's INI file.
inline QString KeyHeight() { return QStringLiteral("(TForm)_Height"); }
inline QString KeyWidth() { return QStringLiteral("(TForm)_Width"); }
inline QString KeyLeft() { return QStringLiteral("(TForm)_Left"); }
inline QString KeyTop() { return QStringLiteral("(TForm)_Top"); }
inline QString KeyPosition() { return QStringLiteral("(TForm)_Position"); }
inline QString IniExtension() { return QStringLiteral(".ini"); }

// The status-bar frame.
inline QString PanelMainText() { return QStringLiteral("Panel_Status_MainText"); }
inline QString PanelSecondaryText() { return QStringLiteral("Panel_Status_SecondaryText"); }
inline QString PanelKbdOverWrite() { return QStringLiteral("Panel_Status_kbdOverWrite"); }
inline QString PanelDateTime() { return QStringLiteral("Panel_Status_DateTime"); }
inline QString KeyCaps() { return QStringLiteral("Cap"); }
inline QString KeyInsert() { return QStringLiteral("Ins"); }
inline QString KeyNum() { return QStringLiteral("Num"); }
inline QString KeyScroll() { return QStringLiteral("Scroll"); }
inline QString InformationSuffix() { return QStringLiteral(" Information"); }

// The address frame's hints.
inline QString HintAddressLine1() { return QStringLiteral("First address line"); }
inline QString HintAddressLine2() { return QStringLiteral("Second address line"); }
inline QString HintCity() { return QStringLiteral("City"); }
inline QString HintState() { return QStringLiteral("State/Province"); }
inline QString HintZip() { return QStringLiteral("Postal code"); }
inline QString HintCountry() { return QStringLiteral("Country"); }

// The window name by which the one tape calculator is found.
inline QString TapeCalculatorName() { return QStringLiteral("MainTapeCalculatorForm"); }

} // namespace UiStrings
