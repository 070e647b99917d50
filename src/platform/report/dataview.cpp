/*
 * Gives reports a row-by-row view of a ClientDataSet, with computed columns added and rows
 * optionally filtered. first() and next() move the dataset's own cursor and then call settle(),
 * which finds an acceptable row and calculates its computed values; value() reads from that state,
 * so one of the two must come first. ViewRegistry finds views by name, and plainText() turns their
 * values into text.
 */
#include "platform/report/dataview.h"

#include "platform/core/currency.h"
#include "platform/core/exception.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/displayformat.h"
#include "platform/dataset/field.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

namespace report {

DataView::DataView(const QString &name) : m_name(name) {}
DataView::~DataView() = default;

bool DataView::hasColumn(const QString &column) const
{
    return columns().contains(column, Qt::CaseInsensitive);
}

DataSetView::DataSetView(const QString &name, dataset::ClientDataSet &dataSet) : DataView(name), m_dataSet(&dataSet) {}

void DataSetView::addComputedColumn(const QString &name, dataset::FieldType type, int width, ColumnValue value)
{
    m_computed.append({name.toUpper(), type, width, std::move(value)});
}

// A closed dataset contributes no fields, leaving just the computed columns.
QStringList DataSetView::columns() const
{
    QStringList c;
    if (m_dataSet->isActive())
        for (const auto &f : m_dataSet->fields())
            c << f->fieldName();
    for (const auto &cc : m_computed)
        c << cc.name;
    return c;
}

// Runs after every cursor move. Rows failing m_rowTest are skipped, then each computed column is
// evaluated once, so repeated value() calls on a row don't recalculate. At the end the cached
// values stay empty.
void DataSetView::settle()
{
    if (m_rowTest)
        while (!m_dataSet->eof() && !m_rowTest(*m_dataSet))
            m_dataSet->next();
    m_computedValues.clear();
    if (!m_dataSet->eof())
        for (const auto &cc : m_computed)
            m_computedValues.append(cc.value(*m_dataSet));
}

void DataSetView::first()
{
    if (!m_dataSet->isActive())
        throw core::Exception(QStringLiteral("The data view \"%1\" reads a closed dataset.").arg(name()));
    m_dataSet->first();
    settle();
}

void DataSetView::next()
{
    m_dataSet->next();
    settle();
}

bool DataSetView::eof() const
{
    return !m_dataSet->isActive() || m_dataSet->eof();
}

QVariant DataSetView::value(const QString &column) const
{
    // Computed columns are searched first and hide a dataset field of the same name. One without a
    // cached value, at the end or added since the last move, gives an invalid QVariant.
    for (int i = 0; i < m_computed.size(); ++i)
        if (m_computed[i].name.compare(column, Qt::CaseInsensitive) == 0)
            return i < m_computedValues.size() ? m_computedValues[i] : QVariant();
    dataset::Field *f = m_dataSet->findField(column);
    if (!f)
        throw core::Exception(QStringLiteral("The data view \"%1\" has no column \"%2\".").arg(name(), column));
    // Both flags together mean a dataset without rows, so there is no field value to read.
    if (m_dataSet->eof() && m_dataSet->bof())
        return QVariant();
    return f->value();
}

namespace {
// The list is created on first use, so views can register during static initialisation too. It
// holds bare pointers that find() dereferences, so a view must be removed before it is destroyed.
QVector<DataView *> &registry()
{
    static QVector<DataView *> views;
    return views;
}
} // namespace

void ViewRegistry::add(DataView *view)
{
    registry().append(view);
}

void ViewRegistry::remove(DataView *view)
{
    registry().removeAll(view);
}

DataView *ViewRegistry::find(const QString &name)
{
    const auto &views = registry();
    // Searching backwards lets the view added last win over earlier ones of the same name.
    for (auto it = views.rbegin(); it != views.rend(); ++it)
        if ((*it)->name().compare(name, Qt::CaseInsensitive) == 0)
            return *it;
    return nullptr;
}

QString plainText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    // The exact type is compared because other types might convert to Currency and would then get
    // its format.
    if (value.canConvert<core::Currency>() && value.metaType() == QMetaType::fromType<core::Currency>())
        return dataset::displayformat::formatCurrency(QStringLiteral("0.00##"), value.value<core::Currency>());
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 prints as 0.3.
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate: {
        // An empty default format means the locale's short date; the time part of a QDateTime has
        // a fixed form, without milliseconds.
        const QString f = dataset::Field::defaultDateFormat();
        return f.isEmpty() ? QLocale().toString(value.toDate(), QLocale::ShortFormat) : value.toDate().toString(f);
    }
    case QMetaType::QDateTime: {
        const QString f = dataset::Field::defaultDateFormat();
        const QDateTime dt = value.toDateTime();
        return (f.isEmpty() ? QLocale().toString(dt.date(), QLocale::ShortFormat) : dt.date().toString(f))
               + QLatin1Char(' ') + dt.time().toString(QStringLiteral("HH:mm:ss"));
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

} // namespace report
