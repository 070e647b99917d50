// The calculator driven as a user drives it: key events on the window (and
// on the tape window), button clicks, the display, its colours and the tape.
#include "support_calcwindow.h"

#include "tapecalc/tapelist.h"
#include "tapecalc/tc_consts.h"
#include "tapecalc/windows/calculatordisplay.h"
#include "tapecalc/windows/tapeform.h"
#include "tapecalc/windows/tapelistview.h"

#include <QToolButton>
#include <QtTest>

namespace {

// The display colours the tests compare exactly: red for a refused key or an error, lime
// otherwise.
const QColor Lime(0, 255, 0);
const QColor Red(255, 0, 0);

// One key to press and release. The modifiers apply to this key alone and are not carried to the
// next.
struct Stroke {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// Keys written with blanks between them: a single character is typed as
// itself ("7", "+", "c", ","); "Enter", "Esc", "BS", "Del", "F2" to "F9";
// "KP" before a character or "Enter" is the numeric keypad; "Ctrl+", "Shift+"
// and "Alt+" hold that modifier ("Shift++" is Shift with the plus key).
QList<Stroke> Strokes(const QString &keys)
{
    // "Enter" stands for the main Return key here; the keypad prefix turns it into the other Enter
    // key further down.
    static const QHash<QString, Qt::Key> named{
        {QStringLiteral("Enter"), Qt::Key_Return}, {QStringLiteral("Esc"), Qt::Key_Escape},
        {QStringLiteral("BS"), Qt::Key_Backspace}, {QStringLiteral("Del"), Qt::Key_Delete},
        {QStringLiteral("F2"), Qt::Key_F2}, {QStringLiteral("F3"), Qt::Key_F3}, {QStringLiteral("F4"), Qt::Key_F4},
        {QStringLiteral("F5"), Qt::Key_F5}, {QStringLiteral("F6"), Qt::Key_F6}, {QStringLiteral("F7"), Qt::Key_F7},
        {QStringLiteral("F8"), Qt::Key_F8}, {QStringLiteral("F9"), Qt::Key_F9}};
    // Signs that need an entry of their own. Digits and letters are worked out from the character
    // instead.
    static const QHash<QChar, Qt::Key> characters{
        {u'+', Qt::Key_Plus}, {u'-', Qt::Key_Minus}, {u'*', Qt::Key_Asterisk}, {u'/', Qt::Key_Slash},
        {u'=', Qt::Key_Equal}, {u'.', Qt::Key_Period}, {u',', Qt::Key_Comma}, {u'^', Qt::Key_AsciiCircum},
        {u'@', Qt::Key_At}, {u'%', Qt::Key_Percent}};
    QList<Stroke> strokes;
    for (QString token : keys.split(u' ', Qt::SkipEmptyParts)) {
        Qt::KeyboardModifiers modifiers;
        // Each prefix is tried once, in this order, so "Ctrl+Shift+x" is understood but
        // "Shift+Ctrl+x" is not. The length test keeps a token that is nothing but a prefix whole,
        // and "Shift++" loses six characters and leaves "+".
        for (const auto &[prefix, modifier] :
             {std::pair{QStringLiteral("Ctrl+"), Qt::ControlModifier}, {QStringLiteral("Shift+"), Qt::ShiftModifier},
              {QStringLiteral("Alt+"), Qt::AltModifier}, {QStringLiteral("KP"), Qt::KeypadModifier}})
            if (token.size() > prefix.size() && token.startsWith(prefix)) {
                modifiers |= modifier;
                token = token.mid(prefix.size());
            }
        if (named.contains(token)) {
            // Qt has separate codes for the two Enter keys, so "KPEnter" must become Key_Enter and
            // not just Key_Return with the keypad modifier.
            Qt::Key key = named.value(token);
            if (key == Qt::Key_Return && modifiers.testFlag(Qt::KeypadModifier))
                key = Qt::Key_Enter;
            strokes.append({key, modifiers});
            continue;
        }
        // What remains must be one character. "12" stops here in a debug build, so numbers of
        // several digits have to go through DigitByDigit first.
        Q_ASSERT(token.size() == 1);
        const QChar c = token.at(0);
        // Qt's letter keys have the codes of the capital letters, so "c" becomes "C", which is
        // Key_C. A digit is counted up from Key_0. Capitalising does not add Shift; that has to be
        // written as a prefix.
        const Qt::Key key = characters.contains(c) ? characters.value(c)
                            : c.isDigit()          ? Qt::Key(Qt::Key_0 + c.digitValue())
                                                   : Qt::Key(c.toUpper().unicode());
        strokes.append({key, modifiers});
    }
    return strokes;
}

// The keys with each number of several digits typed one digit at a time.
QString DigitByDigit(const QString &keys)
{
    QString typed;
    for (const QString &token : keys.split(u' ', Qt::SkipEmptyParts)) {
        // Only tokens made wholly of digits are split: "200" becomes "2 0 0", while "F2" and "KP7"
        // stay whole.
        const bool number = token.size() > 1 && std::all_of(token.begin(), token.end(), [](QChar c) { return c.isDigit(); });
        // Splitting at an empty separator also gives an empty piece at each end, which
        // SkipEmptyParts drops.
        typed += number ? QStringList(token.split(QString(), Qt::SkipEmptyParts)).join(u' ') : token;
        typed += u' ';
    }
    return typed;
}

// Releases each key before pressing the next, so no key counts as held. Tests about held keys call
// QTest::keyPress themselves.
void Type(QWidget *widget, const QString &keys)
{
    for (const Stroke &stroke : Strokes(keys)) {
        QTest::keyPress(widget, stroke.key, stroke.modifiers);
        QTest::keyRelease(widget, stroke.key, stroke.modifiers);
    }
}

// Builds the event by hand because the QTest key functions send ordinary presses; the last
// argument marks this one as a repeat from a held key. sendEvent delivers it before returning, so
// a local event is enough.
void SendAutoRepeat(QWidget *widget, Qt::Key key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text, true);
    QApplication::sendEvent(widget, &press);
}

} // namespace

