/*
 * Tests the update check without a window: how versions are formatted and compared, how searches
 * and downloads end, and how a kept installer is run later. A local HTTP server supplies the files
 * and a test key signs them, while outcome() turns the signals of TUpdateCheck into one string
 * that can be compared. The installer is a small shell script that writes its arguments to
 * ran.txt, so the file shows both whether it ran and what it received. For the tests of a pending
 * update, keepInstaller() first makes a real download into a folder that outlives the check
 * object.
 */
#include "utilities/localhttpserver.h"
#include "utilities/testkey.h"

#include "global/applicationglobal.h"
#include "utilities/updatecheck.h"
#include "utilities/utilitiesstrings.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>


using UpdateVersion::Comparison;

// Lets Comparison be stored in a QVariant, which the "expected" column and QFETCH need. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(Comparison)

class UpdateCheckTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void formatVersionNumber_data();
    void formatVersionNumber();
    void compareVersionLine_data();
    void compareVersionLine();
    void versionFileFromServer_data();
    void versionFileFromServer();
    void installerDownload_data();
    void installerDownload();
    void pendingUpdateRunsOnceWithItsArguments();
    void tamperedPendingUpdateIsNotRun();
    void abortLeavesNothing();

private:
    // Runs one search or retrieval and waits for its outcome: "newer",
    // "not newer", "kept" or "failed: <message>".
    QString outcome(TUpdateCheck &check, bool installer);
    QString keepInstaller();

    testsupport::TestKey m_key;
    QTemporaryDir m_dir;
    // Filled in by initTestCase, because the script contains the path of the temporary folder.
    QString m_installerScript;
};

void UpdateCheckTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A folder name with blanks and quotes: the installer's arguments must
    // arrive as they are.
    ApplicationGlobal::ApplicationFolder = m_dir.path() + QStringLiteral("/Program \"Folder\" $HOME/");
    // The folder is really created, since it is later handed to the installer as its target.
    QDir().mkpath(ApplicationGlobal::ApplicationFolder);
    // The quoted "$@" keeps an argument with blanks in one piece, and echo puts each on its own
    // line, so the test can split the file at line ends.
    m_installerScript = QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '%1/ran.txt'\n")
                            .arg(m_dir.path());
}

void UpdateCheckTest::formatVersionNumber_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("form");
    // Each part is padded to three digits and the parts are joined: 1, 2, 3, 4 give 001 002 003
    // 004.
    QTest::newRow("four parts") << "1.2.3.4" << "001002003004";
    // An empty version counts as a single part with the value zero.
    QTest::newRow("empty") << "" << "000";
    // Padding never shortens, so 1.1000 gives 001 and 1000. The seven digits can no longer be
    // split into groups of three, which is why this form is refused as a version line further
    // down.
    QTest::newRow("four-digit part stays whole") << "1.1000" << "0011000";
    // A part that is not a number becomes zero here, whereas a version line with letters in it is
    // refused.
    QTest::newRow("part not a number") << "1.x" << "001000";
}

void UpdateCheckTest::formatVersionNumber()
{
    QFETCH(QString, version);
    QFETCH(QString, form);
    QCOMPARE(UpdateVersion::FormatVersionNumber(version), form);
}

