/*
 * Runs the form modally and hands back its action; corrections are already in the error by then,
 * because the form works on the caller's object by reference.
 */
#include "data/windows/reconcileerrordialog.h"

#include "data/windows/reconcileerrorform.h"
#include "diagnostics/traceroutine.h"

#include <QApplication>

dataset::ReconcileAction ReconcileErrorDialog::Execute(dataset::ClientDataSet & /*dataSet*/,
                                                       dataset::ReconcileError &error, dataset::UpdateKind kind)
{
    diagnostics::TraceRoutine t(QStringLiteral("ReconcileErrorDialog.Execute"));
    TReconcileErrorForm form(error, kind, QApplication::activeWindow());
    form.exec();
    return form.Action();
}
