#pragma once

#include <QString>

namespace ini {
class IniFile;
}

// Where a window sits, as the program's INI file keeps it: one section per
// window, named after the window's object name ("Form_Main"), with the keys
// "(TForm)_Height", "(TForm)_Width", "(TForm)_Left", "(TForm)_Top" and
// "(TForm)_Position" (1: centred on the screen when shown).
struct FormPlacement {
    int Height = 0;
    int Width = 0;
    int Left = 0;
    int Top = 0;
    bool Position = true;

    friend bool operator==(const FormPlacement &, const FormPlacement &) = default;

    // Each value from the section, or `designed`'s where the file, the
    // section or the key is missing; Position is true when it is missing.
    static FormPlacement Read(const ini::IniFile &file, const QString &section, const FormPlacement &designed);
    // Sets the five keys in memory; the caller writes the file.
    void Write(ini::IniFile &file, const QString &section) const;
};

// The program's INI file: the executable's name + ".ini" in the application
// folder. Window placement and the tape calculator's settings share it.
QString ProgramIniFileName();
