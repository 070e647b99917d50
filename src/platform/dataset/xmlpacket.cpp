/*
 * Converts between DataPacket structures and DATAPACKET XML documents. Reading pulls tokens from a
 * stream: the metadata sets up the fields, the rows are parsed against them, and the change log is
 * checked last, when the number of rows is known. Writing checks the structure first, then emits
 * metadata and rows, turning values into text in one reused buffer. Both directions share the row
 * state attributes and the naming rule for fields. Problems end in XmlPacketError, which carries a
 * line and column when reading. Undeclared text that is not UTF-8 is parsed a second time as
 * Windows-1252.
 */
#include "platform/dataset/xmlpacket.h"

#include "platform/core/currency.h"
#include "platform/dataset/fieldvalue.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>

namespace dataset {

namespace {

// Attributes of a ROW that are not fields. They stand among the field values, which is why
// unstorableName() refuses fields with these names.
const QString kRowState = QStringLiteral("RowState");
const QString kRowNulls = QStringLiteral("RowNulls");

// ---------------------------------------------------------------- types

struct TypeText {
    QString fieldType;
    // Empty when no SUBTYPE is to be written.
    QString subType;
};

// The names written for a field type. setType() accepts more than these, so a field read as ui2 is
// written as i4. Float and Currency share r8, Memo and Blob share bin.hex; the subtype tells them
// apart on reading.
TypeText typeText(FieldType type)
{
    switch (type) {
    case FieldType::String: return {QStringLiteral("string"), {}};
    case FieldType::Smallint: return {QStringLiteral("i2"), {}};
    case FieldType::Integer: return {QStringLiteral("i4"), {}};
    case FieldType::Largeint: return {QStringLiteral("i8"), {}};
    case FieldType::Float: return {QStringLiteral("r8"), {}};
    case FieldType::Currency: return {QStringLiteral("r8"), QStringLiteral("Money")};
    case FieldType::BCD: return {QStringLiteral("fixed"), {}};
    case FieldType::FmtBCD: return {QStringLiteral("fixedFMT"), {}};
    case FieldType::Date: return {QStringLiteral("date"), {}};
    case FieldType::Time: return {QStringLiteral("time"), {}};
    case FieldType::DateTime: return {QStringLiteral("dateTime"), {}};
    case FieldType::Memo: return {QStringLiteral("bin.hex"), QStringLiteral("Text")};
    case FieldType::Blob: return {QStringLiteral("bin.hex"), QStringLiteral("Binary")};
    case FieldType::Boolean: return {QStringLiteral("boolean"), {}};
    }
    return {};
}

// The types that carry both a scale and a width in the packet.
bool isFixed(FieldType type) { return type == FieldType::BCD || type == FieldType::FmtBCD; }

// ------------------------------------------------------- value formats

bool digits(QStringView text, qsizetype from, qsizetype count, int *out)
{
    // Accepts ASCII digits alone, so a sign or blank fails, which toInt() would let pass. The text
    // must reach to from + count; callers test its length first. `out` is untouched on failure.
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c - u'0');
    }
    *out = value;
    return true;
}

// Takes eight digits and nothing else. 30 February has the right form but fails in isValid().
bool parseDate(QStringView text, QDate *out)
{
    int y, m, d;
    if (text.size() != 8 || !digits(text, 0, 4, &y) || !digits(text, 4, 2, &m) || !digits(text, 6, 2, &d))
        return false;
    *out = QDate(y, m, d);
    return out->isValid();
}

// "hhmmsszzz" or "hhmmss"
bool parseTime(QStringView text, QTime *out)
{
    int h, m, s, ms = 0;
    // The length is tested first because digits() does not check bounds. In the short form the
    // milliseconds stay 0.
    if ((text.size() != 9 && text.size() != 6) || !digits(text, 0, 2, &h) || !digits(text, 2, 2, &m)
        || !digits(text, 4, 2, &s) || (text.size() == 9 && !digits(text, 6, 3, &ms)))
        return false;
    *out = QTime(h, m, s, ms);
    return out->isValid();
}

// "yyyymmddThh:mm:sszzz" or "yyyymmddThh:mm:ss"
bool parseDateTime(QStringView text, QDateTime *out)
{
    QDate date;
    int h, m, s, ms = 0;
    // The chain stops at the first failure, so the fixed positions are read only once the length
    // is known: T at 8, hours at 9, minutes at 12, seconds at 15 and milliseconds at 17.
    if ((text.size() != 20 && text.size() != 17) || !parseDate(text.first(8), &date) || text[8] != u'T'
        || !digits(text, 9, 2, &h) || text[11] != u':' || !digits(text, 12, 2, &m) || text[14] != u':'
        || !digits(text, 15, 2, &s) || (text.size() == 20 && !digits(text, 17, 3, &ms)))
        return false;
    // Digits alone would admit hour 25 or second 61; QTime refuses them.
    const QTime time(h, m, s, ms);
    if (!time.isValid())
        return false;
    *out = QDateTime(date, time);
    return true;
}

// The text of one value as written: the short fixed forms (numbers, dates,
// times) are built in a buffer without allocating, the others in a string.
class ValueText {
public:
    // Must run before a new value is built: put() and putDigits() append, and a text set earlier
    // would hide the buffer.
    void clear()
    {
        m_length = 0;
        m_inText = false;
    }
    void put(char16_t c) { m_buffer[m_length++] = c; }
    // Right-aligned with leading zeros: 7 in width 3 gives "007". Digits beyond the width are lost
    // on the left, so callers pass values that fit.
    void putDigits(int value, int width)
    {
        for (int i = width - 1; i >= 0; --i) {
            m_buffer[m_length + i] = char16_t(u'0' + value % 10);
            value /= 10;
        }
        m_length += width;
    }
    void putInteger(qlonglong value)
    {
        // Unsigned magnitude, so that the most negative value prints too.
        quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
        // Room for the 20 digits of the largest quint64.
        char16_t digits[20];
        int n = 0;
        // Digits come out lowest first and are put in reverse below. The test stands at the end so
        // that 0 still gives one digit.
        do {
            digits[n++] = char16_t(u'0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (value < 0)
            put(u'-');
        while (n > 0)
            put(digits[--n]);
    }
    void setText(QString text)
    {
        m_text = std::move(text);
        m_inText = true;
    }
    QStringView view() const { return m_inText ? QStringView(m_text) : QStringView(m_buffer, m_length); }
    // Refers to the buffer without copying: valid until the next change.
    QString string() const
    {
        return m_inText ? m_text : QString::fromRawData(reinterpret_cast<const QChar *>(m_buffer), m_length);
    }

private:
    // The longest forms take 20 characters: a date with time, and the lowest 64-bit integer with
    // its sign. put() does not check the end, so a longer form would need a larger buffer.
    char16_t m_buffer[40];
    qsizetype m_length = 0;
    QString m_text;
    bool m_inText = false;
};

// Years outside 1 to 9999 do not fit the four digits that parseDate() expects. Nothing is put on
// failure.
bool formatDate(QDate date, ValueText &out)
{
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    if (!date.isValid() || year < 1 || year > 9999)
        return false;
    out.putDigits(year, 4);
    out.putDigits(month, 2);
    out.putDigits(day, 2);
    return true;
}

// Milliseconds follow the seconds without a separator in both forms: 9:05:07.004 gives "090507004"
// or "09:05:07004", as parseTime() and parseDateTime() read them.
void formatTime(QTime time, ValueText &out, bool separators)
{
    out.putDigits(time.hour(), 2);
    if (separators)
        out.put(u':');
    out.putDigits(time.minute(), 2);
    if (separators)
        out.put(u':');
    out.putDigits(time.second(), 2);
    out.putDigits(time.msec(), 3);
}

// The decimal text is tried first, so that plain amounts do not pass through binary floating
// point. The fallback turns "1.5E3" into 1500 and refuses infinities and NaN before converting. An
// amount out of range throws inside Currency and comes back as false, like other bad text.
bool parseMoney(QStringView text, core::Currency *out)
{
    try {
        if (core::Currency::fromString(text.toString(), out))
            return true;
        // Exponent forms ("1.5E3") of packets written elsewhere.
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok || !std::isfinite(value))
            return false;
        *out = core::Currency::fromDouble(value);
        return true;
    } catch (const core::Exception &) {   // out of range
        return false;
    }
}

// Characters for the bytes 0x80 to 0x9F, indexed by the byte minus 0x80.
const char16_t kWindows1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// One byte gives one character, so the length is known beforehand and no input fails. Bytes
// outside the table have the same number in Unicode and are taken over as they are.
QString fromWindows1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar c = static_cast<uchar>(bytes[i]);
        out[i] = (c >= 0x80 && c < 0xA0) ? QChar(kWindows1252[c - 0x80]) : QChar(c);
    }
    return text;
}

