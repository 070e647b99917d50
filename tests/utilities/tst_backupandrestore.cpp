/*
 * Runs whole backups and restores on a throwaway fixture and checks that data comes back complete
 * or, when something goes wrong, is left as it was. The usual path is to fill the database and
 * data folder, back up with run(0), change the data so that it differs from the archive, then
 * restore with run(1) and compare rows, files and neighbouring folders. An empty string from run()
 * means success. One test starts this same program again as a child process and kills it, which is
 * why main() has two branches.
 */
#include "utilities/backupfixture.h"

#include "global/applicationglobal.h"
#include "data/datamodule_database.h"
#include "platform/archive/ziparchive.h"
#include "support/firebirdserver.h"
#include "utilities/datamodule_backupandrestore.h"
#include "utilities/utilitiesstrings.h"

#include <QCryptographicHash>
#include <algorithm>
#include <QDir>
#include <QProcess>
#include <QSqlQuery>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

using namespace ApplicationGlobal;

namespace {

// Name and checksum of every file directly in a folder. The database
// file's header changes at every attach: its rows are compared instead.
QMap<QString, QByteArray> folderContents(const QString &folder)
{
    QMap<QString, QByteArray> out;
    // Hidden files are listed too, so a stray dot file left by a run shows up as a difference;
    // subfolders are not entered.
    for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        if (info.fileName() == QLatin1String("VERDANTA.IB")) {
            // The empty value still records that the file exists, so its disappearance would be
            // noticed.
            out.insert(info.fileName(), {});
            continue;
        }
        QFile file(info.absoluteFilePath());
        if (file.open(QIODevice::ReadOnly))
            out.insert(info.fileName(), QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1));
    }
    return out;
}

QStringList siblingsOf(const QString &folder)
{
    // absolutePath() drops a trailing slash, without which fileName() would be empty and the
    // pattern would match the wrong entries. For a folder "data" the pattern is "data.*", which
    // finds "data.before-restore-..." but not "data" itself.
    const QFileInfo info(QDir(folder).absolutePath());
    return info.absoluteDir().entryList({info.fileName() + QLatin1String(".*")}, QDir::Dirs | QDir::NoDotAndDotDot);
}

// A ZIP file with one entry and the given comment, written by libzip
// directly: an archive of some other program.
void writeForeignZip(const QString &path, const QByteArray &comment)
{
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    QVERIFY(zip);
    static const char text[] = "hello";
    // libzip keeps only the pointer and reads the text when the archive is closed, so the text is
    // static; the last argument 0 tells libzip not to free it. The size leaves out the terminating
    // zero, giving 5 bytes.
    zip_source_t *source = zip_source_buffer(zip, text, sizeof text - 1, 0);
    QVERIFY(zip_file_add(zip, "readme.txt", source, 0) >= 0);
    zip_set_archive_comment(zip, comment.constData(), static_cast<zip_uint16_t>(comment.size()));
    // The file is written only here; until the close, the entry and the comment exist just in
    // memory.
    QCOMPARE(zip_close(zip), 0);
}

} // namespace

class BackupAndRestoreTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void roundTripBringsBackEveryRow();
    void serverRoundTripBringsBackEveryRow();
    void briefcaseBackupWritesOnlyTheArchive();
    void restoredDataFolderKeepsItsAccess_data();
    void restoredDataFolderKeepsItsAccess();
    void badArchiveIsRefusedWithNothingChanged_data();
    void badArchiveIsRefusedWithNothingChanged();
    void cancelLeavesThePreviousArchive();
    void destinationVanishingMidBackupFails();
    void unusableDestinationFails_data();
    void unusableDestinationFails();
    void killedProcessLeavesTheDataInPlace_data();
    void killedProcessLeavesTheDataInPlace();

private:
    // Made anew in init() for every test and data row, so no test sees another's database or
    // files.
    std::unique_ptr<testsupport::BackupFixture> m_fixture;
};

void BackupAndRestoreTest::init()
{
    m_fixture = std::make_unique<testsupport::BackupFixture>();
    QString reason;
    if (!m_fixture->setUp(&reason))
        QSKIP(qPrintable(reason));
}

