/*
 * Turns texts into ICU sort keys whose byte order matches QCollator, and shortens them to 64-bit
 * digests that compare as integers. forLocale builds one key maker per locale and case rule, tries
 * it against QCollator on sample texts and caches the outcome, a refusal included. Callers then
 * use key for exact order and digest for a quick first comparison; when two digests are equal, the
 * full keys must decide.
 */
#include "platform/dataset/collationkeys.h"

#include <QCollator>
#include <map>
#include <memory>
#include <mutex>

#include <unicode/ucol.h>

namespace dataset {

namespace {

// Whether the keys order a set of texts as QCollator does, including the
// digests (prefixes) never contradicting it.
bool agreesWithQt(const CollationKeys &keys, const QLocale &locale, bool caseInsensitive)
{
    QCollator collator(locale);
    collator.setCaseSensitivity(caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    static const char *const probes[] = {"", "a", "B", "b", "A", "ab", "Ab", "aB", "\xc3\xa4", "\xc3\x84", "z", "Z",
                                         "a b", "a-b", "ab c", "10", "9", "Acer palmatum", "acer Palmatum", "\xc3\xa9t\xc3\xa9",
                                         "ete", "\xc3\x9f", "ss", "Stra\xc3\x9f" "e", "Strasse", "x'y", "x_y", "\xe2\x82\xac"};
    QByteArray kx, ky;
    for (const char *x : probes)
        for (const char *y : probes) {
            const QString sx = QString::fromUtf8(x), sy = QString::fromUtf8(y);
            const int a = collator.compare(sx, sy);
            keys.key(sx, kx);
            keys.key(sy, ky);
            const int b = kx.compare(ky);
            // Both signs must match, so equality counts too: when case is ignored, "a" and "A"
            // need identical keys.
            if ((a < 0) != (b < 0) || (a > 0) != (b > 0))
                return false;
            const quint64 dx = CollationKeys::digestOf(kx), dy = CollationKeys::digestOf(ky);
            // Digests may tie where the keys differ, so only an unequal pair is tested: it must
            // point the same way as QCollator.
            if ((dx < dy && a >= 0) || (dx > dy && a <= 0))
                return false;
        }
    return true;
}

} // namespace

CollationKeys::~CollationKeys()
{
    // The object owns the collator handed to its constructor.
    ucol_close(m_collator);
}

const CollationKeys *CollationKeys::forLocale(const QLocale &locale, bool caseInsensitive)
{
    static std::mutex mutex;
    static std::map<QString, std::unique_ptr<CollationKeys>> known;
    const QString id = locale.name() + (caseInsensitive ? QStringLiteral("/ci") : QString());
    // Held while building as well, so two threads cannot set up the same entry. Entries are never
    // erased, so returned pointers stay valid.
    std::lock_guard lock(mutex);
    if (auto it = known.find(id); it != known.end())
        return it->second.get();
    std::unique_ptr<CollationKeys> keys;
    if (locale.language() != QLocale::C) {
        // Set up as QCollator sets up the same library; the probes below
        // confirm that it did.
        UErrorCode status = U_ZERO_ERROR;
        UCollator *collator = ucol_open(locale.bcp47Name().replace(QLatin1Char('-'), QLatin1Char('_')).toLatin1().constData(), &status);
        // Secondary strength ignores case but keeps accents: "a" equals "A" and still differs from
        // "ä".
        if (U_SUCCESS(status) && caseInsensitive)
            ucol_setAttribute(collator, UCOL_STRENGTH, UCOL_SECONDARY, &status);
        // Setting the attribute can fail after the collator was opened, so that collator has to be
        // closed here.
        if (U_SUCCESS(status) && collator)
            keys.reset(new CollationKeys(collator));
        else if (collator)
            ucol_close(collator);
        if (keys && !agreesWithQt(*keys, locale, caseInsensitive))
            keys.reset();
    }
    // A null result is stored too, so a refused locale is not probed again on each call.
    return known.emplace(id, std::move(keys)).first->second.get();
}

void CollationKeys::key(QStringView text, QByteArray &out) const
{
    if (out.size() < 64)
        out.resize(64);
    const auto *chars = reinterpret_cast<const UChar *>(text.utf16());
    // The call returns the length it needs even when the buffer is too small, so one retry at that
    // size is enough.
    int needed = ucol_getSortKey(m_collator, chars, int(text.size()), reinterpret_cast<uint8_t *>(out.data()), int(out.size()));
    if (needed > out.size()) {
        out.resize(needed);
        needed = ucol_getSortKey(m_collator, chars, int(text.size()), reinterpret_cast<uint8_t *>(out.data()), int(out.size()));
    }
    // The length counts the terminating NUL.
    out.resize(needed > 0 ? needed - 1 : 0);
}

quint64 CollationKeys::digestOf(QByteArrayView key)
{
    quint64 d = 0;
    // Keys shorter than eight bytes are padded with zeros. The single byte 0x2A gives
    // 0x2A00000000000000, halved to 0x1500000000000000, plus 1. An empty key gives 1, and halving
    // first keeps the addition from overflowing.
    for (int i = 0; i < 8; ++i)
        d = (d << 8) | (i < key.size() ? quint8(key[i]) : 0);
    return (d >> 1) + 1;
}

quint64 CollationKeys::digest(QStringView text) const
{
    // One buffer per thread saves an allocation per call and keeps threads sharing this object
    // apart.
    thread_local QByteArray buffer;
    key(text, buffer);
    return digestOf(buffer);
}

} // namespace dataset
