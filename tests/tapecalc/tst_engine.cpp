/*
 * Qt Test cases drive the calculator engine through its key interface and check the number code
 * beneath it. A key script becomes a list of codes, the codes are pressed on a new Calculator, and
 * its display, tape, state and refusals are compared with the expected ones. Other tests call the
 * formatting, reading, text conversion and big integer routines directly, partly against the C
 * library and partly by converting a value to decimal and back. A slot ending in _data supplies
 * the rows for the slot of the same name. Display mode and default locale are shared by the whole
 * process, so they are reset or restored between tests.
 */
#include "support_calculator.h"

#include "tapecalc/biguint.h"
#include "tapecalc/tc_consts.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QtTest>
#include <clocale>
#include <cmath>
#include <cstring>

using tc_consts::Extended;

namespace {

// Comparing bytes instead of values tells -0 from 0, which == treats as equal. It relies on the
// x87 extended layout, where the first 10 bytes hold the value.
QByteArray Bits(long double x)
{
    // The 80 bits that carry the value (the rest of the 16 bytes is padding).
    return QByteArray(reinterpret_cast<const char *>(&x), 10);
}

QString Texts(const QByteArray &codes)
{
    QStringList list;
    // char may be signed, so the cast keeps a code above 127 from being printed as a negative
    // number.
    for (char c : codes)
        list.append(QString::number(static_cast<quint8>(c)));
    return list.join(u' ');
}

} // namespace

// Qt Test calls initTestCase once and init before each test function and each data row. Test
// functions build their own Calculator, so no key, tape or memory content passes from one row to
// the next.
class TestEngine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        std::setlocale(LC_NUMERIC, "C"); // CValue reads C syntax
        // The expected texts contain US grouping, the dollar sign and parentheses for negative
        // currency, so they must not depend on the machine's settings.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // Rows may select another display mode, and the mode outlives the row. Without this reset,
    // tests that expect plain tape texts such as "12 +" would inherit the currency mode of the
    // last key sequence.
    void init() { tc_consts::SetDisplayMode(0); }

    void keySequences_data();
    void keySequences();
    void refusedInputKeepsTheLiveState();
    void tapeLinesCarryKeyLogIndexAndSelection();
    void errorLineOnlyOncePerTape();
    void illegalOperatorCodes();
    void formatNumber_data();
    void formatNumber();
    void formatNumberWithCommaLocale();
    void entryText_data();
    void entryText();
    void readingMatchesCorrectlyRoundedLibrary();
    void exactExpansionRoundTrips();
    void textToInputCodes_data();
    void textToInputCodes();
    void bigIntegerDecimal();
};

