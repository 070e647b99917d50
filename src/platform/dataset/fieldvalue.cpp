/*
 * Brings values into the one canonical C++ type of each column type, writes them as text and
 * orders them. convert() hands a value to the converter for its target type, which returns a
 * canonical value, returns NULL for blank text, or throws ConversionError. isCanonical() tells
 * whether a value already has that form. compare() depends on it, because it reads the variants
 * without looking at their types.
 */
#include "platform/dataset/fieldvalue.h"

#include "platform/core/currency.h"
#include "platform/dataset/databaseerror.h"

#include <QCollator>
#include <QDateTime>
#include <cmath>
#include <limits>

namespace dataset::fieldvalue {

namespace {

// Reads the variant's storage in place, with no conversion and no check. The caller must have made
// sure that the variant holds exactly T, and the reference lives no longer than the variant's
// content.
template <typename T>
const T &ref(const QVariant &v) { return *static_cast<const T *>(v.constData()); }

bool holds(const QVariant &v, QMetaType::Type t) { return v.typeId() == int(t); }

// The id of a custom type is known only at run time, so it cannot be a case label. That is why the
// switches in this code test for Currency in their default branch or before the switch.
int currencyTypeId()
{
    static const int id = QMetaType::fromType<core::Currency>().id();
    return id;
}

QString quoted(const QVariant &v)
{
    if (v.typeId() == currencyTypeId())
        return v.value<core::Currency>().toString();
    return v.toString();
}

// Being [[noreturn]], it lets a converter end on this call without a return value. A typical
// message is "'abc' is not a valid integer value for field 'Qty'"; without a field name the last
// part is left out.
[[noreturn]] void notValid(const QVariant &v, const char *what, const QString &fieldName)
{
    QString msg = QStringLiteral("'%1' is not a valid %2").arg(quoted(v), QLatin1String(what));
    if (!fieldName.isEmpty())
        msg += QStringLiteral(" for field '%1'").arg(fieldName);
    throw ConversionError(msg);
}

[[noreturn]] void outOfRange(const QString &text, qint64 lo, qint64 hi, const QString &fieldName)
{
    throw ConversionError(QStringLiteral("%1 is not a valid value for field '%2'. The allowed range is %3 to %4")
                              .arg(text, fieldName.isEmpty() ? QStringLiteral("?") : fieldName)
                              .arg(lo)
                              .arg(hi));
}

// Any numeric variant as an integer (ties to even for fractions);
// false when it is not a number.
bool integerOf(const QVariant &v, qint64 *out, bool *fits)
{
    *fits = true;
    switch (v.typeId()) {
    case QMetaType::Int: *out = ref<int>(v); return true;
    case QMetaType::LongLong: *out = ref<qint64>(v); return true;
    case QMetaType::UInt: *out = ref<uint>(v); return true;
    case QMetaType::ULongLong: {
        // Above the qint64 maximum the cast wraps: 18446744073709551615 becomes -1. The caller
        // must therefore look at *fits before it uses *out.
        quint64 u = ref<quint64>(v);
        *fits = u <= quint64(std::numeric_limits<qint64>::max());
        *out = qint64(u);
        return true;
    }
    case QMetaType::Short: *out = ref<short>(v); return true;
    case QMetaType::Bool: *out = ref<bool>(v) ? 1 : 0; return true;
    case QMetaType::Double:
    case QMetaType::Float: {
        long double d = v.toDouble();
        if (!std::isfinite(d))
            return false;
        // Rounding comes before the range test, so the test sees the number that will be stored.
        // 2.5 gives 2 and 3.5 gives 4.
        d = core::roundHalfEven(d);
        *fits = d >= -9223372036854775808.0L && d < 9223372036854775808.0L;
        *out = *fits ? qint64(d) : 0;
        return true;
    }
    default:
        if (v.typeId() == currencyTypeId()) {
            // The raw value counts ten-thousandths, so raw 25000 is 2.5 and rounds to 2.
            const qint64 raw = ref<core::Currency>(v).raw();
            *out = qint64(core::roundHalfEven((long double)raw / core::Currency::Scale));
            return true;
        }
        return false;
    }
}

// Text and numbers follow different rules: the text "12.5" is refused, while the double 12.5 is
// rounded to 12. Blank text becomes NULL.
QVariant toInteger(const QVariant &v, FieldType type, const QString &fieldName)
{
    qint64 n = 0;
    bool fits = true;
    if (v.typeId() == QMetaType::QString) {
        const QString t = ref<QString>(v).trimmed();
        if (t.isEmpty())
            return QVariant();
        bool ok = false;
        // Digits too many for a qint64 also fail here, so such text is reported as not valid and
        // not as out of range.
        n = t.toLongLong(&ok);
        if (!ok)
            notValid(v, "integer value", fieldName);
    } else if (!integerOf(v, &n, &fits)) {
        notValid(v, "integer value", fieldName);
    }
    if (type == FieldType::Largeint) {
        if (!fits)
            outOfRange(quoted(v), std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), fieldName);
        return QVariant::fromValue<qint64>(n);
    }
    // Smallint and Integer share the canonical type int, so the narrower range of Smallint has to
    // be enforced here: 40000 passes for Integer and is refused for Smallint.
    const qint64 lo = type == FieldType::Smallint ? -32768 : std::numeric_limits<int>::min();
    const qint64 hi = type == FieldType::Smallint ? 32767 : std::numeric_limits<int>::max();
    // A wrapped value such as -1 would pass the range test, so `fits` has to be asked as well.
    if (!fits || n < lo || n > hi)
        outOfRange(quoted(v), lo, hi, fieldName);
    return QVariant(int(n));
}

// NaN and the infinities are no values of a field: NaN compares neither
// below, above nor equal to anything, which would break every index order.
QVariant toFloat(const QVariant &v, const QString &fieldName)
{
    double d = 0;
    // A refused value breaks out of the switch and reaches notValid() at the end; each accepted
    // one returns from its case.
    switch (v.typeId()) {
    case QMetaType::Double:
        if (!std::isfinite(ref<double>(v)))
            break;
        return v;
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        d = v.toDouble();
        if (!std::isfinite(d))
            break;
        return QVariant(d);
    case QMetaType::Bool: return QVariant(ref<bool>(v) ? 1.0 : 0.0);
    case QMetaType::QString: {
        const QString t = ref<QString>(v).trimmed();
        // Blank text is NULL, not 0.
        if (t.isEmpty())
            return QVariant();
        bool ok = false;
        d = t.toDouble(&ok);   // C locale: '.' only
        if (!ok || !std::isfinite(d))
            break;
        return QVariant(d);
    }
    default:
        if (v.typeId() == currencyTypeId())
            return QVariant(ref<core::Currency>(v).toDouble());
        break;
    }
    notValid(v, "floating point value", fieldName);
}

QVariant toMoney(const QVariant &v, const QString &fieldName)
{
    // Currency, BCD and FmtBCD share this one form, so a Currency value passes unchanged for all
    // three; the declared precision and scale are not looked at.
    if (v.typeId() == currencyTypeId())
        return v;
    try {
        switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = v.toDouble();
            if (!std::isfinite(d))
                notValid(v, "currency value", fieldName);
            return QVariant::fromValue(core::Currency::fromDouble(d));
        }
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::Bool: {
            qint64 n = 0;
            bool fits = true;
            // The result needs no test: the types listed above are integers or bool, and each of
            // them fits a qint64.
            integerOf(v, &n, &fits);
            qint64 raw = 0;
            // An amount is stored as units times Scale, so 12 becomes raw 120000. The built-in
            // reports a product that does not fit instead of letting it wrap.
            if (__builtin_mul_overflow(n, core::Currency::Scale, &raw))
                throw core::Exception(QStringLiteral("Currency value out of range"));
            return QVariant::fromValue(core::Currency::fromRaw(raw));
        }
        case QMetaType::QString: {
            const QString t = ref<QString>(v).trimmed();
            if (t.isEmpty())
                return QVariant();
            core::Currency c;
            if (!core::Currency::fromString(t, &c))
                notValid(v, "currency value", fieldName);
            return QVariant::fromValue(c);
        }
        default: break;
        }
    } catch (const ConversionError &) {
        // Thrown by notValid() above and already complete with the field name, so it passes
        // through. This handler must stay in front of the more general one.
        throw;
    } catch (const core::Exception &) {
        // Turns other exceptions, such as the overflow above, into a ConversionError that shows
        // the value and the field.
        notValid(v, "currency value", fieldName);
    }
    notValid(v, "currency value", fieldName);
}

