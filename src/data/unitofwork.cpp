#include "data/unitofwork.h"

#include "data/datamodule_database.h"
#include "data/datastrings.h"
#include "data/tablemodule.h"
#include "data/traceline.h"
#include "diagnostics/traceroutine.h"
#include "platform/core/exception.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/field.h"
#include "platform/dataset/reconcileerror.h"

#include <utility>

namespace {

bool Editing(const dataset::ClientDataSet &dataSet)
{
    return dataSet.state() == dataset::dsEdit || dataSet.state() == dataset::dsInsert;
}

TDataModule_Database &DatabaseOf(const QList<TTableModule *> &modules)
{
    if (modules.isEmpty() || !modules.first())
        throw core::Exception(QStringLiteral("A unit of work needs at least one table"));
    return modules.first()->Database();
}

// The primary key of the current row; empty when there is none.
QVariantList PositionOf(const dataset::ClientDataSet &dataSet)
{
    QVariantList values;
    if (dataSet.isEmpty() || dataSet.state() == dataset::dsInsert)
        return values;
    for (const QString &field : dataSet.primaryKey())
        values << dataSet.fieldByName(field)->value();
    return values;
}

} // namespace

TUnitOfWork::TUnitOfWork(const QList<TTableModule *> &modules) : m_database(DatabaseOf(modules))
{
    diagnostics::TraceRoutine t(QStringLiteral("TUnitOfWork.Begin"));
    for (TTableModule *module : modules) {
        dataset::ClientDataSet &ds = module->ClientDataSet();
        if (!ds.isActive())
            continue;
        // Whatever the logs hold now belongs to the store already (briefcase)
        // or must reach it before the unit's own changes (server).
        if (ds.changeCount() > 0) {
            if (m_database.Connected())
                m_database.ApplyUpdateToDataset(ds);
            else
                ds.mergeChangeLog();
        }
        m_members.append({module, PositionOf(ds), false});
    }
    m_database.BeginWork();
    for (const Member &member : std::as_const(m_members))
        m_database.HoldApplies(member.module->ClientDataSet());
    m_open = true;
}

TUnitOfWork::~TUnitOfWork()
{
    Rollback();
}

void TUnitOfWork::Release()
{
    for (const Member &member : std::as_const(m_members))
        m_database.ReleaseApplies(member.module->ClientDataSet());
    m_open = false;
}

void TUnitOfWork::Commit()
{
    diagnostics::TraceRoutine t(QStringLiteral("TUnitOfWork.Commit"));
    if (!m_open)
        throw core::Exception(QStringLiteral("The unit of work is not open"));
    try {
        for (Member &member : m_members) {
            dataset::ClientDataSet &ds = member.module->ClientDataSet();
            if (Editing(ds))
                throw core::Exception(DataStrings::UnitRecordPending().arg(ds.name()));
            if (!m_database.Connected())
                ds.mergeChangeLog();
            else if (ds.changeCount() > 0)
                ApplyToServer(member);
        }
        Release();
        m_database.CommitWork();
    } catch (...) {
        // A refused commit rolled the server's transaction back itself; the
        // tables still show the unit's changes.
        m_open = true;
        Rollback();
        throw;
    }
}

void TUnitOfWork::ApplyToServer(Member &member)
{
    dataset::ClientDataSet &ds = member.module->ClientDataSet();
    // A refusal fails the whole unit: nothing of it can be corrected or
    // merged any more, so the table's own reconcile handling is not asked.
    QString refusal;
    auto own = std::exchange(ds.onReconcileError, [&refusal](dataset::ClientDataSet &, dataset::ReconcileError &error,
                                                             dataset::UpdateKind, dataset::ReconcileAction &action) {
        TraceLine(error.message());
        if (refusal.isEmpty())
            refusal = error.message();
        action = dataset::ReconcileAction::Skip;
    });
    member.applied = true;
    int errors = 0;
    try {
        errors = ds.applyUpdates(0);
    } catch (...) {
        ds.onReconcileError = std::move(own);
        throw;
    }
    ds.onReconcileError = std::move(own);
    if (errors > 0 || ds.changeCount() > 0)
        throw core::Exception(refusal.isEmpty() ? DataStrings::UnitNotApplied().arg(ds.name()) : refusal);
}

void TUnitOfWork::Rollback() noexcept
{
    if (!m_open)
        return;
    diagnostics::TraceRoutine t(QStringLiteral("TUnitOfWork.Rollback"));
    Release();
    try {
        m_database.RollbackWork();
    } catch (...) {
        // The error that ended the unit is the one to report.
    }
    for (Member &member : m_members) {
        try {
            Restore(member);
        } catch (...) {
        }
    }
}

void TUnitOfWork::DropPendingRecord(TTableModule &module)
{
    dataset::ClientDataSet &ds = module.ClientDataSet();
    if (!Editing(ds))
        return;
    // Dropped as a closing window drops it: without the navigate question.
    const bool was = std::exchange(module.ClosingWithoutPosting, true);
    try {
        ds.cancel();
    } catch (...) {
        module.ClosingWithoutPosting = was;
        throw;
    }
    module.ClosingWithoutPosting = was;
}

void TUnitOfWork::Restore(Member &member)
{
    TTableModule &module = *member.module;
    dataset::ClientDataSet &ds = module.ClientDataSet();
    if (!ds.isActive())
        return;
    DropPendingRecord(module);
    // What is still in the log never reached the store.
    if (ds.changeCount() > 0)
        ds.cancelUpdates();
    if (member.applied && m_database.Connected()) {
        // Changes the apply took out of the log were rolled back with the
        // transaction: the rows as the server holds them.
        module.Closing = true;
        ds.close();
        m_database.OpenClientDataSet(ds, module.TableName());
    }
    ReturnTo(module, member.position);
}

void TUnitOfWork::ReturnTo(TTableModule &module, const QVariantList &position)
{
    dataset::ClientDataSet &ds = module.ClientDataSet();
    const QStringList key = ds.primaryKey();
    if (position.isEmpty() || position.size() != key.size())
        return;
    ds.locate(key.join(QLatin1Char(';')), position);
}
