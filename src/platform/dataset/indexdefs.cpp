/*
 * Holds index definitions that were checked before being stored, and tells the owning dataset
 * about additions through a hook.
 */
#include "platform/dataset/indexdefs.h"

#include "platform/dataset/databaseerror.h"

namespace dataset {

void IndexDefs::add(const IndexDef &def)
{
    if (def.name.isEmpty())
        throw DatabaseError(QStringLiteral("Index name missing"));
    if (indexOf(def.name) >= 0)
        throw DatabaseError(QStringLiteral("Duplicate index name '%1'").arg(def.name));
    if (def.fieldList().isEmpty())
        throw DatabaseError(QStringLiteral("Index '%1' has no fields").arg(def.name));
    m_defs.append(def);
    if (m_added) {
        try {
            // The definition is already in the list when the hook runs; if the hook throws, it is
            // taken out again and the caller sees the original exception.
            m_added(m_defs.back());
        } catch (...) {
            m_defs.removeLast();
            throw;
        }
    }
}

void IndexDefs::add(const QString &name, const QString &fields, unsigned options)
{
    IndexDef def;
    def.name = name;
    def.fields = fields;
    def.options = options;
    add(def);
}

int IndexDefs::indexOf(const QString &name) const
{
    for (int i = 0; i < m_defs.size(); ++i)
        if (m_defs[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const IndexDef *IndexDefs::find(const QString &name) const
{
    const int i = indexOf(name);
    // Points into the vector, so it is valid only until the list next changes.
    return i < 0 ? nullptr : &m_defs[i];
}

} // namespace dataset
