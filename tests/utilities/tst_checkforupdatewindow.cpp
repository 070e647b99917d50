/*
 * Clicks through the update wizard while a local HTTP server plays the update site, and checks
 * pages, headings, buttons and the files left on disk. A test fills the server with a version file
 * and, where needed, an installer and its signature, writes the settings that point to that server
 * and only then opens the window. The first click on Next starts the search and the second the
 * download. Both finish later, so the tests poll the page number or a label for up to 20 seconds.
 */
#include "utilities/localhttpserver.h"
#include "utilities/testkey.h"

#include "global/applicationglobal.h"
#include "data/installationsettings.h"
#include "utilities/updatecheck.h"
#include "utilities/utilitiesstrings.h"
#include "utilities/windows/form_checkforupdate.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// The update wizard against a local server, driven by mouse clicks.
class CheckForUpdateWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void noUpdateFinishes();
    void updateIsDownloadedAndVerified();
    void installerFailingItsCheckIsNotKept();
    void failedSearchStaysWithTheReason();

private:
    void install(const QString &location);
    // Reads the frame that is current at the moment of the call, so the answer changes with the
    // page.
    QString heading(TForm_CheckForUpdate &window) { return window.CurrentFrame()->Heading->text(); }
    // Takes its argument by value because replace() changes the string in place.
    QString pageText(QString text) { return text.replace(QLatin1String("%s"), ApplicationGlobal::ApplicationTitle); }

    testsupport::TestKey m_key;
    QTemporaryDir m_dir;
    QString m_keyFile;
    // A harmless script that serves as the installer; these tests compare and sign its bytes but
    // do not run it.
    QByteArray m_installer = "#!/bin/sh\nexit 0\n";
};

void CheckForUpdateWindowTest::initTestCase()
{
    // Sends QStandardPaths to its test locations, and must come before such a path is asked for,
    // or the tests could touch the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    ApplicationGlobal::ApplicationFolder = m_dir.path() + QLatin1Char('/');
    m_keyFile = m_dir.path() + QStringLiteral("/update-key.pem");
    QFile key(m_keyFile);
    QVERIFY(key.open(QIODevice::WriteOnly));
    // Only the public half is written to disk. The file is closed when key goes out of scope, so
    // its contents are complete before a test reads them.
    key.write(m_key.publicPem().toLatin1());
}

void CheckForUpdateWindowTest::init()
{
    // The window is given no folder of its own, so an update kept by one test would still be there
    // for the next; the default folder is therefore removed first.
    QDir(TUpdateCheck::DefaultPrivateFolder()).removeRecursively();
}

// Has to run before the window is created, since it writes the location and key that the window's
// check works with. Every test calls it again with the address of its own server.
void CheckForUpdateWindowTest::install(const QString &location)
{
    InstallationSettings settings;
    settings.setUpdateLocation(location);
    settings.setUpdatePublicKey(m_keyFile);
    settings.write(ApplicationGlobal::ApplicationFolder);
}

void CheckForUpdateWindowTest::noUpdateFinishes()
{
    testsupport::LocalHttpServer server;
    server.set(TUpdateCheck::VersionFileName(), 200, "001000000000\r\n");
    install(server.baseUrl());
    TForm_CheckForUpdate window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QStringLiteral("Check For Update"));
    QCOMPARE(heading(window), pageText(UtilitiesStrings::UpdateHeading0()));
    QVERIFY(!window.oxButton_Back->isEnabled());
    QTest::mouseClick(window.oxButton_Next, Qt::LeftButton);
    // The search answers asynchronously; the macro keeps the event loop turning until page 2 shows
    // or the time is up.
    QTRY_COMPARE_WITH_TIMEOUT(window.PageIndex(), 2, 20000);
    QCOMPARE(heading(window), pageText(UtilitiesStrings::UpdateHeading2Finished()));
    QCOMPARE(window.oxButton_Next->text(), QStringLiteral("Finished"));
    QVERIFY(!window.oxButton_Cancel->isEnabled());
    window.grab().save(QStringLiteral("/work/shots/update-no-update.png"));
    QTest::mouseClick(window.oxButton_Next, Qt::LeftButton);
    QVERIFY(!window.isVisible());
    // The server's request list proves that finding no update does not lead to a download.
    QVERIFY(!server.requested().contains(TUpdateCheck::InstallerName()));
}