// The packet does not say how memo bytes are encoded. UTF-8, which formatValue() writes, is tried
// first, and bytes that break it are read as Windows-1252. Plain ASCII comes out the same either
// way.
QString memoText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() returns a lazy object and the conversion to QString does the work, so hasError()
    // has to be asked after this line.
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? fromWindows1252(bytes) : text;
}

// Adapts a typed parser to parseValue(). The variant is set only on success and then holds a T,
// not text.
template <typename T>
bool parseInto(QStringView text, QVariant *out, bool (*parse)(QStringView, T *))
{
    T value;
    if (!parse(text, &value))
        return false;
    *out = QVariant::fromValue(value);
    return true;
}

// Turns an attribute's text into a variant of the field's C++ type. `out` may have been changed
// even when the result is false, so the caller must not use it then.
bool parseValue(const FieldDef &field, QStringView text, QVariant *out)
{
    bool ok = false;
    switch (field.type) {
    case FieldType::String:
        // A present empty attribute is "", never a null string.
        *out = text.isEmpty() ? QString(QLatin1String("")) : text.toString();
        return true;
    case FieldType::Smallint: {
        const int v = text.toInt(&ok);
        // The text is parsed as int, so the narrower range needs its own test: 40000 is a valid
        // int but no Smallint.
        if (!ok || v < -32768 || v > 32767)
            return false;
        *out = v;
        return true;
    }
    case FieldType::Integer: {
        const int v = text.toInt(&ok);
        *out = v;
        return ok;
    }
    case FieldType::Largeint: {
        const qlonglong v = text.toLongLong(&ok);
        *out = v;
        return ok;
    }
    case FieldType::Float: {
        // Qt reads "nan" and "inf"; no field holds them (fieldvalue.h).
        const double v = text.toDouble(&ok);
        *out = v;
        return ok && std::isfinite(v);
    }
    case FieldType::Currency:
    case FieldType::BCD:
    case FieldType::FmtBCD: return parseInto<core::Currency>(text, out, parseMoney);
    case FieldType::Date: return parseInto<QDate>(text, out, parseDate);
    case FieldType::Time: return parseInto<QTime>(text, out, parseTime);
    case FieldType::DateTime: return parseInto<QDateTime>(text, out, parseDateTime);
    case FieldType::Boolean:
        // The words match in either case, as formatValue() writes them in capitals; 1 and 0 are
        // accepted as well.
        if (text.compare(u"true", Qt::CaseInsensitive) == 0 || text == u"1")
            *out = true;
        else if (text.compare(u"false", Qt::CaseInsensitive) == 0 || text == u"0")
            *out = false;
        else
            return false;
        return true;
    case FieldType::Memo:
    case FieldType::Blob: {
        // The content is base64, although the type is named bin.hex. The option refuses damaged
        // text, where the default would skip the bad characters and yield other data.
        const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return false;
        *out = field.type == FieldType::Memo ? QVariant(memoText(*decoded)) : QVariant(*decoded);
        return true;
    }
    }
    return false;
}

bool integerOf(const QVariant &value, qlonglong *out)
{
    if (value.metaType() == QMetaType::fromType<core::Currency>()) {
        const core::Currency c = value.value<core::Currency>();
        *out = c.raw() / core::Currency::Scale;
        return c.raw() % core::Currency::Scale == 0;
    }
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        *out = static_cast<qlonglong>(d);
        // Casting back shows whether a fraction was cut off: 3.5 became 3 and is refused.
        return static_cast<double>(*out) == d;
    }
    bool ok = false;
    *out = value.toLongLong(&ok);
    return ok;
}

// Works on variants, where parseMoney() works on packet text. Types outside the list, such as
// dates, are refused and not converted.
bool moneyOf(const QVariant &value, core::Currency *out)
{
    if (value.metaType() == QMetaType::fromType<core::Currency>()) {
        *out = value.value<core::Currency>();
        return true;
    }
    try {
        switch (value.typeId()) {
        case QMetaType::QString: return core::Currency::fromString(value.toString(), out);
        case QMetaType::Int:
        case QMetaType::LongLong:
        // The number's decimal text is tried first. If Currency does not take it, the double is
        // converted instead; the comma expression makes that branch yield true, and an amount out
        // of range ends in the catch below.
        case QMetaType::Double: return core::Currency::fromString(value.toString(), out) || (*out = core::Currency::fromDouble(value.toDouble()), true);
        default: return false;
        }
    } catch (const core::Exception &) {   // out of range
        return false;
    }
}

