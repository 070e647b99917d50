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
        if (module->Connected())
            count += module->PendingChangeCount() + module->PendingCopyWrites();
    }
    return count;
}

int PendingChanges::CountKeptByOutage(const QList<TTableModule *> &modules)
{
    int count = 0;
    for (TTableModule *module : modules) {
        if (!module->Connected())
            continue;
        if (module->KeptByOutage())
            count += module->PendingChangeCount();
        // A copy write-back is only ever kept because the server could not be reached.
        count += module->PendingCopyWrites();
    }
    return count;
}

int PendingChanges::Apply(const QList<TTableModule *> &modules)
{
    diagnostics::TraceRoutine t(QStringLiteral("PendingChanges.Apply"));
    for (TTableModule *module : modules) {
        if (!module->Connected() || module->PendingChangeCount() + module->PendingCopyWrites() == 0)
            continue;
        try {
            // Masters come before their details: a copy kept with its
            // master's post is written once that post got through.
            if (module->PendingChangeCount() > 0)
                module->ApplyPendingChanges();
            if (module->PendingCopyWrites() > 0)
                module->WritePendingCopies();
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
