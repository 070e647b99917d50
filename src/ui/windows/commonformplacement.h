#pragma once

class QWidget;

// Window placement kept in the program's INI file (ProgramIniFileName), one
// section per window named after its object name. Every window reads it in
// its creation handler and writes it when it closes.
namespace CommonFormPlacement {

// Reads height, width, left and top (each defaulting to the window's
// current value) and applies them; with "(TForm)_Position" true or missing
// the window is centred on its screen whenever it is shown, otherwise it
// keeps the position read.
void ReadFormParameters(QWidget &window);
// Writes the five keys; a write error (read-only file) raises ini::IniError.
void WriteFormParameters(QWidget &window);

// Whether the window is set to be centred when shown.
bool IsScreenCentred(const QWidget &window);
void SetScreenCentred(QWidget &window, bool centred);

} // namespace CommonFormPlacement
