/*
 * Keeps the row ids of a store in key order and answers position queries by binary search.
 * Building sorts the ids once, with collation keys or 64-bit digests where the first key column
 * offers them, and keeps the digests in a second vector at the same positions. Searches compare
 * digests first and read the rows' values when digests tie. Stored rows, value rows and key
 * prefixes are compared by one template fed with small accessors. Ids and digests must change
 * together, and a row whose values changed has to be looked up under the values it was indexed
 * with.
 */
#include "platform/dataset/sortindex.h"

#include "platform/dataset/collationkeys.h"
#include "platform/dataset/fieldvalue.h"
#include "platform/dataset/rowstore.h"

#include "platform/core/currency.h"

#include <QCollatorSortKey>
#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace dataset {

namespace {

// Row accessors for SortIndex::compareWith.
struct Given {   // a whole row's values
    // Held by reference, as in InKeyOrder: the accessor must not outlive the vector it was made
    // from.
    const QVector<QVariant> &values;
    const QVariant &operator()(int, int col) const { return values[col]; }
};
struct InKeyOrder {   // a key prefix
    const QVector<QVariant> &values;
    // Indexed by key position, not by store column: for key columns {4, 1}, the first prefix value
    // belongs to column 4.
    const QVariant &operator()(int i, int) const { return values[i]; }
};
struct Stored {   // a row of the store
    const RowStore *store;
    quint32 id;
    QVariant operator()(int, int col) const { return store->value(id, col); }
};

} // namespace

// The type of the first key column alone decides whether digests are kept, so the store must know
// its columns before an index is made.
SortIndex::SortIndex(const RowStore *store, IndexKey key) : m_store(store), m_key(std::move(key))
{
    if (!m_key.columns.isEmpty()) {
        const FieldType t = m_store->columns()[m_key.columns[0]].type;
        m_digests = !fieldvalue::isText(t) && t != FieldType::Blob;
        // Text gets digests only if the store supplies collation keys. The pointer may be null,
        // and searches then compare through the collator.
        if (fieldvalue::isText(t)) {
            m_textKeys = m_store->collationKeys(m_key.caseInsensitive);
            m_digests = m_textKeys != nullptr;
        }
        m_exact = t == FieldType::Smallint || t == FieldType::Integer || t == FieldType::Date || t == FieldType::Time ||
                  t == FieldType::Boolean;
    }
}

// Maps a value of the first key column to a number that follows the index order. The variant's
// memory is read as the field's C++ type without conversion, so it must hold that very type, for
// example int for Smallint and Integer. Callers test m_digests first, which is false for an index
// without key columns.
quint64 SortIndex::digestOf(const QVariant &v) const
{
    // NULL is 0; values start at 1. Wide values lose their lowest bit,
    // which only makes more digests equal.
    quint64 d = 0;
    if (v.isValid()) {
        // Flipping the sign bit turns signed order into unsigned order, and the shift makes room
        // for the + 1. The lowest value gives 1, zero gives 2^62 + 1 and the highest gives 2^63.
        auto wide = [](qint64 x) { return ((quint64(x) ^ (quint64(1) << 63)) >> 1) + 1; };
        switch (m_store->columns()[m_key.columns[0]].type) {
        case FieldType::Smallint:
        // Adding 2^31 makes the int range start at 0: -2147483648 becomes 1 and -5 becomes
        // 2147483644.
        case FieldType::Integer: d = quint64(qint64(*static_cast<const int *>(v.constData())) + (qint64(1) << 31)) + 1; break;
        case FieldType::Largeint: d = wide(*static_cast<const qint64 *>(v.constData())); break;
        case FieldType::Currency:
        case FieldType::BCD:
        case FieldType::FmtBCD: d = wide(static_cast<const core::Currency *>(v.constData())->raw()); break;
        case FieldType::Float: {
            double x = *static_cast<const double *>(v.constData());
            if (x == 0)
                x = 0;   // -0.0 equals 0.0
            else if (std::isnan(x))
                x = std::numeric_limits<double>::quiet_NaN();   // above +inf, as fieldvalue::compare has it
            quint64 bits = 0;
            std::memcpy(&bits, &x, sizeof bits);
            // A double is stored as sign and magnitude. Negative ones are inverted, so that a
            // larger magnitude sorts lower; the others get the top bit set and land above them.
            // 1.0 goes from 0x3FF0... to 0xBFF0..., -1.0 from 0xBFF0... to 0x400F....
            bits = (bits & (quint64(1) << 63)) ? ~bits : (bits | (quint64(1) << 63));
            d = (bits >> 1) + 1;
            break;
        }
        case FieldType::Date: d = wide(static_cast<const QDate *>(v.constData())->toJulianDay()); break;
        case FieldType::Time: d = quint64(static_cast<const QTime *>(v.constData())->msecsSinceStartOfDay()) + 1; break;
        case FieldType::DateTime: d = wide(static_cast<const QDateTime *>(v.constData())->toMSecsSinceEpoch()); break;
        case FieldType::Boolean: d = *static_cast<const bool *>(v.constData()) ? 2 : 1; break;
        case FieldType::String:
        case FieldType::Memo: d = m_textKeys ? m_textKeys->digest(*static_cast<const QString *>(v.constData())) : 0; break;
        default: d = 0; break;
        }
    }
    // The complement reverses the order, so searches need no direction test. NULL turns from 0
    // into the highest number and goes last.
    return m_key.descending ? ~d : d;
}

