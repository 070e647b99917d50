// The calculator's settings in the program's INI file: read with their
// range rules, written under the section and key names other tools know.
#include "support_calcwindow.h"

#include "platform/core/exception.h"
#include "platform/ini/inifile.h"
#include "tapecalc/tc_consts.h"
#include "tapecalc/windows/tapecalculatoropener.h"
#include "tapecalc/windows/tapeform.h"

#include <QFile>
#include <QMimeData>
#include <QPointer>
#include <QtTest>

namespace {

// Replaces the whole file. The file is closed when the function returns, so a calculator made
// afterwards reads the complete text. A failed QVERIFY here leaves this helper but not the calling
// test, which goes on with the failure recorded.
void WriteIni(const QString &fileName, const QByteArray &text)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

// The tests put an INI file in place before they make a calculator, or make one, change it and
// read the file it writes. The section and key names are spelled out here on purpose, so that
// renaming one in the program fails a test.
class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void init() { m_fixture = std::make_unique<CalcWindowFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // The first row gives the defaults: display mode 0, paste options 0 and 0, a visible tape,
    // operator 11 and special 0. The rows with bad values expect the same numbers, because a value
    // that cannot be used falls back to its default and is not moved to the nearest limit.
    void readWithRangeRules_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("displayMode");
        QTest::addColumn<int>("where");
        QTest::addColumn<int>("what");
        QTest::addColumn<bool>("tapeVisible");
        QTest::addColumn<int>("op");
        QTest::addColumn<int>("special");
        QTest::newRow("no file") << QByteArray() << 0 << 0 << 0 << true << 11 << 0;
        QTest::newRow("in range") << QByteArray("[Settings]\nTapeVisible=0\nFixFloat=3\nPasteAddWhere=2\nPasteAddWhat=3\n"
                                                "[Conversion]\nOperator=10\nSpecial=5\n")
                                  << 3 << 2 << 3 << false << 10 << 5;
        // Operator 13 is the code for + elsewhere in the calculator, but a conversion does not
        // accept it and goes back to 11, which multiplies. Likewise FixFloat 7 becomes 0 and not
        // the highest mode.
        QTest::newRow("out of range") << QByteArray("[Settings]\nFixFloat=7\nPasteAddWhere=-1\nPasteAddWhat=9\n"
                                                    "[Conversion]\nOperator=13\nSpecial=9\n")
                                      << 0 << 0 << 0 << true << 11 << 0;
        QTest::newRow("not numbers") << QByteArray("[Settings]\nFixFloat=two\nPasteAddWhat=x\n") << 0 << 0 << 0 << true
                                     << 11 << 0;
    }

    void readWithRangeRules()
    {
        QFETCH(QByteArray, ini);
        QFETCH(int, displayMode);
        QFETCH(int, where);
        QFETCH(int, what);
        QFETCH(bool, tapeVisible);
        QFETCH(int, op);
        QFETCH(int, special);
        // The row without contents writes nothing, so it tests a settings file that does not exist
        // rather than an empty one.
        if (!ini.isEmpty())
            WriteIni(m_fixture->SettingsFile(), ini);
        auto calculator = m_fixture->NewCalculator();
        // The display mode is kept in tc_consts for the whole program and not in the calculator,
        // so it has to be read after the calculator has loaded its settings.
        QCOMPARE(tc_consts::DisplayMode(), displayMode);
        QCOMPARE(calculator->PasteWhere(), where);
        QCOMPARE(calculator->PasteWhat(), what);
        QCOMPARE(calculator->CommandAction(TMainTapeCalculatorForm::Command::TapeVisible)->isChecked(), tapeVisible);
        QCOMPARE(calculator->Conversion().Operator, op);
        QCOMPARE(calculator->Conversion().Special, special);
    }

