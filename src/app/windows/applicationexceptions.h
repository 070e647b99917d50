#pragma once

#include <QString>

#include <exception>
#include <functional>

// Where every error that nothing else handled goes: once the main window
// has installed its error report (TForm_Main::HandleExcepts) to that report,
// before (and after the main window is gone) to a plain error box with the
// message. core::EAbort is silent on both roads.
namespace ApplicationExceptions {

using Handler = std::function<void(std::exception_ptr)>;

// Empty: back to the plain error box.
void SetMainHandler(Handler handler);
bool HasMainHandler();

void Report(std::exception_ptr error);
void ReportCurrentException();

// The plain box's text: the message, with a full stop added when it ends in
// a letter, digit or closing bracket.
QString PlainErrorText(std::exception_ptr error);

} // namespace ApplicationExceptions
