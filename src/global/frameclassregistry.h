#pragma once

#include "platform/core/exception.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

class EClassNotFound : public core::Exception {
public:
    explicit EClassNotFound(const QString &className);
    QString className() const override { return QStringLiteral("EClassNotFound"); }
};

// Frame classes that windows create by name: the preference pages, the
// batch-origin frames, the address frame and the wizard pages. Each
// registers once at start-up under its class name ("TFrame_..."); a window
// then creates "T" + the page name. Registration order is kept.
class FrameClassRegistry {
public:
    using Factory = std::function<QWidget *(QWidget *parent)>;

    // Raises core::Exception when the name is taken.
    static void RegisterFrameClass(const QString &className, Factory factory);
    static bool IsRegistered(const QString &className);
    // A new frame of the named class; raises EClassNotFound for an unknown name.
    static QWidget *CreateFrame(const QString &className, QWidget *parent);
    static QStringList RegisteredClassNames();
    // Forgets every class (for tests).
    static void Clear();
};

// Convenience for a frame class whose constructor takes the parent.
template <typename T>
void RegisterFrameClass(const QString &className)
{
    FrameClassRegistry::RegisterFrameClass(className, [](QWidget *parent) -> QWidget * { return new T(parent); });
}
