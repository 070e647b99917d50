/*
 * Runs the registered steps forwards to create and backwards to destroy; m_constructed records
 * which entries exist and in what order.
 */
#include "app/modulecreationlist.h"

#include <utility>

void ModuleCreationList::Add(const QString &name, Step construct, Step created, Step destroy)
{
    m_entries.append({name, std::move(construct), std::move(created), std::move(destroy)});
}

void ModuleCreationList::CreateAll(const ErrorReport &report)
{
    for (int i = 0; i < m_entries.size(); ++i) {
        Entry &entry = m_entries[i];
        // A repeated call builds only the entries that do not exist at that moment.
        if (entry.constructed)
            continue;
        try {
            entry.construct();
        } catch (...) {
            report(std::current_exception());
            continue;
        }
        // Recorded before the creation handler runs, so an instance whose handler throws is still
        // destroyed by DestroyAll.
        entry.constructed = true;
        m_constructed.append(i);
        if (!entry.created)
            continue;
        try {
            entry.created();
        } catch (...) {
            report(std::current_exception());
        }
    }
}

void ModuleCreationList::DestroyAll(const ErrorReport &report)
{
    while (!m_constructed.isEmpty()) {
        // Taken off the list before its destroy step runs, so a step that throws is not tried
        // again and the loop still ends.
        Entry &entry = m_entries[m_constructed.takeLast()];
        entry.constructed = false;
        try {
            entry.destroy();
        } catch (...) {
            report(std::current_exception());
        }
    }
}

QStringList ModuleCreationList::Names() const
{
    QStringList names;
    for (const Entry &entry : m_entries)
        names.append(entry.name);
    return names;
}

QStringList ModuleCreationList::ConstructedNames() const
{
    QStringList names;
    for (int i : m_constructed)
        names.append(m_entries.at(i).name);
    return names;
}
