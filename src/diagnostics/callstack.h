#pragma once

#include "platform/core/exception.h"

#include <QObject>
#include <QString>
#include <QStringList>

// Raised when code treats the routine-name stack as an ordinary list: its
// order is only meaningful when every change goes through push and pop.
class EHiddenProc : public core::Exception {
public:
    EHiddenProc();
    QString className() const override { return QStringLiteral("EHiddenProc"); }
};

// The stack of routine names behind the diagnostic trace. It runs whether or
// not the debug window is shown, so the name of the routine in which an error
// arose is always known. The current name is the running routine's; the
// items are the callers' names, the last item being the top.
//
// The general list operations exist so that list-style use fails loudly
// instead of silently breaking the pairing of enter and leave.
class TCallStack {
public:
    TCallStack() = default;
    TCallStack(const TCallStack &) = delete;
    TCallStack &operator=(const TCallStack &) = delete;

    void Push(const QString &name);
    QString Pop();                       // empty stack: an empty name
    void EnterRoutine(const QString &name);
    void LeaveRoutine();
    void Clear();                        // empties the items and the current name

    const QString &CurrentName() const { return m_current; }
    int Count() const { return int(m_items.size()); }
    const QStringList &Items() const { return m_items; }

    // Each of these raises EHiddenProc.
    [[noreturn]] int Add(const QString &text);
    [[noreturn]] void AddStrings(const QStringList &strings);
    [[noreturn]] void Delete(int index);
    [[noreturn]] void Exchange(int index1, int index2);
    [[noreturn]] void Insert(int index, const QString &text);
    [[noreturn]] void InsertObject(int index, const QString &text, QObject *object);
    [[noreturn]] void Move(int curIndex, int newIndex);

private:
    QStringList m_items;
    QString m_current;
};

// The one stack of the program. It is created while the program's static
// objects are initialised, before main() runs, and destroyed only after
// main() has returned, so every module and window can still trace in its
// destructor.
TCallStack &CallStack();
