#pragma once

#include <QList>
#include <QString>

class TTableModule;

// The table modules of the running program, in the order they were created
// (the start-up order). Modules register themselves when they are created
// and leave when they are destroyed, so the data layer can walk the tables
// of folders it does not know.
class TableRegistry {
public:
    static void Register(TTableModule *module);
    static void Unregister(TTableModule *module);

    // In creation order.
    static const QList<TTableModule *> &Modules();
    // The first module created for the table (name compared without regard
    // to case); nullptr when there is none.
    static TTableModule *Find(const QString &table);
    // As Find, but raises core::Exception when there is none.
    static TTableModule &Get(const QString &table);
};
