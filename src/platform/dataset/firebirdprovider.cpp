#include "platform/dataset/firebirdprovider.h"

#include "platform/core/currency.h"
#include "platform/dataset/firebirdconnection.h"

#include <QSqlError>

namespace dataset {

namespace {

int fieldPosition(const QVector<FieldDef> &fields, const QString &name)
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool isIntegerColumn(const FirebirdColumn &c)
{
    return (c.type == fbSmallint || c.type == fbInteger || c.type == fbBigint) && c.scale == 0;
}

} // namespace

FirebirdProvider::FirebirdProvider(FirebirdConnection &connection, QString commandText, const QString &resolveTable)
    : m_connection(connection), m_commandText(std::move(commandText)), m_resolveTable(resolveTable.trimmed().toUpper())
{
}

FirebirdProvider::~FirebirdProvider() = default;

void FirebirdProvider::setResolveTable(const QString &table)
{
    const QString upper = table.trimmed().toUpper();
    if (upper != m_resolveTable)
        m_table.reset();
    m_resolveTable = upper;
}

const FirebirdTable &FirebirdProvider::table()
{
    if (m_resolveTable.isEmpty())
        throw ProviderError(QStringLiteral("The provider has no table to resolve to"));
    if (!m_table || m_tableGeneration != m_connection.generation()) {
        m_table = std::make_unique<FirebirdTable>(FirebirdTable::read(m_connection, m_resolveTable));
        m_tableGeneration = m_connection.generation();
    }
    return *m_table;
}

DataPacket FirebirdProvider::fetch()
{
    if (m_commandText.trimmed().isEmpty())
        throw ProviderError(QStringLiteral("The provider has no command text"));
    return FirebirdQuery::fetchPacket(m_connection, m_commandText, m_params,
                                      m_resolveTable.isEmpty() ? nullptr : &table());
}

void FirebirdProvider::beginApply()
{
    m_connection.BeginWork();
    ++m_applyDepth;
}

void FirebirdProvider::endApply()
{
    m_statements.clear();
    if (m_applyDepth > 0)
        --m_applyDepth;
}

void FirebirdProvider::commitApply()
{
    endApply();
    m_connection.CommitWork();
}

void FirebirdProvider::rollbackApply()
{
    endApply();
    m_connection.RollbackWork();
}

QSqlQuery FirebirdProvider::prepareStatement(const QString &sql) const
{
    QSqlQuery q(m_connection.database());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(sql))
        throw m_connection.error(q.lastError());
    return q;
}

QSqlQuery &FirebirdProvider::statement(const QString &sql)
{
    auto it = m_statements.find(sql);
    if (it == m_statements.end())
        it = m_statements.insert(sql, prepareStatement(sql));
    return it.value();
}

QVector<int> FirebirdProvider::tableColumns(const QVector<FieldDef> &fields)
{
    const FirebirdTable &t = table();
    QVector<int> columns(fields.size());
    for (int i = 0; i < fields.size(); ++i)
        columns[i] = t.columnIndex(fields[i].name);
    return columns;
}

QVariant FirebirdProvider::bindValue(const QVariant &value, const FirebirdColumn &column) const
{
    if (value.isNull())
        return QVariant();
    // A held text is never NULL, also when it was made from a null QString,
    // which the SQL driver would bind as NULL.
    if (value.typeId() == QMetaType::QString && value.toString().isNull())
        return QVariant(QStringLiteral(""));
    const bool isCurrency = value.metaType() == QMetaType::fromType<core::Currency>();
    if (column.isScaled()) {
        if (isCurrency)
            return value.value<core::Currency>().toString();
        if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
            return QString::number(value.toLongLong());
        core::Currency amount;
        bool ok = false;
        try {
            ok = value.typeId() == QMetaType::QString
                ? core::Currency::fromString(value.toString(), &amount)
                : (amount = core::Currency::fromDouble(value.toDouble(&ok)), ok);
        } catch (const core::Exception &) {   // out of range
            ok = false;
        }
        if (!ok)
            throw ProviderError(QStringLiteral("'%1' is not a valid value for field %2").arg(value.toString(), column.name));
        return amount.toString();
    }
    if (!isCurrency)
        return value;
    const core::Currency amount = value.value<core::Currency>();
    if (isIntegerColumn(column)) {
        if (amount.raw() % core::Currency::Scale != 0)
            throw ProviderError(QStringLiteral("'%1' is not a valid value for field %2").arg(amount.toString(), column.name));
        return QVariant(qint64(amount.raw() / core::Currency::Scale));
    }
    if (column.type == fbChar || column.type == fbVarchar || (column.type == fbBlob && column.subType == 1))
        return amount.toString();
    return QVariant(amount.toDouble());
}

