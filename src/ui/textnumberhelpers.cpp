/*
 * Stateless helpers for replacing, padding and joining text and for rounding numbers to a display
 * pattern. Both RoundToFormat overloads take their decimals from PatternDecimals. The float
 * version rounds on decimal digits held as text, the Currency version on the raw integer, so
 * neither rounds in binary fractions.
 */
#include "ui/textnumberhelpers.h"

#include "platform/core/exception.h"

#include <algorithm>
#include <cmath>
#include <limits>

QString MakeCharString(int count, QChar character)
{
    return count > 0 ? QString(count, character) : QString();
}

QString ReplaceChar(const QString &text, QChar oldChar, QChar newChar)
{
    QString result = text;
    result.replace(oldChar, newChar);
    return result;
}

QString ReplaceText(const QString &text, const QString &oldText, const QString &newText)
{
    if (oldText.isEmpty())
        return text;
    const auto endless = [&] {
        return core::Exception(QStringLiteral("Replacing \"%1\" by \"%2\" in \"%3\" does not end.")
                                   .arg(oldText, newText, text));
    };
    // Checked before any search, so it raises even when `text` does not contain `oldText`.
    if (newText.contains(oldText))
        throw endless();

    // A replacement that shortens the text always ends; otherwise the number
    // of replacements is bounded by what a text of this length can need.
    const qsizetype limit = newText.size() < oldText.size()
        ? std::numeric_limits<qsizetype>::max()
        : (text.size() + 1) * (text.size() + 1);
    QString result = text;
    qsizetype from = 0;
    qsizetype replacements = 0;
    for (;;) {
        const qsizetype at = result.indexOf(oldText, from);
        if (at < 0)
            return result;
        // For a text of 3 characters and a replacement that does not shorten it, the limit is 16
        // and the 17th replacement raises.
        if (++replacements > limit)
            throw endless();
        // Removing "ab" from "aabb" first matches at 1 and leaves "ab"; stepping back to 0 finds
        // the pair just formed, and the result is empty.
        result.replace(at, oldText.size(), newText);
        // Nothing before `at` matched, so the next first occurrence cannot
        // start before the first place that overlaps the new text.
        from = std::max<qsizetype>(0, at - oldText.size() + 1);
    }
}

QString ZeroPadNumber(const QString &text, int width)
{
    bool ok = false;
    int number = text.trimmed().toInt(&ok, 10);
    // A number too large for int also fails to convert and counts as 0.
    if (!ok)
        number = 0;
    // The precision counts digits without the minus sign, which a field width would include.
    return QString::asprintf("%.*d", std::max(width, 1), number);
}

int PatternDecimals(const QString &pattern)
{
    int decimals = 0;
    bool afterPoint = false;
    QChar quote;
    for (QChar c : pattern) {
        // A null `quote` means outside quoted text. Only the mark that opened a quotation closes
        // it, and nothing inside counts: "0.0'.00'" has 1 decimal. An unclosed quotation runs to
        // the end of the pattern.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            quote = c;
        else if (c == QLatin1Char(';'))
            break;
        else if (c == QLatin1Char('.'))
            afterPoint = true;
        else if (afterPoint && (c == QLatin1Char('0') || c == QLatin1Char('#')))
            ++decimals;
    }
    return decimals;
}

double RoundToFormat(const QString &pattern, double number)
{
    // Infinities and NaN have no digits to split up, and zero needs no rounding.
    if (!std::isfinite(number) || number == 0)
        return number;
    const int decimals = PatternDecimals(pattern);

    // d.dddddddddddddde±x: 15 significant digits and the exponent.
    const QString scientific = QString::number(std::fabs(number), 'e', 14);
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    // For 2.345 and "0.00" the digits are 234500000000000 and the exponent 0, so 3 are kept: 234,
    // raised to 235 by the following 5, which gives 2.35.
    const QString digits = scientific.left(1) + scientific.mid(2, e - 2);
    const int exponent = scientific.mid(e + 1).toInt();
    const bool negative = number < 0;

    // Digits to keep so that `decimals` of them follow the decimal point.
    const int keep = exponent + 1 + decimals;
    // The pattern shows at least as many places as the 15 digits hold, so nothing is cut; the
    // exponent is shifted because the digits are now read as a whole number.
    if (keep >= digits.size())
        return QString(QStringLiteral("%1%2e%3"))
            .arg(negative ? QStringLiteral("-") : QString(), digits)
            .arg(exponent - int(digits.size()) + 1)
            .toDouble();
    // The number is below a tenth of the last shown place, so it cannot round up. With `keep` at 0
    // it still can: 0.7 without decimals becomes 1.
    if (keep < 0)
        return 0.0;
    qint64 kept = keep == 0 ? 0 : digits.left(keep).toLongLong();
    if (digits.at(keep) >= QLatin1Char('5'))
        ++kept;
    // Parsing the decimal text gives the double nearest to the rounded value. A carry needs no
    // special care: 9.96 to one decimal is 100e-1, or 10.
    const double value = QString(QStringLiteral("%1e-%2")).arg(kept).arg(decimals).toDouble();
    return negative ? -value : value;
}

core::Currency RoundToFormat(const QString &pattern, core::Currency number)
{
    const int decimals = PatternDecimals(pattern);
    // The raw value counts ten-thousandths, so four decimals or more leave nothing to round.
    if (decimals >= 4)
        return number;
    qint64 divisor = 1;
    for (int i = decimals; i < 4; ++i)
        divisor *= 10;
    // Negating as unsigned also works for the lowest qint64, which has no positive counterpart. To
    // two decimals the divisor is 100, and raw -12350 becomes -12400.
    const qint64 raw = number.raw();
    // Round the magnitude so that ties go away from zero on both sides.
    const quint64 magnitude = raw < 0 ? quint64(0) - quint64(raw) : quint64(raw);
    quint64 units = magnitude / quint64(divisor);
    if ((magnitude % quint64(divisor)) * 2 >= quint64(divisor))
        ++units;
    const quint64 roundedMagnitude = units * quint64(divisor);
    // Rounding up can pass the largest qint64; in unsigned arithmetic this shows before the
    // conversion back.
    if (roundedMagnitude > quint64(std::numeric_limits<qint64>::max()))
        throw core::Exception(QStringLiteral("Currency value out of range"));
    const qint64 rounded = qint64(roundedMagnitude);
    return core::Currency::fromRaw(raw < 0 ? -rounded : rounded);
}

QString AppendWord(const QString &text, const QString &word)
{
    // Only the word is trimmed; blanks at the end of `text` stay.
    const QString trimmed = word.trimmed();
    if (trimmed.isEmpty())
        return text;
    return text.isEmpty() ? trimmed : text + QLatin1Char(' ') + trimmed;
}