// Tries the formats in turn and takes the first that matches the text. A date without a time means
// the start of that day. The result is invalid when nothing fits; the caller reports the error,
// after trying one more form.
QDateTime parseDateTime(const QString &t)
{
    static const char *const formats[] = {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss.zzz",
                                          "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm", "yyyyMMddTHH:mm:sszzz",
                                          "yyyyMMddTHH:mm:ss"};
    for (const char *f : formats) {
        QDateTime dt = QDateTime::fromString(t, QLatin1String(f));
        if (dt.isValid())
            return dt;
    }
    const QDate d = QDate::fromString(t, Qt::ISODate);
    if (d.isValid())
        return d.startOfDay();
    return QDateTime();
}

// Works in two steps: the source fills either `dt` or `time`, then the target type takes the part
// it needs. A QDateTime can so become a date or a time, while a QTime cannot become a date, since
// `dt` stays invalid.
QVariant toDateLike(const QVariant &v, FieldType type, const QString &fieldName)
{
    const char *what = type == FieldType::Date ? "date" : type == FieldType::Time ? "time" : "date and time";
    QDateTime dt;
    QTime time;
    switch (v.typeId()) {
    // startOfDay() gives the first moment that exists on that day, which matters where a clock
    // change skips midnight.
    case QMetaType::QDate: dt = ref<QDate>(v).startOfDay(); break;
    case QMetaType::QDateTime: dt = ref<QDateTime>(v); break;
    case QMetaType::QTime: time = ref<QTime>(v); break;
    case QMetaType::QString: {
        const QString t = ref<QString>(v).trimmed();
        if (t.isEmpty())
            return QVariant();
        // Text for a time field must be a time alone: "10:30" is accepted, "2024-01-31 10:30" is
        // refused.
        if (type == FieldType::Time) {
            for (const char *f : {"HH:mm:ss.zzz", "HH:mm:ss", "HH:mm"}) {
                time = QTime::fromString(t, QLatin1String(f));
                if (time.isValid())
                    break;
            }
            if (!time.isValid())
                notValid(v, what, fieldName);
        } else {
            dt = parseDateTime(t);
            if (!dt.isValid()) {
                // The compact form without separators, such as "20240131", for both date and
                // date-and-time targets.
                const QDate d = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
                if (d.isValid())
                    dt = d.startOfDay();
            }
            if (!dt.isValid())
                notValid(v, what, fieldName);
        }
        break;
    }
    default: notValid(v, what, fieldName);
    }
    switch (type) {
    case FieldType::Date:
        if (!dt.isValid())
            notValid(v, what, fieldName);
        return QVariant(dt.date());
    case FieldType::Time:
        // Set when the source was a QTime or text; for a date or a stamp the time of day is taken
        // from `dt` below.
        if (time.isValid())
            return QVariant(time);
        if (!dt.isValid())
            notValid(v, what, fieldName);
        return QVariant(dt.time());
    default:
        if (!dt.isValid())
            notValid(v, what, fieldName);
        return QVariant(dt);
    }
}

