#pragma once

#include <QString>
#include <functional>

class TTableModule;

// The write-back of an in-memory copy into the rows of one table module as
// one unit of work: the rows of the master's current record are deleted and
// the copy's rows inserted into the module's dataset, then everything is
// applied at once inside one transaction. Either the store takes all of it
// or none: on any failure the pending row is cancelled, the transaction
// rolled back and the dataset put back as the store holds it (briefcase:
// its rows in memory as they were; server: read again), and the failure is
// raised again.
//
// The module owns one and, while Writing(), leaves its after-post and
// after-delete applies out (the unit applies at its end) and hands a
// refusal of the apply to Refuse instead of the reconcile window: no answer
// there could save a part of the unit.
class CopyWriteBack {
public:
    explicit CopyWriteBack(TTableModule &module) : m_module(module) {}

    // `changeRows` deletes and inserts the dataset's rows (each posted into
    // its change log); `reread` opens the dataset again from the server
    // without refilling the copy.
    void Replace(const std::function<void()> &changeRows, const std::function<void()> &reread);

    bool Writing() const { return m_writing; }
    // The apply refused a row: the unit fails with the first such text.
    void Refuse(const QString &message);

private:
    void Restore(const std::function<void()> &reread);

    TTableModule &m_module;
    bool m_writing = false;
    QString m_refusal;
};