// Finds the boundary between the entries left of the probe and the rest; the result is size() when
// all of them lie left. The entries must split that way under digest and `below` together, or the
// halving would miss the boundary. Without digests the passed digest is ignored and `below` is
// asked at each step.
template <typename Below>
int SortIndex::search(quint64 digest, bool upper, Below below) const
{
    // lower: first entry not below the probe; upper: first entry above it.
    int lo = 0, hi = int(m_ids.size());
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        bool goRight;
        if (m_digests && m_digest[size_t(mid)] != digest)
            goRight = m_digest[size_t(mid)] < digest;
        else
            goRight = below(m_ids[size_t(mid)], upper);
        if (goRight)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// The first unequal column decides. A descending index flips the sign of the comparison but not
// the tie rules of the callers, so rows with equal keys stay in ascending default order there too.
template <typename A, typename B>
int SortIndex::compareWith(const A &a, const B &b, int count) const
{
    const QCollator &coll = m_store->collator(m_key.caseInsensitive);
    for (int i = 0; i < count; ++i) {
        const int col = m_key.columns[i];
        const FieldType type = m_store->columns()[col].type;
        const int c = fieldvalue::compare(a(i, col), b(i, col), type, fieldvalue::isText(type) ? &coll : nullptr,
                                          m_key.caseInsensitive);
        if (c != 0)
            return m_key.descending ? -c : c;
    }
    return 0;
}

int SortIndex::compareKeys(const QVector<QVariant> &a, const QVector<QVariant> &b, int n) const
{
    // An n beyond the number of key columns is cut down to it.
    const int count = n < 0 ? int(m_key.columns.size()) : std::min(n, int(m_key.columns.size()));
    return compareWith(Given{a}, Given{b}, count);
}

int SortIndex::compareRows(quint32 a, quint32 b) const
{
    return compareWith(Stored{m_store, a}, Stored{m_store, b}, int(m_key.columns.size()));
}

// A short prefix equals every row that starts with it: with two key columns the prefix {7} gives 0
// for (7, 1) and for (7, 9). This lets the two bounds enclose a whole group.
int SortIndex::comparePrefix(const QVector<QVariant> &row, const QVector<QVariant> &prefix) const
{
    return compareWith(Given{row}, InKeyOrder{prefix}, std::min(int(prefix.size()), int(m_key.columns.size())));
}

int SortIndex::comparePrefix(quint32 id, const QVector<QVariant> &prefix) const
{
    return compareWith(Stored{m_store, id}, InKeyOrder{prefix}, std::min(int(prefix.size()), int(m_key.columns.size())));
}

int SortIndex::compareEntry(const QVector<QVariant> &values, qint64 order, quint32 id, quint32 other) const
{
    // A row equals only itself, whatever values it holds now: this finds
    // a row's old place after its values changed.
    if (id == other)
        return 0;
    // One side comes from `values`, the other from the store, so the other rows must still hold
    // what they were indexed under.
    const int c = compareWith(Given{values}, Stored{m_store, other}, int(m_key.columns.size()));
    if (c != 0)
        return c;
    const qint64 otherOrder = m_store->order(other);
    if (order != otherOrder)
        return order < otherOrder ? -1 : 1;
    // The ids differ here, so two different rows never compare as equal and a row has one definite
    // place.
    return id < other ? -1 : 1;
}

// The order of compareEntry for two rows as the store holds them now.
bool SortIndex::less(quint32 a, quint32 b) const
{
    if (a == b)
        return false;
    const int c = compareRows(a, b);
    if (c != 0)
        return c < 0;
    const qint64 oa = m_store->order(a), ob = m_store->order(b);
    return oa != ob ? oa < ob : a < b;
}

// `defaultOrder` must already be sorted by default order and then id: the sorts are stable and
// leave ties as they come, and later searches expect them that way. Ids index the scratch arrays,
// so they must be below rowSlots().
void SortIndex::build(const std::vector<quint32> &defaultOrder)
{
    m_ids = defaultOrder;
    m_digest.clear();
    if (m_key.columns.isEmpty())
        return;
    const int first = m_key.columns[0];
    if (m_textKeys) {
        // Collation keys of the first column are made once per row; the
        // sort compares their bytes, and the index keeps their heads.
        // A text's key starts with a 1 byte, so NULL (empty) sorts first.
        std::vector<QByteArray> keys(m_store->rowSlots());
        QByteArray buffer;
        for (quint32 id : m_ids) {
            const QVariant v = m_store->value(id, first);
            if (v.isValid()) {
                m_textKeys->key(*static_cast<const QString *>(v.constData()), buffer);
                QByteArray &k = keys[id];
                k.reserve(buffer.size() + 1);
                k.append('\x01');
                k.append(buffer);
            }
        }
        std::stable_sort(m_ids.begin(), m_ids.end(), [&](quint32 a, quint32 b) {
            const int c = keys[a].compare(keys[b]);
            if (c != 0)
                return m_key.descending ? c > 0 : c < 0;
            // Equal bytes leave the decision to the whole key, further columns included.
            return compareRows(a, b) < 0;
        });
        m_digest.reserve(m_ids.size());
        for (quint32 id : m_ids) {
            const QByteArray &k = keys[id];
            // The leading 1 byte is cut off, so that the digest matches the one digestOf() makes
            // for the same text; otherwise searches would go astray.
            const quint64 d = k.isEmpty() ? 0 : CollationKeys::digestOf(QByteArrayView(k).sliced(1));
            m_digest.push_back(m_key.descending ? ~d : d);
        }
    } else if (fieldvalue::isText(m_store->columns()[first].type) && m_store->sortKeysAgree(m_key.caseInsensitive)) {
        // Collation keys of the first column are made once per row, so the
        // sort compares bytes instead of asking the collator each time.
        const QCollator &coll = m_store->collator(m_key.caseInsensitive);
        // Optional because QCollatorSortKey has no default constructor. An empty slot stands for
        // NULL.
        std::vector<std::optional<QCollatorSortKey>> keys(m_store->rowSlots());
        for (quint32 id : m_ids) {
            const QVariant v = m_store->value(id, first);
            if (v.isValid())
                keys[id].emplace(coll.sortKey(*static_cast<const QString *>(v.constData())));
        }
        std::stable_sort(m_ids.begin(), m_ids.end(), [&](quint32 a, quint32 b) {
            const auto &ka = keys[a], &kb = keys[b];
            // Two texts compare by key, two NULLs are equal, and a NULL is lower than a text.
            int c = ka.has_value() == kb.has_value() ? (ka ? ka->compare(*kb) : 0) : (ka ? 1 : -1);
            if (c != 0)
                return m_key.descending ? c > 0 : c < 0;
            return compareRows(a, b) < 0;
        });
    } else if (m_digests) {
        // The digests decide most comparisons without reading the rows; for
        // one exact column they decide all of them.
        std::vector<quint64> digests(m_store->rowSlots());
        for (quint32 id : m_ids)
            digests[id] = digestOf(m_store->value(id, first));
        const bool decisive = m_exact && m_key.columns.size() == 1;
        std::stable_sort(m_ids.begin(), m_ids.end(), [&](quint32 a, quint32 b) {
            // The direction is already in the digests, as digestOf() complements them for a
            // descending index.
            if (digests[a] != digests[b])
                return digests[a] < digests[b];
            return !decisive && compareRows(a, b) < 0;
        });
        // Filled after the sort, so that a position means the same row in both vectors.
        m_digest.reserve(m_ids.size());
        for (quint32 id : m_ids)
            m_digest.push_back(digests[id]);
    } else {
        std::stable_sort(m_ids.begin(), m_ids.end(), [this](quint32 a, quint32 b) {
            return compareRows(a, b) < 0;
        });
    }
}

// Passes the entries that come before the probe. A row's own entry compares as equal and is not
// passed, so for an indexed row the result is its present position.
int SortIndex::insertionPoint(const QVector<QVariant> &values, qint64 order, quint32 id) const
{
    const quint64 digest = m_digests ? digestOf(values[m_key.columns[0]]) : 0;
    return search(digest, false, [&](quint32 element, bool) { return compareEntry(values, order, id, element) > 0; });
}

// Another id at the insertion point means that the row is absent or was not indexed under these
// values.
int SortIndex::find(const QVector<QVariant> &values, qint64 order, quint32 id) const
{
    const int pos = insertionPoint(values, order, id);
    return pos < size() && m_ids[size_t(pos)] == id ? pos : -1;
}

// Works while the store holds the values the row was indexed under; after an edit the overload
// with the old values is needed.
int SortIndex::find(quint32 id) const
{
    return find(m_store->values(id), m_store->order(id), id);
}

// The row must be in the store first, as its values are read from there. Whether the id is already
// indexed is not tested.
int SortIndex::insert(quint32 id)
{
    const QVector<QVariant> values = m_store->values(id);
    const int pos = insertionPoint(values, m_store->order(id), id);
    m_ids.insert(m_ids.begin() + pos, id);
    if (m_digests)
        m_digest.insert(m_digest.begin() + pos, digestOf(values[m_key.columns[0]]));
    return pos;
}

int SortIndex::lowerBound(const QVector<QVariant> &prefix) const
{
    const quint64 digest = m_digests && !prefix.isEmpty() ? digestOf(prefix[0]) : 0;
    const bool useDigest = !prefix.isEmpty();
    if (!useDigest)
        return 0;
    if (m_exact && prefix.size() == 1)   // equal digests are equal keys: no row is read
        return search(digest, false, [](quint32, bool) { return false; });
    // Passes entries strictly below the prefix, while upperBound() passes equal ones too. For
    // first column values 3, 5, 5, 8 the prefix {5} gives 1 here and 3 there.
    return search(digest, false, [&](quint32 element, bool) { return comparePrefix(element, prefix) < 0; });
}

int SortIndex::upperBound(const QVector<QVariant> &prefix) const
{
    if (prefix.isEmpty())
        return size();
    const quint64 digest = m_digests ? digestOf(prefix[0]) : 0;
    if (m_exact && prefix.size() == 1)
        return search(digest, true, [](quint32, bool) { return true; });
    return search(digest, true, [&](quint32 element, bool) { return comparePrefix(element, prefix) <= 0; });
}

// `values` are in store column order and are first rearranged into key order. The walk starts at
// the first row with this key and goes past `self` at most, so long runs of equal keys cost
// nothing. The wider return type keeps -1 apart from the row ids.
qint64 SortIndex::findDuplicate(const QVector<QVariant> &values, quint32 self, bool hasSelf) const
{
    QVector<QVariant> prefix;
    prefix.reserve(m_key.columns.size());
    for (int col : m_key.columns)
        prefix.append(values[col]);
    for (int pos = lowerBound(prefix); pos < size(); ++pos) {
        const quint32 id = m_ids[size_t(pos)];
        if (comparePrefix(id, prefix) != 0)
            break;
        if (!hasSelf || id != self)
            return id;
    }
    return -1;
}

} // namespace dataset
