/*
 * Makes a new Ed25519 key in memory with OpenSSL for each object and frees it with the object, so
 * a signature from sign() verifies only against the publicPem() of the same object.
 */
#pragma once

#include <QByteArray>
#include <QString>

#include <openssl/evp.h>
#include <openssl/pem.h>

namespace testsupport {

// An Ed25519 key pair made for the test run: the public key as PEM and a
// signer of byte strings.
class TestKey {
public:
    TestKey() : m_key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")) {}
    ~TestKey() { EVP_PKEY_free(m_key); }
    QString publicPem() const
    {
        BIO *bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(bio, m_key);
        char *data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        // The bytes belong to the BIO, so they are copied into the string before it is freed.
        const QString pem = QString::fromLatin1(data, int(size));
        BIO_free(bio);
        return pem;
    }
    QByteArray sign(const QByteArray &message) const
    {
        EVP_MD_CTX *context = EVP_MD_CTX_new();
        // Ed25519 does its own hashing, so the digest must be null and the message is signed in
        // one call.
        EVP_DigestSignInit(context, nullptr, nullptr, nullptr, m_key);
        size_t length = 0;
        const auto *data = reinterpret_cast<const unsigned char *>(message.constData());
        // With no output buffer this call only reports the signature length, 64 bytes for Ed25519;
        // the second call signs.
        EVP_DigestSign(context, nullptr, &length, data, size_t(message.size()));
        QByteArray signature(int(length), '\0');
        EVP_DigestSign(context, reinterpret_cast<unsigned char *>(signature.data()), &length, data,
                       size_t(message.size()));
        EVP_MD_CTX_free(context);
        return signature;
    }

private:
    EVP_PKEY *m_key;
};

} // namespace testsupport
