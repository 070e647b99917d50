/*
 * Converts between long double values and decimal text in big-integer arithmetic, so digits stay
 * exact until a rounding step cuts them. Going to text, ToDecimal expands a value in full, the
 * DecimalNumber rounding shortens it, and FormatFixed, FormatScientific and EntryText lay out what
 * is left. Going the other way, ReadNumber splits a text into digits and a power of ten, and
 * DecimalToExtended rounds their value to 64 bits in one step. The functions share no state, and
 * the reading side reports failure through ReadStatus.
 */
#include "tapecalc/extendedtext.h"

#include "tapecalc/biguint.h"

#include <algorithm>
#include <cmath>

namespace tc_consts {

namespace {

constexpr int MinBinaryExponent = -16445; // exponent of the smallest subnormal
constexpr int ExponentLimit = 100000;     // exponents beyond this over- or underflow anyway

// Call this after rounding: -0.001 at two decimals has become zero by then and prints without a
// minus.
QString Sign(const DecimalNumber &d) { return d.Negative && !d.IsZero() ? QStringLiteral("-") : QString(); }

} // namespace

// The first dropped digit alone settles half away from zero, whatever follows it. `keep` may be 0:
// 0.75 to no decimals has Digits "75" and Exponent -1, so the '7' rounds up and the result is 1.
void DecimalNumber::RoundAt(int keep)
{
    if (keep >= Digits.size())
        return;
    // The number is below a tenth of the last kept place, so it cannot round up into it.
    if (keep < 0) {
        Digits.clear();
        return;
    }
    const bool up = Digits[keep] >= '5';
    Digits.truncate(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && Digits[i] == '9') {
            Digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            Digits[i] = static_cast<char>(Digits[i] + 1);
        } else {
            // The carry ran off the front: "999" with Exponent 0 cut to two digits becomes "1"
            // with Exponent 1, which is 10.
            Digits = QByteArrayLiteral("1");
            ++Exponent;
        }
    }
    // FractionDigits and EntryText derive the number of decimals from the length of Digits, so
    // zeros left at the end would be printed or counted.
    while (!Digits.isEmpty() && Digits.endsWith('0'))
        Digits.chop(1);
}

void DecimalNumber::RoundToSignificant(int count) { RoundAt(count); }

// Exponent + 1 is the number of integer digits, negative for small fractions. 12.375 to two
// decimals keeps 1 + 1 + 2 = 4 digits and gives 12.38.
void DecimalNumber::RoundToDecimals(int decimals) { RoundAt(Exponent + 1 + decimals); }

DecimalNumber ToDecimal(Extended value)
{
    DecimalNumber result;
    result.Negative = std::signbit(value);
    // Zero has to leave here, because the loop that strips zero bits would never end on a zero
    // mantissa.
    if (value == 0 || !std::isfinite(value))
        return result;
    int exponent = 0;
    const Extended fraction = std::frexp(std::fabs(value), &exponent);
    // The fraction lies in [0.5, 1) and has at most 64 bits, so scaling by 2^64 gives an integer
    // without loss.
    quint64 mantissa = static_cast<quint64>(std::ldexp(fraction, 64));
    int binaryExponent = exponent - 64; // |value| = mantissa x 2^binaryExponent
    while ((mantissa & 1u) == 0) {
        mantissa >>= 1;
        ++binaryExponent;
    }
    // 0.375 arrives here as 3 x 2^-3 and becomes 3 x 5^3 = 375 with exp10 = -3, so Digits is "375"
    // and Exponent is -3 + 3 - 1 = -1.
    BigUInt n(mantissa);
    int exp10 = 0;
    if (binaryExponent >= 0) {
        n.ShiftLeft(binaryExponent);
    } else {
        // m x 2^-k = m x 5^k x 10^-k
        n.MulPow5(-binaryExponent);
        exp10 = binaryExponent;
    }
    result.Digits = n.ToDecimal();
    // Taken before the trailing zeros go, since they count towards the size: 1200 has Exponent 3
    // although only "12" is kept.
    result.Exponent = exp10 + static_cast<int>(result.Digits.size()) - 1;
    while (result.Digits.endsWith('0'))
        result.Digits.chop(1);
    return result;
}