void BackupAndRestoreTest::cleanup()
{
    // Runs after a failed test as well, so the fixture does not live on into the next one.
    m_fixture.reset();
}

void BackupAndRestoreTest::roundTripBringsBackEveryRow()
{
    m_fixture->insertPlants(300);
    m_fixture->writeDataFile(QStringLiteral("Notes.txt"), "first version\n");
    const QList<QStringList> before = m_fixture->plantRows();
    QCOMPARE(before.size(), 300);

    testsupport::RecordingProgress progress;
    QString error = m_fixture->run(0, &progress);
    QCOMPARE(error, QString());
    const QString archivePath = TDataModule_BackupAndRestore::ArchivePath(m_fixture->destination());
    QVERIFY(QFileInfo::exists(archivePath));
    // The database goes into the archive by way of this backup file, which stays in the data
    // folder afterwards.
    QVERIFY(QFileInfo::exists(DataFolder + UtilitiesStrings::DatabaseBackupFile()));
    QFile results(DataFolder + UtilitiesStrings::BackupResultsFile());
    QVERIFY(results.open(QIODevice::ReadOnly));
    const QByteArray resultText = results.readAll();
    QVERIFY(resultText.contains("gbak:"));
    QVERIFY(resultText.indexOf("readied database") < resultText.indexOf("closing file"));
    QCOMPARE(progress.overall.last(), 100);
    QVERIFY(progress.fileNames.contains(UtilitiesStrings::DatabaseBackupFile()));
    // Nothing of the run is left behind in the destination.
    QCOMPARE(QDir(m_fixture->destination()).entryList(QDir::Files | QDir::Hidden), QStringList{BackupArchiveName});

    // Lose data, then restore.
    m_fixture->execute(QStringLiteral("delete from PLANT where plant_key > 100"));
    m_fixture->execute(QStringLiteral("update PLANT set plant_latin_name = 'changed' where plant_key = 1"));
    m_fixture->writeDataFile(QStringLiteral("Notes.txt"), "second version\n");
    m_fixture->writeDataFile(QStringLiteral("Other.txt"), "not in the archive\n");
    // Emptied so that the order check below sees the percentages of the restore alone.
    progress = {};
    error = m_fixture->run(1, &progress);
    QCOMPARE(error, QString());
    QCOMPARE(progress.overall.last(), 100);
    // The overall percentage may stand still but must not go back.
    QVERIFY(std::is_sorted(progress.overall.begin(), progress.overall.end()));
    QCOMPARE(m_fixture->plantRows(), before);
    QCOMPARE(m_fixture->readDataFile(QStringLiteral("Notes.txt")), QByteArray("first version\n"));
    // The restore puts a new folder in place of the old one, so files absent from the archive have
    // to be carried over.
    QCOMPARE(m_fixture->readDataFile(QStringLiteral("Other.txt")), QByteArray("not in the archive\n"));
    QVERIFY(QFileInfo::exists(DataFolder + UtilitiesStrings::RestoreResultsFile()));
    // The old data is kept beside the new, never erased.
    const QStringList kept = siblingsOf(DataFolder);
    QCOMPARE(kept.size(), 1);
    QVERIFY(kept.first().contains(QLatin1String(".before-restore-")));
}

