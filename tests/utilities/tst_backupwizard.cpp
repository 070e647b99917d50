/*
 * Drives the backup and restore wizard by simulated mouse clicks and checks its pages, its result
 * texts, the archive on disk and the date kept in the database. Before a test runs, a fixture is
 * set up and a SYS_USE data module is published through the global pointer; afterwards both are
 * taken down in reverse order. A test picks operation 0 for backup or 1 for restore, chooses a
 * folder on page 0, clicks Next and reads the outcome from page 2. The LastBackup row is the
 * evidence the backup tests share: a completed backup must write it, a failed or cancelled one
 * must leave it absent.
 */
#include "utilities/backupfixture.h"

#include "global/applicationglobal.h"
#include "data/appstartactivity.h"
#include "data/datamodule_database.h"
#include "data/datamodule_sysuse.h"
#include "support/scriptedprompt.h"
#include "utilities/utilitiesstrings.h"
#include "utilities/windows/form_backupandrestore.h"
#include "utilities/windows/frame_backupandrestorepages.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSqlQuery>
#include <QtTest>

using namespace ApplicationGlobal;

class BackupWizardTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void backupByMouseRecordsTheDate();
    void failedBackupRecordsNoDate_data();
    void failedBackupRecordsNoDate();
    void cancelWhileRunningStopsTheBackup();
    void restoreRefusesAFolderWithoutArchive();
    void restoreByMouseBringsTheRowsBack();

private:
    // The SYS_USE "LastBackup" row's timestamp as text ("" when none).
    QString lastBackup();
    QDateTime lastBackupTime();
    TFrame_BackupAndRestore_0_Page *page0(TForm_BackupAndRestore &window);
    QLabel *resultHeading(TForm_BackupAndRestore &window);

    // Declared before m_sysUse, so if cleanup has not run, the data module is still destroyed
    // ahead of the fixture.
    std::unique_ptr<testsupport::BackupFixture> m_fixture;
    std::unique_ptr<TDataModule_SYSUSE> m_sysUse;
};

void BackupWizardTest::init()
{
    // QSKIP returns from init, so after a failed setUp neither m_sysUse nor the global pointer is
    // set; cleanup copes, because resetting an empty pointer does nothing.
    m_fixture = std::make_unique<testsupport::BackupFixture>();
    QString reason;
    if (!m_fixture->setUp(&reason))
        QSKIP(qPrintable(reason));
    m_sysUse = std::make_unique<TDataModule_SYSUSE>();
    DataModule_SYSUSE = m_sysUse.get();
}

void BackupWizardTest::cleanup()
{
    // The global pointer does not own the module, so it is cleared first and at no moment points
    // to a destroyed object. The module then goes before the fixture it was created after.
    DataModule_SYSUSE = nullptr;
    m_sysUse.reset();
    m_fixture.reset();
}

QString BackupWizardTest::lastBackup()
{
    // Reads through the application's own connection, so the test sees the same database that the
    // wizard writes to.
    QSqlQuery query(DataModule_Database->SQLConnection_Application.Connection().database());
    query.exec(QStringLiteral("select sys_use_date1 from SYS_USE where sys_use_key = 'LastBackup'"));
    // No row and a row with a null date both come back as an empty string.
    return query.next() ? query.value(0).toString() : QString();
}

// Gives the value as a QDateTime, so that a test can compare it with a file time without depending
// on a text format. Without a row the result is an invalid QDateTime.
QDateTime BackupWizardTest::lastBackupTime()
{
    QSqlQuery query(DataModule_Database->SQLConnection_Application.Connection().database());
    query.exec(QStringLiteral("select sys_use_date1 from SYS_USE where sys_use_key = 'LastBackup'"));
    return query.next() ? query.value(0).toDateTime() : QDateTime();
}

TFrame_BackupAndRestore_0_Page *BackupWizardTest::page0(TForm_BackupAndRestore &window)
{
    // Null when the window has no child of this type and object name.
    return window.findChild<TFrame_BackupAndRestore_0_Page *>(QStringLiteral("Frame_BackupAndRestore_0_Page1"));
}

QLabel *BackupWizardTest::resultHeading(TForm_BackupAndRestore &window)
{
    // The search is narrowed to page 2 first, so a label with the same object name on another page
    // cannot be picked up by mistake.
    auto *page = window.findChild<QWidget *>(QStringLiteral("Frame_BackupAndRestore_2_Page1"));
    return page ? page->findChild<QLabel *>(QStringLiteral("wwDBRichEdit_Heading")) : nullptr;
}

