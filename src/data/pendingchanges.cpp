#include "data/pendingchanges.h"

#include "data/datamodule_database.h"
#include "data/datastrings.h"
#include "data/prompt.h"
#include "data/tablemodule.h"
#include "diagnostics/traceroutine.h"

int PendingChanges::Count(const QList<TTableModule *> &modules)
{
    int count = 0;
    for (TTableModule *module : modules) {
        dataset::ClientDataSet &data = module->ClientDataSet();
        if (module->Connected() && data.isActive())
            count += data.changeCount();
    }
    return count;
}

int PendingChanges::Apply(const QList<TTableModule *> &modules)
{
    diagnostics::TraceRoutine t(QStringLiteral("PendingChanges.Apply"));
    for (TTableModule *module : modules) {
        dataset::ClientDataSet &data = module->ClientDataSet();
        if (!module->Connected() || !data.isActive() || data.changeCount() == 0)
            continue;
        try {
            module->Database().ApplyUpdateToDataset(data);
        } catch (const dataset::ProviderError &e) {
            if (!e.connectionLost())
                throw;
            break;   // the server is still out of reach: the rest would fail alike
        }
    }
    return Count(modules);
}

bool PendingChanges::ConfirmDiscard(const QList<TTableModule *> &modules)
{
    diagnostics::TraceRoutine t(QStringLiteral("PendingChanges.ConfirmDiscard"));
    if (Count(modules) == 0)
        return true;
    const int left = Apply(modules);
    return left == 0 || Prompt::ConfirmOkCancel(DataStrings::DiscardPendingChanges().arg(left));
}
