/*
 * Sets up the temporary database for the tests and ties the program's globals to it. The
 * constructor sets the folders and the module pointer, then creates the database file; reset
 * replaces that file between tests, and connect opens the program's connection to it.
 */
#include "fixture.h"

#include "global/applicationglobal.h"
#include "data/datamodule_database.h"
#include "platform/dataset/firebirdconnection.h"
#include "platform/dataset/firebirdquery.h"

#include <QDir>

namespace tablemodules {

DatabaseFixture::DatabaseFixture() : m_database(std::make_unique<TDataModule_Database>())
{
    ApplicationGlobal::ApplicationFolder = m_folder.path();
    ApplicationGlobal::DataFolder = m_folder.dataFolder();
    DataModule_Database = m_database.get();
    m_database->DataModule_DatabaseCreate();
    m_ready = m_folder.createDatabase(&m_reason);
}

DatabaseFixture::~DatabaseFixture()
{
    // Clears the global only if it still points to this fixture's module, so a pointer set by
    // someone else survives.
    if (DataModule_Database == m_database.get())
        DataModule_Database = nullptr;
}

bool DatabaseFixture::ready(QString *reason) const
{
    if (!m_ready && reason)
        *reason = m_reason;
    return m_ready;
}

bool DatabaseFixture::reset(QString *reason)
{
    // The connection must be closed before its database file is replaced.
    disconnect();
    QDir data(m_folder.dataFolder());
    for (const QString &file : data.entryList({QStringLiteral("cds*.xml")}, QDir::Files))
        data.remove(file);
    return m_folder.createDatabase(reason);
}

void DatabaseFixture::connect()
{
    m_database->SetConnectionParameters(QStringLiteral("VERDANTA.IB"));
    m_database->SQLConnection_Application.Open();
}

void DatabaseFixture::disconnect()
{
    m_database->SQLConnection_Application.Close();
}

void DatabaseFixture::execute(const QString &sql) const
{
    // A separate connection lets tests change rows whether or not the program's own connection is
    // open.
    dataset::FirebirdConnection connection;
    connection.Open(m_folder.databaseFile(), QStringLiteral("SYSDBA"), QString());
    dataset::FirebirdQuery(connection).Execute(sql);
    connection.Close();
}

} // namespace tablemodules
