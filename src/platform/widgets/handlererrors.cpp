/*
 * Holds the program's one error report and hands errors to it, falling back to a logged warning
 * when none is installed or the report itself throws.
 */
#include "platform/widgets/handlererrors.h"

#include "platform/core/exception.h"

#include <QDebug>
#include <QString>
#include <utility>

namespace widgets {

namespace {

// Created on first use, so it is ready even for code that runs during static initialization.
ErrorReport &installedReport()
{
    static ErrorReport report;
    return report;
}

} // namespace

ErrorReport SetErrorReport(ErrorReport report)
{
    return std::exchange(installedReport(), std::move(report));
}

void ReportError(std::exception_ptr error) noexcept
{
    if (!error)
        return;
    QString message;
    try {
        // Rethrown only to learn the type; an exception of unknown type leaves the message empty.
        std::rethrow_exception(error);
    } catch (const core::EAbort &) {
        return;
    } catch (const core::Exception &e) {
        message = e.message();
    } catch (const std::exception &e) {
        message = QString::fromLocal8Bit(e.what());
    } catch (...) {
    }
    try {
        // A copy, so a report that replaces itself while it runs stays alive.
        const ErrorReport report = installedReport();
        if (report) {
            report(error);
            return;
        }
    } catch (...) {
        message = QStringLiteral("The error report failed: ") + message;
    }
    qWarning().noquote() << message;
}

} // namespace widgets
