/*
 * Gives a column of a dataset its typed reads and writes, its display settings and its texts. A
 * Field stores no value of its own: value() fetches the current one from the dataset, setValue()
 * hands a new one back, and the typed getters and setters go through these two. Conversions and
 * plain texts come from fieldvalue, formatted numbers from displayformat. The display setters here
 * report a change to the dataset through fieldLayoutChanged().
 */
#include "platform/dataset/field.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/databaseerror.h"
#include "platform/dataset/displayformat.h"
#include "platform/dataset/fieldvalue.h"

#include <QLocale>

namespace dataset {

// The NOT NULL rule of the definition is taken over for Data fields only; a calculated field
// starts as not required, whatever its definition says.
Field::Field(ClientDataSet *dataSet, const FieldDef &def, FieldKind kind)
    : m_dataSet(dataSet), m_def(def), m_kind(kind), m_required(def.required && kind == FieldKind::Data),
      m_readOnly(def.readOnly)
{
    m_alignment = fieldvalue::isNumeric(def.type) ? Qt::AlignRight : Qt::AlignLeft;
}

int Field::dataSize() const
{
    switch (m_def.type) {
    case FieldType::String: return m_def.size + 1;
    case FieldType::Smallint: return 2;
    case FieldType::Integer: return 4;
    case FieldType::Largeint: return 8;
    case FieldType::Float: return 8;
    case FieldType::Currency: return 8;
    case FieldType::BCD:
    case FieldType::FmtBCD: return 34;
    case FieldType::Date: return 4;
    case FieldType::Time: return 4;
    case FieldType::DateTime: return 8;
    case FieldType::Boolean: return 2;
    case FieldType::Memo:
    case FieldType::Blob: return 0;
    }
    return 0;
}

// Searches by identity, not by name. A field that is not in the list gives -1, which makes
// fieldNo() 0.
int Field::index() const
{
    const auto &fields = m_dataSet->fields();
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].get() == this)
            return int(i);
    return -1;
}

void Field::setIndex(int index)
{
    m_dataSet->moveField(this, index);
}

void Field::setDisplayLabel(const QString &label)
{
    m_displayLabel = label;
    m_dataSet->fieldLayoutChanged();
}

int Field::displayWidth() const
{
    // A negative width means none was set, so 0 counts as a set width, and setting -1 brings back
    // the default for the type.
    if (m_displayWidth >= 0)
        return m_displayWidth;
    switch (m_def.type) {
    case FieldType::String: return m_def.size > 0 ? m_def.size : 20;
    // The widths of the integer types up to here hold the longest value with its sign: "-32768" is
    // 6 characters, "-2147483648" is 11.
    case FieldType::Smallint: return 6;
    case FieldType::Integer: return 11;
    case FieldType::Largeint: return 15;
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::BCD:
    case FieldType::FmtBCD: return 10;
    case FieldType::Date:
    case FieldType::Time: return 10;
    case FieldType::DateTime: return 19;
    case FieldType::Boolean: return 5;
    case FieldType::Memo:
    case FieldType::Blob: return 10;
    }
    return 10;
}

void Field::setDisplayWidth(int width)
{
    m_displayWidth = width;
    m_dataSet->fieldLayoutChanged();
}

void Field::setVisible(bool visible)
{
    // Setting the same visibility again does not trigger a layout change.
    if (m_visible == visible)
        return;
    m_visible = visible;
    m_dataSet->fieldLayoutChanged();
}

void Field::setDisplayFormat(const QString &format)
{
    m_displayFormat = format;
    m_dataSet->fieldLayoutChanged();
}

void Field::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    m_dataSet->fieldLayoutChanged();
}

bool Field::isNull() const
{
    // Relies on NULL being an invalid QVariant; a typed null inside a valid variant would not
    // count as NULL here.
    return !value().isValid();
}

QVariant Field::value() const
{
    // While a new value is being validated this points to it, so every getter, isNull() and both
    // texts show the new value before it is stored. The dataset, as a friend, sets the pointer.
    if (m_validating)
        return *m_validating;
    return m_dataSet->recordValue(this);
}

QString Field::asString() const
{
    return fieldvalue::toText(value(), m_def.type);
}

// Reads a value of another type through convert(): a Float of 2.5 gives 2, the text "12" gives 12,
// blank text gives 0, and the text "abc" raises ConversionError. The other numeric getters follow
// the same pattern.
int Field::asInteger() const
{
    const QVariant v = value();
    if (!v.isValid())
        return 0;
    return fieldvalue::convert(v, FieldType::Integer, 0, m_def.name).toInt();
}

qint64 Field::asLargeInt() const
{
    const QVariant v = value();
    if (!v.isValid())
        return 0;
    return fieldvalue::convert(v, FieldType::Largeint, 0, m_def.name).toLongLong();
}

double Field::asFloat() const
{
    const QVariant v = value();
    if (!v.isValid())
        return 0;
    return fieldvalue::convert(v, FieldType::Float, 0, m_def.name).toDouble();
}

