/*
 * Keeps one process-wide list of plain module pointers, which registration fills without
 * duplicates and both lookups scan from the front, so the earliest module registered for a table
 * wins.
 */
#include "data/tableregistry.h"

#include "data/tablemodule.h"
#include "data/tablestrings.h"
#include "platform/core/exception.h"

namespace {
QList<TTableModule *> &List()
{
    // Built on the first call, so a registration made during static initialisation still finds a
    // constructed list.
    static QList<TTableModule *> modules;
    return modules;
}
} // namespace

void TableRegistry::Register(TTableModule *module)
{
    if (!List().contains(module))
        List().append(module);
}

void TableRegistry::Unregister(TTableModule *module)
{
    List().removeAll(module);
}

const QList<TTableModule *> &TableRegistry::Modules()
{
    return List();
}

TTableModule *TableRegistry::Find(const QString &table)
{
    for (TTableModule *module : List())
        if (module->TableName().compare(table, Qt::CaseInsensitive) == 0)
            return module;
    return nullptr;
}

TTableModule &TableRegistry::Get(const QString &table)
{
    if (TTableModule *module = Find(table))
        return *module;
    throw core::Exception(TableStrings::NoTableModule().arg(table));
}
