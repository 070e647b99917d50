#include "data/rawresources.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {

// Function-local, so registrations from other files' static initialisers
// always find the table built.
struct Registry {
    QMutex mutex;
    QHash<QString, QByteArray> resources;   // keyed by the upper-case name
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

} // namespace

void RawResources::add(const QString &name, const QByteArray &bytes)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    r.resources.insert(name.toUpper(), bytes);
}

void RawResources::remove(const QString &name)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    r.resources.remove(name.toUpper());
}

std::optional<QByteArray> RawResources::find(const QString &name)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    const auto it = r.resources.constFind(name.toUpper());
    if (it == r.resources.constEnd())
        return std::nullopt;
    return *it;
}
