// Tape files and tape editing: a saved tape reloads to the same tape and
// display, also after every kind of edit and after its Undo; a damaged file
// is refused with its reason and leaves the tape alone.
#include "support_calcwindow.h"

#include "platform/core/exception.h"
#include "tapecalc/tapelist.h"
#include "tapecalc/tc_consts.h"
#include "tapecalc/windows/tapecalcwindowstrings.h"
#include "tapecalc/windows/tapeform.h"
#include "tapecalc/windows/tapelistview.h"

#include <QFile>
#include <QtTest>

namespace {

// A file that cannot be opened gives an empty array, just as an empty file does. Comparing with
// expected bytes that are not empty fails in both cases.
QByteArray ReadAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Checks the number of bytes written, so that a file cut short by accident is not mistaken for the
// damage a test wants to try.
void WriteAll(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// How the calculator and its reloaded copy differ; empty when they agree.
QString Differences(const TMainTapeCalculatorForm &a, const TMainTapeCalculatorForm &b)
{
    // Collects every difference instead of stopping at the first, so one failing row shows whether
    // the tape, the display, the inner state or the key log went wrong.
    QStringList out;
    if (TapeLines(a) != TapeLines(b))
        out << QStringLiteral("tape \"%1\" vs \"%2\"").arg(TapeLines(a), TapeLines(b));
    if (a.DisplayText() != b.DisplayText())
        out << QStringLiteral("display \"%1\" vs \"%2\"").arg(a.DisplayText(), b.DisplayText());
    const TCalcState &x = a.LiveState();
    const TCalcState &y = b.LiveState();
    // The fields are compared exactly, without a tolerance, since the same keys must give the same
    // bits. The casts to double below serve the message alone, so two values that differ may print
    // alike.
    if (x.State != y.State || x.PendingOperator != y.PendingOperator || x.Value != y.Value
        || x.Operand != y.Operand || x.Memory != y.Memory)
        out << QStringLiteral("state %1/%2/%3/%4/%5 vs %6/%7/%8/%9/%10")
                   .arg(x.State).arg(x.PendingOperator).arg(double(x.Value)).arg(double(x.Operand))
                   .arg(double(x.Memory)).arg(y.State).arg(y.PendingOperator).arg(double(y.Value))
                   .arg(double(y.Operand)).arg(double(y.Memory));
    // Two different key logs can lead to the same tape, for instance when a digit is typed and
    // deleted, so the log is compared for itself.
    if (a.KeyLog() != b.KeyLog())
        out << QStringLiteral("key log %1 vs %2").arg(QString(a.KeyLog().toHex()), QString(b.KeyLog().toHex()));
    return out.join(QStringLiteral("; "));
}

// Edits the selected line: "number:" with the keys that change it,
// "operator:" with the new operator's code, "rollback", or "new" (tape).
void Edit(TMainTapeCalculatorForm &calculator, const QString &edit)
{
    using Command = TMainTapeCalculatorForm::Command;
    // The methods are called directly and not through their actions, so each branch first checks
    // that the command would be available to the user. A failed check returns from this helper
    // only; callers must ask QTest::currentTestFailed() before they go on.
    if (edit.startsWith(QStringLiteral("number:"))) {
        QVERIFY(calculator.CommandAction(Command::ChangeNumber)->isEnabled());
        calculator.ChangeNumber();
        QVERIFY(calculator.ChangingNumber());
        // The text after the seven characters of the prefix is typed as keys. The old number is
        // still there, so 0 typed after 12 makes 120, and CE has to come first to replace a
        // number.
        PressKeys(calculator, edit.mid(7));
        calculator.AcceptNumberChange();
    } else if (edit.startsWith(QStringLiteral("operator:"))) {
        QVERIFY(calculator.CommandAction(Command::ChangeOperator)->isEnabled());
        calculator.ChangeOperator();
        QVERIFY(calculator.ChangingOperator());
        // The prefix has nine characters and the rest is a key code: 10 is /, 11 is *, 12 is - and
        // 13 is +.
        calculator.ChangeOperatorTo(edit.mid(9).toInt());
    } else if (edit == QLatin1String("rollback")) {
        QVERIFY(calculator.CommandAction(Command::RollBack)->isEnabled());
        calculator.RollBack();
    } else {
        calculator.NewTape();
    }
}

} // namespace

// A tape file holds the keys and not the lines, so loading means working the tape out again. The
// tests use this: after an edit or an Undo, the calculator is saved and loaded into a second one,
// and any mismatch between its lines and its key log shows up as a difference.
class TestTapeFiles : public QObject {
    Q_OBJECT

private slots:
    void init() { m_fixture = std::make_unique<CalcWindowFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // The file is the word tape, the version byte 2a, which is 42, and one byte for each key: 01
    // 02 0d 03 28 for 1 2 + 3 =. The total 15 is not stored.
    void savedFileHoldsSignatureVersionAndKeyLog()
    {
        auto calculator = m_fixture->NewCalculator();
        PressKeys(*calculator, QStringLiteral("12 + 3 ="));
        const QString file = m_fixture->Path(QStringLiteral("sum.tape"));
        calculator->SaveTapeFile(file);
        QCOMPARE(ReadAll(file), QByteArray("tape\x2a\x01\x02\x0d\x03\x28", 10));
    }

    // The rows cover keys that leave more than tape lines behind, such as memory, errors, a
    // replaced operator or an unfinished number. The last row saves just the signature and the
    // version, which must load as an empty tape.
    void reloadGivesSameTape_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::newRow("sum") << "12 + 3 =";
        QTest::newRow("repeated equal") << "2 + 3 = =";
        QTest::newRow("chained operators") << "2 + 3 * =";
        QTest::newRow("operator replaced") << "12 + * 3 =";
        QTest::newRow("percent") << "200 + 10 % =";
        QTest::newRow("power and unary") << "2 ^ 10 = sqrt 1/x";
        QTest::newRow("memory") << "5 MS 3 M+ MR * 2 = M- MC";
        QTest::newRow("exponent and sign") << "1.5E3 ± * 2 =";
        QTest::newRow("error and recovery") << "1 / 0 = + 5 + 1 =";
        QTest::newRow("error with refused keys") << "4 ± sqrt + * 7 =";
        QTest::newRow("clear all and entry") << "9 + 4 CE 5 = C 3 BS 8";
        QTest::newRow("entry left open") << "7 * 6 . 2";
        QTest::newRow("nothing typed") << "";
    }

