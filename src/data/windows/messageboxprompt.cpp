/*
 * Each override picks an icon and a button set and passes them to Show, which runs the box modally
 * and returns the button pressed. The two questions reduce that button to a bool.
 */
#include "data/windows/messageboxprompt.h"

#include "global/applicationglobal.h"
#include "platform/widgets/busycursor.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QMessageBox::StandardButton Show(QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons,
                                 QMessageBox::StandardButton defaultButton)
{
    // Declared ahead of the box, so the pause covers the whole of exec() and ends when the
    // function returns.
    widgets::BusyCursor::Pause pause;
    QMessageBox box(icon, ApplicationGlobal::ApplicationTitle, text, buttons, QApplication::activeWindow());
    box.setDefaultButton(defaultButton);
    // Escape or the window's close button counts as Cancel or No, so a dismissed question yields
    // false.
    return QMessageBox::StandardButton(box.exec());
}

} // namespace

bool MessageBoxPrompt::ConfirmOkCancel(const QString &text)
{
    return Show(QMessageBox::Question, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
        == QMessageBox::Ok;
}

bool MessageBoxPrompt::AskYesNo(const QString &text)
{
    return Show(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes;
}

void MessageBoxPrompt::Information(const QString &text)
{
    Show(QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

void MessageBoxPrompt::Warning(const QString &text)
{
    Show(QMessageBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok);
}

void MessageBoxPrompt::Error(const QString &text)
{
    Show(QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok);
}
