#pragma once

#include "platform/dataset/datapacket.h"

#include <QString>
#include <QVariant>

class QSqlQuery;

namespace dataset {

class FirebirdConnection;
struct FirebirdTable;

// Values for the parameters of a statement: `positional` for the "?"
// markers in order, `named` for ":name" markers. core::Currency values
// are bound as their exact decimal text. The driver converts any value for
// a parameter the server describes as NUMERIC through a double; to keep all
// 18 digits write the marker as CAST(? AS VARCHAR(32)) (the server then
// converts the text exactly), e.g. "update T set PRICE = CAST(? AS VARCHAR(32))".
struct FirebirdParams {
    QVariantList positional;
    QVariantMap named;
    bool isEmpty() const { return positional.isEmpty() && named.isEmpty(); }
};

// The program's own statements on a FirebirdConnection, always with bound
// parameters. They run inside the connection's unit of work while one is
// open. Errors raise ProviderError (duplicates as "Key violation").
class FirebirdQuery {
public:
    explicit FirebirdQuery(FirebirdConnection &connection) : m_connection(connection) {}

    // Runs a statement; returns the rows an INSERT, UPDATE, DELETE or MERGE
    // affected, -1 for other statements.
    int Execute(const QString &sql, const FirebirdParams &params = {});
    int Execute(const QString &sql, const QVariantList &params) { return Execute(sql, FirebirdParams{params, {}}); }

    // Runs a SELECT and returns its rows with field definitions from the
    // result columns (no keys or indexes: use FirebirdProvider for a table).
    DataPacket Fetch(const QString &sql, const FirebirdParams &params = {});
    DataPacket Fetch(const QString &sql, const QVariantList &params) { return Fetch(sql, FirebirdParams{params, {}}); }

    // The shared reader behind Fetch and FirebirdProvider::fetch. With a
    // table, result columns named like its columns take their definitions
    // (declared lengths, NOT NULL) from it, and the packet carries the
    // table's primary key and unique indexes. NUMERIC/DECIMAL values with up
    // to 4 decimals arrive as core::Currency, exactly: the statement is
    // re-run inside a derived table that casts them to text.
    static DataPacket fetchPacket(const FirebirdConnection &connection, const QString &sql,
                                  const FirebirdParams &params, const FirebirdTable *table);

    // Binds `params` to a prepared query.
    static void bind(QSqlQuery &query, const FirebirdParams &params);
    // A value as the driver can bind it (Currency becomes its decimal text).
    static QVariant driverValue(const QVariant &value);

private:
    FirebirdConnection &m_connection;
};

// Converts values as QIBASE delivers them to the engine's canonical types
// (fielddef.h). `fixedChar`: a CHAR column, which QIBASE pads to its length
// in bytes; the value is cut back to the declared characters.
struct FirebirdValueReader {
    FieldType type = FieldType::String;
    int size = 0;
    bool fixedChar = false;
    QString fieldName;

    QVariant read(const QVariant &value) const;   // raises ProviderError on an unreadable value
};

} // namespace dataset