    void reloadGivesSameTape()
    {
        QFETCH(QString, keys);
        auto calculator = m_fixture->NewCalculator();
        PressKeys(*calculator, keys);
        const QString file = m_fixture->Path(QStringLiteral("kind.tape"));
        calculator->SaveTapeFile(file);
        auto reloaded = m_fixture->NewCalculator();
        reloaded->LoadTapeFile(file);
        // The messages are checked separately afterwards, because a reload that reports a problem
        // could still end with the right tape.
        QVERIFY2(Differences(*calculator, *reloaded).isEmpty(), qPrintable(Differences(*calculator, *reloaded)));
        QVERIFY(m_fixture->Messages.isEmpty());
    }

    // Convert() first finishes the open entry as 3 = with its total, then enters times 12 and =.
    // The conversion is recorded as ordinary keys, so the file can be loaded without knowing which
    // conversion was set.
    void reloadOfConversion()
    {
        auto calculator = m_fixture->NewCalculator();
        PressKeys(*calculator, QStringLiteral("3"));
        calculator->Convert(); // feet to inches
        QCOMPARE(TapeLines(*calculator), QStringLiteral("3 = | 3 T | 3 * | 12 = | 36 T"));
        const QString file = m_fixture->Path(QStringLiteral("convert.tape"));
        calculator->SaveTapeFile(file);
        auto reloaded = m_fixture->NewCalculator();
        reloaded->LoadTapeFile(file);
        QVERIFY2(Differences(*calculator, *reloaded).isEmpty(), qPrintable(Differences(*calculator, *reloaded)));
    }

