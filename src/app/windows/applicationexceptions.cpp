/*
 * Sends an otherwise unhandled exception to the installed handler, or to a plain error box when
 * there is none.
 */
#include "app/windows/applicationexceptions.h"

#include "diagnostics/diagnosticsstrings.h"
#include "diagnostics/windows/reporterror.h"
#include "platform/core/exception.h"

#include <utility>

namespace ApplicationExceptions {

namespace {

Handler &mainHandler()
{
    // Built on first use, so it is ready however early an error is reported.
    static Handler handler;
    return handler;
}

} // namespace

void SetMainHandler(Handler handler)
{
    mainHandler() = std::move(handler);
}

bool HasMainHandler()
{
    return bool(mainHandler());
}

QString PlainErrorText(std::exception_ptr error)
{
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const core::Exception &e) {
        text = e.message();
    } catch (const std::exception &e) {
        text = QString::fromLocal8Bit(e.what());
    } catch (...) {
        text = DiagnosticsStrings::UnknownError();
    }
    // Compares character codes: letters, digits and ']' come after '.', so "Disk full" becomes
    // "Disk full." while a text ending in '.' or '!' stays as it is.
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        text += QLatin1Char('.');
    return text;
}

void Report(std::exception_ptr error)
{
    if (!error)
        return;
    // Rethrown only to learn the type: EAbort ends here, and everything else falls through to be
    // reported.
    try {
        std::rethrow_exception(error);
    } catch (const core::EAbort &) {
        return;
    } catch (...) {
    }
    // A copy, so a handler that replaces itself while it runs stays alive.
    const Handler handler = mainHandler();
    if (handler)
        handler(error);
    else
        diagnostics::ShowErrorBox(nullptr, diagnostics::ErrorBoxKind::Error, PlainErrorText(error));
}

void ReportCurrentException()
{
    Report(std::current_exception());
}

} // namespace ApplicationExceptions
