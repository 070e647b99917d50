/*
 * Checks a detached file signature with OpenSSL. readKey turns the key argument into an EVP_PKEY,
 * and VerifyFileSignature picks one-piece or SHA-256 verification by the key's type. Failures
 * leave through fail, which records the reason and returns false. The OpenSSL objects sit in
 * unique_ptrs, so early returns release them.
 */
#include "platform/crypto/signature.h"

#include <QFile>
#include <QFileInfo>

#include <memory>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

namespace crypto {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};
struct BioFree {
    void operator()(BIO *bio) const { BIO_free(bio); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;

// Tries the argument as PEM text, then as the name of an existing file, and otherwise as Base64 of
// DER. Unreadable input gives a null Key; a file that cannot be opened leaves `pem` empty and ends
// the same way.
Key readKey(const QString &publicKey)
{
    QByteArray pem;
    if (publicKey.trimmed().startsWith(QLatin1String("-----BEGIN"))) {
        pem = publicKey.trimmed().toLatin1();
    } else if (!publicKey.isEmpty() && QFileInfo(publicKey).isFile()) {
        QFile file(publicKey);
        if (file.open(QIODevice::ReadOnly))
            pem = file.readAll();
    } else {
        const QByteArray der = QByteArray::fromBase64(publicKey.trimmed().toLatin1());
        // d2i_PUBKEY advances the pointer it is given, so it gets a separate one.
        const unsigned char *p = reinterpret_cast<const unsigned char *>(der.constData());
        return Key(d2i_PUBKEY(nullptr, &p, der.size()));
    }
    // The BIO reads straight from the memory of `pem` without copying it, so `pem` must outlive
    // it.
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())));
    return Key(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
}

bool fail(QString *why, const QString &text)
{
    // Failed OpenSSL calls leave entries in the thread's error queue, where later code could
    // mistake them for its own.
    ERR_clear_error();
    if (why)
        *why = text;
    return false;
}

} // namespace

bool VerifyFileSignature(const QString &filePath, const QByteArray &signature, const QString &publicKey, QString *why)
{
    const Key key = readKey(publicKey);
    if (!key)
        return fail(why, QStringLiteral("the public key cannot be read"));
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return fail(why, QStringLiteral("%1 cannot be read").arg(filePath));
    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    const int type = EVP_PKEY_base_id(key.get());
    // These key types hash internally, so OpenSSL wants a null digest for them and offers no
    // piecewise update; the file is then read into memory whole.
    const bool whole = type == EVP_PKEY_ED25519 || type == EVP_PKEY_ED448;
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, whole ? nullptr : EVP_sha256(), nullptr, key.get()) != 1)
        return fail(why, QStringLiteral("the public key cannot verify signatures"));
    const auto *sig = reinterpret_cast<const unsigned char *>(signature.constData());
    int result = 0;
    if (whole) {
        // Ed25519 signs the message itself, in one piece.
        const QByteArray data = file.readAll();
        result = EVP_DigestVerify(context.get(), sig, static_cast<size_t>(signature.size()),
                                  reinterpret_cast<const unsigned char *>(data.constData()),
                                  static_cast<size_t>(data.size()));
    } else {
        // Other keys hash the file in blocks of 65536 bytes, so memory use does not grow with the
        // file.
        QByteArray block(1 << 16, Qt::Uninitialized);
        for (;;) {
            const qint64 got = file.read(block.data(), block.size());
            // A negative count is a read error and must not pass for the end of the file, which is
            // 0.
            if (got < 0)
                return fail(why, QStringLiteral("%1 cannot be read").arg(filePath));
            if (got == 0)
                break;
            if (EVP_DigestVerifyUpdate(context.get(), block.constData(), static_cast<size_t>(got)) != 1)
                return fail(why, QStringLiteral("the signature cannot be checked"));
        }
        result = EVP_DigestVerifyFinal(context.get(), sig, static_cast<size_t>(signature.size()));
    }
    // Only 1 means a match. OpenSSL may answer 0 or a negative value otherwise, so a plain
    // non-zero test would accept errors.
    if (result != 1)
        return fail(why, QStringLiteral("the signature does not match"));
    return true;
}

} // namespace crypto