    // Each edit leaves a tape that reloads to itself; Undo brings back the
    // tape as it was, which reloads to itself too.
    void editThenUndo_data()
    {
        // The line column counts tape lines from 0, totals included, and edited is the tape
        // expected after the edit. Later lines are worked out again from the changed one.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("edited");
        QTest::newRow("change number") << "12 + 3 =" << 1 << "number:CE 5" << "12 + | 5 = | 17 T";
        // The changed total runs on through the tape: 120 + 3 is 123, the next calculation starts
        // with 123, and times 2 gives 246.
        QTest::newRow("change first number") << "12 + 3 = * 2 =" << 0 << "number:0" << "120 + | 3 = | 123 T | 123 * | 2 = | 246 T";
        // The first line comes from = with no number typed before it. The 7 becomes its number,
        // while 4 starts a new calculation and its total stays 5.
        QTest::newRow("change number made by the first key") << "= 4 + 1 =" << 0 << "number:7"
                                                              << "7 = | 7 T | 4 + | 1 = | 5 T";
        QTest::newRow("change operator") << "12 + 3 = * 2 =" << 0 << "operator:12"
                                         << "12 - | 3 = | 9 T | 9 * | 2 = | 18 T";
        // The keys + and * were both pressed but * took the place of +, so the tape has one line,
        // 12 *. The change to / must act on the operator that counts: 12 / 3 is 4.
        QTest::newRow("change replaced operator") << "12 + * 3 =" << 0 << "operator:10" << "12 / | 3 = | 4 T";
        QTest::newRow("change operator after a total") << "2 + 3 = * 4 =" << 3 << "operator:13"
                                                       << "2 + | 3 = | 5 T | 5 + | 4 = | 9 T";
        // Rolling back removes the selected line as well as those after it. Selecting 3 = leaves
        // 12 +, and selecting the total 15 T below gives the same tape, because one key wrote both
        // lines.
        QTest::newRow("roll back to a number") << "12 + 3 = * 2 =" << 1 << "rollback" << "12 +";
        QTest::newRow("roll back to a total") << "12 + 3 = * 2 =" << 2 << "rollback" << "12 +";
        QTest::newRow("roll back to a clear") << "5 + 1 C 8 + 2 =" << 1 << "rollback" << "5 +";
        QTest::newRow("roll back to an error") << "1 / 0 = 5 + 1 =" << 1 << "rollback" << "1 /";
        // A line of -1 means that nothing is selected, since a new tape does not need a selection.
        QTest::newRow("new tape") << "12 + 3 = MS" << -1 << "new" << "";
    }

    // Checks the tape after the edit, a reload of it, the tape after Undo, and a reload of that.
    // Reloading both times shows that the key log was changed together with the lines.
    void editThenUndo()
    {
        QFETCH(QString, keys);
        QFETCH(int, line);
        QFETCH(QString, edit);
        QFETCH(QString, edited);
        auto calculator = m_fixture->NewCalculator();
        PressKeys(*calculator, keys);
        const QString before = TapeLines(*calculator);
        const QString displayBefore = calculator->DisplayText();
        if (line >= 0)
            SelectTapeLine(*calculator, line);

        Edit(*calculator, edit);
        // A failed check inside Edit() has left only that helper, so the test must stop here
        // itself rather than report follow-on failures.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(TapeLines(*calculator), edited);
        QVERIFY(m_fixture->Messages.isEmpty());

        const QString editedFile = m_fixture->Path(QStringLiteral("edited.tape"));
        calculator->SaveTapeFile(editedFile);
        auto reloadedEdit = m_fixture->NewCalculator();
        reloadedEdit->LoadTapeFile(editedFile);
        QVERIFY2(Differences(*calculator, *reloadedEdit).isEmpty(),
                 qPrintable(Differences(*calculator, *reloadedEdit)));

        QVERIFY(calculator->CommandAction(TMainTapeCalculatorForm::Command::Undo)->isEnabled());
        calculator->Undo();
        QCOMPARE(TapeLines(*calculator), before);
        QCOMPARE(calculator->DisplayText(), displayBefore);
        // Undo uses up the saved codes, so nothing is left for a second Undo.
        QVERIFY(calculator->SavedCodes().isEmpty());

        const QString undoneFile = m_fixture->Path(QStringLiteral("undone.tape"));
        calculator->SaveTapeFile(undoneFile);
        auto reloadedUndo = m_fixture->NewCalculator();
        reloadedUndo->LoadTapeFile(undoneFile);
        QVERIFY2(Differences(*calculator, *reloadedUndo).isEmpty(),
                 qPrintable(Differences(*calculator, *reloadedUndo)));
    }

    // Both rows end in 12 / 0: the first changes the divisor 3 to 0, the second changes + to / in
    // front of a 0 that was harmless before.
    void changeEndingInErrorIsUndone_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("message");
        QTest::newRow("number") << "12 / 3 =" << 1 << "number:CE 0"
                                << tapecalcwindowstrings::ChangeNumberFailed();
        QTest::newRow("operator") << "12 + 0 =" << 0 << "operator:10"
                                  << tapecalcwindowstrings::ChangeOperatorFailed();
    }

    // A change that makes the tape end in an error is taken back at once, without Undo. The user
    // gets one message, the tape and the key log are as before, and the calculator has left its
    // change mode.
    void changeEndingInErrorIsUndone()
    {
        QFETCH(QString, keys);
        QFETCH(int, line);
        QFETCH(QString, edit);
        QFETCH(QString, message);
        auto calculator = m_fixture->NewCalculator();
        PressKeys(*calculator, keys);
        const QString before = TapeLines(*calculator);
        const QByteArray keyLog = calculator->KeyLog();
        SelectTapeLine(*calculator, line);
        Edit(*calculator, edit);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(m_fixture->Messages, QStringList{message});
        QCOMPARE(TapeLines(*calculator), before);
        QCOMPARE(calculator->KeyLog(), keyLog);
        // Green is the normal display colour; the change mode uses cyan, so this also shows that
        // the mode has ended.
        QCOMPARE(calculator->DisplayColour(), QColor(0, 255, 0));
        QVERIFY(!calculator->ChangingNumber() && !calculator->ChangingOperator());
    }

