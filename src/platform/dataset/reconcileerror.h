#pragma once

#include "platform/core/exception.h"
#include "platform/dataset/datapacket.h"

#include <optional>

namespace dataset {

// What the store answered when a change could not be applied, handed to
// ClientDataSet::onReconcileError. The message is the store's error text
// unchanged. The values of the change are reachable by field name: the
// old values (as loaded), the new values (as edited) and the row the store
// holds now (absent when the store has no such row). For the Correct
// action the handler edits the new values with setNewValue.
class ReconcileError : public core::Exception {
public:
    ReconcileError(const core::Exception &error, Change change, QVector<FieldDef> fields,
                   std::optional<QVector<QVariant>> current);
    QString className() const override { return m_errorClass; }

    const QString &storeText() const { return m_storeText; }
    const QString &nativeCode() const { return m_nativeCode; }
    UpdateKind updateKind() const { return m_change.kind; }
    const Change &change() const { return m_change; }
    const QVector<FieldDef> &fields() const { return m_fields; }

    QVariant oldValue(const QString &field) const;
    QVariant newValue(const QString &field) const;
    bool hasCurrentRow() const { return m_current.has_value(); }
    QVariant curValue(const QString &field) const;   // NULL when the store has no row
    const std::optional<QVector<QVariant>> &currentRow() const { return m_current; }
    bool isChanged(const QString &field) const;      // Modify: the user changed it

    void setNewValue(const QString &field, const QVariant &value);
    bool corrected() const { return m_corrected; }

private:
    int column(const QString &field) const;   // raises for an unknown name

    QString m_errorClass;
    QString m_storeText;
    QString m_nativeCode;
    Change m_change;
    QVector<FieldDef> m_fields;
    std::optional<QVector<QVariant>> m_current;
    bool m_corrected = false;
};

} // namespace dataset
