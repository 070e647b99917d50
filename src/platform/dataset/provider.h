#pragma once

#include "platform/core/exception.h"
#include "platform/dataset/databaseerror.h"
#include "platform/dataset/datapacket.h"

#include <QString>
#include <optional>

namespace dataset {

// The error of a store refusing a change, or of a store that could not be
// reached. `message()` is what the program shows; it keeps the store's own
// text. Duplicate-key refusals carry "Key violation" in front of the
// store's text.
//
// connectionLost(): the statement never got an answer because the
// connection to the store is gone (a server stopped, the network cut, the
// attachment shut down). That is no refusal: whatever was to be applied is
// still to be applied once the store can be reached again.
class ProviderError : public core::Exception {
public:
    ProviderError(QString message, QString storeText = {}, QString nativeCode = {}, bool connectionLost = false)
        : core::Exception(std::move(message)), m_storeText(std::move(storeText)),
          m_nativeCode(std::move(nativeCode)), m_connectionLost(connectionLost) {}
    QString className() const override { return QStringLiteral("EDatabaseError"); }
    const QString &storeText() const { return m_storeText; }   // the store's own words
    const QString &nativeCode() const { return m_nativeCode; } // e.g. SQLCODE "-803"
    bool connectionLost() const { return m_connectionLost; }

private:
    QString m_storeText;
    QString m_nativeCode;
    bool m_connectionLost = false;
};

// The error is a ProviderError whose connection was lost.
inline bool isConnectionLost(const core::Exception &error)
{
    const auto *provider = dynamic_cast<const ProviderError *>(&error);
    return provider && provider->connectionLost();
}

// Where a client dataset's rows come from and where its changes go.
// A provider never decides about transactions on its own when a unit of
// work is open on its connection: it joins it.
class Provider {
public:
    virtual ~Provider() = default;

    // Rows and column metadata (declared character lengths, NOT NULL,
    // primary key and unique indexes).
    virtual DataPacket fetch() = 0;

    // Apply brackets: begin joins an open unit of work or starts a
    // transaction of its own; commit/rollback end only what begin started.
    virtual void beginApply() = 0;
    virtual void applyChange(const Change &change, const QVector<FieldDef> &fields,
                             const QStringList &keyFields) = 0;   // throws ProviderError
    virtual void commitApply() = 0;
    virtual void rollbackApply() = 0;

    // The row as the store holds it now (for a reconcile window's "server
    // value" column and the Refresh/Merge actions); empty when gone.
    virtual std::optional<QVector<QVariant>> currentRow(const Change &change,
                                                        const QVector<FieldDef> &fields,
                                                        const QStringList &keyFields) = 0;
};

} // namespace dataset