    // While a number is changed, keys that would finish the line or touch the memory are off, and
    // so are the tape and the commands that would save or replace it. The = key reads OK and
    // accepts the change.
    void changeModeLimitsTheKeys()
    {
        auto calculator = m_fixture->NewCalculator();
        PressKeys(*calculator, QStringLiteral("12 + 3 ="));
        SelectTapeLine(*calculator, 1);
        calculator->ChangeNumber();
        QCOMPARE(calculator->windowTitle(), tapecalcwindowstrings::ChangeNumberCaption());
        QCOMPARE(calculator->KeyAction(tc_consts::Equal)->text(), QStringLiteral("OK"));
        QVERIFY(!calculator->KeyAction(tc_consts::Add)->isEnabled());
        QVERIFY(!calculator->KeyAction(tc_consts::MemoryStore)->isEnabled());
        QVERIFY(calculator->KeyAction(tc_consts::BackspaceKey)->isEnabled());
        QVERIFY(!calculator->CommandAction(TMainTapeCalculatorForm::Command::Save)->isEnabled());
        QVERIFY(!calculator->CommandAction(TMainTapeCalculatorForm::Command::NewTape)->isEnabled());
        QVERIFY(!calculator->TapeForm()->View()->isEnabled());
        QCOMPARE(calculator->DisplayColour(), QColor(0, 255, 255));
        // Accepting without typing keeps the number 3 and must still restore the caption, the key
        // text and the tape view.
        calculator->AcceptNumberChange();
        QCOMPARE(calculator->windowTitle(), tapecalcwindowstrings::CalculatorCaption());
        QCOMPARE(calculator->KeyAction(tc_consts::Equal)->text(), QStringLiteral("="));
        QVERIFY(calculator->TapeForm()->View()->isEnabled());

        SelectTapeLine(*calculator, 0);
        calculator->ChangeOperator();
        QCOMPARE(calculator->windowTitle(), tapecalcwindowstrings::ChangeOperatorCaption());
        QVERIFY(calculator->KeyAction(tc_consts::Divide)->isEnabled());
        // Now the choice is turned round: the operators can be used and code 5, which is not an
        // operator, cannot. The tool tip marks the operator the line has at present.
        QVERIFY(!calculator->KeyAction(5)->isEnabled());
        QVERIFY(calculator->KeyAction(tc_consts::Add)->toolTip().endsWith(QStringLiteral(" - active")));
        calculator->ChangeOperatorTo(tc_consts::Multiply);
        QCOMPARE(TapeLines(*calculator), QStringLiteral("12 * | 3 = | 36 T"));
    }

    // The actions are checked right after each selection, so their state must follow the selection
    // and not wait until a command is tried.
    void editingCommandsNeedOneLineBeforeTheLast()
    {
        auto calculator = m_fixture->NewCalculator();
        PressKeys(*calculator, QStringLiteral("12 + 3 ="));
        auto *rollBack = calculator->CommandAction(TMainTapeCalculatorForm::Command::RollBack);
        auto *changeNumber = calculator->CommandAction(TMainTapeCalculatorForm::Command::ChangeNumber);
        auto *changeOperator = calculator->CommandAction(TMainTapeCalculatorForm::Command::ChangeOperator);
        SelectTapeLine(*calculator, 2); // the last line
        QVERIFY(!rollBack->isEnabled() && !changeNumber->isEnabled() && !changeOperator->isEnabled());
        SelectTapeLine(*calculator, 0); // "12 +": its number and its operator
        QVERIFY(rollBack->isEnabled() && changeNumber->isEnabled() && changeOperator->isEnabled());
        SelectTapeLine(*calculator, 1); // "3 =": no binary operator
        QVERIFY(rollBack->isEnabled() && changeNumber->isEnabled() && !changeOperator->isEnabled());
        QItemSelectionModel *selection = calculator->Tape().SelectionModel();
        selection->select(calculator->Tape().index(0), QItemSelectionModel::Select);
        QVERIFY(!rollBack->isEnabled() && !changeNumber->isEnabled());
    }

