/*
 * Edits the number on the calculator's display as text. Each typing step changes DisplayText and
 * then calls ReadValue, so Value follows what is shown; SetValue goes the other way and formats a
 * number into text. AppendDigit tries its new text before accepting it, while the other edits rely
 * on ReadValue to throw when the text does not read.
 */
#include "tapecalc/calcstate.h"

#include "tapecalc/tapecalcstrings.h"
#include "tapecalc/tc_consts.h"

namespace {

constexpr int MaxDigits = 18;

// A trial read that drops the number, so a text can be tested without touching the state.
bool Reads(const QString &text)
{
    tc_consts::Extended value;
    return tc_consts::ReadNumber(text, tc_consts::DecimalSeparator(), tc_consts::NumberForm::Entry, value)
           == tc_consts::ReadStatus::Ok;
}

} // namespace

TCalcState::TCalcState(const TCalcState &other, Extended lineValue) : TCalcState(other)
{
    LineValue = lineValue;
}

void TCalcState::Clear()
{
    DisplayText = QStringLiteral("0");
    Value = 0;
    Operand = 0;
    LineValue = 0;
    PendingOperator = tc_consts::NoOperator;
    LineOperator = tc_consts::NoOperator;
    State = tc_consts::Entering;
}

bool TCalcState::IsClear() const
{
    // LineOperator, Memory and KeyLogIndex are not looked at, so a state with a stored memory
    // still counts as clear.
    return LineValue == 0 && DisplayText == QLatin1String("0") && Value == 0 && Operand == 0
           && PendingOperator == tc_consts::NoOperator && State == tc_consts::Entering;
}

void TCalcState::StartNumber(int digit)
{
    DisplayText = QString::number(digit);
    ReadValue();
}

bool TCalcState::AppendDigit(int digit)
{
    const QString separator = tc_consts::DecimalSeparator();
    QString text = DisplayText;
    if (text == QLatin1String("0")) {
        text.clear(); // a leading zero is replaced
    } else if (text == QLatin1String("-0")) {
        text = QStringLiteral("-"); // also after a minus
    } else {
        // Only digits should use up the 18 places, so separator, minus and exponent sign each add
        // one, and an exponent adds five more: "-1.5e-3" may grow to 18 + 1 + 1 + 1 + 5 = 26
        // characters.
        int limit = MaxDigits;
        if (text.contains(separator))
            ++limit;
        if (text.startsWith(u'-'))
            ++limit;
        if (text.contains(QLatin1String("e-")))
            ++limit;
        if (text.contains(u'e'))
            limit += 5;
        if (text.size() >= limit)
            return false;
    }
    const QString candidate = text + QString::number(digit);
    // The exponent's sign can be flipped later; both forms must read.
    QString flipped = candidate;
    const qsizetype e = flipped.indexOf(u'e');
    if (e >= 0) {
        // "1e5" becomes "1e-5"; "1e-5" first becomes "1e--5" and then "1e5".
        flipped.insert(e + 1, u'-');
        flipped.replace(QLatin1String("e--"), QLatin1String("e"));
    }
    if (!Reads(candidate) || !Reads(flipped))
        return false;
    DisplayText = candidate;
    ReadValue();
    return true;
}

bool TCalcState::AppendDecimalPoint()
{
    const QString separator = tc_consts::DecimalSeparator();
    if (DisplayText.contains(separator) || DisplayText.contains(u'e'))
        return false;
    if (DisplayText == QLatin1String("-"))
        DisplayText = QStringLiteral("-0");
    DisplayText += separator;
    ReadValue();
    return true;
}

void TCalcState::AppendExponent()
{
    DisplayText += u'e';
    ReadValue();
}

void TCalcState::ChangeSign()
{
    QString text = DisplayText;
    // With an exponent, the exponent's sign flips and not the number's. "e-" must be tested before
    // "e", or "2e-5" would become "2e--5".
    if (text.contains(QLatin1String("e-")))
        text.replace(QLatin1String("e-"), QLatin1String("e"));
    else if (text.contains(u'e'))
        text.replace(QLatin1String("e"), QLatin1String("e-"));
    else if (text.contains(u'-'))
        text.remove(u'-');
    else
        text.prepend(u'-');
    // Removing the sign from a lone "-" leaves nothing, so the display returns to "0".
    if (text.isEmpty())
        text = QStringLiteral("0");
    if (text == QLatin1String("-0"))
        text = QStringLiteral("-"); // a minus waiting for digits
    DisplayText = text;
    ReadValue();
}

void TCalcState::Backspace()
{
    if (DisplayText.size() <= 1)
        DisplayText = QStringLiteral("0");
    else
        DisplayText.chop(1);
    ReadValue();
}

void TCalcState::SetValue(Extended x)
{
    Value = x;
    DisplayText = tc_consts::FormatDisplayNumber(x);
}

void TCalcState::ReadValue()
{
    Extended value;
    if (tc_consts::ReadNumber(DisplayText, tc_consts::DecimalSeparator(), tc_consts::NumberForm::Entry, value)
        != tc_consts::ReadStatus::Ok)
        throw tc_consts::ECalcError(tapecalcstrings::NotANumber().arg(DisplayText));
    // Assigned only after a successful read, so a throw leaves the previous number in Value.
    Value = value;
}