// The text of a non-null value of `field` as the packet stores it.
bool formatValue(const FieldDef &field, const QVariant &value, ValueText &out)
{
    // `out` is reused from value to value, so what is left of the last one goes first. After a
    // false result its content means nothing.
    out.clear();
    switch (field.type) {
    case FieldType::String:
        out.setText(value.toString());
        return value.canConvert<QString>();
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Largeint: {
        qlonglong v;
        // A fraction is refused, not rounded, and the range test below refuses what parseValue()
        // would not read back for this type.
        if (!integerOf(value, &v))
            return false;
        if ((field.type == FieldType::Smallint && (v < -32768 || v > 32767))
            || (field.type == FieldType::Integer && (v < INT_MIN || v > INT_MAX)))
            return false;
        out.putInteger(v);
        return true;
    }
    case FieldType::Float: {
        bool ok = false;
        const double v = value.metaType() == QMetaType::fromType<core::Currency>()
            ? (ok = true, value.value<core::Currency>().toDouble())
            : value.toDouble(&ok);
        // The shortest text that reads back as the same double: 0.1 gives "0.1", not a long row of
        // digits.
        out.setText(QString::number(v, 'g', QLocale::FloatingPointShortest));
        return ok;
    }
    case FieldType::Currency:
    case FieldType::BCD:
    case FieldType::FmtBCD: {
        core::Currency v;
        if (!moneyOf(value, &v))
            return false;
        out.setText(v.toString());
        return true;
    }
    case FieldType::Date:
        // A QDateTime gives its date here and its time of day in the next case; the other half is
        // dropped.
        return formatDate(value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate(), out);
    case FieldType::Time: {
        const QTime t = value.typeId() == QMetaType::QDateTime ? value.toDateTime().time() : value.toTime();
        if (!t.isValid())
            return false;
        formatTime(t, out, false);
        return true;
    }
    case FieldType::DateTime: {
        // A plain date becomes the start of that day. No zone or offset goes into the text.
        const QDateTime dt = value.typeId() == QMetaType::QDate ? value.toDate().startOfDay() : value.toDateTime();
        if (!dt.isValid() || !formatDate(dt.date(), out))
            return false;
        // formatDate() has already put eight digits; T and the time with colons complete the 20
        // characters that parseDateTime() expects.
        out.put(u'T');
        formatTime(dt.time(), out, true);
        return true;
    }
    case FieldType::Boolean:
        // toBool() would quietly give false for a variant it cannot convert, so that is tested
        // first.
        if (value.typeId() != QMetaType::Bool && !value.canConvert<bool>())
            return false;
        out.setText(value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
        return true;
    case FieldType::Memo:
        // UTF-8 goes into the base64, the encoding memoText() tries first. Because of the base64,
        // control characters in a memo need no isXmlText() test.
        out.setText(QString::fromLatin1(value.toString().toUtf8().toBase64()));
        return value.canConvert<QString>();
    case FieldType::Blob:
        out.setText(QString::fromLatin1(value.toByteArray().toBase64()));
        return value.canConvert<QByteArray>();
    }
    return false;
}

// Characters XML 1.0 can carry (a lone surrogate or a control character
// would make the file unreadable).
bool isXmlText(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Settles ordinary text in one test; the rest of the loop deals with control characters,
        // surrogates and the range above them.
        if (c >= 0x20 && c < 0xD800)
            continue;
        if (c == 0x9 || c == 0xA || c == 0xD)
            continue;
        // Tab, line feed and carriage return were let through above, so what remains below 0x20 is
        // refused.
        if (c < 0x20 || c == 0xFFFE || c == 0xFFFF)
            return false;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= text.size() || !QChar::isLowSurrogate(text[i + 1].unicode()))
                return false;
            // Steps over the low half too: 0xD83D followed by 0xDE00 is one character, and the low
            // half by itself would be refused on the next round.
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return false;
        }
    }
    return true;
}

// Narrower than XML itself, as a colon is refused. The test sees single UTF-16 units, so letters
// stored as surrogate pairs fail too.
bool isXmlName(const QString &name)
{
    if (name.isEmpty() || !(name[0].isLetter() || name[0] == u'_'))
        return false;
    for (QChar c : name)
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.'))
            return false;
    return true;
}

// Far above any server's identifiers, far below what XML readers take
// as one name.
constexpr qsizetype kMaxFieldName = 255;

// Why a field's values could not be ROW attributes; empty when they can.
// Reading refuses what writing could not write back, so whatever loads
// can be saved again.
QString unstorableName(const QString &name)
{
    // Both are valid XML names and need a test of their own. It is case-sensitive, so "rowstate"
    // is an ordinary name. The texts returned here continue a sentence that the callers begin with
    // the name.
    if (name == kRowState || name == kRowNulls)
        return QStringLiteral("is reserved for the row state");
    if (!isXmlName(name))
        return QStringLiteral("is not an XML name (a letter or \"_\" first, then letters, digits, \"_\", \"-\" or \".\")");
    if (name.size() > kMaxFieldName)
        return QStringLiteral("is longer than %1 characters").arg(kMaxFieldName);
    return QString();
}

// The form that parseOrdinals() splits again: {1, 3} gives "1 3".
QString ordinalList(const QVector<int> &ordinals)
{
    QStringList parts;
    for (int o : ordinals)
        parts << QString::number(o);
    return parts.join(u' ');
}

// The words must stay those that readIndexes() knows, since it refuses others.
QString optionsText(unsigned options)
{
    QStringList parts;
    if (options & ixPrimary)
        parts << QStringLiteral("primary");
    if (options & ixUnique)
        parts << QStringLiteral("unique");
    if (options & ixDescending)
        parts << QStringLiteral("descending");
    if (options & ixCaseInsensitive)
        parts << QStringLiteral("caseinsensitive");
    return parts.join(u' ');
}

// ------------------------------------------------------------ reading

class PacketReader {
public:
    // The stream reader is kept by reference and must live longer; readFromBytes() asks it for its
    // error after parsing has failed.
    PacketReader(QXmlStreamReader &xml, const QString &source) : x(xml), m_source(source) {}

    // Reads a whole document and moves the packet out, so a reader serves for one run. METADATA
    // has to come first, because rows are parsed against its fields. ROWDATA may be absent, which
    // leaves the packet without rows.
    DataPacket run()
    {
        // Passes over the declaration, comments and blanks in front of the document element.
        for (;;) {
            const auto token = x.readNext();
            if (token == QXmlStreamReader::StartElement)
                break;
            if (token == QXmlStreamReader::Invalid)
                failReader();
            if (token == QXmlStreamReader::Characters && !x.isWhitespace())
                fail(QStringLiteral("This is not a data packet"));
        }
        if (x.name() != u"DATAPACKET")
            fail(QStringLiteral("This is not a data packet: the document element is <%1>").arg(x.name()));
        bool seenMetadata = false, seenRowData = false;
        while (nextChild()) {
            // A second METADATA, or a ROWDATA in front of it, falls through to the error.
            if (x.name() == u"METADATA" && !seenMetadata) {
                seenMetadata = true;
                readMetadata();
            } else if (x.name() == u"ROWDATA" && seenMetadata && !seenRowData) {
                seenRowData = true;
                readRowData();
            } else {
                unexpectedElement(u"DATAPACKET");
            }
        }
        if (!seenMetadata)
            fail(QStringLiteral("The data packet has no <METADATA>"));
        // Reads on to the end of the input, so that malformed content after the document element
        // is reported too.
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::Invalid)
                failReader();
        // Has to wait until here because the log refers to rows by number.
        checkChangeLog();
        return std::move(m_packet);
    }

