#pragma once

#include "platform/core/exception.h"

#include <QByteArray>

class QIODevice;

namespace crypto {

// The enciphered stream format of the program's resources.
//
// Plain data of n bytes is cut into q = n / 16 whole blocks and r = n % 16
// remaining bytes. The stream is the q whole blocks followed by one final
// block, each enciphered on its own with AES-128 (ECB, no padding):
//
//     E(block 1) ... E(block q) E(final)
//     final = the r remaining data bytes, 15 - r zero bytes, then the byte r
//
// So a stream is always 16 * (q + 1) bytes long; empty data is one block.
// A stream whose length is not a positive whole number of blocks, whose
// final count byte is above 15, or whose filler bytes are not zero is
// refused with "Invalid file format" (a wrong key nearly always ends there
// too). The count byte only ever selects bytes inside the final block.

// "Invalid file format": the enciphered stream is damaged or not one of ours.
class FormatError : public core::Exception {
public:
    FormatError() : Exception(QStringLiteral("Invalid file format")) {}
    QString className() const override { return QStringLiteral("EInvalidFormat"); }
};

// Reads `in` from its current position to its end and writes the result to
// `out` block by block. `key` is the 16-byte AES key. On FormatError, `out`
// may hold the blocks written before the fault; callers that must not see a
// partial result decipher into a scratch buffer first. A device that refuses
// to be written raises core::Exception("Stream write error").
void encipher(QIODevice &in, QIODevice &out, const QByteArray &key);
void decipher(QIODevice &in, QIODevice &out, const QByteArray &key);

QByteArray encipher(const QByteArray &plain, const QByteArray &key);
QByteArray decipher(const QByteArray &cipher, const QByteArray &key);

} // namespace crypto
