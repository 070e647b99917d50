#include "platform/dataset/firebirdconnection.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

#include <ibase.h>

namespace dataset {

namespace {

std::atomic<quint64> s_connectionCounter{0};
std::atomic<quint64> s_generationCounter{0};

QString serverText(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    return text;
}

QString lostText()
{
    return QStringLiteral("The connection to the database server is lost.");
}

} // namespace

bool FirebirdConnection::IsLostStatusCode(long statusCode)
{
    switch (statusCode) {
    case isc_network_error:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_conn_lost:
    case isc_lost_db_connection:
    case isc_shutdown:
    case isc_att_shutdown:
        return true;
    default:
        return false;
    }
}

bool isKeyViolation(const QSqlError &error)
{
    if (error.nativeErrorCode() == QLatin1String("-803"))
        return true;
    const QString text = error.databaseText();
    return text.contains(QLatin1String("violation of PRIMARY or UNIQUE KEY constraint"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("attempt to store duplicate value"), Qt::CaseInsensitive);
}

bool isUpdateConflict(const QSqlError &error)
{
    if (error.nativeErrorCode() == QLatin1String("-913"))
        return true;
    return error.databaseText().contains(QLatin1String("update conflicts with concurrent update"), Qt::CaseInsensitive);
}

ProviderError firebirdError(const QSqlError &error)
{
    const QString text = serverText(error);
    // Another connection wrote the row after this transaction began (or
    // was writing it, and this one waited for its commit): to the user the
    // same as a row found changed, never the server's transaction numbers.
    if (isUpdateConflict(error))
        return ProviderError(RecordChangedMessage(), text,
                             error.nativeErrorCode());
    if (isKeyViolation(error))
        return ProviderError(QStringLiteral("Key violation") + QLatin1Char('\n') + text, text,
                             error.nativeErrorCode());
    return ProviderError(text, text, error.nativeErrorCode());
}

QString quoteIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

FirebirdConnection::FirebirdConnection()
    : m_connectionName(QStringLiteral("verdanta_firebird_%1").arg(++s_connectionCounter))
{
}

FirebirdConnection::~FirebirdConnection()
{
    Close();
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

bool FirebirdConnection::IsServerName(const QString &databaseName)
{
    // "host:path" and "host/port:path"; a drive letter ("C:\...") or a
    // path that merely contains a colon further on is not a host.
    static const QRegularExpression server(QStringLiteral("^[A-Za-z0-9_.\\-\\[\\]]{2,}(/[A-Za-z0-9_]+)?:"));
    return !databaseName.startsWith(QLatin1Char('/')) && server.match(databaseName).hasMatch();
}

void FirebirdConnection::Open(const QString &databaseName, const QString &user,
                              const QString &password, const QStringList &options)
{
    // A failed open of a lost connection leaves it lost: the program stays
    // in server mode and tries again later.
    closeDatabase();
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
        ? QSqlDatabase::database(m_connectionName, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_connectionName);
    if (!db.isValid())
        throw ProviderError(QStringLiteral("The Firebird driver (QIBASE) is not available"));

    QStringList connectOptions = options;
    bool hasCharset = false;
    for (const QString &option : options)
        hasCharset = hasCharset || option.trimmed().startsWith(QLatin1String("ISC_DPB_LC_CTYPE"), Qt::CaseInsensitive);
    if (!hasCharset)
        connectOptions.prepend(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    db.setConnectOptions(connectOptions.join(QLatin1Char(';')));
    // The whole name goes to the client library, which parses "host:path"
    // and "host/port:path" itself; setHostName would only rebuild the same.
    db.setDatabaseName(databaseName);
    db.setHostName(QString());

    // This overload hands the password to the driver without storing it
    // in the QSqlDatabase.
    if (!db.open(user, password)) {
        const QSqlError error = db.lastError();
        const QString text = serverText(error);
        throw ProviderError(text.isEmpty() ? QStringLiteral("Cannot open the database %1").arg(databaseName) : text,
                            text, error.nativeErrorCode());
    }
    m_databaseName = databaseName;
    m_options = options;
    m_generation = ++s_generationCounter;
    if (m_lost) {
        m_lost = false;
        m_lostCode = 0;
        if (onLostChanged)
            onLostChanged(false);
    }
}

void FirebirdConnection::closeDatabase()
{
    const bool inWork = m_workDepth > 0;
    m_workDepth = 0;
    m_workFailed = false;
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (db.isOpen()) {
        // A lost attachment has nothing to roll back: its transaction died
        // with it.
        if (inWork && !m_lost)
            db.rollback();
        else if (inWork)
            forgetDeadTransaction(db);
        db.close();
    }
}

void FirebirdConnection::Close()
{
    closeDatabase();
    m_lost = false;
    m_lostCode = 0;
}

bool FirebirdConnection::Connected() const
{
    return m_lost
        || (QSqlDatabase::contains(m_connectionName) && QSqlDatabase::database(m_connectionName, false).isOpen());
}

bool FirebirdConnection::Reconnect(const QString &user, const QString &password)
{
    if (!m_lost)
        return true;
    if (m_workDepth > 0)
        return false;
    try {
        Open(m_databaseName, user, password, m_options);
    } catch (const ProviderError &) {
        return false;
    }
    return !m_lost;
}

void FirebirdConnection::MarkLost(long statusCode) const
{
    if (m_lost)
        return;
    m_lost = true;
    m_lostCode = statusCode;
    // The unit's transaction died with the attachment: whatever its later
    // steps do, it cannot commit.
    if (m_workDepth > 0)
        m_workFailed = true;
    if (onLostChanged)
        onLostChanged(true);
}

long FirebirdConnection::probeAttachment() const
{
    if (!QSqlDatabase::contains(m_connectionName))
        return 0;
    const QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.isOpen() || !db.driver())
        return 0;
    const QVariant handleValue = db.driver()->handle();
    if (!handleValue.isValid())
        return 0;
    isc_db_handle handle = handleValue.value<isc_db_handle>();
    if (!handle)
        return 0;
    // One round trip to the server: a live attachment answers, a dead one
    // reports why in the status vector.
    ISC_STATUS_ARRAY status{};
    const ISC_SCHAR items[] = {isc_info_ods_version, isc_info_end};
    ISC_SCHAR answer[32];
    if (!isc_database_info(status, &handle, short(sizeof items), items, short(sizeof answer), answer))
        return 0;
    for (const ISC_STATUS *p = status; *p != isc_arg_end;) {
        const ISC_STATUS kind = *p++;
        if (kind == isc_arg_gds && IsLostStatusCode(long(*p)))
            return long(*p);
        p += kind == isc_arg_cstring ? 2 : 1;
    }
    return 0;
}

ProviderError FirebirdConnection::error(const QSqlError &error) const
{
    if (!m_lost) {
        const long code = probeAttachment();
        if (code)
            MarkLost(code);
    }
    if (!m_lost)
        return firebirdError(error);
    const QString text = serverText(error);
    return ProviderError(text.isEmpty() ? lostText() : lostText() + QLatin1Char('\n') + text, text,
                         error.nativeErrorCode(), true);
}

QSqlDatabase FirebirdConnection::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

void FirebirdConnection::checkConnected() const
{
    if (m_lost) {
        // The reconnector reopens this connection through its owner, which
        // holds the credentials this class keeps nowhere.
        if (m_workDepth == 0 && reconnector && reconnector() && !m_lost)
            return;
        throw ProviderError(lostText(), QString(), QString(), true);
    }
    if (!Connected())
        throw ProviderError(QStringLiteral("Not connected to a database"));
}

void FirebirdConnection::BeginWork()
{
    checkConnected();
    if (m_workDepth == 0) {
        QSqlDatabase db = database();
        if (!db.transaction())
            throw error(db.lastError());
        m_workFailed = false;
    }
    ++m_workDepth;
}

void FirebirdConnection::CommitWork()
{
    if (m_workDepth == 0)
        throw ProviderError(QStringLiteral("No unit of work is open"));
    if (m_workDepth > 1) {
        --m_workDepth;
        return;
    }
    QSqlDatabase db = database();
    m_workDepth = 0;
    if (m_workFailed) {
        m_workFailed = false;
        if (m_lost) {
            forgetDeadTransaction(db);
            throw ProviderError(lostText(), QString(), QString(), true);
        }
        db.rollback();
        throw ProviderError(QStringLiteral("The changes were not saved: a step of the operation failed"));
    }
    if (!db.commit()) {
        const ProviderError refused = error(db.lastError());
        if (m_lost)
            forgetDeadTransaction(db);
        else
            db.rollback();
        throw refused;
    }
}

void FirebirdConnection::RollbackWork()
{
    if (m_workDepth == 0)
        return;
    if (m_workDepth > 1) {
        --m_workDepth;
        m_workFailed = true;
        return;
    }
    m_workDepth = 0;
    m_workFailed = false;
    QSqlDatabase db = database();
    if (m_lost) {
        forgetDeadTransaction(db);
        return;
    }
    if (!db.rollback())
        throw error(db.lastError());
}

void FirebirdConnection::forgetDeadTransaction(QSqlDatabase &db)
{
    // The transaction died with the attachment, but the driver still holds
    // its handle and would run every statement on the next attachment in it
    // ("invalid transaction handle"). Its rollback fails and lets go of the
    // handle all the same.
    db.rollback();
}

int FirebirdConnection::DeclaredCharacterLength(const QString &table, const QString &column) const
{
    checkConnected();
    QSqlQuery q(database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral(
        "select f.rdb$character_length, f.rdb$field_type from rdb$relation_fields rf "
        "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
        "where rf.rdb$relation_name = ? and rf.rdb$field_name = ?"));
    // Unquoted names are stored in upper case; a quoted mixed-case name is
    // found as written.
    const QList<QPair<QString, QString>> candidates{{table, column}, {table.toUpper(), column.toUpper()}};
    for (const auto &[t, c] : candidates) {
        q.addBindValue(t);
        q.addBindValue(c);
        if (!q.exec())
            throw error(q.lastError());
        if (q.next()) {
            const QVariant length = q.value(0);
            const int type = q.value(1).toInt();
            if (length.isNull() || (type != 14 && type != 37))
                throw ProviderError(QStringLiteral("Column %1.%2 is not a text column").arg(table, column));
            return length.toInt();
        }
    }
    throw ProviderError(QStringLiteral("Column %1.%2 not found").arg(table, column));
}

} // namespace dataset
