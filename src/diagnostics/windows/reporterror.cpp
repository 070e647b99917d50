/*
 * Turns an exception into trace lines and message boxes. The entry points work out a message and a
 * class name and hand both to report, which writes the trace first and then shows the box, since a
 * box can block until it is closed. Boxes go through ShowErrorBox, where an installed function can
 * take the dialog's place.
 */
#include "diagnostics/windows/reporterror.h"

#include "diagnostics/datamodule_debug.h"
#include "diagnostics/debugbox.h"
#include "diagnostics/diagnosticsstrings.h"
#include "diagnostics/traceroutine.h"
#include "platform/core/exception.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace diagnostics {

namespace {

ErrorBoxFunction &errorBoxFunction()
{
    // A local static exists from its first use, so the function can be installed even while other
    // globals are being built.
    static ErrorBoxFunction function;
    return function;
}

QString typeName(const std::type_info &type)
{
    int status = 0;
    // The demangled name is allocated with malloc, hence free as the deleter. "St13runtime_error"
    // becomes "std::runtime_error"; if that fails, the raw name is used.
    std::unique_ptr<char, void (*)(void *)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return QString::fromUtf8(status == 0 && demangled ? demangled.get() : type.name());
}

void traceErrorLine(const QString &text)
{
    if (DataModule_Debug && DataModule_Debug->qdxDebugBox1)
        DataModule_Debug->qdxDebugBox1->AddLine(DiagnosticsStrings::ErrorLine() + text);
}

void report(const QString &message, const QString &className, QWidget *parent)
{
    traceErrorLine(QString());
    traceErrorLine(message);
    traceErrorLine(className);
    traceErrorLine(QString());

    // Asked once, so both boxes follow the same answer even if the debug window is closed while
    // the first is open.
    const bool visible = DebugVisible();
    ShowErrorBox(parent, ErrorBoxKind::Error,
                 visible ? GetCurrentRoutine() + DiagnosticsStrings::ErrorBoxLineBreak() + message : message);
    if (visible)
        ShowErrorBox(parent, ErrorBoxKind::Information, DiagnosticsStrings::HandleExceptsCalled());
}

} // namespace

void SetErrorBoxFunction(ErrorBoxFunction function)
{
    errorBoxFunction() = std::move(function);
}

void ShowErrorBox(QWidget *parent, ErrorBoxKind kind, const QString &text)
{
    if (const ErrorBoxFunction &function = errorBoxFunction()) {
        function(parent, kind, text);
        return;
    }
    const bool error = kind == ErrorBoxKind::Error;
    // Widgets need a QApplication; without one, text of either kind goes to the log instead.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        qCritical("%s", qPrintable(text));
        return;
    }
    QMessageBox box(error ? QMessageBox::Critical : QMessageBox::Information,
                    error ? DiagnosticsStrings::ErrorBoxTitle() : DiagnosticsStrings::InformationBoxTitle(), text,
                    QMessageBox::Ok, parent);
    box.exec();
}

void ReportError(const std::exception &error, QWidget *parent)
{
    // An EAbort ends an operation silently: no trace line and no box.
    if (dynamic_cast<const core::EAbort *>(&error))
        return;
    if (const auto *own = dynamic_cast<const core::Exception *>(&error))
        report(own->message(), own->className(), parent);
    else
        report(QString::fromUtf8(error.what()), typeName(typeid(error)), parent);
}

void ReportCurrentException(QWidget *parent)
{
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return;
    try {
        // Throwing it again is how the type is recovered. Call this from a catch handler, as
        // elsewhere there is usually no current exception and nothing is reported.
        std::rethrow_exception(current);
    } catch (const std::exception &error) {
        ReportError(error, parent);
    } catch (...) {
        report(DiagnosticsStrings::UnknownError(), DiagnosticsStrings::UnknownErrorClass(), parent);
    }
}

} // namespace diagnostics
