/*
 * Sets up a temporary application folder with a live database and runs the backup or restore
 * process on it, in this process or in a child that halts midway. Both setup paths point the
 * global folder variables at their folders, create the database module, publish it through
 * DataModule_Database and open its connection. The SQL helpers reach the database through that
 * global pointer and the file helpers through DataFolder, so they need a completed setup. A run
 * disconnects, processes and reconnects, after which rows and files can be read back and compared.
 */
#include "utilities/backupfixture.h"

#include "global/applicationglobal.h"
#include "data/datamodule_database.h"
#include "data/installationsettings.h"
#include "support/firebirdserver.h"
#include "support/tempappfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cstdio>
#include <unistd.h>

using namespace ApplicationGlobal;

namespace testsupport {

namespace {

QSqlDatabase connection()
{
    return DataModule_Database->SQLConnection_Application.Connection().database();
}

QString AppFile()
{
    return QStringLiteral("VERDANTA.IB");
}

void useFolder(const QString &applicationFolder)
{
    ApplicationFolder = applicationFolder;
    DataFolder = applicationFolder + QStringLiteral("DATA/");
    TempFolder = applicationFolder + QStringLiteral("TEMP/");
    QDir().mkpath(TempFolder);
    DataStoreMode = DataStoreServer;
}

} // namespace

BackupFixture::BackupFixture() = default;

// Teardown order matters: the process goes first, the connection is closed while its module still
// exists, and the global pointer is cleared before the module it points to is freed. The folder
// goes last, once the connection is closed. The null check covers a setup that failed before
// creating the module.
BackupFixture::~BackupFixture()
{
    m_process.reset();
    if (m_database)
        m_database->SQLConnection_Application.Close();
    DataModule_Database = nullptr;
    m_database.reset();
    m_folder.reset();
}

bool BackupFixture::setUp(QString *reason)
{
    m_folder = std::make_unique<TempAppFolder>();
    if (!m_folder->isValid() || !m_destination.isValid()) {
        *reason = QStringLiteral("no temporary folder");
        return false;
    }
    if (!m_folder->createDatabase(reason))
        return false;
    // Reached only when the folder and database exist, so a failed setup leaves the globals as
    // they were.
    useFolder(m_folder->path());
    m_database = std::make_unique<TDataModule_Database>();
    DataModule_Database = m_database.get();
    m_database->DataModule_DatabaseCreate();
    m_database->SetConnectionParameters(QStringLiteral("VERDANTA.IB"));
    openDatabase();
    return true;
}

bool BackupFixture::setUpServer(FirebirdServer &server, QString *reason)
{
    m_folder = std::make_unique<TempAppFolder>();
    if (!m_folder->isValid() || !m_destination.isValid()) {
        *reason = QStringLiteral("no temporary folder");
        return false;
    }
    // The chain stops at the first failure, so the reason comes from the step that failed.
    if (!FirebirdServer::available(reason) || !server.start(reason) || !server.createDatabase(AppFile(), reason))
        return false;
    useFolder(m_folder->path());
    // Must follow useFolder, which has just set DataFolder to the DATA/ subfolder; the data file
    // helpers now work beside the server's database file.
    DataFolder = QFileInfo(server.databaseFile()).absolutePath() + QLatin1Char('/');
    InstallationSettings settings;
    settings.setDatabaseLocation(server.databaseLocation());
    settings.setDatabaseUser(server.user());
    settings.setDatabasePassword(server.password());
    settings.write(ApplicationFolder);
    m_database = std::make_unique<TDataModule_Database>();
    DataModule_Database = m_database.get();
    m_database->DataModule_DatabaseCreate();
    m_database->SetConnectionParameters(AppFile());
    openDatabase();
    return true;
}

QString BackupFixture::destination() const
{
    return m_destination.path() + QLatin1Char('/');
}

void BackupFixture::openDatabase()
{
    m_database->SQLConnection_Application.Open();
}

void BackupFixture::closeDatabase()
{
    m_database->SQLConnection_Application.Close();
}

void BackupFixture::execute(const QString &sql)
{
    // A failing statement ends the whole program through qFatal, so callers have no result to
    // check.
    QSqlQuery query(connection());
    if (!query.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
}

void BackupFixture::insertPlants(int count)
{
    QSqlQuery query(connection());
    query.prepare(QStringLiteral("insert into PLANT (plant_key, plant_latin_name, plant_price_category, plant_blob) "
                                 "values (?, ?, ?, ?)"));
    for (int key = 1; key <= count; ++key) {
        // Values bind by position, so these four calls must keep the column order of the insert.
        query.addBindValue(key);
        query.addBindValue(QStringLiteral("Acer sp. %1 \u00e9").arg(key));
        // Every third key gets a NULL category; the others cycle by sevens, so key 8 gives "Cat 1"
        // and key 7 gives "Cat 0".
        query.addBindValue(key % 3 ? QVariant(QStringLiteral("Cat %1").arg(key % 7)) : QVariant());
        // Note length varies from one to five copies: key 4 gets five, key 5 gets one.
        query.addBindValue(QStringLiteral("<p>notes of %1</p>").repeated(key % 5 + 1));
        if (!query.exec())
            qFatal("insert: %s", qPrintable(query.lastError().text()));
    }
}

QList<QStringList> BackupFixture::plantRows()
{
    QList<QStringList> rows;
    QSqlQuery query(connection());
    if (!query.exec(QStringLiteral("select plant_key, plant_latin_name, plant_price_category, plant_blob from PLANT "
                                   "order by plant_key")))
        qFatal("select: %s", qPrintable(query.lastError().text()));
    while (query.next()) {
        QStringList row;
        // The marker keeps NULL distinct from an empty string, which toString() alone would merge.
        for (int i = 0; i < 4; ++i)
            row << (query.value(i).isNull() ? QStringLiteral("<null>") : query.value(i).toString());
        rows << row;
    }
    return rows;
}

void BackupFixture::writeDataFile(const QString &name, const QByteArray &bytes)
{
    QFile file(DataFolder + name);
    // A short write counts as a failure too.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(name));
}

QByteArray BackupFixture::readDataFile(const QString &name)
{
    QFile file(DataFolder + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Each run replaces the previous process object, so references from module() last only until the
// next run, and module() needs at least one run before it.
QString BackupFixture::run(int operation, IBackupProgress *progress, const QString &drive, int compression, bool log)
{
    m_process = std::make_unique<TDataModule_BackupAndRestore>();
    QString error;
    m_process->IB_disconnect();
    try {
        m_process->BeginDatabaseProcess(operation, drive.isEmpty() ? destination() : drive, error, progress,
                                        compression, log);
    } catch (...) {
        // Reconnects before passing the exception on, so the fixture is not left disconnected.
        m_process->IB_connect();
        throw;
    }
    m_process->IB_connect();
    return error;
}

int RunBackupChild()
{
    useFolder(qEnvironmentVariable("VERDANTA_BACKUP_CHILD_FOLDER"));
    const int operation = qEnvironmentVariableIntValue("VERDANTA_BACKUP_CHILD");
    const QString stopAt = qEnvironmentVariable("VERDANTA_BACKUP_CHILD_STEP");
    TDataModule_Database database;
    DataModule_Database = &database;
    database.DataModule_DatabaseCreate();
    database.SetConnectionParameters(QStringLiteral("VERDANTA.IB"));
    database.SQLConnection_Application.Open();

    TDataModule_BackupAndRestore process;
    bool inStep = false;
    // Reevaluated at every step, so events count only while the named step is current.
    process.OnStep = [&](const QString &step) { inStep = step == stopAt; };
    RecordingProgress progress;
    int calls = 0;
    progress.onMessages = [&] {
        // A few events into the step, so that it is well under way.
        if (inStep && ++calls == 3) {
            std::fputs("stopped\n", stdout);
            // The process never exits normally from here, so buffered output would otherwise not
            // reach a parent reading a pipe.
            std::fflush(stdout);
            // pause() returns after a handled signal, hence the loop; only ending the process gets
            // out.
            for (;;)
                pause();
        }
    };
    QString error;
    process.IB_disconnect();
    process.BeginDatabaseProcess(operation, qEnvironmentVariable("VERDANTA_BACKUP_CHILD_DRIVE"), error, &progress, 1,
                                 false);
    // Reached when the named step never came or had fewer than three events; the text and the
    // nonzero result tell this apart from a halt.
    std::fputs("finished without stopping\n", stdout);
    return 1;
}

} // namespace testsupport
