#pragma once

#include "app/modulecreationlist.h"
#include "app/windows/applicationmodules.h"
#include "support/reportederrors.h"

#include <QStringList>

#include <memory>

namespace testsupport {

// The program's frame classes and every module it creates at start-up,
// created as main does; the text of each creation failure goes into
// `errors`.
inline std::unique_ptr<ModuleCreationList> CreateProgramModules(QStringList *errors)
{
    RegisterFrameClasses();
    auto modules = std::make_unique<ModuleCreationList>();
    AddApplicationModules(*modules, {QStringLiteral("Verdanta")});
    modules->CreateAll([errors](std::exception_ptr error) { *errors << ErrorText(error); });
    return modules;
}

} // namespace testsupport
