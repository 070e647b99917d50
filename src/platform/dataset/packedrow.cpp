/*
 * Stores a row's values compactly and rebuilds QVariants when they are read. The constructor tries
 * to append the values one by one to a scratch buffer; if one cannot be restored exactly, the
 * whole row is boxed as a copy of the vector instead. Readers look at the form byte first, then
 * walk the packed bytes with skip and decode. A packed row does not record its column types, so it
 * must be read with the same RowLayout it was built with. The bytes written by append, the widths
 * in RowLayout and the reads in decode have to agree.
 */
#include "platform/dataset/packedrow.h"

#include "platform/dataset/fieldvalue.h"

#include "platform/core/currency.h"

#include <QDate>
#include <QDateTime>
#include <QStringEncoder>
#include <QTime>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace dataset {

namespace {

enum Form : quint8 { Packed = 0, Boxed = 1 };

// Where a boxed row keeps its vector: past the form byte, aligned.
constexpr size_t BoxOffset = alignof(QVector<QVariant>) > 8 ? alignof(QVector<QVariant>) : 8;

template <typename T>
T load(const char *p)
{
    // Packed values follow one another without padding, so p may be unaligned; memcpy avoids an
    // unaligned access.
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T>
void store(std::vector<char> &out, T v)
{
    const size_t at = out.size();
    out.resize(at + sizeof v);
    std::memcpy(out.data() + at, &v, sizeof v);
}

// Seven bits a byte, the lowest first; returns the end.
char *storeLength(char *out, quint64 n)
{
    // The high bit means that another byte follows: 300 becomes 0xAC 0x02. The loop body runs at
    // least once, so 0 still takes one byte.
    do {
        const quint8 b = quint8(n & 0x7f);
        n >>= 7;
        *out++ = char(n ? b | 0x80 : b);
    } while (n);
    return out;
}

// The inverse of storeLength. It moves the caller's pointer to the first byte after the length.
quint64 loadLength(const char *&p)
{
    quint64 n = 0;
    int shift = 0;
    quint8 b;
    do {
        b = quint8(*p++);
        n |= quint64(b & 0x7f) << shift;
        shift += 7;
    } while (b & 0x80);
    return n;
}

bool fitsInt32(qint64 x)
{
    return x >= std::numeric_limits<qint32>::min() && x <= std::numeric_limits<qint32>::max();
}

template <typename T>
const T &ref(const QVariant &v)
{
    // Nothing is checked here: T must be exactly the type the variant holds, which append
    // establishes with isCanonical before its first use.
    return *static_cast<const T *>(v.constData());
}

// Appends one non-NULL value; false when the packed form would not give
// it back unchanged.
bool append(std::vector<char> &out, const QVariant &v, FieldType type)
{
    if (!fieldvalue::isCanonical(v, type))
        return false;
    switch (type) {
    case FieldType::String:
    case FieldType::Memo: {
        const QString &s = ref<QString>(v);
        // An unpaired surrogate would be replaced during UTF-8 conversion, so such a text makes
        // the row boxed.
        if (!QStringView(s).isValidUtf16())
            return false;
        // The length goes first; room is kept for its longest form and
        // the text moved down when the length turns out shorter.
        const size_t at = out.size();
        // One UTF-16 unit needs at most 3 bytes in UTF-8; a surrogate pair needs 4 for its two
        // units. With 50 ASCII letters, most is 150 and room is 2, but the 50 bytes written need a
        // length of one byte, so the text moves down by one.
        const qsizetype most = s.size() * 3;
        int room = 1;
        for (quint64 n = quint64(most) >> 7; n; n >>= 7)
            ++room;
        out.resize(at + size_t(room) + size_t(most));
        QStringEncoder utf8(QStringEncoder::Utf8);
        char *begin = out.data() + at + room;
        const size_t bytes = size_t(utf8.appendToBuffer(begin, s) - begin);
        char length[10];
        const int used = int(storeLength(length, bytes) - length);
        if (used != room)
            std::memmove(out.data() + at + used, begin, bytes);
        std::memcpy(out.data() + at, length, size_t(used));
        out.resize(at + size_t(used) + bytes);
        return true;
    }
    case FieldType::Blob: {
        const QByteArray &b = ref<QByteArray>(v);
        char length[10];
        out.insert(out.end(), length, storeLength(length, quint64(b.size())));
        out.insert(out.end(), b.constData(), b.constData() + b.size());
        return true;
    }
    case FieldType::Boolean: out.push_back(ref<bool>(v) ? 1 : 0); return true;
    case FieldType::Smallint: store(out, qint16(ref<int>(v))); return true;
    case FieldType::Integer: store(out, qint32(ref<int>(v))); return true;
    case FieldType::Largeint: store(out, ref<qint64>(v)); return true;
    case FieldType::Float: store(out, ref<double>(v)); return true;
    case FieldType::Currency:
    case FieldType::BCD:
    case FieldType::FmtBCD: store(out, ref<core::Currency>(v).raw()); return true;
    case FieldType::Date: {
        const qint64 jd = ref<QDate>(v).toJulianDay();
        if (!fitsInt32(jd))
            return false;
        store(out, qint32(jd));
        return true;
    }
    case FieldType::Time: store(out, qint32(ref<QTime>(v).msecsSinceStartOfDay())); return true;
    case FieldType::DateTime: {
        // Local date and time; an ambiguous or skipped local time, or
        // another time zone setting, would not come back as the same instant.
        const QDateTime &dt = ref<QDateTime>(v);
        if (dt.timeSpec() != Qt::LocalTime)
            return false;
        const QDate d = dt.date();
        const QTime t = dt.time();
        // Rebuilds the value just as decode will and compares, so the stored parts are accepted
        // only if they lead back to the same instant.
        if (!fitsInt32(d.toJulianDay()) || QDateTime(d, t) != dt)
            return false;
        store(out, qint32(d.toJulianDay()));
        store(out, qint32(t.msecsSinceStartOfDay()));
        return true;
    }
    }
    return false;
}

QVariant decode(const char *p, FieldType type)
{
    switch (type) {
    case FieldType::String:
    case FieldType::Memo: {
        const qsizetype n = qsizetype(loadLength(p));
        // An empty text is a present value, distinct from NULL, so it comes back as a valid
        // variant; the static is shared by all such reads.
        if (n == 0) {
            static const QString empty = QStringLiteral("");
            return empty;
        }
        return QString::fromUtf8(p, n);
    }
    case FieldType::Blob: {
        const qsizetype n = qsizetype(loadLength(p));
        if (n == 0) {
            static const QByteArray empty = QByteArrayLiteral("");
            return empty;
        }
        return QByteArray(p, n);
    }
    case FieldType::Boolean: return bool(*p);
    case FieldType::Smallint: return int(load<qint16>(p));
    case FieldType::Integer: return int(load<qint32>(p));
    case FieldType::Largeint: return load<qint64>(p);
    case FieldType::Float: return load<double>(p);
    case FieldType::Currency:
    case FieldType::BCD:
    case FieldType::FmtBCD: return QVariant::fromValue(core::Currency::fromRaw(load<qint64>(p)));
    case FieldType::Date: return QDate::fromJulianDay(load<qint32>(p));
    case FieldType::Time: return QTime::fromMSecsSinceStartOfDay(load<qint32>(p));
    case FieldType::DateTime:
        // The time lies directly behind the four bytes of the date, in the order append stored
        // them.
        return QDateTime(QDate::fromJulianDay(load<qint32>(p)), QTime::fromMSecsSinceStartOfDay(load<qint32>(p + 4)));
    }
    return QVariant();
}

// The size of the value at p.
size_t skip(const char *p, int width)
{
    // A width of 0 means a length prefix: for a text of 300 bytes the result is 2 + 300 = 302.
    if (width > 0)
        return size_t(width);
    const char *q = p;
    const quint64 n = loadLength(q);
    return size_t(q - p) + size_t(n);
}

} // namespace

RowLayout::RowLayout(const QVector<FieldDef> &columns)
{
    m_types.reserve(size_t(columns.size()));
    m_widths.reserve(size_t(columns.size()));
    for (const FieldDef &def : columns) {
        m_types.push_back(def.type);
        int w = 0;
        // These widths must equal the bytes append writes for the type; otherwise skip would land
        // in the wrong place and later columns would be misread.
        switch (def.type) {
        case FieldType::Boolean: w = 1; break;
        case FieldType::Smallint: w = 2; break;
        case FieldType::Integer:
        case FieldType::Date:
        case FieldType::Time: w = 4; break;
        case FieldType::Largeint:
        case FieldType::Float:
        case FieldType::Currency:
        case FieldType::BCD:
        case FieldType::FmtBCD:
        case FieldType::DateTime: w = 8; break;
        case FieldType::String:
        case FieldType::Memo:
        case FieldType::Blob: w = 0; break;
        }
        m_widths.push_back(quint8(w));
    }
}

PackedRow::PackedRow(const RowLayout &layout, const QVector<QVariant> &values)
{
    if (values.isEmpty())
        return;
    // The scratch buffer keeps its capacity from row to row on a thread, so growing it is rare and
    // the row itself gets one allocation of exact size.
    thread_local std::vector<char> out;
    out.clear();
    // A row with more or fewer values than the layout has columns cannot be described by the
    // bitmap and is boxed.
    bool packed = values.size() == layout.columnCount();
    if (packed) {
        const int bitmap = layout.bitmapBytes();
        // The bitmap starts at zero, so a column counts as NULL until its bit is set.
        out.resize(size_t(1 + bitmap), 0);
        out[0] = char(Packed);
        const QVariant *v = values.constData();
        for (int c = 0; c < layout.columnCount() && packed; ++c) {
            if (!v[c].isValid())
                continue;
            // Column 10 is bit 2 of the second bitmap byte, at out[2]. If append then refuses the
            // value, the loop ends and the partly filled buffer goes unused.
            out[size_t(1 + c / 8)] |= char(1 << (c % 8));
            packed = append(out, v[c], layout.type(c));
        }
    }
    if (packed) {
        m_data = static_cast<char *>(std::malloc(out.size()));
        if (!m_data)
            throw std::bad_alloc();
        std::memcpy(m_data, out.data(), out.size());
        return;
    }
    m_data = static_cast<char *>(std::malloc(BoxOffset + sizeof(QVector<QVariant>)));
    if (!m_data)
        throw std::bad_alloc();
    m_data[0] = char(Boxed);
    // The vector is constructed inside raw memory, so release has to call its destructor itself
    // before freeing the block.
    new (m_data + BoxOffset) QVector<QVariant>(values);
}

void PackedRow::release()
{
    if (!m_data)
        return;
    if (m_data[0] == char(Boxed))
        reinterpret_cast<QVector<QVariant> *>(m_data + BoxOffset)->~QVector<QVariant>();
    std::free(m_data);
    m_data = nullptr;
}

// Valid only for a row that has data and whose form byte is Boxed; callers check both first.
const QVector<QVariant> &PackedRow::boxed() const
{
    return *reinterpret_cast<const QVector<QVariant> *>(m_data + BoxOffset);
}

QVariant PackedRow::value(const RowLayout &layout, int col) const
{
    if (!m_data)
        return QVariant();
    if (m_data[0] == char(Boxed))
        return boxed().value(col);
    if (col < 0 || col >= layout.columnCount())
        return QVariant();
    const auto *bits = reinterpret_cast<const quint8 *>(m_data + 1);
    if (!(bits[col / 8] & (1 << (col % 8))))
        return QVariant();
    // Values have no stored offsets, so the non-NULL ones before the column are stepped over. For
    // Integer 5, String "ab" and a Date, reading the Date skips 4 and then 1 + 2 bytes, arriving
    // at offset 2 + 7 = 9. Reading a whole row this way would repeat the walk for each column;
    // values does it in one pass.
    const char *p = m_data + 1 + layout.bitmapBytes();
    for (int c = 0; c < col; ++c)
        if (bits[c / 8] & (1 << (c % 8)))
            p += skip(p, layout.width(c));
    return decode(p, layout.type(col));
}

QVector<QVariant> PackedRow::values(const RowLayout &layout) const
{
    if (!m_data)
        return {};
    if (m_data[0] == char(Boxed))
        return boxed();
    const int n = layout.columnCount();
    QVector<QVariant> out(n);
    const auto *bits = reinterpret_cast<const quint8 *>(m_data + 1);
    const char *p = m_data + 1 + layout.bitmapBytes();
    for (int c = 0; c < n; ++c) {
        // A NULL column has no bytes, so p stays put and the entry remains an invalid QVariant.
        if (!(bits[c / 8] & (1 << (c % 8))))
            continue;
        out[c] = decode(p, layout.type(c));
        p += skip(p, layout.width(c));
    }
    return out;
}

} // namespace dataset