// Forms the value as the fraction num / den, divides to a few bits more than needed and rounds
// once. For "5" and -1 that is 5 / 10: shift is 68, the quotient 2^67, drop 4 and kept 2^63,
// giving 2^63 x 2^(4 - 68) = 0.5.
ReadStatus DecimalToExtended(const QByteArray &digitsIn, int exp10, Extended &value)
{
    value = 0;
    int first = 0;
    while (first < digitsIn.size() && digitsIn[first] == '0')
        ++first;
    const QByteArray digits = digitsIn.mid(first);
    if (digits.isEmpty())
        return ReadStatus::Ok;
    const int magnitude = static_cast<int>(digits.size()) - 1 + exp10; // value lies in [10^m, 10^(m+1))
    // These two limits also bound the powers of ten built below. Values close to the edge of the
    // range pass and are judged after rounding.
    if (magnitude > 4933)
        return ReadStatus::Overflow;
    if (magnitude < -4952)
        return ReadStatus::Underflow;

    BigUInt num = BigUInt::FromDecimal(digits);
    BigUInt den(1);
    if (exp10 >= 0)
        num.MulPow10(exp10);
    else
        den.MulPow10(-exp10);

    // Scale so that the quotient has 67 or 68 bits: 64 to keep, the rest and
    // the remainder to round with.
    const int shift = 67 - (num.BitLength() - den.BitLength());
    if (shift > 0)
        num.ShiftLeft(shift);
    else if (shift < 0)
        den.ShiftLeft(-shift);

    // Binary long division, highest bit first. The quotient is below 2^68, so bit 67 is the first
    // that can be set, and num ends up holding the remainder.
    unsigned __int128 quotient = 0;
    BigUInt step = den;
    step.ShiftLeft(67);
    for (int bit = 67; bit >= 0; --bit) {
        if (num.Compare(step) >= 0) {
            num.Sub(step);
            quotient |= static_cast<unsigned __int128>(1) << bit;
        }
        step.ShiftRightOne();
    }
    const bool sticky = !num.IsZero();

    int quotientBits = 0;
    for (unsigned __int128 q = quotient; q != 0; q >>= 1)
        ++quotientBits;
    int drop = quotientBits - 64;
    // The lowest kept bit weighs 2^(drop - shift) and may not fall below the smallest subnormal.
    // Rounding at that place here leaves ldexp nothing to round a second time.
    if (drop - shift < MinBinaryExponent) // subnormal: fewer bits are kept
        drop = MinBinaryExponent + shift;
    // Even the top bit of the quotient lies below the rounding place, so the value is under half
    // the smallest subnormal.
    if (drop > quotientBits)
        return ReadStatus::Underflow;

    quint64 kept = drop >= 128 ? 0 : static_cast<quint64>(quotient >> drop);
    if (drop > 0) {
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (drop - 1);
        const unsigned __int128 rest = quotient & ((half << 1) - 1);
        // With drop = 3, half is 4: a rest of 5 rounds up, and a rest of 4 does so if a remainder
        // is left or kept is odd.
        if (rest > half || (rest == half && (sticky || (kept & 1u)))) {
            // Adding one to 64 set bits would wrap to 0, so the result is written as 2^63 with the
            // exponent one higher.
            if (kept == std::numeric_limits<quint64>::max()) {
                kept = quint64(1) << 63;
                ++drop;
            } else {
                ++kept;
            }
        }
    }
    value = std::ldexp(static_cast<Extended>(kept), drop - shift);
    if (std::isinf(value))
        return ReadStatus::Overflow;
    if (value == 0)
        return ReadStatus::Underflow;
    return ReadStatus::Ok;
}

// Collects the digits without the separator and corrects the exponent for it: "-12.5e3" gives
// "125", one fraction digit and exponent 3, hence 125 x 10^2, negated at the end.
ReadStatus ReadNumber(QStringView text, QStringView separator, NumberForm form, Extended &value)
{
    value = 0;
    const bool entry = form == NumberForm::Entry;
    qsizetype pos = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (pos < n && (text[pos] == u'-' || (!entry && text[pos] == u'+'))) {
        negative = text[pos] == u'-';
        ++pos;
    }
    QByteArray digits;
    int fractionDigits = 0;
    bool seenSeparator = false;
    while (pos < n) {
        const QChar c = text[pos];
        // isDigit() also accepts digits of other scripts, which the char conversion below would
        // garble.
        if (c.isDigit() && c.unicode() < 128) {
            digits += static_cast<char>(c.unicode());
            if (seenSeparator)
                ++fractionDigits;
            ++pos;
        } else if (!seenSeparator && !separator.isEmpty() && text.mid(pos).startsWith(separator)) {
            seenSeparator = true;
            pos += separator.size();
        } else {
            break;
        }
    }
    int exponent = 0;
    bool hasExponent = false;
    if (pos < n && (text[pos] == u'e' || (!entry && text[pos] == u'E'))) {
        hasExponent = true;
        ++pos;
        bool negativeExponent = false;
        if (pos < n && (text[pos] == u'-' || (!entry && text[pos] == u'+'))) {
            negativeExponent = text[pos] == u'-';
            ++pos;
        }
        int exponentDigits = 0;
        while (pos < n && text[pos].isDigit() && text[pos].unicode() < 128) {
            // The cap keeps a long run of exponent digits from overflowing int.
            exponent = std::min(exponent * 10 + (text[pos].unicode() - '0'), ExponentLimit);
            ++exponentDigits;
            ++pos;
        }
        if (exponentDigits == 0 && !entry)
            return ReadStatus::Invalid;
        if (negativeExponent)
            exponent = -exponent;
    }
    if (pos != n)
        return ReadStatus::Invalid;
    if (digits.isEmpty()) {
        // Only a lone minus (a sign waiting for digits) or nothing reads as zero.
        if (!entry || seenSeparator || hasExponent)
            return ReadStatus::Invalid;
        value = negative ? -Extended(0) : Extended(0);
        return ReadStatus::Ok;
    }
    const ReadStatus status = DecimalToExtended(digits, exponent - fractionDigits, value);
    if (negative)
        value = -value;
    return status;
}