void CheckForUpdateWindowTest::updateIsDownloadedAndVerified()
{
    testsupport::LocalHttpServer server;
    // The dotted form must be accepted as well as the grouped digits; the last part makes it one
    // step newer than 1.0.0.0.
    server.set(TUpdateCheck::VersionFileName(), 200, "1.0.0.1\n");
    server.set(TUpdateCheck::InstallerName(), 200, m_installer);
    // The signature covers exactly the bytes served above, so a change to either one breaks the
    // match.
    server.set(TUpdateCheck::SignatureName(), 200, m_key.sign(m_installer));
    install(server.baseUrl());
    TForm_CheckForUpdate window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.oxButton_Next, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(window.PageIndex(), 2, 20000);
    QCOMPARE(heading(window), pageText(UtilitiesStrings::UpdateHeading2Continue()));
    QVERIFY(window.oxButton_Next->isEnabled());
    // The download starts only with this second click, once page 2 has offered the update.
    QTest::mouseClick(window.oxButton_Next, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(window.PageIndex(), 4, 20000);
    QCOMPARE(heading(window), pageText(UtilitiesStrings::UpdateHeading4()));
    // The program installs the update at its next start: no restart of the computer.
    QVERIFY(window.CurrentFrame()->Footing->text().contains(QStringLiteral("the next time the program starts")));
    QVERIFY(!window.CurrentFrame()->Footing->text().contains(QStringLiteral("restart your computer")));
    QCOMPARE(window.oxButton_Next->text(), QStringLiteral("Finished"));
    // The entry and the installer must both remain, since the installation is left to the next
    // start of the program.
    QVERIFY(QFile::exists(window.Check().EntryPath()));
    QVERIFY(QFile::exists(window.Check().InstallerPath()));
    window.grab().save(QStringLiteral("/work/shots/update-downloaded.png"));
}

void CheckForUpdateWindowTest::installerFailingItsCheckIsNotKept()
{
    testsupport::LocalHttpServer server;
    server.set(TUpdateCheck::VersionFileName(), 200, "001000000001");
    server.set(TUpdateCheck::InstallerName(), 200, m_installer);
    // Signed with the right key but over other bytes, so the mismatch of the content alone must
    // cause the refusal.
    server.set(TUpdateCheck::SignatureName(), 200, m_key.sign("some other installer"));
    install(server.baseUrl());
    TForm_CheckForUpdate window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.oxButton_Next, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(window.PageIndex(), 2, 20000);
    QTest::mouseClick(window.oxButton_Next, Qt::LeftButton);
    // A failed verification still ends on page 4, as a good download does; only the heading and
    // the missing files tell them apart.
    QTRY_COMPARE_WITH_TIMEOUT(window.PageIndex(), 4, 20000);
    QVERIFY2(heading(window).startsWith(QLatin1String("The downloaded update could not be verified")),
             qPrintable(heading(window)));
    QVERIFY(!QFile::exists(window.Check().EntryPath()));
    QVERIFY(!QFile::exists(window.Check().InstallerPath()));
    window.grab().save(QStringLiteral("/work/shots/update-not-verified.png"));
}

void CheckForUpdateWindowTest::failedSearchStaysWithTheReason()
{
    testsupport::LocalHttpServer server;   // every file is a 404 page
    install(server.baseUrl());
    TForm_CheckForUpdate window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.oxButton_Next, Qt::LeftButton);
    // Fetched after the click because CurrentFrame depends on the page. The wizard must then stay
    // on page 1, so the same label can be polled.
    QLabel *failure = window.CurrentFrame()->Label_Failure;
    QTRY_VERIFY_WITH_TIMEOUT(failure->isVisible(), 20000);
    QVERIFY2(failure->text().contains(QLatin1String("404")), qPrintable(failure->text()));
    QCOMPARE(window.PageIndex(), 1);
    // After a failure there is no way forward; Cancel is the way out and closes the window.
    QVERIFY(!window.oxButton_Next->isEnabled());
    window.grab().save(QStringLiteral("/work/shots/update-failed.png"));
    QTest::mouseClick(window.oxButton_Cancel, Qt::LeftButton);
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(CheckForUpdateWindowTest)
#include "tst_checkforupdatewindow.moc"
