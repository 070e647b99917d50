/*
 * Forwards the display calls to functions registered at run time and held in file-level variables;
 * registering again replaces the former opener. The calculator differs from the other two: an
 * existing top-level window of its name is brought back before the opener is considered.
 */
#include "ui/windows/commonpopupdisplay.h"

#include "diagnostics/datamodule_debug.h"
#include "diagnostics/debugbox.h"
#include "diagnostics/traceroutine.h"
#include "ui/uistrings.h"

#include <QApplication>
#include <QWidget>

namespace {

CommonPopupDisplay::ModalOpener g_notes;
CommonPopupDisplay::ModalOpener g_calendar;
CommonPopupDisplay::CalculatorOpener g_calculator;

void NotAvailable(const QString &window)
{
    // Either the debug module or its box may be absent, and then no line is written.
    if (DataModule_Debug && DataModule_Debug->qdxDebugBox1)
        DataModule_Debug->qdxDebugBox1->AddLine(QStringLiteral("No opener registered for the ") + window);
}

} // namespace

namespace CommonPopupDisplay {

void RegisterNotesOpener(ModalOpener opener) { g_notes = std::move(opener); }
void RegisterCalendarOpener(ModalOpener opener) { g_calendar = std::move(opener); }
void RegisterCalculatorOpener(CalculatorOpener opener) { g_calculator = std::move(opener); }

void DisplayNotes()
{
    diagnostics::TraceRoutine t(QStringLiteral("CommonPopupDisplay.DisplayNotes"));
    if (g_notes)
        g_notes();
    else
        NotAvailable(QStringLiteral("notes window"));
}

void DisplayCalendar()
{
    diagnostics::TraceRoutine t(QStringLiteral("CommonPopupDisplay.DisplayCalendar"));
    if (g_calendar)
        g_calendar();
    else
        NotAvailable(QStringLiteral("calendar window"));
}

void DisplayCalculator(QWidget *callingWindow)
{
    diagnostics::TraceRoutine t(QStringLiteral("CommonPopupDisplay.DisplayCalculator"));
    // The list holds hidden top-level windows too, so a calculator that was closed but not
    // destroyed is reused with its state.
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->objectName() == UiStrings::TapeCalculatorName()) {
            window->show();
            window->raise();
            window->activateWindow();
            return;
        }
    }
    // Reached only when no window of that name exists.
    if (g_calculator)
        g_calculator(callingWindow);
    else
        NotAvailable(QStringLiteral("tape calculator"));
}

} // namespace CommonPopupDisplay
