/*
 * Keeps money as a signed 64-bit count of 1/10000 units and does every conversion and calculation
 * on that raw count. Floating-point input and rounding to cents go through roundHalfEven and then
 * toInt64Checked, while text is parsed and printed with integers alone. A result that does not fit
 * ends in overflow(), which throws core::Exception.
 */
#include "platform/core/currency.h"

#include "platform/core/exception.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace core {

namespace {

[[noreturn]] void overflow()
{
    throw Exception(QStringLiteral("Currency value out of range"));
}

// The range is tested before the cast because converting an out-of-range floating value to an
// integer is undefined behaviour.
int64_t toInt64Checked(long double x)
{
    // 2^63 is exactly representable; anything at or beyond it overflows.
    constexpr long double limit = 9223372036854775808.0L;
    // The negated comparisons also catch NaN, which fails both. -2^63 itself is allowed, 2^63 is
    // not.
    if (!(x < limit) || !(x >= -limit))
        overflow();
    return static_cast<int64_t>(x);
}

} // namespace

// Works from the floor, so negative values follow the same path: 2.5 has floor 2, which is even,
// and gives 2; 3.5 gives 4; -2.5 has floor -3, which is odd, and gives -2.
long double roundHalfEven(long double x)
{
    const long double fl = std::floor(x);
    const long double diff = x - fl;
    if (diff > 0.5L)
        return fl + 1;
    if (diff < 0.5L)
        return fl;
    return std::fmod(fl, 2.0L) == 0 ? fl : fl + 1;
}

Currency Currency::fromDouble(long double value)
{
    if (std::isnan(value))
        overflow();
    return fromRaw(toInt64Checked(roundHalfEven(value * Scale)));
}

// There are three outcomes: false for malformed text, an exception for a number too large, and
// true otherwise. `out` may be null and is written only on success. A leading '+' is accepted as
// well.
bool Currency::fromString(const QString &input, Currency *out)
{
    const QString text = input.trimmed();
    int i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    QString whole, fraction;
    // isDigit() also accepts digits of other scripts, for which subtracting '0' would not give 0
    // to 9, hence the ASCII limit.
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128)
        whole += text[i++];
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128)
            fraction += text[i++];
    }
    // Leftover characters or a lack of digits make the text invalid: "-" and "." fail, while "5."
    // and ".5" pass.
    if (i != text.size() || (whole.isEmpty() && fraction.isEmpty()))
        return false;

    // Work in unsigned magnitude of 1/10000 units.
    unsigned __int128 magnitude = 0;
    // The cap is 2^63, the magnitude of the most negative value; only a negative amount may reach
    // it.
    const unsigned __int128 cap = static_cast<unsigned __int128>(std::numeric_limits<int64_t>::max()) + 1;
    for (QChar c : whole) {
        magnitude = magnitude * 10 + static_cast<unsigned>(c.unicode() - '0');
        // Testing after each digit keeps the magnitude small, so even a very long digit string
        // cannot wrap the 128-bit value.
        if (magnitude * Scale > cap)
            overflow();
    }
    magnitude *= Scale;
    int64_t frac = 0;
    // Missing decimals count as zeros, so ".5" gives 5000.
    for (int d = 0; d < 4; ++d)
        frac = frac * 10 + (d < fraction.size() ? fraction[d].unicode() - '0' : 0);
    magnitude += static_cast<unsigned __int128>(frac);
    if (fraction.size() > 4) {
        // Decide by the dropped digits: above half rounds up, exactly half
        // goes to the even neighbour.
        const int first = fraction[4].unicode() - '0';
        bool restNonZero = false;
        for (int d = 5; d < fraction.size(); ++d)
            restNonZero = restNonZero || fraction[d] != QLatin1Char('0');
        // "0.00025" stays at 2 units, "0.00035" goes from 3 to 4, and "0.000251" goes from 2 to 3.
        if (first > 5 || (first == 5 && restNonZero) || (first == 5 && !restNonZero && (magnitude % 2) == 1))
            magnitude += 1;
    }
    // Tested again here because the fraction and the rounding step can still push the magnitude
    // past the limit.
    if (magnitude > cap || (!negative && magnitude == cap))
        overflow();
    // A magnitude of 2^63 does not fit in int64_t, so it cannot be cast and then negated like the
    // others.
    const int64_t raw = magnitude == cap ? std::numeric_limits<int64_t>::min()
                                         : (negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude));
    if (out)
        *out = fromRaw(raw);
    return true;
}

QString Currency::toString() const
{
    const bool negative = m_raw < 0;
    // Magnitude as unsigned so that the most negative value prints too.
    const uint64_t magnitude = negative ? uint64_t(0) - static_cast<uint64_t>(m_raw) : static_cast<uint64_t>(m_raw);
    QString text = QString::number(magnitude / Scale);
    uint64_t frac = magnitude % Scale;
    if (frac != 0) {
        // The padding restores leading zeros lost in the number: raw 1 gives "0001" and prints
        // 0.0001, while raw -125000 gives "5000", trimmed to "5", and prints -12.5.
        QString digits = QString::number(frac).rightJustified(4, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += QLatin1Char('.') + digits;
    }
    return negative ? QLatin1Char('-') + text : text;
}

Currency Currency::roundTo2() const
{
    // The divisor is the double nearest to 0.01 (slightly above it), the
    // quotient is formed in extended precision: 0.375 / 0.01 falls just
    // below 37.5 and rounds down, as the worked examples require.
    const long double quotient = toLongDouble() / static_cast<long double>(0.01);
    const long double rounded = roundHalfEven(quotient);
    // For 0.375 the rounded quotient is 37 cents; at 100 raw units per cent the result is raw
    // 3700, or 0.37.
    const int64_t cents = toInt64Checked(rounded);
    int64_t raw = 0;
    if (__builtin_mul_overflow(cents, int64_t(100), &raw))
        overflow();
    return fromRaw(raw);
}

// `count` is a plain number without a scale, so the product is already in 1/10000 and needs no
// division.
Currency Currency::times(int64_t count) const
{
    int64_t r = 0;
    if (__builtin_mul_overflow(m_raw, count, &r))
        overflow();
    return fromRaw(r);
}

Currency Currency::operator+(Currency o) const
{
    int64_t r = 0;
    if (__builtin_add_overflow(m_raw, o.m_raw, &r))
        overflow();
    return fromRaw(r);
}

Currency Currency::operator-(Currency o) const
{
    int64_t r = 0;
    if (__builtin_sub_overflow(m_raw, o.m_raw, &r))
        overflow();
    return fromRaw(r);
}

Currency Currency::operator-() const
{
    // The most negative value has no positive counterpart in 64 bits.
    if (m_raw == std::numeric_limits<int64_t>::min())
        overflow();
    return fromRaw(-m_raw);
}

} // namespace core