// UTF-16 units of the first `length` characters of a text.
qsizetype prefixOfLength(QStringView text, qsizetype length)
{
    qsizetype units = 0;
    // A surrogate pair is one character but two units, and is taken whole so that a cut never
    // splits it. For "a", a pair and "b", length 2 gives 3 units. A lone surrogate counts as one
    // character.
    for (; length > 0 && units < text.size(); --length)
        units += text[units].isHighSurrogate() && units + 1 < text.size() && text[units + 1].isLowSurrogate() ? 2 : 1;
    return units;
}

} // namespace

// Starts from the number of UTF-16 units and takes one off for each surrogate pair. The loop
// begins at 1 because it looks back one unit.
qsizetype textLength(QStringView text)
{
    qsizetype length = text.size();
    for (qsizetype i = 1; i < text.size(); ++i)
        if (text[i].isLowSurrogate() && text[i - 1].isHighSurrogate())
            --length;
    return length;
}

bool isText(FieldType t) { return t == FieldType::String || t == FieldType::Memo; }
bool isInteger(FieldType t) { return t == FieldType::Smallint || t == FieldType::Integer || t == FieldType::Largeint; }
bool isMoney(FieldType t) { return t == FieldType::Currency || t == FieldType::BCD || t == FieldType::FmtBCD; }
// Boolean is not numeric here, although convert() turns a bool into a number. Field aligns its
// text by this test.
bool isNumeric(FieldType t) { return isInteger(t) || isMoney(t) || t == FieldType::Float; }

