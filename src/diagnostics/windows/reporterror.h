#pragma once

#include <QString>

#include <exception>
#include <functional>

class QWidget;

namespace diagnostics {

enum class ErrorBoxKind { Error, Information };

// Every box of the error report goes through this function. The default
// shows a modal QMessageBox (critical or information icon, OK button); tests
// install their own to capture the boxes instead of blocking.
using ErrorBoxFunction = std::function<void(QWidget *parent, ErrorBoxKind kind, const QString &text)>;
void SetErrorBoxFunction(ErrorBoxFunction function);   // empty: the default
void ShowErrorBox(QWidget *parent, ErrorBoxKind kind, const QString &text);

// The program's error report: four "*** ERROR *** " trace lines (empty,
// message, class name, empty), then an error box with the message, preceded
// by the current routine name and "\n\r" while the debug window is visible;
// while visible an information box "HandleExcepts called " follows.
// core::EAbort is silent. A core::Exception reports its className(); any
// other std::exception its demangled type name.
void ReportError(const std::exception &error, QWidget *parent = nullptr);
// Reports whatever exception is being handled; for catch (...) blocks.
void ReportCurrentException(QWidget *parent = nullptr);

} // namespace diagnostics
