// The resource reader over registered raw-data resources, and the program's
// own resources as the build enciphered them.
#include "data/installationsettings.h"
#include "data/rawresources.h"
#include "data/resretrieve.h"
#include "data/stringtable.h"
#include "platform/crypto/base64.h"
#include "platform/crypto/keygenerator.h"
#include "platform/crypto/streamcipher.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QtTest>

namespace {

// One of the wrong phrases tried below differs from this one in its last letter alone, so a near
// miss has to fail as surely as a different phrase.
const QString PassPhrase = QStringLiteral("q3Wk+Cq8/Tx3jLqDuKgUeZbM");

// The reader under test has to derive the same key from the phrase, so the length 16 and the
// derivation belong to the format. A change here alone would make the round trips below fail.
QByteArray encipherWith(const QString &passPhrase, const QByteArray &plain)
{
    return crypto::encipher(plain, crypto::deriveKey(passPhrase, 16));
}

// A text resource as the installation writes it: Base64 and a line ending.
void addTextResource(int number, const QString &text)
{
    // Number 1000 becomes the name AppStr_1000, which is the name GetAppString looks for when it
    // is given a pass phrase. The text goes through UTF-8 first, so the umlaut in the test
    // password must survive the round trip.
    RawResources::add(QStringLiteral("AppStr_%1").arg(number),
                      crypto::toBase64(encipherWith(PassPhrase, text.toUtf8())) + "\r\n");
}

QByteArray readStream(const QString &name, const QString &passPhrase)
{
    // The buffer is handed over unopened, so the reader has to open it, and it must also leave the
    // position at the start. If it does not rewind, the marker text is returned instead of the
    // data and the caller's comparison fails.
    QBuffer buffer;
    TResRetrieve::GetAppStream(buffer, name, passPhrase);
    if (buffer.pos() != 0)
        return "not rewound";
    return buffer.readAll();
}

QByteArray plainFile(const QString &name)
{
    QFile f(QStringLiteral(VERDANTA_PLAIN_RESOURCES "/") + name);
    // A file that cannot be opened gives an empty array rather than an error, so callers that
    // depend on the content check for that themselves.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The resources added in initTestCase stay registered for the whole run, whereas the cases that
// add entries of their own take them out again at their end.
class ResRetrieveTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void appStringWithPassPhrase_data();
    void appStringWithPassPhrase();
    void appStringFromStringTable();
    void streamReadTwiceGivesSameBytes();
    void streamWithoutPassPhraseIsCopiedAsIs();
    void badResourcesLeaveTheStreamAlone_data();
    void badResourcesLeaveTheStreamAlone();
    void missingResourcesAreNamed();
    void programResources_data();
    void programResources();

private:
    // The phrase the build enciphered the program's own resources with. It is separate from
    // PassPhrase, which covers just the resources made here.
    QString m_buildPassPhrase;
};

void ResRetrieveTest::initTestCase()
{
    const QString settings = QStringLiteral(VERDANTA_BUILD_INSTALLATION_SETTINGS);
    // The settings reader takes the folder, not the file, hence the step through absolutePath.
    m_buildPassPhrase = InstallationSettings::read(QFileInfo(settings).absolutePath()).resourcePassPhrase();
    QVERIFY2(!m_buildPassPhrase.isEmpty(), "the build's installation settings have no pass phrase");

    addTextResource(1000, QStringLiteral("s3cret-Pässwort"));
    addTextResource(1001, QStringLiteral("SYSDBA"));
    // An empty text is still enciphered and registered, so reading it must give an empty string
    // and not the exception for a missing resource.
    addTextResource(1002, QString());
    RawResources::add(QStringLiteral("TestNotice"), encipherWith(PassPhrase, plainFile(QStringLiteral("AppDemoEULA.html"))));
}

void ResRetrieveTest::appStringWithPassPhrase_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");
    QTest::newRow("password") << 1000 << QStringLiteral("s3cret-Pässwort");
    QTest::newRow("user name") << 1001 << QStringLiteral("SYSDBA");
    QTest::newRow("empty text") << 1002 << QString();
}

void ResRetrieveTest::appStringWithPassPhrase()
{
    QFETCH(int, number);
    QFETCH(QString, expected);
    QCOMPARE(TResRetrieve::GetAppString(number, PassPhrase), expected);
    // The second read shows that the first left the registered resource unchanged.
    QCOMPARE(TResRetrieve::GetAppString(number, PassPhrase), expected);
}

void ResRetrieveTest::appStringFromStringTable()
{
    // Number 1000 now exists both as a resource and in the string table. The empty pass phrase is
    // what makes GetAppString choose the table.
    StringTable::add(1000, QStringLiteral("not the resource"));
    StringTable::add(77, QString(300, QLatin1Char('x')));
    QCOMPARE(TResRetrieve::GetAppString(1000, QString()), QStringLiteral("not the resource"));
    // Table texts are cut at 255 characters, so 300 go in and 255 come out. An unknown number
    // gives an empty string here, while with a pass phrase it throws.
    QCOMPARE(TResRetrieve::GetAppString(77, QString()), QString(255, QLatin1Char('x')));
    QCOMPARE(TResRetrieve::GetAppString(4711, QString()), QString());
    // The program's own table, from src/resources/AppStrings.txt.
    QCOMPARE(TResRetrieve::GetAppString(1, QString()), QStringLiteral("Verdanta"));
    StringTable::remove(1000);
    StringTable::remove(77);
}

