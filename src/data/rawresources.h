#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The raw-data resources compiled into the program: a name → bytes registry
// that generated code fills while the program starts (see src/resources).
// Names are matched without regard to letter case, as resource names are.
class RawResources {
public:
    RawResources() = delete;

    // Registers (or replaces) a resource. `bytes` may wrap static data
    // (QByteArray::fromRawData), which must then outlive the registry.
    static void add(const QString &name, const QByteArray &bytes);
    static void remove(const QString &name);
    static std::optional<QByteArray> find(const QString &name);
};
