#include "platform/dataset/firebirdconnection.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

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

} // namespace

bool isKeyViolation(const QSqlError &error)
{
    if (error.nativeErrorCode() == QLatin1String("-803"))
        return true;
    const QString text = error.databaseText();
    return text.contains(QLatin1String("violation of PRIMARY or UNIQUE KEY constraint"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("attempt to store duplicate value"), Qt::CaseInsensitive);
}

ProviderError firebirdError(const QSqlError &error)
{
    const QString text = serverText(error);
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
    Close();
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
    m_generation = ++s_generationCounter;
}

void FirebirdConnection::Close()
{
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (db.isOpen()) {
        if (m_workDepth > 0)
            db.rollback();
        db.close();
    }
    m_workDepth = 0;
    m_workFailed = false;
}

bool FirebirdConnection::Connected() const
{
    return QSqlDatabase::contains(m_connectionName) && QSqlDatabase::database(m_connectionName, false).isOpen();
}

QSqlDatabase FirebirdConnection::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

void FirebirdConnection::checkConnected() const
{
    if (!Connected())
        throw ProviderError(QStringLiteral("Not connected to a database"));
}

void FirebirdConnection::BeginWork()
{
    checkConnected();
    if (m_workDepth == 0) {
        QSqlDatabase db = database();
        if (!db.transaction())
            throw firebirdError(db.lastError());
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
        db.rollback();
        throw ProviderError(QStringLiteral("The changes were not saved: a step of the operation failed"));
    }
    if (!db.commit()) {
        const ProviderError error = firebirdError(db.lastError());
        db.rollback();
        throw error;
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
    if (!db.rollback())
        throw firebirdError(db.lastError());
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
            throw firebirdError(q.lastError());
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