// Tests both the stored type and the limits convert() would enforce. NULL is canonical for every
// type.
bool isCanonical(const QVariant &value, FieldType type, int size)
{
    if (!value.isValid())
        return true;
    if (value.isNull())
        return false;   // a typed null: convert() makes it NULL
    const int id = value.typeId();
    switch (type) {
    case FieldType::String:
        // Counts units, not characters, which is quick and errs on the strict side: two surrogate
        // pairs are 4 units and fail at size 3, yet convert() then leaves them whole, as they are
        // only 2 characters.
        return id == QMetaType::QString && (size <= 0 || ref<QString>(value).size() <= size);
    case FieldType::Memo: return id == QMetaType::QString;
    case FieldType::Smallint: return id == QMetaType::Int && ref<int>(value) >= -32768 && ref<int>(value) <= 32767;
    case FieldType::Integer: return id == QMetaType::Int;
    case FieldType::Largeint: return id == QMetaType::LongLong;
    case FieldType::Float: return id == QMetaType::Double && std::isfinite(ref<double>(value));
    case FieldType::Currency:
    case FieldType::BCD:
    case FieldType::FmtBCD: return id == currencyTypeId();
    case FieldType::Date: return id == QMetaType::QDate && ref<QDate>(value).isValid();
    case FieldType::Time: return id == QMetaType::QTime && ref<QTime>(value).isValid();
    case FieldType::DateTime: return id == QMetaType::QDateTime && ref<QDateTime>(value).isValid();
    case FieldType::Blob: return id == QMetaType::QByteArray;
    case FieldType::Boolean: return id == QMetaType::Bool;
    }
    return false;
}

// The result is canonical for `type` or NULL; a value that cannot be converted raises
// ConversionError. `size` matters only for String, and `fieldName` only for the messages.
QVariant convert(const QVariant &value, FieldType type, int size, const QString &fieldName)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (type) {
    case FieldType::String:
    case FieldType::Memo: {
        QString s;
        // The types with a branch of their own get the same text here as from toText(), so a
        // double has at most 15 digits and a date reads yyyy-MM-dd. What is left, such as an int,
        // uses QVariant's own text.
        if (value.typeId() == QMetaType::QString)
            s = ref<QString>(value);
        else if (value.typeId() == QMetaType::QByteArray)
            s = QString::fromUtf8(ref<QByteArray>(value));
        else if (value.typeId() == currencyTypeId())
            s = ref<core::Currency>(value).toString();
        else if (value.typeId() == QMetaType::Double)
            s = toText(value, FieldType::Float);
        else if (value.typeId() == QMetaType::Bool)
            s = toText(value, FieldType::Boolean);
        else if (value.typeId() == QMetaType::QDate)
            s = toText(value, FieldType::Date);
        else if (value.typeId() == QMetaType::QTime)
            s = toText(value, FieldType::Time);
        else if (value.typeId() == QMetaType::QDateTime)
            s = toText(value, FieldType::DateTime);
        else if (value.canConvert<QString>())
            s = value.toString();
        else
            notValid(value, "text value", fieldName);
        // Text that is too long is cut without an error. The test on units comes first because
        // text with no more units than `size` cannot have too many characters. Memo is never cut.
        if (type == FieldType::String && size > 0 && s.size() > size)
            s.truncate(prefixOfLength(s, size));
        return QVariant(s);
    }
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Largeint:
        return toInteger(value, type, fieldName);
    case FieldType::Float:
        return toFloat(value, fieldName);
    case FieldType::Currency:
    case FieldType::BCD:
    case FieldType::FmtBCD:
        return toMoney(value, fieldName);
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        return toDateLike(value, type, fieldName);
    case FieldType::Blob:
        if (value.typeId() == QMetaType::QByteArray)
            return value;
        // Text is stored as its UTF-8 bytes, the reverse of what the String case does with a
        // QByteArray.
        if (value.typeId() == QMetaType::QString)
            return QVariant(ref<QString>(value).toUtf8());
        // Does not return, so control cannot run on into the Boolean case.
        notValid(value, "binary value", fieldName);
    case FieldType::Boolean:
        if (holds(value, QMetaType::Bool))
            return value;
        if (value.typeId() == QMetaType::QString) {
            const QString t = ref<QString>(value).trimmed();
            if (t.isEmpty())
                return QVariant();
            // Case does not matter, so the "True" and "False" that toText() writes are read back.
            // Other words, such as "yes", are refused.
            if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1"))
                return QVariant(true);
            if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0"))
                return QVariant(false);
            notValid(value, "boolean value", fieldName);
        }
        {
            qint64 n = 0;
            bool fits = true;
            // Of the integers, 0 is false and any other value is true. A type that is no number
            // falls through to the error.
            if (integerOf(value, &n, &fits))
                return QVariant(n != 0);
        }
        notValid(value, "boolean value", fieldName);
    }
    return QVariant();
}

