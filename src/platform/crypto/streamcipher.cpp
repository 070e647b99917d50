/*
 * Enciphers and deciphers whole streams one 16-byte block at a time between two QIODevices. Both
 * directions read through a helper that comes back short only when the input ends. A short read
 * makes encipher build and write the final block, while decipher holds each block back until it
 * knows whether another follows. The QByteArray overloads run the same device code over in-memory
 * buffers.
 */
#include "platform/crypto/streamcipher.h"

#include "platform/crypto/blockcipher.h"

#include <QBuffer>

#include <array>

namespace crypto {

namespace {

constexpr int Block = BlockCipher::BlockSize;
using BlockBytes = std::array<unsigned char, Block>;

// Fills `block` from `in`; returns how many bytes it got (fewer only at the end).
int readBlock(QIODevice &in, BlockBytes &block)
{
    int got = 0;
    // One read may return less than asked before the end, and a block cut short in mid-stream
    // would be taken for the final one.
    while (got < Block) {
        const qint64 n = in.read(reinterpret_cast<char *>(block.data()) + got, Block - got);
        if (n <= 0)
            break;
        got += static_cast<int>(n);
    }
    return got;
}

void writeBytes(QIODevice &out, const unsigned char *data, int size)
{
    if (size > 0 && out.write(reinterpret_cast<const char *>(data), size) != size)
        throw core::Exception(QStringLiteral("Stream write error"));
}

} // namespace

void encipher(QIODevice &in, QIODevice &out, const QByteArray &key)
{
    BlockCipher cipher(key, BlockCipher::Direction::Encipher);
    BlockBytes block{};
    for (;;) {
        const int got = readBlock(in, block);
        // Data of 35 bytes gives two whole blocks and then got = 3: three data bytes, twelve zeros
        // and the byte 3. When the data ends on a block boundary, got is 0 and the block is all
        // filler.
        if (got < Block) {
            // The final block: remaining data, zero filler, the count of data bytes.
            std::fill(block.begin() + got, block.end(), 0);
            block[Block - 1] = static_cast<unsigned char>(got);
            cipher.transformBlock(block.data(), block.data());
            writeBytes(out, block.data(), Block);
            return;
        }
        cipher.transformBlock(block.data(), block.data());
        writeBytes(out, block.data(), Block);
    }
}

void decipher(QIODevice &in, QIODevice &out, const QByteArray &key)
{
    BlockCipher cipher(key, BlockCipher::Direction::Decipher);
    BlockBytes pending{};   // the last block read, written once a later one shows it is not final
    BlockBytes next{};
    if (readBlock(in, pending) != Block)
        throw FormatError();
    for (;;) {
        const int got = readBlock(in, next);
        if (got == 0)
            break;
        if (got != Block)
            throw FormatError();
        cipher.transformBlock(pending.data(), pending.data());
        writeBytes(out, pending.data(), Block);
        pending = next;
    }
    cipher.transformBlock(pending.data(), pending.data());
    const int count = pending[Block - 1];
    if (count >= Block)
        throw FormatError();
    // With count 3, bytes 3 to 14 must be zero; byte 15 is the count itself. With count 15 there
    // is no filler to check.
    for (int i = count; i < Block - 1; ++i)
        if (pending[i] != 0)
            throw FormatError();
    writeBytes(out, pending.data(), count);
}

namespace {

QByteArray throughBuffers(void (*transform)(QIODevice &, QIODevice &, const QByteArray &),
                          const QByteArray &input, const QByteArray &key)
{
    QBuffer in;
    in.setData(input);
    in.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    transform(in, out, key);
    return out.data();
}

} // namespace

QByteArray encipher(const QByteArray &plain, const QByteArray &key)
{
    // The parameter type of throughBuffers selects the QIODevice overload here.
    return throughBuffers(&encipher, plain, key);
}

QByteArray decipher(const QByteArray &cipherText, const QByteArray &key)
{
    return throughBuffers(&decipher, cipherText, key);
}

} // namespace crypto
