#include "platform/dataset/sortindex.h"

#include "platform/dataset/fieldvalue.h"
#include "platform/dataset/rowstore.h"

#include <algorithm>

namespace dataset {

SortIndex::SortIndex(const RowStore *store, IndexKey key) : m_store(store), m_key(std::move(key)) {}

int SortIndex::compareKeys(const QVector<QVariant> &a, const QVector<QVariant> &b, int n) const
{
    const int count = n < 0 ? int(m_key.columns.size()) : std::min(n, int(m_key.columns.size()));
    const QCollator &coll = m_store->collator(m_key.caseInsensitive);
    for (int i = 0; i < count; ++i) {
        const int col = m_key.columns[i];
        const FieldType type = m_store->columns()[col].type;
        const int c = fieldvalue::compare(a[col], b[col], type, fieldvalue::isText(type) ? &coll : nullptr,
                                          m_key.caseInsensitive);
        if (c != 0)
            return m_key.descending ? -c : c;
    }
    return 0;
}

int SortIndex::comparePrefix(const QVector<QVariant> &row, const QVector<QVariant> &prefix) const
{
    const int count = std::min(int(prefix.size()), int(m_key.columns.size()));
    const QCollator &coll = m_store->collator(m_key.caseInsensitive);
    for (int i = 0; i < count; ++i) {
        const int col = m_key.columns[i];
        const FieldType type = m_store->columns()[col].type;
        const int c = fieldvalue::compare(row[col], prefix[i], type, fieldvalue::isText(type) ? &coll : nullptr,
                                          m_key.caseInsensitive);
        if (c != 0)
            return m_key.descending ? -c : c;
    }
    return 0;
}

int SortIndex::compareEntry(const QVector<QVariant> &values, qint64 order, quint32 id, quint32 other) const
{
    // A row equals only itself, whatever values it holds now: this finds
    // a row's old place after its values changed.
    if (id == other)
        return 0;
    const RowStore::Row &r = m_store->row(other);
    const int c = compareKeys(values, r.values);
    if (c != 0)
        return c;
    if (order != r.order)
        return order < r.order ? -1 : 1;
    return id < other ? -1 : 1;
}

bool SortIndex::less(quint32 a, quint32 b) const
{
    const RowStore::Row &r = m_store->row(a);
    return compareEntry(r.values, r.order, a, b) < 0;
}

void SortIndex::build(const std::vector<quint32> &defaultOrder)
{
    m_ids = defaultOrder;
    if (m_key.columns.isEmpty())
        return;
    std::stable_sort(m_ids.begin(), m_ids.end(), [this](quint32 a, quint32 b) {
        return compareKeys(m_store->row(a).values, m_store->row(b).values) < 0;
    });
}

int SortIndex::insertionPoint(const QVector<QVariant> &values, qint64 order, quint32 id) const
{
    auto it = std::lower_bound(m_ids.begin(), m_ids.end(), id, [&](quint32 element, quint32) {
        return compareEntry(values, order, id, element) > 0;
    });
    return int(it - m_ids.begin());
}

int SortIndex::find(const QVector<QVariant> &values, qint64 order, quint32 id) const
{
    const int pos = insertionPoint(values, order, id);
    return pos < size() && m_ids[size_t(pos)] == id ? pos : -1;
}

int SortIndex::find(quint32 id) const
{
    const RowStore::Row &r = m_store->row(id);
    return find(r.values, r.order, id);
}

int SortIndex::insert(quint32 id)
{
    const RowStore::Row &r = m_store->row(id);
    const int pos = insertionPoint(r.values, r.order, id);
    m_ids.insert(m_ids.begin() + pos, id);
    return pos;
}

int SortIndex::lowerBound(const QVector<QVariant> &prefix) const
{
    auto it = std::lower_bound(m_ids.begin(), m_ids.end(), 0u, [&](quint32 element, quint32) {
        return comparePrefix(m_store->row(element).values, prefix) < 0;
    });
    return int(it - m_ids.begin());
}

int SortIndex::upperBound(const QVector<QVariant> &prefix) const
{
    auto it = std::upper_bound(m_ids.begin(), m_ids.end(), 0u, [&](quint32, quint32 element) {
        return comparePrefix(m_store->row(element).values, prefix) > 0;
    });
    return int(it - m_ids.begin());
}

qint64 SortIndex::findDuplicate(const QVector<QVariant> &values, quint32 self, bool hasSelf) const
{
    QVector<QVariant> prefix;
    prefix.reserve(m_key.columns.size());
    for (int col : m_key.columns)
        prefix.append(values[col]);
    for (int pos = lowerBound(prefix); pos < size(); ++pos) {
        const quint32 id = m_ids[size_t(pos)];
        if (comparePrefix(m_store->row(id).values, prefix) != 0)
            break;
        if (!hasSelf || id != self)
            return id;
    }
    return -1;
}

} // namespace dataset
