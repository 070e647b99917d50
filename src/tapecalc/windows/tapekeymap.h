#pragma once

#include <Qt>

// The calculator's keyboard: which button a key stands for.
namespace tapekeymap {

// The Convert button, which has no input code of its own.
inline constexpr int ConvertKey = 100;
inline constexpr int NoKey = -1;

// The input code (or ConvertKey) of a key with its modifiers, NoKey for a
// key the calculator does not take. Keys are told apart by the character
// Qt reports, so "+", "*", "@", "%" and "^" work on any keyboard layout;
// the keypad counts as the main keys. Alt with anything, and Ctrl with
// Shift, take nothing.
int KeyAction(int key, Qt::KeyboardModifiers modifiers);

// Whether holding the key down repeats it (Backspace and the digits).
bool Repeats(int key);

} // namespace tapekeymap
