/*
 * Fetches rows for a dataset and writes its changes back as parameterised INSERT, UPDATE and
 * DELETE statements on the resolve table. Two numberings run side by side: positions in the
 * caller's fields and indexes of the table's columns, linked by tableColumns, with -1 for a field
 * the table lacks. applyChange decides which positions are written and which compared,
 * statementText turns them into SQL, and bindValue converts the values in that same order. Between
 * beginApply and commitApply or rollbackApply prepared statements are kept for reuse; outside that
 * bracket each change prepares its own.
 */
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

// The name is normalised before comparing, so " plant " after "PLANT" keeps the metadata already
// read. A different name drops it, and the next table() call reads the new table.
void FirebirdProvider::setResolveTable(const QString &table)
{
    const QString upper = table.trimmed().toUpper();
    if (upper != m_resolveTable)
        m_table.reset();
    m_resolveTable = upper;
}

// Metadata is read on first use and again once the connection's generation differs from the
// remembered one. The returned reference points into m_table, so it ends with a reread or a change
// of table. When the read throws, neither member has been updated, and the next call tries again.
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

// The cache is emptied at the end of an inner level too; an outer apply that goes on simply
// prepares its statements anew. The guard keeps the depth from falling below zero.
void FirebirdProvider::endApply()
{
    m_statements.clear();
    if (m_applyDepth > 0)
        --m_applyDepth;
}

void FirebirdProvider::commitApply()
{
    // The statements are released before their transaction ends, and the depth is already lowered
    // should CommitWork throw.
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

QVector<int> FirebirdProvider::tableColumns(const QVector<FieldDef> &fields)
{
    const FirebirdTable &t = table();
    QVector<int> columns(fields.size());
    for (int i = 0; i < fields.size(); ++i)
        columns[i] = t.columnIndex(fields[i].name);
    return columns;
}

// Gives a value the form the column's parameter expects. New and original values both pass through
// here, so a comparison binds a value in the same form as a write does.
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
        // Whole numbers become text directly; the way through a double below would lose digits
        // beyond 2^53.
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
        // An integer column takes an amount only without a fraction: 12 has the raw value 120000
        // and binds as 12, while 12.5 is 125000, leaves 5000 and is refused rather than rounded.
        if (amount.raw() % core::Currency::Scale != 0)
            throw ProviderError(QStringLiteral("'%1' is not a valid value for field %2").arg(amount.toString(), column.name));
        return QVariant(qint64(amount.raw() / core::Currency::Scale));
    }
    if (column.type == fbChar || column.type == fbVarchar || (column.type == fbBlob && column.subType == 1))
        return amount.toString();
    return QVariant(amount.toDouble());
}

// The result holds positions in fields, not column indexes. A key field that is missing from the
// fields or from the table raises an error, because a WHERE without it could match more rows than
// the one meant. Only when neither the caller nor the table names a key do the comparable fields
// stand in.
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