namespace {

// Positions past the stored digits are zeros dropped earlier: "12" with Exponent 3 prints as 1200,
// and the separator follows the digit at power 3.
QString IntegerDigits(const DecimalNumber &d, QStringView groupSeparator)
{
    QString text;
    if (d.IsZero() || d.Exponent < 0)
        return QStringLiteral("0");
    for (int power = d.Exponent; power >= 0; --power) {
        const int index = d.Exponent - power;
        text += QChar(index < d.Digits.size() ? d.Digits[index] : '0');
        if (power > 0 && power % 3 == 0 && !groupSeparator.isEmpty())
            text += groupSeparator;
    }
    return text;
}

// Expects a number already rounded, as no maximum is applied. For 0.05, Digits "5" and Exponent -2
// give two places: index -1 yields the '0' and index 0 the '5'.
QString FractionDigits(const DecimalNumber &d, int minDecimals)
{
    QString text;
    if (!d.IsZero()) {
        const int count = std::max(0, static_cast<int>(d.Digits.size()) - 1 - d.Exponent);
        for (int j = 1; j <= count; ++j) {
            const int index = d.Exponent + j;
            text += QChar(index < 0 ? '0' : d.Digits[index]);
        }
    }
    while (text.size() < minDecimals)
        text += u'0';
    return text;
}

} // namespace

QString FormatFixed(Extended value, int minDecimals, int maxDecimals, QStringView separator,
                    QStringView groupSeparator)
{
    DecimalNumber d;
    // Anything this small rounds to zero at 18 decimals; skip the long expansion.
    if (std::fabs(value) >= 1e-20L) {
        d = ToDecimal(value);
        d.RoundToSignificant(ShownDigits);
        d.RoundToDecimals(maxDecimals);
    }
    QString text = Sign(d) + IntegerDigits(d, groupSeparator);
    const QString fraction = FractionDigits(d, minDecimals);
    if (!fraction.isEmpty())
        text += separator.toString() + fraction;
    return text;
}

QString FormatScientific(Extended value, int minDecimals, int maxDecimals, QStringView separator)
{
    DecimalNumber d = ToDecimal(value);
    d.RoundToSignificant(std::min(ShownDigits, 1 + maxDecimals));
    QString mantissa = d.IsZero() ? QStringLiteral("0") : QString(QChar(d.Digits[0]));
    QString decimals;
    for (int i = 1; i < d.Digits.size(); ++i)
        decimals += QChar(d.Digits[i]);
    while (decimals.size() < minDecimals)
        decimals += u'0';
    if (!decimals.isEmpty())
        mantissa += separator.toString() + decimals;
    // Read after rounding, which can raise it: 9.96 with one decimal becomes 1e+1.
    const int exponent = d.IsZero() ? 0 : d.Exponent;
    return Sign(d) + mantissa + (exponent < 0 ? QStringLiteral("e-") : QStringLiteral("e+"))
           + QString::number(std::abs(exponent));
}

QString EntryText(Extended value, QStringView separator)
{
    DecimalNumber d = ToDecimal(value);
    d.RoundToSignificant(ShownDigits);
    if (d.IsZero())
        return QStringLiteral("0");
    // Digits the plain form needs: the integer digits (at least one) and the
    // decimals down to the last significant digit.
    const int integerDigits = std::max(d.Exponent + 1, 1);
    const int decimals = std::max(0, static_cast<int>(d.Digits.size()) - 1 - d.Exponent);
    // At least one digit is an integer digit, so at most 17 decimals remain and the limit passed
    // here cuts none.
    if (integerDigits + decimals <= ShownDigits)
        return FormatFixed(value, 0, ShownDigits, separator, {});
    QString text = Sign(d) + QChar(d.Digits[0]);
    if (d.Digits.size() > 1)
        text += separator.toString() + QString::fromLatin1(d.Digits.mid(1));
    // No plus sign is written, because NumberForm::Entry accepts only a minus in the exponent.
    return text + u'e' + QString::number(d.Exponent);
}

} // namespace tc_consts
