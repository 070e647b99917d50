#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One running copy per user. The first copy listens on a local socket named
// after ApplicationTitle and the user id; a later copy connects, asks the
// first one to bring its main window to the front and must then end (with
// exit code 0) before it shows any window. A socket left behind by a copy
// that died is removed. Starts that race are serialised with a lock file.
class AppInstance : public QObject {
    Q_OBJECT
public:
    static QString DefaultServerName();

    explicit AppInstance(const QString &serverName = DefaultServerName(), QObject *parent = nullptr);
    ~AppInstance() override;

    // True: another copy runs and was asked to come to the front; this copy
    // must end. False: this copy is the first and now listens (IsListening()
    // may still be false when the socket could not be made; the program then
    // runs without the check).
    bool AnotherInstanceRunning(int timeoutMs = 3000);
    bool IsListening() const;
    const QString &ServerName() const { return m_serverName; }

signals:
    // A later copy asked this one to restore and raise its main window.
    void ActivateRequested();

private:
    bool askRunningCopy(int timeoutMs);
    void listen();
    void acceptConnections();

    QString m_serverName;
    QLocalServer *m_server = nullptr;
};
