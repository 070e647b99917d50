#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// What the process shows while it runs: the working page of the wizard.
class IBackupProgress {
public:
    virtual ~IBackupProgress() = default;
    virtual void SetFileProgress(int percent) = 0;
    virtual void SetOverallProgress(int percent) = 0;
    virtual void SetFileName(const QString &fileName) = 0;
    // The busy cursor while the database service works.
    virtual void SetBusy(bool busy) = 0;
    // Lets pending window events run, so the window repaints and Cancel
    // can be pressed.
    virtual void ProcessMessages() = 0;
};

// The backup and restore process. A backup has the database service write
// the database's backup file into the data folder (Firebird mode) and then
// stores the data folder's files in one archive in the folder the user
// chose. A restore takes the archive's files into a staging folder beside
// the data folder, checks them, rebuilds the database there from its backup
// file (Firebird mode), and only then exchanges the staging folder with the
// data folder in one step; the previous data folder is kept beside it under
// a dated name. Nothing is written into the data folder before that
// exchange, so a failed, cancelled or killed restore leaves the data as it
// was, and no folder is ever erased. The archive is written under a
// temporary name and renamed when it was read back whole.
//
// Widget-free: progress goes to an IBackupProgress, questions to Prompt.
class TDataModule_BackupAndRestore {
public:
    TDataModule_BackupAndRestore();

    // The process entry: runs a backup (0) or a restore (1) with the
    // archive in `drive` (a folder), and returns the error text (empty on
    // success). Compression 0 none, 1 quick, 2 maximum.
    QString BeginDatabaseProcess(int operation, const QString &drive, QString &errorText, IBackupProgress *frame,
                                 int compressionLevel, bool logOption);

    void StartBackup();
    void StartRestore();
    void InterbaseBackup();
    void InterbaseRestore();
    void FilesBackup();
    void FilesRestore();
    void Finish();

    // Close and reopen the application's connection, in Firebird mode only.
    void IB_disconnect();
    void IB_connect();

    bool ProcessDone() const { return m_done; }
    bool ProcessStarted() const { return m_started; }
    void TerminateProcess() { m_abort = true; }
    bool Aborted() const { return m_abort; }

    static QString ReturnCodeMessage(int code);
    // One parameter of the application's connection, names without regard
    // to case; empty when absent.
    static QString ExtractParam(const QString &name);

    // drive + the archive's name.
    static QString ArchivePath(const QString &drive);
    // The folder the previous data folder was kept in by the last restore
    // (empty when none).
    const QString &KeptDataFolder() const { return m_keptDataFolder; }

    // Told at each step ("database backup", "archive", "database restore",
    // "exchange") before it starts; for the program's trace and for tests
    // that stop the process at a given point.
    std::function<void(const QString &step)> OnStep;

private:
    void step(const QString &name);
    bool block(const QString &fileName, qint64 done, qint64 total);
    void writeLog(const QString &fileName) const;
    void runDatabaseService(bool backup);
    void exchangeDataFolder();
    void removeStaging();

    int m_operation = 0;
    QString m_drive;
    IBackupProgress *m_frame = nullptr;
    int m_compression = 0;
    bool m_log = false;
    int m_resultCode = 0;
    bool m_abort = false;
    bool m_done = false;
    bool m_started = false;
    QString m_errorText;
    qint64 m_fileSizeSum = 0;
    qint64 m_accumulated = 0;
    QString m_blockName;
    qint64 m_blockDone = 0;
    QStringList m_logLines;
    QString m_staging;           // the restore's staging folder, with '/'
    QStringList m_stagingFiles;  // what the restore put there
    QString m_keptDataFolder;
};
