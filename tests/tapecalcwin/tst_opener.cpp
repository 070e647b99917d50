// One calculator for the whole program: the pop-up menus' opener shows the
// same window again, with its tape, until it is closed.
#include "support_calcwindow.h"

#include "tapecalc/windows/tapecalculatoropener.h"
#include "tapecalc/windows/tapeform.h"
#include "ui/windows/commonpopupdisplay.h"

#include <QPointer>
#include <QtTest>

class TestOpener : public QObject {
    Q_OBJECT

private slots:
    void init() { m_fixture = std::make_unique<CalcWindowFixture>(); }
    void cleanup()
    {
        if (TMainTapeCalculatorForm *calculator = FindTapeCalculator())
            delete calculator;
        m_fixture.reset();
    }

    void oneInstanceAcrossCalls()
    {
        RegisterTapeCalculatorOpener();
        QVERIFY(!FindTapeCalculator());
        CommonPopupDisplay::DisplayCalculator(nullptr);
        QPointer<TMainTapeCalculatorForm> first = FindTapeCalculator();
        QVERIFY(first);
        QVERIFY(first->isVisible());
        QTRY_VERIFY(first->TapeForm()->isVisible());
        PressKeys(*first, QStringLiteral("12 +"));

        // Hidden windows, calculator and tape alike, come back as they were.
        first->TapeForm()->hide();
        first->hide();
        CommonPopupDisplay::DisplayCalculator(nullptr);
        QCOMPARE(FindTapeCalculator(), first.data());
        QVERIFY(first->isVisible());
        QVERIFY(first->TapeForm()->isVisible());
        QCOMPARE(TapeLines(*first), QStringLiteral("12 +"));
        QCOMPARE(DisplayTapeCalculator(), first.data());

        int windows = 0;
        for (QWidget *window : QApplication::topLevelWidgets())
            windows += window->objectName() == QLatin1String("MainTapeCalculatorForm") ? 1 : 0;
        QCOMPARE(windows, 1);

        // Closing the tape only hides it, and the menu says so.
        QAction *tapeVisible = first->CommandAction(TMainTapeCalculatorForm::Command::TapeVisible);
        QVERIFY(tapeVisible->isChecked());
        QVERIFY(first->TapeForm()->close());
        QVERIFY(!tapeVisible->isChecked());
        tapeVisible->trigger();
        QVERIFY(first->TapeForm()->isVisible());

        // Closing the calculator frees it; the next call makes a new, empty one.
        QVERIFY(first->close());
        QVERIFY(!FindTapeCalculator());
        QTRY_VERIFY(first.isNull());
        CommonPopupDisplay::DisplayCalculator(nullptr);
        TMainTapeCalculatorForm *second = FindTapeCalculator();
        QVERIFY(second);
        QTRY_COMPARE(second->DisplayText(), QStringLiteral("0"));
        QCOMPARE(TapeLines(*second), QString());
    }

    void commandLineTapeIsOpenedAtTheFirstShowing()
    {
        {
            auto writer = m_fixture->NewCalculator();
            PressKeys(*writer, QStringLiteral("2 + 3 ="));
            writer->SaveTapeFile(m_fixture->Path(QStringLiteral("start.tape")));
        }
        SetTapeCalculatorCommandLine({QStringLiteral("verdanta"), m_fixture->Path(QStringLiteral("start.tape"))});
        TMainTapeCalculatorForm *calculator = DisplayTapeCalculator();
        QTRY_COMPARE(TapeLines(*calculator), QStringLiteral("2 + | 3 = | 5 T"));
        QCOMPARE(calculator->DisplayText(), QStringLiteral("5"));

        SetTapeCalculatorCommandLine({QStringLiteral("verdanta"), QStringLiteral("/DEBUG")});
        QCOMPARE(TapeCalculatorCommandLineTape(), QString());
    }

private:
    std::unique_ptr<CalcWindowFixture> m_fixture;
};

QTEST_MAIN(TestOpener)
#include "tst_opener.moc"
