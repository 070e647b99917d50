/*
 * Runs the calculator one key at a time. ProcessInput copies the live state, Machine picks a
 * handler by the state number, and the working copy replaces the live state when the key is
 * accepted. Handlers read the old numbers from L, write the new ones to W and add tape lines on
 * the way. A failed calculation travels as ECalcError up to ProcessInput, which turns it into the
 * error state. The formatting and text functions need no machine; they follow the default locale
 * and, for the display, one program-wide mode.
 */
#include "tapecalc/tc_consts.h"

#include "tapecalc/calcstate.h"
#include "tapecalc/tapecalcstrings.h"
#include "tapecalc/tapelist.h"

#include <QLocale>
#include <cmath>

namespace tc_consts {

namespace {

// SetDisplayMode keeps this within 0 to 4; mode 5 reaches FormatNumber only as a direct argument.
int g_displayMode = 0;

// Stops NaN and both infinities before they enter a state and spread through later results. A
// result that underflows to zero passes.
Extended Checked(Extended result)
{
    if (std::isnan(result))
        throw ECalcError(tapecalcstrings::SqrtUndefined());
    if (std::isinf(result))
        throw ECalcError(tapecalcstrings::ResultTooLarge());
    return result;
}

// One input applied to the live state L through the working copy W. The
// handlers refuse before they change anything, so a refused input leaves W
// equal to L.
class Machine {
public:
    Machine(int input, TCalcState &live, TCalcState &work, bool select, int keyLogCount, TTapeList &tape)
        : m_in(input), L(live), W(work), m_select(select), m_keyLogCount(keyLogCount), m_tape(tape)
    {
    }

    bool refused = false;
    QString errorText; // set by the error-state handler for a refused input

    void Dispatch()
    {
        switch (L.State) {
        case Entering: State0(); break;
        case OperatorPending: State1(); break;
        case AfterTotal: State2(); break;
        case PointTyped: State3(); break;
        case ResultShown: State4(); break;
        case ErrorState: State5(); break;
        case ExponentTyped: State6(); break;
        default: State0(); break;
        }
    }

private:
    void Refuse() { refused = true; }
    // The number is passed apart from the state because it can differ from state.Value, as when a
    // repeated "=" records the operand. With an empty key log the index is -1.
    void Line(const TCalcState &state, Extended value) { m_tape.AddLine(state, value, m_keyLogCount - 1, m_select); }
    // The total line: L as it stood, marked as a total in state 2.
    void Total(Extended value)
    {
        TCalcState total(L);
        total.LineOperator = TotalLine;
        total.State = AfterTotal;
        Line(total, value);
    }
    // The number entered last is the right operand: for 5 - 3, Operand is 5 and Value is 3, giving
    // 2.
    Extended PendingResult() const { return BinaryOperation(L.PendingOperator, L.Operand, L.Value, L.Value); }
    // The operands change sides, because after a total Value holds the result and Operand the
    // number to apply again: 5 - 3 = leaves 2 and 3, so the next "=" gives 2 - 3 = -1.
    Extended RepeatResult() const { return BinaryOperation(L.PendingOperator, L.Value, L.Operand, L.Value); }
    void StartDecimal()
    {
        W.StartNumber(0);
        W.AppendDecimalPoint();
    }
    // With NoOperator set, the next operator or "=" takes the new number as it is instead of
    // combining it with the old operand.
    void ForgetPending(int state)
    {
        W.Operand = 0;
        W.PendingOperator = NoOperator;
        W.State = state;
    }

