/*
 * Maps a key and its modifiers to a button code without keeping any state. KeyAction reduces the
 * modifiers to those that matter and chooses one table for none, Shift or Ctrl. The plain and
 * Shift tables both end in SymbolAction, so a symbol works whether or not the layout needs Shift
 * for it, while Ctrl with a symbol gives NoKey.
 */
#include "tapecalc/windows/tapekeymap.h"

#include "tapecalc/tc_consts.h"

namespace tapekeymap {

using namespace tc_consts;

namespace {

// Keys whose character is the same with or without Shift on some layout.
int SymbolAction(int key)
{
    switch (key) {
    case Qt::Key_Asterisk: return Multiply;
    case Qt::Key_Plus: return Add;
    case Qt::Key_Minus: return Subtract;
    case Qt::Key_Slash: return Divide;
    case Qt::Key_Period: case Qt::Key_Comma: return DecimalPoint;
    case Qt::Key_Equal: return Equal;
    case Qt::Key_At: return SquareRoot;
    case Qt::Key_Percent: return Percent;
    case Qt::Key_AsciiCircum: return Power;
    default: return NoKey;
    }
}

int PlainAction(int key)
{
    // Qt numbers the digit keys consecutively, so Key_7 gives 7; the input codes of the digits
    // have to be 0 to 9.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return key - Qt::Key_0;
    switch (key) {
    case Qt::Key_Backspace: return BackspaceKey;
    case Qt::Key_Return: case Qt::Key_Enter: return Equal;
    case Qt::Key_Escape: return ClearAll;
    case Qt::Key_Delete: return ClearEntry;
    case Qt::Key_C: return ClearAll;
    case Qt::Key_E: return Exponent;
    case Qt::Key_R: return Reciprocal;
    case Qt::Key_F2: return SquareRoot;
    case Qt::Key_F3: return Reciprocal;
    case Qt::Key_F4: return MemoryClear;
    case Qt::Key_F5: return MemoryRecall;
    case Qt::Key_F6: return MemoryStore;
    case Qt::Key_F7: return MemoryAdd;
    case Qt::Key_F8: return MemorySubtract;
    case Qt::Key_F9: return ChangeSignKey;
    default: return SymbolAction(key);
    }
}

// Digits, function keys and R give NoKey with Shift.
int ShiftAction(int key)
{
    switch (key) {
    case Qt::Key_C: return ClearAll;
    case Qt::Key_E: return Exponent;
    default: return SymbolAction(key);
    }
}

int ControlAction(int key)
{
    switch (key) {
    case Qt::Key_H: return BackspaceKey;
    case Qt::Key_L: return MemoryClear;
    case Qt::Key_M: return MemoryStore;
    case Qt::Key_P: return MemoryAdd;
    case Qt::Key_R: return MemoryRecall;
    case Qt::Key_T: return ConvertKey;
    default: return NoKey;
    }
}

} // namespace

int KeyAction(int key, Qt::KeyboardModifiers modifiers)
{
    // Drops other flags, above all KeypadModifier. With it left in, a keypad 5 would equal none of
    // the three cases below and be refused.
    const Qt::KeyboardModifiers held = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (held == Qt::NoModifier)
        return PlainAction(key);
    if (held == Qt::ShiftModifier)
        return ShiftAction(key);
    if (held == Qt::ControlModifier)
        return ControlAction(key);
    return NoKey;
}

bool Repeats(int key)
{
    return key == Qt::Key_Backspace || (key >= Qt::Key_0 && key <= Qt::Key_9);
}

} // namespace tapekeymap