// Writes a fixed form that does not follow the user's locale. NULL gives an empty string, so the
// result alone cannot tell NULL from "".
QString toText(const QVariant &v, FieldType type)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
        return v.toString();
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Largeint:
        return QString::number(v.toLongLong());
    case FieldType::Float: {
        const double d = v.toDouble();
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 gives "0.3". Very large or small
        // numbers get an exponent, as in "1e+20".
        return QString::number(d, 'g', 15);
    }
    case FieldType::Currency:
    case FieldType::BCD:
    case FieldType::FmtBCD:
        return v.typeId() == currencyTypeId() ? ref<core::Currency>(v).toString() : v.toString();
    case FieldType::Date:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case FieldType::Time: {
        const QTime t = v.toTime();
        // Milliseconds appear only when there are some, and convert() reads both forms back. The
        // same holds for the stamp below.
        return t.toString(t.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
    }
    case FieldType::DateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.toString(dt.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                            : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case FieldType::Blob:
        return QString::fromLatin1(v.toByteArray().toBase64());
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    }
    return QString();
}

// Returns -1, 0 or 1. Both values must be canonical for `type` or NULL, since ref() does not check
// what they hold.
int compare(const QVariant &a, const QVariant &b, FieldType type, const QCollator *collator, bool caseInsensitive)
{
    // NULL sorts before every value and equals NULL. This has to be settled first, because a NULL
    // has no content for ref() to read.
    const bool an = a.isNull(), bn = b.isNull();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    switch (type) {
    case FieldType::String:
    case FieldType::Memo: {
        const QString &x = ref<QString>(a);
        const QString &y = ref<QString>(b);
        if (collator) {
            const int c = collator->compare(x, y);
            // Without caseInsensitive, texts the collator finds equal are told apart by the plain
            // comparison below, so only identical texts give 0. The flag is not passed to the
            // collator, whose own case setting must match it.
            if (c != 0 || caseInsensitive)
                return c < 0 ? -1 : (c > 0 ? 1 : 0);
            const int d = x.compare(y);
            return d < 0 ? -1 : (d > 0 ? 1 : 0);
        }
        const int c = x.compare(y, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case FieldType::Smallint:
    case FieldType::Integer: {
        const int x = ref<int>(a), y = ref<int>(b);
        // Compares instead of subtracting, because a difference such as -2147483648 - 1 would
        // overflow an int.
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldType::Largeint: {
        const qint64 x = ref<qint64>(a), y = ref<qint64>(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldType::Float: {
        // Fields refuse NaN; should one slip in anyway, it sorts after every
        // number and equals only NaN, so an index order stays a total order.
        const double x = ref<double>(a), y = ref<double>(b);
        if (std::isnan(x) || std::isnan(y))
            return std::isnan(x) == std::isnan(y) ? 0 : (std::isnan(x) ? 1 : -1);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldType::Currency:
    case FieldType::BCD:
    case FieldType::FmtBCD: {
        // All amounts have the same scale, so comparing the raw integers is exact.
        const qint64 x = ref<core::Currency>(a).raw(), y = ref<core::Currency>(b).raw();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldType::Date: {
        const QDate &x = ref<QDate>(a), &y = ref<QDate>(b);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    case FieldType::Time: {
        const QTime &x = ref<QTime>(a), &y = ref<QTime>(b);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    case FieldType::DateTime: {
        const QDateTime &x = ref<QDateTime>(a), &y = ref<QDateTime>(b);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    case FieldType::Blob: {
        // Orders by byte content, with no regard to any text inside.
        const int c = ref<QByteArray>(a).compare(ref<QByteArray>(b));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case FieldType::Boolean: {
        const bool x = ref<bool>(a), y = ref<bool>(b);
        // False sorts before true.
        return x == y ? 0 : (x ? 1 : -1);
    }
    }
    return 0;
}

} // namespace dataset::fieldvalue