QVector<int> FirebirdProvider::keyPositions(const QVector<int> &columns, const QVector<FieldDef> &fields,
                                            const QStringList &keyFields)
{
    const FirebirdTable &t = table();
    QVector<int> positions;
    const QStringList &key = keyFields.isEmpty() ? t.primaryKey : keyFields;
    for (const QString &name : key) {
        const int at = fieldPosition(fields, name);
        if (at < 0 || columns[at] < 0)
            throw ProviderError(QStringLiteral("Key field %1 is not a column of table %2").arg(name, t.name));
        positions << at;
    }
    if (key.isEmpty())
        positions = comparablePositions(columns);
    if (positions.isEmpty())
        throw ProviderError(QStringLiteral("Table %1: no column identifies the row").arg(t.name));
    return positions;
}

QVector<int> FirebirdProvider::comparablePositions(const QVector<int> &columns)
{
    const FirebirdTable &t = table();
    QVector<int> positions;
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i] >= 0 && !t.columns[columns[i]].isBlob() && !t.columns[columns[i]].computed)
            positions << i;
    return positions;
}

FirebirdProvider::Where FirebirdProvider::whereClause(const QVector<int> &positions, const QVector<int> &columns,
                                                      const QVector<QVariant> &values)
{
    const FirebirdTable &t = table();
    Where where;
    QStringList terms;
    for (int at : positions) {
        const FirebirdColumn &column = t.columns[columns[at]];
        terms << column.unchangedCondition();
        where.values << bindValue(values[at], column);
    }
    where.sql = QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
    return where;
}

