/*
 * Parses aggregate expressions and keeps their running results up to date one value at a time.
 * Changing the expression or the active flag makes an open owner bind the aggregate again. Adding
 * and removing values adjusts a count together with an integer sum, a floating sum or an extreme,
 * and value() turns that state into a result on request. Removing the current extreme only marks
 * it stale, since the next best value is not known here, and the owner is asked to rescan at the
 * next read.
 */
#include "platform/dataset/aggregate.h"

#include "platform/core/currency.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/databaseerror.h"
#include "platform/dataset/fieldvalue.h"

#include <QRegularExpression>

namespace dataset {

void Aggregate::setExpression(const QString &expression)
{
    // The field is a star, a plain identifier or a bracketed name, which may hold blanks: "sum(
    // [Unit Price] )" gives SUM and the field Unit Price.
    static const QRegularExpression rx(QStringLiteral("^\\s*(SUM|COUNT|MIN|MAX|AVG)\\s*\\(\\s*(\\*|\\[[^\\]]+\\]|[A-Za-z_][A-Za-z0-9_$]*)\\s*\\)\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = rx.match(expression);
    if (!m.hasMatch())
        throw DatabaseError(QStringLiteral("Invalid aggregate expression '%1'").arg(expression));
    const QString fn = m.captured(1).toUpper();
    QString field = m.captured(2);
    if (field.startsWith(QLatin1Char('[')))
        field = field.mid(1, field.size() - 2);
    Kind kind = fn == QLatin1String("SUM")     ? Kind::Sum
                : fn == QLatin1String("COUNT") ? Kind::Count
                : fn == QLatin1String("MIN")   ? Kind::Min
                : fn == QLatin1String("MAX")   ? Kind::Max
                                               : Kind::Avg;
    // Checked before a member is assigned, so a refused expression leaves the previous one in
    // force.
    if (field == QLatin1String("*") && kind != Kind::Count)
        throw DatabaseError(QStringLiteral("Invalid aggregate expression '%1'").arg(expression));
    m_expression = expression;
    m_kind = kind;
    m_fieldName = field == QLatin1String("*") ? QString() : field;
    if (m_owner && m_owner->isActive())
        m_owner->bindAggregate(*this);
}

void Aggregate::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    if (m_owner && m_owner->isActive())
        m_owner->bindAggregate(*this);
}

void Aggregate::reset()
{
    m_count = 0;
    m_intSum = 0;
    m_floatSum = 0;
    m_extreme = QVariant();
    m_extremeStale = false;
    m_overflow = false;
}

void Aggregate::add(const QVariant &v)
{
    // Without a column each row counts, whatever its value; with one, NULLs are passed over below.
    if (m_column < 0) {
        ++m_count;
        return;
    }
    if (!v.isValid())
        return;
    ++m_count;
    const auto type = FieldType(m_type);
    switch (m_kind) {
    case Kind::Count:
        return;
    case Kind::Min:
    case Kind::Max:
        // A stale extreme cannot be mended by comparing, because a value already in the rows may
        // beat the new one.
        if (!m_extremeStale) {
            const int c = m_extreme.isValid() ? fieldvalue::compare(v, m_extreme, type) : 0;
            if (!m_extreme.isValid() || (m_kind == Kind::Min ? c < 0 : c > 0))
                m_extreme = v;
        }
        return;
    case Kind::Sum:
    case Kind::Avg:
        accumulate(v, +1);
        return;
    }
}

void Aggregate::remove(const QVariant &v)
{
    if (m_column < 0) {
        --m_count;
        return;
    }
    if (!v.isValid())
        return;
    --m_count;
    const auto type = FieldType(m_type);
    switch (m_kind) {
    case Kind::Count:
        return;
    case Kind::Min:
    case Kind::Max:
        if (m_count == 0) {
            m_extreme = QVariant();
            m_extremeStale = false;
        } else if (m_extreme.isValid() && fieldvalue::compare(v, m_extreme, type) == 0) {
            m_extremeStale = true;   // rescanned when read
        }
        return;
    case Kind::Sum:
    case Kind::Avg:
        accumulate(v, -1);
        if (m_count == 0)
            m_floatSum = 0;   // no drift left behind an emptied range
        return;
    }
}

void Aggregate::accumulate(const QVariant &v, int sign)
{
    const auto type = FieldType(m_type);
    if (fieldvalue::isInteger(type) || fieldvalue::isMoney(type)) {
        const qint64 x = fieldvalue::isInteger(type) ? v.toLongLong() : v.value<core::Currency>().raw();
        // Money is added as its raw integer, which keeps the sum exact. Once an addition or
        // subtraction overflows, the flag stays set until reset(), even if later removals shrink
        // the sum.
        const bool overflow = sign > 0 ? __builtin_add_overflow(m_intSum, x, &m_intSum) : __builtin_sub_overflow(m_intSum, x, &m_intSum);
        m_overflow = m_overflow || overflow;
    } else {
        m_floatSum += sign * (long double)v.toDouble();
    }
}

QVariant Aggregate::value() const
{
    if (!m_active || !m_valid || !m_owner || !m_owner->isActive() || !m_owner->aggregatesActive())
        return QVariant();
    // The overflow is reported to whoever reads the value; add() and remove() only record it.
    if (m_overflow)
        throw core::Exception(QStringLiteral("Aggregate %1 out of range").arg(m_name));
    const auto type = FieldType(m_type);
    switch (m_kind) {
    case Kind::Count:
        return QVariant::fromValue<qint64>(m_count);
    case Kind::Min:
    case Kind::Max:
        // The rescan waits for a read, so deleting rows does not cost one by itself. It changes
        // the running state, hence the cast in a const method.
        if (m_extremeStale)
            m_owner->rescanAggregate(const_cast<Aggregate &>(*this));
        return m_extreme;
    case Kind::Sum:
        if (m_count == 0)
            return QVariant();
        if (fieldvalue::isInteger(type))
            return QVariant::fromValue<qint64>(m_intSum);
        if (fieldvalue::isMoney(type))
            return QVariant::fromValue(core::Currency::fromRaw(m_intSum));
        return QVariant(double(m_floatSum));
    case Kind::Avg:
        if (m_count == 0)
            return QVariant();
        if (fieldvalue::isMoney(type))
            return QVariant::fromValue(core::Currency::fromDouble((long double)m_intSum / core::Currency::Scale / m_count));
        // Dividing as long double keeps the fraction: a sum of 7 over 2 values gives 3.5.
        if (fieldvalue::isInteger(type))
            return QVariant(double((long double)m_intSum / m_count));
        return QVariant(double(m_floatSum / m_count));
    }
    return QVariant();
}

} // namespace dataset
