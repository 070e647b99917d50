#include "app/windows/signalexit.h"

#include "platform/core/terminationsignals.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

SignalExit::SignalExit(core::TerminationSignals &termination, std::function<void()> armWatchdog, QObject *parent)
    : QObject(parent), m_armWatchdog(std::move(armWatchdog))
{
    connect(&termination, &core::TerminationSignals::Requested, this, &SignalExit::Request);
}

void SignalExit::Request()
{
    if (!m_main || !m_main->isVisible()) {
        // A message loop of the start-up.
        m_armWatchdog();
        m_endRequested = true;
        QCoreApplication::exit(0);
        return;
    }
    if (m_closing)
        return;   // already under way: its questions decide
    m_closing = true;
    CloseFrontWindow();
}

void SignalExit::CloseFrontWindow()
{
    QWidget *front = QApplication::activeModalWidget();
    if (front && front != m_main) {
        // Closing a question would answer it for the user.
        if (qobject_cast<QMessageBox *>(front) || !front->close()) {
            m_closing = false;
            return;
        }
        // Its own message loop ends first; the next window after it.
        QTimer::singleShot(0, this, &SignalExit::CloseFrontWindow);
        return;
    }
    if (m_main && m_main->close())
        m_armWatchdog();
    m_closing = false;
}