// In the keys column a "!" marks a key that must be refused. The tape column joins the lines with
// " | ", where T ends a total and ERR an error. The state is 0 while whole digits are typed or
// after a clear, 3 after the decimal point, 6 in the exponent, 2 after a total, 4 after a percent,
// unary or recalled value, and 5 after an error.
void TestEngine::keySequences_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("tape");
    QTest::addColumn<int>("state");

    // Totals, chains and repeated "="
    QTest::newRow("add and total") << 0 << "2 + 3 =" << "5" << "2 + | 3 = | 5 T" << 2;
    // The second "=" repeats the last operation with its operand: 2 + 3 = 5, then 5 + 3 = 8. The
    // tape shows the operand 3 again.
    QTest::newRow("repeated equal adds the operand again")
        << 0 << "2 + 3 = =" << "8" << "2 + | 3 = | 5 T | 3 = | 8 T" << 2;
    QTest::newRow("repeated equal after multiply") << 0 << "3 * 4 = =" << "48" << "3 * | 4 = | 12 T | 4 = | 48 T" << 2;
    QTest::newRow("repeated equal after subtract") << 0 << "10 - 3 = =" << "4" << "10 - | 3 = | 7 T | 3 = | 4 T" << 2;
    // "*" first completes 2 + 3 = 5. With no new entry, "=" then takes the last operand 3, giving
    // 5 * 3 = 15. In the next row no operation has been completed yet, so 5 is used on both sides.
    QTest::newRow("chain result times last operand") << 0 << "2 + 3 * =" << "15" << "2 + | 3 * | 5 = | 15 T" << 2;
    QTest::newRow("equal with operator pending uses the value twice") << 0 << "5 + =" << "10" << "5 + | 5 = | 10 T" << 2;
    // The second operator changes the line already on the tape instead of adding one, so 6 appears
    // once.
    QTest::newRow("operator replaced while pending") << 0 << "6 + * 2 =" << "12" << "6 * | 2 = | 12 T" << 2;
    QTest::newRow("operator after total continues with it")
        << 0 << "2 + 3 = * 4 =" << "20" << "2 + | 3 = | 5 T | 5 * | 4 = | 20 T" << 2;
    // The new digit also drops the repeatable addition; otherwise the last "=" would give 4 + 3 =
    // 7.
    QTest::newRow("digit after total starts afresh") << 0 << "2 + 3 = 4 =" << "4" << "2 + | 3 = | 5 T | 4 = | 4 T" << 2;
    QTest::newRow("power, operand is the base") << 0 << "2 ^ 10 =" << "1,024" << "2 ^ | 10 = | 1,024 T" << 2;
    QTest::newRow("negative base, whole power") << 0 << "8 ± ^ 3 =" << "-512" << "-8 ^ | 3 = | -512 T" << 2;

    // Percent
    QTest::newRow("percent of the running value") << 0 << "200 + 10 %" << "20" << "200 + | 10 %" << 4;
    // 10 % of the running value 200 is 20, and the "+" stays pending, so "=" gives 200 + 20 = 220.
    // In the next row nothing is running, so the percentage is taken of 0.
    QTest::newRow("percent then total") << 0 << "200 + 10 % =" << "220" << "200 + | 10 % | 20 = | 220 T" << 2;
    QTest::newRow("percent with nothing pending") << 0 << "50 %" << "0" << "50 %" << 4;

    // Sign change in entry and after results
    QTest::newRow("sign change while typing") << 0 << "12 ± 3" << "-123" << "" << 0;
    // During entry the sign key edits the typed text and leaves no tape line. After a total it
    // acts on the result as an operation of its own, with a tape line that shows the value before
    // the change.
    QTest::newRow("sign change twice restores") << 0 << "12 ± ±" << "12" << "" << 0;
    QTest::newRow("sign of a new entry waits for digits") << 0 << "±" << "-" << "" << 0;
    QTest::newRow("leading zero after the minus is replaced") << 0 << "± 0 5" << "-5" << "" << 0;
    QTest::newRow("minus then point") << 0 << "± . 5" << "-0.5" << "" << 3;
    QTest::newRow("sign change after total") << 0 << "2 + 3 = ±" << "-5" << "2 + | 3 = | 5 T | 5 ±" << 4;
    QTest::newRow("sign change of a result") << 0 << "2 + 3 = ± ±" << "5" << "2 + | 3 = | 5 T | 5 ± | -5 ±" << 4;
    QTest::newRow("negative operand after operator") << 0 << "5 + ± 2 =" << "3" << "5 + | -2 = | 3 T" << 2;
    QTest::newRow("negative fraction after operator") << 0 << "5 + ± . 5 =" << "4.5" << "5 + | -0.5 = | 4.5 T" << 2;

    // Unary operations
    QTest::newRow("square root") << 0 << "9 sqrt" << "3" << "9 sqrt" << 4;
    QTest::newRow("reciprocal") << 0 << "4 1/x" << "0.25" << "4 1/x" << 4;
    // After a unary result a point starts a new number and drops the pending "+", so the total is
    // 0.5. A digit, as in the next row, keeps it and gives 5 + 4 = 9.
    QTest::newRow("point after unary result forgets the operator")
        << 0 << "5 + 9 sqrt . 5 =" << "0.5" << "5 + | 9 sqrt | 0.5 = | 0.5 T" << 2;
    QTest::newRow("digit after unary result keeps the operator")
        << 0 << "5 + 9 sqrt 4 =" << "9" << "5 + | 9 sqrt | 4 = | 9 T" << 2;
    QTest::newRow("unary result joins the pending operation")
        << 0 << "5 + 9 sqrt =" << "8" << "5 + | 9 sqrt | 3 = | 8 T" << 2;
    QTest::newRow("after a zero total sign, root and reciprocal are refused")
        << 0 << "0 = ±! sqrt! 1/x!" << "0" << "0 = | 0 T" << 2;

    // Errors and recovery
    QTest::newRow("division by zero") << 0 << "1 / 0 =" << "Division by zero" << "1 / | 0 ERR" << 5;
    // When a binary operation fails, the ERR line stands where the last operand would have been. A
    // failing unary operation keeps its own line and the ERR line follows it, as in the reciprocal
    // row below.
    QTest::newRow("error refuses operators without a second line")
        << 0 << "1 / 0 = +! *! =! BS!" << "Division by zero" << "1 / | 0 ERR" << 5;
    QTest::newRow("digit leaves the error state") << 0 << "1 / 0 = +! 5" << "5" << "1 / | 0 ERR" << 0;
    QTest::newRow("point leaves the error state") << 0 << "1 / 0 = . 5" << "0.5" << "1 / | 0 ERR" << 3;
    QTest::newRow("clear leaves the error state") << 0 << "1 / 0 = C" << "0" << "1 / | 0 ERR | 0 CA" << 0;
    QTest::newRow("a later error has its own line")
        << 0 << "1 / 0 = 5 / 0 =" << "Division by zero" << "1 / | 0 ERR | 5 / | 0 ERR" << 5;
    QTest::newRow("reciprocal of zero") << 0 << "0 1/x" << "Division by zero" << "0 1/x | 0 ERR" << 5;
    QTest::newRow("zero to a negative power") << 0 << "0 ^ 1 ± =" << "Division by zero" << "0 ^ | 0 ERR" << 5;
    QTest::newRow("square root of negative")
        << 0 << "4 ± sqrt" << "Sqrt undefined for negative" << "-4 sqrt | 0 ERR" << 5;
    QTest::newRow("negative to a fractional power")
        << 0 << "8 ± ^ 0.5 =" << "Sqrt undefined for negative" << "-8 ^ | 0 ERR" << 5;
    QTest::newRow("overflow") << 0 << "1E4000 * 1E4000 =" << "Result is too large" << "1e+4000 * | 0 ERR" << 5;
    // 1E4932 still fits the 80-bit format, whose largest value is about 1.19E4932, but adding it
    // to itself does not.
    QTest::newRow("memory overflow") << 0 << "1E4932 MS M+" << "Result is too large" << "1e+4932 MS | 0 ERR" << 5;
    QTest::newRow("memory survives an error") << 0 << "7 MS 1 / 0 = MR" << "7" << "7 MS | 1 / | 0 ERR" << 4;

    // Memory keys
    QTest::newRow("store, add, recall") << 0 << "5 MS 3 M+ MR" << "8" << "5 MS | 3 M+" << 4;
    // Memory goes 5, 8, then 8 - 2 = 6. M- leaves the displayed 2 as operand of the pending "+",
    // so the total is 8 + 2 = 10 while MR brings back 6.
    QTest::newRow("memory in a calculation")
        << 0 << "5 MS 3 M+ MR + 2 M- = MR" << "6" << "5 MS | 3 M+ | 8 + | 2 M- | 2 = | 10 T" << 4;
    QTest::newRow("store while an operator is pending")
        << 0 << "7 + MS 3 = MR" << "7" << "7 + | 7 MS | 3 = | 10 T" << 4;
    QTest::newRow("memory clear after total keeps the state") << 0 << "2 + 3 = MC" << "5" << "2 + | 3 = | 5 T | 5 MC" << 2;
    QTest::newRow("recall while an operator is pending") << 0 << "5 MS 2 + MR =" << "7" << "5 MS | 2 + | 5 = | 7 T" << 2;
    QTest::newRow("clear keeps memory") << 0 << "4 MS C MR" << "4" << "4 MS | 0 CA" << 4;
    QTest::newRow("clear on a cleared calculator is refused, MC is not") << 0 << "C! MC" << "0" << "0 MC" << 0;

    // Editing the entry
    QTest::newRow("clear entry") << 0 << "12 CE 5 + 1 =" << "6" << "5 + | 1 = | 6 T" << 2;
    QTest::newRow("clear entry while an operator is pending") << 0 << "5 + CE 3 =" << "8" << "5 + | 3 = | 8 T" << 2;
    QTest::newRow("clear all") << 0 << "2 + 3 C" << "0" << "2 + | 0 CA" << 0;
    QTest::newRow("backspace to zero") << 0 << "123 BS BS BS" << "0" << "" << 0;
    // The first backspace removes 5, the second the point, and the state returns to whole digits,
    // so the 2 makes 12.
    QTest::newRow("backspace over the point") << 0 << "1.5 BS BS 2" << "12" << "" << 0;
    QTest::newRow("second decimal separator refused") << 0 << "1.5 .!" << "1.5" << "" << 3;
    // Leaving the exponent returns to the fraction state, not to whole digits. That is why another
    // point is refused and the 5 is appended to 3.6.
    QTest::newRow("backspace out of the exponent keeps the point")
        << 0 << "3.6 E BS .! 5" << "3.65" << "" << 3;
    QTest::newRow("exponent refused on zero") << 0 << "0 E!" << "0" << "" << 0;

    // Digit limits
    QTest::newRow("19th digit refused") << 0 << "123456789012345678 9!" << "123456789012345678" << "" << 0;
    // The limit counts digits only. Neither the point here nor the minus in the next row uses up
    // one of the 18 places.
    QTest::newRow("18 digits and the point fit") << 0 << "123456789.123456789 0!" << "123456789.123456789" << "" << 3;
    QTest::newRow("a minus makes room") << 0 << "± 123456789012345678 9!" << "-123456789012345678" << "" << 0;
    QTest::newRow("exponent up to the largest value") << 0 << "1E4932 =" << "1e+4932" << "1e+4932 = | 1e+4932 T" << 2;
    // The check runs per key: 1e493 is accepted, and the last 3 is refused because 1e4933 would
    // exceed the largest value.
    QTest::newRow("exponent beyond the largest value refused") << 0 << "1E4933!" << "1e493" << "" << 6;
    // 5e-4940 itself could be stored, but the sign key could then turn it into 5e4940, which could
    // not. The last digit is therefore refused already.
    QTest::newRow("exponent whose flipped sign overflows refused") << 0 << "5 E ± 4940!" << "5e-494" << "" << 6;
    QTest::newRow("exponent sign change") << 0 << "2E3 ± =" << "0.002" << "0.002 = | 0.002 T" << 2;
    QTest::newRow("exponent entry") << 0 << "1.5E3 =" << "1,500" << "1,500 = | 1,500 T" << 2;

    // Results that need the 64-bit mantissa
    QTest::newRow("0.1 + 0.2") << 0 << "0.1 + 0.2 =" << "0.3" << "0.1 + | 0.2 = | 0.3 T" << 2;
    // In double precision this leaves about -2.8e-17, which 18 decimals would show. The 80-bit
    // remainder is too small to appear.
    QTest::newRow("0.3 - 0.1 - 0.2") << 0 << "0.3 - 0.1 - 0.2 =" << "0" << "0.3 - | 0.1 - | 0.2 = | 0 T" << 2;
    // Eighteen nines lie below 2^64 and are exact in a 64-bit mantissa. The 53 bits of a double
    // would round them to 1E18.
    QTest::newRow("eighteen nines") << 0 << "999999999999999999 + 0 =" << "999,999,999,999,999,999"
                                    << "999,999,999,999,999,999 + | 0 = | 999,999,999,999,999,999 T" << 2;
    QTest::newRow("eighteen nines less one") << 0 << "999999999999999999 - 1 =" << "999,999,999,999,999,998"
                                             << "999,999,999,999,999,999 - | 1 = | 999,999,999,999,999,998 T" << 2;
    QTest::newRow("a third times three") << 0 << "1 / 3 * 3 =" << "1" << "1 / | 3 * | 3 = | 1 T" << 2;
    QTest::newRow("scientific result") << 0 << "9999999999 * 9999999999 =" << "9.999999998e+19"
                                       << "9,999,999,999 * | 9,999,999,999 = | 9.999999998e+19 T" << 2;
    QTest::newRow("scientific from 1E19") << 0 << "1E19 =" << "1e+19" << "1e+19 = | 1e+19 T" << 2;

    // Display modes format results and the tape; a typed entry stays as typed
    QTest::newRow("fixed 2: results rounded") << 1 << "2 / 3 =" << "0.67" << "2.00 / | 3.00 = | 0.67 T" << 2;
    QTest::newRow("fixed 2: entry as typed") << 1 << "12" << "12" << "" << 0;
    QTest::newRow("currency") << 4 << "1234.5 * 2 =" << "$2,469.00" << "$1,234.50 * | $2.00 = | $2,469.00 T" << 2;
}