void BackupWizardTest::backupByMouseRecordsTheDate()
{
    m_fixture->insertPlants(30);
    // Shows that no date exists beforehand; without this the later check for a non-empty date
    // would prove nothing.
    QCOMPARE(lastBackup(), QString());
    TForm_BackupAndRestore window;
    window.SetOperation(0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QStringLiteral("Backup"));
    auto *page = page0(window);
    QVERIFY(page);
    QCOMPARE(page->Label_SelectedDrive->text(), UtilitiesStrings::DriveForBackup());
    // Nothing chosen yet: Next stays disabled, and a click does nothing.
    QVERIFY(!window.BitBtn_Next->isEnabled());
    QTest::mouseClick(window.BitBtn_Next, Qt::LeftButton);
    QCOMPARE(window.PageIndex(), 0);

    // The folder is handed over by a direct call; from here Next must be enabled.
    page->ChooseDrive(m_fixture->destination());
    QCOMPARE(page->StaticText_Drive->text(), m_fixture->destination());
    QVERIFY(window.BitBtn_Next->isEnabled());
    // A click on the caption has to move the slider as well, here to the value 2.
    QTest::mouseClick(page->Label_Maximum, Qt::LeftButton);
    QCOMPARE(page->TrackBar_CompressLevel->value(), 2);
    window.grab().save(QStringLiteral("/work/shots/backup-wizard-page0.png"));

    // The page is compared right after the click with no waiting, so the click must not return
    // until the backup has run to its end and page 2 is showing.
    QTest::mouseClick(window.BitBtn_Next, Qt::LeftButton);
    QCOMPARE(window.PageIndex(), 2);
    QVERIFY(resultHeading(window));
    QCOMPARE(resultHeading(window)->text(), QStringLiteral("Process completed successfully."));
    QCOMPARE(window.BitBtn_Next->text(), QStringLiteral("Finished"));
    QVERIFY(!window.BitBtn_Cancel->isEnabled());
    // The archive name is appended without a separator, so destination() has to end with a slash.
    QVERIFY(QFile::exists(m_fixture->destination() + BackupArchiveName));
    QVERIFY(!lastBackup().isEmpty());
    window.grab().save(QStringLiteral("/work/shots/backup-wizard-done.png"));

    // The same button now reads "Finished"; this second click closes the dialog with Accepted
    // instead of starting another run.
    QTest::mouseClick(window.BitBtn_Next, Qt::LeftButton);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Accepted));
}

void BackupWizardTest::failedBackupRecordsNoDate_data()
{
    QTest::addColumn<QString>("folder");   // under the destination unless absolute
    QTest::addColumn<QString>("message");
    // The test puts a plain file called "blocked" in the destination, so "blocked/inner" can never
    // be a folder.
    QTest::newRow("folder missing") << QStringLiteral("blocked/inner") << UtilitiesStrings::ReturnCode(7);
    // Not even root may make a file there.
    QTest::newRow("folder not writable") << QStringLiteral("/proc/")
                                         << UtilitiesStrings::DestinationNotWritable().arg(QStringLiteral("/proc"));
}

