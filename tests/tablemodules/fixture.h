#pragma once

#include "support/tempappfolder.h"

#include <QString>
#include <memory>

class TDataModule_Database;

namespace tablemodules {

// A temporary application folder with a fresh embedded database and the
// program's database module (DataModule_Database) pointing at it. The data
// folder holds the briefcase files.
class DatabaseFixture {
public:
    DatabaseFixture();
    ~DatabaseFixture();

    // False with the reason when the embedded engine is missing.
    bool ready(QString *reason) const;
    // A new database: the old file is replaced and every briefcase file of
    // the data folder removed; the connection is closed.
    bool reset(QString *reason);

    void connect();
    void disconnect();
    TDataModule_Database &database() const { return *m_database; }
    QString dataFolder() const { return m_folder.dataFolder(); }
    QString databaseFile() const { return m_folder.databaseFile(); }

    // Runs one statement on a connection of its own (committed at once).
    void execute(const QString &sql) const;

private:
    testsupport::TempAppFolder m_folder;
    std::unique_ptr<TDataModule_Database> m_database;
    bool m_ready = false;
    QString m_reason;
};

} // namespace tablemodules