core::Currency Field::asCurrency() const
{
    const QVariant v = value();
    if (!v.isValid())
        return core::Currency();
    return fieldvalue::convert(v, FieldType::Currency, 0, m_def.name).value<core::Currency>();
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (!v.isValid())
        return QDateTime();
    // A time has no date, and convert() refuses to make a date and time from it, so a fixed day is
    // supplied. asDate() on a time field returns that day.
    if (m_def.type == FieldType::Time)
        return QDateTime(QDate(1899, 12, 30), v.toTime());
    return fieldvalue::convert(v, FieldType::DateTime, 0, m_def.name).toDateTime();
}

bool Field::asBoolean() const
{
    const QVariant v = value();
    if (!v.isValid())
        return false;
    return fieldvalue::convert(v, FieldType::Boolean, 0, m_def.name).toBool();
}

QByteArray Field::asBytes() const
{
    const QVariant v = value();
    if (!v.isValid())
        return QByteArray();
    return fieldvalue::convert(v, FieldType::Blob, 0, m_def.name).toByteArray();
}

void Field::setValue(const QVariant &value)
{
    m_dataSet->setFieldValue(this, value);
}

void Field::setAsString(const QString &text)
{
    setValue(QVariant(text));
}

void Field::setAsInteger(int value) { setValue(QVariant(value)); }
void Field::setAsLargeInt(qint64 value) { setValue(QVariant::fromValue(value)); }
void Field::setAsFloat(double value) { setValue(QVariant(value)); }
void Field::setAsCurrency(core::Currency value) { setValue(QVariant::fromValue(value)); }
// An invalid date becomes NULL. Wrapped as it is, it would be a valid variant with an invalid date
// inside.
void Field::setAsDateTime(const QDateTime &value) { setValue(value.isValid() ? QVariant(value) : QVariant()); }
void Field::setAsBoolean(bool value) { setValue(QVariant(value)); }

// A display format applies only when `display` is set and the type is numeric or a date or time;
// strings, memos, blobs and booleans ignore it.
QString Field::valueText(const QVariant &v, bool display) const
{
    if (!v.isValid())
        return QString();
    if (display && !m_displayFormat.isEmpty()) {
        switch (m_def.type) {
        case FieldType::Float:
            return displayformat::formatFloat(m_displayFormat, v.toDouble());
        case FieldType::Currency:
        case FieldType::BCD:
        case FieldType::FmtBCD:
            return displayformat::formatCurrency(m_displayFormat, v.value<core::Currency>());
        case FieldType::Smallint:
        case FieldType::Integer:
        case FieldType::Largeint: {
            qint64 raw = 0;
            // Integers are scaled to Currency so that they are formatted exactly, without passing
            // through a double: 12 becomes raw 120000. Values whose scaled form overflows qint64
            // take the floating path below.
            if (!__builtin_mul_overflow(v.toLongLong(), core::Currency::Scale, &raw))
                return displayformat::formatCurrency(m_displayFormat, core::Currency::fromRaw(raw));
            return displayformat::formatFloat(m_displayFormat, double(v.toLongLong()));
        }
        case FieldType::Date:
            return v.toDate().toString(m_displayFormat);
        case FieldType::Time:
            return v.toTime().toString(m_displayFormat);
        case FieldType::DateTime:
            return v.toDateTime().toString(m_displayFormat);
        default:
            break;
        }
    }
    if (display && m_def.type == FieldType::Blob)
        return QStringLiteral("(BLOB)");
    if (display && m_def.type == FieldType::Date)
        return v.toDate().toString(dateFormat());
    // A stamp reads as the reports print it: the short date and the time
    // to the second.
    if (display && m_def.type == FieldType::DateTime)
        return v.toDateTime().toString(dateFormat() + QStringLiteral(" HH:mm:ss"));
    return fieldvalue::toText(v, m_def.type);
}

namespace {
// One setting for all fields. As a local static it is created at first use, so it exists even when
// set during static initialisation.
QString &defaultDateFormatSetting()
{
    static QString format;
    return format;
}
} // namespace

QString Field::defaultDateFormat()
{
    if (!defaultDateFormatSetting().isEmpty())
        return defaultDateFormatSetting();
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // The test comes first because "yyyy" contains "yy" twice and would grow to eight letters.
    // "dd.MM.yy" becomes "dd.MM.yyyy".
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

void Field::setDefaultDateFormat(const QString &format)
{
    defaultDateFormatSetting() = format;
}

QString Field::dateFormat() const
{
    return m_displayFormat.isEmpty() ? defaultDateFormat() : m_displayFormat;
}

// The handler receives the finished text and may change or replace it. It also runs for NULL, with
// an empty text.
QString Field::displayText() const
{
    QString text = valueText(value(), true);
    if (onGetText)
        onGetText(const_cast<Field &>(*this), text, true);
    return text;
}

// Skips the display format, so a date comes out as yyyy-MM-dd. The handler can tell this call by
// its last argument, false.
QString Field::text() const
{
    QString text = valueText(value(), false);
    if (onGetText)
        onGetText(const_cast<Field &>(*this), text, false);
    return text;
}

QVariant Field::oldValue() const
{
    return m_dataSet->fieldOldValue(this);
}

} // namespace dataset