void ResRetrieveTest::streamReadTwiceGivesSameBytes()
{
    const QByteArray first = readStream(QStringLiteral("TestNotice"), PassPhrase);
    QCOMPARE(first, plainFile(QStringLiteral("AppDemoEULA.html")));
    // The lower-case name must find the same resource, so lookup ignores letter case.
    QCOMPARE(readStream(QStringLiteral("testnotice"), PassPhrase), first);
}

void ResRetrieveTest::streamWithoutPassPhraseIsCopiedAsIs()
{
    // Without a phrase nothing is deciphered, and the stream holds the enciphered bytes exactly as
    // they were registered.
    QCOMPARE(readStream(QStringLiteral("TestNotice"), QString()), *RawResources::find(QStringLiteral("TestNotice")));
}

void ResRetrieveTest::badResourcesLeaveTheStreamAlone_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("resource");
    QTest::addColumn<QString>("passPhrase");
    const QByteArray good = encipherWith(PassPhrase, "<html><body>a notice of some length</body></html>");
    // Taking three bytes off the end leaves a length that is no multiple of the cipher's block
    // size.
    QTest::newRow("not whole blocks") << "TestBad" << good.chopped(3) << PassPhrase;
    QTest::newRow("empty") << "TestBad" << QByteArray() << PassPhrase;
    QTest::newRow("wrong pass phrase") << "TestBad" << good << QStringLiteral("q3Zx+Lk9/Uv0aBcDeFgHiJkM");
    QTest::newRow("text not Base64") << "AppStr_1900" << QByteArray("@@@@\r\n") << PassPhrase;
    QTest::newRow("text too short") << "AppStr_1900" << QByteArray("\r\n") << PassPhrase;
    // Here the Base64 layer is valid, so the failure has to come from the deciphering step behind
    // it.
    QTest::newRow("text with wrong pass phrase") << "AppStr_1900" << crypto::toBase64(good) + "\r\n"
                                                 << QStringLiteral("another phrase");
}

void ResRetrieveTest::badResourcesLeaveTheStreamAlone()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, resource);
    QFETCH(QString, passPhrase);
    RawResources::add(name, resource);
    // The name decides which reader is tried: AppStr_ names go through GetAppString with the
    // matching number 1900, the others through GetAppStream.
    if (name.startsWith(QLatin1String("AppStr_"))) {
        QVERIFY_THROWS_EXCEPTION(crypto::FormatError, TResRetrieve::GetAppString(1900, passPhrase));
    } else {
        // The target already has content, so the check after the exception shows that a failed
        // read wrote nothing to it.
        QByteArray target("kept");
        QBuffer buffer(&target);
        QVERIFY(buffer.open(QIODevice::ReadWrite));
        try {
            TResRetrieve::GetAppStream(buffer, name, passPhrase);
            QFAIL("a bad resource was read");
        } catch (const crypto::FormatError &e) {
            QCOMPARE(e.message(), QStringLiteral("Invalid file format"));
        }
        QCOMPARE(target, QByteArray("kept"));
    }
    RawResources::remove(name);
}

void ResRetrieveTest::missingResourcesAreNamed()
{
    try {
        QBuffer buffer;
        TResRetrieve::GetAppStream(buffer, QStringLiteral("AppNoSuchPicture"), PassPhrase);
        QFAIL("a missing resource was read");
    } catch (const EResNotFound &e) {
        QCOMPARE(e.message(), QStringLiteral("Resource AppNoSuchPicture not found"));
        QCOMPARE(e.className(), QStringLiteral("EResNotFound"));
    }
    try {
        // A missing text is reported under its full resource name, not under its bare number.
        TResRetrieve::GetAppString(4242, PassPhrase);
        QFAIL("a missing text resource was read");
    } catch (const EResNotFound &e) {
        QCOMPARE(e.message(), QStringLiteral("Resource AppStr_4242 not found"));
    }
}

void ResRetrieveTest::programResources_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("maximumSize");   // empty for HTML
    QTest::newRow("splash header") << "AppSplashHeader" << "AppSplashHeader.html" << QSize();
    QTest::newRow("splash footer") << "AppSplashFooter" << "AppSplashFooter.html" << QSize();
    QTest::newRow("notice") << "AppDemoEULA" << "AppDemoEULA.html" << QSize();
    QTest::newRow("splash picture") << "AppBitmapImage" << "AppBitmapImage.png" << QSize(350, 300);
    QTest::newRow("background tile") << "AppBitmapTile" << "AppBitmapTile.png" << QSize(128, 128);
}

void ResRetrieveTest::programResources()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    QFETCH(QSize, maximumSize);
    const auto raw = RawResources::find(name);
    QVERIFY2(raw.has_value(), "the build did not register the resource");
    const QByteArray plain = plainFile(file);
    // An empty file must stop the test here, because the next check looks for a prefix of it and
    // an empty prefix is found in any data.
    QVERIFY(!plain.isEmpty());
    QVERIFY2(!raw->contains(plain.left(16)), "the resource is not enciphered");

    const QByteArray bytes = readStream(name, m_buildPassPhrase);
    QCOMPARE(bytes, plain);
    // A default QSize is -1 by -1 and therefore counts as empty, which marks the HTML rows. For
    // pictures the size is an upper limit, not an exact measure.
    if (maximumSize.isEmpty()) {
        QVERIFY(bytes.startsWith("<html>"));
        QVERIFY(bytes.trimmed().endsWith("</html>"));
    } else {
        const QImage image = QImage::fromData(bytes, "PNG");
        QVERIFY(!image.isNull());
        QVERIFY(image.width() <= maximumSize.width() && image.height() <= maximumSize.height());
    }
}

QTEST_APPLESS_MAIN(ResRetrieveTest)
#include "tst_resretrieve.moc"
