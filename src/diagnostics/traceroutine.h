#pragma once

#include <QString>

namespace diagnostics {

// Enter and leave through DataModule_Debug when it exists; otherwise only the
// name stack moves, so modules traced in unit tests stay consistent.
void TraceEnter(const QString &name);
void TraceLeave();
QString GetCurrentRoutine();
// The debug window exists and is visible.
bool DebugVisible();

// Traces one routine: BEG on construction, END on destruction unless an
// exception is leaving the routine. The unwritten END leaves the routine's
// name current, so the error report names the routine in which the error
// arose and the caller's END line repeats it.
//     diagnostics::TraceRoutine t("TForm_Main.FormCreate");
class TraceRoutine {
public:
    explicit TraceRoutine(const QString &name);
    ~TraceRoutine();
    TraceRoutine(const TraceRoutine &) = delete;
    TraceRoutine &operator=(const TraceRoutine &) = delete;

private:
    int m_uncaught;
};

// For before-post handlers, which refuse records with errors of their own:
// the END line is written also when the handler raises.
class TraceRoutineAlways {
public:
    explicit TraceRoutineAlways(const QString &name);
    ~TraceRoutineAlways();
    TraceRoutineAlways(const TraceRoutineAlways &) = delete;
    TraceRoutineAlways &operator=(const TraceRoutineAlways &) = delete;
};

} // namespace diagnostics
