/*
 * Turns a currency or floating value into text by a format string. Both entry points first write
 * the number as a Decimal, a pair of digit strings, so that rounding and padding work on decimal
 * digits and not on binary fractions. render() then picks one section of the format, parses it,
 * rounds the digits to fit and joins prefix, number and suffix. The separators are one setting
 * shared by all calls and read at each formatting.
 */
#include "platform/dataset/displayformat.h"

#include <QStringList>
#include <cmath>
#include <cstdio>

namespace dataset::displayformat {

namespace {

Separators g_separators;

// An exact decimal magnitude: integer digits and fraction digits.
struct Decimal {
    // Either string may be empty: after trim() 0.5 is "" and "5", and zero is two empty strings.
    QString whole;
    QString fraction;
    bool negative = false;
};

void trim(Decimal &d)
{
    int i = 0;
    while (i < d.whole.size() && d.whole[i] == QLatin1Char('0'))
        ++i;
    d.whole = d.whole.mid(i);
    while (d.fraction.endsWith(QLatin1Char('0')))
        d.fraction.chop(1);
}

bool isZero(const Decimal &d)
{
    for (QChar c : d.whole + d.fraction)
        if (c != QLatin1Char('0'))
            return false;
    return true;
}

// Only the first dropped digit decides. The carry runs through whole and fraction as one string:
// 9.996 at two decimals becomes "999", then "000", and the "1" put in front makes it 10.00.
void roundTo(Decimal &d, int decimals)
{
    if (d.fraction.size() <= decimals)
        return;
    const bool up = d.fraction[decimals] >= QLatin1Char('5');
    d.fraction.truncate(decimals);
    if (!up)
        return;
    QString all = d.whole + d.fraction;
    int i = all.size() - 1;
    for (; i >= 0; --i) {
        if (all[i] == QLatin1Char('9')) {
            all[i] = QLatin1Char('0');
        } else {
            all[i] = QChar(all[i].unicode() + 1);
            break;
        }
    }
    // Also reached with no digits at all: 0.5 at no decimals leaves an empty string, and the "1"
    // is the whole result.
    if (i < 0)
        all.prepend(QLatin1Char('1'));
    d.whole = all.left(all.size() - decimals);
    d.fraction = all.right(decimals);
}

// For example "#,##0.00" gives grouping, minWhole 1, minFraction 2 and maxFraction 2.
struct Section {
    QString prefix, suffix;
    bool hasDigits = false;
    int minWhole = 0;
    int minFraction = 0;
    int maxFraction = 0;
    bool grouping = false;
};

// A ';' inside quotes does not split. The quote characters stay in the pieces, because
// parseSection() needs them to tell literals from placeholders.
QStringList splitSections(const QString &format)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            cur += c;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            cur += c;
        } else if (c == QLatin1Char(';')) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    // Added even when empty, so the result has at least one section and render() can fall back to
    // the first.
    out << cur;
    return out;
}

Section parseSection(const QString &s)
{
    Section sec;
    QString pendingLiteral;
    bool seenPoint = false;
    QChar quote;
    for (QChar c : s) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                pendingLiteral += c;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            continue;
        }
        const bool digit = c == QLatin1Char('0') || c == QLatin1Char('#');
        // A comma before the first placeholder is ordinary text and ends up in the prefix.
        if (digit || c == QLatin1Char('.') || (c == QLatin1Char(',') && sec.hasDigits)) {
            if (!sec.hasDigits && (digit || c == QLatin1Char('.'))) {
                sec.prefix = pendingLiteral;
                sec.hasDigits = true;
            }
            // Literals between placeholders are dropped.
            pendingLiteral.clear();
            if (c == QLatin1Char('.')) {
                seenPoint = true;
            } else if (c == QLatin1Char(',')) {
                if (!seenPoint)
                    sec.grouping = true;
            } else if (seenPoint) {
                ++sec.maxFraction;
                // The last '0' sets the minimum, so "0.#0" shows two decimals even for a whole
                // number.
                if (c == QLatin1Char('0'))
                    sec.minFraction = sec.maxFraction;
            } else if (c == QLatin1Char('0')) {
                ++sec.minWhole;
            }
            continue;
        }
        pendingLiteral += c;
    }
    if (sec.hasDigits)
        sec.suffix = pendingLiteral;
    else
        sec.prefix = pendingLiteral;
    return sec;
}

