#pragma once

#include <QVariant>
#include <QVector>
#include <vector>

namespace dataset {

class CollationKeys;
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
    // Whether positions carry an order-preserving 64-bit digest of the
    // first key column (a number, or the head of a text's collation key),
    // which most binary-search steps compare instead of the rows' values.
    bool hasDigests() const { return m_digests; }
    // Whether equal digests mean equal values (Smallint, Integer, Date, Time,
    // Boolean first columns).
    bool digestsExact() const { return m_exact; }
    quint64 digestAt(int pos) const { return m_digest[size_t(pos)]; }
    quint64 digestOf(const QVariant &v) const;

    // Builds the order from the rows in default order (a stable sort).
    void build(const std::vector<quint32> &defaultOrder);
    void clear()
    {
        m_ids.clear();
        m_digest.clear();
    }

    // Key comparison of two value rows over the first n key columns
    // (n < 0: all), direction and case rule applied.
    int compareKeys(const QVector<QVariant> &a, const QVector<QVariant> &b, int n = -1) const;
    // The same for two rows of the store, reading only their key columns.
    int compareRows(quint32 a, quint32 b) const;
    // Key comparison of a row's values, or a stored row, with a key prefix
    // (values in key order).
    int comparePrefix(const QVector<QVariant> &row, const QVector<QVariant> &prefix) const;
    int comparePrefix(quint32 id, const QVector<QVariant> &prefix) const;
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
    void removeAt(int pos)
    {
        m_ids.erase(m_ids.begin() + pos);
        if (m_digests)
            m_digest.erase(m_digest.begin() + pos);
    }

    // First position whose key prefix is >= / > the prefix (key order).
    int lowerBound(const QVector<QVariant> &prefix) const;
    int upperBound(const QVector<QVariant> &prefix) const;

    // Positions of rows whose whole key equals the values, the row `self`
    // excluded: used by unique checks. Returns the first such row or -1.
    qint64 findDuplicate(const QVector<QVariant> &values, quint32 self, bool hasSelf) const;

private:
    // Key comparison over the first `count` key columns of two rows given
    // as accessors: a(i, col) is the value of key column i (store column col).
    template <typename A, typename B>
    int compareWith(const A &a, const B &b, int count) const;

    // Monotonic in the index order of the first key column: a < b implies
    // digest(a) <= digest(b). Equal digests say nothing; the values decide.
    // First position whose entry is not below the probe; `below` tells
    // whether an entry is below it, after the digests could not decide.
    template <typename Below>
    int search(quint64 digest, bool upper, Below below) const;

    const RowStore *m_store;
    IndexKey m_key;
    const CollationKeys *m_textKeys = nullptr;   // a text first column with collation keys
    std::vector<quint32> m_ids;
    bool m_digests = false;
    bool m_exact = false;
    std::vector<quint64> m_digest;   // parallel to m_ids when m_digests
};

} // namespace dataset
