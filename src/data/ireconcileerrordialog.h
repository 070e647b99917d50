#pragma once

#include "platform/dataset/clientdataset.h"

// The window that asks the user what to do with a change the server
// refused. The database module reaches it through this interface, so the
// data layer stays free of widgets and tests can answer in code.
class IReconcileErrorDialog {
public:
    virtual ~IReconcileErrorDialog() = default;

    // Shows the error, the kind of update and the field values; returns the
    // action the user chose. For Correct the dialog has put the corrected
    // values into `error` (ReconcileError::setNewValue).
    virtual dataset::ReconcileAction Execute(dataset::ClientDataSet &dataSet, dataset::ReconcileError &error,
                                             dataset::UpdateKind kind) = 0;
};