void BackupAndRestoreTest::serverRoundTripBringsBackEveryRow()
{
    // A server of the test's own on loopback, its data folder the
    // program's: the service writes and reads the backup file there.
    m_fixture.reset();
    testsupport::FirebirdServer server;
    m_fixture = std::make_unique<testsupport::BackupFixture>();
    QString reason;
    if (!m_fixture->setUpServer(server, &reason))
        QSKIP(qPrintable(reason));
    m_fixture->insertPlants(120);
    const QList<QStringList> before = m_fixture->plantRows();
    QCOMPARE(m_fixture->run(0), QString());
    QStringList names;
    QTemporaryDir out;
    // Unpacks into a separate folder just to learn the entry names, and checks on the way that the
    // archive carries the program's comment.
    QCOMPARE(archive::ExtractArchive(TDataModule_BackupAndRestore::ArchivePath(m_fixture->destination()),
                                     BackupArchiveComment, out.path(), {}, &names)
                 .code,
             archive::Success);
    QVERIFY(names.contains(UtilitiesStrings::DatabaseBackupFile()));
    QVERIFY(!names.contains(QStringLiteral("VERDANTA.IB")));   // open: carried by the backup file

    m_fixture->execute(QStringLiteral("delete from PLANT where plant_key > 7"));
    QCOMPARE(m_fixture->run(1), QString());
    QCOMPARE(m_fixture->plantRows(), before);
    // No file under this name may remain beside the database once the restore has succeeded.
    QVERIFY(!QFileInfo::exists(DataFolder + QStringLiteral("VERDANTA.IB.restoring")));
    m_fixture.reset();   // disconnects before the server stops
}

void BackupAndRestoreTest::briefcaseBackupWritesOnlyTheArchive()
{
    // With the database closed, its file can be packed like any other, which the last check of
    // this test relies on.
    m_fixture->closeDatabase();
    DataStoreMode = DataStoreBriefcase;
    m_fixture->writeDataFile(QStringLiteral("cdsPLANT.xml"), "<DATAPACKET/>");
    QCOMPARE(m_fixture->run(0, nullptr, {}, 0, true), QString());
    // Asked for: the log of the archive's files.
    QFile log(TempFolder + UtilitiesStrings::BackupLogFile());
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(log.readAll().contains("cdsPLANT.xml"));
    // No database backup step runs in this mode, so neither of its two files may appear.
    QVERIFY(!QFileInfo::exists(DataFolder + UtilitiesStrings::DatabaseBackupFile()));
    QVERIFY(!QFileInfo::exists(DataFolder + UtilitiesStrings::BackupResultsFile()));
    QStringList names;
    QTemporaryDir out;
    const archive::RunResult result = archive::ExtractArchive(
        TDataModule_BackupAndRestore::ArchivePath(m_fixture->destination()), BackupArchiveComment, out.path(), {},
        &names);
    QCOMPARE(result.code, archive::Success);
    QVERIFY(names.contains(QStringLiteral("cdsPLANT.xml")));
    QVERIFY(names.contains(QStringLiteral("VERDANTA.IB")));   // not open: an ordinary file here
}

void BackupAndRestoreTest::restoredDataFolderKeepsItsAccess_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("open to all") << 0755;
    // Unlike the first row, the group may write and others have no access, so a new folder with
    // default permissions would not pass.
    QTest::newRow("shared with the group") << 0770;
    QTest::newRow("group may read") << 0750;
}

// The data folder a restore puts in place is reached as the old one was: a
// database server or a second user working through the group must still
// open the files after a restore.
void BackupAndRestoreTest::restoredDataFolderKeepsItsAccess()
{
    QFETCH(int, mode);
    m_fixture->closeDatabase();
    DataStoreMode = DataStoreBriefcase;
    m_fixture->writeDataFile(QStringLiteral("cdsPLANT.xml"), "<DATAPACKET/>");
    const QByteArray folder = QFile::encodeName(QDir(DataFolder).absolutePath());
    QCOMPARE(::chmod(folder.constData(), mode_t(mode)), 0);
    struct stat before {};
    QCOMPARE(::stat(folder.constData(), &before), 0);
    // Another group than the user's own, as a nursery's shared folder has.
    const gid_t group = before.st_gid == 0 ? 1 : 0;
    // The user id -1 leaves the owner alone. Changing to a foreign group needs privileges, so
    // without them only the group check below is left out.
    const bool regrouped = ::chown(folder.constData(), uid_t(-1), group) == 0;
    QCOMPARE(m_fixture->run(0), QString());
    QCOMPARE(m_fixture->run(1), QString());
    struct stat after {};
    QCOMPARE(::stat(folder.constData(), &after), 0);
    // The mask removes the file type bits: a folder's 040750 becomes 0750.
    QCOMPARE(int(after.st_mode & 07777), mode);
    if (regrouped)
        QCOMPARE(after.st_gid, group);
    QCOMPARE(m_fixture->readDataFile(QStringLiteral("cdsPLANT.xml")), QByteArray("<DATAPACKET/>"));
}

