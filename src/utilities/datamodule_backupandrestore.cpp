#include "utilities/datamodule_backupandrestore.h"

#include "global/applicationglobal.h"
#include "data/datamodule_database.h"
#include "data/datastrings.h"
#include "data/prompt.h"
#include "data/traceline.h"
#include "diagnostics/traceroutine.h"
#include "platform/archive/ziparchive.h"
#include "platform/core/exception.h"
#include "platform/dataset/firebirdservice.h"
#include "utilities/utilitiesstrings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ApplicationGlobal;

namespace {

bool firebirdMode()
{
    return DataStoreMode == DataStoreServer && DataModule_Database;
}

QString withoutSlash(const QString &folder)
{
    QString out = folder;
    while (out.size() > 1 && out.endsWith(QLatin1Char('/')))
        out.chop(1);
    return out;
}

int percentOf(qint64 part, qint64 whole)
{
    if (whole <= 0)
        return 100;
    return static_cast<int>(std::clamp<qint64>((part * 100 + whole / 2) / whole, 0, 100));
}

void saveLines(const QString &fileName, const QStringList &lines)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    for (const QString &line : lines)
        file.write(line.toUtf8() + '\n');
    file.commit();
}

// The live database file as a local path: the embedded engine's file, or a
// server's on this machine (a loopback host). It is carried by the
// service's backup file, never copied while open. Empty when the database
// is elsewhere.
QString liveDatabaseFile()
{
    if (!firebirdMode())
        return {};
    const QString name = TDataModule_BackupAndRestore::ExtractParam(DataStrings::ParamDatabase());
    if (!dataset::FirebirdConnection::IsServerName(name))
        return QFileInfo(name).absoluteFilePath();
    const QString host = name.section(QLatin1Char(':'), 0, 0).section(QLatin1Char('/'), 0, 0).toLower();
    const QString path = dataset::FirebirdService::DatabasePathFor(name);
    const bool loopback = host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1")
                       || host == QLatin1String("::1") || host == QLatin1String("[::1]");
    return loopback && QFileInfo(path).isFile() ? QFileInfo(path).absoluteFilePath() : QString();
}

// A restored database is built in the staging folder when the database is a
// local file of the data folder; a database elsewhere (another machine's
// server) is restored in place.
bool databaseInDataFolder(const QString &databaseFile)
{
    return !databaseFile.isEmpty()
        && QFileInfo(databaseFile).absolutePath() == QFileInfo(withoutSlash(DataFolder)).absoluteFilePath();
}

} // namespace

TDataModule_BackupAndRestore::TDataModule_BackupAndRestore() = default;

QString TDataModule_BackupAndRestore::ReturnCodeMessage(int code)
{
    return UtilitiesStrings::ReturnCode(code);
}

QString TDataModule_BackupAndRestore::ExtractParam(const QString &name)
{
    return DataModule_Database ? DataModule_Database->SQLConnection_Application.ParamValue(name) : QString();
}

QString TDataModule_BackupAndRestore::ArchivePath(const QString &drive)
{
    if (drive.isEmpty())
        return {};
    return QDir(drive).absolutePath() + QLatin1Char('/') + BackupArchiveName;
}

void TDataModule_BackupAndRestore::step(const QString &name)
{
    TraceLine(QStringLiteral("Backup step: ") + name);
    if (OnStep)
        OnStep(name);
}

QString TDataModule_BackupAndRestore::BeginDatabaseProcess(int operation, const QString &drive, QString &errorText,
                                                           IBackupProgress *frame, int compressionLevel,
                                                           bool logOption)
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_BackupAndRestore.BeginDatabaseProcess"));
    if (m_started)
        throw core::Exception(QStringLiteral("The process already ran in this window"));
    m_log = logOption;
    m_compression = qBound(0, compressionLevel, 2);
    m_operation = operation;
    // A folder keeps its letter case: paths are case-sensitive here.
    m_drive = drive;
    m_frame = frame;
    m_resultCode = 0;
    m_abort = false;
    m_done = false;
    m_errorText.clear();
    m_logLines.clear();
    m_keptDataFolder.clear();
    m_started = true;
    if (operation == 0)
        StartBackup();
    else
        StartRestore();
    errorText = m_errorText;
    return m_errorText;
}

void TDataModule_BackupAndRestore::StartBackup()
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_BackupAndRestore.StartBackup"));
    try {
        if (firebirdMode())
            InterbaseBackup();
        if (m_resultCode == 0 && m_errorText.isEmpty())
            FilesBackup();
    } catch (...) {
        Finish();
        throw;
    }
    Finish();
}

