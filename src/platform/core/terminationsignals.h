#pragma once

#include <QObject>

class QSocketNotifier;

namespace core {

// The requests to end the program that arrive as signals: SIGTERM (a kill,
// the session ending), SIGHUP (the terminal gone) and SIGINT (Ctrl+C). The
// handlers only write the signal's number into a pipe, which is all a signal
// handler may safely do; the event loop reads it and emits Requested, so the
// way down runs on the main thread in the program's normal order.
//
// A signal that was ignored when the program started (nohup, a background
// job of a shell) stays ignored. A library that installs its own handler
// later and passes the signal on (the embedded Firebird engine does) keeps
// this one working. One object at a time; after it is gone the signals are
// still caught and dropped, as the program is then on its way down anyway.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

signals:
    void Requested(int signalNumber);

private:
    void readRequests();

    int m_readEnd = -1;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace core
