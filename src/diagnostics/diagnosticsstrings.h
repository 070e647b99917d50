/*
 * Supplies the fixed texts of the trace, its message boxes and the connection window as inline
 * functions, so several sources can include them and static initialisers can call them. The begin
 * and end markers are more than display text: the debug box searches lines for them and builds its
 * highlight keys from them, so changing one changes how traces are read.
 */
#pragma once

#include <QString>
#include <QStringList>

// The diagnostic trace's own texts.
namespace DiagnosticsStrings {

inline QString HiddenProc() { return QStringLiteral("Error - use only push & pop to access stack"); }

inline QString DebugBoxCaption() { return QStringLiteral("Debug Box"); }
inline QString DebugSwitch() { return QStringLiteral("/DEBUG"); }

// Three letters and four spaces, the same width as the end marker, so names line up. Rewritten
// lines and highlight keys both start with this text, which is what makes them match.
inline QString BeginMarker() { return QStringLiteral("BEG    "); }
inline QString EndMarker() { return QStringLiteral("END    "); }
// The name follows directly, without a space: "BEG    BLOCKLoad" marks Load. The search is
// case-sensitive, so the capitals count.
inline QString BeginBlock() { return QStringLiteral("BEG    BLOCK"); }
inline QString BeginGreen() { return QStringLiteral("BEG    GREEN"); }
inline QString BeginBlue() { return QStringLiteral("BEG    BLUE"); }
inline QString BeginRed() { return QStringLiteral("BEG    RED"); }
inline QString EndBlock() { return QStringLiteral("END    BLOCK"); }
inline QString EndGreen() { return QStringLiteral("END    GREEN"); }
inline QString EndBlue() { return QStringLiteral("END    BLUE"); }
inline QString EndRed() { return QStringLiteral("END    RED"); }

// Ends in a space so that the message can be appended directly.
inline QString ErrorLine() { return QStringLiteral("*** ERROR *** "); }
inline QString HandleExceptsCalled() { return QStringLiteral("HandleExcepts called "); }
inline QString ErrorBoxLineBreak() { return QStringLiteral("\n\r"); }
inline QString ErrorBoxTitle() { return QStringLiteral("Error"); }
inline QString InformationBoxTitle() { return QStringLiteral("Information"); }
// An exception that is no std::exception: neither text nor type is known.
inline QString UnknownError() { return QStringLiteral("An unknown error occurred."); }
inline QString UnknownErrorClass() { return QStringLiteral("unknown exception"); }

// %1 the file name, %2 the system's reason.
inline QString CannotWriteLog() { return QStringLiteral("Cannot write the log file \"%1\": %2"); }

// The connection information window.
inline QString ConnectionCaption() { return QStringLiteral("Connection Information"); }
// Sentences run on from one entry to the next, so the order and the trailing spaces matter. The
// entries without text separate the paragraphs.
inline QStringList ConnectionExplanation()
{
    return {QStringLiteral("The program cannot access the database that it requires to operate.  Access to the system is not available until "),
            QStringLiteral("the problem is corrected."),
            QString(),
            QStringLiteral("Information presented in this screen is used to help facilitate the troubleshooting to regain access to the database.  "),
            QStringLiteral("There are any number of reasons that may have caused the loss of connection to the database."),
            QString(),
            QStringLiteral("If this is the first time you have seen this screen, a normal shut down and restart of the computer may correct the "),
            QStringLiteral("problem.  If it persists after restart, please contact Corvanel for assistance.")};
}
inline QString DemonstrationPage() { return QStringLiteral("Demonstration Version"); }
inline QString ProductionPage() { return QStringLiteral("Production Version"); }
// A message line that starts with this, in any letter case, is about the server.
inline QString ServerLinePrefix() { return QStringLiteral("SERVER"); }
// In Qt captions the ampersand makes the next letter the keyboard shortcut and is not shown
// itself.
inline QString HelpCaption() { return QStringLiteral("&Help"); }
inline QString HelpHint() { return QStringLiteral("Help for this screen"); }
inline QString CloseCaption() { return QStringLiteral("Close"); }
inline QString CloseHint() { return QStringLiteral("Close this screen"); }
inline QString ClearDebugWindow() { return QStringLiteral("Clear Debug Window"); }

} // namespace DiagnosticsStrings
