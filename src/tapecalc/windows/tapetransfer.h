#pragma once

#include <QByteArray>
#include <QString>

class TTapeList;

// The byte forms in which a tape leaves and enters the calculator: tape
// files, the private clipboard format, and pasted text.
namespace tapetransfer {

// A tape file: "tape", the version byte 42, then the key log.
inline constexpr char TapeVersion = 42;
QByteArray TapeFileBytes(const QByteArray &keyLog);
// The key log of a tape file's contents; raises core::Exception with "Not a
// valid Tape Calculator tape file" for a file that is too short, has another
// signature or holds a byte that is no input code, and "Wrong version Tape
// Calculator tape file" for another version byte.
QByteArray TapeFileKeyLog(const QByteArray &contents);

// Codes that keys and buttons send (0-14, 20-22, 30-35, 40, 43, 50-53);
// the line-only codes 15, 41 and 42 are not among them.
bool IsInputCode(int code);

// The private clipboard format: its MIME type, and the codes that rebuild
// lines `first` to `last` of `tape`: the number of the first line as typed,
// the logged keys from the one that made the first line up to the one that
// made the last, and the terminator 255. A binary operator just before the
// terminator becomes "=".
QString PrivateMimeType();
inline constexpr quint8 PrivateTerminator = 255;
QByteArray PrivateClipboardBytes(const TTapeList &tape, const QByteArray &keyLog, int first, int last);
// The input codes of a private block: the bytes up to the terminator (or the
// end), without any byte that is no input code.
QByteArray PrivateClipboardCodes(const QByteArray &block);

// Paste options: where an operator is added, and which.
enum PasteWhere { PasteNowhere = 0, PasteAfterNumber = 1, PasteAfterLine = 2 };
// 0 "+", 1 "*", 2 "-", 3 "/".
QChar PasteOperatorCharacter(int what);

// Pasted text as the keypad text it stands for: trimmed; the locale's
// thousands separators removed; each line break (CR LF, LF or CR) a blank,
// or with `where` PasteAfterLine the operator; every character other than
// "* + - / = ^", digits, "E", "e" and the decimal separator a blank; trimmed
// again; then with PasteAfterNumber each run of blanks the operator, else
// no blanks at all.
QString FilterPastedText(const QString &text, int where, int what, const QString &decimalSeparator,
                         const QString &groupSeparator);

} // namespace tapetransfer