    // Works on the number in Value, which is a shown result when State4 passes a key on. State3
    // and State6 call it too, so keys that merely edit the entry leave State alone and
    // FallBackFromEntry settles it afterwards.
    void State0()
    {
        if (IsDigit(m_in)) {
            if (!W.AppendDigit(m_in))
                Refuse();
            return;
        }
        switch (m_in) {
        case Divide: case Multiply: case Subtract: case Add: case Power:
            // Calculation runs left to right without precedence. In 2 + 3 * 4 the "*" makes 5 and
            // records 3 on the tape; the digit 4 then moves 5 into Operand, and "=" gives 20. A
            // failure here throws before the operand gets its line.
            W.SetValue(PendingResult());
            W.Operand = L.Value;
            W.PendingOperator = m_in;
            W.State = OperatorPending;
            Line(L, L.Value);
            break;
        case ChangeSignKey:
            W.ChangeSign();
            break;
        case SquareRoot: case Reciprocal: {
            Extended result;
            // A failed operation still records its operand, ahead of the error line. W is
            // unchanged at this point, so it equals L.
            try {
                result = UnaryOperation(m_in, L.Value);
            } catch (const ECalcError &) {
                Line(W, L.Value);
                throw;
            }
            W.SetValue(result);
            Line(L, L.Value);
            W.State = ResultShown;
            break;
        }
        case ClearEntry:
            W.StartNumber(0);
            break;
        case ClearAll: case MemoryClear:
            MemoryAndClear();
            break;
        case MemoryStore: case MemoryAdd: case MemorySubtract:
            W.Memory = MemoryResult();
            // The next digit then starts a new number instead of extending the stored one.
            W.State = ResultShown;
            Line(L, L.Value);
            break;
        case Equal:
            // For 5 - 3 the tape gets a line for 3 and then the total 2. Operand becomes 3 and
            // PendingOperator stays, which lets State2 repeat the step on another "=".
            W.SetValue(PendingResult());
            W.Operand = L.Value;
            W.State = AfterTotal;
            Line(L, L.Value);
            Total(W.Value);
            break;
        case Exponent:
            // The test is on the value, not the text, so a zero typed with decimals is refused
            // too.
            if (W.Value == 0) {
                Refuse();
                return;
            }
            W.AppendExponent();
            W.State = ExponentTyped;
            break;
        case BackspaceKey:
            W.Backspace();
            break;
        case Percent:
            // The percentage is taken of the left operand: in 200 + 10 % the 10 becomes 10 / 100 *
            // 200 = 20. Operand and operator stay, so "=" then gives 220.
            W.SetValue(Checked(L.Value / 100 * L.Operand));
            Line(L, L.Value);
            W.State = ResultShown;
            break;
        case MemoryRecall:
            // Replaces the number but keeps the pending operation. No line is added here; the key
            // that next uses the value records it.
            W.SetValue(W.Memory);
            W.State = ResultShown;
            break;
        case DecimalPoint:
            if (!W.AppendDecimalPoint()) {
                Refuse();
                return;
            }
            W.State = PointTyped;
            break;
        default:
            break;
        }
    }

    // Value is still the running result here. A key that brings in a new number moves that result
    // into Operand, reading it from L because W's number has been replaced by then.
    void State1()
    {
        if (IsDigit(m_in)) {
            W.StartNumber(m_in);
            W.Operand = L.Value;
            W.State = Entering;
            return;
        }
        switch (m_in) {
        case Divide: case Multiply: case Subtract: case Add: case Power:
            // A second operator replaces the first without calculating: 5 + * leaves one tape line
            // for 5, now with "*".
            W.PendingOperator = m_in;
            m_tape.ChangeLastOperator(m_in);
            break;
        case ChangeSignKey:
            // A minus waiting for digits; no separator is typed yet, so a
            // decimal point may still follow.
            W.StartNumber(0);
            W.ChangeSign();
            W.Operand = L.Value;
            W.State = Entering;
            break;
        case SquareRoot: case Reciprocal: case Exponent: case BackspaceKey: case Percent:
            Refuse();
            break;
        case ClearEntry:
            W.StartNumber(0);
            W.Operand = L.Value;
            W.State = Entering;
            break;
        case ClearAll: case MemoryClear: case MemoryStore: case MemoryAdd: case MemorySubtract:
            MemoryAndClear();
            break;
        case Equal:
            // With no second number the kept operand is used: 5 + = gives 5 + 5 = 10. The line
            // comes before the calculation, so it stays on the tape if that fails.
            Line(L, L.Value);
            W.SetValue(RepeatResult());
            W.State = AfterTotal;
            Total(W.Value);
            break;
        case MemoryRecall:
            W.SetValue(W.Memory);
            W.Operand = L.Value;
            W.State = ResultShown;
            break;
        case DecimalPoint:
            StartDecimal();
            W.Operand = L.Value;
            W.State = PointTyped;
            break;
        default:
            break;
        }
    }

