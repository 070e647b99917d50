#pragma once

#include <QString>
#include <QVariant>

namespace dataset {

// A maintained aggregate over the rows a cursor shows (its range and
// filter): "SUM(field)", "COUNT(*)", "COUNT(field)", "MIN(field)",
// "MAX(field)", "AVG(field)". Updated row by row as rows are posted and
// deleted; recomputed only when the set of shown rows changes (range,
// filter, master row) or when it is switched on.
//
// The value is NULL while the aggregate (or the dataset's aggregates) is
// switched off, and when no shown row has a non-NULL value (COUNT gives 0).
// SUM of Smallint/Integer/Largeint gives qint64, of Currency/BCD gives
// core::Currency (exact), of Float gives double. Grouping level 0 only:
// the bound index name is kept for callers that re-bind on index changes,
// the value does not depend on the index order.
class Aggregate {
public:
    enum class Kind { Sum, Count, Min, Max, Avg };

    const QString &name() const { return m_name; }
    const QString &expression() const { return m_expression; }
    void setExpression(const QString &expression);   // raises DatabaseError when malformed
    const QString &indexName() const { return m_indexName; }
    void setIndexName(const QString &name) { m_indexName = name; }
    int groupingLevel() const { return 0; }
    bool isActive() const { return m_active; }
    void setActive(bool active);
    Kind kind() const { return m_kind; }
    const QString &fieldName() const { return m_fieldName; }   // empty for COUNT(*)

    QVariant value() const;

private:
    friend class ClientDataSet;
    Aggregate(class ClientDataSet *owner, QString name) : m_owner(owner), m_name(std::move(name)) {}

    void reset();
    void add(const QVariant &v);
    void remove(const QVariant &v);
    void accumulate(const QVariant &v, int sign);   // SUM/AVG running total

    ClientDataSet *m_owner;
    QString m_name;
    QString m_expression;
    QString m_indexName;
    QString m_fieldName;
    Kind m_kind = Kind::Sum;
    bool m_active = false;
    int m_column = -1;          // store column, -1 for COUNT(*)
    int m_type = 0;             // FieldType of the column as int
    bool m_valid = false;       // maintained and current
    // Running state.
    qint64 m_count = 0;         // non-NULL values (rows for COUNT(*))
    qint64 m_intSum = 0;
    long double m_floatSum = 0;
    QVariant m_extreme;         // MIN/MAX
    bool m_extremeStale = false;
    bool m_overflow = false;
};

} // namespace dataset