void FirebirdProvider::applyChange(const Change &change, const QVector<FieldDef> &fields, const QStringList &keyFields)
{
    const FirebirdTable &t = table();
    const QVector<int> columns = tableColumns(fields);
    const bool needsOld = change.kind != UpdateKind::Insert;
    const bool needsNew = change.kind != UpdateKind::Delete;
    if ((needsOld && change.oldValues.size() != fields.size()) || (needsNew && change.newValues.size() != fields.size()))
        throw ProviderError(QStringLiteral("Table %1: the change does not match the fields").arg(t.name));

    QString sql;
    QVariantList values;
    switch (change.kind) {
    case UpdateKind::Insert: {
        QStringList names, markers;
        for (int i = 0; i < fields.size(); ++i) {
            if (columns[i] < 0 || change.newValues[i].isNull())
                continue;
            const FirebirdColumn &column = t.columns[columns[i]];
            if (column.computed)
                continue;
            names << quoteIdentifier(column.name);
            markers << column.parameterMarker();
            values << bindValue(change.newValues[i], column);
        }
        sql = names.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(t.name))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quoteIdentifier(t.name), names.join(QStringLiteral(", ")), markers.join(QStringLiteral(", ")));
        break;
    }
    // Another desk may have changed the row since it was read: the UPDATE
    // also requires every field it writes, the DELETE every stored field
    // (notes and other blobs too), to hold its original value still, so
    // such a row is refused rather than overwritten or removed. Changes to
    // other fields of the row stay.
    case UpdateKind::Modify: {
        QStringList assignments;
        QVector<int> unchanged = keyPositions(columns, fields, keyFields);
        for (int i = 0; i < fields.size(); ++i) {
            if (columns[i] < 0)
                continue;
            const bool changed = change.changed.size() == fields.size()
                ? change.changed[i]
                : change.oldValues[i] != change.newValues[i] || change.oldValues[i].isNull() != change.newValues[i].isNull();
            const FirebirdColumn &column = t.columns[columns[i]];
            if (!changed || column.computed)
                continue;
            assignments << quoteIdentifier(column.name) + QStringLiteral(" = ") + column.parameterMarker();
            values << bindValue(change.newValues[i], column);
            if (!unchanged.contains(i))
                unchanged << i;
        }
        if (assignments.isEmpty())
            return;
        const Where where = whereClause(unchanged, columns, change.oldValues);
        sql = QStringLiteral("UPDATE %1 SET %2").arg(quoteIdentifier(t.name), assignments.join(QStringLiteral(", "))) + where.sql;
        values += where.values;
        break;
    }
    case UpdateKind::Delete: {
        QVector<int> unchanged = keyPositions(columns, fields, keyFields);
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i] >= 0 && !t.columns[columns[i]].computed && !unchanged.contains(i))
                unchanged << i;
        const Where where = whereClause(unchanged, columns, change.oldValues);
        sql = QStringLiteral("DELETE FROM %1").arg(quoteIdentifier(t.name)) + where.sql;
        values = where.values;
        break;
    }
    }

    // Inside an apply the prepared statement is kept for the next change
    // of the same shape; outside one each statement commits on its own.
    QSqlQuery single;
    QSqlQuery &q = m_applyDepth > 0 ? statement(sql) : (single = prepareStatement(sql));
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        throw m_connection.error(q.lastError());
    if (q.numRowsAffected() < 1)
        throw ProviderError(QStringLiteral("Record not found or changed by another user"));
}

std::optional<QVector<QVariant>> FirebirdProvider::currentRow(const Change &change, const QVector<FieldDef> &fields,
                                                              const QStringList &keyFields)
{
    const FirebirdTable &t = table();
    const QVector<int> columns = tableColumns(fields);
    const QVector<QVariant> &identity = change.kind == UpdateKind::Insert ? change.newValues : change.oldValues;
    if (identity.size() != fields.size())
        throw ProviderError(QStringLiteral("Table %1: the change does not match the fields").arg(t.name));

    QStringList select;
    QVector<int> selected;
    QVector<FirebirdValueReader> readers;
    for (int i = 0; i < fields.size(); ++i) {
        if (columns[i] < 0)
            continue;
        const FirebirdColumn &column = t.columns[columns[i]];
        select << column.selectExpression();
        selected << i;
        readers << FirebirdValueReader{column.def.type, column.def.size, column.type == fbChar, column.name};
    }
    if (select.isEmpty())
        throw ProviderError(QStringLiteral("Table %1: no field is a column of the table").arg(t.name));
    const Where where = whereClause(keyPositions(columns, fields, keyFields), columns, identity);
    const QString sql = QStringLiteral("SELECT %1 FROM %2").arg(select.join(QStringLiteral(", ")), quoteIdentifier(t.name)) + where.sql;

    QSqlQuery q = prepareStatement(sql);
    for (int i = 0; i < where.values.size(); ++i)
        q.bindValue(i, where.values[i]);
    if (!q.exec())
        throw m_connection.error(q.lastError());
    if (!q.next()) {
        if (q.lastError().type() != QSqlError::NoError)
            throw m_connection.error(q.lastError());
        return std::nullopt;
    }
    QVector<QVariant> row(fields.size());
    for (int k = 0; k < selected.size(); ++k)
        row[selected[k]] = readers[k].read(q.value(k));
    return row;
}

} // namespace dataset
