#pragma once

#include "diagnostics/datamodule_debug.h"
#include "diagnostics/debugbox.h"

#include <QString>

// One line in the debug window while the trace has one; nothing otherwise.
inline void TraceLine(const QString &text)
{
    if (DataModule_Debug && DataModule_Debug->qdxDebugBox1)
        DataModule_Debug->qdxDebugBox1->AddLine(text);
}

inline void ClearDebugWindow()
{
    if (DataModule_Debug && DataModule_Debug->qdxDebugBox1)
        DataModule_Debug->qdxDebugBox1->Clear();
}
