/*
 * Translates Firebird's description of columns, from the system tables or from a query's result,
 * into the engine's own field and index definitions. Both routes fill a FirebirdColumn and pass
 * through one mapping, so a table column and a result column are typed by the same rules. Reading
 * a table runs three catalog queries in sequence: columns first, because the later index step
 * looks names up among them, then key constraints, then the remaining unique indexes. The column
 * methods supply the SQL text for selecting a value, binding one, and testing that a stored value
 * is still the one read earlier.
 */
#include "platform/dataset/firebirdmetadata.h"

#include "platform/dataset/firebirdconnection.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

namespace dataset {

namespace {

// SQLDA types as QIBASE reports them in QSqlField::typeID() (the lowest
// bit flags a nullable column).
enum SqldaType : int {
    sqlVarying = 448,
    sqlText = 452,
    sqlDouble = 480,
    sqlFloat = 482,
    sqlLong = 496,
    sqlShort = 500,
    sqlTimestamp = 510,
    sqlBlob = 520,
    sqlDFloat = 530,
    sqlTime = 560,
    sqlDate = 570,
    sqlInt64 = 580,
    sqlBoolean = 32764
};

// Stands in for a declared precision that is missing (0): the count of decimal digits the integer
// type holds in full. A 16-bit value ends at 32767, so only four digits are sure to fit; 32 bits
// give nine and 64 bits eighteen.
int defaultPrecision(int storageType)
{
    switch (storageType) {
    case fbSmallint: return 4;
    case fbInteger: return 9;
    default: return 18;
    }
}

// Works from the column's plain values, so those must be filled in first. A type outside the
// switch raises ProviderError, which makes the whole table or result unreadable rather than
// dropping one column.
FieldDef fieldDefFor(const FirebirdColumn &c)
{
    FieldDef def;
    def.name = c.name;
    def.required = c.notNull;
    def.readOnly = c.computed;
    switch (c.type) {
    case fbSmallint:
    case fbInteger:
    case fbBigint:
        // Firebird stores NUMERIC and DECIMAL as scaled integers, so the storage type alone does
        // not tell a whole number. NUMERIC(9,2) arrives as fbInteger with scale 2 and becomes BCD
        // of size 9, scale 2; with scale 6 it becomes Float.
        if (c.scale == 0) {
            def.type = c.type == fbSmallint ? FieldType::Smallint
                     : c.type == fbInteger ? FieldType::Integer : FieldType::Largeint;
        } else if (c.scale <= 4) {
            def.type = FieldType::BCD;
            def.size = c.precision > 0 ? c.precision : defaultPrecision(c.type);
            def.scale = c.scale;
        } else {
            // More decimals than the engine's fixed-point type keeps.
            def.type = FieldType::Float;
        }
        break;
    case fbFloat:
    case fbDouble: def.type = FieldType::Float; break;
    case fbDate: def.type = FieldType::Date; break;
    case fbTime: def.type = FieldType::Time; break;
    case fbTimestamp: def.type = FieldType::DateTime; break;
    case fbChar:
    case fbVarchar:
        def.type = FieldType::String;
        def.size = c.charLength;
        break;
    case fbBlob: def.type = c.subType == 1 ? FieldType::Memo : FieldType::Blob; break;
    case fbBoolean: def.type = FieldType::Boolean; break;
    default:
        throw ProviderError(QStringLiteral("Column %1 has a type the program cannot read (%2)").arg(c.name).arg(c.type));
    }
    return def;
}

// Expects SQL with exactly one placeholder, which takes the table name. Rows can be read only
// once, front to back. Failures go through connection.error(), which also finds out whether the
// attachment is gone.
QSqlQuery runQuery(const FirebirdConnection &connection, const QString &sql, const QString &table)
{
    QSqlQuery q(connection.database());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw connection.error(q.lastError());
    q.addBindValue(table);
    if (!q.exec())
        throw connection.error(q.lastError());
    return q;
}

// The column named by an expression index on UPPER(column), or empty.
QString upperIndexColumn(const QString &expressionSource)
{
    // Accepts a bare column inside UPPER() and nothing more: (UPPER(Name)) matches, UPPER(A || B)
    // does not. The outer parentheses are skipped without being counted against each other.
    static const QRegularExpression upper(
        QStringLiteral("^(?:COMPUTED\\s+BY\\s*)?\\(*\\s*UPPER\\s*\\(\\s*(?:\"((?:[^\"]|\"\")+)\"|([A-Za-z][A-Za-z0-9_$]*))\\s*\\)\\s*\\)*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = upper.match(expressionSource.trimmed());
    if (!m.hasMatch())
        return QString();
    // A quoted name keeps its case and only has its doubled quotes undone. An unquoted one is
    // raised to upper case below, as the system tables store it.
    if (!m.captured(1).isEmpty())
        return m.captured(1).replace(QLatin1String("\"\""), QLatin1String("\""));
    return m.captured(2).toUpper();
}

} // namespace

QString FirebirdColumn::selectExpression() const
{
    if (isScaled())
        return QStringLiteral("CAST(%1 AS VARCHAR(32))").arg(quoteIdentifier(name));
    return quoteIdentifier(name);
}

QString FirebirdColumn::parameterMarker() const
{
    // The inner cast makes the parameter text, so the decimal digits reach the server as written;
    // the outer one converts them to the column's type. An fbInteger column with scale 2 and no
    // known precision gives NUMERIC(9,2).
    if (isScaled())
        return QStringLiteral("CAST(CAST(? AS VARCHAR(32)) AS NUMERIC(%1,%2))")
            .arg(precision > 0 ? precision : defaultPrecision(type)).arg(scale);
    return QStringLiteral("?");
}

// Every branch holds exactly one placeholder, so the caller binds one old value per column. IS NOT
// DISTINCT FROM counts two NULLs as equal, where a plain = would never match a row whose old value
// was NULL.
QString FirebirdColumn::unchangedCondition() const
{
    const QString column = quoteIdentifier(name);
    // The text of a timestamp is "yyyy-mm-dd hh:mm:ss.ffff", of a time
    // "hh:mm:ss.ffff"; without the last digit both are what the driver read.
    const auto toMilliseconds = [](const QString &value, int length) {
        // Cuts the tenth-of-millisecond digit from both sides: with length 13, "10:20:30.1234"
        // becomes the 12 characters "10:20:30.123". Comparing uncut values would report a row as
        // changed merely because the driver had dropped that digit.
        return QStringLiteral("SUBSTRING(CAST(%1 AS VARCHAR(%2)) FROM 1 FOR %3)").arg(value).arg(length).arg(length - 1);
    };
    switch (type) {
    case fbTimestamp:
        return toMilliseconds(column, 24) + QStringLiteral(" IS NOT DISTINCT FROM ")
            + toMilliseconds(QStringLiteral("CAST(? AS TIMESTAMP)"), 24);
    case fbTime:
        return toMilliseconds(column, 13) + QStringLiteral(" IS NOT DISTINCT FROM ")
            + toMilliseconds(QStringLiteral("CAST(? AS TIME)"), 13);
    default:
        return column + QStringLiteral(" IS NOT DISTINCT FROM ") + parameterMarker();
    }
}

int FirebirdTable::columnIndex(const QString &columnName) const
{
    // The exact spelling wins over the whole list before case is ignored, since quoted names can
    // differ by case alone. Merging the two loops could return the wrong one of such a pair.
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name == columnName)
            return i;
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(columnName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The table name is compared as given, without raising it to upper case, so it must be spelled as
// the system tables hold it.
FirebirdTable FirebirdTable::read(const FirebirdConnection &connection, const QString &tableName)
{
    connection.checkConnected();
    FirebirdTable table;
    table.name = tableName;

    QSqlQuery q = runQuery(connection, QStringLiteral(
        "select trim(rf.rdb$field_name), f.rdb$field_type, f.rdb$field_sub_type, f.rdb$field_scale, "
        "f.rdb$field_precision, f.rdb$character_length, "
        "coalesce(rf.rdb$null_flag, f.rdb$null_flag, 0), iif(f.rdb$computed_blr is null, 0, 1) "
        "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
        "where rf.rdb$relation_name = ? order by rf.rdb$field_position"), tableName);
    while (q.next()) {
        FirebirdColumn c;
        c.name = q.value(0).toString();
        c.type = q.value(1).toInt();
        c.subType = q.value(2).toInt();
        // The system table stores decimals as a negative number: -2 there is scale 2 here.
        c.scale = -q.value(3).toInt();
        c.precision = q.value(4).toInt();
        c.charLength = q.value(5).toInt();
        c.notNull = q.value(6).toInt() != 0;
        c.computed = q.value(7).toInt() != 0;
        c.def = fieldDefFor(c);
        table.columns.append(c);
    }
    if (table.columns.isEmpty())
        throw ProviderError(QStringLiteral("Table %1 not found").arg(tableName));

    // Primary key and unique constraints, in segment order.
    q = runQuery(connection, QStringLiteral(
        "select trim(rc.rdb$constraint_type), trim(rc.rdb$constraint_name), trim(s.rdb$field_name), "
        "coalesce(i.rdb$index_type, 0) "
        "from rdb$relation_constraints rc "
        "join rdb$indices i on i.rdb$index_name = rc.rdb$index_name "
        "join rdb$index_segments s on s.rdb$index_name = rc.rdb$index_name "
        "where rc.rdb$relation_name = ? and rc.rdb$constraint_type in ('PRIMARY KEY', 'UNIQUE') "
        "order by rc.rdb$constraint_type, rc.rdb$constraint_name, s.rdb$field_position"), tableName);
    while (q.next()) {
        const QString kind = q.value(0).toString();
        const QString name = q.value(1).toString();
        const QString field = q.value(2).toString();
        if (kind == QLatin1String("PRIMARY KEY")) {
            table.primaryKey.append(field);
            continue;
        }
        // The sort order keeps a constraint's segments together, so comparing with the last entry
        // is enough to detect a new one. Segments A and B of one constraint end up as "A;B".
        if (table.indexes.isEmpty() || table.indexes.last().name != name)
            table.indexes.append(IndexDef{name, QString(), ixUnique | (q.value(3).toInt() == 1 ? ixDescending : 0u)});
        IndexDef &index = table.indexes.last();
        index.fields += (index.fields.isEmpty() ? QString() : QStringLiteral(";")) + field;
    }

    // Unique indexes that back no constraint: plain or computed by UPPER().
    q = runQuery(connection, QStringLiteral(
        "select trim(i.rdb$index_name), coalesce(i.rdb$index_type, 0), i.rdb$expression_source, "
        "trim(s.rdb$field_name) "
        "from rdb$indices i left join rdb$index_segments s on s.rdb$index_name = i.rdb$index_name "
        "where i.rdb$relation_name = ? and i.rdb$unique_flag = 1 and coalesce(i.rdb$index_inactive, 0) = 0 "
        "and not exists (select 1 from rdb$relation_constraints rc where rc.rdb$index_name = i.rdb$index_name) "
        "order by i.rdb$index_name, s.rdb$field_position"), tableName);
    QString skipped;   // an index whose expression has no equivalent in the engine
    while (q.next()) {
        const QString name = q.value(0).toString();
        const unsigned descending = q.value(1).toInt() == 1 ? ixDescending : 0u;
        if (name == skipped)
            continue;
        // An expression index has no segment rows; the left join still delivers it, with a null
        // field name, and its column must come from the expression text.
        if (!q.value(2).isNull()) {
            const QString column = upperIndexColumn(QString::fromUtf8(q.value(2).toByteArray()));
            const int at = column.isEmpty() ? -1 : table.columnIndex(column);
            // The index is left out of the list, while the server goes on enforcing it.
            if (at < 0) {
                skipped = name;
                continue;
            }
            table.indexes.append(IndexDef{name, table.columns[at].name, ixUnique | ixCaseInsensitive | descending});
            continue;
        }
        if (table.indexes.isEmpty() || table.indexes.last().name != name)
            table.indexes.append(IndexDef{name, QString(), ixUnique | descending});
        IndexDef &index = table.indexes.last();
        index.fields += (index.fields.isEmpty() ? QString() : QStringLiteral(";")) + q.value(3).toString();
    }
    return table;
}

FieldDef fieldDefFromResult(const QSqlField &field, int *scale)
{
    FirebirdColumn c;
    c.name = field.name();
    c.notNull = field.requiredStatus() == QSqlField::Required;
    // Clears the nullable flag, so that 497 and 496 both count as sqlLong.
    const int sqlType = field.typeID() & ~1;
    const int decimals = field.precision();
    switch (sqlType) {
    // For scaled numerics QIBASE reports the declared precision as length.
    case sqlShort: c.type = fbSmallint; c.scale = decimals; c.precision = field.length(); break;
    case sqlLong: c.type = fbInteger; c.scale = decimals; c.precision = field.length(); break;
    case sqlInt64: c.type = fbBigint; c.scale = decimals; c.precision = field.length(); break;
    case sqlFloat:
    case sqlDFloat: c.type = fbFloat; break;
    case sqlDouble: c.type = fbDouble; break;
    case sqlDate: c.type = fbDate; break;
    case sqlTime: c.type = fbTime; break;
    case sqlTimestamp: c.type = fbTimestamp; break;
    case sqlText:
    case sqlVarying:
        c.type = sqlType == sqlText ? fbChar : fbVarchar;
        // The length is in bytes, and UTF8 reserves four per character: 80 bytes are 20
        // characters. This relies on the connection's default character set.
        c.charLength = field.length() > 0 ? field.length() / 4 : 0;
        break;
    case sqlBlob:
        // QIBASE reports a text blob's character set where other columns
        // have their scale; binary blobs have none.
        c.type = fbBlob;
        c.subType = decimals != 0 ? 1 : 0;
        break;
    case sqlBoolean: c.type = fbBoolean; break;
    // No known type matches a negative number, so fieldDefFor raises its error and shows the SQLDA
    // code with a minus sign.
    default: c.type = -sqlType; break;
    }
    // Reports the decimals even where the definition turns into Float and carries no scale of its
    // own.
    if (scale)
        *scale = (c.type == fbSmallint || c.type == fbInteger || c.type == fbBigint) ? c.scale : 0;
    return fieldDefFor(c);
}

} // namespace dataset
