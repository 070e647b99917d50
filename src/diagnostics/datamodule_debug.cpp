/*
 * Feeds the trace to two places: the call stack, which is kept up on each enter and leave, and a
 * debug box that logs the same events while it exists. The box is created hidden and shown only on
 * a command-line switch.
 */
#include "diagnostics/datamodule_debug.h"

#include "diagnostics/callstack.h"
#include "diagnostics/debugbox.h"
#include "diagnostics/diagnosticsstrings.h"

TDataModule_Debug *DataModule_Debug = nullptr;

TDataModule_Debug::TDataModule_Debug(const QStringList &arguments, QObject *owner) : QObject(owner)
{
    qdxDebugBox1 = new TqdxDebugBox(this);
    qdxDebugBox1->setObjectName(QStringLiteral("qdxDebugBox1"));
    qdxDebugBox1->SetCaption(DiagnosticsStrings::DebugBoxCaption());
    qdxDebugBox1->SetVisible(false);
    qdxDebugBox1->SetWidth(500);
    qdxDebugBox1->SetHeight(1000);
    DataModule_DebugCreate(arguments);
}

TDataModule_Debug::~TDataModule_Debug()
{
    DataModule_DebugDestroy();
    // The global is cleared only if it points at this instance.
    if (DataModule_Debug == this)
        DataModule_Debug = nullptr;
}

void TDataModule_Debug::DataModule_DebugCreate(const QStringList &arguments)
{
    // Element 0 is the program itself, so only the first real argument counts. It is upper-cased
    // before the comparison, so its case doesn't matter.
    if (arguments.size() > 1 && arguments.at(1).toUpper() == DiagnosticsStrings::DebugSwitch())
        qdxDebugBox1->SetVisible(true);
}

void TDataModule_Debug::DataModule_DebugDestroy()
{
    if (!qdxDebugBox1)
        return;
    qdxDebugBox1->SetVisible(false);
    delete qdxDebugBox1;
    // Nulled so that later trace calls skip the box and still maintain the stack.
    qdxDebugBox1 = nullptr;
}

void TDataModule_Debug::TraceEnter(const QString &name)
{
    CallStack().EnterRoutine(name);
    if (qdxDebugBox1)
        qdxDebugBox1->AddLine(DiagnosticsStrings::BeginMarker() + name);
}

void TDataModule_Debug::TraceLeave()
{
    // The end line needs the name of the routine being left, so it is written before LeaveRoutine
    // puts the caller's name back.
    if (qdxDebugBox1)
        qdxDebugBox1->AddLine(DiagnosticsStrings::EndMarker() + CallStack().CurrentName());
    CallStack().LeaveRoutine();
}

QString TDataModule_Debug::GetCurrentRoutine() const
{
    return CallStack().CurrentName();
}

void TDataModule_Debug::SaveLogToFile(const QString &fileName) const
{
    if (qdxDebugBox1)
        qdxDebugBox1->SaveToFile(fileName);
}

bool TDataModule_Debug::DebugWindowVisible() const
{
    return qdxDebugBox1 && qdxDebugBox1->Visible();
}