    // Follows a corrected setting to its effect. PasteAddWhat 9 falls back to 0, which is +, while
    // PasteAddWhere 2 is valid and stays. The text becomes 3+4, so one line is finished and 4
    // remains in the display.
    void pasteWhatOutOfRangePastesWithPlus()
    {
        WriteIni(m_fixture->SettingsFile(), "[Settings]\nPasteAddWhere=2\nPasteAddWhat=9\n");
        auto calculator = m_fixture->NewCalculator();
        QMimeData data;
        data.setText(QStringLiteral("3\n4\n"));
        calculator->PasteData(data);
        QCOMPARE(TapeLines(*calculator), QStringLiteral("3 +"));
        QCOMPARE(calculator->DisplayText(), QStringLiteral("4"));
    }

    // The loaded conversion shows in the tool tip of action 100 and in the arithmetic: operator 11
    // multiplies, so 2.5 kilograms times the factor 1000 gives 2,500.
    void conversionAndFontAreRead()
    {
        WriteIni(m_fixture->SettingsFile(),
                 "[Conversion]\nCategory=weight\nFrom=kilograms\nTo=grams\nFactor=1000\nSpecial=0\nOperator=11\n"
                 "[Tape Settings]\nFont name=Liberation Mono\nFont Size=12\n");
        auto calculator = m_fixture->NewCalculator();
        QCOMPARE(calculator->KeyAction(100)->toolTip(), QStringLiteral("weight: kilograms to grams"));
        QCOMPARE(calculator->TapeForm()->TapeFont().family(), QStringLiteral("Liberation Mono"));
        QCOMPARE(calculator->TapeForm()->TapeFont().pointSize(), 12);
        PressKeys(*calculator, QStringLiteral("2.5"));
        calculator->Convert();
        QCOMPARE(calculator->DisplayText(), QStringLiteral("2,500"));
    }

    // Changes every setting checked by value below away from its default where it can, saves, and
    // reads the file with a separate IniFile. A second calculator then loads the same file, which
    // covers the way back.
    void writtenUnderTheirNames()
    {
        {
            auto calculator = m_fixture->NewCalculator();
            calculator->move(40, 50);
            calculator->TapeForm()->setGeometry(300, 60, 170, 400);
            calculator->SetDisplayModeCommand(2);
            calculator->SetPasteOptions(1, 2);
            calculator->SetTapeVisible(false);
            // The conversion starts as feet to inches, times 12. Inverting swaps the units and
            // changes the operator from 11 to 10 but keeps the factor, so the file has inches,
            // feet, 12 and 10.
            calculator->InvertConversion();
            QFont font = calculator->TapeForm()->TapeFont();
            font.setFamily(QStringLiteral("Liberation Serif"));
            font.setPointSize(10);
            calculator->TapeForm()->SetTapeFont(font);
            calculator->SaveSettings();
        }
        const ini::IniFile ini(m_fixture->SettingsFile());
        QCOMPARE(ini.readString("Settings", "TapeVisible"), QStringLiteral("0"));
        QCOMPARE(ini.readString("Settings", "FixFloat"), QStringLiteral("2"));
        QCOMPARE(ini.readString("Settings", "PasteAddWhere"), QStringLiteral("1"));
        QCOMPARE(ini.readString("Settings", "PasteAddWhat"), QStringLiteral("2"));
        // Just the presence of the key is checked, as the test does not set a folder.
        QVERIFY(ini.valueExists("Settings", "TapeFolder"));
        QCOMPARE(ini.readString("Conversion", "Category"), QStringLiteral("length"));
        QCOMPARE(ini.readString("Conversion", "From"), QStringLiteral("inches"));
        QCOMPARE(ini.readString("Conversion", "To"), QStringLiteral("feet"));
        QCOMPARE(ini.readString("Conversion", "Factor"), QStringLiteral("12"));
        QCOMPARE(ini.readString("Conversion", "Special"), QStringLiteral("0"));
        QCOMPARE(ini.readString("Conversion", "Operator"), QStringLiteral("10"));
        // The comparison takes the complete list of keys, so an additional key or another order
        // fails as well as a missing one.
        QCOMPARE(ini.readSection("Tape Settings"), (QStringList{"Font name", "Font Size"}));
        QCOMPARE(ini.readString("Tape Settings", "Font name"), QStringLiteral("Liberation Serif"));
        QCOMPARE(ini.readString("Tape Settings", "Font Size"), QStringLiteral("10"));
        // The calculator's section has no Right and Bottom, while the tape window's section below
        // has both: its size is restored along with its position.
        QCOMPARE(ini.readSection("MainTapeCalculatorForm Settings"),
                 (QStringList{"Left", "Top", "MinX", "MinY", "MaxX", "MaxY", "ShowCmd", "flags"}));
        QCOMPARE(ini.readInteger("MainTapeCalculatorForm Settings", "Left", 0), 40);
        QCOMPARE(ini.readInteger("MainTapeCalculatorForm Settings", "Top", 0), 50);
        QCOMPARE(ini.readSection("TapeForm Settings"),
                 (QStringList{"Left", "Top", "Right", "Bottom", "MinX", "MinY", "MaxX", "MaxY", "ShowCmd", "flags"}));

        // A new calculator takes up where the last one left off.
        auto calculator = m_fixture->NewCalculator();
        QCOMPARE(calculator->pos(), QPoint(40, 50));
        QCOMPARE(calculator->TapeForm()->geometry().topLeft(), QPoint(300, 60));
        QCOMPARE(calculator->TapeForm()->geometry().width(), 170);
        QCOMPARE(tc_consts::DisplayMode(), 2);
        QCOMPARE(calculator->PasteWhere(), 1);
        QCOMPARE(calculator->PasteWhat(), 2);
        QCOMPARE(calculator->Conversion().From, QStringLiteral("inches"));
        QCOMPARE(calculator->TapeForm()->TapeFont().pointSize(), 10);
    }

