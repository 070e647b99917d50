#pragma once

#include "platform/dataset/provider.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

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
    bool Connected() const;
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

    void checkConnected() const;     // raises ProviderError "Not connected to a database"

private:
    QString m_connectionName;
    QString m_databaseName;
    int m_workDepth = 0;
    bool m_workFailed = false;
    quint64 m_generation = 0;
};

// A refusal of the server as the program sees it: a duplicate key becomes
// "Key violation" + line break + the server's text; every other refusal
// keeps the server's text unchanged.
ProviderError firebirdError(const QSqlError &error);
bool isKeyViolation(const QSqlError &error);

// Identifier quoting for names taken from the server's own metadata.
QString quoteIdentifier(const QString &name);

} // namespace dataset
