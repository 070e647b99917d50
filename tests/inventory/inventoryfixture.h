#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace inventorytests {

// Three plants (1 Acer rubrum, 2 Betula nigra, 3 Cornus alba), the first two
// with a source and two batches each, and the counter of inventory keys.
QStringList Plants();

// An inventory row of batch (plant, source 10 + plant, batch) as SQL; a
// null text is stored NULL.
struct InventoryRow {
    int key = 0;
    int plant = 1;
    int batch = 1;
    QVariant count = 0;
    QString size{};
    QString sourceRegion{};
    QString grade{};
    QString age{};
    QString location = QStringLiteral("Bed 1");
    QString datePlanted = QStringLiteral("2024-04-01");
};
QString Insert(const InventoryRow &row);

// A text as an SQL literal ('' inside), NULL for a null string.
QString Literal(const QString &text);

// The summary's rows in its current order, "size|region|grade|age|count".
QStringList SummaryRows();
// The locations of the rows the inventory dataset shows, in its order.
QStringList ShownLocations();

} // namespace inventorytests