void BackupWizardTest::failedBackupRecordsNoDate()
{
    QFETCH(QString, folder);
    QFETCH(QString, message);
    // Takes the name "blocked" with a file, which is what the "folder missing" row relies on.
    QFile blocker(m_fixture->destination() + QStringLiteral("blocked"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    TForm_BackupAndRestore window;
    window.SetOperation(0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A leading slash marks an absolute folder and is used as it stands, as with "/proc/".
    // Otherwise the destination goes in front, so "blocked/inner" becomes a path inside the
    // fixture's folder.
    page0(window)->ChooseDrive(folder.startsWith(QLatin1Char('/')) ? folder : m_fixture->destination() + folder);
    QTest::mouseClick(window.BitBtn_Next, Qt::LeftButton);
    QCOMPARE(window.PageIndex(), 2);
    // The heading holds two lines, the fixed sentence and then the reason, so the row's message
    // must match the second line exactly.
    QCOMPARE(resultHeading(window)->text(), QStringLiteral("Process completed in error state.\n") + message);
    QCOMPARE(lastBackup(), QString());
    window.grab().save(QStringLiteral("/work/shots/backup-wizard-error.png"));
}

void BackupWizardTest::cancelWhileRunningStopsTheBackup()
{
    m_fixture->insertPlants(30);
    // 8 << 20 is 8,388,608 bytes, enough work for the run to be still under way when the cancel
    // click arrives.
    m_fixture->writeDataFile(QStringLiteral("Big.bin"), QByteArray(8 << 20, 'c'));
    TForm_BackupAndRestore window;
    window.SetOperation(0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    page0(window)->ChooseDrive(m_fixture->destination());
    // Pressed as soon as the running process lets the window take events.
    QTimer::singleShot(0, &window, [&window] {
        // A failing QVERIFY in here leaves only the lambda, not the test function, but the failure
        // is still recorded.
        QVERIFY(window.BitBtn_Cancel->isEnabled());
        QTest::mouseClick(window.BitBtn_Cancel, Qt::LeftButton);
        QVERIFY(window.isVisible());   // the window waits for the process
    });
    // The timer has to be queued before this click, because the click returns only when the
    // process is over. The lambda therefore runs nested inside it, while the process hands events
    // to the window.
    QTest::mouseClick(window.BitBtn_Next, Qt::LeftButton);
    QCOMPARE(window.PageIndex(), 2);
    QCOMPARE(resultHeading(window)->text(), QStringLiteral("Process completed in error state.\n")
                                                + UtilitiesStrings::ReturnCode(12));
    // Cancelling must leave no archive under the final name, or a later restore could take a
    // partial one for a complete backup.
    QVERIFY(!QFile::exists(m_fixture->destination() + BackupArchiveName));
    QCOMPARE(lastBackup(), QString());
}

void BackupWizardTest::restoreRefusesAFolderWithoutArchive()
{
    // Collects the texts of the prompts shown while it exists, so the refusal can be read
    // afterwards.
    testsupport::ScriptedPrompt prompt;
    TForm_BackupAndRestore window;
    window.SetOperation(1);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QStringLiteral("Restore"));
    auto *page = page0(window);
    QCOMPARE(page->Label_SelectedDrive->text(), UtilitiesStrings::DriveForRestore());
    // The compression level has a meaning only when an archive is written, so restore hides the
    // slider.
    QVERIFY(!page->TrackBar_CompressLevel->isVisible());
    page->ChooseDrive(m_fixture->destination());
    QTest::mouseClick(window.BitBtn_Next, Qt::LeftButton);
    // Exactly one prompt is expected, and the wizard stays on page 0 so that another folder can be
    // chosen.
    QCOMPARE(prompt.texts(), QStringList{UtilitiesStrings::BackupNotFound()});
    QCOMPARE(window.PageIndex(), 0);
    // Cancel before anything started closes the window.
    QTest::mouseClick(window.BitBtn_Cancel, Qt::LeftButton);
    QVERIFY(!window.isVisible());
}

void BackupWizardTest::restoreByMouseBringsTheRowsBack()
{
    // The data carry the record of the backup before this one.
    const QDateTime today = QDateTime(QDate::currentDate(), QTime(9, 30));
    // This 60-day-old date goes into the archive with the data. After the restore it must have
    // given way to the archive's own time, two days ago, which is how the test tells the two
    // apart.
    APPSTARTACTIVITY::UpdateLastDate(today.addDays(-60));
    m_fixture->insertPlants(40);
    // The archive is made through the fixture rather than the wizard; an empty string means that
    // the run had no error.
    QCOMPARE(m_fixture->run(0), QString());
    const QString archive = m_fixture->destination() + BackupArchiveName;
    const QDateTime archiveTime = today.addDays(-2);
    {
        // The block closes the file before the restore opens the archive.
        QFile file(archive);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(archiveTime, QFileDevice::FileModificationTime));
    }
    // With the table emptied, the 40 rows counted at the end can only come from the archive.
    m_fixture->execute(QStringLiteral("delete from PLANT"));
    // Drops the trailing slash, so "x/data/" becomes "x/data" and the suffix of the set-aside
    // folder can follow directly.
    const QString dataFolder = DataFolder.chopped(1);
    TForm_BackupAndRestore window;
    window.SetOperation(1);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    page0(window)->ChooseDrive(m_fixture->destination());
    QTest::mouseClick(window.BitBtn_Next, Qt::LeftButton);
    QCOMPARE(window.PageIndex(), 2);
    const QStringList heading = resultHeading(window)->text().split(QLatin1Char('\n'));
    QCOMPARE(heading.size(), 2);
    QCOMPARE(heading[0], QStringLiteral("Process completed successfully."));
    // Takes what follows " kept in " and cuts the last character: "... kept in
    // /a/data.before-restore-1." yields "/a/data.before-restore-1". The next line builds the full
    // message from that path again, which proves that the cut was right.
    const QString kept = heading[1].section(QStringLiteral(" kept in "), 1).chopped(1);
    QCOMPARE(heading[1], UtilitiesStrings::PreviousDataKept().arg(kept));
    QVERIFY2(kept.startsWith(dataFolder + QStringLiteral(".before-restore-")), qPrintable(kept));
    QVERIFY(QFileInfo(kept).isDir());
    QCOMPARE(m_fixture->plantRows().size(), 40);
    // The restored data are as old as the archive: no overdue warning.
    QCOMPARE(lastBackupTime(), archiveTime);
    // Created only now, so it sees just the prompts of CheckLastDate and none from the restore.
    testsupport::ScriptedPrompt prompt;
    APPSTARTACTIVITY::CheckLastDate(today.date());
    QCOMPARE(prompt.texts(), QStringList());
    // The kept folder lies beside the data folder, not inside it, so the test removes it itself.
    QDir(kept).removeRecursively();
}

QTEST_MAIN(BackupWizardTest)
#include "tst_backupwizard.moc"
