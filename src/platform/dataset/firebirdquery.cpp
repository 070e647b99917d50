/*
 * Runs SQL text with bound parameters and turns result rows into data packets in the engine's own
 * value types. fetchPacket executes the statement, builds one field definition and one
 * FirebirdValueReader per result column, and refines the definitions from table metadata when it
 * is given. If a column is a scaled numeric, the statement is run a second time in a form that
 * delivers such columns as text, and the rows are read from that result. Keys and indexes are
 * attached last, once the packet's fields are known.
 */
#include "platform/dataset/firebirdquery.h"

#include "platform/core/currency.h"
#include "platform/dataset/firebirdconnection.h"
#include "platform/dataset/firebirdmetadata.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <vector>

namespace dataset {

namespace {

constexpr int sqlTextType = 452;   // CHAR in QSqlField::typeID()

// Clearing the lowest bit makes a type code and its odd neighbour count as one. precision()
// carries the decimals here: 0 is a plain integer, and more than 4 would not fit the 1/10000 units
// of an amount.
bool isScaledResult(const QSqlField &field)
{
    const int sqlType = field.typeID() & ~1;
    return (sqlType == 500 || sqlType == 496 || sqlType == 580) && field.precision() > 0 && field.precision() <= 4;
}

// Given prepareError, a refused statement is reported there and the query comes back without bound
// parameters, so the caller has to look at the error before exec(). Without it the refusal is
// thrown.
QSqlQuery prepared(const FirebirdConnection &connection, const QString &sql, const FirebirdParams &params,
                   QSqlError *prepareError = nullptr)
{
    QSqlQuery q(connection.database());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(sql)) {
        if (!prepareError)
            throw connection.error(q.lastError());
        *prepareError = q.lastError();
        return q;
    }
    FirebirdQuery::bind(q, params);
    return q;
}

bool isDml(const QString &sql)
{
    static const QRegularExpression dml(QStringLiteral("^\\s*(insert|update|delete|merge)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    return dml.match(sql).hasMatch();
}

// The server's text of a scaled numeric ("-1234.5678", at most 4
// decimals) as 1/10000 units, read without the general parser's
// allocations; false for any other text, which that parser then judges.
bool scaledText(const QString &text, qint64 *raw)
{
    const QChar *p = text.constData();
    const QChar *const end = p + text.size();
    const bool negative = p < end && *p == u'-';
    if (negative)
        ++p;
    qint64 units = 0;
    int digits = 0, decimals = -1;
    for (; p < end; ++p) {
        const char16_t c = p->unicode();
        if (c == u'.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        // A second point, a fifth decimal (even a zero) and any other character end the quick
        // parse.
        if (c < u'0' || c > u'9' || decimals == 4)
            return false;
        if (__builtin_mul_overflow(units, 10, &units) || __builtin_add_overflow(units, c - u'0', &units))
            return false;
        ++digits;
        if (decimals >= 0)
            ++decimals;
    }
    // Missing decimals are filled up with zeros: "-12.5" has collected 125 with one decimal, three
    // more factors of ten make 125000, and the sign then gives -125000.
    for (int d = std::max(decimals, 0); d < 4; ++d)
        if (__builtin_mul_overflow(units, 10, &units))
            return false;
    if (digits == 0)
        return false;
    *raw = negative ? -units : units;
    return true;
}

} // namespace

QVariant FirebirdValueReader::read(const QVariant &value) const
{
    if (value.isNull())
        return QVariant();
    switch (type) {
    case FieldType::String:
        if (fixedChar) {
            QString text = value.toString();
            int end = text.size();
            // Padding is removed only down to the declared size: with size 5, "AB" followed by six
            // blanks keeps three of them.
            while (end > size && text.at(end - 1) == QLatin1Char(' '))
                --end;
            text.truncate(end);
            return text;
        }
        return value;
    // The engine keeps a SMALLINT as int; the driver may hand it over as a short.
    case FieldType::Smallint:
        return value.typeId() == QMetaType::Short ? QVariant(int(value.value<short>())) : value;
    case FieldType::Float:
        return value.typeId() == QMetaType::Double ? value : QVariant(value.toDouble());
    case FieldType::Currency:
    case FieldType::BCD:
    case FieldType::FmtBCD: {
        // The quick parse comes first, then the general parser, then a double. A value that none
        // of them takes, or that is out of range, raises an error naming the field instead of
        // turning into zero or NULL.
        qint64 raw = 0;
        if (value.typeId() == QMetaType::QString && scaledText(*static_cast<const QString *>(value.constData()), &raw))
            return QVariant::fromValue(core::Currency::fromRaw(raw));
        try {
            core::Currency amount;
            if (value.typeId() == QMetaType::QString && core::Currency::fromString(value.toString(), &amount))
                return QVariant::fromValue(amount);
            bool ok = false;
            const double number = value.toDouble(&ok);
            if (ok)
                return QVariant::fromValue(core::Currency::fromDouble(number));
        } catch (const core::Exception &) {   // out of range
        }
        throw ProviderError(QStringLiteral("Field %1 holds a value the program cannot keep: %2").arg(fieldName, value.toString()));
    }
    case FieldType::Memo:
        return value.typeId() == QMetaType::QByteArray ? QVariant(QString::fromUtf8(value.toByteArray()))
                                                       : QVariant(value.toString());
    default:
        return value;
    }
}

// Currency is the program's own type, unknown to the SQL driver, so it travels as text and keeps
// its decimals.
QVariant FirebirdQuery::driverValue(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<core::Currency>())
        return value.value<core::Currency>().toString();
    return value;
}

void FirebirdQuery::bind(QSqlQuery &query, const FirebirdParams &params)
{
    for (const QVariant &value : params.positional)
        query.addBindValue(driverValue(value));
    // A name may be given with or without its colon; both reach the same marker.
    for (auto it = params.named.cbegin(); it != params.named.cend(); ++it)
        query.bindValue(it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key(),
                        driverValue(it.value()));
}

int FirebirdQuery::Execute(const QString &sql, const FirebirdParams &params)
{
    m_connection.checkConnected();
    QSqlQuery q = prepared(m_connection, sql, params);
    if (!q.exec())
        throw m_connection.error(q.lastError());
    // -1 marks a statement that is not a data change, so 0 can still mean an UPDATE or DELETE that
    // met no row.
    return isDml(sql) ? q.numRowsAffected() : -1;
}

DataPacket FirebirdQuery::Fetch(const QString &sql, const FirebirdParams &params)
{
    return fetchPacket(m_connection, sql, params, nullptr);
}

DataPacket FirebirdQuery::fetchPacket(const FirebirdConnection &connection, const QString &sql,
                                      const FirebirdParams &params, const FirebirdTable *table)
{
    connection.checkConnected();
    QSqlQuery q = prepared(connection, sql, params);
    if (!q.exec())
        throw connection.error(q.lastError());

    const QSqlRecord record = q.record();
    const int count = record.count();
    DataPacket packet;
    packet.fields.reserve(count);
    QVector<FirebirdValueReader> readers(count);
    bool anyScaled = false;
    for (int i = 0; i < count; ++i) {
        const QSqlField field = record.field(i);
        FieldDef def = fieldDefFromResult(field, nullptr);
        const int at = table ? table->columnIndex(field.name()) : -1;
        // A column of the table keeps what the system tables declare, unless
        // the query delivers something else under its name.
        if (at >= 0 && table->columns[at].def.type == def.type) {
            const QString name = def.name;
            def = table->columns[at].def;
            def.name = name;
        }
        // def.size is by now the table's declared length where that definition was adopted, and a
        // fixed CHAR is trimmed to it.
        readers[i] = FirebirdValueReader{def.type, def.size, (field.typeID() & ~1) == sqlTextType, def.name};
        anyScaled = anyScaled || isScaledResult(field);
        packet.fields.append(def);
    }

    if (anyScaled) {
        // The driver turns scaled numerics into doubles, which cannot hold
        // 18 digits; the same statement inside a derived table that casts
        // them to text delivers every digit. Should the server refuse the
        // derived table (a statement that cannot be nested), the values
        // keep the driver's double precision.
        QString inner = sql.trimmed();
        // A closing semicolon would end the statement inside the parentheses of the derived table.
        while (inner.endsWith(QLatin1Char(';')))
            inner.chop(1);
        QStringList select, columns;
        for (int i = 0; i < count; ++i) {
            const QString column = QStringLiteral("C%1").arg(i + 1);
            columns << column;
            select << (isScaledResult(record.field(i)) ? QStringLiteral("CAST(%1 AS VARCHAR(32))").arg(column) : column);
        }
        // With two columns, the second scaled, this gives SELECT C1, CAST(C2 AS VARCHAR(32)) FROM
        // (...) DS_ROWS (C1, C2). The line breaks keep a trailing "--" comment in the statement
        // from swallowing the closing parenthesis, and the column list gives duplicate or unnamed
        // results distinct names.
        const QString wrapped = QStringLiteral("SELECT %1 FROM (\n%2\n) DS_ROWS (%3)")
                                    .arg(select.join(QStringLiteral(", ")), inner, columns.join(QStringLiteral(", ")));
        QSqlError refused;
        QSqlQuery exact = prepared(connection, wrapped, params, &refused);
        // Only a refusal at prepare falls back to the first result; a failure while executing is
        // raised. The columns keep their order, so the readers built from the first result fit the
        // second.
        if (refused.type() == QSqlError::NoError) {
            if (!exact.exec())
                throw connection.error(exact.lastError());
            q = std::move(exact);
        }
    }

    // Values the driver delivers in the engine's own types are taken as they
    // come; only NULLs, fixed CHARs, amounts, SMALLINTs and text blobs need
    // the reader.
    std::vector<bool> asDelivered(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const FirebirdValueReader &r = readers[i];
        asDelivered[size_t(i)] = (r.type == FieldType::String && !r.fixedChar) || r.type == FieldType::Integer
            || r.type == FieldType::Largeint || r.type == FieldType::Date || r.type == FieldType::Time
            || r.type == FieldType::DateTime;
    }
    while (q.next()) {
        PacketRow row;
        row.values.resize(count);
        QVariant *out = row.values.data();
        for (int i = 0; i < count; ++i) {
            QVariant value = q.value(i);
            if (value.isNull())
                continue;   // NULL stays an invalid QVariant
            out[i] = asDelivered[size_t(i)] ? std::move(value) : readers[i].read(value);
        }
        packet.rows.append(std::move(row));
    }
    // The loop also ends when a fetch fails; without this check a packet cut short would pass for
    // a complete one.
    if (q.lastError().type() != QSqlError::NoError)
        throw connection.error(q.lastError());

    if (table) {
        // The key is handed on only when all its columns are in the packet: half of a two-column
        // key may repeat, and different rows would look like duplicates. The same holds for the
        // indexes below.
        bool keyComplete = !table->primaryKey.isEmpty();
        for (const QString &key : table->primaryKey)
            keyComplete = keyComplete && packet.fieldIndex(key) >= 0;
        if (keyComplete)
            packet.primaryKey = table->primaryKey;
        for (const IndexDef &index : table->indexes) {
            bool complete = true;
            for (const QString &field : index.fieldList())
                complete = complete && packet.fieldIndex(field) >= 0;
            if (complete)
                packet.indexes.append(index);
        }
    }
    return packet;
}

} // namespace dataset