// Terms and values grow together, one parameter per term, so the n-th value belongs to the n-th
// marker. The positions must not be empty and must all have a table column; keyPositions ensures
// both.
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

    // The fields the statement writes and those its WHERE compares, by
    // position; with the kind they make the statement's shape.
    QVector<int> written, compared;
    switch (change.kind) {
    case UpdateKind::Insert:
        // NULL fields are left out of the statement, so the server fills in a column's default,
        // which an explicit NULL would override.
        for (int i = 0; i < fields.size(); ++i)
            if (columns[i] >= 0 && !change.newValues[i].isNull() && !t.columns[columns[i]].computed)
                written << i;
        break;
    // Another desk may have changed the row since it was read: the UPDATE
    // also requires every field it writes, the DELETE every stored field
    // (notes and other blobs too), to hold its original value still, so
    // such a row is refused rather than overwritten or removed. Changes to
    // other fields of the row stay.
    case UpdateKind::Modify: {
        compared = keyPositions(columns, fields, keyFields);
        for (int i = 0; i < fields.size(); ++i) {
            if (columns[i] < 0)
                continue;
            // The caller's flags count when there is one per field. Otherwise the values are
            // compared, and their nullness separately, so a change between NULL and an empty or
            // zero value is noticed.
            const bool changed = change.changed.size() == fields.size()
                ? change.changed[i]
                : change.oldValues[i] != change.newValues[i] || change.oldValues[i].isNull() != change.newValues[i].isNull();
            if (!changed || t.columns[columns[i]].computed)
                continue;
            written << i;
            if (!compared.contains(i))
                compared << i;
        }
        // With nothing to write no statement runs, so the row is not checked for other changes
        // either.
        if (written.isEmpty())
            return;
        break;
    }
    case UpdateKind::Delete: {
        compared = keyPositions(columns, fields, keyFields);
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i] >= 0 && !t.columns[columns[i]].computed && !compared.contains(i))
                compared << i;
        break;
    }
    }

    // A statement of each shape is prepared once per apply and run again
    // for every further change of that shape: building and preparing it
    // for every row of a large apply costs more than running it.
    QSqlQuery single;
    QSqlQuery *q;
    if (m_applyDepth > 0) {
        // The shape uses column indexes because they, with the kind, settle the SQL text. An
        // UPDATE that writes column 2 and compares columns 0 and 2 gives {kind, 2, -1, 0, 2}; as
        // no column has index -1, the two lists cannot run into each other.
        QVector<int> shape{int(change.kind)};
        for (int i : std::as_const(written))
            shape << columns[i];
        shape << -1;
        for (int i : std::as_const(compared))
            shape << columns[i];
        auto it = m_statements.find(shape);
        if (it == m_statements.end())
            it = m_statements.insert(shape, prepareStatement(statementText(change, written, compared, columns)));
        q = &it.value();
    } else {
        single = prepareStatement(statementText(change, written, compared, columns));
        q = &single;
    }
    // Parameters are numbered through the whole statement, SET or VALUES before WHERE. A changed
    // field is therefore bound twice, first with its new value and later with its original.
    int parameter = 0;
    for (int i : std::as_const(written))
        q->bindValue(parameter++, bindValue(change.newValues[i], t.columns[columns[i]]));
    for (int i : std::as_const(compared))
        q->bindValue(parameter++, bindValue(change.oldValues[i], t.columns[columns[i]]));
    if (!q->exec())
        throw m_connection.error(q->lastError());
    if (q->numRowsAffected() < 1)
        throw ProviderError(RecordChangedMessage());
}

QString FirebirdProvider::statementText(const Change &change, const QVector<int> &written, const QVector<int> &compared,
                                        const QVector<int> &columns)
{
    const FirebirdTable &t = table();
    const QString table = quoteIdentifier(t.name);
    switch (change.kind) {
    case UpdateKind::Insert: {
        if (written.isEmpty())
            return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
        QStringList names, markers;
        for (int i : written) {
            names << quoteIdentifier(t.columns[columns[i]].name);
            markers << t.columns[columns[i]].parameterMarker();
        }
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table, names.join(QStringLiteral(", ")), markers.join(QStringLiteral(", ")));
    }
    case UpdateKind::Modify: {
        QStringList assignments;
        for (int i : written)
            assignments << quoteIdentifier(t.columns[columns[i]].name) + QStringLiteral(" = ")
                    + t.columns[columns[i]].parameterMarker();
        // One arg() call fills in both parts and the WHERE is appended afterwards, so a percent
        // sign in a name is not taken for a place marker.
        return QStringLiteral("UPDATE %1 SET %2").arg(table, assignments.join(QStringLiteral(", ")))
            + whereClause(compared, columns, change.oldValues).sql;
    }
    case UpdateKind::Delete:
        return QStringLiteral("DELETE FROM %1").arg(table) + whereClause(compared, columns, change.oldValues).sql;
    }
    return {};
}

// Looks the row up by its identifying fields alone, not by the changed ones, so a row whose other
// fields were altered meanwhile is still found. An insert has no originals, so its new values
// supply the key. In the result, fields without a table column stay invalid, just like NULLs.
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
    // next() returns false both for no row and for a failed fetch; lastError tells them apart.
    if (!q.next()) {
        if (q.lastError().type() != QSqlError::NoError)
            throw m_connection.error(q.lastError());
        return std::nullopt;
    }
    QVector<QVariant> row(fields.size());
    // Results come in select order, which skips fields without a column: with fields 0 and 2
    // selected, result 1 belongs in row[2].
    for (int k = 0; k < selected.size(); ++k)
        row[selected[k]] = readers[k].read(q.value(k));
    return row;
}

} // namespace dataset
