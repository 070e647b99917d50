#pragma once

#include "platform/dataset/provider.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

class QSqlError;

namespace dataset {

// One connection to a Firebird database through Qt's QIBASE driver, with
// the program's unit of work on top of it.
//
// The database name decides the mode: a local path opens the file with the
// embedded engine, "host:path" or "host/port:path" goes to a server. The
// password is handed to the driver at open and kept nowhere else; neither
// it nor the user name appears in any message this class produces.
//
// Unit of work: BeginWork/CommitWork/RollbackWork nest. The outermost
// BeginWork starts the transaction, inner ones join it. A rollback at any
// level marks the whole unit failed; the outermost CommitWork of a failed
// unit rolls the transaction back and raises. While no unit is open, every
// statement commits on its own (the driver's automatic commit).
//
// A lost connection: when a statement fails, the attachment is asked
// through the Firebird C API whether it still lives; the status codes of a
// connection that is gone (LostStatusCodes) mark the connection lost. From
// then on it still counts as Connected() (the program stays in server
// mode, nothing falls back to briefcase files), every statement raises a
// ProviderError with connectionLost() set, a unit of work open at the time
// is failed, and the first checkConnected() outside a unit of work tries
// the installed reconnector. A successful Open ends the lost state; Close
// ends it without reopening.
class FirebirdConnection {
public:
    FirebirdConnection();
    ~FirebirdConnection();
    FirebirdConnection(const FirebirdConnection &) = delete;
    FirebirdConnection &operator=(const FirebirdConnection &) = delete;

    // `options` are QIBASE connect options ("ISC_DPB_SQL_ROLE_NAME=..."); the
    // connection character set is UTF8 unless an option says otherwise.
    // Raises ProviderError with the server's text when the open fails.
    void Open(const QString &databaseName, const QString &user, const QString &password,
              const QStringList &options = {});
    void Close();                    // rolls back an open unit of work
    bool Connected() const;          // open, or lost and not closed since
    const QString &DatabaseName() const { return m_databaseName; }
    static bool IsServerName(const QString &databaseName);   // "host:path", "host/port:path"

    void BeginWork();
    void CommitWork();               // raises when the unit failed or the commit was refused
    void RollbackWork();             // outside a unit of work: does nothing
    bool InTransaction() const { return m_workDepth > 0; }
    int WorkDepth() const { return m_workDepth; }
    bool WorkFailed() const { return m_workFailed; }

    // The declared length in characters of a text column
    // (RDB$FIELDS.RDB$CHARACTER_LENGTH), never its length in bytes. Names
    // as written in the DDL: unquoted names are looked up in upper case.
    // Raises ProviderError when the column does not exist or holds no text.
    int DeclaredCharacterLength(const QString &table, const QString &column) const;

    // For QSqlQuery objects of the program's own; they run inside the unit
    // of work while one is open.
    QSqlDatabase database() const;
    const QString &connectionName() const { return m_connectionName; }
    // Changes at every Open, so cached metadata can tell it is stale.
    quint64 generation() const { return m_generation; }

    // Raises ProviderError "Not connected to a database"; while the
    // connection is lost and no unit of work is open, first tries the
    // reconnector and raises the connection-lost error when it fails.
    void checkConnected() const;

    // The error of a failed statement of this connection as the program
    // sees it: firebirdError(), with connectionLost() set when the
    // attachment turns out to be gone (the connection is then lost).
    ProviderError error(const QSqlError &error) const;

    bool ConnectionLost() const { return m_lost; }
    // The Firebird status code (gdscode) that showed the loss; 0 when the
    // loss was reported by MarkLost without one.
    long LostCode() const { return m_lostCode; }
    // Enters the lost state (once): fails an open unit of work and tells
    // onLostChanged.
    void MarkLost(long statusCode = 0) const;
    // Opens the database again with the same name and options; true when
    // the connection is no longer lost. Does nothing while a unit of work
    // is open (its transaction died with the attachment).
    bool Reconnect(const QString &user, const QString &password);
    // What checkConnected() runs while the connection is lost; true when it
    // reconnected. Typically calls Reconnect with the program's credentials.
    std::function<bool()> reconnector;
    // Called with true when the connection is found lost, with false when a
    // reconnect ends the lost state.
    std::function<void(bool lost)> onLostChanged;

    // The gdscodes Firebird reports for an attachment that is gone:
    // isc_network_error, isc_net_read_err, isc_net_write_err,
    // isc_conn_lost, isc_lost_db_connection, isc_shutdown (database shut
    // down) and isc_att_shutdown (server stopped, attachment killed).
    static bool IsLostStatusCode(long statusCode);

private:
    void closeDatabase();
    static void forgetDeadTransaction(QSqlDatabase &db);
    long probeAttachment() const;   // 0 while the attachment lives, else the status code

    QString m_connectionName;
    QString m_databaseName;
    QStringList m_options;
    int m_workDepth = 0;
    mutable bool m_workFailed = false;
    mutable bool m_lost = false;
    mutable long m_lostCode = 0;
    quint64 m_generation = 0;
};

// A refusal of the server as the program sees it: a duplicate key becomes
// "Key violation" + line break + the server's text; an update conflict
// (another connection wrote the row after this transaction began, SQLCODE
// -913) becomes "Record not found or changed by another user", like a row
// a statement finds changed; every other refusal keeps the server's text
// unchanged. The server's own text stays in storeText(). FirebirdConnection::
// error() also recognises a lost connection.
ProviderError firebirdError(const QSqlError &error);
bool isKeyViolation(const QSqlError &error);
bool isUpdateConflict(const QSqlError &error);

// Identifier quoting for names taken from the server's own metadata.
QString quoteIdentifier(const QString &name);

} // namespace dataset
