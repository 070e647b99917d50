#pragma once

#include <QStringList>

class ModuleCreationList;

// Fills `list` with the program's global instances in their one creation
// order: the debug module first (it must outlive everything), the database
// and start-up modules, the framework and entity modules, the report modules,
// the main window, and the one module created after it. `arguments` are the
// program's (QCoreApplication::arguments()).
void AddApplicationModules(ModuleCreationList &list, const QStringList &arguments);

// The frame classes created by name: the preference pages, the address frame
// and the batch-origin frames register before the single-instance check, the
// wizard pages after the splash shows.
void RegisterFrameClasses();
void RegisterWizardFrameClasses();
