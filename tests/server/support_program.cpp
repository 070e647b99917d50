/*
 * Puts a database location and login into the settings of an application folder and connects a
 * database module from that folder. The overload taking a server only resolves location and login
 * and passes them on. writeInstallation must have run for a folder before connectProgram is called
 * on it.
 */
#include "support_program.h"

#include "global/applicationglobal.h"
#include "data/datamodule_database.h"
#include "data/installationsettings.h"
#include "support/firebirdserver.h"

namespace servertests {

void writeInstallation(const testsupport::FirebirdServer &server, const QString &applicationFolder,
                       const QString &fileName)
{
    writeInstallation(server.databaseLocation(fileName), server.user(), server.password(), applicationFolder);
}

void writeInstallation(const QString &location, const QString &user, const QString &password,
                       const QString &applicationFolder)
{
    InstallationSettings settings;
    settings.setDatabaseLocation(location);
    settings.setDatabaseUser(user);
    settings.setDatabasePassword(password);
    settings.write(applicationFolder);
}

void connectProgram(TDataModule_Database &module, const QString &applicationFolder)
{
    // Both folders are shared by the whole process, so connecting a second module changes them for
    // the first. They are joined as plain text: "/tmp/a/" gives "/tmp/a/DATA/".
    ApplicationGlobal::ApplicationFolder = applicationFolder;
    ApplicationGlobal::DataFolder = applicationFolder + QStringLiteral("DATA/");
    module.DataModule_DatabaseCreate();
    module.SetConnectionParameters(QStringLiteral("VERDANTA.IB"));
    module.SQLConnection_Application.Open();
}

} // namespace servertests
