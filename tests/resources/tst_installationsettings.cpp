// Installation settings: defaults, round trip, owner-only file, the build's file.
#include "data/installationsettings.h"
#include "platform/ini/inifile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Returns 0xFFFF when stat fails. The mask limits real results to 0777, so a missing file cannot
// pass for one with some expected mode.
unsigned modeOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0xFFFF;
    return st.st_mode & 0777;
}

// Closes the file on return, so read() then finds the full text.
void writeAll(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

} // namespace

// Follows the settings through read() and write(), which both take the folder and not the file;
// filePath() gives the file inside it. The tests check values through a second read and
// permissions through stat, so they judge what is on disk rather than what the object remembers.
class InstallationSettingsTest : public QObject {
    Q_OBJECT
private slots:
    void missingFileGivesDefaults();
    void missingKeysGiveDefaults();
    void writeCreatesOwnerOnlyFileAndReadsBack();
    void writeKeepsCommentsAndTightensPermissions();
    void buildGeneratedPrivateSettings();
};

void InstallationSettingsTest::missingFileGivesDefaults()
{
    QTemporaryDir dir;
    const InstallationSettings s = InstallationSettings::read(dir.path());
    QCOMPARE(s.databaseLocation(), QString());
    // An empty location is what selects the embedded database.
    QVERIFY(s.usesEmbeddedDatabase());
    QCOMPARE(s.databaseUser(), QStringLiteral("SYSDBA"));
    QCOMPARE(s.databasePassword(), QString());
    QCOMPARE(s.resourcePassPhrase(), QString());
    QVERIFY(!s.hasResourcePassPhrase());
    QCOMPARE(s.updateLocation(), QString());
    QCOMPARE(s.updatePublicKey(), QString());
    // Reading falls back on defaults without creating the file.
    QVERIFY(!QFile::exists(InstallationSettings::filePath(dir.path())));
}

void InstallationSettingsTest::missingKeysGiveDefaults()
{
    QTemporaryDir dir;
    // The section and the first key are in lower case and must still be found. The DatabaseUser
    // under [Other] is a decoy: the user read below has to be the default, SYSDBA.
    writeAll(dir.filePath(QStringLiteral("installation.conf")),
             "[installation]\ndatabaselocation=db.example:/srv/VERDANTA.IB\nResourcePassPhrase=abc\n"
             "[Other]\nDatabaseUser=NOT_THIS_ONE\n");
    // The folder is given with a slash at its end here and without one in the other tests; both
    // must lead to the same file.
    const InstallationSettings s = InstallationSettings::read(dir.path() + QLatin1Char('/'));
    QCOMPARE(s.databaseLocation(), QStringLiteral("db.example:/srv/VERDANTA.IB"));
    QVERIFY(!s.usesEmbeddedDatabase());
    QCOMPARE(s.resourcePassPhrase(), QStringLiteral("abc"));
    QCOMPARE(s.databaseUser(), QStringLiteral("SYSDBA"));
    QCOMPARE(s.databasePassword(), QString());
}

void InstallationSettingsTest::writeCreatesOwnerOnlyFileAndReadsBack()
{
    QTemporaryDir dir;
    InstallationSettings s;
    s.setDatabaseLocation(QStringLiteral("localhost/3051:/var/lib/verdanta/VERDANTA.IB"));
    s.setDatabaseUser(QStringLiteral("NURSERY"));
    // The blanks at both ends and the '=' would be lost or misread if the value were stored
    // without the INI file's quoting rules.
    s.setDatabasePassword(QStringLiteral(" pass=word "));
    s.setResourcePassPhrase(QStringLiteral("q3Wk+Cq8/Tx3jLqDuKgUeZbM"));
    s.setUpdateLocation(QStringLiteral("https://updates.example/verdanta/"));
    s.setUpdatePublicKey(QStringLiteral("RWQf6LRCGA9i53mlYecO4IzT51TGPpvWucNSCh1CBM0QTaLn73Y7GFO3"));
    s.setProductPage(QStringLiteral("https://www.example/verdanta/"));
    s.write(dir.path());
    const QString path = InstallationSettings::filePath(dir.path());
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("installation.conf"));
    // The file holds a password and a pass phrase, so only its owner may read or write it,
    // whatever the process's default for new files is.
    QCOMPARE(modeOf(path), 0600u);

    // A fresh object, so each value below has been through the file.
    const InstallationSettings r = InstallationSettings::read(dir.path());
    QCOMPARE(r.databaseLocation(), s.databaseLocation());
    QCOMPARE(r.databaseUser(), s.databaseUser());
    QCOMPARE(r.databasePassword(), s.databasePassword());
    QCOMPARE(r.resourcePassPhrase(), s.resourcePassPhrase());
    QCOMPARE(r.updateLocation(), s.updateLocation());
    QCOMPARE(r.updatePublicKey(), s.updatePublicKey());
    QCOMPARE(r.productPage(), s.productPage());
}

void InstallationSettingsTest::writeKeepsCommentsAndTightensPermissions()
{
    QTemporaryDir dir;
    const QString path = InstallationSettings::filePath(dir.path());
    writeAll(path, "; kept\n[Installation]\nDatabaseUser=SYSDBA\n");
    // Mode 0604 lets others read the file, so 0600 afterwards shows that write() took the right
    // away.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    InstallationSettings s = InstallationSettings::read(dir.path());
    s.write(dir.path());   // only adds the missing keys
    QCOMPARE(modeOf(path), 0600u);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Only the start is compared, because more missing keys follow. The old line keeps its place,
    // the new keys go below it, and an empty setting is written too, as "DatabaseLocation=".
    QVERIFY(f.readAll().startsWith("; kept\n[Installation]\nDatabaseUser=SYSDBA\nDatabaseLocation=\n"));

    // Loosened a second time, now with every key present. No value differs, so no rewrite of the
    // content would bring the mode along; write() has to see to it even then.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    s.write(dir.path());   // nothing to change: still made private
    QCOMPARE(modeOf(path), 0600u);
}

void InstallationSettingsTest::buildGeneratedPrivateSettings()
{
    // The build defines this macro as the path of the settings file it generated, so this test
    // checks a real product of the build and fails if that step did not run.
    const QString path = QStringLiteral(VERDANTA_BUILD_INSTALLATION_SETTINGS);
    QVERIFY2(QFile::exists(path), qPrintable(path));
    QCOMPARE(modeOf(path), 0600u);
    // read() takes a folder, so the generated file is found only if it bears the name that
    // filePath() uses.
    const InstallationSettings s = InstallationSettings::read(QFileInfo(path).absolutePath());
    // 24 Base64 characters stand for 18 bytes. As 18 divides by three there is no '=' at the end,
    // and the pattern allows none.
    static const QRegularExpression base64_24(QStringLiteral("^[A-Za-z0-9+/]{24}$"));
    QVERIFY(base64_24.match(s.resourcePassPhrase()).hasMatch());
    QVERIFY(!s.databasePassword().isEmpty());
    // Guards against the build using one generated secret for both purposes.
    QVERIFY(s.databasePassword() != s.resourcePassPhrase());
    QCOMPARE(s.databaseUser(), QStringLiteral("SYSDBA"));
    QVERIFY(s.usesEmbeddedDatabase());
}

QTEST_APPLESS_MAIN(InstallationSettingsTest)
#include "tst_installationsettings.moc"
