#pragma once

#include <QString>

class TDataModule_Database;

namespace testsupport {
class FirebirdServer;
}

namespace servertests {

// Writes the installation settings in `applicationFolder` that name the
// database `fileName` on `server`, with its user and password.
void writeInstallation(const testsupport::FirebirdServer &server, const QString &applicationFolder,
                       const QString &fileName = QStringLiteral("VERDANTA.IB"));

// The same for the database at `location` (as the program names it).
void writeInstallation(const QString &location, const QString &user, const QString &password,
                       const QString &applicationFolder);

// Connects `module` as the program does at start: the application folder
// (with a trailing '/') and its installation settings, the connection
// parameters, open. Raises when the server refuses.
void connectProgram(TDataModule_Database &module, const QString &applicationFolder);

} // namespace servertests
