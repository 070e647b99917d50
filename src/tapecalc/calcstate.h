#pragma once

#include "tapecalc/extendedtext.h"

#include <QString>

// The calculator's state record: one live instance in the window, a working
// copy per input, and one copy per tape line (with its line value, line
// operator and key-log index).
class TCalcState {
public:
    using Extended = tc_consts::Extended;

    // The text shown while a number is typed or after a result; "0" when cleared.
    QString DisplayText = QStringLiteral("0");
    Extended Value = 0;   // the number the display stands for
    Extended Operand = 0; // left operand of the pending operation, or the repeated right operand after "="
    int State = 0;        // tc_consts::CalcStateCode
    int PendingOperator = 15; // 10 to 14, or 15 for none
    int LineOperator = 15;    // the input code that made a tape line, 41 total, 42 error; 15 when cleared
    int KeyLogIndex = -1;     // for a tape line: key-log count - 1 when the line was made
    Extended LineValue = 0;   // the number a tape line shows
    Extended Memory = 0;      // kept by Clear

    TCalcState() = default;                          // cleared
    TCalcState(const TCalcState &other) = default;
    TCalcState(const TCalcState &other, Extended lineValue); // a copy with this line value
    TCalcState &operator=(const TCalcState &other) = default;
    void Assign(const TCalcState &other) { *this = other; }

    // Display "0", numbers 0, no operators, state 0; memory and key-log index kept.
    void Clear();
    bool IsClear() const;

    void StartNumber(int digit);
    // Appends a digit to the typed entry; false (nothing changed) when the
    // entry is full or would no longer read as a number.
    bool AppendDigit(int digit);
    // Appends the decimal separator; false when the entry already has one or
    // has an exponent. A lone "-" becomes "-0" first.
    bool AppendDecimalPoint();
    void AppendExponent();
    void ChangeSign();
    void Backspace();
    // Shows x formatted with the display mode.
    void SetValue(Extended x);

private:
    // Value := the number the display text stands for; raises tc_consts::ECalcError when it does not read.
    void ReadValue();
};
