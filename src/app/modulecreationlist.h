#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

// The program's global instances (data modules and the main window) in the
// one order in which they are created; they are destroyed in the reverse
// order, so the first one (the debug module) outlives every other.
//
// Creating one instance is two steps, as for the framework's forms and data
// modules: constructing it (which sets its global pointer) and running its
// creation handler. An error of either step goes to the error report and the
// next instance follows; an instance whose handler failed still exists and
// is destroyed with the others, one whose construction failed does not.
class ModuleCreationList {
public:
    using Step = std::function<void()>;
    using ErrorReport = std::function<void(std::exception_ptr)>;

    // `construct` makes the instance and sets its global pointer, `created`
    // (may be empty) runs its creation handler, `destroy` deletes it and
    // clears the pointer.
    void Add(const QString &name, Step construct, Step created, Step destroy);

    // The usual case: a global pointer, a factory and an optional handler.
    template <typename T, typename Make>
    void AddInstance(const QString &name, T *&instance, Make make, void (T::*handler)() = nullptr)
    {
        T **slot = &instance;
        Add(
            name, [slot, make] { *slot = make(); },
            handler ? Step([slot, handler] { ((*slot)->*handler)(); }) : Step(),
            [slot] {
                T *doomed = *slot;
                delete doomed;
                *slot = nullptr;
            });
    }

    void CreateAll(const ErrorReport &report);
    // Destroys the constructed instances, the last created first; an error
    // of one goes to the report and the next follows.
    void DestroyAll(const ErrorReport &report);

    QStringList Names() const;
    QStringList ConstructedNames() const;   // in creation order

private:
    struct Entry {
        QString name;
        Step construct;
        Step created;
        Step destroy;
        bool constructed = false;
    };
    QList<Entry> m_entries;
    QList<int> m_constructed;   // indexes into m_entries, in creation order
};