    // A total ends the calculation: a new number drops the old operand and operator, while an
    // operator carries the total on as the left operand. State5 sends the keys it accepts here as
    // well.
    void State2()
    {
        if (IsDigit(m_in)) {
            W.StartNumber(m_in);
            ForgetPending(Entering);
            return;
        }
        switch (m_in) {
        case Divide: case Multiply: case Subtract: case Add: case Power:
            W.Operand = L.Value;
            W.PendingOperator = m_in;
            W.State = OperatorPending;
            Line(L, W.Value);
            break;
        case ChangeSignKey: case SquareRoot: case Reciprocal:
            // Zero is refused for all three keys, so the reciprocal of a zero total is a refused
            // key and not a division error.
            if (W.Value == 0) {
                Refuse();
                return;
            }
            ForgetPending(W.State);
            // Recorded before the operation, so the root of a negative total leaves its operand on
            // the tape ahead of the error.
            Line(L, L.Value);
            W.SetValue(UnaryOperation(m_in, W.Value));
            W.State = ResultShown;
            break;
        case ClearEntry:
            W.StartNumber(0);
            ForgetPending(Entering);
            break;
        case ClearAll: case MemoryClear: case MemoryStore: case MemoryAdd: case MemorySubtract:
            MemoryAndClear();
            break;
        case Equal:
            // The last line takes the repeated operator, so a total reads as the left operand of
            // the next step: after 5 - 3 = 2 the tape goes on with 2 "-", 3 "=" and the total -1.
            m_tape.ChangeLastOperator(L.PendingOperator);
            W.SetValue(RepeatResult());
            Line(L, L.Operand);
            Total(W.Value);
            break;
        case Exponent: case BackspaceKey: case Percent:
            Refuse();
            break;
        case MemoryRecall:
            W.SetValue(W.Memory);
            ForgetPending(ResultShown);
            break;
        case DecimalPoint:
            StartDecimal();
            ForgetPending(PointTyped);
            break;
        default:
            break;
        }
    }

    // Differs from State0 in refusing a second separator. Backspace may remove the first one, so
    // the state is settled from the text afterwards.
    void State3()
    {
        if (m_in == DecimalPoint) {
            Refuse();
            return;
        }
        State0();
        FallBackFromEntry();
    }

    // A result cannot be edited, so digits replace it and the editing keys are refused. Keys
    // without a case here treat it like a typed number: 5 + 9 sqrt = gives 5 + 3 = 8.
    void State4()
    {
        if (IsDigit(m_in)) {
            W.StartNumber(m_in);
            W.State = Entering;
            return;
        }
        switch (m_in) {
        case ChangeSignKey:
            if (W.Value == 0) {
                Refuse();
                return;
            }
            W.SetValue(-L.Value);
            Line(L, L.Value);
            W.State = ResultShown;
            break;
        case Exponent: case BackspaceKey:
            Refuse();
            break;
        case ClearEntry:
            W.StartNumber(0);
            W.State = Entering;
            break;
        case DecimalPoint:
            StartDecimal();
            ForgetPending(PointTyped);
            break;
        default:
            State0();
            break;
        }
    }

    // Keys that start afresh leave the error. The others are refused and hand back the stored
    // text, which keeps the message on the display.
    void State5()
    {
        if (IsDigit(m_in) || m_in == ClearEntry || m_in == ClearAll || m_in == MemoryRecall
            || m_in == DecimalPoint) {
            // Must be emptied first: ProcessInput adds an error line only while this text is
            // empty, so the next error would otherwise go unrecorded.
            m_tape.SetLastErrorText(QString());
            State2();
            return;
        }
        Refuse();
        errorText = m_tape.LastErrorText();
    }

    void State6()
    {
        if (m_in == Exponent || m_in == DecimalPoint) {
            Refuse();
            return;
        }
        State0();
        FallBackFromEntry();
    }

    // After editing in state 3 or 6: an entry that lost its exponent is back
    // to a plain number, one that lost its separator back to state 0.
    void FallBackFromEntry()
    {
        const bool hasSeparator = W.DisplayText.contains(DecimalSeparator());
        // Once the "e" is gone, 1.5 returns to state 3 and 2 to state 0. States set by other keys,
        // such as ResultShown, match neither test and stay.
        if (W.State == ExponentTyped && !W.DisplayText.contains(u'e'))
            W.State = hasSeparator ? PointTyped : Entering;
        if (W.State == PointTyped && !hasSeparator)
            W.State = Entering;
    }

