// The change log, ApplyUpdates with reconcile, packets, files and clones
// of ClientDataSet.
#include "platform/dataset/clientdataset.h"

#include "platform/dataset/databaseerror.h"
#include "platform/dataset/datasource.h"
#include "platform/dataset/fieldvalue.h"
#include "platform/dataset/packetformat.h"
#include "platform/dataset/provider.h"
#include "platform/dataset/rowstore.h"

#include <memory>
#include <set>

namespace dataset {

using Event = DataSource::Event;

// ---------------------------------------------------------------- change log

int ClientDataSet::changeCount() const
{
    // m_store answers first and m_kept stands in when there is none; with neither there is no log,
    // so the count is 0.
    if (m_store)
        return m_store->changeCount();
    return m_kept ? m_kept->changeCount() : 0;
}

bool ClientDataSet::changedSinceLoad() const
{
    if (m_store)
        return m_store->changedSinceLoad();
    return m_kept && m_kept->changedSinceLoad();
}

void ClientDataSet::mergeChangeLog()
{
    checkActive();
    checkBrowseMode();
    m_store->mergeAll();
}

void ClientDataSet::cancelUpdates()
{
    // The edit in progress is dropped before the log is undone. The row m_current named may not
    // survive cancelAll, so the position is settled again before anyone is notified.
    checkActive();
    cancel();
    m_store->cancelAll(this);
    fixPosition(m_current, nullptr);
    notify(int(Event::DataSet));
}

void ClientDataSet::revertRecord()
{
    checkActive();
    cancel();
    // Without a current row only the pending edit is cancelled; the log is left alone and nobody
    // is notified.
    if (m_pos < 0)
        return;
    m_store->revertRow(m_current, this);
    notify(int(Event::DataSet));
}

UpdateStatus ClientDataSet::updateStatus() const
{
    // A row still being inserted is reported from the dataset's state, before the log is asked
    // about m_current.
    if (m_state == dsInsert)
        return UpdateStatus::Inserted;
    if (!m_store || m_pos < 0)
        return UpdateStatus::Unmodified;
    switch (m_store->logKind(m_current)) {
    case RowStore::Inserted: return UpdateStatus::Inserted;
    case RowStore::Modified: return UpdateStatus::Modified;
    case RowStore::Deleted: return UpdateStatus::Deleted;
    case RowStore::NotLogged: break;
    }
    return UpdateStatus::Unmodified;
}

// Lists the changes in log order, the same order in which applyUpdates sends them. Without a store
// the list is empty.
QVector<Change> ClientDataSet::delta() const
{
    QVector<Change> out;
    const RowStore *store = m_store ? m_store.get() : m_kept.get();
    if (!store)
        return out;
    for (quint32 id : store->logOrder())
        out.append(store->changeFor(id));
    return out;
}

QStringList ClientDataSet::deltaFieldNames() const
{
    QStringList names;
    if (const RowStore *store = m_store ? m_store.get() : m_kept.get()) {
        const QVector<FieldDef> &columns = store->columns();
        // Stops at dataColumnCount(), the same cut applyUpdates makes for the provider's field
        // list, so columns after the data columns are not named.
        for (int c = 0; c < store->dataColumnCount(); ++c)
            names << columns[c].name;
    }
    return names;
}

// ---------------------------------------------------------------- apply

namespace {

// An error kept until the apply bracket is closed.
struct Failure {
    // The row id as it stands in the store's log, used to find the change again during
    // reconciling.
    quint32 row;
    // An owned copy, because the caught exception ends with its catch block while reconciling
    // happens later.
    std::unique_ptr<core::Exception> error;
};

// Copying through the base reference would slice off the derived type, so the two known types are
// tried first. Anything else is kept as a plain core::Exception.
std::unique_ptr<core::Exception> copyError(const core::Exception &e)
{
    if (auto *pe = dynamic_cast<const ProviderError *>(&e))
        return std::make_unique<ProviderError>(*pe);
    if (auto *de = dynamic_cast<const DatabaseError *>(&e))
        return std::make_unique<DatabaseError>(*de);
    return std::make_unique<core::Exception>(e);
}

} // namespace

// Sends the logged changes to the provider in rounds, each inside one begin/commit or
// begin/rollback bracket, then lets onReconcileError decide about the refused ones. The result
// sums the failures of all rounds: a row refused, corrected and refused again counts as 2. A
// negative maxErrors means no limit.
int ClientDataSet::applyUpdates(int maxErrors)
{
    checkActive();
    checkBrowseMode();
    if (!m_provider)
        throw DatabaseError(QStringLiteral("Missing data provider or data packet"));
    // The flag sits on the store and not on the dataset, so it also stops a handler that calls
    // back in through another dataset working on the same store.
    if (m_store->applying)
        throw DatabaseError(QStringLiteral("ApplyUpdates is already running for this data"));
    std::shared_ptr<RowStore> store = m_store;   // alive even if a handler closes the dataset
    store->applying = true;
    // Clears the flag on every way out, exceptions included. It is declared after the shared
    // pointer and so destroyed before it, which keeps the raw pointer valid.
    struct Guard {
        RowStore *s;
        ~Guard() { s->applying = false; }
    } guard{store.get()};

    const QVector<FieldDef> fields = store->columns().mid(0, store->dataColumnCount());
    const QStringList keyFields = store->primaryKey;
    std::set<quint32> settled;   // answered Skip or Abort: left in the log, not retried here
    int errorCount = 0;
    // A Correct answer retries the apply with the corrected values; the
    // bound stops a handler that corrects without end.
    for (int round = 0; round < 16; ++round) {
        // The log is read anew each round, since accepted and reconciled rows change it. After a
        // rollback the changes that had succeeded are still logged and are sent again if another
        // round follows.
        std::vector<quint32> entries;
        for (quint32 id : store->logOrder())
            if (!settled.count(id))
                entries.push_back(id);
        if (entries.empty())
            break;

        std::vector<quint32> applied;
        std::vector<Failure> failures;
        m_provider->beginApply();
        bool rolledBack = false;
        try {
            for (quint32 id : entries) {
                try {
                    m_provider->applyChange(store->changeFor(id), fields, keyFields);
                    applied.push_back(id);
                } catch (const core::EAbort &) {
                    // EAbort ends the whole apply instead of counting as one refused row; the
                    // outer handler rolls the bracket back.
                    throw;
                } catch (const core::Exception &e) {
                    // A lost connection is no fault of this row, so it is passed on rather than
                    // handed to reconciling.
                    if (isConnectionLost(e))
                        throw;
                    failures.push_back(Failure{id, copyError(e)});
                    // With maxErrors 0 the first failure stops the loop (1 > 0); with 2 it takes
                    // the third. With -1 every entry is tried.
                    if (maxErrors >= 0 && int(failures.size()) > maxErrors)
                        break;
                }
            }
            // The break above leaves only the loop, so the limit is tested again here. Over the
            // limit everything is rolled back; within it the successful changes are committed
            // although others failed.
            if (maxErrors >= 0 && int(failures.size()) > maxErrors) {
                m_provider->rollbackApply();
                rolledBack = true;
            } else {
                m_provider->commitApply();
            }
        } catch (...) {
            if (!rolledBack) {
                try {
                    m_provider->rollbackApply();
                } catch (const core::Exception &) {
                    // The first error is the one worth reporting.
                }
            }
            throw;
        }
        // After a rollback the provider kept none of these changes, so they must stay in the log.
        if (!rolledBack)
            store->acceptApplied(applied);
        errorCount += int(failures.size());

        bool corrected = false;
        bool aborted = false;
        for (Failure &f : failures) {
            // After an Abort the handler is not asked about the remaining failures; they are
            // settled unchanged.
            if (aborted) {
                settled.insert(f.row);
                continue;
            }
            const Change change = store->changeFor(f.row);
            std::optional<QVector<QVariant>> current;
            try {
                current = m_provider->currentRow(change, fields, keyFields);
            } catch (const core::Exception &e) {
                // Without the store nothing can be reconciled: the refused
                // change and the ones after it stay in the log.
                if (isConnectionLost(e))
                    throw;
                // Any other error while reading counts as having no current row.
                current.reset();
            }
            ReconcileError error(*f.error, change, fields, current);
            // Without a handler, or when it leaves the action alone, the refused change stays in
            // the log.
            ReconcileAction action = ReconcileAction::Skip;
            if (onReconcileError)
                onReconcileError(*this, error, change.kind, action);
            // Only a Correct answer asks for another round. A deletion has no new values to
            // correct, so Correct is treated like Skip there. Rows answered Cancel, Refresh or
            // Merge are not settled: a merged row goes out again in the next round if some other
            // row was corrected.
            if (action == ReconcileAction::Correct && change.kind != UpdateKind::Delete)
                corrected = true;
            if (action == ReconcileAction::Skip || action == ReconcileAction::Abort ||
                (action == ReconcileAction::Correct && change.kind == UpdateKind::Delete))
                settled.insert(f.row);
            if (action == ReconcileAction::Abort)
                aborted = true;
            reconcileAction(error, f.row, action);
        }
        if (!corrected)
            break;
    }
    // A handler may have closed the dataset during the apply.
    if (isActive())
        notify(int(Event::DataSet));
    return errorCount;
}

// Carries out one answer on the store. The log kind and the original values passed to replaceRow
// decide what a later apply sends and which old values it carries.
void ClientDataSet::reconcileAction(ReconcileError &error, quint32 row, ReconcileAction action)
{
    const int dataCols = m_store->dataColumnCount();
    const Change &change = error.change();
    // Rows from a change or the provider may be shorter than the store's column list, so they are
    // widened and the internally calculated columns worked out before they go in.
    auto full = [&](const QVector<QVariant> &data) {
        QVector<QVariant> v = data;
        v.resize(m_store->columns().size());
        computeInternalCalc(v);
        return v;
    };
    switch (action) {
    case ReconcileAction::Skip:
    case ReconcileAction::Abort:
        return;
    case ReconcileAction::Cancel:
        m_store->revertRow(row, this);
        return;
    case ReconcileAction::Correct: {
        if (change.kind == UpdateKind::Delete)
            return;
        QVector<QVariant> values = full(change.newValues);
        // Kind and original stay as logged, so the retry carries the corrected values against the
        // same old ones.
        m_store->replaceRow(row, values, true, m_store->logKind(row), m_store->original(row), this);
        return;
    }
    case ReconcileAction::Refresh:
        // The user's change is given up: the provider's row takes its place outside the log, or
        // the local row goes when the provider has none.
        if (error.hasCurrentRow())
            m_store->replaceRow(row, full(*error.currentRow()), true, RowStore::NotLogged, {}, this);
        else
            m_store->replaceRow(row, {}, false, RowStore::NotLogged, {}, this);
        return;
    case ReconcileAction::Merge: {
        if (!error.hasCurrentRow())
            return;
        const QVector<QVariant> server = *error.currentRow();
        if (change.kind == UpdateKind::Delete) {
            // The row stays deleted, but its original becomes the provider's current row, so the
            // next apply deletes against up-to-date values.
            m_store->replaceRow(row, {}, false, RowStore::Deleted, full(server), this);
            return;
        }
        QVector<QVariant> merged = server;
        merged.resize(dataCols);
        for (int c = 0; c < dataCols; ++c) {
            // For a modification only the flagged fields override the provider's row. If A=1, B=2
            // was loaded, the user set B=5 and the provider now has A=7, B=2, the result is A=7,
            // B=5 with A=7, B=2 as original. An insert contributes all its fields.
            const bool userChanged = change.kind == UpdateKind::Insert || (c < change.changed.size() && change.changed[c]);
            if (userChanged)
                merged[c] = change.newValues.value(c);
        }
        // Logged as Modified even for an insert, because the provider already holds a row to
        // update.
        m_store->replaceRow(row, full(merged), true, RowStore::Modified, full(server), this);
        return;
    }
    }
}

// ---------------------------------------------------------------- packets and files

DataPacket ClientDataSet::data() const
{
    if (m_store)
        return m_store->toPacket();
    if (m_kept)
        return m_kept->toPacket();
    // With no rows held at all, the packet still carries the field definitions and primary key.
    DataPacket p;
    p.fields = m_fieldDefs.list();
    p.primaryKey = m_primaryKey;
    return p;
}

void ClientDataSet::setData(const DataPacket &packet)
{
    close();
    // The new rows reach open() through m_kept, so they are put there after close() and before
    // open().
    m_kept = storeFromPacket(packet);
    m_keptFresh = true;
    open();
}

void ClientDataSet::saveToFile(const QString &fileName)
{
    const QString name = fileName.isEmpty() ? m_fileName : fileName;
    if (name.isEmpty())
        throw DatabaseError(QStringLiteral("Missing file name"));
    if (isActive())
        checkBrowseMode();
    // Saving also works on a closed dataset as long as it still has kept rows.
    const RowStore *store = m_store ? m_store.get() : m_kept.get();
    if (!store)
        throw DatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    packetformats::writeFile(name, store->toPacket());
    // Only a save under the dataset's own file name clears the flag; a copy written elsewhere
    // leaves it as it was.
    if (name == m_fileName && m_store)
        m_store->setChangedSinceLoad(false);
}

void ClientDataSet::loadFromFile(const QString &fileName)
{
    const QString name = fileName.isEmpty() ? m_fileName : fileName;
    if (name.isEmpty())
        throw DatabaseError(QStringLiteral("Missing file name"));
    // Read and checked first: a refused file leaves the dataset as it was.
    std::shared_ptr<RowStore> store = storeFromPacket(packetformats::readFile(name), name);
    close();
    m_kept = std::move(store);
    m_keptFresh = true;
    open();
}

// ---------------------------------------------------------------- clones

void ClientDataSet::cloneCursor(ClientDataSet &source, bool reset)
{
    if (&source == this)
        throw DatabaseError(QStringLiteral("A dataset cannot clone itself"));
    // Checked before close(), so an inactive source leaves this dataset untouched.
    source.checkActive();
    close();
    // Taken over in both modes; reset only decides whether the view (order, filter, range, master
    // link) starts empty or follows the source.
    m_indexDefs.m_defs = source.m_indexDefs.m_defs;
    m_primaryKey = source.m_primaryKey;
    if (reset) {
        m_indexName.clear();
        m_indexFieldNames.clear();
        m_filtered = false;
        m_filterText.clear();
        m_rangeSet = false;
        m_rangeStart.clear();
        m_rangeEnd.clear();
        m_masterFields.clear();
        setMasterSource(nullptr);
    } else {
        m_indexName = source.m_indexName;
        m_indexFieldNames = source.m_indexFieldNames;
        m_filterText = source.m_filterText;
        m_filtered = source.m_filtered;
        m_filterCaseInsensitive = source.m_filterCaseInsensitive;
        m_rangeSet = source.m_rangeSet;
        m_rangeStart = source.m_rangeStart;
        m_rangeEnd = source.m_rangeEnd;
        m_masterFields = source.m_masterFields;
        setMasterSource(source.m_masterSource);
    }
    m_kept.reset();
    m_cloneSource = &source;
    m_cloneReset = reset;
    try {
        open();
    } catch (...) {
        // A failed open must not leave a pointer to the source behind.
        m_cloneSource = nullptr;
        throw;
    }
}

} // namespace dataset
