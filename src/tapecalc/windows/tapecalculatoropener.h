#pragma once

#include <QString>
#include <QStringList>

class TMainTapeCalculatorForm;

// How the program reaches its one tape calculator.

// What the program does at start-up, before any window: fixes the settings
// file (the program's INI file), remembers the command line and registers
// the calculator with the pop-up menus' opener
// (CommonPopupDisplay::DisplayCalculator).
void InstallTapeCalculator(const QStringList &arguments);
void RegisterTapeCalculatorOpener();

// Fixes the settings file (the program's INI file) before any calculator
// exists; until then ProgramIniFileName() is used.
void SetTapeCalculatorSettingsFile(const QString &fileName);
QString TapeCalculatorSettingsFile();

// Remembers the program's command line (as QCoreApplication::arguments(),
// the program first). When its first parameter names an existing file, the
// calculator opens that file as a tape the first time it is shown.
void SetTapeCalculatorCommandLine(const QStringList &arguments);
// The tape file named on the command line, or empty.
QString TapeCalculatorCommandLineTape();

// The calculator window by its name "MainTapeCalculatorForm", if one exists.
TMainTapeCalculatorForm *FindTapeCalculator();
// Shows the existing calculator and brings it to the front, or creates it
// (with its tape window) and shows it, without blocking.
TMainTapeCalculatorForm *DisplayTapeCalculator();
