#pragma once

#include <QByteArray>
#include <memory>

namespace crypto {

// AES with a 128-bit key in ECB mode with padding off: every 16-byte block is
// enciphered or deciphered on its own. Framing of whole streams lives in
// streamcipher.h. Not copyable; one object per key.
class BlockCipher {
public:
    static constexpr int BlockSize = 16;
    static constexpr int KeySize = 16;

    enum class Direction { Encipher, Decipher };

    // `key` must hold exactly KeySize bytes (std::invalid_argument otherwise).
    BlockCipher(const QByteArray &key, Direction direction);
    ~BlockCipher();
    BlockCipher(const BlockCipher &) = delete;
    BlockCipher &operator=(const BlockCipher &) = delete;

    Direction direction() const { return m_direction; }

    // Transforms exactly one block; `in` and `out` may be the same buffer.
    void transformBlock(const unsigned char *in, unsigned char *out);

private:
    struct Context;
    std::unique_ptr<Context> m_context;
    Direction m_direction;
};

} // namespace crypto
