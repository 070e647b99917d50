#pragma once

class QWidget;

namespace ini {
class IniFile;
}

// Where the calculator's windows sit, kept in the settings file in the
// section window name + " Settings": Left, Top, with size Right and Bottom
// (outer left and top, and left and top plus the window's own width and
// height), and MinX, MinY, MaxX, MaxY, ShowCmd and flags, which record the
// window's state for other programs reading the file.
namespace tc_formposu {

// Centres the window in the screen's work area, then applies what the
// section holds; missing keys keep the current values. Without size the
// window keeps its width and height.
void RestoreFormPosition(const ini::IniFile &file, QWidget *window, bool withSize);
// Writes the window's normal placement (in memory; the caller writes the file).
void SaveFormPosition(ini::IniFile &file, const QWidget *window, bool withSize);

} // namespace tc_formposu
