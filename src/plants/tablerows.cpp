/*
 * Looks for or deletes rows by the value of one column, in a table whose module is found by name.
 * Both functions open the module's dataset if it is closed, work on a cloned cursor so that the
 * module's own position stays put, and leave the dataset open or closed as they found it.
 */
#include "plants/tablerows.h"

#include "data/datamodule_database.h"
#include "data/tablemodule.h"
#include "data/tableregistry.h"
#include "diagnostics/traceroutine.h"

namespace {

// Keeps the module's dataset open for one piece of work, closing it again
// when the work found it closed.
class OpenForWork {
public:
    explicit OpenForWork(TTableModule &module) : m_module(module), m_wasOpen(module.ClientDataSet().isActive())
    {
        if (!m_wasOpen)
            m_module.DataSetOpen();
    }
    ~OpenForWork()
    {
        if (!m_wasOpen && m_module.ClientDataSet().isActive())
            m_module.DataSetClose();
    }
    OpenForWork(const OpenForWork &) = delete;
    OpenForWork &operator=(const OpenForWork &) = delete;

private:
    TTableModule &m_module;
    bool m_wasOpen;
};

} // namespace

bool TableRows::Exist(const QString &table, const QString &column, const QVariant &value, bool caseInsensitive)
{
    diagnostics::TraceRoutine t(QStringLiteral("TableRows.Exist"));
    TTableModule &module = TableRegistry::Get(table);
    OpenForWork open(module);
    dataset::ClientDataSet cursor;
    // The cursor is declared after the guard and so is destroyed before it, which means the clone
    // is gone when the dataset closes.
    cursor.cloneCursor(module.ClientDataSet(), true);
    return cursor.locate(column, value, {.caseInsensitive = caseInsensitive});
}

int TableRows::Delete(const QString &table, const QString &column, const QVariant &value)
{
    diagnostics::TraceRoutine t(QStringLiteral("TableRows.Delete"));
    TTableModule &module = TableRegistry::Get(table);
    OpenForWork open(module);
    int deleted = 0;
    {
        dataset::ClientDataSet cursor;
        cursor.cloneCursor(module.ClientDataSet(), true);
        while (cursor.locate(column, value)) {
            cursor.deleteRecord();
            ++deleted;
        }
    }
    // Updates are applied once for all the deleted rows, and not at all when none matched.
    if (deleted > 0)
        module.Database().ApplyUpdateToDataset(module.ClientDataSet());
    return deleted;
}