// Most checks here read three results: the display text, the tape, and the key log, which holds
// one byte for each key the calculator accepted.
class TestKeyboard : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before each data row too, so a row starts with a new settings folder.
    void init() { m_fixture = std::make_unique<CalcWindowFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // Each row gives the keys, the display after the last one and the tape. A number still being
    // typed is on the display but not yet on the tape, which is why rows such as "Backspace"
    // expect an empty tape.
    void keys_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("tape");
        QTest::newRow("digits, plus, Enter as equal") << "1 2 + 3 Enter" << "15" << "12 + | 3 = | 15 T";
        QTest::newRow("equal key") << "2 * 4 =" << "8" << "2 * | 4 = | 8 T";
        // Operators work from left to right without precedence: 9 - 3 = 6, then 6 / 2 = 3.
        QTest::newRow("minus and slash keys") << "9 - 3 / 2 Enter" << "3" << "9 - | 3 / | 2 = | 3 T";
        QTest::newRow("keypad") << "KP7 KP* KP2 KP. KP5 KP- KP1 KPEnter" << "16.5"
                                << "7 * | 2.5 - | 1 = | 16.5 T";
        QTest::newRow("keypad plus and divide") << "KP8 KP/ KP4 KP+ KP1 KPEnter" << "3" << "8 / | 4 + | 1 = | 3 T";
        QTest::newRow("comma is the decimal point") << "1 , 5 * 2 Enter" << "3" << "1.5 * | 2 = | 3 T";
        QTest::newRow("Escape clears all") << "5 + 3 Esc" << "0" << "5 + | 0 CA";
        QTest::newRow("C clears all") << "5 c" << "0" << "0 CA";
        QTest::newRow("Shift+C clears all") << "5 Shift+c" << "0" << "0 CA";
        // Delete drops the 5 but keeps the pending sum, so 7 + 4 = 11.
        QTest::newRow("Delete clears the entry") << "7 + 5 Del 4 Enter" << "11" << "7 + | 4 = | 11 T";
        QTest::newRow("Backspace") << "1 2 3 BS" << "12" << "";
        QTest::newRow("Ctrl+H is backspace") << "1 2 Ctrl+h" << "1" << "";
        // 1e3 is 1,000, and it reaches the tape written out, not as an exponent.
        QTest::newRow("e starts the exponent") << "1 e 3 + 1 Enter" << "1,001" << "1,000 + | 1 = | 1,001 T";
        QTest::newRow("F2 square root") << "1 6 F2" << "4" << "16 sqrt";
        QTest::newRow("Shift with @ square root") << "9 Shift+@" << "3" << "9 sqrt";
        // F3 puts 0.25 on the display, plus takes that result as its number, and r then replaces
        // the new 4 by its reciprocal.
        QTest::newRow("F3 and r reciprocal") << "4 F3 + 4 r" << "0.25" << "4 1/x | 0.25 + | 4 1/x";
        QTest::newRow("F9 changes the sign") << "5 F9" << "-5" << "";
        QTest::newRow("Shift with plus adds") << "2 Shift++ 3 Enter" << "5" << "2 + | 3 = | 5 T";
        QTest::newRow("Shift with asterisk multiplies") << "2 Shift+* 3 Enter" << "6" << "2 * | 3 = | 6 T";
        // The percentage is taken of the pending number: 10 % of 200 is 20. It is not added until
        // the sum is closed.
        QTest::newRow("Shift with percent") << "200 + 10 Shift+%" << "20" << "200 + | 10 %";
        QTest::newRow("Shift with caret is power") << "2 Shift+^ 1 0 Enter" << "1,024" << "2 ^ | 10 = | 1,024 T";
        QTest::newRow("memory store, add, recall") << "5 F6 3 F7 F5" << "8" << "5 MS | 3 M+";
        // 9 - 4 leaves 5 in memory. F5 recalls it without a tape line, and the clearing line still
        // shows 5.
        QTest::newRow("memory subtract and clear") << "9 F6 4 F8 F5 F4" << "5" << "9 MS | 4 M- | 5 MC";
        QTest::newRow("memory by Ctrl keys") << "6 Ctrl+m Ctrl+p Ctrl+r Ctrl+l" << "12" << "6 MS | 6 M+ | 12 MC";
        // If Alt+6 were taken as a digit, the display would read 56.
        QTest::newRow("Alt takes nothing") << "5 Alt+6" << "5" << "";
        QTest::newRow("other letters take nothing") << "5 x q" << "5" << "";
    }

    void keys()
    {
        QFETCH(QString, keys);
        QFETCH(QString, display);
        QFETCH(QString, tape);
        auto calculator = m_fixture->NewCalculator();
        // Splits the numbers first, since Strokes accepts single characters and named keys only.
        Type(calculator.get(), DigitByDigit(keys));
        QCOMPARE(calculator->DisplayText(), display);
        QCOMPARE(TapeLines(*calculator), tape);
    }

    void heldOperatorEntersOnceHeldDigitRepeats()
    {
        auto calculator = m_fixture->NewCalculator();
        // Three presses without a release between them each enter a digit, which makes 777.
        for (int i = 0; i < 3; ++i)
            QTest::keyPress(calculator.get(), Qt::Key_7);
        QTest::keyRelease(calculator.get(), Qt::Key_7);
        // The first plus is entered. The two further presses and the repeat event must be ignored
        // until the key is released.
        for (int i = 0; i < 3; ++i)
            QTest::keyPress(calculator.get(), Qt::Key_Plus);
        SendAutoRepeat(calculator.get(), Qt::Key_Plus, QStringLiteral("+"));
        QTest::keyRelease(calculator.get(), Qt::Key_Plus);
        QCOMPARE(calculator->DisplayText(), QStringLiteral("777"));
        QCOMPARE(TapeLines(*calculator), QStringLiteral("777 +"));
        // Three digits and one plus: a digit is logged as its own value, and 0x0d is the plus.
        QCOMPARE(calculator->KeyLog(), QByteArray("\x07\x07\x07\x0d"));
        SendAutoRepeat(calculator.get(), Qt::Key_Backspace, QString());
        QCOMPARE(calculator->KeyLog().size(), 4); // nothing typed to take back: refused, not logged
        // Takes the typed 1 back, so the two repeat events alone must produce the 11.
        Type(calculator.get(), QStringLiteral("1 BS"));
        SendAutoRepeat(calculator.get(), Qt::Key_1, QStringLiteral("1"));
        SendAutoRepeat(calculator.get(), Qt::Key_1, QStringLiteral("1"));
        QCOMPARE(calculator->DisplayText(), QStringLiteral("11"));
    }

    void buttonIsDrawnPressedWhileItsKeyIsDown()
    {
        auto calculator = m_fixture->NewCalculator();
        // Press and release are sent separately, because Type would let go of the key before the
        // button could be looked at.
        QTest::keyPress(calculator.get(), Qt::Key_8);
        QVERIFY(calculator->KeyButton(8)->isDown());
        QTest::keyRelease(calculator.get(), Qt::Key_8);
        QVERIFY(!calculator->KeyButton(8)->isDown());
    }

    void buttonsPressTheirCodes()
    {
        auto calculator = m_fixture->NewCalculator();
        // A digit button has the digit itself as its code. The operator constants are cast so that
        // the list has a single element type.
        for (int code : {7, int(tc_consts::Add), 2, int(tc_consts::Equal)})
            QTest::mouseClick(calculator->KeyButton(code), Qt::LeftButton);
        QCOMPARE(calculator->DisplayText(), QStringLiteral("9"));
        QCOMPARE(TapeLines(*calculator), QStringLiteral("7 + | 2 = | 9 T"));
        QCOMPARE(calculator->KeyButton(tc_consts::SquareRoot)->text(), QStringLiteral("\u221a"));
        QCOMPARE(calculator->KeyButton(tc_consts::BackspaceKey)->text(), QStringLiteral("\u2190"));
    }

    void refusedKeyFlashesAndIsNotLogged()
    {
        auto calculator = m_fixture->NewCalculator();
        // The second point is refused, so the display stays at "1." and the log holds a single
        // 0x35.
        Type(calculator.get(), QStringLiteral("1 . ."));
        QCOMPARE(calculator->DisplayText(), QStringLiteral("1."));
        QCOMPARE(calculator->KeyLog(), QByteArray("\x01\x35"));
        // Must be read before the event loop runs again, because the red goes away by itself. The
        // next check then waits for lime.
        QCOMPARE(calculator->DisplayColour(), Red);
        QTRY_COMPARE(calculator->DisplayColour(), Lime);
    }

    void errorStaysRedAndLogsKeys()
    {
        auto calculator = m_fixture->NewCalculator();
        Type(calculator.get(), QStringLiteral("1 / 0 Enter +"));
        QCOMPARE(calculator->DisplayText(), QStringLiteral("Division by zero"));
        QCOMPARE(calculator->DisplayColour(), Red);
        // The length is given because the digit 0 is logged as a zero byte, which would otherwise
        // end the string. The last byte is the plus: it is logged although the error stays on the
        // display.
        QCOMPARE(calculator->KeyLog(), QByteArray("\x01\x0a\x00\x28\x0d", 5));
        // Gives a passing flash time to end; the red of an error must still be there after the
        // wait.
        QTest::qWait(150);
        QCOMPARE(calculator->DisplayColour(), Red);
        // A digit ends the error state and starts a new number.
        Type(calculator.get(), QStringLiteral("4"));
        QCOMPARE(calculator->DisplayColour(), Lime);
        QCOMPARE(calculator->DisplayText(), QStringLiteral("4"));
    }

    void changeModesTakeTheirKeys()
    {
        auto calculator = m_fixture->NewCalculator();
        Type(calculator.get(), QStringLiteral("1 2 + 3 Enter"));
        // Index 1 is the line "3 =", whose number is to be replaced.
        SelectTapeLine(*calculator, 1);
        calculator->ChangeNumber();
        // Delete empties the entry before 5 is typed. If plus or F6 were taken, they would act on
        // the calculation instead of the change.
        Type(calculator.get(), QStringLiteral("+ F6 Del 5"));   // + and MS are disabled
        QCOMPARE(calculator->DisplayText(), QStringLiteral("5"));
        // While a number is being changed, Enter confirms it and does not add another equal line.
        // The tape is then worked out again: 12 + 5 = 17.
        Type(calculator.get(), QStringLiteral("Enter"));        // accepts the change
        QVERIFY(!calculator->ChangingNumber());
        QCOMPARE(TapeLines(*calculator), QStringLiteral("12 + | 5 = | 17 T"));

        SelectTapeLine(*calculator, 0);
        calculator->ChangeOperator();
        Type(calculator.get(), QStringLiteral("7 Enter *"));     // only operators work now
        QCOMPARE(TapeLines(*calculator), QStringLiteral("12 * | 5 = | 60 T"));
        // One undo takes back the operator change alone; the 5 from the earlier change stays.
        calculator->Undo();
        QCOMPARE(TapeLines(*calculator), QStringLiteral("12 + | 5 = | 17 T"));
    }

    void tapeWindowForwardsKeys()
    {
        auto calculator = m_fixture->NewCalculator();
        // The keys go to the list inside the tape window, not to the calculator, and must still
        // reach it.
        QWidget *view = calculator->TapeForm()->View();
        Type(view, QStringLiteral("5 + 4 Enter"));
        QCOMPARE(calculator->DisplayText(), QStringLiteral("9"));
        // Keys the calculator does not take stay with the list.
        calculator->Tape().SelectOnly(2);
        QTest::keyClick(view, Qt::Key_Up);
        // Up moved the current line from row 2 to row 1, so the list handled the key itself.
        QCOMPARE(calculator->Tape().SelectionModel()->currentIndex().row(), 1);
    }

    void indicatorsFollowTheState()
    {
        auto calculator = m_fixture->NewCalculator();
        QCOMPARE(calculator->MemoryHint(), QStringLiteral("Memory empty"));
        Type(calculator.get(), QStringLiteral("5"));
        QVERIFY(calculator->LedEditable());
        // F6 stores the 5 and plus closes the entry, so the number can no longer be edited.
        Type(calculator.get(), QStringLiteral("F6 +"));
        QCOMPARE(calculator->MemoryHint(), QStringLiteral("Memory = 5"));
        QVERIFY(!calculator->LedEditable());
        QCOMPARE(calculator->KeyAction(tc_consts::Add)->toolTip(), QStringLiteral("Add - active"));
        // A second operator straight after the first takes its place, and the active mark moves
        // from Add to Multiply.
        Type(calculator.get(), QStringLiteral("*"));
        QCOMPARE(calculator->KeyAction(tc_consts::Add)->toolTip(), QStringLiteral("Add"));
        QCOMPARE(calculator->KeyAction(tc_consts::Multiply)->toolTip(), QStringLiteral("Multiply - active"));
        Type(calculator.get(), QStringLiteral("2 Enter"));
        // The mark outlives Enter; only the clearing by Escape below removes it.
        QCOMPARE(calculator->KeyAction(tc_consts::Multiply)->toolTip(), QStringLiteral("Multiply - active"));
        Type(calculator.get(), QStringLiteral("Esc"));
        QCOMPARE(calculator->KeyAction(tc_consts::Multiply)->toolTip(), QStringLiteral("Multiply"));
    }

    void displayModeReformatsResultsNotEntries()
    {
        auto calculator = m_fixture->NewCalculator();
        Type(calculator.get(), QStringLiteral("1 2 + 3 Enter"));
        // Mode 1 shows two decimals. Both the result on the display and the lines already on the
        // tape are formatted again.
        calculator->SetDisplayModeCommand(1);
        QCOMPARE(calculator->DisplayText(), QStringLiteral("15.00"));
        QCOMPARE(TapeLines(*calculator), QStringLiteral("12.00 + | 3.00 = | 15.00 T"));
        Type(calculator.get(), QStringLiteral("1 2"));
        // The mode changes in the middle of an entry. The typed 12 must stay as it is, so that the
        // next digit extends it to 123.
        calculator->SetDisplayModeCommand(4);
        QCOMPARE(calculator->DisplayText(), QStringLiteral("12"));
        Type(calculator.get(), QStringLiteral("3"));
        QCOMPARE(calculator->DisplayText(), QStringLiteral("123"));
        // The currency mode did take effect; only the unfinished entry was spared.
        QCOMPARE(TapeLines(*calculator), QStringLiteral("$12.00 + | $3.00 = | $15.00 T"));
    }

    void longNumbersKeepTheirSign_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("display");
        QTest::newRow("four decimals") << 3 << "-123,456,789,012,345,678.0000";
        QTest::newRow("currency") << 4 << "($123,456,789,012,345,678.00)";
    }

    // A number wider than the display at its normal size is shown whole,
    // sign first, in a smaller font.
    void longNumbersKeepTheirSign()
    {
        QFETCH(int, mode);
        QFETCH(QString, display);
        auto calculator = m_fixture->NewCalculator();
        calculator->show();
        // The width compared below is the real one only after the window has been shown and laid
        // out.
        QVERIFY(QTest::qWaitForWindowExposed(calculator.get()));
        calculator->SetDisplayModeCommand(mode);
        // Subtracting from 0 gives the negative value. All 18 digits must survive: a 64-bit double
        // would turn the ending 678 into 680.
        Type(calculator.get(), DigitByDigit(QStringLiteral("0 - 123456789012345678 Enter")));
        QCOMPARE(calculator->DisplayText(), display);
        const auto *shown = calculator->findChild<TCalculatorDisplay *>();
        QVERIFY(shown);
        QCOMPARE(shown->ShownText(), display);
        // Measures with the font that is drawn, so the check holds for whatever size was chosen.
        QVERIFY(QFontMetrics(shown->ShownFont()).horizontalAdvance(display) <= shown->contentsRect().width());
        // Makes sure the shrinking was needed. With a number that fits at full size, the checks
        // above would pass without testing it.
        QVERIFY2(shown->ShownFont().pixelSize() < shown->font().pixelSize(), "the number fitted at full size");
    }

    // Too wide even at the smallest size: the start stays, an ellipsis
    // marks the cut, the tool tip has the whole number.
    void numberTooWideForAnySizeShowsItsStart()
    {
        TCalculatorDisplay shown;
        QFont font(QStringLiteral("Liberation Sans"));
        // A size in pixels does not change with the screen resolution, so the 60 pixel width below
        // is too narrow on any screen.
        font.setPixelSize(19);
        shown.setFont(font);
        shown.resize(60, 28);
        shown.setText(QStringLiteral("(123,456,789,012,345,678.00)"));
        QCOMPARE(shown.ShownFont().pixelSize(), TCalculatorDisplay::MinimumPixelSize);
        QVERIFY2(shown.ShownText().startsWith(QStringLiteral("(1")), qPrintable(shown.ShownText()));
        QVERIFY(shown.ShownText().endsWith(QChar(0x2026)));
        // Only the drawn text is cut; text() still returns the whole number.
        QCOMPARE(shown.text(), QStringLiteral("(123,456,789,012,345,678.00)"));
    }

    void keysWaitForTheFirstShowing()
    {
        // Created directly, because NewCalculator would activate it and end the state this test is
        // about.
        TMainTapeCalculatorForm calculator;
        QTest::keyClick(&calculator, Qt::Key_5);
        QCOMPARE(calculator.DisplayText(), QStringLiteral("Loading conversions..."));
        calculator.EnsureActivated();
        // The 5 pressed while loading was dropped, not kept for later; otherwise it would appear
        // here.
        QCOMPARE(calculator.DisplayText(), QStringLiteral("0"));
        QTest::keyClick(&calculator, Qt::Key_5);
        QCOMPARE(calculator.DisplayText(), QStringLiteral("5"));
    }

    void keyHeldFromADialogIsNotTaken()
    {
        auto calculator = m_fixture->NewCalculator();
        Type(calculator.get(), QStringLiteral("1 2 + 3 Enter"));
        const QString file = m_fixture->Path(QStringLiteral("held.tape"));
        calculator->SaveTapeFile(file);
        calculator->LoadTapeFile(file);
        // A repeat event without a press of its own in this window. If it were taken, it would add
        // a second equal to the loaded tape.
        SendAutoRepeat(calculator.get(), Qt::Key_Return, QString()); // Enter still held from the dialog
        QCOMPARE(TapeLines(*calculator), QStringLiteral("12 + | 3 = | 15 T"));
        // Loading again replaces the tape, so the second half starts from the same three lines.
        calculator->LoadTapeFile(file);
        Type(calculator.get(), QStringLiteral("Enter"));             // a key pressed here counts
        // Enter after a total repeats the last step: 15 + 3 = 18 adds two lines.
        QCOMPARE(TapeLines(*calculator), QStringLiteral("12 + | 3 = | 15 T | 3 = | 18 T"));
    }

private:
    std::unique_ptr<CalcWindowFixture> m_fixture;
};

// The tests need a QApplication, which this main() creates. The moc output has to follow in the
// same file, where TestKeyboard is defined.
QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