void TDataModule_BackupAndRestore::StartRestore()
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_BackupAndRestore.StartRestore"));
    try {
        FilesRestore();
        if (m_resultCode == 0 && !m_abort && firebirdMode())
            InterbaseRestore();
        if (m_resultCode == 0 && !m_abort && m_errorText.isEmpty())
            exchangeDataFolder();
    } catch (...) {
        removeStaging();
        Finish();
        throw;
    }
    removeStaging();
    Finish();
}

bool TDataModule_BackupAndRestore::block(const QString &fileName, qint64 done, qint64 total)
{
    if (m_frame) {
        m_frame->ProcessMessages();
        if (fileName != m_blockName || done < m_blockDone) {
            m_blockName = fileName;
            m_blockDone = 0;
        }
        m_accumulated += done - m_blockDone;
        m_blockDone = done;
        m_frame->SetFileName(fileName);
        m_frame->SetFileProgress(percentOf(done, total));
        m_frame->SetOverallProgress(percentOf(m_accumulated, m_fileSizeSum));
    }
    return !m_abort;
}

void TDataModule_BackupAndRestore::runDatabaseService(bool backup)
{
    m_fileSizeSum = 0;
    m_accumulated = 0;
    if (m_frame)
        m_frame->SetBusy(true);
    QStringList results;
    const QString database = ExtractParam(DataStrings::ParamDatabase());
    // The credentials go to the service manager only.
    const dataset::FirebirdService service(database, ExtractParam(DataStrings::ParamUserName()),
                                           ExtractParam(DataStrings::ParamPassword()));
    // Cancel is taken when the service has ended: a service left in the
    // middle keeps the database busy, and the application could not attach
    // again.
    auto collect = [&](const QString &line) {
        results << line;
        if (m_frame)
            m_frame->ProcessMessages();
        return true;
    };
    const QString resultsFile = backup ? DataFolder + UtilitiesStrings::BackupResultsFile()
                                       : m_staging + UtilitiesStrings::RestoreResultsFile();
    try {
        if (backup) {
            // Built under a temporary name: a backup file cut short by a
            // failure never takes the place of the last good one.
            const QString target = DataFolder + UtilitiesStrings::DatabaseBackupFile();
            const QString partial = target + QStringLiteral(".partial");
            QFile::remove(partial);
            service.Backup(partial, collect);
            if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData()) != 0)
                throw core::Exception(QString::fromLocal8Bit(std::strerror(errno)));
        } else {
            const QString gbk = m_staging + UtilitiesStrings::DatabaseBackupFile();
            if (!QFileInfo::exists(gbk)) {
                m_errorText = UtilitiesStrings::NoDatabaseBackupInArchive().arg(UtilitiesStrings::DatabaseBackupFile());
            } else {
                const QString live = liveDatabaseFile();
                if (!databaseInDataFolder(live)) {
                    // A database on another machine is rebuilt in place.
                    service.Restore(gbk, dataset::FirebirdService::DatabasePathFor(database), collect);
                } else if (!dataset::FirebirdConnection::IsServerName(database)) {
                    m_stagingFiles << QFileInfo(live).fileName();
                    service.Restore(gbk, m_staging + QFileInfo(live).fileName(), collect);
                } else {
                    // A server writes only where it may open databases: the
                    // new file is built beside the live one under its own
                    // name, then joins the staging folder.
                    const QString building = live + QStringLiteral(".restoring");
                    QFile::remove(building);
                    try {
                        service.Restore(gbk, building, collect);
                    } catch (...) {
                        QFile::remove(building);
                        throw;
                    }
                    m_stagingFiles << QFileInfo(live).fileName();
                    if (std::rename(QFile::encodeName(building).constData(),
                                    QFile::encodeName(m_staging + QFileInfo(live).fileName()).constData())
                        != 0) {
                        QFile::remove(building);
                        throw core::Exception(QString::fromLocal8Bit(std::strerror(errno)));
                    }
                }
            }
        }
    } catch (const core::Exception &error) {
        // The user reads the server's words on the result page.
        m_errorText = UtilitiesStrings::DatabaseServiceFailed().arg(error.message());
    } catch (...) {
        QFile::remove(DataFolder + UtilitiesStrings::DatabaseBackupFile() + QStringLiteral(".partial"));
        saveLines(resultsFile, results);
        if (m_frame)
            m_frame->SetBusy(false);
        throw;
    }
    QFile::remove(DataFolder + UtilitiesStrings::DatabaseBackupFile() + QStringLiteral(".partial"));
    saveLines(resultsFile, results);
    if (!backup)
        m_stagingFiles << UtilitiesStrings::RestoreResultsFile();
    if (m_frame)
        m_frame->SetBusy(false);
    if (m_abort && m_resultCode == 0)
        m_resultCode = archive::TerminatedByUser;
}

