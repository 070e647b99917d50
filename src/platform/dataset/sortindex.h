#pragma once

#include <QVariant>
#include <QVector>
#include <vector>

namespace dataset {

class RowStore;

// What an index orders by: store columns, the direction of the whole
// index and its case rule. Two index definitions with the same key share
// one maintained SortIndex.
struct IndexKey {
    QVector<int> columns;
    bool descending = false;
    bool caseInsensitive = false;
    friend bool operator==(const IndexKey &, const IndexKey &) = default;
};

// One maintained order over the live rows of a store: row ids sorted by
// the key, ties by the default order (so a new index equals a stable sort
// of the default order), then by row id. Inserts and removals use binary
// search; the vector is never re-sorted after it was built.
class SortIndex {
public:
    SortIndex(const RowStore *store, IndexKey key);

    const IndexKey &key() const { return m_key; }
    int size() const { return int(m_ids.size()); }
    quint32 at(int pos) const { return m_ids[size_t(pos)]; }
    const std::vector<quint32> &ids() const { return m_ids; }

    // Builds the order from the rows in default order (a stable sort).
    void build(const std::vector<quint32> &defaultOrder);
    void clear() { m_ids.clear(); }

    // Key comparison of two value rows over the first n key columns
    // (n < 0: all), direction and case rule applied.
    int compareKeys(const QVector<QVariant> &a, const QVector<QVariant> &b, int n = -1) const;
    // Key comparison of a row's values with a key prefix (values in key order).
    int comparePrefix(const QVector<QVariant> &row, const QVector<QVariant> &prefix) const;
    // Full order: key, default order, row id. `values`/`order` describe a
    // row that may differ from what the store holds now (its old values).
    int compareEntry(const QVector<QVariant> &values, qint64 order, quint32 id, quint32 other) const;
    bool less(quint32 a, quint32 b) const;

    // Position of a row given the values it is indexed under; -1 when absent.
    int find(const QVector<QVariant> &values, qint64 order, quint32 id) const;
    int find(quint32 id) const;
    // Where an entry with these values would go.
    int insertionPoint(const QVector<QVariant> &values, qint64 order, quint32 id) const;
    int insert(quint32 id);                        // returns the position
    void removeAt(int pos) { m_ids.erase(m_ids.begin() + pos); }

    // First position whose key prefix is >= / > the prefix (key order).
    int lowerBound(const QVector<QVariant> &prefix) const;
    int upperBound(const QVector<QVariant> &prefix) const;

    // Positions of rows whose whole key equals the values, the row `self`
    // excluded: used by unique checks. Returns the first such row or -1.
    qint64 findDuplicate(const QVector<QVariant> &values, quint32 self, bool hasSelf) const;

private:
    const RowStore *m_store;
    IndexKey m_key;
    std::vector<quint32> m_ids;
};

} // namespace dataset
