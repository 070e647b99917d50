#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace dataset {
class ClientDataSet;
class FirebirdConnection;
} // namespace dataset

// Copies written back as a whole (common names, user fields, addresses, an
// order's lines) replace the stored rows of one master record. Another desk
// may have changed those rows since this desk filled its copy; so the
// write-back goes ahead only while the server still holds the rows the copy
// was filled from (StoredRows), and after a refusal the copy is filled again
// from the server with only the user's own edits put back on top
// (CopyBaseline).

// The stored rows of one master record as this desk read them: every field
// of every row a (master-linked) dataset showed.
class StoredRows {
public:
    // The rows `rows` shows now; the cursor ends past the last row.
    void Take(dataset::ClientDataSet &rows);
    // No rows are stored.
    void TakeNone();
    void Clear();
    bool Taken() const { return m_taken; }

    // Server mode, inside the write-back's unit of work: raises
    // core::Exception with the refusal text unless the rows of `table`
    // whose `columns` hold `values` are still the rows taken, field for
    // field. Without `replacing`, every such row counts (a write-back that
    // replaces them all, before it has touched any); with it, only the rows
    // whose key `replacing`'s change log (not yet applied) deletes, updates
    // or inserts: each must be on the server as taken, or absent where none
    // was taken, while rows it leaves alone may have changed. Does nothing
    // when nothing was taken.
    void Verify(dataset::FirebirdConnection &connection, const QString &table, const QStringList &columns,
                const QVariantList &values, const dataset::ClientDataSet *replacing = nullptr) const;
    bool IsEmpty() const { return m_rows.isEmpty(); }
    int Count() const { return int(m_rows.size()); }

    // Two rows of a dataset or a packet compare by these texts.
    static QString Canonical(const QVariant &value);

private:
    bool m_taken = false;
    QStringList m_fields;           // upper case, in the dataset's order
    QList<QStringList> m_values;    // each row's canonical values, in m_fields' order
    QStringList m_rows;             // each row's values joined, sorted
};

// An in-memory copy as it was filled, rows matched by their key fields, and
// what the user changed in it since.
class CopyBaseline {
public:
    struct Edits {
        // Key text -> the fields the user changed and their values.
        QHash<QString, QVariantMap> changed;
        // Rows the user added (every field) and the keys of rows removed.
        QList<QVariantMap> added;
        QStringList removed;
        // Rows whose key another row of the copy holds already (every
        // field): kept as rows of their own, for the store to refuse.
        QList<QVariantMap> repeated;
        bool isEmpty() const { return changed.isEmpty() && added.isEmpty() && removed.isEmpty() && repeated.isEmpty(); }
    };

    explicit CopyBaseline(QStringList keyFields = {}) : m_keyFields(std::move(keyFields)) {}

    // The copy as it is now counts as unchanged; its cursor ends on its
    // first row.
    void Take(dataset::ClientDataSet &copy);
    void Clear() { m_rows.clear(); }
    // The user's edits: the copy now against the rows taken. The cursor
    // ends on the first row.
    Edits EditsIn(dataset::ClientDataSet &copy) const;
    // Puts `edits` on a copy filled anew: a changed row takes the user's
    // fields (added again if the server no longer has it), an added row is
    // added or takes the user's values, a removed row goes. Ends on the
    // first row.
    void Reapply(dataset::ClientDataSet &copy, const Edits &edits) const;

private:
    QString KeyOf(dataset::ClientDataSet &copy) const;
    bool Locate(dataset::ClientDataSet &copy, const QString &key) const;

    QStringList m_keyFields;
    QHash<QString, QVariantMap> m_rows;   // key text -> every field
};

class TTableModule;

// What a table module keeps for its copy written back as a whole: the
// stored rows and the copy as filled, checked before the write-back and
// used to refill the copy after a refusal.
class CopyWriteBack {
public:
    // `module`'s dataset holds the stored rows (linked to its master's
    // current record); `copy` is the copy the window shows, its rows
    // matched by `keyFields`. `everyRowStored`: the write-back stores every
    // row of the copy, so a copy showing rows that have none stored (or
    // fewer than stored) has something to write even when the user changed
    // nothing.
    CopyWriteBack(TTableModule &module, dataset::ClientDataSet &copy, QStringList keyFields,
                  bool everyRowStored = false);

    // The copy was just filled from the module's rows, or written back:
    // both count as read.
    void Read();
    // The copy was just filled for a master record the store has no rows
    // of yet (a new one): the server must hold none either.
    void ReadNoStoredRows();
    // Inside the write-back's unit of work, before a row is replaced
    // (server mode only): raises core::Exception with the refusal text
    // unless the server still holds the rows read for the master's record.
    // For a write-back that replaces all of them at once.
    void Verify();
    // Inside the write-back's unit of work, once the module's dataset logs
    // the rows it replaces and before the log is applied (server mode
    // only): raises like Verify, looking only at the rows the log deletes,
    // updates or inserts. Rows another desk changed that this write-back
    // leaves alone do not count.
    void VerifyRowsReplaced();
    // The copy shows, for the master record it was read for, exactly what
    // was read: the user changed nothing, and writing it back would only
    // replace stored rows by themselves (and clash with another desk that
    // changed them meanwhile). False for a copy read without stored rows,
    // whose write-back may have rows to create.
    bool Unchanged() const;
    // Unchanged, and so nothing to write: edits kept pending for this
    // master record are done too.
    bool SkipUnchanged();
    // The copy was just written back: it counts as read, and edits kept
    // pending for this master record are done.
    void Written();
    // The user's edits since the copy was read.
    CopyBaseline::Edits Edits() const { return m_copy.EditsIn(m_copyDataSet); }
    // Puts the edits on the copy, which was filled anew meanwhile.
    void Reapply(const CopyBaseline::Edits &edits) const { m_copy.Reapply(m_copyDataSet, edits); }

    // A write-back that could not reach the server (the connection is
    // lost): the user's edits and the master record they belong to are
    // kept until Reconnect writes them.
    void KeepPending();
    bool Pending() const { return m_pending; }
    const QVariantList &PendingMaster() const { return m_pendingMaster; }
    const CopyBaseline::Edits &PendingEdits() const { return m_pendingEdits; }
    void ClearPending();
    // After a failed write-back: when the connection is lost, the edits are
    // kept pending and ProviderError (connection lost, "kept") is raised;
    // otherwise nothing happens.
    void KeepPendingIfLost();
    // Keeps the edits pending when the user made any (the master's own
    // post could not reach the server).
    void KeepPendingIfEdited();
    // Writes kept edits once the server answers: on their master record,
    // `refill` puts them on a copy filled anew from the server and `write`
    // writes the copy back. True when nothing is left pending.
    bool WritePending(const std::function<void(const CopyBaseline::Edits &)> &refill,
                      const std::function<void()> &write);

private:
    TTableModule &m_module;
    dataset::ClientDataSet &m_copyDataSet;
    CopyBaseline m_copy;
    StoredRows m_stored;
    QVariantList m_readMaster;   // the master record the copy was read for
    bool m_everyRowStored = false;
    bool m_pending = false;
    QVariantList m_pendingMaster;
    CopyBaseline::Edits m_pendingEdits;
};
