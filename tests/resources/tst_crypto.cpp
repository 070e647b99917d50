// The resource cipher: AES-128 blocks, the stream framing, key derivation, Base64.
#include "platform/crypto/base64.h"
#include "platform/crypto/blockcipher.h"
#include "platform/crypto/keygenerator.h"
#include "platform/crypto/streamcipher.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QtTest>

using namespace crypto;

namespace {

// Sixteen bytes counting up from 00 to 0f, the key size BlockCipher takes here. The expected
// ciphertext in blockCipherKnownAnswer holds for this key alone, so another value here breaks that
// test.
const QByteArray Key = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");

// Fixed data, so a failing run can be repeated. Byte i is (i * 37 + 11) mod 256, giving 11, 48, 85
// and so on. As 37 is odd, the pattern repeats only after 256 bytes, so neighbouring 16-byte
// blocks differ and a swapped or repeated block would show.
QByteArray sample(int length)
{
    QByteArray data(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        data[i] = static_cast<char>((i * 37 + 11) & 0xFF);
    return data;
}

// One final block enciphered with Key, laid out by hand.
QByteArray finalBlock(const QByteArray &plainBlock)
{
    // The block goes straight through BlockCipher, so what is expected does not depend on the
    // framing done by encipher(). That also lets tests build final blocks that encipher() would
    // not produce.
    Q_ASSERT(plainBlock.size() == 16);
    QByteArray out(16, Qt::Uninitialized);
    BlockCipher cipher(Key, BlockCipher::Direction::Encipher);
    cipher.transformBlock(reinterpret_cast<const unsigned char *>(plainBlock.constData()),
                          reinterpret_cast<unsigned char *>(out.data()));
    return out;
}

} // namespace

// Works from the inside out: the bare block cipher is checked first, then the framing around it,
// then the keys and the text encoding. The framing tests rely on a correct BlockCipher, so look at
// blockCipherKnownAnswer first when several fail.
class CryptoTest : public QObject {
    Q_OBJECT
private slots:
    void blockCipherKnownAnswer();
    void roundTrip_data();
    void roundTrip();
    void finalBlockLayout();
    void streamFormsAgree();
    void invalidStreams_data();
    void invalidStreams();
    void wrongKeyIsRefused();
    void keyDerivation();
    void base64();
};

void CryptoTest::blockCipherKnownAnswer()
{
    // FIPS-197, appendix C.1.
    const QByteArray plain = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    const QByteArray expected = QByteArray::fromHex("69c4e0d86a7b0430d8cdb78070b4c55a");
    // The block shares storage with plain until data() detaches it. From the second transform on,
    // input and output are the same 16 bytes, so transformBlock has to work in place.
    QByteArray block = plain;
    BlockCipher(Key, BlockCipher::Direction::Encipher)
        .transformBlock(reinterpret_cast<const unsigned char *>(block.constData()),
                        reinterpret_cast<unsigned char *>(block.data()));
    QCOMPARE(block.toHex(), expected.toHex());
    BlockCipher(Key, BlockCipher::Direction::Decipher)
        .transformBlock(reinterpret_cast<const unsigned char *>(block.constData()),
                        reinterpret_cast<unsigned char *>(block.data()));
    QCOMPARE(block.toHex(), plain.toHex());
    // A key one byte short is refused by the constructor, with std::invalid_argument and not the
    // FormatError used for bad data.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             BlockCipher(QByteArray(15, 'k'), BlockCipher::Direction::Encipher));
}

void CryptoTest::roundTrip_data()
{
    QTest::addColumn<int>("length");
    // The lengths lie on and beside the block boundaries, where an off-by-one in the framing would
    // show.
    for (const int length : {0, 1, 15, 16, 17, 31, 32, 1000})
        QTest::addRow("%d bytes", length) << length;
}

void CryptoTest::roundTrip()
{
    QFETCH(int, length);
    const QByteArray plain = sample(length);
    const QByteArray cipher = encipher(plain, Key);
    // A final block is added even when the data fills whole blocks: 0 and 15 bytes give 16, 16
    // bytes give 32, and 1000 bytes give 62 + 1 blocks, 1008 bytes.
    QCOMPARE(cipher.size(), 16 * (length / 16 + 1));
    // Below 16 bytes the two sides differ in length, so the comparison would prove nothing.
    if (length >= 16)
        QVERIFY(cipher.left(16) != plain.left(16));
    QCOMPARE(decipher(cipher, Key), plain);
}

void CryptoTest::finalBlockLayout()
{
    // 17 bytes: one whole block, then a final block of 1 data byte, 14 zero
    // filler bytes and the count 1.
    const QByteArray plain = sample(17);
    const QByteArray cipher = encipher(plain, Key);
    // The last byte counts the data bytes in the block, not the filler. The match also shows that
    // the final block is enciphered without mixing in the block before it.
    QCOMPARE(cipher.mid(16), finalBlock(plain.mid(16) + QByteArray(14, '\0') + '\x01'));
}

void CryptoTest::streamFormsAgree()
{
    const QByteArray plain = sample(100);
    QBuffer in;
    in.setData(plain);
    in.open(QIODevice::ReadOnly);
    QBuffer cipher;
    cipher.open(QIODevice::ReadWrite);
    encipher(in, cipher, Key);
    QCOMPARE(cipher.data(), encipher(plain, Key));
    // Writing left the position at the end. Without the seek, decipher would find an empty stream,
    // which it refuses.
    cipher.seek(0);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    decipher(cipher, out, Key);
    QCOMPARE(out.data(), plain);
}

void CryptoTest::invalidStreams_data()
{
    QTest::addColumn<QByteArray>("cipher");
    // Two whole blocks, then a final block with the last 8 data bytes.
    const QByteArray good = encipher(sample(40), Key);   // 48 bytes
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("15 bytes") << good.left(15);
    QTest::newRow("17 bytes") << good.left(17);
    QTest::newRow("one byte past the blocks") << good + 'x';
    QTest::newRow("one byte short") << good.chopped(1);
    // The filler is all zero, so the count alone makes this block invalid; 15 is the highest count
    // allowed.
    QTest::newRow("count 16") << finalBlock(QByteArray(15, '\0') + '\x10');
    // Read as a signed char, this count would be -1 and pass a plain upper limit.
    QTest::newRow("count 255") << finalBlock(QByteArray(15, 'a') + '\xff');
    // The first two blocks are sound, so the error comes to light only at the end of the stream.
    QTest::newRow("count above 15 after whole blocks") << good.left(32) + finalBlock(QByteArray(15, '\0') + '\x20');
    // The count of 3 fits the data "abc"; the 'z' sits in the last filler byte, so a check that
    // stops early misses it.
    QTest::newRow("filler not zero") << finalBlock(QByteArray("abc") + QByteArray(11, '\0') + 'z' + '\x03');
}

void CryptoTest::invalidStreams()
{
    QFETCH(QByteArray, cipher);
    // Caught by hand because the message is compared as well as the type.
    try {
        decipher(cipher, Key);
        QFAIL("a damaged stream was accepted");
    } catch (const FormatError &e) {
        QCOMPARE(e.message(), QStringLiteral("Invalid file format"));
    }
}

void CryptoTest::wrongKeyIsRefused()
{
    const QByteArray cipher = encipher("<html><body>Verdanta</body></html>", deriveKey(QStringLiteral("right"), 16));
    // Under another key the final block comes out scrambled and breaks the count or filler rule.
    // Both phrases are fixed, so the result is the same on each run.
    QVERIFY_THROWS_EXCEPTION(FormatError, decipher(cipher, deriveKey(QStringLiteral("wrong"), 16)));
}

void CryptoTest::keyDerivation()
{
    const QString phrase = QStringLiteral("q3Zx+Lk9/Uv0aBcDeFgHiJkL");
    // One SHA-256 digest supplies all four keys, each a leading part of it, so key64 is also the
    // start of key128.
    const QByteArray digest = QCryptographicHash::hash(phrase.toUtf8(), QCryptographicHash::Sha256);
    const DerivedKeys keys = deriveKeys(phrase);
    QCOMPARE(keys.key64, digest.left(8));
    QCOMPARE(keys.key128, digest.left(16));
    QCOMPARE(keys.key192, digest.left(24));
    QCOMPARE(keys.key256, digest);
    // The phrase alone decides the keys; a random part would make resources enciphered earlier
    // unreadable.
    QCOMPARE(deriveKeys(phrase).key128, keys.key128);
    QVERIFY(deriveKey(QStringLiteral("q3Zx+Lk9/Uv0aBcDeFgHiJkM"), 16) != keys.key128);
    // Characters, not bytes of some local code page.
    QCOMPARE(deriveKey(QStringLiteral("Grün"), 16),
             QCryptographicHash::hash(QStringLiteral("Grün").toUtf8(), QCryptographicHash::Sha256).left(16));
}

void CryptoTest::base64()
{
    // 31 bytes leave one over after groups of three, so this round trip covers the ending with two
    // '=' signs.
    const QByteArray data = sample(31);
    QCOMPARE(fromBase64(toBase64(data)), data);
    QCOMPARE(toBase64("Verdanta"), QByteArray("VmVyZGFudGE="));
    // A character outside the alphabet must be refused, not skipped as lenient decoders do.
    QVERIFY_THROWS_EXCEPTION(FormatError, fromBase64("VmVy$GFudGE="));
    // The same text as above without its '=', 11 characters instead of 12: the padding is
    // required.
    QVERIFY_THROWS_EXCEPTION(FormatError, fromBase64("VmVyZGFudGE"));
}

QTEST_APPLESS_MAIN(CryptoTest)
#include "tst_crypto.moc"