void TDataModule_BackupAndRestore::InterbaseBackup()
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_BackupAndRestore.InterbaseBackup"));
    step(QStringLiteral("database backup"));
    runDatabaseService(true);
}

void TDataModule_BackupAndRestore::InterbaseRestore()
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_BackupAndRestore.InterbaseRestore"));
    if (m_frame)
        m_frame->SetFileName(QString());
    step(QStringLiteral("database restore"));
    runDatabaseService(false);
}

void TDataModule_BackupAndRestore::writeLog(const QString &fileName) const
{
    if (m_log)
        saveLines(TempFolder + fileName, m_logLines);
}

void TDataModule_BackupAndRestore::FilesBackup()
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_BackupAndRestore.FilesBackup"));
    if (m_abort) {
        m_resultCode = archive::TerminatedByUser;
        return;
    }
    step(QStringLiteral("archive"));
    const QString archivePath = ArchivePath(m_drive);
    if (archivePath.isEmpty()) {
        m_resultCode = archive::IllegalParameters;
        return;
    }
    const QString destination = QFileInfo(archivePath).absolutePath();
    if (QFileInfo(destination).canonicalFilePath() == QFileInfo(withoutSlash(DataFolder)).canonicalFilePath()) {
        m_resultCode = archive::IllegalParameters;
        m_errorText = UtilitiesStrings::DestinationIsDataFolder();
        return;
    }
    // The chosen folder is not created when missing: a medium that was
    // taken out would leave its mount point, and the archive would land on
    // another disk than the one chosen.

    // The files directly in the data folder; hidden files and the open
    // database file are left out.
    const QString live = liveDatabaseFile();
    QStringList files;
    m_fileSizeSum = 0;
    m_accumulated = 0;
    for (const QFileInfo &info : QDir(DataFolder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        if (info.absoluteFilePath() == live || info.fileName().endsWith(QLatin1String(".partial"))
            || info.fileName().endsWith(QLatin1String(".restoring")))
            continue;
        files << info.absoluteFilePath();
        m_fileSizeSum += info.size();
        m_logLines << QStringLiteral("Added %1 (%2 bytes)").arg(info.absoluteFilePath()).arg(info.size());
    }
    // Every file is read twice: once into the archive, once to check it.
    m_fileSizeSum *= 2;
    const QString comment = BackupArchiveComment + QLatin1Char(' ')
                          + QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
    const archive::Compression compression = m_compression == 1   ? archive::Compression::Quick
                                           : m_compression == 2 ? archive::Compression::Maximum
                                                                 : archive::Compression::None;
    const archive::RunResult result = archive::WriteArchive(
        files, archivePath, comment, compression,
        [this](const QString &name, qint64 done, qint64 total) { return block(name, done, total); });
    m_resultCode = result.code;
    // The archive is built under a temporary name in the chosen folder: a
    // temporary file that cannot be made there is a folder that cannot be
    // written.
    if (result.code == archive::TemporaryFileError)
        m_errorText = UtilitiesStrings::DestinationNotWritable().arg(QDir::toNativeSeparators(destination));
    if (!result.detail.isEmpty())
        TraceLine(QStringLiteral("Archive: ") + result.detail);
    m_logLines << QStringLiteral("Result %1 %2").arg(result.code).arg(result.detail);
    writeLog(UtilitiesStrings::BackupLogFile());
}

void TDataModule_BackupAndRestore::FilesRestore()
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_BackupAndRestore.FilesRestore"));
    step(QStringLiteral("archive"));
    const QString archivePath = ArchivePath(m_drive);
    const QString dataFolder = withoutSlash(DataFolder);
    // The staging folder lies beside the data folder, on the same file
    // system, so that the two can be exchanged in one step.
    QTemporaryDir staging(dataFolder + QStringLiteral(".restore-XXXXXX"));
    if (!staging.isValid()) {
        m_resultCode = archive::TemporaryFileError;
        return;
    }
    staging.setAutoRemove(false);
    m_staging = staging.path() + QLatin1Char('/');
    m_stagingFiles.clear();
    m_fileSizeSum = archive::ContentSize(archivePath);
    m_accumulated = 0;
    QStringList names;
    const archive::RunResult result = archive::ExtractArchive(
        archivePath, BackupArchiveComment, m_staging,
        [this](const QString &name, qint64 done, qint64 total) { return block(name, done, total); }, &names);
    m_stagingFiles << names;
    m_resultCode = result.code;
    if (!result.detail.isEmpty())
        TraceLine(QStringLiteral("Archive: ") + result.detail);
    m_logLines << names;
    m_logLines << QStringLiteral("Result %1 %2").arg(result.code).arg(result.detail);
    writeLog(UtilitiesStrings::RestoreLogFile());
}

