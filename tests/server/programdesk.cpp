/*
 * Brings up the program's global modules against a test database and takes them down again. Both
 * constructors end in the three-argument one, which writes the settings to a temporary folder,
 * builds the database module and the table modules, and connects them. The destructor takes the
 * modules down in reverse order and resets the globals set here.
 */
#include "programdesk.h"

#include "global/applicationglobal.h"
#include "data/datamodule_briefcasecontainer.h"
#include "data/datamodule_database.h"
#include "data/tablemodule.h"
#include "data/tableregistry.h"
#include "platform/core/exception.h"
#include "platform/dataset/reconcileerror.h"
#include "support/firebirdserver.h"
#include "support_program.h"
#include "tablemodules/allmodules.h"

namespace servertests {

// Only core::Exception is caught; any other exception passes on to the caller. An exception with
// an empty message reads the same as none.
QString errorOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const core::Exception &e) {
        return e.message();
    }
    return QString();
}

dataset::ReconcileAction AnsweringDialog::Execute(dataset::ClientDataSet &, dataset::ReconcileError &error,
                                                  dataset::UpdateKind)
{
    messages << error.message();
    return answer;
}

ProgramDesk::ProgramDesk(const testsupport::FirebirdServer &server)
    : ProgramDesk(server.databaseLocation(), server.user(), server.password())
{
}

ProgramDesk::ProgramDesk(const QString &location, const QString &user, const QString &password)
{
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeMain;
    writeInstallation(location, user, password, m_folder.path());
    m_database = std::make_unique<TDataModule_Database>();
    DataModule_Database = m_database.get();
    m_modules = std::make_unique<tablemodules::AllTableModules>();
    connectProgram(*m_database, m_folder.path());
    TDataModule_BRIEFCASECONTAINER container;
    container.SetPhysicalSizeVariables();
    m_database->SetReconcileErrorDialog(&dialog);
}

ProgramDesk::~ProgramDesk()
{
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeMain;
    for (TTableModule *module : TableRegistry::Modules())
        module->SetWindow(nullptr);
    // The table modules go first, while DataModule_Database still points to a live database
    // module.
    m_modules.reset();
    m_database->SetReconcileErrorDialog(nullptr);
    m_database.reset();
    DataModule_Database = nullptr;
}

} // namespace servertests
