#pragma once

#include "platform/core/exception.h"
#include "tapecalc/extendedtext.h"

#include <QByteArray>
#include <QString>

class TCalcState;
class TTapeList;

// The tape calculator's engine: input codes, the state machine that applies
// one code to a live state, and number formatting.
namespace tc_consts {

// Input codes. Their byte values are stored in tape files and on the
// clipboard, so they never change.
enum InputCode : quint8 {
    Digit0 = 0, Digit9 = 9,
    Divide = 10, Multiply = 11, Subtract = 12, Add = 13, Power = 14,
    NoOperator = 15,    // pending operator only
    ChangeSignKey = 20, SquareRoot = 21, Reciprocal = 22,
    ClearEntry = 30, ClearAll = 31,
    MemoryClear = 32, MemoryStore = 33, MemoryAdd = 34, MemorySubtract = 35,
    Equal = 40,
    TotalLine = 41,     // line operator only
    ErrorLine = 42,     // line operator only
    Exponent = 43,
    BackspaceKey = 50, Percent = 51, MemoryRecall = 52, DecimalPoint = 53
};

// States of TCalcState::State.
enum CalcStateCode {
    Entering = 0,        // a number is typed (display editable)
    OperatorPending = 1, // the display shows the running result
    AfterTotal = 2,      // "=" produced a total
    PointTyped = 3,      // a decimal point is typed (display editable)
    ResultShown = 4,     // a unary result, percent, memory recall or store
    ErrorState = 5,
    ExponentTyped = 6    // an exponent is typed (display editable)
};

inline bool IsDigit(int code) { return code >= Digit0 && code <= Digit9; }
inline bool IsBinaryOperator(int code) { return code >= Divide && code <= Power; }

// An arithmetic failure inside the engine; it puts the calculator in the
// error state with this text.
class ECalcError : public core::Exception {
public:
    using core::Exception::Exception;
    QString className() const override { return QStringLiteral("ECalcError"); }
};

// Applies one input code to the live state and appends the tape lines it
// makes (line key-log index = keyLog.size() - 1, the last key already
// applied; the caller appends this code to the key log afterwards when it is
// accepted). `refused` is set when the input was refused: the live state
// then keeps everything but its line operator. `errorFlag` is set when the
// calculator shows an error; `displayText` is what the display shows. With
// `selectNewLines` each new line becomes the only selected, current line.
void ProcessInput(quint8 input, TCalcState &live, bool &refused, QString &displayText,
                  bool selectNewLines, const QByteArray &keyLog, TTapeList &tape, bool &errorFlag);

// Display modes: 0 floating point, 1 to 3 fixed with 2, 3 or 4 decimals,
// 4 currency; 5 floating point without thousands separators (conversion
// factors). Values of 1E19 and more are shown in scientific form except in
// currency. Every value is first rounded to 18 significant digits, then to
// the mode's decimals, half away from zero.
QString FormatNumber(int mode, Extended value);

// The display mode of the calculator window, used for results shown in the
// display and for the numbers on the tape. Values other than 1 to 4 are 0.
int DisplayMode();
void SetDisplayMode(int mode);
QString FormatDisplayNumber(Extended value);

// The locale's decimal separator, as typed entries use it.
QString DecimalSeparator();

// The tape label of a line operator ("+", "sqrt", "T", "ERR"; empty for codes without one).
QString LineLabel(int lineOperator);

// Turns text into input codes: digits, the decimal separator, "e"/"E" (43),
// "+ - * / ^ =", "(" as sign change; "-" first or right after an "e" changes
// the sign, "+" there is ignored; anything else is ignored.
QByteArray TextToInputCodes(const QString &text);

Extended BinaryOperation(int op, Extended left, Extended right, Extended current);
Extended UnaryOperation(int op, Extended x);

} // namespace tc_consts
