// Copy and paste: the text filter with its paste options, the private
// format that carries the keys, and what a paste enters.
#include "support_calcwindow.h"

#include "tapecalc/tapelist.h"
#include "tapecalc/windows/tapetransfer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtTest>

// Tests pasting at three levels: the text filter alone, the keys a paste enters into a calculator,
// and the clipboard contents a copy leaves behind. The clipboard is shared by the whole program,
// so tests that read it first put there what they need.
class TestPaste : public QObject {
    Q_OBJECT

private slots:
    void init() { m_fixture = std::make_unique<CalcWindowFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // In these rows where is 0 for no added operator, 1 for one after each number and 2 for one
    // after each line. The operator is chosen by what: 0 is +, 1 is *, 2 is - and 3 is /.
    void filter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("where");
        QTest::addColumn<int>("what");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("filtered");
        QTest::newRow("thousands separators go") << "1,234.5" << 0 << 0 << "." << "," << "1234.5";
        // The group character is removed and the decimal character stays as it is, so the result
        // still has the locale's comma.
        QTest::newRow("other locale") << "1.234,5" << 0 << 0 << "," << "." << "1234,5";
        // Letters go, except that E is kept because it can start an exponent. The first letter of
        // EUR therefore survives, and 12.50 EUR becomes 12.50E.
        QTest::newRow("surrounding blanks and words") << "  Total: 12.50 EUR\t" << 0 << 0 << "." << "," << "12.50E";
        QTest::newRow("kept characters") << "2*3+4-5/6=7^8e9" << 0 << 0 << "." << "," << "2*3+4-5/6=7^8e9";
        QTest::newRow("lines joined, nowhere") << "3\n4" << 0 << 0 << "." << "," << "34";
        // CR LF counts as one line end, and the line end after the last number adds nothing: the
        // result is 3+4, not 3++4+.
        QTest::newRow("CR LF after each line") << "3\r\n4\r\n" << 2 << 0 << "." << "," << "3+4";
        QTest::newRow("LF alone after each line") << "3\n4\n5" << 2 << 1 << "." << "," << "3*4*5";
        QTest::newRow("CR alone after each line") << "3\r4" << 2 << 2 << "." << "," << "3-4";
        // Unlike the runs between numbers below, an empty line counts as a line of its own, so two
        // line ends give two operators.
        QTest::newRow("blank lines after each line") << "3\n\n4" << 2 << 0 << "." << "," << "3++4";
        QTest::newRow("after each number") << "10 20\t30\n40" << 1 << 3 << "." << "," << "10/20/30/40";
        // The blanks and the x between the numbers form one gap, which yields a single +.
        QTest::newRow("after each number, runs collapse") << "1   x  2" << 1 << 0 << "." << "," << "1+2";
        QTest::newRow("after each line, blanks go") << "1 2\n3" << 2 << 0 << "." << "," << "12+3";
        QTest::newRow("nothing usable") << "abc" << 1 << 0 << "." << "," << "";
        QTest::newRow("grouping by non-breaking space") << "1\u00a0234,5" << 0 << 0 << "," << "\u00a0" << "1234,5";
    }

    void filter()
    {
        QFETCH(QString, text);
        QFETCH(int, where);
        QFETCH(int, what);
        QFETCH(QString, decimal);
        QFETCH(QString, group);
        QFETCH(QString, filtered);
        QCOMPARE(tapetransfer::FilterPastedText(text, where, what, decimal, group), filtered);
    }

