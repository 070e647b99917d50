#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLocale>
#include <QStringView>

struct UCollator;

namespace dataset {

// Collation sort keys of one locale and case rule, as bytes: texts order
// as their keys do byte by byte, which is the order QCollator::compare()
// gives them. An index keeps the first eight bytes of each key beside its
// row ids, so a binary search compares integers at nearly every step.
class CollationKeys {
public:
    // The keys of a locale and case rule; nullptr when no collation library
    // is at hand or its keys were found to disagree with QCollator (then
    // texts are compared through QCollator alone). Shared and immutable.
    static const CollationKeys *forLocale(const QLocale &locale, bool caseInsensitive);

    // The whole key of a text (no terminating NUL).
    void key(QStringView text, QByteArray &out) const;
    // Order-preserving 64-bit digest of a key: its first eight bytes,
    // halved and shifted up by one, so that 0 stays free for NULL.
    static quint64 digestOf(QByteArrayView key);
    quint64 digest(QStringView text) const;

    ~CollationKeys();

private:
    explicit CollationKeys(UCollator *collator) : m_collator(collator) {}
    UCollator *m_collator;
};

} // namespace dataset