// Refusals are compared after each key and not only at the end, so a missing refusal fails as
// surely as an unexpected one, and the message gives the key's index.
void TestEngine::keySequences()
{
    QFETCH(int, mode);
    QFETCH(QString, keys);
    QFETCH(QString, display);
    QFETCH(QString, tape);
    QFETCH(int, state);

    tc_consts::SetDisplayMode(mode);
    QList<int> refusedAt;
    const QByteArray codes = KeyCodes(keys, &refusedAt);
    Calculator calc;
    for (int i = 0; i < codes.size(); ++i) {
        calc.Press(static_cast<quint8>(codes[i]));
        QVERIFY2(calc.Refused == refusedAt.contains(i),
                 qPrintable(QStringLiteral("key %1 (code %2) %3").arg(i).arg(int(codes[i]))
                                .arg(calc.Refused ? "refused" : "accepted")));
    }
    QCOMPARE(calc.Display, display);
    QCOMPARE(calc.TapeLines(), tape);
    QCOMPARE(calc.Live.State, state);
    // The error flag must agree with the state in each row, including those that leave the error
    // again.
    QCOMPARE(calc.Error, state == tc_consts::ErrorState);
}

void TestEngine::refusedInputKeepsTheLiveState()
{
    Calculator calc;
    calc.Press(KeyCodes("123456789012345678 +"));
    const TCalcState before = calc.Live;
    calc.Press(tc_consts::SquareRoot); // refused with an operator pending
    QVERIFY(calc.Refused);
    // Among the live fields checked here, LineOperator is the one that a refused key still
    // changes.
    QCOMPARE(calc.Live.LineOperator, int(tc_consts::SquareRoot));
    QCOMPARE(calc.Live.DisplayText, before.DisplayText);
    QCOMPARE(calc.Live.State, before.State);
    QCOMPARE(calc.Live.PendingOperator, before.PendingOperator);
    QVERIFY(calc.Live.Value == before.Value && calc.Live.Operand == before.Operand);
    QCOMPARE(calc.Tape.Count(), 1);
    QCOMPARE(calc.KeyLog.size(), 19); // the refused key is not logged
}

