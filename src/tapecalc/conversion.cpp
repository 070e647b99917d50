/*
 * Turns a unit conversion into the keystrokes that carry it out on the calculator. FromList splits
 * a list factor into its letter, which picks the operator or a special kind, and its number text.
 * InputCodes then encodes operator and number, or a fixed sequence for a temperature, and closes
 * with "=". ConversionFactorText describes the same kind of factor in words.
 */
#include "tapecalc/conversion.h"

#include "platform/core/exception.h"
#include "tapecalc/convertlist.h"
#include "tapecalc/tapecalcstrings.h"
#include "tapecalc/tc_consts.h"

#include <QLocale>

using namespace tc_consts;

namespace {

Extended ReadFactor(QStringView number, bool &ok)
{
    Extended value = 0;
    ok = ReadNumber(number, DecimalSeparator(), NumberForm::Complete, value) == ReadStatus::Ok;
    return value;
}

// Rounds to the digits the display shows, so two numbers can be compared by how they look.
DecimalNumber Shown(Extended x)
{
    DecimalNumber d = ToDecimal(x);
    d.RoundToSignificant(ShownDigits);
    return d;
}

// The shortest number whose reciprocal shows as `factor`, when it has fewer
// digits than `factor` itself; 0 when there is none. A factor made by
// division ("d2.20462262184877581") then goes in as its exact reciprocal
// ("0.45359237") and the result shows exactly.
Extended ShorterReciprocal(Extended factor)
{
    const DecimalNumber own = Shown(factor);
    const DecimalNumber reciprocal = ToDecimal(1 / factor);
    // Trying the fewest digits first makes the first match the shortest. The loop stops below the
    // factor's own digit count, because a reciprocal of equal length gains nothing.
    for (int digits = 1; digits < own.Digits.size(); ++digits) {
        DecimalNumber candidate = reciprocal;
        candidate.RoundToSignificant(digits);
        Extended value = 0;
        // The digits are read as a whole number, so the power is moved to the last digit: digits
        // 45359237 with exponent -1 give 45359237 * 10^-8 = 0.45359237.
        if (DecimalToExtended(candidate.Digits, candidate.Exponent - int(candidate.Digits.size()) + 1, value)
            != ReadStatus::Ok)
            continue;
        const DecimalNumber back = Shown(1 / value);
        if (back.Digits == own.Digits && back.Exponent == own.Exponent)
            return value;
    }
    return 0;
}

QByteArray SpecialSequence(int kind)
{
    static const QByteArray fahrenheitToCelsius("\x0c\x03\x02\x0b\x05\x0a\x09", 7); // - 3 2 * 5 / 9
    static const QByteArray celsiusToFahrenheit("\x0b\x09\x0a\x05\x0d\x03\x02", 7); // * 9 / 5 + 3 2
    static const QByteArray kelvinToCelsius("\x0c\x02\x07\x03\x35\x01\x05", 7);     // - 2 7 3 . 1 5
    static const QByteArray celsiusToKelvin("\x0d\x02\x07\x03\x35\x01\x05", 7);     // + 2 7 3 . 1 5
    // Odd kinds and the even kind after them undo each other, which Invert relies on. Kinds 5 and
    // 6 go through Celsius by joining two sequences, each operator working on the result so far:
    // 212 gives 180, 900, 100 and then 373.15.
    switch (kind) {
    case 1: return fahrenheitToCelsius;
    case 2: return celsiusToFahrenheit;
    case 3: return kelvinToCelsius;
    case 4: return celsiusToKelvin;
    case 5: return fahrenheitToCelsius + celsiusToKelvin;
    case 6: return kelvinToCelsius + celsiusToFahrenheit;
    default: return {};
    }
}

} // namespace

TConversion TConversion::FromList(const TConvertList &list, int category, int from, int to)
{
    const QString factor = list.GetFactor(category, from, to);
    TConversion conversion;
    conversion.Category = list.GetCategory(category);
    const QStringList units = list.Units(category);
    conversion.From = units.at(from);
    conversion.To = units.at(to);
    // The text after the letter: "x12" gives "12" with Multiply. For "s3" the number is the
    // special kind, and Operator keeps its default.
    conversion.Factor = factor.mid(1);
    if (factor.startsWith(u'x')) {
        conversion.Operator = Multiply;
    } else if (factor.startsWith(u'd')) {
        conversion.Operator = Divide;
    } else if (factor.startsWith(u's')) {
        bool ok = false;
        conversion.Special = static_cast<int>(ReadFactor(conversion.Factor, ok));
    } else {
        throw core::Exception(tapecalcstrings::InvalidFactorCharacter());
    }
    return conversion;
}

void TConversion::Validate()
{
    if (Operator != Multiply && Operator != Divide)
        Operator = Multiply;
    if (Special < 0 || Special > 6)
        Special = 0;
}

void TConversion::Invert()
{
    std::swap(From, To);
    // Kind 5 becomes 6 and 6 becomes 5. Without a special kind the factor text stays as it is,
    // since dividing by a number undoes multiplying by it.
    if (Special >= 1 && Special <= 6)
        Special = Special % 2 == 1 ? Special + 1 : Special - 1;
    else
        Operator = Operator == Multiply ? Divide : Multiply;
}

QString TConversion::Hint() const { return tapecalcstrings::ConvertHint().arg(Category, From, To); }

QByteArray TConversion::InputCodes(int calcState) const
{
    if (calcState == ErrorState)
        return {};
    QByteArray codes;
    if (calcState != OperatorPending && calcState != AfterTotal)
        codes += char(Equal);
    if (Special < 1) {
        bool ok = false;
        Extended number = ReadFactor(Factor, ok);
        int op = Operator;
        // Only a positive number reaches ShorterReciprocal, which divides by it.
        if (ok && number > 0) {
            // Multiplying by a number equals dividing by its reciprocal, so number and operator
            // must change together.
            if (const Extended reciprocal = ShorterReciprocal(number); reciprocal != 0) {
                number = reciprocal;
                op = op == Multiply ? Divide : Multiply;
            }
        }
        codes += char(op);
        // A factor of more than 18 digits does not fit the display; it goes
        // in with mantissa and exponent.
        codes += TextToInputCodes(ok ? EntryText(number, DecimalSeparator()) : Factor);
    } else {
        codes += SpecialSequence(Special);
    }
    codes += char(Equal);
    return codes;
}

QString ConversionFromToText(const QString &from, const QString &to)
{
    return tapecalcstrings::FromTo().arg(from, to);
}

QString ConversionFactorText(const QString &factor)
{
    if (factor.startsWith(u's'))
        return tapecalcstrings::ComplexCalculation();
    const bool multiply = factor.startsWith(u'x');
    if (!multiply && !factor.startsWith(u'd'))
        throw core::Exception(tapecalcstrings::InvalidFactorCharacter());
    bool ok = false;
    const Extended number = ReadFactor(QStringView(factor).mid(1), ok);
    QString text = (multiply ? tapecalcstrings::MultiplyBy() : tapecalcstrings::DivideBy())
                       .arg(ok ? FormatNumber(0, number) : factor.mid(1));
    // Both bounds are exclusive: exactly 1,000,000 gets no short form in brackets.
    if (ok && number > 1000000 && number < 1e18L)
        text += QStringLiteral("  (") + FormatScientific(number, 0, 2, DecimalSeparator()) + u')';
    return text;
}
