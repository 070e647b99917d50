#pragma once

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/firebirdconnection.h"
#include "platform/dataset/firebirdprovider.h"
#include "platform/dataset/reconcileerror.h"

#include <QVariant>
#include <memory>
#include <vector>

namespace servertests {

// One desk of the nursery: the PLANT table read through the provider into
// a client dataset, as the plant module holds it, on a connection of the
// desk's own or on the program's. Unless the program's reconcile handling
// is put in, refusals are recorded and answered with `answer`.
class Desk {
public:
    // A desk with a connection of its own to `location`.
    Desk(const QString &location, const QString &user, const QString &password);
    // A desk on a connection held elsewhere (the program's).
    explicit Desk(dataset::FirebirdConnection &connection);
    ~Desk();

    dataset::FirebirdConnection &connection() { return m_connection; }
    dataset::ClientDataSet &plants() { return m_plants; }

    // Locates the plant, changes one field and posts (in the change log,
    // not yet applied).
    void edit(int plantKey, const QString &field, const QVariant &value);
    void remove(int plantKey);
    // Applies the change log; returns the number of refusals.
    int apply();
    // The field of the plant as the dataset shows it; "<none>" without the plant.
    QVariant value(int plantKey, const QString &field);

    std::vector<dataset::ReconcileError> refusals;
    dataset::ReconcileAction answer = dataset::ReconcileAction::Skip;

private:
    void locate(int plantKey);

    std::unique_ptr<dataset::FirebirdConnection> m_own;
    dataset::FirebirdConnection &m_connection;
    dataset::FirebirdProvider m_provider;
    dataset::ClientDataSet m_plants;
};

// A field of a plant as the server holds it now, read on `connection`;
// "<none>" when the server has no such plant.
QVariant serverValue(dataset::FirebirdConnection &connection, int plantKey, const QString &field);

} // namespace servertests
