/*
 * Gives each desk its own copy of the PLANT rows. Opening reads them through the provider into the
 * client dataset, where edits and removals collect until apply sends them. value reads that copy,
 * while serverValue queries the table itself, so the two can differ.
 */
#include "support_desk.h"

#include "platform/dataset/field.h"
#include "platform/dataset/firebirdquery.h"

#include <QtTest>

namespace servertests {

namespace {

const QString PlantKey = QStringLiteral("PLANT_KEY");
const QString NoPlant = QStringLiteral("<none>");

} // namespace

// m_connection refers to *m_own, so m_own must stay declared before it in the class. The handler
// reads answer at the time of each refusal, so it can be changed between two applies.
Desk::Desk(const QString &location, const QString &user, const QString &password)
    : m_own(std::make_unique<dataset::FirebirdConnection>()), m_connection(*m_own),
      m_provider(m_connection, QStringLiteral("select * from PLANT"), QStringLiteral("PLANT"))
{
    m_connection.Open(location, user, password);
    m_plants.setName(QStringLiteral("ClientDataSet_Plant"));
    m_plants.setProvider(&m_provider);
    m_plants.onReconcileError = [this](dataset::ClientDataSet &, dataset::ReconcileError &error,
                                       dataset::UpdateKind, dataset::ReconcileAction &action) {
        refusals.push_back(error);
        action = answer;
    };
    m_plants.open();
}

// m_own stays null here, so the connection passed in must outlive the desk. No handler is set, and
// refusals stays empty unless the caller installs one that fills it.
Desk::Desk(dataset::FirebirdConnection &connection)
    : m_connection(connection), m_provider(m_connection, QStringLiteral("select * from PLANT"), QStringLiteral("PLANT"))
{
    m_plants.setName(QStringLiteral("ClientDataSet_Plant"));
    m_plants.setProvider(&m_provider);
    m_plants.open();
}

Desk::~Desk()
{
    m_plants.close();
}

void Desk::locate(int plantKey)
{
    // Throwing keeps edit and remove from changing whatever row happens to be current.
    if (!m_plants.locate(PlantKey, plantKey))
        throw core::Exception(QStringLiteral("the desk shows no plant %1").arg(plantKey));
}

void Desk::edit(int plantKey, const QString &field, const QVariant &value)
{
    locate(plantKey);
    m_plants.edit();
    m_plants.fieldByName(field)->setAsVariant(value);
    m_plants.post();
}

void Desk::remove(int plantKey)
{
    locate(plantKey);
    m_plants.deleteRecord();
}

int Desk::apply()
{
    return m_plants.applyUpdates(0);
}

QVariant Desk::value(int plantKey, const QString &field)
{
    if (!m_plants.locate(PlantKey, plantKey))
        return NoPlant;
    return m_plants.fieldByName(field)->asVariant();
}

// The key is bound as a parameter, but a column name has to be part of the SQL text.
QVariant serverValue(dataset::FirebirdConnection &connection, int plantKey, const QString &field)
{
    // `field` is one of the test's own column names.
    const dataset::DataPacket rows = dataset::FirebirdQuery(connection).Fetch(
        QStringLiteral("select %1 from PLANT where PLANT_KEY = ?").arg(field), QVariantList{plantKey});
    return rows.rows.isEmpty() ? QVariant(NoPlant) : rows.rows.first().values.value(0);
}

} // namespace servertests
