// A user's session: a column of prices typed in, 12 inches converted to
// centimetres with the Convert options window, the tape saved and opened
// again. With TAPECALC_SCREENSHOTS naming a folder, each step is saved
// there as a PNG picture of the windows.
#include "support_calcwindow.h"

#include "tapecalc/tapelist.h"
#include "tapecalc/windows/convform.h"
#include "tapecalc/windows/optform.h"
#include "tapecalc/windows/tapecalculatoropener.h"
#include "tapecalc/windows/tapeform.h"

#include <QDir>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Pictures the given windows side by side in one PNG. With the variable unset or empty it returns
// before grabbing anything, so an ordinary run writes no files. A failed QVERIFY here leaves only
// this helper: the test is marked as failed, but its next steps still run.
void Shoot(const QString &name, const QList<QWidget *> &windows)
{
    const QString folder = qEnvironmentVariable("TAPECALC_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QList<QPixmap> shots;
    QSize size(0, 0);
    for (QWidget *window : windows) {
        shots.append(window->grab());
        // Each window takes its own width plus a gap of 8 pixels, the last one too, and the
        // tallest sets the height. Windows 300 and 200 wide give a picture 516 wide.
        size.setWidth(size.width() + shots.last().width() + 8);
        size.setHeight(std::max(size.height(), shots.last().height()));
    }
    QPixmap picture(size);
    picture.fill(Qt::darkGray);
    QPainter painter(&picture);
    int x = 0;
    for (const QPixmap &shot : shots) {
        painter.drawPixmap(x, 0, shot);
        x += shot.width() + 8;
    }
    painter.end();
    QDir().mkpath(folder);
    QVERIFY(picture.save(QDir(folder).filePath(name + QStringLiteral(".png"))));
}

// Sends the text as single key clicks, with a line feed standing for Return. Other characters go
// through Latin-1, so the text must stay within that set.
void TypeText(QWidget *window, const QString &text)
{
    for (QChar c : text) {
        if (c == u'\n')
            QTest::keyClick(window, Qt::Key_Return);
        else
            QTest::keyClick(window, c.toLatin1());
    }
}

} // namespace

class TestUserScenario : public QObject {
    Q_OBJECT

private slots:
    void init() { m_fixture = std::make_unique<CalcWindowFixture>(); }
    // The calculator goes first, while the fixture it was opened under still exists. Deleting a
    // null pointer does nothing, so a test that ended before opening one is fine.
    void cleanup()
    {
        delete FindTapeCalculator();
        m_fixture.reset();
    }

    void pricesConversionSaveAndReopen()
    {
        TMainTapeCalculatorForm *calculator = DisplayTapeCalculator();
        QVERIFY(QTest::qWaitForWindowExposed(calculator));
        QTRY_COMPARE(calculator->DisplayText(), QStringLiteral("0"));
        TTapeForm *tape = calculator->TapeForm();
        QTRY_VERIFY(tape->isVisible());

        // The line feed closes the sum: 12.50 + 3.25 + 4.99 + 10 = 30.74. The tape drops the
        // trailing zero of 12.50 and puts the total on a line of its own.
        TypeText(calculator, QStringLiteral("12.50+3.25+4.99+10\n"));
        QCOMPARE(calculator->DisplayText(), QStringLiteral("30.74"));
        QCOMPARE(TapeLines(*calculator), QStringLiteral("12.5 + | 3.25 + | 4.99 + | 10 = | 30.74 T"));
        Shoot(QStringLiteral("1-prices"), {calculator, tape});
        // Mode 4 is set for this picture only; mode 0 comes back before the display is compared as
        // plain text again.
        calculator->SetDisplayModeCommand(4);
        Shoot(QStringLiteral("2-prices-currency"), {calculator, tape});
        calculator->SetDisplayModeCommand(0);

        calculator->ShowConvertOptions();
        // The QPointer turns null when the window is destroyed, which is what the wait after
        // Return looks for.
        QPointer<TConvForm> options = calculator->ConvForm();
        QVERIFY(QTest::qWaitForWindowExposed(options.data()));
        QTreeWidget *from = options->FromTree();
        for (int c = 0; c < from->topLevelItemCount(); ++c)
            if (from->topLevelItem(c)->text(0) == QLatin1String("length"))
                for (int u = 0; u < from->topLevelItem(c)->childCount(); ++u)
                    if (from->topLevelItem(c)->child(u)->text(0) == QLatin1String("inches"))
                        from->setCurrentItem(from->topLevelItem(c)->child(u));
        // value(0) gives a null item when the name is not found, where indexing an empty list
        // would be out of range.
        options->ToList()->setCurrentItem(
            options->ToList()->findItems(QStringLiteral("centimeters"), Qt::MatchExactly).value(0));
        QCOMPARE(options->FactorText(), QStringLiteral("Multiply by 2.54"));
        Shoot(QStringLiteral("3-convert-options"), {options});
        QTest::keyClick(options->ToList(), Qt::Key_Return); // the default button, OK
        QTRY_VERIFY(options.isNull());

        TypeText(calculator, QStringLiteral("12"));
        // Ctrl+T applies the conversion chosen above: 12 x 2.54 = 30.48.
        QTest::keyClick(calculator, Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(calculator->DisplayText(), QStringLiteral("30.48"));
        Shoot(QStringLiteral("4-converted"), {calculator, tape});

        const QString file = m_fixture->Path(QStringLiteral("session.tape"));
        calculator->SaveTapeFile(file);
        // Taken before NewTape empties the tape, to be compared with what the file brings back.
        const QString lines = TapeLines(*calculator);
        calculator->NewTape();
        QCOMPARE(calculator->Tape().Count(), 0);
        calculator->LoadTapeFile(file);
        QCOMPARE(TapeLines(*calculator), lines);
        QCOMPARE(calculator->DisplayText(), QStringLiteral("30.48"));
        Shoot(QStringLiteral("5-reopened"), {calculator, tape});

        // Entries count from 0, so this is 3.25. The typed 5 is appended to it, giving 3.255, and
        // the total moves from 30.74 to 30.745.
        calculator->Tape().SelectOnly(1);
        calculator->ChangeNumber();
        TypeText(calculator, QStringLiteral("5"));
        Shoot(QStringLiteral("6-change-number"), {calculator, tape});
        QTest::keyClick(calculator, Qt::Key_Return);
        // Sections 0 to 4 are the first sum and its total; the conversion entries after them are
        // left out.
        QCOMPARE(TapeLines(*calculator).section(QStringLiteral(" | "), 0, 4),
                 QStringLiteral("12.5 + | 3.255 + | 4.99 + | 10 = | 30.745 T"));
        Shoot(QStringLiteral("7-changed"), {calculator, tape});

        // A local object with the calculator as parent: it is destroyed when the function ends,
        // before cleanup deletes the calculator, so it is not deleted twice.
        TOptForm pasteOptions(calculator);
        pasteOptions.SetOptions(2, 0);
        pasteOptions.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pasteOptions));
        Shoot(QStringLiteral("8-paste-options"), {&pasteOptions});
    }

private:
    std::unique_ptr<CalcWindowFixture> m_fixture;
};

QTEST_MAIN(TestUserScenario)
#include "tst_userscenario.moc"
