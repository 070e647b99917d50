/*
 * Carries a change that could not be applied, with the error that stopped it, and lets a handler
 * read and correct it by field name. The accessors resolve the name through column(), which raises
 * for an unknown field, and use that position in the value lists. Only setNewValue writes; it
 * edits this object's own copy of the change and sets the corrected flag.
 */
#include "platform/dataset/reconcileerror.h"

#include "platform/dataset/databaseerror.h"
#include "platform/dataset/fieldvalue.h"
#include "platform/dataset/provider.h"

namespace dataset {

ReconcileError::ReconcileError(const core::Exception &error, Change change, QVector<FieldDef> fields,
                               std::optional<QVector<QVariant>> current)
    : core::Exception(error.message()), m_errorClass(error.className()), m_change(std::move(change)),
      m_fields(std::move(fields)), m_current(std::move(current))
{
    // Any other exception leaves the store text and native code empty.
    if (auto *pe = dynamic_cast<const ProviderError *>(&error)) {
        m_storeText = pe->storeText();
        m_nativeCode = pe->nativeCode();
    }
}

int ReconcileError::column(const QString &field) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    throw DatabaseError(QStringLiteral("Field '%1' not found").arg(field));
}

QVariant ReconcileError::oldValue(const QString &field) const
{
    const int c = column(field);
    // An insert carries no old values, so its fields read as NULL here.
    return c < m_change.oldValues.size() ? m_change.oldValues[c] : QVariant();
}

QVariant ReconcileError::newValue(const QString &field) const
{
    const int c = column(field);
    return c < m_change.newValues.size() ? m_change.newValues[c] : QVariant();
}

QVariant ReconcileError::curValue(const QString &field) const
{
    const int c = column(field);
    return m_current && c < m_current->size() ? m_current->at(c) : QVariant();
}

bool ReconcileError::isChanged(const QString &field) const
{
    const int c = column(field);
    if (m_change.kind == UpdateKind::Insert)
        return true;
    return c < m_change.changed.size() && m_change.changed[c];
}

void ReconcileError::setNewValue(const QString &field, const QVariant &value)
{
    const int c = column(field);
    if (m_change.kind == UpdateKind::Delete)
        throw DatabaseError(QStringLiteral("A deleted row has no new values"));
    const FieldDef &f = m_fields[c];
    m_change.newValues[c] = fieldvalue::convert(value, f.type, f.size, f.name);
    // Setting the loaded value again clears the flag: old 5, new 7, corrected to 5 gives false.
    if (m_change.kind == UpdateKind::Modify && c < m_change.changed.size())
        m_change.changed[c] = fieldvalue::compare(m_change.oldValues[c], m_change.newValues[c], f.type) != 0;
    m_corrected = true;
}

} // namespace dataset
