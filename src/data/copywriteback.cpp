#include "data/copywriteback.h"

#include "data/datamodule_database.h"
#include "data/datastrings.h"
#include "data/tablemodule.h"
#include "platform/core/exception.h"
#include "platform/core/keepfailure.h"

#include <exception>

namespace {

bool Pending(const dataset::ClientDataSet &dataSet)
{
    return dataSet.state() == dataset::dsEdit || dataSet.state() == dataset::dsInsert;
}

} // namespace

void CopyWriteBack::Refuse(const QString &message)
{
    if (m_refusal.isEmpty())
        m_refusal = message;
}

void CopyWriteBack::Replace(const std::function<void()> &changeRows, const std::function<void()> &reread)
{
    dataset::ClientDataSet &table = m_module.ClientDataSet();
    TDataModule_Database &database = m_module.Database();
    // Rows accepted earlier belong to the store already; only the
    // write-back's own changes may stay in the log.
    if (!m_module.Connected() && table.changeCount() > 0)
        table.mergeChangeLog();
    m_refusal.clear();
    m_writing = true;
    database.BeginWork();
    try {
        changeRows();
        database.ApplyUpdateToDataset(table);
        if (!m_refusal.isEmpty())
            throw core::Exception(m_refusal);
        if (table.changeCount() > 0)
            throw core::Exception(DataStrings::ChangesNotApplied());
        m_writing = false;
        database.CommitWork();
    } catch (...) {
        m_writing = false;
        std::exception_ptr failure = std::current_exception();
        core::KeepFirstFailure(failure, [&] {
            if (Pending(table))
                table.cancel();
        });
        core::KeepFirstFailure(failure, [&] { database.RollbackWork(); });
        Restore(reread);
        std::rethrow_exception(failure);
    }
}

void CopyWriteBack::Restore(const std::function<void()> &reread)
{
    dataset::ClientDataSet &table = m_module.ClientDataSet();
    // What is still in the log never reached the store.
    try {
        if (table.isActive())
            table.cancelUpdates();
    } catch (...) {
    }
    if (!m_module.Connected())
        return;
    // The server rolled back rows that the apply had already taken out of
    // the log: read them again.
    try {
        reread();
    } catch (...) {
        // The write-back's own error is the one to report.
    }
}
