#pragma once

#include "tapecalc/windows/maintapecalculatorform.h"
#include "tapecalc/windows/tapecalcmessages.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// A calculator window in a test: its settings file in a temporary folder,
// an en_US locale, floating display mode, and message boxes recorded
// instead of shown. One per test function (create it in init()).
class CalcWindowFixture {
public:
    CalcWindowFixture();
    ~CalcWindowFixture();

    QString SettingsFile() const;
    QString Path(const QString &name) const;
    // What the message boxes would have said, in order.
    QStringList Messages;

    // A calculator that has been activated (conversions loaded, keys taken).
    std::unique_ptr<TMainTapeCalculatorForm> NewCalculator() const;

private:
    QTemporaryDir m_dir;
    tapecalcmessages::Sink m_previousSink;
};

// The tape as "number label" lines joined by " | ".
QString TapeLines(const TMainTapeCalculatorForm &calculator);
// Presses keys written as the engine tests write them ("12 + 3 =").
void PressKeys(TMainTapeCalculatorForm &calculator, const QString &keys);
// Makes line `index` the current, only selected line of the tape.
void SelectTapeLine(TMainTapeCalculatorForm &calculator, int index);
