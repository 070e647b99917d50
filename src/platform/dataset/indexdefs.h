#pragma once

#include "platform/dataset/fielddef.h"

#include <QVector>
#include <functional>

namespace dataset {

// The named indexes of a dataset (fields separated by ';', IndexOption
// flags). Names compare without regard to case. Adding one to an open
// dataset makes it selectable at once (and enforced, when unique).
class IndexDefs {
public:
    void add(const IndexDef &def);
    void add(const QString &name, const QString &fields, unsigned options = ixNone);
    void clear() { m_defs.clear(); }
    int count() const { return int(m_defs.size()); }
    bool isEmpty() const { return m_defs.isEmpty(); }
    const IndexDef &at(int i) const { return m_defs.at(i); }
    int indexOf(const QString &name) const;   // -1 when absent
    const IndexDef *find(const QString &name) const;
    const QVector<IndexDef> &list() const { return m_defs; }

private:
    friend class ClientDataSet;
    QVector<IndexDef> m_defs;
    std::function<void(const IndexDef &)> m_added;   // the owning dataset's hook
};

} // namespace dataset