private:
    // The stream reader counts lines from 1 but columns from 0, hence the + 1.
    [[noreturn]] void fail(const QString &reason) { failAt(x.lineNumber(), x.columnNumber() + 1, reason); }
    [[noreturn]] void failAt(qint64 line, qint64 column, const QString &reason)
    {
        throw XmlPacketError(m_source, line, column, reason);
    }
    [[noreturn]] void failReader() { fail(x.errorString()); }
    [[noreturn]] void unexpectedElement(QStringView parent)
    {
        fail(QStringLiteral("Unexpected element <%1> in <%2>").arg(x.name(), parent));
    }

    // Moves to the next child element of the current element: true at its
    // start, false at the end of the current element.
    bool nextChild()
    {
        // A child must have been consumed up to its end tag before the next call; otherwise that
        // end tag would be taken for the parent's and end the caller's loop early.
        for (;;) {
            switch (x.readNext()) {
            case QXmlStreamReader::StartElement: return true;
            case QXmlStreamReader::EndElement: return false;
            case QXmlStreamReader::Characters:
                if (!x.isWhitespace())
                    fail(QStringLiteral("Unexpected text in <%1>").arg(m_current));
                break;
            // failReader() and fail() do not return, so these two cases need no break.
            case QXmlStreamReader::Invalid: failReader();
            case QXmlStreamReader::EndDocument: fail(QStringLiteral("Premature end of document."));
            default: break;   // comments, processing instructions
            }
        }
    }

    // Consumes the element's end tag along with the check, which the caller's own nextChild() loop
    // depends on.
    void expectEmpty(const QString &element)
    {
        m_current = element;
        if (nextChild())
            unexpectedElement(element);
    }

    // Stricter than a Boolean field in parseValue(): 1 and 0 are refused here.
    bool parseFlag(QStringView value, const QString &attribute)
    {
        if (value.compare(u"true", Qt::CaseInsensitive) == 0)
            return true;
        if (value.compare(u"false", Qt::CaseInsensitive) == 0)
            return false;
        fail(QStringLiteral("Bad value \"%1\" for %2").arg(value, attribute));
    }

    int parseCount(QStringView value, const QString &attribute, int minimum)
    {
        bool ok = false;
        // Text that is no number and numbers too large for an int both clear `ok`, and end in the
        // same message as a number below the minimum.
        const int n = value.toInt(&ok);
        if (!ok || n < minimum)
            fail(QStringLiteral("Bad value \"%1\" for %2").arg(value, attribute));
        return n;
    }

    // Field ordinals count from 1, so with 2 fields "1 3" fails at the 3. A negative `maximum`
    // turns the range test off and lets 0 through; CHANGE_LOG needs that, as its rows have not
    // been read yet.
    QVector<int> parseOrdinals(QStringView value, const QString &attribute, int maximum)
    {
        QVector<int> out;
        for (QStringView part : value.split(u' ', Qt::SkipEmptyParts)) {
            const int n = parseCount(part, attribute, 0);
            if (maximum >= 0 && (n < 1 || n > maximum))
                fail(QStringLiteral("%1 names field %2, but there are %3 fields").arg(attribute).arg(n).arg(maximum));
            out << n;
        }
        return out;
    }

    void readMetadata()
    {
        bool seenFields = false, seenParams = false, seenIndexes = false;
        m_current = QStringLiteral("METADATA");
        while (nextChild()) {
            // FIELDS has to precede the other two, since PARAMS refers to fields by ordinal and
            // INDEXES by name. The flags refuse a repeated element.
            if (x.name() == u"FIELDS" && !seenFields) {
                seenFields = true;
                readFields();
            } else if (x.name() == u"PARAMS" && seenFields && !seenParams) {
                seenParams = true;
                readParams();
            } else if (x.name() == u"INDEXES" && seenFields && !seenIndexes) {
                seenIndexes = true;
                readIndexes();
            } else {
                unexpectedElement(u"METADATA");
            }
            // The child's reader has put its own name here; without this line a message about
            // stray text would name the wrong element.
            m_current = QStringLiteral("METADATA");
        }
        if (!seenFields)
            fail(QStringLiteral("The data packet has no <FIELDS>"));
    }

    void readFields()
    {
        m_current = QStringLiteral("FIELDS");
        while (nextChild()) {
            if (x.name() != u"FIELD")
                unexpectedElement(u"FIELDS");
            FieldDef field;
            QString fieldType, subType;
            bool hasWidth = false, hasDecimals = false;
            int width = 0, decimals = 0;
            // The attributes may come in any order and the type depends on several of them, so
            // they are collected first and setType() judges them together.
            for (const QXmlStreamAttribute &a : x.attributes()) {
                const QStringView name = a.name();
                if (name == u"attrname") field.name = a.value().toString();
                else if (name == u"fieldtype") fieldType = a.value().toString();
                else if (name == u"SUBTYPE") subType = a.value().toString();
                else if (name == u"WIDTH") { hasWidth = true; width = parseCount(a.value(), QStringLiteral("WIDTH"), 0); }
                else if (name == u"DECIMALS") { hasDecimals = true; decimals = parseCount(a.value(), QStringLiteral("DECIMALS"), 0); }
                else if (name == u"required") field.required = parseFlag(a.value(), QStringLiteral("required"));
                else if (name == u"readonly") field.readOnly = parseFlag(a.value(), QStringLiteral("readonly"));
                else fail(QStringLiteral("Unknown attribute %1 in <FIELD>").arg(name));
            }
            if (field.name.isEmpty())
                fail(QStringLiteral("A <FIELD> has no attrname"));
            if (const QString why = unstorableName(field.name); !why.isEmpty())
                fail(QStringLiteral("Field name \"%1\" %2").arg(field.name.left(40), why));
            // Tested before the field is appended, or it would find itself.
            if (m_packet.fieldIndex(field.name) >= 0)
                fail(QStringLiteral("Field name %1 is used twice").arg(field.name));
            setType(field, fieldType, subType, hasWidth, width, hasDecimals, decimals);
            m_packet.fields.append(field);
            // Field properties (<PARAM> children) carry nothing the engine keeps.
            m_current = QStringLiteral("FIELD");
            while (nextChild()) {
                if (x.name() != u"PARAM")
                    unexpectedElement(u"FIELD");
                // Skips the PARAM with whatever it contains. An error inside does not come back as
                // a result, so hasError() is asked afterwards.
                x.skipCurrentElement();
                if (x.hasError())
                    failReader();
            }
            m_current = QStringLiteral("FIELDS");
        }
        if (m_packet.fields.isEmpty())
            fail(QStringLiteral("The data packet has no fields"));
    }

    // Chooses the field type from fieldtype and SUBTYPE. Unsigned integers go to a type that holds
    // their whole range: ui2 reaches 65535 and becomes Integer, ui4 reaches 4294967295 and becomes
    // Largeint. An unknown subtype refuses the packet, as the data might mean something else than
    // the bare type says.
    void setType(FieldDef &field, const QString &fieldType, const QString &subType, bool hasWidth, int width,
                 bool hasDecimals, int decimals)
    {
        auto noSubType = [&] {
            if (!subType.isEmpty())
                fail(QStringLiteral("Unknown SUBTYPE %1 of field %2").arg(subType, field.name));
        };
        if (fieldType == u"string" || fieldType == u"string.uni") {
            noSubType();
            if (!hasWidth || width < 1)
                fail(QStringLiteral("Text field %1 has no WIDTH").arg(field.name));
            field.type = FieldType::String;
            // WIDTH 40 gives size 40 for string and 20 for string.uni. typeText() writes string,
            // so the width is not halved again on the next reading.
            field.size = fieldType == u"string" ? width : width / 2;   // string.uni counts bytes of UTF-16
        } else if (fieldType == u"i1" || fieldType == u"ui1" || fieldType == u"i2") {
            noSubType();
            field.type = FieldType::Smallint;
        } else if (fieldType == u"ui2" || fieldType == u"i4") {
            // Autoinc is accepted but not kept: the field is a plain Integer from here on and is
            // written without the subtype.
            if (subType != u"Autoinc")
                noSubType();
            field.type = FieldType::Integer;
        } else if (fieldType == u"ui4" || fieldType == u"i8") {
            noSubType();
            field.type = FieldType::Largeint;
        } else if (fieldType == u"r8") {
            if (subType == u"Money")
                field.type = FieldType::Currency;
            else {
                noSubType();
                field.type = FieldType::Float;
            }
        } else if (fieldType == u"fixed" || fieldType == u"fixedFMT") {
            noSubType();
            // These values are held as Currency, which could not keep further decimals. Refusing
            // the packet avoids a silent loss.
            if (decimals > 4)
                fail(QStringLiteral("Field %1 has %2 decimals; at most 4 are kept").arg(field.name).arg(decimals));
            field.type = fieldType == u"fixed" ? FieldType::BCD : FieldType::FmtBCD;
            // Both attributes may be missing: the size is then 18 and the scale 0.
            field.size = hasWidth ? width : 18;
            field.scale = hasDecimals ? decimals : 0;
        } else if (fieldType == u"date") {
            noSubType();
            field.type = FieldType::Date;
        } else if (fieldType == u"time") {
            noSubType();
            field.type = FieldType::Time;
        } else if (fieldType == u"dateTime" || fieldType == u"SQLdateTime") {
            noSubType();
            field.type = FieldType::DateTime;
        } else if (fieldType == u"boolean") {
            noSubType();
            field.type = FieldType::Boolean;
        } else if (fieldType == u"bin.hex") {
            // The last branch is reached only with a subtype that is neither empty nor known, so
            // noSubType() fails there and the type is not left unset.
            if (subType == u"Text")
                field.type = FieldType::Memo;
            else if (subType.isEmpty() || subType == u"Binary" || subType == u"Graphics" || subType == u"Formatted")
                field.type = FieldType::Blob;
            else
                noSubType();
        } else if (fieldType.isEmpty()) {
            fail(QStringLiteral("Field %1 has no fieldtype").arg(field.name));
        } else {
            fail(QStringLiteral("Unknown field type \"%1\" of field %2").arg(fieldType, field.name));
        }
    }

    void readParams()
    {
        const int fieldCount = m_packet.fields.size();
        // Kept for checkChangeLog(), which runs when the reader has long moved on to the end of
        // the document.
        m_paramsLine = x.lineNumber();
        m_paramsColumn = x.columnNumber() + 1;
        // Unknown attributes are passed over here, while FIELD, INDEX and ROW refuse them.
        for (const QXmlStreamAttribute &a : x.attributes()) {
            const QStringView name = a.name();
            if (name == u"PRIMARY_KEY") {
                // Ordinals become names in the order given: "2 1" makes the second field the first
                // key field.
                for (int ordinal : parseOrdinals(a.value(), QStringLiteral("PRIMARY_KEY"), fieldCount))
                    m_packet.primaryKey << m_packet.fields[ordinal - 1].name;
            } else if (name == u"DEFAULT_ORDER") {
                // The ordinals are checked but not kept; the writer derives this attribute from
                // the primary key.
                parseOrdinals(a.value(), QStringLiteral("DEFAULT_ORDER"), fieldCount);
            } else if (name == u"LCID") {
                m_packet.lcid = parseCount(a.value(), QStringLiteral("LCID"), 0);
            } else if (name == u"CHANGE_LOG") {
                m_changeLog = parseOrdinals(a.value(), QStringLiteral("CHANGE_LOG"), -1);
                // An entry is a row, its original and a state. What the numbers refer to is
                // checked after the rows.
                if (m_changeLog.size() % 3 != 0)
                    fail(QStringLiteral("CHANGE_LOG does not consist of triples"));
            }
        }
        expectEmpty(QStringLiteral("PARAMS"));
    }

    void readIndexes()
    {
        m_current = QStringLiteral("INDEXES");
        while (nextChild()) {
            if (x.name() != u"INDEX")
                unexpectedElement(u"INDEXES");
            IndexDef index;
            for (const QXmlStreamAttribute &a : x.attributes()) {
                const QStringView name = a.name();
                if (name == u"name") {
                    index.name = a.value().toString();
                } else if (name == u"fields") {
                    QStringList fields;
                    // The names are looked up and replaced by the packet's own spelling, so that
                    // the index and the field definitions agree letter for letter.
                    for (QStringView part : a.value().split(u';', Qt::SkipEmptyParts)) {
                        const int at = m_packet.fieldIndex(part.trimmed().toString());
                        if (at < 0)
                            fail(QStringLiteral("Index field %1 is not a field of the packet").arg(part.trimmed()));
                        fields << m_packet.fields[at].name;
                    }
                    index.fields = fields.join(u';');
                } else if (name == u"options") {
                    // The words add up in whatever order they come.
                    for (QStringView option : a.value().split(u' ', Qt::SkipEmptyParts)) {
                        if (option == u"primary") index.options |= ixPrimary;
                        else if (option == u"unique") index.options |= ixUnique;
                        else if (option == u"descending") index.options |= ixDescending;
                        else if (option == u"caseinsensitive") index.options |= ixCaseInsensitive;
                        else fail(QStringLiteral("Unknown index option %1").arg(option));
                    }
                } else {
                    fail(QStringLiteral("Unknown attribute %1 in <INDEX>").arg(name));
                }
            }
            if (index.name.isEmpty() || index.fields.isEmpty())
                fail(QStringLiteral("An <INDEX> needs a name and fields"));
            m_packet.indexes.append(index);
            expectEmpty(QStringLiteral("INDEX"));
            m_current = QStringLiteral("INDEXES");
        }
    }

    // Reads the rows in turn and remembers the previous state, because the original and the new
    // values of a modified row are two neighbouring rows. A field without an attribute keeps an
    // invalid variant, which stands for NULL.
    void readRowData()
    {
        const QVector<FieldDef> &fields = m_packet.fields;
        const int n = fields.size();
        // The keys are views into the field names, so the field list must not change while rows
        // are read.
        QHash<QStringView, int> byName;
        for (int i = 0; i < n; ++i)
            byName.insert(QStringView(fields[i].name), i);

        m_current = QStringLiteral("ROWDATA");
        int previousState = rsUnchanged;
        while (nextChild()) {
            if (x.name() != u"ROW")
                unexpectedElement(u"ROWDATA");
            PacketRow row;
            row.values.resize(n);
            QVector<bool> present(n, false);
            QStringView nulls;
            bool hasNulls = false;
            int expected = 0;   // attributes usually come in field order
            const QXmlStreamAttributes attributes = x.attributes();
            for (const QXmlStreamAttribute &a : attributes) {
                const QStringView name = a.name();
                int at = -1;
                // In field order one string comparison finds the field; otherwise the hash does.
                // With fields A, B, C and attributes A, C, the C fails against B, is found by the
                // hash and sets `expected` past itself.
                if (expected < n && fields[expected].name == name)
                    at = expected;
                else
                    at = byName.value(name, -1);
                // A field cannot hide the two special attributes, as readFields() has refused
                // their names.
                if (at < 0) {
                    if (name == kRowState) {
                        const int state = parseCount(a.value(), kRowState, 0);
                        if (state != rsUnchanged && state != rsOriginal && state != rsDeleted && state != rsInserted
                            && state != rsModified)
                            fail(QStringLiteral("Bad value \"%1\" for RowState").arg(a.value()));
                        row.rowState = state;
                    } else if (name == kRowNulls) {
                        // Only noted here, because RowState may come later among the attributes
                        // and decides whether RowNulls is allowed.
                        nulls = a.value();
                        hasNulls = true;
                    } else {
                        fail(QStringLiteral("Unknown attribute %1 in <ROW>: no such field").arg(name));
                    }
                    continue;
                }
                expected = at + 1;
                present[at] = true;
                if (!parseValue(fields[at], a.value(), &row.values[at]))
                    fail(QStringLiteral("Bad value \"%1\" for field %2 (%3)")
                             .arg(a.value().left(40), fields[at].name, typeText(fields[at].type).fieldType));
                // A longer text would reach every reader of the row whole:
                // grids, reports and the server, which refuses it.
                if (fields[at].type == FieldType::String && a.value().size() > fields[at].size) {
                    // The size in UTF-16 units was a cheap first test; the length held against
                    // WIDTH is the one textLength() counts.
                    const qsizetype length = fieldvalue::textLength(a.value());
                    if (length > fields[at].size)
                        fail(QStringLiteral("Row %1: the text of field %2 has %3 characters; its WIDTH is %4")
                                 .arg(m_packet.rows.size() + 1).arg(fields[at].name).arg(length).arg(fields[at].size));
                }
            }
            // A row of the data (not the changed values of a modified one
            // nor a deleted one) holds a value for every required field:
            // one without would load and then refuse every edit.
            if (row.rowState != rsModified && row.rowState != rsDeleted)
                for (int i = 0; i < n; ++i)
                    if (fields[i].required && (!present[i] || row.values[i].isNull()))
                        fail(QStringLiteral("Row %1: the required field %2 has no value")
                                 .arg(m_packet.rows.size() + 1).arg(fields[i].name));
            if (row.rowState == rsModified) {
                // In a modified row the attributes present are the changed fields. A field changed
                // to NULL has no attribute and is listed in RowNulls instead: "2 5" marks fields 2
                // and 5 as changed, while their values stay invalid.
                row.changed = present;
                if (hasNulls)
                    for (int ordinal : parseOrdinals(nulls, kRowNulls, n))
                        row.changed[ordinal - 1] = true;
                if (previousState != rsOriginal)
                    fail(QStringLiteral("A modified row (RowState 8) must follow its original (RowState 1)"));
            } else if (hasNulls) {
                fail(QStringLiteral("RowNulls belongs to modified rows (RowState 8) only"));
            } else if (previousState == rsOriginal) {
                fail(QStringLiteral("The original of a modified row (RowState 1) must be followed by its new values (RowState 8)"));
            }
            previousState = row.rowState;
            m_packet.rows.append(std::move(row));
            expectEmpty(QStringLiteral("ROW"));
            m_current = QStringLiteral("ROWDATA");
        }
        // Inside the loop a missing successor is noticed when the next row comes, so an original
        // in last place is caught here.
        if (previousState == rsOriginal)
            fail(QStringLiteral("The original of a modified row (RowState 1) must be followed by its new values (RowState 8)"));
    }

    // Rows count from 1, but an original of 0 is allowed. With 3 rows the entry "3 2 8" passes and
    // "4 0 4" fails, as there is no row 4.
    void checkChangeLog()
    {
        const int rows = m_packet.rows.size();
        for (int i = 0; i + 2 < m_changeLog.size(); i += 3) {
            const int row = m_changeLog[i], original = m_changeLog[i + 1], state = m_changeLog[i + 2];
            // The error points to the PARAMS element, where the log stands, not to the end of the
            // document.
            if (row < 1 || row > rows || original > rows || state < 1 || state > 15)
                failAt(m_paramsLine, m_paramsColumn,
                       QStringLiteral("CHANGE_LOG entry \"%1 %2 %3\" does not match the %4 rows")
                           .arg(row).arg(original).arg(state).arg(rows));
            m_packet.changeLog.append(DataPacket::LogEntry{row, original, state});
        }
    }

    QXmlStreamReader &x;
    QString m_source;
    // Element that nextChild() names when it meets stray text.
    QString m_current;
    DataPacket m_packet;
    // The raw numbers of CHANGE_LOG, held until the rows have been counted.
    QVector<int> m_changeLog;
    qint64 m_paramsLine = 0;
    qint64 m_paramsColumn = 0;
};