void TestEngine::tapeLinesCarryKeyLogIndexAndSelection()
{
    Calculator calc;
    // The second argument of Press decides whether new tape lines become selected. Only the first
    // line is made with selection, so it remains current below.
    calc.Press(KeyCodes("12 +"), true);     // key log 1 2 13
    calc.Press(KeyCodes("3"), false);
    calc.Press(tc_consts::Equal, false);    // lines made without selection
    QCOMPARE(calc.TapeLines(), QStringLiteral("12 + | 3 = | 15 T"));
    // Each line refers to the last key already applied when it was made.
    QCOMPARE(calc.Tape.Line(0).KeyLogIndex, 1);
    // The log holds 1 2 13 3 at indexes 0 to 3 when "=" arrives. "=" makes both its operand line
    // and the total before being logged itself, so both lines carry 3.
    QCOMPARE(calc.Tape.Line(1).KeyLogIndex, 3);
    QCOMPARE(calc.Tape.Line(2).KeyLogIndex, 3);
    // The line holds the state before its key, the total line is state 2.
    QCOMPARE(calc.Tape.Line(0).State, int(tc_consts::Entering));
    QCOMPARE(calc.Tape.Line(1).State, int(tc_consts::Entering));
    QCOMPARE(calc.Tape.Line(2).State, int(tc_consts::AfterTotal));
    QCOMPARE(calc.Tape.SelectionModel()->currentIndex().row(), 0);

    calc.Press(tc_consts::Add);
    // Adding a line with selection replaces the old selection instead of extending it.
    QCOMPARE(calc.Tape.SelectionModel()->selectedIndexes().size(), 1);
    QCOMPARE(calc.Tape.SelectionModel()->currentIndex().row(), 3);
    int first = -1;
    int last = -1;
    QVERIFY(calc.Tape.GetSelectedLines(first, last));
    QCOMPARE(first, 3);
    QCOMPARE(last, 3);
    // Only the line before the last can be changed; the new last line cannot.
    QVERIFY(calc.Tape.data(calc.Tape.index(1), TTapeList::NumberChangeableRole).toBool());
    // Row 2 is the total, so its number cannot be changed even though it is no longer the last
    // line.
    QVERIFY(!calc.Tape.data(calc.Tape.index(2), TTapeList::NumberChangeableRole).toBool());
    QVERIFY(calc.Tape.data(calc.Tape.index(0), TTapeList::OperatorChangeableRole).toBool());
    QVERIFY(!calc.Tape.data(calc.Tape.index(3), TTapeList::OperatorChangeableRole).toBool());
    QVERIFY(calc.Tape.data(calc.Tape.index(2), TTapeList::TotalOrErrorRole).toBool());
    // Both ends of the range are included. A tab separates number and operator, and each line ends
    // with CR LF.
    QCOMPARE(calc.Tape.TapeText(0, 1), QStringLiteral("12\t+\r\n3\t=\r\n"));

    // The Select flag adds row 0 to the selected row 3 without clearing it, which leaves a gap at
    // rows 1 and 2.
    calc.Tape.SelectionModel()->select(calc.Tape.index(0), QItemSelectionModel::Select);
    QVERIFY(!calc.Tape.GetSelectedLines(first, last)); // lines 0 and 3: not one block
}