void BackupAndRestoreTest::badArchiveIsRefusedWithNothingChanged_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("code");
    QTest::newRow("truncated") << "truncate" << int(archive::NoValidHeader);
    QTest::newRow("flipped byte in an entry") << "flip" << int(archive::ArchiveReadError);
    QTest::newRow("not a ZIP file") << "garbage" << int(archive::NoValidHeader);
    QTest::newRow("another program's archive") << "foreign" << int(archive::NoValidHeader);
    // Code 0 means that no particular message is expected, only that there is one.
    QTest::newRow("no database backup inside") << "nogbk" << 0;
}

void BackupAndRestoreTest::badArchiveIsRefusedWithNothingChanged()
{
    QFETCH(QString, damage);
    QFETCH(int, code);
    m_fixture->insertPlants(50);
    QCOMPARE(m_fixture->run(0), QString());
    const QString archivePath = TDataModule_BackupAndRestore::ArchivePath(m_fixture->destination());
    QFile file(archivePath);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    file.close();
    if (damage == QLatin1String("truncate")) {
        // A ZIP file keeps its directory at the end, so losing the last third takes the directory
        // away.
        bytes.chop(bytes.size() / 3);
    } else if (damage == QLatin1String("flip")) {
        // The middle of the stored database backup file's data.
        bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x55);
    } else if (damage == QLatin1String("garbage")) {
        bytes = QByteArray(4096, 'x');
    }
    // These two cases write a new and valid ZIP file over the archive; the others write back the
    // altered bytes.
    if (damage == QLatin1String("foreign")) {
        writeForeignZip(archivePath, "some other program");
    } else if (damage == QLatin1String("nogbk")) {
        // Begins with the program's own comment, unlike the foreign archive, but holds only
        // readme.txt.
        writeForeignZip(archivePath, BackupArchiveComment.toUtf8() + " 1/1/2026");
    } else {
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
    }

    // The rows now differ from those in the archive, so a restore that got part of the way would
    // be noticed.
    m_fixture->execute(QStringLiteral("delete from PLANT where plant_key > 10"));
    const QList<QStringList> rows = m_fixture->plantRows();
    // Both folder snapshots are taken with the database closed, so that they compare files in the
    // same state; it is opened again because the restore is to meet a running program.
    m_fixture->closeDatabase();
    const QMap<QString, QByteArray> before = folderContents(DataFolder);
    m_fixture->openDatabase();

    const QString error = m_fixture->run(1);
    QVERIFY(!error.isEmpty());
    if (code != 0)
        QCOMPARE(error, TDataModule_BackupAndRestore::ReturnCodeMessage(code));
    QCOMPARE(m_fixture->plantRows(), rows);
    m_fixture->closeDatabase();
    QCOMPARE(folderContents(DataFolder), before);
    // A refused restore must not leave a set-aside or half-built folder next to the data folder.
    QCOMPARE(siblingsOf(DataFolder), QStringList());
}

void BackupAndRestoreTest::cancelLeavesThePreviousArchive()
{
    m_fixture->insertPlants(20);
    // 4 << 20 is 4 MiB; the file's name is also the signal at which the cancel comes.
    m_fixture->writeDataFile(QStringLiteral("Big.bin"), QByteArray(4 << 20, 'b'));
    QCOMPARE(m_fixture->run(0), QString());
    const QString archivePath = TDataModule_BackupAndRestore::ArchivePath(m_fixture->destination());
    QFile previous(archivePath);
    QVERIFY(previous.open(QIODevice::ReadOnly));
    const QByteArray previousBytes = previous.readAll();
    previous.close();

    // Cancel pressed while the archive is being written.
    testsupport::RecordingProgress progress;
    // Called from inside run(), so the cancel arrives while the backup is under way and not before
    // or after it.
    progress.onFile = [this](const QString &name) {
        if (name == QLatin1String("Big.bin"))
            m_fixture->module().TerminateProcess();
    };
    // The exact message is compared, so that some other failure cannot pass for a cancel.
    QCOMPARE(m_fixture->run(0, &progress), UtilitiesStrings::ReturnCode(12));
    // Opened again by its path, so a new file put in its place would be noticed as well as changed
    // bytes.
    QVERIFY(previous.open(QIODevice::ReadOnly));
    QCOMPARE(previous.readAll(), previousBytes);
    QCOMPARE(QDir(m_fixture->destination()).entryList(QDir::Files | QDir::Hidden), QStringList{BackupArchiveName});
}

