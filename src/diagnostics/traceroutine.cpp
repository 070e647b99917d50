/*
 * Keeps the trace's name stack in step with the running code: scope objects enter a name when
 * built and leave it when destroyed.
 */
#include "diagnostics/traceroutine.h"

#include "diagnostics/callstack.h"
#include "diagnostics/datamodule_debug.h"

#include <exception>

namespace diagnostics {

void TraceEnter(const QString &name)
{
    if (DataModule_Debug)
        DataModule_Debug->TraceEnter(name);
    else
        CallStack().EnterRoutine(name);
}

void TraceLeave()
{
    if (DataModule_Debug)
        DataModule_Debug->TraceLeave();
    else
        CallStack().LeaveRoutine();
}

QString GetCurrentRoutine()
{
    return CallStack().CurrentName();
}

bool DebugVisible()
{
    return DataModule_Debug && DataModule_Debug->DebugWindowVisible();
}

TraceRoutine::TraceRoutine(const QString &name) : m_uncaught(std::uncaught_exceptions())
{
    TraceEnter(name);
}

TraceRoutine::~TraceRoutine()
{
    // Counts are compared rather than tested for zero: an object built during another exception's
    // unwinding starts at 1, still finds 1 at its normal end and leaves.
    if (std::uncaught_exceptions() == m_uncaught)
        TraceLeave();
}

TraceRoutineAlways::TraceRoutineAlways(const QString &name)
{
    TraceEnter(name);
}

TraceRoutineAlways::~TraceRoutineAlways()
{
    TraceLeave();
}

} // namespace diagnostics