    // MemoryClear has no case of its own and gets its 0 from the default.
    Extended MemoryResult() const
    {
        switch (m_in) {
        case MemoryStore: return L.Value;
        case MemoryAdd: return Checked(L.Memory + L.Value);
        case MemorySubtract: return Checked(L.Memory - L.Value);
        default: return 0;
        }
    }

    // A clear state refuses these keys except MemoryClear. The memory branch leaves State and the
    // pending operation as they are.
    void MemoryAndClear()
    {
        if (W.IsClear() && m_in != MemoryClear) {
            Refuse();
            return;
        }
        if (m_in == ClearAll) {
            W.Clear();
            // Copied from L for its line operator, which is the key just pressed.
            TCalcState cleared(L);
            cleared.State = AfterTotal;
            Line(cleared, 0);
            return;
        }
        W.Memory = MemoryResult();
        Line(L, L.Value);
    }

    const int m_in;
    TCalcState &L;
    TCalcState &W;
    const bool m_select;
    const int m_keyLogCount;
    TTapeList &m_tape;
};

} // namespace

// `current` comes back untouched for NoOperator, which lets the first number of a calculation pass
// through unchanged.
Extended BinaryOperation(int op, Extended left, Extended right, Extended current)
{
    switch (op) {
    case Divide:
        if (right == 0)
            throw ECalcError(tapecalcstrings::DivisionByZero());
        return Checked(left / right);
    case Multiply:
        return Checked(left * right);
    case Subtract:
        return Checked(left - right);
    case Add:
        return Checked(left + right);
    case Power:
        // 0 ^ -1 means 1 / 0. Without this test pow would return an infinity, and Checked would
        // report the result as too large.
        if (left == 0 && right < 0)
            throw ECalcError(tapecalcstrings::DivisionByZero());
        // A negative base needs a whole exponent: -2 ^ 3 is -8, but -2 ^ 0.5 has no real result.
        if (left < 0 && std::trunc(right) != right)
            throw ECalcError(tapecalcstrings::SqrtUndefined());
        return Checked(std::pow(left, right));
    case NoOperator:
        return current;
    default:
        throw ECalcError(tapecalcstrings::IllegalBinaryInput().arg(op));
    }
}

Extended UnaryOperation(int op, Extended x)
{
    switch (op) {
    case ChangeSignKey:
        return -x;
    case SquareRoot:
        if (x < 0)
            throw ECalcError(tapecalcstrings::SqrtUndefined());
        return std::sqrt(x);
    case Reciprocal:
        if (x == 0)
            throw ECalcError(tapecalcstrings::DivisionByZero());
        // Checked is needed although zero is excluded, because the reciprocal of a tiny number can
        // overflow.
        return Checked(1 / x);
    default:
        throw ECalcError(tapecalcstrings::IllegalUnaryInput().arg(op));
    }
}

void ProcessInput(quint8 input, TCalcState &live, bool &refused, QString &displayText, bool selectNewLines,
                  const QByteArray &keyLog, TTapeList &tape, bool &errorFlag)
{
    refused = false;
    errorFlag = false;
    // Set before the copy, so L and W both carry the key and lines made from either are recorded
    // under it.
    live.LineOperator = input;
    TCalcState work(live);
    Machine machine(input, live, work, selectNewLines, static_cast<int>(keyLog.size()), tape);
    QString errorText;
    try {
        machine.Dispatch();
        errorText = machine.errorText;
    } catch (const ECalcError &error) {
        errorText = error.message();
        // Drops whatever the handler had written to W. Tape lines it had already added stay.
        work.Clear();
        work.State = ErrorState;
        work.LineOperator = ErrorLine;
    }
    refused = machine.refused;
    // Must precede the error line below, which is made from the live state and needs ErrorState
    // and ErrorLine in it.
    if (!refused)
        live = work;
    if (!errorText.isEmpty()) {
        errorFlag = true;
        displayText = errorText;
        if (tape.LastErrorText().isEmpty()) {
            tape.AddLine(live, 0, static_cast<int>(keyLog.size()) - 1, selectNewLines);
            tape.SetLastErrorText(errorText);
        }
    } else {
        displayText = live.DisplayText;
    }
}

QString FormatNumber(int mode, Extended value)
{
    const QLocale locale;
    const QString separator = locale.decimalPoint();
    int minDecimals = 0;
    int maxDecimals = ShownDigits;
    // Mode 1 gives 2 decimals and mode 3 gives 4; equal limits fix the number of decimals.
    if (mode >= 1 && mode <= 3)
        minDecimals = maxDecimals = mode + 1;
    if (mode == 4) {
        const QString number = FormatFixed(std::fabs(value), 2, 2, separator, locale.groupSeparator());
        // The rounded text is asked for its sign too, since a small negative amount can round to
        // zero.
        const bool negative = value < 0 && FormatFixed(value, 2, 2, separator, {}).startsWith(u'-');
        // The locale's currency pattern (symbol, its place, negative form)
        // with our own digits in place of the sample amount.
        QString pattern = locale.toCurrencyString(negative ? -1.0 : 1.0, QString(), 2);
        // The sample has one digit, so no group separator can get in the way of finding it:
        // "$1.00" becomes "$1,234.50". If it is not found, sign, symbol and number are joined
        // directly.
        const QString sample = locale.toString(1.0, 'f', 2);
        const qsizetype at = pattern.indexOf(sample);
        if (at < 0)
            return (negative ? QStringLiteral("-") : QString()) + locale.currencySymbol() + number;
        return pattern.replace(at, sample.size(), number);
    }
    if (std::fabs(value) >= 1e19L)
        return FormatScientific(value, minDecimals, maxDecimals, separator);
    return FormatFixed(value, minDecimals, maxDecimals, separator, mode == 5 ? QString() : locale.groupSeparator());
}

int DisplayMode() { return g_displayMode; }

void SetDisplayMode(int mode) { g_displayMode = mode >= 1 && mode <= 4 ? mode : 0; }

QString FormatDisplayNumber(Extended value) { return FormatNumber(g_displayMode, value); }

QString DecimalSeparator() { return QLocale().decimalPoint(); }

QString LineLabel(int lineOperator)
{
    switch (lineOperator) {
    case Divide: return QStringLiteral("/");
    case Multiply: return QStringLiteral("*");
    case Subtract: return QStringLiteral("-");
    case Add: return QStringLiteral("+");
    case Power: return QStringLiteral("^");
    case ChangeSignKey: return QStringLiteral("\u00b1");
    case SquareRoot: return QStringLiteral("sqrt");
    case Reciprocal: return QStringLiteral("1/x");
    case ClearEntry: return QStringLiteral("C");
    case ClearAll: return QStringLiteral("CA");
    case MemoryClear: return QStringLiteral("MC");
    case MemoryStore: return QStringLiteral("MS");
    case MemoryAdd: return QStringLiteral("M+");
    case MemorySubtract: return QStringLiteral("M-");
    case Equal: return QStringLiteral("=");
    case TotalLine: return QStringLiteral("T");
    case ErrorLine: return QStringLiteral("ERR");
    case Percent: return QStringLiteral("%");
    case MemoryRecall: return QStringLiteral("MR");
    default: return QString();
    }
}

// "-5e-3" gives 20, 5, 43, 20, 3, while "7-2" gives 7, 12, 2. Syntax is not checked here; the
// codes are keys, and the state machine refuses those that do not fit.
QByteArray TextToInputCodes(const QString &text)
{
    const QString separator = DecimalSeparator();
    QByteArray codes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool signPlace = i == 0 || text[i - 1] == u'e' || text[i - 1] == u'E';
        // Compared as a string because a separator may be longer than one character. The skip is
        // one short of its length, as the loop adds one itself.
        if (!separator.isEmpty() && QStringView(text).mid(i).startsWith(separator)) {
            codes += char(DecimalPoint);
            i += separator.size() - 1;
        } else if (c >= u'0' && c <= u'9') {
            codes += char(c.unicode() - '0');
        } else if (c == u'(') {
            codes += char(ChangeSignKey);
        } else if (c == u'*') {
            codes += char(Multiply);
        } else if (c == u'+') {
            if (!signPlace)
                codes += char(Add);
        } else if (c == u'-') {
            codes += char(signPlace ? ChangeSignKey : Subtract);
        } else if (c == u'/') {
            codes += char(Divide);
        } else if (c == u'=') {
            codes += char(Equal);
        } else if (c == u'e' || c == u'E') {
            codes += char(Exponent);
        } else if (c == u'^') {
            codes += char(Power);
        }
    }
    return codes;
}

} // namespace tc_consts