    // The calculator is made with new and has no owner here, because closing it frees it. The file
    // is read before the object is gone, so the settings must be written by the time close()
    // returns.
    void closingWritesTheSettings()
    {
        QPointer<TMainTapeCalculatorForm> calculator = new TMainTapeCalculatorForm;
        calculator->EnsureActivated();
        calculator->SetPasteOptions(2, 1);
        QVERIFY(calculator->close());
        const ini::IniFile ini(m_fixture->SettingsFile());
        // The default of -1 is no valid option, so a missing key cannot pass for a stored value.
        QCOMPARE(ini.readInteger("Settings", "PasteAddWhere", -1), 2);
        QCOMPARE(ini.readInteger("Settings", "PasteAddWhat", -1), 1);
        QTRY_VERIFY(calculator.isNull()); // closing frees it
    }

    // Without saved settings the tape window stands directly to the right of the calculator and
    // can be no lower than it.
    void tapeWindowStartsBesideTheCalculator()
    {
        auto calculator = m_fixture->NewCalculator();
        const QRect tape = calculator->TapeForm()->geometry();
        // QRect::right() is the last column inside the rectangle. A frame that starts at 40 and is
        // 200 wide has right() at 239, and the tape window starts at 240.
        QCOMPARE(calculator->TapeForm()->pos().x(), calculator->frameGeometry().right() + 1);
        QCOMPARE(tape.width(), std::max(160, calculator->TapeForm()->minimumWidth()));
        QCOMPARE(calculator->TapeForm()->minimumHeight(), calculator->height());
    }

    // The same failure is met in two ways. SaveSettings() throws to its caller, whereas close()
    // turns the failure into a message and still closes, so a bad path cannot keep the window
    // open.
    void writeFailureIsReported()
    {
        const QString blocker = m_fixture->Path(QStringLiteral("file"));
        WriteIni(blocker, "not a folder");
        // The path uses an ordinary file as if it were a folder, so the INI file cannot be created
        // whatever the user's rights are. It is set before the calculator is made.
        SetTapeCalculatorSettingsFile(blocker + QStringLiteral("/Verdanta.ini"));
        auto calculator = m_fixture->NewCalculator();
        QVERIFY_THROWS_EXCEPTION(core::Exception, calculator->SaveSettings());
        QVERIFY(calculator->close());
        // There is one message after both attempts, and it must name the file that could not be
        // written.
        QCOMPARE(m_fixture->Messages.size(), 1);
        QVERIFY2(m_fixture->Messages.at(0).contains(QStringLiteral("Verdanta.ini")), qPrintable(m_fixture->Messages.at(0)));
    }

private:
    std::unique_ptr<CalcWindowFixture> m_fixture;
};

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
