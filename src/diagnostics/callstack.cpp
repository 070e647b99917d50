/*
 * Keeps the running routine's name apart from its callers' names: entering pushes the old name and
 * leaving restores it, so the two calls must be paired.
 */
#include "diagnostics/callstack.h"

#include "diagnostics/diagnosticsstrings.h"

EHiddenProc::EHiddenProc() : core::Exception(DiagnosticsStrings::HiddenProc()) {}

void TCallStack::Push(const QString &name)
{
    m_items.append(name);
}

QString TCallStack::Pop()
{
    if (m_items.isEmpty())
        return QString();
    return m_items.takeLast();
}

void TCallStack::EnterRoutine(const QString &name)
{
    // With A running, entering B puts A on the items and makes B current; leaving B pops A back.
    // The outermost routine pushes an empty name.
    Push(m_current);
    m_current = name;
}

void TCallStack::LeaveRoutine()
{
    m_current = Pop();
}

void TCallStack::Clear()
{
    m_items.clear();
    m_current.clear();
}

int TCallStack::Add(const QString &) { throw EHiddenProc(); }
void TCallStack::AddStrings(const QStringList &) { throw EHiddenProc(); }
void TCallStack::Delete(int) { throw EHiddenProc(); }
void TCallStack::Exchange(int, int) { throw EHiddenProc(); }
void TCallStack::Insert(int, const QString &) { throw EHiddenProc(); }
void TCallStack::InsertObject(int, const QString &, QObject *) { throw EHiddenProc(); }
void TCallStack::Move(int, int) { throw EHiddenProc(); }

TCallStack &CallStack()
{
    // Built on the first call, so static initialisers in other source files can use it whatever
    // their order.
    static TCallStack stack;
    return stack;
}

namespace {
// Creates the stack during static initialisation, ahead of main() and of
// anything main() creates, so it is destroyed after all of them.
[[maybe_unused]] TCallStack &createdEarly = CallStack();
} // namespace