void UpdateCheckTest::compareVersionLine_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("local");
    QTest::addColumn<Comparison>("expected");
    QTest::newRow("newer last part") << QByteArray("001002003005") << "1.2.3.4" << Comparison::Newer;
    QTest::newRow("same") << QByteArray("001002003004") << "1.2.3.4" << Comparison::NotNewer;
    QTest::newRow("older") << QByteArray("001002003003") << "1.2.3.4" << Comparison::NotNewer;
    QTest::newRow("same with trailing blank") << QByteArray("001002003004 ") << "1.2.3.4" << Comparison::NotNewer;
    // Only the first line counts; the text after the line end is ignored.
    QTest::newRow("same with CR LF") << QByteArray("001002003004\r\nnotes") << "1.2.3.4" << Comparison::NotNewer;
    QTest::newRow("BOM before a newer one") << QByteArray("\xEF\xBB\xBF" "001002003005\r\n") << "1.2.3.4"
                                            << Comparison::Newer;
    // Parts are compared as numbers, and 1000 is more than 999. As text, "0011000" would sort
    // before "001999" and give the opposite answer.
    QTest::newRow("wide part is larger") << QByteArray("1.1000") << "1.999" << Comparison::Newer;
    QTest::newRow("wide local part") << QByteArray("001999") << "1.1000" << Comparison::NotNewer;
    // Missing parts count as zero, so 1.2 equals 1.2.0.0.
    QTest::newRow("fewer parts, same version") << QByteArray("001002") << "1.2.0.0" << Comparison::NotNewer;
    // The local version is filled up to 1.2.3.4.0, and the fifth part, 1 against 0, decides.
    QTest::newRow("more parts, newer") << QByteArray("1.2.3.4.1") << "1.2.3.4" << Comparison::Newer;
    // An empty local version counts as zero, so "000" is no update while "001" in the next row is
    // one.
    QTest::newRow("no version block, zero") << QByteArray("000") << "" << Comparison::NotNewer;
    QTest::newRow("no version block, one") << QByteArray("001") << "" << Comparison::Newer;
    QTest::newRow("error page") << QByteArray("<html><body>404 Not Found</body></html>") << "1.0.0.0"
                                << Comparison::NotAVersion;
    QTest::newRow("empty file") << QByteArray() << "1.0.0.0" << Comparison::NotAVersion;
    // A version on the second line does not rescue a first line that is not one.
    QTest::newRow("garbage") << QByteArray("hello\n001002") << "1.0.0.0" << Comparison::NotAVersion;
    // Seven digits without dots do not divide into groups of three, so the line is refused rather
    // than guessed at.
    QTest::newRow("ungrouped digits") << QByteArray("0011000") << "1.0.0.0" << Comparison::NotAVersion;
    QTest::newRow("letters in a part") << QByteArray("1.2.x") << "1.0.0.0" << Comparison::NotAVersion;
}

void UpdateCheckTest::compareVersionLine()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, local);
    QFETCH(Comparison, expected);
    QCOMPARE(UpdateVersion::CompareVersionLine(file, local), expected);
}

// Starts one search or retrieval and keeps the event loop running until a signal sets the result.
// Besides the outcomes named at the declaration it can return "rejected: <message>" and, after 20
// seconds without a signal, "no outcome". The lambdas refer to the local result, so call it once
// for a given check and let no signal follow its return.
QString UpdateCheckTest::outcome(TUpdateCheck &check, bool installer)
{
    QString result;
    // The signals are connected before the work starts, so one sent from within the start call
    // itself is caught too.
    connect(&check, &TUpdateCheck::VersionChecked, this,
            [&](bool newer) { result = newer ? QStringLiteral("newer") : QStringLiteral("not newer"); });
    connect(&check, &TUpdateCheck::InstallerKept, this, [&] { result = QStringLiteral("kept"); });
    // The prefix keeps the result non-empty even when the message is empty; an empty result would
    // look like no answer yet to the loop below.
    connect(&check, &TUpdateCheck::Failed, this, [&](const QString &message) { result = "failed: " + message; });
    connect(&check, &TUpdateCheck::InstallerRejected, this,
            [&](const QString &message) { result = "rejected: " + message; });
    if (installer)
        check.RetrieveUpdates();
    else
        check.SearchForUpdates();
    QDeadlineTimer deadline(20000);
    // qWait processes events while it waits; a plain sleep would keep the network replies from
    // arriving.
    while (result.isEmpty() && !deadline.hasExpired())
        QTest::qWait(10);
    return result.isEmpty() ? QStringLiteral("no outcome") : result;
}

// Negative numbers in the status column are not HTTP codes but choose a special case: -1 a server
// that does not answer, -2 a location that is no web address, -3 a blank location. In "expected",
// the text after "failed: " only has to occur somewhere in the message.
void UpdateCheckTest::versionFileFromServer_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");
    QTest::newRow("newer") << 200 << QByteArray("001000000001\r\n") << "newer";
    QTest::newRow("same") << 200 << QByteArray("001000000000\n") << "not newer";
    QTest::newRow("older") << 200 << QByteArray("000009009009") << "not newer";
    QTest::newRow("404 page") << 404 << QByteArray("<html>Not Found</html>") << "failed: 404";
    // The body would be a newer version if it were read, so this row shows that the status decides
    // first.
    QTest::newRow("server error") << 500 << QByteArray("001000000001") << "failed: 500";
    QTest::newRow("garbage") << 200 << QByteArray("<html>welcome</html>") << "failed: not a version file";
    QTest::newRow("never answers") << -1 << QByteArray() << "failed: the server did not answer within 1 second";
    QTest::newRow("not a web address") << -2 << QByteArray() << "failed: is not a web address";
    QTest::newRow("no update location") << -3 << QByteArray()
                                        << "failed: No update location is set; the update check cannot run.";
}

