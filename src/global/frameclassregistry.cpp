/*
 * Maps class names to factory functions, so that a window can build a frame knowing only its name.
 * Registration fills one registry shared by lookup, creation and clearing; nothing here locks it.
 */
#include "global/frameclassregistry.h"

#include <QHash>

#include <utility>

namespace {

struct Registry {
    QStringList names;
    QHash<QString, FrameClassRegistry::Factory> factories;
};

Registry &registry()
{
    // Built on first use, so a registration made by another file's static initialiser finds it
    // ready.
    static Registry instance;
    return instance;
}

} // namespace

EClassNotFound::EClassNotFound(const QString &className)
    : core::Exception(QStringLiteral("Class %1 not found").arg(className))
{
}

void FrameClassRegistry::RegisterFrameClass(const QString &className, Factory factory)
{
    Registry &r = registry();
    // Tested before either container changes, so a refused duplicate leaves names and factories in
    // step.
    if (r.factories.contains(className))
        throw core::Exception(QStringLiteral("A class named %1 already exists").arg(className));
    r.names.append(className);
    r.factories.insert(className, std::move(factory));
}

bool FrameClassRegistry::IsRegistered(const QString &className)
{
    return registry().factories.contains(className);
}

QWidget *FrameClassRegistry::CreateFrame(const QString &className, QWidget *parent)
{
    const auto it = registry().factories.constFind(className);
    if (it == registry().factories.constEnd())
        throw EClassNotFound(className);
    return (*it)(parent);
}

QStringList FrameClassRegistry::RegisteredClassNames()
{
    return registry().names;
}

void FrameClassRegistry::Clear()
{
    registry().names.clear();
    registry().factories.clear();
}
