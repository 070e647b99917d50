#pragma once

#include "platform/dataset/fielddef.h"

#include <QVector>

namespace dataset {

// The ordered column definitions of a dataset. A provider or a file fills
// them at open; CreateDataSet builds the table from them. Names compare
// without regard to case; a second definition of the same name is refused.
class FieldDefs {
public:
    void add(const FieldDef &def);
    void add(const QString &name, FieldType type, int size = 0, bool required = false);
    void clear() { m_defs.clear(); }
    int count() const { return int(m_defs.size()); }
    bool isEmpty() const { return m_defs.isEmpty(); }
    const FieldDef &at(int i) const { return m_defs.at(i); }
    int indexOf(const QString &name) const;   // -1 when absent
    const FieldDef *find(const QString &name) const;
    const QVector<FieldDef> &list() const { return m_defs; }
    void assign(const QVector<FieldDef> &defs);

private:
    QVector<FieldDef> m_defs;
};

} // namespace dataset