void TestEngine::errorLineOnlyOncePerTape()
{
    Calculator calc;
    calc.Press(KeyCodes("1 / 0 ="));
    QCOMPARE(calc.Tape.LastErrorText(), QStringLiteral("Division by zero"));
    // A new tape forgets the error, so the next error is on the tape again.
    calc.Tape.ClearTape();
    // Tape and live state are separate objects, so a fresh start has to clear both.
    calc.Live.Clear();
    calc.Press(KeyCodes("2 / 0 ="));
    QCOMPARE(calc.TapeLines(), QStringLiteral("2 / | 0 ERR"));
}

// If no exception is thrown, text stays empty and the comparison fails, so the throw needs no
// check of its own.
void TestEngine::illegalOperatorCodes()
{
    QString text;
    try {
        tc_consts::BinaryOperation(16, 1, 2, 2);
    } catch (const tc_consts::ECalcError &error) {
        text = error.message();
    }
    QCOMPARE(text, QStringLiteral("Illegal input (16) to binary operator handler in Machine function."));
    text.clear();
    try {
        tc_consts::UnaryOperation(30, 1);
    } catch (const tc_consts::ECalcError &error) {
        text = error.message();
    }
    QCOMPARE(text, QStringLiteral("Illegal input (30) to unary operator handler in Machine function."));
}

