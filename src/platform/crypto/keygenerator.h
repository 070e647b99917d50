#pragma once

#include <QByteArray>
#include <QString>

namespace crypto {

// The keys derived from one pass phrase: 8, 16, 24 and 32 bytes (64, 128,
// 192 and 256 bits). The resource cipher uses only key128. The buffers are
// wiped when the object goes.
class DerivedKeys {
public:
    DerivedKeys() = default;
    ~DerivedKeys();
    DerivedKeys(const DerivedKeys &) = default;
    DerivedKeys &operator=(const DerivedKeys &) = default;

    QByteArray key64;
    QByteArray key128;
    QByteArray key192;
    QByteArray key256;
};

// A key of `length` bytes (1 to 32) from a pass phrase: the SHA-256 digest of
// the pass phrase's characters in UTF-8, cut to `length`. The same text always
// gives the same key; std::invalid_argument for another length.
QByteArray deriveKey(const QString &passPhrase, int length);

// All four keys of one pass phrase.
DerivedKeys deriveKeys(const QString &passPhrase);

} // namespace crypto