    // Each row pastes into an empty calculator. The tape column has the finished lines, joined by
    // a bar, and the display column has the number still being entered or the last result.
    void pasteEntersTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("where");
        QTest::addColumn<int>("what");
        QTest::addColumn<QString>("tape");
        QTest::addColumn<QString>("display");
        QTest::newRow("a number with separators") << "1,234.5" << 0 << 0 << "" << "1234.5";
        QTest::newRow("two lines added") << "3\n4" << 2 << 0 << "3 +" << "4";
        // The filter gives 12.50+3.25+4.25. Each + finishes a line, while 4.25 has no operator
        // after it and stays in the display as an open entry.
        QTest::newRow("a column of prices") << "12.50\n3.25\n4.25\n" << 2 << 0 << "12.5 + | 3.25 +" << "4.25";
        QTest::newRow("numbers multiplied") << "2 3 4" << 1 << 1 << "2 * | 3 *" << "4";
        QTest::newRow("a sum with its equal sign") << "12+3=" << 0 << 0 << "12 + | 3 = | 15 T" << "15";
        // A minus before the first number is its sign and not a subtraction, so the first line is
        // -5 + and the total is -3.
        QTest::newRow("negative first number") << "-5+2=" << 0 << 0 << "-5 + | 2 = | -3 T" << "-3";
        // The minus after e belongs to the exponent: 2e-3 is 0.002, and times 1000 that makes 2.
        QTest::newRow("exponent with sign") << "2e-3*1000=" << 0 << 0 << "0.002 * | 1,000 = | 2 T" << "2";
    }

    void pasteEntersTheText()
    {
        QFETCH(QString, text);
        QFETCH(int, where);
        QFETCH(int, what);
        QFETCH(QString, tape);
        QFETCH(QString, display);
        auto calculator = m_fixture->NewCalculator();
        calculator->SetPasteOptions(where, what);
        QMimeData data;
        data.setText(text);
        calculator->PasteData(data);
        QCOMPARE(TapeLines(*calculator), tape);
        QCOMPARE(calculator->DisplayText(), display);
        // After a paste the current line is the last one. A paste without a finished line leaves
        // the tape empty, and there is no row to check.
        if (calculator->Tape().Count() > 0)
            QCOMPARE(calculator->Tape().SelectionModel()->currentIndex().row(), calculator->Tape().Count() - 1);
    }

    // A copy puts two forms on the clipboard: key codes in the private format, and text with a
    // number, a tab and a label per line.
    void copyPutsKeysAndTextOnTheClipboard()
    {
        auto calculator = m_fixture->NewCalculator();
        PressKeys(*calculator, QStringLiteral("12 + 3 ="));
        QItemSelectionModel *selection = calculator->Tape().SelectionModel();
        selection->select(QItemSelection(calculator->Tape().index(0), calculator->Tape().index(1)),
                          QItemSelectionModel::ClearAndSelect);
        calculator->CopySelection();
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        // The keys 1 2 + 3 = are the codes 01 02 0d 03 28, and ff ends the block. The total line
        // was not selected and is in neither form.
        QCOMPARE(data->data(tapetransfer::PrivateMimeType()), QByteArray("\x01\x02\x0d\x03\x28\xff", 6));
        QCOMPARE(data->text(), QStringLiteral("12\t+\r\n3\t=\r\n"));

        auto other = m_fixture->NewCalculator();
        other->Paste();
        // Two lines were copied but three appear, because the pasted = works out the total again.
        QCOMPARE(TapeLines(*other), QStringLiteral("12 + | 3 = | 15 T"));
        QCOMPARE(other->DisplayText(), QStringLiteral("15"));
    }

    void copyEndingInAnOperatorEndsInEqual()
    {
        auto calculator = m_fixture->NewCalculator();
        PressKeys(*calculator, QStringLiteral("12 + 3 * 2 ="));
        calculator->Tape().SelectOnly(1); // "3 *"
        calculator->CopySelection();
        QCOMPARE(QGuiApplication::clipboard()->mimeData()->data(tapetransfer::PrivateMimeType()),
                 QByteArray("\x03\x28\xff", 3));
    }

    void copyOfABrokenSelectionCopiesNothing()
    {
        auto calculator = m_fixture->NewCalculator();
        PressKeys(*calculator, QStringLiteral("12 + 3 ="));
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QItemSelectionModel *selection = calculator->Tape().SelectionModel();
        selection->select(calculator->Tape().index(0), QItemSelectionModel::ClearAndSelect);
        selection->select(calculator->Tape().index(2), QItemSelectionModel::Select);
        calculator->CopySelection();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        selection->clearSelection();
        calculator->CopySelection(); // no selection: the whole tape
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("12\t+\r\n3\t=\r\n15\tT\r\n"));
    }

    // In the first block 63 is no key and is dropped, ff ends the reading, and the 05 behind it is
    // ignored. The second block has no terminator and is read to its end.
    void privateBlockStopsAtTerminatorAndSkipsUnknownBytes()
    {
        QCOMPARE(tapetransfer::PrivateClipboardCodes(QByteArray("\x01\x63\x0d\x02\xff\x05", 6)),
                 QByteArray("\x01\x0d\x02", 3));
        QCOMPARE(tapetransfer::PrivateClipboardCodes(QByteArray("\x04\x0b\x02", 3)), QByteArray("\x04\x0b\x02", 3));
    }

    // Paste depends on the clipboard and Copy on the tape: text on the clipboard enables the
    // first, a finished line the second. The state is checked right after the clipboard changes,
    // so the actions must follow without a wait for the event loop.
    void pasteAndCopyFollowTheClipboard()
    {
        auto calculator = m_fixture->NewCalculator();
        QAction *paste = calculator->CommandAction(TMainTapeCalculatorForm::Command::Paste);
        QAction *copy = calculator->CommandAction(TMainTapeCalculatorForm::Command::Copy);
        QGuiApplication::clipboard()->clear();
        QVERIFY(!paste->isEnabled());
        QVERIFY(!copy->isEnabled());
        QGuiApplication::clipboard()->setText(QStringLiteral("5"));
        QVERIFY(paste->isEnabled());
        PressKeys(*calculator, QStringLiteral("5 +"));
        QVERIFY(copy->isEnabled());
        calculator->CopyResult();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("5"));
    }

private:
    std::unique_ptr<CalcWindowFixture> m_fixture;
};

QTEST_MAIN(TestPaste)
#include "tst_paste.moc"