// The values are texts that CValue turns into long double, which also allows a quotient such as
// 2/3. Modes 1, 2 and 3 show two, three and four fixed decimals, 4 is currency, and 5 is like 0
// without grouping.
void TestEngine::formatNumber_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("0: zero") << 0 << "0" << "0";
    QTest::newRow("0: negative zero") << 0 << "-0.0" << "0";
    QTest::newRow("0: grouping") << 0 << "1234.5" << "1,234.5";
    QTest::newRow("0: negative") << 0 << "-1234567.25" << "-1,234,567.25";
    QTest::newRow("0: small") << 0 << "0.000001" << "0.000001";
    QTest::newRow("0: 18 decimals") << 0 << "1e-18" << "0.000000000000000001";
    QTest::newRow("0: below 18 decimals") << 0 << "4e-19" << "0";
    QTest::newRow("0: rounds up to 18 decimals") << 0 << "5e-19" << "0.000000000000000001";
    QTest::newRow("0: 18 significant digits") << 0 << "2/3" << "0.666666666666666667";
    QTest::newRow("0: eighteen digits") << 0 << "123456789012345678" << "123,456,789,012,345,678";
    // The value itself, not its rounded text, decides the notation. It is below 1E19 and stays
    // positional, although rounding to 18 significant digits makes it read as exactly 1E19.
    QTest::newRow("0: just below 1E19") << 0 << "9999999999999999999" << "10,000,000,000,000,000,000";
    QTest::newRow("0: 1E19") << 0 << "1e19" << "1e+19";
    QTest::newRow("0: scientific digits") << 0 << "12345678901234567890123" << "1.23456789012345679e+22";
    QTest::newRow("0: negative scientific") << 0 << "-1e19" << "-1e+19";
    QTest::newRow("0: largest exponent") << 0 << "1e4932" << "1e+4932";
    QTest::newRow("1: ties away from zero") << 1 << "0.125" << "0.13";
    // 1.005 has no exact binary form. Rounding starts from the decimal value as shown, which is a
    // tie and goes to 1.01 whichever side the stored value lies on.
    QTest::newRow("1: the shown value is rounded") << 1 << "1.005" << "1.01";
    // A result whose digits are all zero loses its minus; -0.005 in the next row rounds to a
    // nonzero digit and keeps it.
    QTest::newRow("1: tiny negative") << 1 << "-0.004" << "0.00";
    QTest::newRow("1: negative rounded") << 1 << "-0.005" << "-0.01";
    QTest::newRow("1: padded") << 1 << "2" << "2.00";
    QTest::newRow("1: grouped") << 1 << "123456.789" << "123,456.79";
    QTest::newRow("1: carry into the integer") << 1 << "9.999" << "10.00";
    QTest::newRow("1: scientific") << 1 << "1e19" << "1.00e+19";
    QTest::newRow("2: three decimals") << 2 << "2.0005" << "2.001";
    QTest::newRow("2: padded") << 2 << "1.5" << "1.500";
    QTest::newRow("3: four decimals") << 3 << "3.14159265" << "3.1416";
    QTest::newRow("3: scientific") << 3 << "1.5e20" << "1.5000e+20";
    // Rounding to four decimals turns 9.99999 into 10.0000, so the mantissa becomes 1.0000 and the
    // exponent rises from 19 to 20.
    QTest::newRow("3: scientific carry") << 3 << "9.99999e19" << "1.0000e+20";
    QTest::newRow("4: currency") << 4 << "1234.5" << "$1,234.50";
    QTest::newRow("4: negative currency in the locale's form") << 4 << "-2" << "($2.00)";
    QTest::newRow("4: rounded up") << 4 << "0.005" << "$0.01";
    QTest::newRow("4: negative rounding to zero") << 4 << "-0.001" << "$0.00";
    QTest::newRow("4: never scientific") << 4 << "1e20" << "$100,000,000,000,000,000,000.00";
    QTest::newRow("5: no grouping") << 5 << "1234567.5" << "1234567.5";
    QTest::newRow("5: scientific") << 5 << "6e19" << "6e+19";
    QTest::newRow("5: whole") << 5 << "304800" << "304800";
}

void TestEngine::formatNumber()
{
    QFETCH(int, mode);
    QFETCH(QString, value);
    QFETCH(QString, text);
    QCOMPARE(tc_consts::FormatNumber(mode, CValue(value)), text);
}

void TestEngine::formatNumberWithCommaLocale()
{
    const QLocale german(QLocale::German, QLocale::Germany);
    QLocale::setDefault(german);
    // A failing QCOMPARE returns from the function at once. The guard restores the locale on that
    // path too, or the following tests would run with German settings.
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });
    QCOMPARE(tc_consts::FormatNumber(0, 1234.5L), QStringLiteral("1.234,5"));
    QCOMPARE(tc_consts::FormatNumber(1, 1234.5L), QStringLiteral("1.234,50"));
    // The expected text comes from QLocale because sign and symbol placement depend on Qt's locale
    // data.
    QCOMPARE(tc_consts::FormatNumber(4, -1234.5L), german.toCurrencyString(-1234.5, QString(), 2));
    QCOMPARE(tc_consts::FormatNumber(0, 1.5e19L), QStringLiteral("1,5e+19"));

    // Typing uses the comma; a second one is refused.
    Calculator calc;
    // In a key script "." means the decimal key in any locale. The second one is ignored here, so
    // the sum is 1234.5 + 1.
    calc.Press(KeyCodes("1234.5 . + 1 ="));
    QCOMPARE(calc.Display, QStringLiteral("1.235,5"));
    QCOMPARE(calc.TapeLines(), QStringLiteral("1.234,5 + | 1 = | 1.235,5 T"));
}