// Gives the encoding named in the XML declaration in lower case, empty if there is none. A byte
// order mark hides the declaration from this function, since the bytes then do not begin with
// "<?xml"; readFromBytes() looks for the mark itself.
QString declaredEncoding(const QByteArray &bytes)
{
    if (!bytes.startsWith("<?xml"))
        return QString();
    const qsizetype end = bytes.indexOf("?>");
    if (end < 0)
        return QString();
    // Allows either kind of quote and blanks around the equals sign. Decoding the declaration as
    // Latin-1 cannot fail and leaves ASCII as it is.
    static const QRegularExpression encoding(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    const QRegularExpressionMatch m = encoding.match(QString::fromLatin1(bytes.left(end)));
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

// Line and column (1-based, in characters) of the first byte that breaks
// UTF-8; false when the bytes are valid UTF-8. The reader decodes ahead of
// its position, so it cannot say where.
bool firstInvalidUtf8(const QByteArray &bytes, qint64 *line, qint64 *column)
{
    const auto *b = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    *line = 1;
    *column = 1;
    for (qsizetype i = 0; i < n;) {
        const uchar c = b[i];
        int length = 0;
        // Range of the second byte. Some lead bytes narrow it: E0 and F0 against overlong forms,
        // ED against surrogates, F4 against numbers above U+10FFFF. C0 and C1 begin no valid
        // sequence and end in the last else.
        uchar low = 0x80, high = 0xBF;
        if (c < 0x80) length = 1;
        else if (c >= 0xC2 && c <= 0xDF) length = 2;
        else if (c == 0xE0) { length = 3; low = 0xA0; }
        else if (c == 0xED) { length = 3; high = 0x9F; }
        else if (c >= 0xE1 && c <= 0xEF) length = 3;
        else if (c == 0xF0) { length = 4; low = 0x90; }
        else if (c >= 0xF1 && c <= 0xF3) length = 4;
        else if (c == 0xF4) { length = 4; high = 0x8F; }
        else return true;
        // A sequence cut off by the end of the data counts as broken at its first byte.
        if (i + length > n)
            return true;
        for (int k = 1; k < length; ++k) {
            const uchar next = b[i + k];
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
                return true;
        }
        // A sequence moves the column by one whatever its length: after a two-byte letter at the
        // start of a line the column is 2, not 3.
        if (c == '\n') {
            ++*line;
            *column = 1;
        } else {
            ++*column;
        }
        i += length;
    }
    return false;
}

DataPacket parse(QXmlStreamReader &xml, const QString &source)
{
    PacketReader reader(xml, source);
    return reader.run();
}

// ------------------------------------------------------------ writing

class PacketWriter {
public:
    PacketWriter(QXmlStreamWriter &xml, const DataPacket &packet, const QString &target)
        : w(xml), p(packet), m_target(target) {}

    // The structure is checked before the first byte goes out. A bad value can still stop the
    // writing midway, so the caller must be able to drop what was written so far.
    void run()
    {
        checkStructure();
        w.setAutoFormatting(true);
        w.setAutoFormattingIndent(1);
        w.writeStartDocument(QStringLiteral("1.0"), true);
        w.writeStartElement(QStringLiteral("DATAPACKET"));
        w.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
        writeMetadata();
        writeRows();
        w.writeEndElement();
        w.writeEndDocument();
        // The stream writer records device errors and does not throw them, so one test at the end
        // covers the whole output.
        if (w.hasError())
            fail(QStringLiteral("the data could not be written"));
    }

private:
    [[noreturn]] void fail(const QString &reason) { throw XmlPacketError(m_target, reason); }

    // Finds inconsistencies before anything is written. The methods after it rely on this: they
    // use fieldIndex() results and read values by field number without further tests.
    void checkStructure()
    {
        const int n = p.fields.size();
        if (n == 0)
            fail(QStringLiteral("the packet has no fields"));
        for (int i = 0; i < n; ++i) {
            const QString &name = p.fields[i].name;
            if (const QString why = unstorableName(name); !why.isEmpty())
                fail(QStringLiteral("field name \"%1\" cannot be stored: it %2").arg(name.left(40), why));
            // A repeated name is found at an earlier position than its own.
            if (p.fieldIndex(name) != i)
                fail(QStringLiteral("field name %1 is used twice").arg(name));
            if (isFixed(p.fields[i].type) && (p.fields[i].scale < 0 || p.fields[i].scale > 4))
                fail(QStringLiteral("field %1 has %2 decimals; at most 4 are kept").arg(name).arg(p.fields[i].scale));
        }
        for (const QString &key : p.primaryKey)
            if (p.fieldIndex(key) < 0)
                fail(QStringLiteral("primary key field %1 is not a field of the packet").arg(key));
        for (const IndexDef &index : p.indexes) {
            // An index name becomes an attribute value, so it has to be valid XML text but need
            // not be an XML name.
            if (index.name.isEmpty() || index.fieldList().isEmpty() || !isXmlText(index.name))
                fail(QStringLiteral("an index needs a name and fields"));
            for (const QString &field : index.fieldList())
                if (p.fieldIndex(field) < 0)
                    fail(QStringLiteral("index field %1 is not a field of the packet").arg(field));
        }
        int previous = rsUnchanged;
        for (int r = 0; r < p.rows.size(); ++r) {
            const PacketRow &row = p.rows[r];
            // `changed` may be empty; if not, it needs one flag per field, because writeRows()
            // reads it by field number.
            if (row.values.size() != n || (!row.changed.isEmpty() && row.changed.size() != n))
                fail(QStringLiteral("row %1 does not have %2 values").arg(r + 1).arg(n));
            const int s = row.rowState;
            if (s != rsUnchanged && s != rsOriginal && s != rsDeleted && s != rsInserted && s != rsModified)
                fail(QStringLiteral("row %1 has the row state %2").arg(r + 1).arg(s));
            // One test for both directions: a modified row needs an original before it, and an
            // original needs a modified row after it. The states 1, 8 pass, while 1, 1 fails, and
            // so does an 8 in the first row.
            if ((s == rsModified) != (previous == rsOriginal))
                fail(QStringLiteral("row %1: a modified row's new values (state 8) must follow its original (state 1)").arg(r + 1));
            previous = s;
        }
        // An original in last place has no next row that could fail the test above.
        if (previous == rsOriginal)
            fail(QStringLiteral("the last row is an original (state 1) without its new values"));
        for (const DataPacket::LogEntry &e : p.changeLog)
            if (e.row < 1 || e.row > p.rows.size() || e.original < 0 || e.original > p.rows.size() || e.state < 1 || e.state > 15)
                fail(QStringLiteral("change log entry \"%1 %2 %3\" does not match the rows").arg(e.row).arg(e.original).arg(e.state));
    }

    void writeMetadata()
    {
        w.writeStartElement(QStringLiteral("METADATA"));
        w.writeStartElement(QStringLiteral("FIELDS"));
        for (const FieldDef &f : p.fields) {
            const TypeText type = typeText(f.type);
            // The attributes that follow belong to this element until another one is written; it
            // needs no end call.
            w.writeEmptyElement(QStringLiteral("FIELD"));
            w.writeAttribute(QStringLiteral("attrname"), f.name);
            w.writeAttribute(QStringLiteral("fieldtype"), type.fieldType);
            if (!type.subType.isEmpty())
                w.writeAttribute(QStringLiteral("SUBTYPE"), type.subType);
            if (isFixed(f.type))
                w.writeAttribute(QStringLiteral("DECIMALS"), QString::number(f.scale));
            if (f.type == FieldType::String || isFixed(f.type))
                w.writeAttribute(QStringLiteral("WIDTH"), QString::number(f.size));
            if (f.required)
                w.writeAttribute(QStringLiteral("required"), QStringLiteral("true"));
            if (f.readOnly)
                w.writeAttribute(QStringLiteral("readonly"), QStringLiteral("true"));
        }
        w.writeEndElement();

        // Written even without a primary key, because it also carries the LCID.
        w.writeEmptyElement(QStringLiteral("PARAMS"));
        if (!p.primaryKey.isEmpty()) {
            QVector<int> ordinals;
            // fieldIndex() counts from 0 and the ordinals in the packet from 1.
            for (const QString &key : p.primaryKey)
                ordinals << p.fieldIndex(key) + 1;
            w.writeAttribute(QStringLiteral("PRIMARY_KEY"), ordinalList(ordinals));
            w.writeAttribute(QStringLiteral("DEFAULT_ORDER"), ordinalList(ordinals));
        }
        w.writeAttribute(QStringLiteral("LCID"), QString::number(p.lcid));
        if (!p.changeLog.isEmpty()) {
            QVector<int> numbers;
            // The entries are laid end to end: {3, 2, 8} and {4, 0, 4} give "3 2 8 4 0 4".
            for (const DataPacket::LogEntry &e : p.changeLog)
                numbers << e.row << e.original << e.state;
            w.writeAttribute(QStringLiteral("CHANGE_LOG"), ordinalList(numbers));
        }

        if (!p.indexes.isEmpty()) {
            w.writeStartElement(QStringLiteral("INDEXES"));
            for (const IndexDef &index : p.indexes) {
                QStringList fields;
                // Takes the spelling of the field definition, not that of the index.
                for (const QString &field : index.fieldList())
                    fields << p.fields[p.fieldIndex(field)].name;
                w.writeEmptyElement(QStringLiteral("INDEX"));
                w.writeAttribute(QStringLiteral("name"), index.name);
                w.writeAttribute(QStringLiteral("fields"), fields.join(u';'));
                if (index.options != ixNone)
                    w.writeAttribute(QStringLiteral("options"), optionsText(index.options));
            }
            w.writeEndElement();
        }
        w.writeEndElement();
    }

    // A NULL is written by leaving its attribute out. In a modified row that would look like an
    // unchanged field, so fields changed to NULL are named in RowNulls. With changed flags {false,
    // true, true} and values {1, NULL, "x"}, only the third field gets an attribute and RowNulls
    // is "2".
    void writeRows()
    {
        const int n = p.fields.size();
        w.writeStartElement(QStringLiteral("ROWDATA"));
        // One object serves all values, so the short forms need no allocation.
        ValueText text;
        QVector<int> nulls;
        for (int r = 0; r < p.rows.size(); ++r) {
            const PacketRow &row = p.rows[r];
            const bool modified = row.rowState == rsModified;
            w.writeEmptyElement(QStringLiteral("ROW"));
            if (row.rowState != rsUnchanged)
                w.writeAttribute(kRowState, QString::number(row.rowState));
            nulls.clear();
            for (int i = 0; i < n; ++i) {
                const QVariant &value = row.values[i];
                if (value.isNull()) {
                    if (modified && !row.changed.isEmpty() && row.changed[i])
                        nulls << i + 1;
                    continue;
                }
                // Without change flags a modified row carries all its non-null values.
                if (modified && !row.changed.isEmpty() && !row.changed[i])
                    continue;
                const FieldDef &field = p.fields[i];
                if (!formatValue(field, value, text))
                    fail(QStringLiteral("row %1, field %2: \"%3\" is not a %4 value")
                             .arg(r + 1).arg(field.name, value.toString().left(40), fieldTypeName(field.type)));
                // Only free text can bring in a forbidden character; the other types give numbers,
                // fixed words or base64.
                if (field.type == FieldType::String && !isXmlText(text.view()))
                    fail(QStringLiteral("row %1, field %2 holds a character that an XML file cannot carry").arg(r + 1).arg(field.name));
                // The string may point into the buffer of `text`, so it has to be written out
                // before the next value is formatted.
                w.writeAttribute(field.name, text.string());
            }
            if (!nulls.isEmpty())
                w.writeAttribute(kRowNulls, ordinalList(nulls));
        }
        w.writeEndElement();
    }

    QXmlStreamWriter &w;
    const DataPacket &p;
    QString m_target;
};

} // namespace

// Decides how the bytes are decoded. A declared Latin-1 or Windows-1252 is converted here;
// otherwise the stream reader works out the encoding. Undeclared text that fails as UTF-8 gets a
// second attempt as Windows-1252, and errors of other kinds leave as the first attempt raised
// them.
DataPacket XmlPacket::readFromBytes(const QByteArray &bytes, const QString &sourceName)
{
    const QString declared = declaredEncoding(bytes);
    // The marks of UTF-8 and of both byte orders of UTF-16. Bytes that carry one are left to the
    // stream reader.
    const bool hasBom = bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    const bool eightBit = declared == u"iso-8859-1" || declared == u"latin1" || declared == u"latin-1"
        || declared == u"windows-1252" || declared == u"cp1252";
    if (eightBit && !hasBom) {
        // Latin-1 declarations are read as Windows-1252 too. The two differ only in 0x80 to 0x9F,
        // which are control characters in Latin-1.
        QXmlStreamReader xml(fromWindows1252(bytes));
        return parse(xml, sourceName);
    }
    QXmlStreamReader xml(bytes);
    try {
        return parse(xml, sourceName);
    } catch (const XmlPacketError &) {
        // Without a declaration, text that is not UTF-8 was written in the
        // 8-bit encoding of the machine that wrote it.
        const bool notUtf8 = xml.error() == QXmlStreamReader::NotWellFormedError
            && xml.errorString() == QCoreApplication::translate("QXmlStream", "Encountered incorrectly encoded content.");
        if (!notUtf8)
            throw;
        qint64 line, column;
        // With a stated encoding there is no second attempt. The message is kept, but its position
        // is worked out from the bytes.
        if ((!declared.isEmpty() || hasBom) && firstInvalidUtf8(bytes, &line, &column))
            throw XmlPacketError(sourceName, line, column, xml.errorString());
        // Reached when the bytes are valid UTF-8 and yet broken in the encoding they state; the
        // first error then stands.
        if (!declared.isEmpty() || hasBom)
            throw;
    }
    // Windows-1252 takes any byte, so this attempt can fail only over the content. It starts again
    // from the raw bytes, as the packet of the first attempt was lost with the exception.
    QXmlStreamReader legacy(fromWindows1252(bytes));
    return parse(legacy, sourceName);
}

DataPacket XmlPacket::read(const QString &fileName)
{
    QFile file(fileName);
    // Line and column 0 mark an error of the file itself, not of a place in its text.
    if (!file.open(QIODevice::ReadOnly))
        throw XmlPacketError(fileName, 0, 0, file.errorString());
    const QByteArray bytes = file.readAll();
    // readAll() returns what it got even after an error, and a partly read file would otherwise be
    // parsed as if it were whole.
    if (file.error() != QFileDevice::NoError)
        throw XmlPacketError(fileName, 0, 0, file.errorString());
    return readFromBytes(bytes, fileName);
}

QByteArray XmlPacket::writeToBytes(const DataPacket &packet)
{
    QByteArray bytes;
    // The buffer writes into `bytes`, which is declared first and so outlives it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&buffer);
    // There is no file to name, so error messages name this instead.
    PacketWriter(xml, packet, QStringLiteral("(memory)")).run();
    buffer.close();
    return bytes;
}

void XmlPacket::write(const DataPacket &packet, const QString &fileName)
{
    // QSaveFile writes to a temporary file and puts it in place of the target in commit(). If
    // PacketWriter throws, commit() is not reached and an existing file stays as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw XmlPacketError(fileName, file.errorString());
    QXmlStreamWriter xml(&file);
    PacketWriter(xml, packet, fileName).run();
    // Write errors noticed late, such as a full disk, come out here.
    if (!file.commit())
        throw XmlPacketError(fileName, file.errorString());
}

// Judges by the first 512 bytes whether they begin a packet, without parsing. A UTF-8 mark, blanks
// and an XML declaration are skipped; then the document element must follow directly, so a comment
// in between gives false.
bool XmlPacket::recognizes(const QByteArray &head)
{
    QByteArray start = head.left(512);
    if (start.startsWith("\xEF\xBB\xBF"))
        start.remove(0, 3);
    start = start.trimmed();
    if (start.startsWith("<?xml")) {
        const qsizetype end = start.indexOf("?>");
        // A declaration that does not end within these bytes counts as no packet.
        if (end < 0)
            return false;
        start = start.mid(end + 2).trimmed();
    }
    return start.startsWith("<DATAPACKET");
}

} // namespace dataset
