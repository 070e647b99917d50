#pragma once

#include "data/ireconcileerrordialog.h"

// The program's reconcile-error window behind the database module's
// interface: a modal TReconcileErrorForm over the active window.
class ReconcileErrorDialog : public IReconcileErrorDialog {
public:
    dataset::ReconcileAction Execute(dataset::ClientDataSet &dataSet, dataset::ReconcileError &error,
                                     dataset::UpdateKind kind) override;
};