QString render(const QString &format, Decimal d)
{
    const QStringList sections = splitSections(format);
    // Tested before rounding: 0.001 under "0.00;;'none'" does not count as zero and shows "0.00".
    // An empty or absent section falls back to the first.
    const bool zero = isZero(d);
    int which = 0;
    if (zero && sections.size() > 2 && !sections[2].isEmpty())
        which = 2;
    else if (d.negative && !zero && sections.size() > 1 && !sections[1].isEmpty())
        which = 1;
    const Section sec = parseSection(sections[which]);
    if (!sec.hasDigits)
        return sec.prefix;

    roundTo(d, sec.maxFraction);
    // Rounding can leave new zeros at the end, which must go for '#' to work: 1.999 under "0.##"
    // becomes 2.00 and shows as "2".
    trim(d);
    QString whole = d.whole;
    while (whole.size() < sec.minWhole)
        whole.prepend(QLatin1Char('0'));
    if (sec.grouping) {
        // Works from the right, so an insertion does not shift the places still to come: 1234567
        // is split at 4, then at 1.
        for (int i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, g_separators.thousands);
    }
    QString fraction = d.fraction;
    while (fraction.size() < sec.minFraction)
        fraction += QLatin1Char('0');
    QString number = whole;
    if (!fraction.isEmpty())
        number += g_separators.decimal + fraction;
    // The negative section marks the sign itself. Under the first one, a value that rounded to
    // zero loses its minus: -0.001 under "0.00" shows "0.00".
    const bool sign = which == 0 && d.negative && !isZero(d);
    return (sign ? QStringLiteral("-") : QString()) + sec.prefix + number + sec.suffix;
}

} // namespace

Separators separators() { return g_separators; }
void setSeparators(Separators s) { g_separators = s; }

QString formatCurrency(const QString &format, core::Currency value)
{
    const qint64 raw = value.raw();
    // Negating in unsigned arithmetic also works for the smallest qint64, whose magnitude a qint64
    // cannot hold.
    const quint64 magnitude = raw < 0 ? quint64(0) - quint64(raw) : quint64(raw);
    Decimal d;
    d.negative = raw < 0;
    d.whole = QString::number(magnitude / core::Currency::Scale);
    // The remainder needs its leading zeros: 50 must become "0050", or 1.0050 would read as 1.50.
    d.fraction = QString::number(magnitude % core::Currency::Scale).rightJustified(4, QLatin1Char('0'));
    trim(d);
    return render(format, d);
}

QString formatFloat(const QString &format, double value)
{
    Decimal d;
    // NaN and the infinities have no digits to format, so the format is not applied.
    if (!std::isfinite(value))
        return QString::number(value);
    d.negative = std::signbit(value) && value != 0;
    if (value != 0) {
        char buf[64];
        // Gives 15 significant digits. 1.005, slightly less than that as a double, prints as
        // 1.00500000000000e+00 and so rounds to 1.01 at two decimals.
        std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
        const QString s = QString::fromLatin1(buf);
        const int e = s.indexOf(QLatin1Char('e'));
        QString digits = s.left(e);
        digits.remove(QLatin1Char('.'));
        const int exponent = s.mid(e + 1).toInt();
        // How many of the digits stand before the point. 1234.5 has exponent 3, so four do;
        // 0.00123 has exponent -3, which gives -2, and two zeros go in front of the digits.
        const int wholeDigits = exponent + 1;
        if (wholeDigits >= digits.size()) {
            d.whole = digits + QString(wholeDigits - digits.size(), QLatin1Char('0'));
        } else if (wholeDigits <= 0) {
            d.fraction = QString(-wholeDigits, QLatin1Char('0')) + digits;
        } else {
            d.whole = digits.left(wholeDigits);
            d.fraction = digits.mid(wholeDigits);
        }
    }
    trim(d);
    return render(format, d);
}

} // namespace dataset::displayformat
