#pragma once

#include "platform/dataset/datapacket.h"
#include "platform/dataset/packedrow.h"
#include "platform/dataset/sortindex.h"

#include <QCollator>
#include <QStringList>
#include <QVector>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dataset {

class ClientDataSet;
class CollationKeys;

// The rows of one table in memory, shared by a dataset and its clones:
// values, default order, change log, maintained indexes and the unique
// constraints. Row ids are stable for the store's lifetime (bookmarks);
// a deleted row stays as a tombstone while the change log needs its
// original values. Every change is announced to the attached cursors.
class RowStore {
public:
    enum LogKind : quint8 { NotLogged = 0, Inserted = 1, Modified = 2, Deleted = 3 };

    // A unique rule over the rows. Its index is built when the first
    // check needs it, so opening a table costs no sorting.
    struct Constraint {
        QString name;
        IndexKey key;
        bool nullsDistinct = false;   // a key with a NULL in it is never a duplicate
        bool verified = false;        // the rows were checked when the rule was added
        SortIndex *index = nullptr;
    };

    RowStore(QVector<FieldDef> columns, int dataColumns);
    ~RowStore();
    RowStore(const RowStore &) = delete;
    RowStore &operator=(const RowStore &) = delete;

    quint64 serial() const { return m_serial; }
    const QVector<FieldDef> &columns() const { return m_columns; }
    int dataColumnCount() const { return m_dataColumns; }
    int columnOf(const QString &name) const;                  // case-insensitive, -1 when absent

    // A row's values, made from its packed form on each call; a row that
    // holds none (an inserted row deleted again) reads as empty/NULL.
    QVariant value(quint32 id, int col) const { return m_values[id].value(m_layout, col); }
    QVector<QVariant> values(quint32 id) const { return m_values[id].values(m_layout); }
    // Modified/Deleted: the values as loaded or last merged; else empty.
    QVector<QVariant> original(quint32 id) const;
    qint64 order(quint32 id) const { return m_order[id]; }   // default order
    LogKind logKind(quint32 id) const { return LogKind(m_state[id] & LogMask); }
    bool isAlive(quint32 id) const { return id < m_state.size() && (m_state[id] & AliveBit); }
    quint32 rowSlots() const { return quint32(m_state.size()); }
    int liveCount() const { return m_defaultIndex->size(); }

    const QCollator &collator(bool caseInsensitive) const { return caseInsensitive ? m_collatorCI : m_collatorCS; }
    // Whether the collator's sort keys order texts exactly as its compare()
    // does (not so for Qt's case-insensitive C-locale collator).
    bool sortKeysAgree(bool caseInsensitive) const { return caseInsensitive ? m_keysAgreeCI : m_keysAgreeCS; }
    // Byte sort keys in the collator's order; nullptr when there are none.
    const CollationKeys *collationKeys(bool caseInsensitive) const { return caseInsensitive ? m_keysCI : m_keysCS; }

    // Indexes. The default order always exists; others are built on first use.
    SortIndex *defaultIndex() const { return m_defaultIndex.get(); }
    SortIndex *index(const IndexKey &key);
    // Registers a unique constraint. nullsDistinct: rows whose key holds a
    // NULL are exempt, as in a unique constraint of the server (a primary
    // key has no such rows). verify: raises "Key violation in index <name>:
    // <key>" when the rows already hold a duplicate (building the index
    // now, which later checks use); otherwise the rows are taken as their
    // source guarantees them and the index waits for the first check.
    void addConstraint(const QString &name, const IndexKey &key, bool nullsDistinct = false, bool verify = true);
    // Two live rows that hold one key of the rule, found by building its
    // index (kept for later use); nullopt when every key is unique.
    std::optional<std::pair<quint32, quint32>> firstDuplicate(const IndexKey &key, bool nullsDistinct);
    // "NAME = 'Acer', SIZE = 3": a row's key for messages.
    QString keyText(const IndexKey &key, quint32 id) const;
    bool hasConstraint(const QString &name) const;
    // Raises "Key violation." when another row holds the same key.
    void checkConstraints(const QVector<QVariant> &values, quint32 self, bool hasSelf);

    // Loading (no announcements, nothing logged).
    quint32 appendLoaded(QVector<QVariant> values);
    void finishLoad();