void BackupAndRestoreTest::destinationVanishingMidBackupFails()
{
    m_fixture->insertPlants(20);
    m_fixture->writeDataFile(QStringLiteral("Big.bin"), QByteArray(4 << 20, 'v'));
    // A subfolder plays the removable drive, so it can vanish without taking the fixture's own
    // destination along.
    const QString drive = m_fixture->destination() + QStringLiteral("stick/");
    QVERIFY(QDir().mkpath(drive));
    const QList<QStringList> rows = m_fixture->plantRows();
    testsupport::RecordingProgress progress;
    progress.onFile = [&](const QString &name) {
        if (name == QLatin1String("Big.bin"))
            QDir(drive).removeRecursively();   // the medium is pulled out
    };
    const QString error = m_fixture->run(0, &progress, drive);
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFileInfo::exists(TDataModule_BackupAndRestore::ArchivePath(drive)));
    // Losing the destination must cost nothing at the source, neither rows nor files.
    QCOMPARE(m_fixture->plantRows(), rows);
    QCOMPARE(m_fixture->readDataFile(QStringLiteral("Big.bin")), QByteArray(4 << 20, 'v'));
}

void BackupAndRestoreTest::unusableDestinationFails_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("code");
    QTest::newRow("a file where the folder should be") << "file" << int(archive::ArchiveCreateError);
    QTest::newRow("the data folder itself") << "data" << int(archive::IllegalParameters);
}

void BackupAndRestoreTest::unusableDestinationFails()
{
    QFETCH(QString, kind);
    QFETCH(int, code);
    m_fixture->insertPlants(5);
    QString drive;
    if (kind == QLatin1String("file")) {
        // A folder cannot be made below a plain file, whoever the user is, while permission bits
        // would not stop an administrator.
        drive = m_fixture->destination() + QStringLiteral("blocked/inner/");
        QFile blocker(m_fixture->destination() + QStringLiteral("blocked"));
        // Opening for writing creates the empty file that stands in the way.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    } else {
        drive = DataFolder;
    }
    const QString error = m_fixture->run(0, nullptr, drive);
    QVERIFY(!error.isEmpty());
    // Only the first case compares the message itself; for the data folder a failure of any
    // wording will do.
    if (code == archive::ArchiveCreateError)
        QCOMPARE(error, UtilitiesStrings::ReturnCode(code));
    QVERIFY(!QFileInfo::exists(TDataModule_BackupAndRestore::ArchivePath(drive)) || kind == QLatin1String("data"));
    // An archive inside the data folder would become part of what it is meant to save, so none may
    // be there after either case.
    QVERIFY(!QFileInfo::exists(DataFolder + BackupArchiveName));
}

void BackupAndRestoreTest::killedProcessLeavesTheDataInPlace_data()
{
    // The number handed to the fixture's run: 0 backs up, 1 restores.
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("step");
    QTest::newRow("restore, taking the archive's files") << 1 << "archive";
    QTest::newRow("restore, rebuilding the database") << 1 << "database restore";
    QTest::newRow("backup, database backup file") << 0 << "database backup";
    QTest::newRow("backup, writing the archive") << 0 << "archive";
}

