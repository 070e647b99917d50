#pragma once

#include "platform/dataset/firebirdmetadata.h"
#include "platform/dataset/firebirdquery.h"
#include "platform/dataset/provider.h"

#include <QHash>
#include <QSqlQuery>
#include <memory>

namespace dataset {

class FirebirdConnection;

// A client dataset's provider over Firebird: rows from the command text
// ("select * from plant", or a keyed select with parameters), changes
// resolved to the one resolve table, whose name is kept in upper case.
//
// Metadata (declared character lengths, NOT NULL, primary key, unique
// constraints and indexes) comes from the system tables of the resolve
// table, read once per connection open. Every statement binds its values;
// column names in statements are the server's own names of columns that
// exist in the resolve table, so no value and no field name a caller hands
// in is ever spliced into SQL (the command text is the program's own).
//
// Resolving: INSERT of the non-null fields; UPDATE of the changed fields
// WHERE the key and each changed field (blobs too) still hold their
// original values; DELETE WHERE the key and every stored field, blobs
// included, still hold them. The key is the caller's key fields, else the table's primary
// key, else every non-blob field. Comparisons are NULL-safe and bind the
// originals exactly as read. A statement that affects no row (the row is
// gone, or another connection changed what this one read) raises "Record
// not found or changed by another user", which the dataset hands to its
// reconcile handler. beginApply joins the connection's open unit of work
// or starts one of its own; commitApply/rollbackApply end only that
// level, and a rollback inside a unit fails the whole unit.
class FirebirdProvider : public Provider {
public:
    explicit FirebirdProvider(FirebirdConnection &connection, QString commandText = {}, const QString &resolveTable = {});
    ~FirebirdProvider() override;

    FirebirdConnection &connection() const { return m_connection; }
    const QString &commandText() const { return m_commandText; }
    void setCommandText(const QString &text) { m_commandText = text; }
    const QString &resolveTable() const { return m_resolveTable; }
    void setResolveTable(const QString &table);   // stored in upper case

    // Parameters of the command text: "?" markers in order, ":name" markers
    // by name.
    const FirebirdParams &params() const { return m_params; }
    void setParams(const QVariantList &positional) { m_params.positional = positional; }
    void setParam(const QString &name, const QVariant &value) { m_params.named.insert(name, value); }
    void clearParams() { m_params = {}; }

    // The resolve table as the system tables describe it; raises
    // ProviderError when there is none or it does not exist.
    const FirebirdTable &table();

    DataPacket fetch() override;
    void beginApply() override;
    void applyChange(const Change &change, const QVector<FieldDef> &fields,
                     const QStringList &keyFields) override;
    void commitApply() override;
    void rollbackApply() override;
    std::optional<QVector<QVariant>> currentRow(const Change &change, const QVector<FieldDef> &fields,
                                                const QStringList &keyFields) override;

private:
    struct Where {
        QString sql;
        QVariantList values;
    };
    QVector<int> tableColumns(const QVector<FieldDef> &fields);
    // Positions of the fields that identify a row: the key fields, else
    // the table's primary key, else every comparable field.
    QVector<int> keyPositions(const QVector<int> &columns, const QVector<FieldDef> &fields,
                              const QStringList &keyFields);
    // Positions of the fields whose columns are neither blobs nor computed.
    QVector<int> comparablePositions(const QVector<int> &columns);
    // " WHERE" each field at `positions` still holds its value in `values`.
    Where whereClause(const QVector<int> &positions, const QVector<int> &columns, const QVector<QVariant> &values);
    QVariant bindValue(const QVariant &value, const FirebirdColumn &column) const;
    QSqlQuery prepareStatement(const QString &sql) const;
    // The INSERT, UPDATE or DELETE that writes the fields at `written` and
    // compares those at `compared` with their originals.
    QString statementText(const Change &change, const QVector<int> &written, const QVector<int> &compared,
                          const QVector<int> &columns);
    void endApply();

    FirebirdConnection &m_connection;
    QString m_commandText;
    QString m_resolveTable;
    FirebirdParams m_params;
    std::unique_ptr<FirebirdTable> m_table;
    quint64 m_tableGeneration = 0;
    int m_applyDepth = 0;
    // Prepared statements of the current apply, by their shape (the kind,
    // the table columns written, -1, the columns compared); they belong to
    // its transaction and are dropped when it ends.
    QHash<QVector<int>, QSqlQuery> m_statements;
};

} // namespace dataset
