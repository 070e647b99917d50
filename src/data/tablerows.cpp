/*
 * Both functions find the module, keep its dataset open for the scope and search through a cloned
 * cursor; deletions are then applied through the module's own dataset.
 */
#include "data/tablerows.h"

#include "data/datamodule_database.h"
#include "data/tablemodule.h"
#include "data/tableregistry.h"
#include "diagnostics/traceroutine.h"
#include "data/workscopes.h"

bool TableRows::Exist(const QString &table, const QString &column, const QVariant &value, bool caseInsensitive)
{
    diagnostics::TraceRoutine t(QStringLiteral("TableRows.Exist"));
    TTableModule &module = TableRegistry::Get(table);
    OpenForWorkScope open(module);
    dataset::ClientDataSet cursor;
    cursor.cloneCursor(module.ClientDataSet(), true);
    return cursor.locate(column, value, {.caseInsensitive = caseInsensitive});
}

int TableRows::Delete(const QString &table, const QString &column, const QVariant &value)
{
    diagnostics::TraceRoutine t(QStringLiteral("TableRows.Delete"));
    TTableModule &module = TableRegistry::Get(table);
    OpenForWorkScope open(module);
    int deleted = 0;
    {
        dataset::ClientDataSet cursor;
        cursor.cloneCursor(module.ClientDataSet(), true);
        // Searches afresh after each deletion: with three matching rows the loop deletes three
        // times and the fourth search ends it.
        while (cursor.locate(column, value)) {
            cursor.deleteRecord();
            ++deleted;
        }
    }
    // The clone has left its block before the apply starts, and without a deletion nothing is
    // applied.
    if (deleted > 0)
        module.Database().ApplyUpdateToDataset(module.ClientDataSet());
    return deleted;
}
