/*
 * Keeps one table's rows in parallel arrays addressed by row id, with a default-order index,
 * further sort indexes and a change log beside them. Rows come in through appendLoaded, and
 * finishLoad must follow before the indexes list them. An edit takes the old values, updates
 * indexes, stored values and log, and only then announces to the attached cursors, so they see a
 * finished state. The log keeps one entry per row with its net change, and kept originals let
 * revertRow undo it. Unique rules are tested by checkConstraints, which the edit methods do not
 * call.
 */
#include "platform/dataset/rowstore.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/collationkeys.h"
#include "platform/dataset/databaseerror.h"
#include "platform/dataset/fieldvalue.h"

#include <QCollatorSortKey>
#include <QLocale>
#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

namespace dataset {

namespace {

// Gap between the default orders of neighbouring rows, 1048576. An inserted row takes the
// midpoint, so 20 inserts in front of the same row fit before orderBefore has to renumber.
constexpr qint64 OrderStep = qint64(1) << 20;

// Atomic, so stores created on different threads still get different serials.
std::atomic<quint64> nextSerial{1};

[[noreturn]] void keyViolation()
{
    throw DatabaseError(QStringLiteral("Key violation."));
}

QVector<QVariant> dataPart(const QVector<QVariant> &values, int n)
{
    return values.mid(0, n);
}

bool keyHasNull(const IndexKey &key, const QVector<QVariant> &values)
{
    for (int col : key.columns)
        if (!values[col].isValid())
            return true;
    return false;
}

} // namespace

bool RowStore::holdsNullKey(quint32 id, const IndexKey &key) const
{
    for (int col : key.columns)
        if (!value(id, col).isValid())
            return true;
    return false;
}

// m_layout is built from the member m_columns because the parameter has been moved from by then;
// this relies on m_columns being declared before m_layout.
RowStore::RowStore(QVector<FieldDef> columns, int dataColumns)
    : m_serial(nextSerial.fetch_add(1)), m_columns(std::move(columns)), m_dataColumns(dataColumns), m_layout(m_columns),
      m_collatorCS(QLocale()), m_collatorCI(QLocale())
{
    m_collatorCS.setCaseSensitivity(Qt::CaseSensitive);
    m_collatorCI.setCaseSensitivity(Qt::CaseInsensitive);
    // Checked once per locale and case rule on a few texts.
    auto agree = [](const QCollator &c) {
        // The answers are shared by all stores, and the lock is held while probing, so stores
        // created at once test a locale only once.
        static std::mutex mutex;
        static std::map<QString, bool> known;
        const QString id = c.locale().name() + (c.caseSensitivity() == Qt::CaseInsensitive ? QStringLiteral("/ci") : QString());
        std::lock_guard lock(mutex);
        auto it = known.find(id);
        if (it != known.end())
            return it->second;
        static const char *const probes[] = {"a", "B", "b", "A", "ab", "Ab", "\xc3\xa4", "z", "a b", "a-b"};
        bool ok = true;
        for (const char *x : probes)
            for (const char *y : probes) {
                const QString sx = QString::fromUtf8(x), sy = QString::fromUtf8(y);
                const int a = c.compare(sx, sy), b = c.sortKey(sx).compare(c.sortKey(sy));
                if ((a < 0) != (b < 0) || (a > 0) != (b > 0))
                    ok = false;
            }
        known.emplace(id, ok);
        return ok;
    };
    m_keysAgreeCS = agree(m_collatorCS);
    m_keysAgreeCI = agree(m_collatorCI);
    m_keysCS = CollationKeys::forLocale(m_collatorCS.locale(), false);
    m_keysCI = CollationKeys::forLocale(m_collatorCI.locale(), true);
    m_defaultIndex = std::make_unique<SortIndex>(this, IndexKey{});
}

RowStore::~RowStore() = default;

int RowStore::columnOf(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Finds an index by its key or builds one from the live rows in default order. Later edits
// maintain it. Each index lives behind its own pointer, so the address held in a Constraint stays
// valid when m_indexes grows.
SortIndex *RowStore::index(const IndexKey &key)
{
    if (key.columns.isEmpty())
        return m_defaultIndex.get();
    for (const auto &ix : m_indexes)
        if (ix->key() == key)
            return ix.get();
    auto ix = std::make_unique<SortIndex>(this, key);
    ix->build(m_defaultIndex->ids());
    m_indexes.push_back(std::move(ix));
    return m_indexes.back().get();
}

void RowStore::addConstraint(const QString &name, const IndexKey &key, bool nullsDistinct, bool verify)
{
    if (key.columns.isEmpty())
        return;
    qsizetype at = -1;
    // One rule per key and NULL treatment: registering it again under another name reuses the
    // entry, which keeps its first name.
    for (qsizetype i = 0; i < m_constraints.size(); ++i)
        if (m_constraints[i].key == key && m_constraints[i].nullsDistinct == nullsDistinct)
            at = i;
    const bool added = at < 0;
    if (added) {
        m_constraints.append(Constraint{name, key, nullsDistinct, false, nullptr});
        at = m_constraints.size() - 1;
    }
    if (!verify || m_constraints[at].verified)
        return;
    if (const auto twice = firstDuplicate(key, nullsDistinct)) {
        // Only a rule added by this call is taken back; one registered earlier stays in force.
        if (added)
            m_constraints.removeAt(at);
        throw DatabaseError(QStringLiteral("Key violation in index %1: %2").arg(name, keyText(key, twice->first)));
    }
    m_constraints[at].index = index(key);
    m_constraints[at].verified = true;
}

std::optional<std::pair<quint32, quint32>> RowStore::firstDuplicate(const IndexKey &key, bool nullsDistinct)
{
    // Equal keys are neighbours in the index, the earlier row in default
    // order first.
    const SortIndex *ix = index(key);
    for (int pos = 1; pos < ix->size(); ++pos) {
        const quint32 a = ix->at(pos - 1);
        // Testing one of the two rows for NULL is enough, as their keys are equal here.
        if (ix->compareRows(a, ix->at(pos)) == 0 && !(nullsDistinct && holdsNullKey(a, key)))
            return std::pair{ix->at(pos - 1), ix->at(pos)};
    }
    return std::nullopt;
}

QString RowStore::keyText(const IndexKey &key, quint32 id) const
{
    QStringList parts;
    for (int col : key.columns) {
        const QVariant v = value(id, col);
        const FieldType type = m_columns[col].type;
        QString text = !v.isValid() ? QStringLiteral("NULL") : fieldvalue::toText(v, type);
        // The text is cut to 60 characters before its quotes are doubled, so no doubled pair is
        // split: O'Neil becomes 'O''Neil'.
        if (v.isValid() && fieldvalue::isText(type))
            text = QLatin1Char('\'') + text.left(60).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
        parts << m_columns[col].name + QStringLiteral(" = ") + text;
    }
    return parts.join(QStringLiteral(", "));
}

int RowStore::loadedOrdinal(quint32 id) const
{
    // Loading gave every packet row one row id, except that a modified
    // row's original and new values (two packet rows) share one.
    int ordinal = 0;
    // With row 0 plain and row 1 modified, row 1 gives 1 + 2 = 3, the packet row with its new
    // values. The walk starts at 0, so the cost grows with the id.
    for (quint32 i = 0; i <= id; ++i)
        ordinal += logKind(i) == Modified ? 2 : 1;
    return ordinal;
}

bool RowStore::hasConstraint(const QString &name) const
{
    for (const Constraint &c : m_constraints)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Tests proposed values before they are stored. With hasSelf the row being edited is left out, so
// it does not collide with its own key.
void RowStore::checkConstraints(const QVector<QVariant> &values, quint32 self, bool hasSelf)
{
    for (Constraint &c : m_constraints) {
        if (c.nullsDistinct && keyHasNull(c.key, values))
            continue;
        if (!c.index)
            c.index = index(c.key);
        if (c.index->findDuplicate(values, self, hasSelf) >= 0)
            keyViolation();
    }
}

QVector<QVariant> RowStore::original(quint32 id) const
{
    const auto it = m_originals.find(id);
    return it == m_originals.end() ? QVector<QVariant>() : it->second.values(m_layout);
}

quint32 RowStore::appendLoaded(QVector<QVariant> values)
{
    // The next id is the number of slots, so the values, order and state arrays must grow
    // together.
    const quint32 id = quint32(m_state.size());
    m_values.emplace_back(m_layout, values);
    m_order.push_back(m_nextOrder);
    m_state.push_back(AliveBit | NotLogged);
    m_nextOrder += OrderStep;
    return id;
}

void RowStore::finishLoad()
{
    std::vector<quint32> ids;
    ids.reserve(m_state.size());
    for (quint32 id = 0; id < m_state.size(); ++id)
        if (isAlive(id))
            ids.push_back(id);
    m_defaultIndex->build(ids);
    // The default index is built first because the others take their row list from it.
    for (auto &ix : m_indexes)
        ix->build(m_defaultIndex->ids());
}

void RowStore::indexInsert(quint32 id)
{
    m_defaultIndex->insert(id);
    for (auto &ix : m_indexes)
        ix->insert(id);
}

// The values must be those the row was indexed under: each index is searched by them, with default
// order and id telling equal keys apart.
void RowStore::indexRemove(quint32 id, const QVector<QVariant> &values)
{
    const qint64 order = m_order[id];
    auto removeFrom = [&](SortIndex &ix) {
        const int pos = ix.find(values, order, id);
        Q_ASSERT(pos >= 0);
        if (pos >= 0)
            ix.removeAt(pos);
    };
    removeFrom(*m_defaultIndex);
    for (auto &ix : m_indexes)
        removeFrom(*ix);
}

void RowStore::setLogged(quint32 id, LogKind kind)
{
    // A row already logged keeps its sequence number when its kind changes, so its place in the
    // log is that of its first change. m_log and m_logSeq map in opposite directions and are
    // filled and erased in pairs.
    if (m_logSeq.find(id) == m_logSeq.end()) {
        const quint64 seq = m_nextSeq++;
        m_logSeq.emplace(id, seq);
        m_log.emplace(seq, id);
    }
    setLogKind(id, kind);
}

// Also forgets the original values, so a caller that needs them has to fetch them first.
void RowStore::unlog(quint32 id)
{
    if (const auto it = m_logSeq.find(id); it != m_logSeq.end()) {
        m_log.erase(it->second);
        m_logSeq.erase(it);
    }
    setLogKind(id, NotLogged);
    m_originals.erase(id);
}

// Returns an order between the row and its live predecessor: between 0 and 1048576 it gives
// 524288. The first row has no predecessor, so one two steps lower is assumed and the new row
// lands one step in front. When no whole number is left between them, the orders are renumbered
// and the second attempt succeeds.
qint64 RowStore::orderBefore(quint32 next)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int pos = m_defaultIndex->find(next);
        const qint64 nextOrder = m_order[next];
        const qint64 prevOrder = pos > 0 ? m_order[m_defaultIndex->at(pos - 1)] : nextOrder - 2 * OrderStep;
        if (nextOrder - prevOrder >= 2)
            return prevOrder + (nextOrder - prevOrder) / 2;
        renumber();
    }
    return m_nextOrder;   // not reached: renumbering leaves OrderStep gaps
}

void RowStore::renumber()
{
    // Keeps the relative order, so every index stays sorted.
    std::vector<quint32> all;
    all.reserve(m_order.size());
    // Dead rows are renumbered too, so a deleted row that is reverted returns to its old place.
    for (quint32 id = 0; id < m_order.size(); ++id)
        all.push_back(id);
    std::stable_sort(all.begin(), all.end(), [this](quint32 a, quint32 b) { return m_order[a] < m_order[b]; });
    qint64 order = 0;
    for (quint32 id : all) {
        m_order[id] = order;
        order += OrderStep;
    }
    m_nextOrder = order;
}

quint32 RowStore::insertRow(QVector<QVariant> values, const quint32 *before, ClientDataSet *source)
{
    qint64 order;
    if (before && isAlive(*before)) {
        order = orderBefore(*before);
    } else {
        order = m_nextOrder;
        m_nextOrder += OrderStep;
    }
    const quint32 id = quint32(m_state.size());
    m_values.emplace_back(m_layout, values);
    m_order.push_back(order);
    m_state.push_back(AliveBit | NotLogged);
    setLogged(id, Inserted);
    indexInsert(id);
    announceInserted(id, source);
    return id;
}

void RowStore::modifyRow(quint32 id, QVector<QVariant> values, ClientDataSet *source)
{
    QVector<QVariant> old = this->values(id);
    // Only indexes whose key changed move; the others keep the row where it is.
    std::vector<SortIndex *> moved;
    for (auto &ix : m_indexes)
        if (ix->compareKeys(old, values) != 0)
            moved.push_back(ix.get());
    // Removal happens while the store still holds the old values, insertion after the new ones are
    // in; otherwise a search would meet the row under a key that does not fit its position. The
    // default index is left alone because the row's order does not change.
    for (SortIndex *ix : moved) {
        const int pos = ix->find(old, m_order[id], id);
        if (pos >= 0)
            ix->removeAt(pos);
    }
    m_values[id] = PackedRow(m_layout, values);
    for (SortIndex *ix : moved)
        ix->insert(id);
    // Only the first change saves an original. An inserted row stays Inserted, and a row modified
    // twice keeps the original from before the first edit.
    if (logKind(id) == NotLogged) {
        setOriginal(id, old);
        setLogged(id, Modified);
    }
    announceUpdated(id, old, source);
}

void RowStore::deleteRow(quint32 id, ClientDataSet *source)
{
    const QVector<QVariant> old = values(id);
    indexRemove(id, old);
    setAlive(id, false);
    switch (logKind(id)) {
    // The insert and the delete cancel out, so nothing is left to log.
    case Inserted:
        unlog(id);
        m_values[id] = PackedRow();
        break;
    // The original saved at the first edit stays, since changeFor and revertRow need those values
    // and not the edited ones.
    case Modified:
        setLogKind(id, Deleted);
        break;
    case NotLogged:
        setOriginal(id, old);
        setLogged(id, Deleted);
        break;
    case Deleted:
        break;
    }
    announceRemoved(id, old, source);
}

void RowStore::clearRows(ClientDataSet *source)
{
    // Row ids are not reused, so old bookmarks stay invalid.
    for (quint32 id = 0; id < m_state.size(); ++id) {
        m_values[id] = PackedRow();
        m_state[id] = NotLogged;
    }
    m_originals.clear();
    m_logSeq.clear();
    m_log.clear();
    m_defaultIndex->clear();
    for (auto &ix : m_indexes)
        ix->clear();
    announceReset(source);
}

std::vector<quint32> RowStore::logOrder() const
{
    std::vector<quint32> out;
    out.reserve(m_log.size());
    for (const auto &entry : m_log)
        out.push_back(entry.second);
    return out;
}

Change RowStore::changeFor(quint32 id) const
{
    const LogKind log = logKind(id);
    Change c;
    switch (log) {
    case Inserted:
        c.kind = UpdateKind::Insert;
        c.newValues = dataPart(values(id), m_dataColumns);
        break;
    case Deleted:
        c.kind = UpdateKind::Delete;
        c.oldValues = dataPart(original(id), m_dataColumns);
        break;
    case Modified:
    // A row without a log entry is described as a Modify with equal old and new values and no
    // field marked as changed.
    case NotLogged:
        c.kind = UpdateKind::Modify;
        c.newValues = dataPart(values(id), m_dataColumns);
        c.oldValues = log == Modified ? dataPart(original(id), m_dataColumns) : c.newValues;
        c.changed.resize(m_dataColumns);
        for (int i = 0; i < m_dataColumns; ++i)
            c.changed[i] = fieldvalue::compare(c.oldValues[i], c.newValues[i], m_columns[i].type) != 0;
        break;
    }
    return c;
}

void RowStore::replaceRow(quint32 id, QVector<QVariant> values, bool alive, LogKind log, QVector<QVariant> original,
                          ClientDataSet *source)
{
    const bool wasAlive = isAlive(id);
    const QVector<QVariant> old = this->values(id);
    if (wasAlive)
        indexRemove(id, old);
    m_values[id] = PackedRow(m_layout, values);
    setAlive(id, alive);
    if (log == NotLogged) {
        unlog(id);
    } else {
        setLogged(id, log);
        setOriginal(id, original);
    }
    if (alive)
        indexInsert(id);
    // The announcement follows from liveness before and after, so a revived row counts as
    // inserted. A row dead both times is not announced.
    if (wasAlive && alive)
        announceUpdated(id, old, source);
    else if (wasAlive)
        announceRemoved(id, old, source);
    else if (alive)
        announceInserted(id, source);
}

void RowStore::revertRow(quint32 id, ClientDataSet *source)
{
    switch (logKind(id)) {
    case NotLogged:
        return;
    case Inserted:
        replaceRow(id, {}, false, NotLogged, {}, source);
        return;
    case Modified:
    case Deleted: {
        // original() returns a fresh vector, so the values survive when unlog erases the stored
        // ones. A deleted row comes back under its old id and order.
        replaceRow(id, original(id), true, NotLogged, {}, source);
        return;
    }
    }
}

void RowStore::cancelAll(ClientDataSet *source)
{
    // Works on a copy because revertRow erases log entries, and runs from the newest entry to the
    // oldest.
    std::vector<quint32> ids = logOrder();
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
        revertRow(*it, source);
}

void RowStore::mergeAll()
{
    for (quint32 id : logOrder()) {
        unlog(id);
        // With its log entry gone nothing can revert the row, so the values of a dead one are
        // released.
        if (!isAlive(id))
            m_values[id] = PackedRow();
    }
    m_changedSinceLoad = true;
}

void RowStore::acceptApplied(const std::vector<quint32> &ids)
{
    for (quint32 id : ids) {
        unlog(id);
        if (!isAlive(id))
            m_values[id] = PackedRow();
    }
}

// The first cursor to attach computes the internal columns; when it detaches, the role passes to
// the one attached longest.
void RowStore::attach(ClientDataSet *cursor)
{
    cursors.push_back(cursor);
    if (!calcOwner)
        calcOwner = cursor;
}

void RowStore::detach(ClientDataSet *cursor)
{
    cursors.erase(std::remove(cursors.begin(), cursors.end(), cursor), cursors.end());
    if (calcOwner == cursor)
        calcOwner = cursors.empty() ? nullptr : cursors.front();
}

void RowStore::announceInserted(quint32 id, ClientDataSet *source)
{
    // The loop runs over a copy, so a cursor attaching or detaching during a callback does not
    // invalidate the iteration.
    const auto list = cursors;
    for (ClientDataSet *c : list)
        c->rowInserted(id, c == source);
}

void RowStore::announceUpdated(quint32 id, const QVector<QVariant> &old, ClientDataSet *source)
{
    // The old values travel along because the store already holds the new ones.
    const auto list = cursors;
    for (ClientDataSet *c : list)
        c->rowUpdated(id, old, c == source);
}

void RowStore::announceRemoved(quint32 id, const QVector<QVariant> &old, ClientDataSet *source)
{
    const auto list = cursors;
    for (ClientDataSet *c : list)
        c->rowRemoved(id, old, c == source);
}

void RowStore::announceReset(ClientDataSet *source)
{
    const auto list = cursors;
    for (ClientDataSet *c : list)
        c->storeReset(c == source);
}

// ---- packets

std::shared_ptr<RowStore> RowStore::fromPacket(const DataPacket &packet, const QVector<FieldDef> &extraColumns)
{
    QVector<FieldDef> columns = packet.fields;
    columns += extraColumns;
    auto store = std::make_shared<RowStore>(columns, int(packet.fields.size()));
    store->primaryKey = packet.primaryKey;
    store->sourceIndexes = packet.indexes;
    store->lcid = packet.lcid;

    const int dataCols = int(packet.fields.size());
    const int allCols = int(columns.size());
    const FieldDef *defs = packet.fields.constData();
    // A row whose values all have their columns' types already is shared
    // with the packet: what a provider or a file reader delivers is taken
    // as it is, with neither a copy nor a conversion per value.
    auto canonical = [&](const QVector<QVariant> &in) {
        const QVariant *v = in.constData();
        if (in.size() == allCols) {
            bool ready = true;
            for (int i = 0; i < dataCols && ready; ++i)
                ready = fieldvalue::isCanonical(v[i], defs[i].type);
            if (ready)
                return in;
        }
        QVector<QVariant> out(allCols);
        for (int i = 0; i < dataCols && i < in.size(); ++i)
            out[i] = fieldvalue::isCanonical(v[i], defs[i].type)
                ? v[i]
                : fieldvalue::convert(v[i], defs[i].type, 0, defs[i].name);
        return out;
    };
    store->m_values.reserve(size_t(packet.rows.size()));
    store->m_order.reserve(size_t(packet.rows.size()));
    store->m_state.reserve(size_t(packet.rows.size()));

    std::vector<qint64> ordinalToId(size_t(packet.rows.size()) + 1, -1);
    std::vector<quint32> logged;
    const int n = int(packet.rows.size());
    for (int i = 0; i < n; ++i) {
        const PacketRow &pr = packet.rows[i];
        const int state = pr.rowState;
        // An original directly followed by a modified row is one row in two parts and takes one
        // id.
        if (state == rsOriginal && i + 1 < n && packet.rows[i + 1].rowState == rsModified) {
            const PacketRow &mod = packet.rows[i + 1];
            QVector<QVariant> original = canonical(pr.values);
            QVector<QVariant> current = original;
            const QVector<QVariant> changes = canonical(mod.values);
            for (int c = 0; c < dataCols; ++c) {
                // The second part holds only the changed fields. Flags let a change to NULL count;
                // without them only non-NULL values do. Original (1, a) with changes (NULL, b) and
                // flags (false, true) gives (1, b).
                const bool changed = c < mod.changed.size() ? mod.changed[c] : changes[c].isValid();
                if (changed)
                    current[c] = changes[c];
            }
            const quint32 id = store->appendLoaded(std::move(current));
            store->setOriginal(id, original);
            // Only the kind is set here; the log position waits until the packet's own log order
            // is read below.
            store->setLogKind(id, Modified);
            // Both packet rows lead to the same id, so a log entry may name either.
            ordinalToId[size_t(i) + 1] = id;
            ordinalToId[size_t(i) + 2] = id;
            logged.push_back(id);
            ++i;
            continue;
        }
        const QVector<QVariant> values = canonical(pr.values);
        const quint32 id = store->appendLoaded(values);
        ordinalToId[size_t(i) + 1] = id;
        if (state & rsDeleted) {
            // The values of a deleted row are also its original, which revertRow restores.
            store->setAlive(id, false);
            store->setOriginal(id, values);
            store->setLogKind(id, Deleted);
            logged.push_back(id);
        } else if (state & rsInserted) {
            store->setLogKind(id, Inserted);
            logged.push_back(id);
        }
    }
    // The log order of the packet first, then any logged row it left out.
    auto sequence = [&](quint32 id) {
        // A row named twice keeps its first place, and an entry for a row that is not logged is
        // passed over.
        if (store->logKind(id) != NotLogged && store->m_logSeq.find(id) == store->m_logSeq.end())
            store->setLogged(id, store->logKind(id));
    };
    for (const DataPacket::LogEntry &e : packet.changeLog)
        if (e.row > 0 && e.row <= n && ordinalToId[size_t(e.row)] >= 0)
            sequence(quint32(ordinalToId[size_t(e.row)]));
    for (quint32 id : logged)
        sequence(id);
    // Comes last because the indexes may take in only the rows still alive after all states are
    // read.
    store->finishLoad();
    return store;
}

DataPacket RowStore::toPacket() const
{
    DataPacket p;
    p.fields = m_columns.mid(0, m_dataColumns);
    p.primaryKey = primaryKey;
    p.indexes = sourceIndexes;
    p.lcid = lcid;

    std::vector<quint32> ids;
    ids.reserve(m_state.size());
    // Deleted rows still in the log are written too; dead rows without an entry are left out.
    for (quint32 id = 0; id < m_state.size(); ++id)
        if (isAlive(id) || logKind(id) == Deleted)
            ids.push_back(id);
    // Ids do not give the order, since a row inserted in the middle has a higher id than those
    // after it.
    std::sort(ids.begin(), ids.end(), [this](quint32 a, quint32 b) { return m_order[a] < m_order[b]; });

    std::vector<int> rowOrdinal(m_state.size(), 0), originalOrdinal(m_state.size(), 0);
    p.rows.reserve(qsizetype(ids.size()));
    for (quint32 id : ids) {
        PacketRow pr;
        switch (logKind(id)) {
        case NotLogged:
            pr.values = dataPart(values(id), m_dataColumns);
            break;
        case Inserted:
            pr.values = dataPart(values(id), m_dataColumns);
            pr.rowState = rsInserted;
            break;
        case Deleted:
            pr.values = dataPart(original(id), m_dataColumns);
            pr.rowState = rsDeleted;
            break;
        case Modified: {
            const QVector<QVariant> current = values(id), before = original(id);
            PacketRow orig;
            orig.values = dataPart(before, m_dataColumns);
            orig.rowState = rsOriginal;
            p.rows.append(orig);
            originalOrdinal[id] = int(p.rows.size());
            pr.rowState = rsModified;
            pr.values.resize(m_dataColumns);
            pr.changed.resize(m_dataColumns);
            for (int c = 0; c < m_dataColumns; ++c) {
                const bool changed = fieldvalue::compare(before[c], current[c], m_columns[c].type) != 0;
                // Unchanged fields stay NULL in this row, so the flag is what tells a change to
                // NULL from no change when fromPacket reads it.
                pr.changed[c] = changed;
                if (changed)
                    pr.values[c] = current[c];
            }
            break;
        }
        }
        p.rows.append(pr);
        rowOrdinal[id] = int(p.rows.size());
    }
    // Runs after the rows are written, when their 1-based numbers are known. A modified row with
    // one plain row ahead of it gets original 2 and row 3.
    for (const auto &entry : m_log) {
        const quint32 id = entry.second;
        const LogKind log = logKind(id);
        DataPacket::LogEntry e;
        e.row = rowOrdinal[id];
        e.original = log == Modified ? originalOrdinal[id] : 0;
        e.state = log == Inserted ? rsInserted : log == Deleted ? rsDeleted : rsModified;
        p.changeLog.append(e);
    }
    return p;
}

} // namespace dataset