void UpdateCheckTest::versionFileFromServer()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    testsupport::LocalHttpServer server;
    QVERIFY(server.isListening());
    if (status == -1)
        server.setSilent(TUpdateCheck::VersionFileName());
    else
        server.set(TUpdateCheck::VersionFileName(), status, body);
    QTemporaryDir folder;
    // In the cases -2 and -3 the check does not get the server's address at all, so the file set
    // above plays no part.
    const QString location = status == -2 ? QStringLiteral("not a web address")
                           : status == -3 ? QStringLiteral("  ")
                                          : server.baseUrl();
    TUpdateCheck check(location, m_key.publicPem(),
                       folder.path() + QStringLiteral("/private"));
    check.SetLocalVersion(QStringLiteral("1.0.0.0"));
    // 1000 milliseconds is the "1 second" that the message for the silent server must name; it
    // lies well below the 20 seconds that outcome() waits.
    check.SetTransferTimeout(1000);
    const QString result = outcome(check, false);
    // Compares the part before the first colon: "failed" from "failed: 404", or the whole text of
    // "not newer".
    QVERIFY2(result.startsWith(expected.section(QLatin1Char(':'), 0, 0)), qPrintable(result));
    // Where a reason is given, everything after the first ": " must occur in the result, so
    // "failed: 404" looks for "404".
    if (expected.contains(QLatin1String(": ")) && !expected.endsWith(QLatin1String(": ")))
        QVERIFY2(result.contains(expected.section(QStringLiteral(": "), 1)), qPrintable(result));
    // No installer is ever fetched by a search.
    QVERIFY(!server.requested().contains(TUpdateCheck::InstallerName()));
}

void UpdateCheckTest::installerDownload_data()
{
    QTest::addColumn<QString>("signature");
    QTest::addColumn<bool>("kept");
    // The words in the signature column choose in the test what the server offers and whether the
    // check gets a key; only a matching signature together with a key may lead to a kept
    // installer.
    QTest::newRow("good signature") << "good" << true;
    QTest::newRow("signature of other bytes") << "other" << false;
    QTest::newRow("signature missing") << "missing" << false;
    QTest::newRow("no public key installed") << "nokey" << false;
}

