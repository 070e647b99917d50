#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <limits>

namespace tc_consts {

// The calculator works in the x87 80-bit extended format: 64 mantissa bits,
// about 19 decimal digits, exponent range up to 1E4932.
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "the tape calculator needs the 80-bit extended format for long double");

// Digits shown for a number: every 18-digit decimal survives the trip into
// an extended value and back.
inline constexpr int ShownDigits = 18;

// A decimal number d0.d1d2... x 10^Exponent with no leading or trailing zero
// digits; no digits at all is zero.
struct DecimalNumber {
    bool Negative = false;
    QByteArray Digits;
    int Exponent = 0;

    bool IsZero() const { return Digits.isEmpty(); }
    // Keeps `count` significant digits, rounding half away from zero.
    void RoundToSignificant(int count);
    // Keeps `decimals` digits after the point, rounding half away from zero.
    void RoundToDecimals(int decimals);

private:
    void RoundAt(int keep);
};

// The exact decimal expansion of a finite value (no digit lost).
DecimalNumber ToDecimal(Extended value);

enum class ReadStatus { Ok, Invalid, Overflow, Underflow };

// The value nearest to digits x 10^exp10 (ties to even), computed exactly.
// `digits` holds '0'..'9' only. Overflow when beyond the largest finite
// value; Underflow when non-zero digits round to zero.
ReadStatus DecimalToExtended(const QByteArray &digits, int exp10, Extended &value);

enum class NumberForm {
    // A display entry while it is typed: optional "-", digits with one
    // separator, an exponent "e" with optional "-" and digits. The unfinished
    // forms "-", "12e" and "12e-" read as the number typed so far.
    Entry,
    // A complete number: optional sign, digits with one separator, optional
    // "e" or "E" with optional sign and at least one digit.
    Complete
};

// Reads `text` with `separator` as decimal separator into `value`.
ReadStatus ReadNumber(QStringView text, QStringView separator, NumberForm form, Extended &value);

// Fixed form: at least one integer digit, `minDecimals` to `maxDecimals`
// decimals, `groupSeparator` between groups of three integer digits (none
// when empty). Rounds to 18 significant digits first, then to the decimals.
QString FormatFixed(Extended value, int minDecimals, int maxDecimals, QStringView separator,
                    QStringView groupSeparator);

// Scientific form: one integer digit, `minDecimals` to `maxDecimals`
// decimals, "e", the exponent's sign and its digits ("1.5e+19", "2e-7").
QString FormatScientific(Extended value, int minDecimals, int maxDecimals, QStringView separator);

// A text that the keypad can enter for `value`: the plain form when it has
// at most 18 digits, else mantissa and exponent ("1.15292150460684698e18").
QString EntryText(Extended value, QStringView separator);

} // namespace tc_consts