// Entry form must accept text that is still being typed, such as an open exponent, but no other
// notation. In rows that must not read, the value column is unused.
void TestEngine::entryText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<QString>("value");

    QTest::newRow("digits") << "123" << true << "123";
    // A lone minus reads as negative zero so that the sign is kept; only the bitwise comparison
    // can see this.
    QTest::newRow("lone minus") << "-" << true << "-0.0";
    QTest::newRow("open exponent") << "12e" << true << "12";
    QTest::newRow("open negative exponent") << "12e-" << true << "12";
    QTest::newRow("fraction and exponent") << "1.5e-3" << true << "0.0015";
    QTest::newRow("trailing point") << "7." << true << "7";
    QTest::newRow("nineteen digits") << "1234567890123456789" << true << "1234567890123456789";
    QTest::newRow("two separators") << "1.2.3" << false << "0";
    QTest::newRow("no mantissa") << "e5" << false << "0";
    QTest::newRow("double minus") << "--1" << false << "0";
    QTest::newRow("plus exponent") << "1e+5" << false << "0";
    QTest::newRow("blank") << " 1" << false << "0";
    QTest::newRow("infinity") << "inf" << false << "0";
    QTest::newRow("hexadecimal") << "0x10" << false << "0";
    QTest::newRow("lone point") << "." << false << "0";
    QTest::newRow("overflow") << "1e4933" << false << "0";
    // 1e-4960 is less than half the smallest subnormal, about 3.6e-4951, and would become 0, so it
    // is rejected. 1e-4940 in the next row is subnormal but nonzero.
    QTest::newRow("underflow to zero") << "1e-4960" << false << "0";
    QTest::newRow("subnormal") << "1e-4940" << true << "1e-4940";
}

void TestEngine::entryText()
{
    QFETCH(QString, text);
    QFETCH(bool, reads);
    QFETCH(QString, value);
    // No row expects -1, so a reader that reports Ok without storing a value is caught.
    Extended x = -1;
    const auto status = tc_consts::ReadNumber(text, u".", tc_consts::NumberForm::Entry, x);
    QCOMPARE(status == tc_consts::ReadStatus::Ok, reads);
    if (reads)
        QCOMPARE(Bits(x), Bits(CValue(value)));
}

void TestEngine::readingMatchesCorrectlyRoundedLibrary()
{
    // The C library reads decimal text correctly rounded; ours must agree to the bit.
    QRandomGenerator random(20240611);
    for (int i = 0; i < 4000; ++i) {
        QByteArray digits;
        int exponent = 0;
        if (i % 8 == 0) {
            // Exactly halfway between two neighbours: (2m + 1) x 2^(e - 1), ties go to even.
            tc_consts::BigUInt half(random.generate64() | (quint64(1) << 63));
            // The forced top bit makes m a full 64-bit mantissa. 2m + 1 then needs 65 bits and
            // lies exactly between two representable values.
            half.ShiftLeft(1);
            half.AddSmall(1);
            const int e = random.bounded(-120, 1);
            // 2^e equals 5^-e x 10^e, so this yields exact decimal digits for a power of ten e.
            // With 2m + 1 = 3 and e = -1, 3 x 5 = 15 and 15e-1 is 1.5.
            half.MulPow5(-e);
            digits = half.ToDecimal();
            exponent = e;
        } else {
            const int digitCount = 1 + random.bounded(30);
            for (int d = 0; d < digitCount; ++d)
                digits += char('0' + random.bounded(10));
            // Half of the exponents stay moderate; the others reach past both ends of the range,
            // so overflow and underflow occur as well.
            exponent = random.bounded(2) ? random.bounded(-60, 60) : random.bounded(-4975, 4950);
        }
        const QByteArray text = digits + 'e' + QByteArray::number(exponent);
        const long double expected = std::strtold(text.constData(), nullptr);
        Extended actual = 0;
        const auto status = tc_consts::ReadNumber(QString::fromLatin1(text), u".", tc_consts::NumberForm::Complete, actual);
        if (std::isinf(expected)) {
            QVERIFY2(status == tc_consts::ReadStatus::Overflow, text.constData());
        } else if (expected == 0 && digits.count('0') != digits.size()) {
            // Only text with a nonzero digit can underflow. Digits that are all zero also give 0
            // but must read as Ok.
            QVERIFY2(status == tc_consts::ReadStatus::Underflow, text.constData());
        } else {
            QVERIFY2(status == tc_consts::ReadStatus::Ok, text.constData());
            QVERIFY2(Bits(actual) == Bits(expected), text.constData());
        }
    }
}