void TDataModule_BackupAndRestore::exchangeDataFolder()
{
    step(QStringLiteral("exchange"));
    const QString dataFolder = withoutSlash(DataFolder);
    const QString staging = withoutSlash(m_staging);
    // Files of the data folder that the archive does not carry stay with
    // the data (the open database file included when it was not restored).
    for (const QFileInfo &info : QDir(dataFolder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (QFileInfo::exists(m_staging + info.fileName()))
            continue;
        if (!QFile::copy(info.absoluteFilePath(), m_staging + info.fileName())) {
            m_errorText = UtilitiesStrings::SwapFailed().arg(info.fileName());
            return;
        }
        m_stagingFiles << info.fileName();
    }
    // The staging folder was made for this user alone; the data folder
    // taking its place is reached as the old one was (a database server or
    // the group working through it).
    struct stat access {};
    const QByteArray stagingPath = QFile::encodeName(staging);
    if (::stat(QFile::encodeName(dataFolder).constData(), &access) == 0) {
        if (::chown(stagingPath.constData(), access.st_uid, access.st_gid) != 0)
            ::chown(stagingPath.constData(), uid_t(-1), access.st_gid);
        if (::chmod(stagingPath.constData(), access.st_mode & 07777) != 0) {
            m_errorText = UtilitiesStrings::SwapFailed().arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
    }
    const QString kept = dataFolder + QStringLiteral(".before-restore-")
                       + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    const QByteArray dataName = QFile::encodeName(dataFolder);
    const QByteArray stagingName = QFile::encodeName(staging);
    if (renameat2(AT_FDCWD, stagingName.constData(), AT_FDCWD, dataName.constData(), RENAME_EXCHANGE) == 0) {
        // The old data now sits under the staging name.
        if (std::rename(stagingName.constData(), QFile::encodeName(kept).constData()) == 0)
            m_keptDataFolder = kept;
        else
            m_keptDataFolder = staging;
    } else if (errno == EINVAL || errno == ENOSYS) {
        // A file system without the exchange: two renames, the old data
        // first, so that a data folder always exists under one of the names.
        if (std::rename(dataName.constData(), QFile::encodeName(kept).constData()) != 0) {
            m_errorText = UtilitiesStrings::SwapFailed().arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        if (std::rename(stagingName.constData(), dataName.constData()) != 0) {
            const QString why = QString::fromLocal8Bit(std::strerror(errno));
            std::rename(QFile::encodeName(kept).constData(), dataName.constData());
            m_errorText = UtilitiesStrings::SwapFailed().arg(why);
            return;
        }
        m_keptDataFolder = kept;
    } else {
        m_errorText = UtilitiesStrings::SwapFailed().arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_staging.clear();
    m_stagingFiles.clear();
    // Sub-folders of the old data folder move into the new one.
    for (const QFileInfo &info : QDir(m_keptDataFolder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        std::rename(QFile::encodeName(info.absoluteFilePath()).constData(),
                    QFile::encodeName(DataFolder + info.fileName()).constData());
    TraceLine(QStringLiteral("The previous data folder is kept as ") + m_keptDataFolder);
}

void TDataModule_BackupAndRestore::removeStaging()
{
    // Only the files this run put into its own staging folder, then the
    // folder if that left it empty.
    if (m_staging.isEmpty())
        return;
    for (const QString &name : std::as_const(m_stagingFiles))
        QFile::remove(m_staging + name);
    QDir().rmdir(withoutSlash(m_staging));
    m_staging.clear();
    m_stagingFiles.clear();
}

void TDataModule_BackupAndRestore::Finish()
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_BackupAndRestore.Finish"));
    if (m_resultCode != 0 || m_abort) {
        // An aborted run whose archive step ended well still was cancelled.
        const int code = m_resultCode != 0 ? m_resultCode : (m_abort ? int(archive::TerminatedByUser) : 0);
        if (m_errorText.isEmpty())
            m_errorText = ReturnCodeMessage(code);
    }
    m_done = true;
}

void TDataModule_BackupAndRestore::IB_disconnect()
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_BackupAndRestore.IB_disconnect"));
    if (firebirdMode())
        DataModule_Database->SQLConnection_Application.SetConnected(false);
}

void TDataModule_BackupAndRestore::IB_connect()
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_BackupAndRestore.IB_connect"));
    if (!firebirdMode())
        return;
    try {
        DataModule_Database->SQLConnection_Application.SetConnected(true);
    } catch (const core::Exception &) {
        Prompt::Error(UtilitiesStrings::NoDatabaseConnection().arg(ApplicationTitle));
    }
}
