#pragma once

#include <QString>

// The diagnostic trace's own texts.
namespace DiagnosticsStrings {

inline QString HiddenProc() { return QStringLiteral("Error - use only push & pop to access stack"); }

inline QString DebugBoxCaption() { return QStringLiteral("Debug Box"); }
inline QString DebugSwitch() { return QStringLiteral("/DEBUG"); }

inline QString BeginMarker() { return QStringLiteral("BEG    "); }
inline QString EndMarker() { return QStringLiteral("END    "); }
inline QString BeginBlock() { return QStringLiteral("BEG    BLOCK"); }
inline QString BeginGreen() { return QStringLiteral("BEG    GREEN"); }
inline QString BeginBlue() { return QStringLiteral("BEG    BLUE"); }
inline QString BeginRed() { return QStringLiteral("BEG    RED"); }
inline QString EndBlock() { return QStringLiteral("END    BLOCK"); }
inline QString EndGreen() { return QStringLiteral("END    GREEN"); }
inline QString EndBlue() { return QStringLiteral("END    BLUE"); }
inline QString EndRed() { return QStringLiteral("END    RED"); }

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

} // namespace DiagnosticsStrings
