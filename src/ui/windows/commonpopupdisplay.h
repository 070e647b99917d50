#pragma once

#include <functional>

class QWidget;

// The pop-up menus' openers of the notes, the calendar and the tape
// calculator. The windows belong to later folders, which register how to
// open them at start-up; while an opener is not registered, the call only
// writes a trace line.
namespace CommonPopupDisplay {

// Notes and calendar: the opener creates the window, keeps its global
// instance pointer while it is shown modally and releases it afterwards
// (also on error).
using ModalOpener = std::function<void()>;
// The calculator: the opener creates the calculator window (owned by the
// application) with its tape window and shows it without blocking; it must
// name the calculator "MainTapeCalculatorForm".
using CalculatorOpener = std::function<void(QWidget *callingWindow)>;

void RegisterNotesOpener(ModalOpener opener);        // empty: none
void RegisterCalendarOpener(ModalOpener opener);
void RegisterCalculatorOpener(CalculatorOpener opener);

void DisplayNotes();
void DisplayCalendar();
// An open window named "MainTapeCalculatorForm" (hidden or not) is shown
// and brought to the front; otherwise the opener makes a new one. There is
// never more than one calculator.
void DisplayCalculator(QWidget *callingWindow);

} // namespace CommonPopupDisplay
