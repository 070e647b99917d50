// One calculator for the whole program: the pop-up menus' opener shows the
// same window again, with its tape, until it is closed.
#include "support_calcwindow.h"

#include "tapecalc/windows/convform.h"
#include "tapecalc/windows/tapecalculatoropener.h"
#include "tapecalc/windows/tapeform.h"
#include "ui/windows/commonpopupdisplay.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QtTest>

// Each slot gets a new fixture and drives the calculator that the opener keeps, not one made by
// the fixture's NewCalculator. That calculator outlives the call that shows it, so cleanup() has
// to look for it and remove it between tests.
class TestOpener : public QObject {
    Q_OBJECT

private slots:
    void init() { m_fixture = std::make_unique<CalcWindowFixture>(); }
    // The opener's calculator goes before the fixture does. It is deleted rather than closed, so
    // this also works after a test that stopped halfway and left its windows open.
    void cleanup()
    {
        if (TMainTapeCalculatorForm *calculator = FindTapeCalculator())
            delete calculator;
        m_fixture.reset();
    }

    // Follows one calculator through showing, hiding, showing again and closing. The identity
    // checks compare pointers, so a second window with the same contents would still fail.
    void oneInstanceAcrossCalls()
    {
        RegisterTapeCalculatorOpener();
        QVERIFY(!FindTapeCalculator());
        CommonPopupDisplay::DisplayCalculator(nullptr);
        // QPointer turns null when the form is destroyed, which lets the end of this test tell a
        // freed calculator from one that is merely hidden.
        QPointer<TMainTapeCalculatorForm> first = FindTapeCalculator();
        QVERIFY(first);
        QVERIFY(first->isVisible());
        // The tape window may appear a little after the calculator, so this check runs the event
        // loop until it does or the time runs out.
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
        // topLevelWidgets() lists hidden windows too, so a leftover calculator that is out of
        // sight would also be counted.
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
        // The closed calculator must be out of reach as soon as close() returns, although the
        // object itself may live until the event loop deletes it. That is why the next check waits
        // and this one does not.
        QVERIFY(!FindTapeCalculator());
        QTRY_VERIFY(first.isNull());
        CommonPopupDisplay::DisplayCalculator(nullptr);
        TMainTapeCalculatorForm *second = FindTapeCalculator();
        QVERIFY(second);
        QTRY_COMPARE(second->DisplayText(), QStringLiteral("0"));
        QCOMPARE(TapeLines(*second), QString());
    }

    // Shows the calculator from inside a dialog's exec(). The lambda only records what it sees,
    // and the checks follow once exec() has returned: a failing QVERIFY inside the lambda would
    // leave just the lambda, and the dialog would stay open.
    void usableFromAWindowThatWaitsModally()
    {
        RegisterTapeCalculatorOpener();
        QDialog opener;
        opener.setWindowTitle(QStringLiteral("Preferences"));
        QPointer<TMainTapeCalculatorForm> calculator;
        QWidget *modalWhileShown = nullptr;
        QString display;
        bool openerStillOpen = false;
        // A zero timer fires once exec() runs its event loop, so the body runs while the dialog is
        // already modal. Both ways out of it end the dialog, by reject() or accept(); otherwise
        // exec() would not return.
        QTimer::singleShot(0, &opener, [&] {
            // The opener's pop-up menu item.
            CommonPopupDisplay::DisplayCalculator(&opener);
            calculator = FindTapeCalculator();
            if (!calculator)
                return opener.reject();
            // The calculator, not the opener, takes the input now.
            modalWhileShown = QApplication::activeModalWidget();
            PressKeys(*calculator, QStringLiteral("7 +"));
            display = calculator->DisplayText();
            openerStillOpen = opener.isVisible();
            calculator->close();
            opener.accept();
        });
        opener.exec();
        QVERIFY(calculator.isNull() || !calculator->isVisible());
        QCOMPARE(modalWhileShown, static_cast<QWidget *>(calculator.data()));
        QCOMPARE(display, QStringLiteral("7"));
        QVERIFY(openerStillOpen);
        // From a window that does not wait, it waits for nothing either.
        CommonPopupDisplay::DisplayCalculator(nullptr);
        QVERIFY(FindTapeCalculator());
        QCOMPARE(FindTapeCalculator()->windowModality(), Qt::NonModal);
    }

    // Deletes the calculator directly, without close(), while its options window exists. Both
    // pointers must then be null, so the options window may not outlive the calculator.
    void closingWithTheConvertOptionsOpen()
    {
        RegisterTapeCalculatorOpener();
        CommonPopupDisplay::DisplayCalculator(nullptr);
        QPointer<TMainTapeCalculatorForm> calculator = FindTapeCalculator();
        QVERIFY(calculator);
        QAction *optionsAction = calculator->CommandAction(TMainTapeCalculatorForm::Command::ConvertOptions);
        // The command may become available a moment after the window is shown, so wait for it
        // before opening the options.
        QTRY_VERIFY(optionsAction->isEnabled());
        calculator->ShowConvertOptions();
        QPointer<TConvForm> options = calculator->ConvForm();
        QVERIFY(options);
        // The calculator goes while its options window is still there.
        delete calculator.data();
        QVERIFY(calculator.isNull());
        QVERIFY(options.isNull());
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

        // The argument /DEBUG is not taken for a tape, so the path is empty.
        SetTapeCalculatorCommandLine({QStringLiteral("verdanta"), QStringLiteral("/DEBUG")});
        QCOMPARE(TapeCalculatorCommandLineTape(), QString());
    }

private:
    std::unique_ptr<CalcWindowFixture> m_fixture;
};

QTEST_MAIN(TestOpener)
#include "tst_opener.moc"
