#pragma once

#include <QByteArray>
#include <QString>

namespace crypto {

// Checks a detached signature of a file against a public key: RSA or EC
// keys sign the file's SHA-256 digest, Ed25519 keys the file itself.
// `publicKey` is the key as PEM text ("-----BEGIN PUBLIC KEY-----"), as the
// name of a PEM file, or as the Base64 of its DER form. Answers false, with
// the reason in `why`, when the key cannot be read, the file cannot be read,
// or the signature does not match.
bool VerifyFileSignature(const QString &filePath, const QByteArray &signature, const QString &publicKey,
                         QString *why = nullptr);

} // namespace crypto