    // Each row breaks one rule: the length, the signature with its lower-case letters, the
    // version, or the codes of the keys. An unsuitable version has a message of its own.
    void damagedFileChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("message");
        const QString invalid = tapecalcwindowstrings::NotATapeFile();
        QTest::newRow("four bytes") << QByteArray("tape") << invalid;
        QTest::newRow("empty") << QByteArray() << invalid;
        QTest::newRow("other signature") << QByteArray("TAPE\x2a\x01", 6) << invalid;
        QTest::newRow("version 41") << QByteArray("tape\x29\x01\x02", 7) << tapecalcwindowstrings::WrongTapeVersion();
        QTest::newRow("byte that is no key") << QByteArray("tape\x2a\x01\x63\x02", 8) << invalid;
        // The byte 29 follows a correct version here, so it is read as a key. It stands for a
        // line's label and cannot be pressed, so the file is refused.
        QTest::newRow("line-only code") << QByteArray("tape\x2a\x01\x29", 7) << invalid;
    }

    // The calculator starts with a finished sum and an open entry of 4, so that a partial load
    // would show. Some rows have a good key before the bad byte, and that key must not be entered
    // either.
    void damagedFileChangesNothing()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, message);
        auto calculator = m_fixture->NewCalculator();
        PressKeys(*calculator, QStringLiteral("12 + 3 = 4"));
        const QString lines = TapeLines(*calculator);
        const QByteArray keyLog = calculator->KeyLog();
        const QString file = m_fixture->Path(QStringLiteral("damaged.tape"));
        WriteAll(file, contents);
        // QVERIFY_THROWS_EXCEPTION would check the type of the exception alone; the try block is
        // there to compare its message too. QFAIL covers a load that does not throw.
        try {
            calculator->LoadTapeFile(file);
            QFAIL("the damaged file was loaded");
        } catch (const core::Exception &error) {
            QCOMPARE(error.message(), message);
        }
        QCOMPARE(TapeLines(*calculator), lines);
        QCOMPARE(calculator->KeyLog(), keyLog);
        QCOMPARE(calculator->DisplayText(), QStringLiteral("4"));
    }

    // The complete wording may depend on the system, so the test asks just for the file name in
    // the message, and for an unchanged tape.
    void missingFileNamesTheFile()
    {
        auto calculator = m_fixture->NewCalculator();
        PressKeys(*calculator, QStringLiteral("5 +"));
        const QString file = m_fixture->Path(QStringLiteral("absent.tape"));
        try {
            calculator->LoadTapeFile(file);
            QFAIL("a missing file was loaded");
        } catch (const core::Exception &error) {
            QVERIFY2(error.message().contains(QStringLiteral("absent.tape")), qPrintable(error.message()));
        }
        QCOMPARE(TapeLines(*calculator), QStringLiteral("5 +"));
    }

    // Display mode 1 is set after the keys, yet the file has two decimals on every line: the text
    // is written in the current mode and not as the numbers were typed. The thousands separator is
    // written as well, and lines end in CR LF.
    void textFileHasNumberTabLabelLines()
    {
        auto calculator = m_fixture->NewCalculator();
        PressKeys(*calculator, QStringLiteral("1234 + 3 ="));
        calculator->SetDisplayModeCommand(1);
        const QString file = m_fixture->Path(QStringLiteral("tape.txt"));
        calculator->SaveTapeText(file);
        QCOMPARE(ReadAll(file), QByteArray("1,234.00\t+\r\n3.00\t=\r\n1,237.00\tT\r\n"));
    }

    void newTapeClearsMemory()
    {
        auto calculator = m_fixture->NewCalculator();
        PressKeys(*calculator, QStringLiteral("5 MS"));
        calculator->NewTape();
        // The memory is a long double, and QCOMPARE wants both sides to have the same type, hence
        // the L.
        QCOMPARE(calculator->LiveState().Memory, 0.0L);
        QCOMPARE(calculator->DisplayText(), QStringLiteral("0"));
        QCOMPARE(calculator->Tape().Count(), 0);
        QCOMPARE(calculator->MemoryHint(), QStringLiteral("Memory empty"));
    }

    void keyLogView()
    {
        auto calculator = m_fixture->NewCalculator();
        PressKeys(*calculator, QStringLiteral("12 + 3 ="));
        QCOMPARE(calculator->KeyLogText(),
                 QStringLiteral("#00 01\n#01 02 - Tape 0\n#02 0d\n#03 03 - Tape 1 - Tape 2\n#04 28"));
    }

private:
    std::unique_ptr<CalcWindowFixture> m_fixture;
};

QTEST_MAIN(TestTapeFiles)
#include "tst_tapefiles.moc"
