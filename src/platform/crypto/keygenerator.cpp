/*
 * Derives keys by hashing the pass phrase's UTF-8 bytes with SHA-256 and keeping the leading
 * bytes. deriveKeys asks for four lengths of the same digest, so each shorter key is a prefix of
 * the longer ones.
 */
#include "platform/crypto/keygenerator.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <stdexcept>

namespace crypto {

namespace {

// Calling data() on a shared buffer would first make a private copy, and the wipe would hit that
// copy instead of the shared bytes.
void wipe(QByteArray &bytes)
{
    // Only a buffer this object alone holds may be wiped in place; a shared
    // one is wiped by whichever holder lets it go last.
    if (!bytes.isEmpty() && bytes.isDetached())
        OPENSSL_cleanse(bytes.data(), static_cast<size_t>(bytes.size()));
    bytes.clear();
}

} // namespace

DerivedKeys::~DerivedKeys()
{
    wipe(key64);
    wipe(key128);
    wipe(key192);
    wipe(key256);
}

QByteArray deriveKey(const QString &passPhrase, int length)
{
    // 32 bytes is the whole SHA-256 digest; a longer key would read past it.
    if (length < 1 || length > 32)
        throw std::invalid_argument("deriveKey: the key length must be 1 to 32 bytes");
    QByteArray text = passPhrase.toUtf8();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    const int ok = EVP_Digest(text.constData(), static_cast<size_t>(text.size()), digest, &digestLength,
                              EVP_sha256(), nullptr);
    // Wiped before the result is tested, so the UTF-8 copy is also cleared when hashing fails.
    wipe(text);
    if (ok != 1 || digestLength != 32)
        throw std::runtime_error("deriveKey: the digest could not be computed");
    QByteArray key(reinterpret_cast<const char *>(digest), length);
    OPENSSL_cleanse(digest, sizeof digest);
    return key;
}

DerivedKeys deriveKeys(const QString &passPhrase)
{
    DerivedKeys keys;
    keys.key64 = deriveKey(passPhrase, 8);
    keys.key128 = deriveKey(passPhrase, 16);
    keys.key192 = deriveKey(passPhrase, 24);
    keys.key256 = deriveKey(passPhrase, 32);
    return keys;
}

} // namespace crypto
