#pragma once

#include <QMetaType>
#include <QString>
#include <cstdint>

namespace core {

// The one money type: a fixed-point amount in 1/10000, so 4-decimal prices
// and sums never pass through binary floating point. Conversions from
// floating point go to the nearest 1/10000 with ties to even.
class Currency {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(int64_t raw) { Currency c; c.m_raw = raw; return c; }
    static Currency fromDouble(long double value);          // ties to even; throws on overflow
    // Locale-free text: optional '-', digits, optional '.' and up to 4 decimals
    // (more decimals are rounded, ties to even). Returns false when not a number.
    static bool fromString(const QString &text, Currency *out);

    constexpr int64_t raw() const { return m_raw; }
    long double toLongDouble() const { return static_cast<long double>(m_raw) / Scale; }
    double toDouble() const { return static_cast<double>(toLongDouble()); }
    QString toString() const;                                // locale-free, "-12.5", "3", "0.0001"

    // Rounded to 2 decimals: divide by 0.01 in extended precision, round
    // ties to even, multiply back.
    Currency roundTo2() const;
    // This amount `count` times, exact in 1/10000; throws on overflow.
    Currency times(int64_t count) const;
    // The amount of `count` units at `price`: the product taken to 4
    // decimals, then rounded to 2 decimals. The one line amount of orders,
    // shrink amounts and reports: 3 x 0.125 gives 0.37. Throws on overflow.
    static Currency lineAmount(int64_t count, Currency price) { return price.times(count).roundTo2(); }

    Currency operator+(Currency o) const;                    // checked: throws on overflow
    Currency operator-(Currency o) const;
    Currency operator-() const;
    Currency &operator+=(Currency o) { return *this = *this + o; }
    Currency &operator-=(Currency o) { return *this = *this - o; }
    auto operator<=>(const Currency &) const = default;

private:
    int64_t m_raw = 0;
};

// Nearest integer, ties to the even neighbour, whatever the FPU rounding mode.
long double roundHalfEven(long double x);

} // namespace core

Q_DECLARE_METATYPE(core::Currency)
