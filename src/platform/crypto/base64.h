#pragma once

#include <QByteArray>

namespace crypto {

// Standard Base64 (RFC 4648, with '=' padding), as the text resources carry it.
QByteArray toBase64(const QByteArray &data);

// Strict decoding: a character outside the alphabet or a wrong length raises
// crypto::FormatError ("Invalid file format").
QByteArray fromBase64(const QByteArray &text);

} // namespace crypto
