#pragma once

#include "platform/dataset/fielddef.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVector>

namespace dataset {

class FirebirdConnection;

// Storage types of RDB$FIELDS.RDB$FIELD_TYPE.
enum FirebirdColumnType : int {
    fbSmallint = 7,
    fbInteger = 8,
    fbFloat = 10,
    fbDate = 12,
    fbTime = 13,
    fbChar = 14,
    fbBigint = 16,
    fbBoolean = 23,
    fbDouble = 27,
    fbTimestamp = 35,
    fbVarchar = 37,
    fbBlob = 261
};

// One column of a table as the system tables declare it.
struct FirebirdColumn {
    QString name;            // as stored (upper case for unquoted names)
    int type = 0;            // FirebirdColumnType
    int subType = 0;         // blobs: 1 = text
    int scale = 0;           // decimals (positive) of NUMERIC/DECIMAL
    int precision = 0;
    int charLength = 0;      // declared characters of CHAR/VARCHAR
    bool notNull = false;
    bool computed = false;   // COMPUTED BY: read-only
    FieldDef def;            // the engine's view of the column

    bool isScaled() const { return scale > 0 && scale <= 4; }
    bool isBlob() const { return type == fbBlob; }
    // The expression that reads the column exactly: scaled numerics as
    // text, so they never pass through binary floating point.
    QString selectExpression() const;
    // A parameter marker for a value of this column. Scaled numerics are
    // bound as text and converted by the server.
    QString parameterMarker() const;
    // A condition on one parameter, bound as for parameterMarker, that holds
    // while the column still has the value read from it: NULL-safe (IS NOT
    // DISTINCT FROM), blobs by their whole content, scaled numerics exactly,
    // timestamps and times to the millisecond, as far as the driver reads
    // them (it drops the server's fourth decimal of a second, so comparing
    // that decimal would refuse rows nobody changed).
    QString unchangedCondition() const;
};

// What the system tables say about one table: its columns in order, the
// primary key, unique constraints and unique indexes (an index on
// UPPER(column) becomes a case-insensitive unique index).
struct FirebirdTable {
    QString name;
    QVector<FirebirdColumn> columns;
    QStringList primaryKey;
    QVector<IndexDef> indexes;

    int columnIndex(const QString &name) const;   // exact first, then case-insensitive; -1
    // Reads the table; raises ProviderError when it does not exist.
    static FirebirdTable read(const FirebirdConnection &connection, const QString &table);
};

// Maps the type of a result column (QIBASE reports the SQLDA type in
// QSqlField::typeID(), the scale or blob character set in precision(),
// bytes in length()) to a field definition, for columns of no known table.
// Lengths of text columns count UTF8 bytes there, so characters = bytes / 4.
// `scale` receives the decimals of a scaled numeric (0 otherwise).
FieldDef fieldDefFromResult(const QSqlField &field, int *scale);

} // namespace dataset
