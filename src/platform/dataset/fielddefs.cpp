/*
 * Keeps the ordered list of column definitions. Each way of filling it ends in add(const FieldDef
 * &), which guards the names.
 */
#include "platform/dataset/fielddefs.h"

#include "platform/dataset/databaseerror.h"

namespace dataset {

void FieldDefs::add(const FieldDef &def)
{
    // Both checks run before the append, so a refused definition leaves the list as it was.
    if (def.name.trimmed().isEmpty())
        throw DatabaseError(QStringLiteral("Field name missing"));
    if (indexOf(def.name) >= 0)
        throw DatabaseError(QStringLiteral("Duplicate field name '%1'").arg(def.name));
    m_defs.append(def);
}

void FieldDefs::add(const QString &name, FieldType type, int size, bool required)
{
    FieldDef def;
    def.name = name;
    def.type = type;
    def.size = size;
    def.required = required;
    add(def);
}

int FieldDefs::indexOf(const QString &name) const
{
    for (int i = 0; i < m_defs.size(); ++i)
        if (m_defs[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The pointer leads into the list and holds only until the list is next changed.
const FieldDef *FieldDefs::find(const QString &name) const
{
    const int i = indexOf(name);
    return i < 0 ? nullptr : &m_defs[i];
}

// If add() refuses a definition, those before it stay in the list.
void FieldDefs::assign(const QVector<FieldDef> &defs)
{
    m_defs.clear();
    for (const FieldDef &d : defs)
        add(d);
}

} // namespace dataset
