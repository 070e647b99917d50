#pragma once

#include "platform/core/currency.h"
#include "platform/dataset/fielddef.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

namespace dataset {

class ClientDataSet;

// Data: a column of the table. Calculated: display-only, computed by the
// dataset's onCalcFields in state dsCalcFields whenever a record is read,
// never stored. InternalCalc: computed by onCalcFields in state
// dsInternalCalc when a record is loaded, edited or posted, and stored with
// the row, so it can be indexed, filtered and summed.
enum class FieldKind { Data, Calculated, InternalCalc };

// A field object of a dataset. It reads and writes the dataset's current
// record: the edit buffer in dsEdit/dsInsert, the current row in dsBrowse,
// the record being calculated in dsCalcFields/dsInternalCalc. Owned by its
// dataset; fields created at open for columns without a persistent field
// are destroyed at close.
//
// Values are canonical per type (fielddef.h); the As... setters convert
// and raise ConversionError when they cannot. NULL (isNull) is distinct
// from "".
class Field {
public:
    Field(ClientDataSet *dataSet, const FieldDef &def, FieldKind kind);
    Field(const Field &) = delete;
    Field &operator=(const Field &) = delete;

    ClientDataSet *dataSet() const { return m_dataSet; }
    const FieldDef &def() const { return m_def; }
    const QString &fieldName() const { return m_def.name; }
    FieldType dataType() const { return m_def.type; }
    FieldKind fieldKind() const { return m_kind; }
    bool isCalculated() const { return m_kind == FieldKind::Calculated; }
    int size() const { return m_def.size; }
    // Bytes a value takes in a record buffer: declared size + 1 for strings,
    // the width of the type otherwise (Integer 4, Float 8, ...), 0 for blobs.
    int dataSize() const;
    int index() const;                       // 0-based position in fields()
    int fieldNo() const { return index() + 1; }
    void setIndex(int index);                // moves the field in fields()

    // Display and editing properties; none of them changes stored data.
    QString displayLabel() const { return m_displayLabel.isEmpty() ? m_def.name : m_displayLabel; }
    void setDisplayLabel(const QString &label);
    int displayWidth() const;                // characters
    void setDisplayWidth(int width);
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    // Numeric display format: '0' digit always shown, '#' digit shown when
    // significant, '.' decimal point, ',' thousands grouping, sections
    // "positive;negative;zero", quoted literals. Date/time fields take a
    // QDateTime format ("dd.MM.yyyy"). Empty: the plain text.
    const QString &displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format);
    // The format in which date fields without a display format of their own
    // are shown and edited: the program's short date format, set once at
    // start-up. Empty (the default): the locale's short date format with
    // four-digit years.
    static QString defaultDateFormat();
    static void setDefaultDateFormat(const QString &format);
    // The display format of a date field: its own, else the default.
    QString dateFormat() const;
    const QString &editMask() const { return m_editMask; }
    void setEditMask(const QString &mask) { m_editMask = mask; }
    bool isRequired() const { return m_required; }
    void setRequired(bool required) { m_required = required; }
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // Value access. A field of an inactive dataset reads as NULL.
    bool isNull() const;
    QVariant value() const;
    QVariant asVariant() const { return value(); }
    QString asString() const;                // "" for NULL
    int asInteger() const;                   // 0 for NULL
    qint64 asLargeInt() const;
    double asFloat() const;
    core::Currency asCurrency() const;
    QDateTime asDateTime() const;
    QDate asDate() const { return asDateTime().date(); }
    bool asBoolean() const;
    QByteArray asBytes() const;

    // Writing needs dsEdit, dsInsert or dsSetKey (calculated fields:
    // dsCalcFields; internally calculated ones also dsInternalCalc).
    void setValue(const QVariant &value);
    void setAsVariant(const QVariant &value) { setValue(value); }
    void setAsString(const QString &text);   // "" stays "" for text fields; "" is NULL for others
    void setAsInteger(int value);
    void setAsLargeInt(qint64 value);
    void setAsFloat(double value);
    void setAsCurrency(core::Currency value);
    void setAsDateTime(const QDateTime &value);
    void setAsBoolean(bool value);
    void clear() { setValue(QVariant()); }

    // The text a grid shows (onGetText with displayText = true, else the
    // display format) and the text an editor starts from.
    QString displayText() const;
    QString text() const;

    // The value the row had when it was loaded or last merged (NULL for an
    // inserted row), and the value it has now (the edit buffer while editing).
    QVariant oldValue() const;
    QVariant newValue() const { return value(); }

    // Raise to refuse; value() already returns the new value while it runs.
    std::function<void(Field &)> onValidate;
    // After a new value was stored.
    std::function<void(Field &)> onChange;
    std::function<void(Field &, QString &text, bool displayText)> onGetText;

private:
    friend class ClientDataSet;

    QString valueText(const QVariant &v, bool display) const;

    ClientDataSet *m_dataSet;
    FieldDef m_def;
    FieldKind m_kind;
    int m_slot = -1;             // store column (Data, InternalCalc) or calculated slot
    bool m_persistent = false;   // created by addField, survives close
    const QVariant *m_validating = nullptr;
    QString m_displayLabel;
    int m_displayWidth = -1;
    bool m_visible = true;
    QString m_displayFormat;
    QString m_editMask;
    bool m_required = false;
    bool m_readOnly = false;
    Qt::Alignment m_alignment;
    int m_tag = 0;
};

} // namespace dataset
