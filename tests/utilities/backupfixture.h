#pragma once

#include "utilities/datamodule_backupandrestore.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class TDataModule_Database;

namespace testsupport {

class TempAppFolder;
class FirebirdServer;

// What the working page would show, as lists.
struct RecordingProgress : IBackupProgress {
    QList<int> file;
    QList<int> overall;
    QStringList fileNames;
    std::function<void(const QString &fileName)> onFile;   // at each new file
    std::function<void()> onMessages;

    void SetFileProgress(int percent) override { file << percent; }
    void SetOverallProgress(int percent) override { overall << percent; }
    void SetFileName(const QString &fileName) override
    {
        if (!fileName.isEmpty() && (fileNames.isEmpty() || fileNames.last() != fileName)) {
            fileNames << fileName;
            if (onFile)
                onFile(fileName);
        }
    }
    void SetBusy(bool) override {}
    void ProcessMessages() override
    {
        if (onMessages)
            onMessages();
    }
};

// An application folder with a real embedded database in Firebird mode, a
// destination folder for the archive, and the backup process run as the
// wizard runs it (disconnect, process, reconnect).
class BackupFixture {
public:
    BackupFixture();
    ~BackupFixture();

    bool setUp(QString *reason);
    // The same with the database on `server` (started here), whose data
    // folder is the program's data folder.
    bool setUpServer(FirebirdServer &server, QString *reason);
    QString destination() const;   // with '/'

    void openDatabase();
    void closeDatabase();
    void execute(const QString &sql);
    void insertPlants(int count);
    // Every PLANT row (key, latin name, price category, notes) by key.
    QList<QStringList> plantRows();
    void writeDataFile(const QString &name, const QByteArray &bytes);
    QByteArray readDataFile(const QString &name);

    // Runs operation 0 (backup) or 1 (restore) with the archive in `drive`
    // (the destination when empty); returns the error text.
    QString run(int operation, IBackupProgress *progress = nullptr, const QString &drive = {}, int compression = 1,
                bool log = false);
    TDataModule_BackupAndRestore &module() { return *m_process; }

private:
    std::unique_ptr<TempAppFolder> m_folder;
    QTemporaryDir m_destination;
    std::unique_ptr<TDataModule_Database> m_database;
    std::unique_ptr<TDataModule_BackupAndRestore> m_process;
};

// The child process of the kill tests: runs the process named by the
// environment and stops for good (printing "stopped") inside the step it
// names.
int RunBackupChild();

} // namespace testsupport
