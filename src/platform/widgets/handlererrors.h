#pragma once

#include <exception>
#include <functional>

namespace widgets {

// Qt's event dispatch is built without exception support: an error that
// unwinds through it frees nothing on the way (the copies of a mouse event
// the application makes for each parent, their guarded pointers) and leaves
// its half-done work behind. So an error raised where Qt calls our code (an
// event handler, an event filter, a slot of a Qt signal) is caught there,
// before it enters Qt, and handed to the program's error report.

using ErrorReport = std::function<void(std::exception_ptr)>;

// Installs the program's report and returns the one it replaces. Without
// one, the message is written to the log.
ErrorReport SetErrorReport(ErrorReport report);

// Hands the error to the report; core::EAbort, the silent abort, is never
// reported. Never throws.
void ReportError(std::exception_ptr error) noexcept;

// Runs `step` for Qt; an error it raises is reported. False when it failed.
template <typename Step>
bool RunReported(Step &&step) noexcept
{
    try {
        step();
        return true;
    } catch (...) {
        ReportError(std::current_exception());
        return false;
    }
}

} // namespace widgets
