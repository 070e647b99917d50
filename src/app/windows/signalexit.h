#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace core {
class TerminationSignals;
}

// A signal that asks the program to end (a kill, the session ending, Ctrl+C)
// runs File > Exit: the windows in front of the main window close first,
// topmost first, each as its Close button does, then the main window. Each
// may ask its question, and an answer that keeps a window open keeps the
// program running with nothing lost. A question already on screen is the
// user's to answer: the signal changes nothing then. The bound on the way
// down (`armWatchdog`) starts only once the main window agreed to close;
// before the main window shows, the start-up simply ends.
class SignalExit : public QObject {
    Q_OBJECT
public:
    SignalExit(core::TerminationSignals &termination, std::function<void()> armWatchdog, QObject *parent = nullptr);

    // The window whose closing ends the program, once it is shown.
    void SetMainWindow(QWidget *window) { m_main = window; }
    // A signal came while the start-up still ran.
    bool EndRequested() const { return m_endRequested; }

private:
    void Request();
    void CloseFrontWindow();

    std::function<void()> m_armWatchdog;
    QPointer<QWidget> m_main;
    bool m_endRequested = false;
    bool m_closing = false;   // the windows are closing for a signal
};
