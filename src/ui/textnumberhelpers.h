#pragma once

#include "platform/core/currency.h"

#include <QChar>
#include <QString>

// Small text and number helpers shared by every folder. They are not traced.

// `count` copies of `character`; empty for a count of 0 or less.
QString MakeCharString(int count, QChar character);

// The text with every `oldChar` replaced by `newChar`.
QString ReplaceChar(const QString &text, QChar oldChar, QChar newChar);

// Replaces the first occurrence of `oldText` by `newText` and repeats until
// `oldText` no longer occurs (so an occurrence that a replacement brings
// together is replaced too). An empty `oldText` leaves the text unchanged.
// A replacement that would never end (`newText` containing `oldText`, or
// replacements that keep recreating it) raises core::Exception instead of
// looping.
QString ReplaceText(const QString &text, const QString &oldText, const QString &newText);

// The text read as a whole number (blanks around it allowed; 0 when it is
// not one), written with at least `width` digits, padded with leading zeros
// after any minus sign: ("42", 5) gives "00042", ("-42", 5) "-00042".
QString ZeroPadNumber(const QString &text, int width);

// The number rounded to the decimals the display pattern shows: the digit
// placeholders ('0', '#') after the pattern's decimal point ('.', which the
// format language uses whatever the system's decimal character). Ties go
// away from zero, as the display formatting rounds, so the stored value is
// the value a field with that format shows. A float is first taken at 15
// significant digits, as the display formatting takes it.
double RoundToFormat(const QString &pattern, double number);
core::Currency RoundToFormat(const QString &pattern, core::Currency number);
// The number of decimals a display pattern shows (its first section).
int PatternDecimals(const QString &pattern);

// The text unchanged when the word is blank; otherwise the text, a blank
// when the text is not empty, and the word trimmed.
QString AppendWord(const QString &text, const QString &word);