void UpdateCheckTest::installerDownload()
{
    QFETCH(QString, signature);
    QFETCH(bool, kept);
    testsupport::LocalHttpServer server;
    const QByteArray installer = m_installerScript.toUtf8();
    server.set(TUpdateCheck::InstallerName(), 200, installer);
    // For "nokey" the server offers a correct signature, so the empty key passed to the check
    // below is the only possible cause of the refusal. For "missing" nothing is set, and the
    // request for the signature fails.
    if (signature == QLatin1String("good") || signature == QLatin1String("nokey"))
        server.set(TUpdateCheck::SignatureName(), 200, m_key.sign(installer));
    else if (signature == QLatin1String("other"))
        server.set(TUpdateCheck::SignatureName(), 200, m_key.sign(installer + "tampered"));
    QTemporaryDir folder;
    const QString privateFolder = folder.path() + QStringLiteral("/private/");
    TUpdateCheck check(server.baseUrl(), signature == QLatin1String("nokey") ? QString() : m_key.publicPem(),
                       privateFolder);
    const QString result = outcome(check, true);
    if (kept) {
        QCOMPARE(result, QStringLiteral("kept"));
        QVERIFY(QFileInfo(check.InstallerPath()).isFile());
        QVERIFY(QFileInfo(check.EntryPath()).isFile());
        // Neither the group nor others may read the private folder, so masking with these two bits
        // must leave nothing.
        QCOMPARE(QFileInfo(privateFolder).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
    } else {
        // A missing signature may also end as a failed transfer that mentions 404, so this row
        // alone is allowed a second form of result.
        QVERIFY2(result.startsWith(QLatin1String("rejected: The downloaded update could not be verified"))
                     || (signature == QLatin1String("missing") && result.contains(QLatin1String("404"))),
                 qPrintable(result));
        // Nothing is left behind.
        QCOMPARE(QDir(privateFolder).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

// Downloads a correctly signed installer into a folder under m_dir and returns that folder, or an
// empty string if it was not kept. The server and the check are gone on return, so what follows
// rests only on the files on disk.
QString UpdateCheckTest::keepInstaller()
{
    testsupport::LocalHttpServer server;
    const QByteArray installer = m_installerScript.toUtf8();
    server.set(TUpdateCheck::InstallerName(), 200, installer);
    server.set(TUpdateCheck::SignatureName(), 200, m_key.sign(installer));
    const QString privateFolder = m_dir.path() + QStringLiteral("/private/");
    TUpdateCheck check(server.baseUrl(), m_key.publicPem(), privateFolder);
    const QString result = outcome(check, true);
    return result == QLatin1String("kept") ? privateFolder : QString();
}

void UpdateCheckTest::pendingUpdateRunsOnceWithItsArguments()
{
    const QString folder = keepInstaller();
    QVERIFY(!folder.isEmpty());
    // Removes the trace of an earlier run, so a ran.txt found afterwards comes from this one.
    QFile::remove(m_dir.path() + QStringLiteral("/ran.txt"));
    // A static call that gets only the folder and the key, as at a program start when no check
    // object exists yet.
    const TUpdateCheck::PendingResult result = TUpdateCheck::ActOnPendingUpdate(folder, m_key.publicPem());
    QVERIFY(result.found);
    QVERIFY2(result.ran, qPrintable(result.message));
    QCOMPARE(result.exitCode, 0);
    QFile ran(m_dir.path() + QStringLiteral("/ran.txt"));
    QVERIFY(ran.open(QIODevice::ReadOnly));
    // The last argument contains blanks, quotes and $HOME. It must arrive as one line and
    // unchanged, which shows that no shell has split or expanded it.
    QCOMPARE(QString::fromUtf8(ran.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             (QStringList{QStringLiteral("/SP"), QStringLiteral("/SILENT"), QStringLiteral("/LOG"),
                          QStringLiteral("/DIR=") + ApplicationGlobal::ApplicationFolder}));
    // Run once: the installer, its signature and the entry are gone.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(!TUpdateCheck::ActOnPendingUpdate(folder, m_key.publicPem()).found);
}

void UpdateCheckTest::tamperedPendingUpdateIsNotRun()
{
    const QString folder = keepInstaller();
    QVERIFY(!folder.isEmpty());
    QFile installer(folder + TUpdateCheck::InstallerName());
    // Changes the installer after the download has already been verified, so only a second
    // verification just before running can notice it.
    QVERIFY(installer.open(QIODevice::Append));
    installer.write("touch /tmp/should-not-run\n");
    // Closing writes the buffered bytes out; otherwise the check might still read the unchanged
    // file.
    installer.close();
    QFile::remove(m_dir.path() + QStringLiteral("/ran.txt"));
    const TUpdateCheck::PendingResult result = TUpdateCheck::ActOnPendingUpdate(folder, m_key.publicPem());
    QVERIFY(result.found);
    QVERIFY(!result.ran);
    QVERIFY(result.message.startsWith(QLatin1String("The pending update could not be verified again")));
    QVERIFY(!QFile::exists(m_dir.path() + QStringLiteral("/ran.txt")));
    // A refused update is removed as well, so it is not tried again at the next start.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void UpdateCheckTest::abortLeavesNothing()
{
    testsupport::LocalHttpServer server;
    // The silent server keeps the request open, which gives the test a transfer to interrupt.
    server.setSilent(TUpdateCheck::InstallerName());
    QTemporaryDir folder;
    const QString privateFolder = folder.path() + QStringLiteral("/private/");
    TUpdateCheck check(server.baseUrl(), m_key.publicPem(), privateFolder);
    QSignalSpy failed(&check, &TUpdateCheck::Failed);
    check.RetrieveUpdates();
    // Waits until the request has reached the server, so that Abort meets a running transfer and
    // not one still to begin.
    QTRY_VERIFY(server.requested().contains(TUpdateCheck::InstallerName()));
    QVERIFY(check.Running());
    check.Abort();
    // Abort takes effect at once; no event loop runs between the two lines.
    QVERIFY(!check.Running());
    QCOMPARE(QDir(privateFolder).entryList(QDir::Files | QDir::Hidden), QStringList());
    // Gives late signals of the aborted transfer 50 milliseconds to arrive, since an abort must
    // not be reported as a failure.
    QTest::qWait(50);
    QCOMPARE(failed.count(), 0);
}

QTEST_MAIN(UpdateCheckTest)
#include "tst_updatecheck.moc"