    // Edits, logged and announced. `source` is the cursor making the change.
    quint32 insertRow(QVector<QVariant> values, const quint32 *before, ClientDataSet *source);
    void modifyRow(quint32 id, QVector<QVariant> values, ClientDataSet *source);
    void deleteRow(quint32 id, ClientDataSet *source);
    void clearRows(ClientDataSet *source);                    // removes everything, log included

    // Change log.
    int changeCount() const { return int(m_log.size()); }
    std::vector<quint32> logOrder() const;
    Change changeFor(quint32 id) const;
    void revertRow(quint32 id, ClientDataSet *source);
    void cancelAll(ClientDataSet *source);
    void mergeAll();
    void acceptApplied(const std::vector<quint32> &ids);      // applied to the store: merged
    // Replaces a row's values and log state (reconcile refresh/merge/correct).
    void replaceRow(quint32 id, QVector<QVariant> values, bool alive, LogKind log,
                    QVector<QVariant> original, ClientDataSet *source);
    bool changedSinceLoad() const { return m_changedSinceLoad; }
    void setChangedSinceLoad(bool on) { m_changedSinceLoad = on; }

    // Packets: the whole table with its log; loading restores the log.
    // Values that already have their columns' types are packed as they
    // are, with no conversion.
    static std::shared_ptr<RowStore> fromPacket(const DataPacket &packet, const QVector<FieldDef> &extraColumns);
    DataPacket toPacket() const;

    // Load-time change (internal calculation of freshly loaded rows; the
    // rows are not indexed beyond the default order yet).
    void setLoadedValues(quint32 id, const QVector<QVariant> &values) { m_values[id] = PackedRow(m_layout, values); }
    // The 1-based packet row that holds a row's values, until the first
    // change after fromPacket.
    int loadedOrdinal(quint32 id) const;

    QStringList primaryKey;
    QVector<IndexDef> sourceIndexes;
    bool applying = false;             // an ApplyUpdates over this store is running   // indexes the packet brought
    int lcid = 1033;

    // Cursors over this store, and the one whose onCalcFields computes the
    // internally calculated columns.
    std::vector<ClientDataSet *> cursors;
    ClientDataSet *calcOwner = nullptr;
    void attach(ClientDataSet *cursor);
    void detach(ClientDataSet *cursor);

private:
    bool holdsNullKey(quint32 id, const IndexKey &key) const;
    void indexInsert(quint32 id);
    void indexRemove(quint32 id, const QVector<QVariant> &values);
    void setLogged(quint32 id, LogKind kind);
    void setLogKind(quint32 id, LogKind kind) { m_state[id] = quint8((m_state[id] & ~LogMask) | kind); }
    void setAlive(quint32 id, bool alive) { m_state[id] = quint8(alive ? m_state[id] | AliveBit : m_state[id] & ~AliveBit); }
    void unlog(quint32 id);
    void setOriginal(quint32 id, const QVector<QVariant> &values) { m_originals[id] = PackedRow(m_layout, values); }
    qint64 orderBefore(quint32 next);
    void renumber();
    void announceInserted(quint32 id, ClientDataSet *source);
    void announceUpdated(quint32 id, const QVector<QVariant> &old, ClientDataSet *source);
    void announceRemoved(quint32 id, const QVector<QVariant> &old, ClientDataSet *source);
    void announceReset(ClientDataSet *source);

    quint64 m_serial;
    QVector<FieldDef> m_columns;
    int m_dataColumns;
    // Per row: values, default order, log kind and liveness; the originals
    // and log positions only for the rows that have them.
    static constexpr quint8 LogMask = 3, AliveBit = 4;
    RowLayout m_layout;
    std::vector<PackedRow> m_values;
    std::vector<qint64> m_order;
    std::vector<quint8> m_state;
    std::unordered_map<quint32, PackedRow> m_originals;
    std::unordered_map<quint32, quint64> m_logSeq;
    std::unique_ptr<SortIndex> m_defaultIndex;
    std::vector<std::unique_ptr<SortIndex>> m_indexes;
    QVector<Constraint> m_constraints;
    std::map<quint64, quint32> m_log;
    quint64 m_nextSeq = 1;
    qint64 m_nextOrder = 0;
    bool m_changedSinceLoad = false;
    QCollator m_collatorCS;
    QCollator m_collatorCI;
    bool m_keysAgreeCS = false;
    bool m_keysAgreeCI = false;
    const CollationKeys *m_keysCS = nullptr;
    const CollationKeys *m_keysCI = nullptr;
};

} // namespace dataset
