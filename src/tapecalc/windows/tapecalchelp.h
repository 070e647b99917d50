#pragma once

// The calculator's help pages, by context: 0 the contents, 3 the tape
// window, 8 the convert options, 10 the paste options. They live in the
// program's help folder; the application's own help is left as it is.
namespace tapecalchelp {

inline constexpr int Contents = 0;
inline constexpr int TapeWindow = 3;
inline constexpr int ConvertOptions = 8;
inline constexpr int PasteOptions = 10;

// Opens the page in the desktop's browser; false when it is not installed.
bool ShowHelp(int context);

} // namespace tapecalchelp
