/*
 * Fetches resource bytes by name and turns them into text or stream content, deciphering with the
 * 16-byte key when a pass phrase is given. Both methods get their bytes through resourceBytes, so
 * a missing resource raises EResNotFound before a key is derived or the target stream is touched.
 */
#include "data/resretrieve.h"

#include "data/rawresources.h"
#include "data/stringtable.h"
#include "platform/crypto/base64.h"
#include "platform/crypto/streamcipher.h"

#include <QBuffer>

namespace {

QByteArray resourceBytes(const QString &name)
{
    const auto bytes = RawResources::find(name);
    if (!bytes)
        throw EResNotFound(name);
    return *bytes;
}

} // namespace

crypto::DerivedKeys TResRetrieve::PrepareKeys(const QString &passPhrase)
{
    return crypto::deriveKeys(passPhrase);
}

QString TResRetrieve::GetAppString(int number, const QString &passPhrase)
{
    if (passPhrase.isEmpty())
        return StringTable::load(number);
    QByteArray text = resourceBytes(QStringLiteral("AppStr_%1").arg(number));
    // Exactly two bytes go, so the stored text must end in a two-byte line ending; otherwise
    // Base64 characters would be lost.
    text.chop(2);
    const crypto::DerivedKeys keys = PrepareKeys(passPhrase);
    return QString::fromUtf8(crypto::decipher(crypto::fromBase64(text), keys.key128));
}

void TResRetrieve::GetAppStream(QIODevice &stream, const QString &resourceName, const QString &passPhrase)
{
    QByteArray resource = resourceBytes(resourceName);
    QByteArray scratch;
    if (passPhrase.isEmpty()) {
        scratch = resource;
    } else {
        const crypto::DerivedKeys keys = PrepareKeys(passPhrase);
        QBuffer in(&resource);
        in.open(QIODevice::ReadOnly);
        QBuffer out(&scratch);
        out.open(QIODevice::WriteOnly);
        crypto::decipher(in, out, keys.key128);
    }
    if (!stream.isOpen() && !stream.open(QIODevice::ReadWrite))
        throw core::Exception(QStringLiteral("Stream write error"));
    // A short write counts as a failure too, and the rewind requires a seekable device.
    if (stream.write(scratch) != scratch.size() || !stream.seek(0))
        throw core::Exception(QStringLiteral("Stream write error"));
}