void TestEngine::exactExpansionRoundTrips()
{
    // 0.1 in 80 bits, digit for digit.
    const tc_consts::DecimalNumber tenth = tc_consts::ToDecimal(0.1L);
    QCOMPARE(tenth.Digits, QByteArray("1000000000000000000013552527156068805425093160010874271392822265625"));
    // Exponent is the power of ten of the first digit, so these digits mean 1.000... x 10^-1.
    QCOMPARE(tenth.Exponent, -1);

    QRandomGenerator random(7);
    for (int i = 0; i < 700; ++i) {
        // Random values over the whole range; every seventh one subnormal.
        const quint64 mantissa = random.generate64();
        const int exponent = i % 7 == 0 ? random.bounded(-16509, -16440) : random.bounded(-16445, 16320);
        const long double x = std::ldexp(static_cast<long double>(mantissa), exponent) * (i % 2 ? -1 : 1);
        // At the lowest exponents the value can fall below the smallest subnormal, 2^-16445, and
        // round to 0, which leaves nothing to recover.
        if (x == 0 || std::isinf(x))
            continue;
        tc_consts::DecimalNumber d = tc_consts::ToDecimal(x);
        Extended back = 0;
        // DecimalToExtended expects the power of ten of the last digit, while d.Exponent belongs
        // to the first. For 125 with Exponent 2 this gives 2 - 3 + 1 = 0.
        QVERIFY(tc_consts::DecimalToExtended(d.Digits, d.Exponent - int(d.Digits.size()) + 1, back)
                == tc_consts::ReadStatus::Ok);
        QCOMPARE(Bits(d.Negative ? -back : back), Bits(x));
        // 21 significant digits are enough to find the value again.
        d.RoundToSignificant(21);
        QVERIFY(tc_consts::DecimalToExtended(d.Digits, d.Exponent - int(d.Digits.size()) + 1, back)
                == tc_consts::ReadStatus::Ok);
        QCOMPARE(Bits(d.Negative ? -back : back), Bits(x));
    }
}

// Digits stand for themselves. A minus becomes the sign key 20 at the start or after an exponent
// mark, and the subtraction key 12 after a number.
void TestEngine::textToInputCodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("codes");

    QTest::newRow("decimal") << "12.5" << "1 2 53 5";
    QTest::newRow("leading minus is a sign") << "-3" << "20 3";
    // Dropping the plus lets the engine's own scientific output, such as "6e+19", be read back as
    // keys.
    QTest::newRow("plus after e ignored") << "6e+19" << "6 43 1 9";
    QTest::newRow("minus after e is a sign") << "1.5e-20" << "1 53 5 43 20 2 0";
    QTest::newRow("minus after E is a sign") << "2E-3" << "2 43 20 3";
    QTest::newRow("operators") << "3+4-1*2/5^2=" << "3 13 4 12 1 11 2 10 5 14 2 40";
    QTest::newRow("leading plus ignored") << "+5" << "5";
    QTest::newRow("bracket is a sign change") << "(7" << "20 7";
    QTest::newRow("other characters ignored") << "a 1 b" << "1";
}

void TestEngine::textToInputCodes()
{
    QFETCH(QString, text);
    QFETCH(QString, codes);
    QCOMPARE(Texts(tc_consts::TextToInputCodes(text)), codes);
}

// 2^64 is the first value that no longer fits in 64 bits, so carries have to cross a word
// boundary.
void TestEngine::bigIntegerDecimal()
{
    tc_consts::BigUInt n = tc_consts::BigUInt::FromDecimal("18446744073709551616"); // 2^64
    QCOMPARE(n.BitLength(), 65);
    n.MulPow10(20);
    QCOMPARE(n.ToDecimal(), QByteArray("1844674407370955161600000000000000000000"));
    tc_consts::BigUInt m(1);
    m.ShiftLeft(64);
    // The same number is built a second way, since 10^20 = 5^20 x 2^20.
    m.MulPow5(20);
    m.ShiftLeft(20);
    QCOMPARE(n.Compare(m), 0);
    // The number is a multiple of 2^84, so subtracting 1 has to borrow through 84 zero bits.
    n.Sub(tc_consts::BigUInt(1));
    QCOMPARE(n.ToDecimal(), QByteArray("1844674407370955161599999999999999999999"));
    // DivSmall returns the remainder, which for 10^9 is the last nine decimal digits.
    QCOMPARE(n.DivSmall(1000000000u), 999999999u);
}

// The engine tests need no window system, so this main creates only a core application. The moc
// output is included below because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestEngine)
#include "tst_engine.moc"
