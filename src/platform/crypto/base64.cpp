#include "platform/crypto/base64.h"

#include "platform/crypto/streamcipher.h"

namespace crypto {

QByteArray toBase64(const QByteArray &data)
{
    return data.toBase64();
}

QByteArray fromBase64(const QByteArray &text)
{
    // Qt accepts a missing '=' padding; the padded form is always a whole number of quads.
    auto result = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!result || text.size() % 4 != 0)
        throw FormatError();
    return std::move(result.decoded);
}

} // namespace crypto
