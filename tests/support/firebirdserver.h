#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

class QProcess;

namespace testsupport {

// A Firebird server of the test's own: Debian's SuperServer binary started
// as a child process of the test, run as the test's user, with a private
// root folder (firebird.conf, databases.conf, plugins.conf), a private
// security database holding the user and password below, private lock and
// temporary folders, listening on a free port of 127.0.0.1 only, and
// opening databases only below its data folder. It never touches a server
// the machine runs already (which may listen on 3050), and it dies with the
// test process.
//
//     testsupport::FirebirdServer server;
//     QString reason;
//     if (!server.start(&reason) || !server.createDatabase(QStringLiteral("A.IB"), &reason))
//         QSKIP(qPrintable(reason));
//     connection.Open(server.databaseLocation(QStringLiteral("A.IB")), server.user(), server.password());
class FirebirdServer {
public:
    FirebirdServer();
    ~FirebirdServer();   // stops the server; the folder goes with it
    FirebirdServer(const FirebirdServer &) = delete;
    FirebirdServer &operator=(const FirebirdServer &) = delete;

    // True when the server binary, isql and the template database are
    // installed; otherwise false with the reason.
    static bool available(QString *reason = nullptr);

    // Prepares the private folder on first use, starts the server and
    // returns once it listens on port(). Starting a running server does
    // nothing. False with the reason when it cannot be started.
    bool start(QString *reason = nullptr);
    // Asks the server to shut down (SIGTERM to its process id) and waits
    // for it; a server that does not go is killed.
    void stop();
    // Ends the server at once (SIGKILL to its process id), as a server that
    // stops in the middle of the users' work.
    void kill();
    // start() again after stop() or kill(): the same port, configuration,
    // password and databases.
    bool restart(QString *reason = nullptr);

    bool isRunning() const;
    qint64 processId() const;   // 0 when not running

    QString host() const { return QStringLiteral("127.0.0.1"); }
    quint16 port() const { return m_port; }   // 0 before the first start
    QString user() const { return QStringLiteral("SYSDBA"); }
    const QString &password() const { return m_password; }
    QString folder() const;   // the server's private folder, with a trailing '/'

    // Copies the template database (built from db/schema.sql) into the
    // server's data folder as `fileName`, replacing one of that name.
    bool createDatabase(const QString &fileName = QStringLiteral("VERDANTA.IB"), QString *reason = nullptr);
    // The database file `fileName` in the server's data folder.
    QString databaseFile(const QString &fileName = QStringLiteral("VERDANTA.IB")) const;
    // What the program takes as DatabaseLocation for that file:
    // "127.0.0.1/<port>:<file>".
    QString databaseLocation(const QString &fileName = QStringLiteral("VERDANTA.IB")) const;

private:
    bool prepare(QString *reason);
    bool createSecurityDatabase(QString *reason);
    void writeConfiguration();
    bool launch(QString *reason);
    bool waitUntilListening(QString *reason);
    QString serverOutput() const;

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    QString m_password;
    quint16 m_port = 0;
    bool m_prepared = false;
};

} // namespace testsupport
