/*
 * Puts the settings path, display mode, command line, locale and message sink into a known state
 * for one test, then drives and reads the calculator window. This state belongs to the whole
 * process, not to a window, so a fixture has to exist before its calculator and outlive it. Keys
 * go in as codes through PressInput, and results come back as tape text.
 */
#include "support_calcwindow.h"

#include "support_calculator.h"
#include "tapecalc/tapelist.h"
#include "tapecalc/tc_consts.h"
#include "tapecalc/windows/tapecalculatoropener.h"

#include <QLocale>

CalcWindowFixture::CalcWindowFixture()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    tc_consts::SetDisplayMode(0);
    SetTapeCalculatorSettingsFile(SettingsFile());
    SetTapeCalculatorCommandLine({});
    // The sink keeps a pointer to this fixture, so the destructor must put the previous one back
    // while Messages still exists.
    m_previousSink = tapecalcmessages::SetSink(
        [this](QWidget *, tapecalcmessages::Kind, const QString &text) { Messages.append(text); });
}

CalcWindowFixture::~CalcWindowFixture()
{
    tapecalcmessages::SetSink(std::move(m_previousSink));
    SetTapeCalculatorSettingsFile(QString());
    tc_consts::SetDisplayMode(0);
}

QString CalcWindowFixture::SettingsFile() const { return Path(QStringLiteral("Verdanta.ini")); }

QString CalcWindowFixture::Path(const QString &name) const { return m_dir.filePath(name); }

std::unique_ptr<TMainTapeCalculatorForm> CalcWindowFixture::NewCalculator() const
{
    auto calculator = std::make_unique<TMainTapeCalculatorForm>();
    // The unique_ptr owns the window; deletion on close as well would free it twice.
    calculator->setAttribute(Qt::WA_DeleteOnClose, false);
    calculator->EnsureActivated();
    return calculator;
}

QString TapeLines(const TMainTapeCalculatorForm &calculator)
{
    QStringList lines;
    const TTapeList &tape = calculator.Tape();
    for (int i = 0; i < tape.Count(); ++i)
        lines.append((tc_consts::FormatDisplayNumber(tape.Line(i).LineValue) + u' '
                      + tc_consts::LineLabel(tape.Line(i).LineOperator))
                         .trimmed());
    return lines.join(QStringLiteral(" | "));
}

void PressKeys(TMainTapeCalculatorForm &calculator, const QString &keys)
{
    for (char code : KeyCodes(keys))
        calculator.PressInput(static_cast<quint8>(code), true);
}

void SelectTapeLine(TMainTapeCalculatorForm &calculator, int index)
{
    calculator.Tape().SelectOnly(index);
}
