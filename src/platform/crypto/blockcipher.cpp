/*
 * Wraps an OpenSSL AES-128 context that the constructor sets up for one direction and
 * transformBlock then reuses for each block. Failures in either are thrown as standard exceptions.
 */
#include "platform/crypto/blockcipher.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace crypto {

// Owned through m_context, which is built before the constructor's body runs, so the OpenSSL
// context is freed even when that body throws.
struct BlockCipher::Context {
    EVP_CIPHER_CTX *ctx = nullptr;
    ~Context() { EVP_CIPHER_CTX_free(ctx); }   // also wipes the key schedule
};

BlockCipher::BlockCipher(const QByteArray &key, Direction direction)
    : m_context(std::make_unique<Context>()), m_direction(direction)
{
    if (key.size() != KeySize)
        throw std::invalid_argument("BlockCipher: the key must be 16 bytes");
    m_context->ctx = EVP_CIPHER_CTX_new();
    if (!m_context->ctx)
        throw std::bad_alloc();
    const auto *k = reinterpret_cast<const unsigned char *>(key.constData());
    const int ok = direction == Direction::Encipher
        ? EVP_EncryptInit_ex(m_context->ctx, EVP_aes_128_ecb(), nullptr, k, nullptr)
        : EVP_DecryptInit_ex(m_context->ctx, EVP_aes_128_ecb(), nullptr, k, nullptr);
    // With padding on, deciphering would hold back a block until a final call, and transformBlock
    // would not get its 16 bytes at once.
    if (ok != 1 || EVP_CIPHER_CTX_set_padding(m_context->ctx, 0) != 1)
        throw std::runtime_error("BlockCipher: the cipher could not be initialised");
}

BlockCipher::~BlockCipher() = default;

void BlockCipher::transformBlock(const unsigned char *in, unsigned char *out)
{
    // ECB without padding keeps no state between blocks, so each call
    // transforms exactly the 16 bytes it is given.
    unsigned char result[BlockSize];
    int written = 0;
    const int ok = m_direction == Direction::Encipher
        ? EVP_EncryptUpdate(m_context->ctx, result, &written, in, BlockSize)
        : EVP_DecryptUpdate(m_context->ctx, result, &written, in, BlockSize);
    if (ok != 1 || written != BlockSize)
        throw std::runtime_error("BlockCipher: a block could not be transformed");
    // Copied only after success, so a failed call leaves `out` as it was.
    std::copy(result, result + BlockSize, out);
}

} // namespace crypto
