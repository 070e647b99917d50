#pragma once

#include "platform/core/exception.h"
#include "platform/crypto/keygenerator.h"

#include <QString>

class QIODevice;

// A raw-data resource the program does not hold: "Resource <name> not found".
class EResNotFound : public core::Exception {
public:
    explicit EResNotFound(const QString &resourceName)
        : Exception(QStringLiteral("Resource %1 not found").arg(resourceName)) {}
    QString className() const override { return QStringLiteral("EResNotFound"); }
};

// Reads the program's enciphered raw-data resources (RawResources). The pass
// phrase is the installation's ResourcePassPhrase (InstallationSettings); it
// and the keys derived from it are never written to the trace or a message.
// A damaged resource, or one read with the wrong pass phrase, raises
// crypto::FormatError ("Invalid file format").
class TResRetrieve {
public:
    TResRetrieve() = delete;

    // The four keys of the pass phrase (8, 16, 24, 32 bytes), derived afresh
    // on every call; the reader uses the 16-byte one.
    static crypto::DerivedKeys PrepareKeys(const QString &passPhrase);

    // With a pass phrase: the resource "AppStr_<number>" read as text, its
    // last two characters (the line ending) dropped, Base64-decoded and
    // deciphered. Without one: the string-table entry `number` (at most 255
    // characters), empty when there is none.
    static QString GetAppString(int number, const QString &passPhrase);

    // Copies the resource, deciphered when a pass phrase is given, into
    // `stream` at its current position and rewinds `stream` to its start. A
    // closed stream is opened for reading and writing. The resource is
    // deciphered into a scratch buffer first, so on any error `stream` is
    // left as it was.
    static void GetAppStream(QIODevice &stream, const QString &resourceName, const QString &passPhrase);
};