void BackupAndRestoreTest::killedProcessLeavesTheDataInPlace()
{
    QFETCH(int, operation);
    QFETCH(QString, step);
    m_fixture->insertPlants(400);
    m_fixture->writeDataFile(QStringLiteral("Big.bin"), QByteArray(2 << 20, 'k'));
    // This finished archive serves twice: as the source of the restores, and as the earlier
    // archive that an interrupted backup must not touch.
    QCOMPARE(m_fixture->run(0), QString());
    const QString archivePath = TDataModule_BackupAndRestore::ArchivePath(m_fixture->destination());
    QFile archiveFile(archivePath);
    QVERIFY(archiveFile.open(QIODevice::ReadOnly));
    const QByteArray archiveBytes = archiveFile.readAll();
    archiveFile.close();
    // Makes the live data differ from the archive, so that rows slipping in from it would be seen.
    m_fixture->execute(QStringLiteral("delete from PLANT where plant_key > 200"));
    const QList<QStringList> rows = m_fixture->plantRows();
    // Lets go of the database before another process works on it.
    m_fixture->closeDatabase();
    QMap<QString, QByteArray> before = folderContents(DataFolder);

    // The child runs the process and stops for good in the middle of the
    // step; it is killed there.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VERDANTA_BACKUP_CHILD"), QString::number(operation));
    env.insert(QStringLiteral("VERDANTA_BACKUP_CHILD_FOLDER"), ApplicationFolder);
    env.insert(QStringLiteral("VERDANTA_BACKUP_CHILD_DRIVE"), m_fixture->destination());
    env.insert(QStringLiteral("VERDANTA_BACKUP_CHILD_STEP"), step);
    child.setProcessEnvironment(env);
    // Starts this very program without arguments; main() sees the variable and runs the child's
    // work instead of the tests.
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForStarted());
    QByteArray output;
    // The word may arrive in pieces, so the output is collected and searched as a whole. The loop
    // also ends when the child exits by itself, and the check after it then prints what the child
    // said.
    while (!output.contains("stopped") && child.state() == QProcess::Running) {
        child.waitForReadyRead(200);
        output += child.readAllStandardOutput();
    }
    QVERIFY2(output.contains("stopped"), output.constData());
    // The signal cannot be caught, so no destructor or clean-up code runs in the child, much as in
    // a crash.
    child.kill();   // SIGKILL
    // Waits until the process is really gone, and with it the file locks it held.
    QVERIFY(child.waitForFinished());

    // Opening is part of the test: the database must be usable straight after the kill.
    m_fixture->openDatabase();
    QCOMPARE(m_fixture->plantRows(), rows);
    m_fixture->closeDatabase();
    QMap<QString, QByteArray> after = folderContents(DataFolder);
    if (operation == 0) {
        // A backup cut short may leave its own unfinished file, and the
        // database step, once through, its new backup and results files.
        for (QMap<QString, QByteArray> *contents : {&before, &after}) {
            contents->remove(UtilitiesStrings::DatabaseBackupFile() + QStringLiteral(".partial"));
            contents->remove(UtilitiesStrings::DatabaseBackupFile());
            contents->remove(UtilitiesStrings::BackupResultsFile());
        }
    }
    // After a killed restore nothing has been taken out of the maps, so the folder must match file
    // for file.
    QCOMPARE(after, before);
    QVERIFY(archiveFile.open(QIODevice::ReadOnly));
    QCOMPARE(archiveFile.readAll(), archiveBytes);
    archiveFile.close();

    // And the program goes on: a later restore works.
    m_fixture->openDatabase();
    QCOMPARE(m_fixture->run(1), QString());
    // All 400 rows are back although those above key 200 had been deleted, so they came from the
    // archive and the leftovers of the killed run did not get in the way.
    QCOMPARE(m_fixture->plantRows().size(), 400);
}

int main(int argc, char **argv)
{
    // Checked before anything else: the child needs only an event loop and no display, so it gets
    // a QCoreApplication and never reaches the tests.
    if (qEnvironmentVariableIsSet("VERDANTA_BACKUP_CHILD")) {
        QCoreApplication app(argc, argv);
        return testsupport::RunBackupChild();
    }
    QApplication app(argc, argv);
    BackupAndRestoreTest test;
    // Returns the number of failed tests, so the exit code is zero only when none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_backupandrestore.moc"
