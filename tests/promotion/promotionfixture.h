#pragma once

#include "inventory/inventoryfixture.h"

#include <QString>
#include <QStringList>

namespace promotiontests {

// Plant 1 (Acer rubrum), source 11, batch 1 holds row 1: 100 plants of
// "1 Gal" from "North" planted 2024-04-01 in "Bed 1", and row 2: 5 of
// "3 Gal" grade "A" age "2y" of the same date and place; batch 2 holds row
// 3: 7 of "1 Gal" from "North". Plant 2 holds row 4: 9 of "1 Gal". The
// inventory key counter stands at 100. `firstCount` replaces row 1's 100.
QStringList Inventory(int firstCount = 100);

// A promotion class of batch (plant, 10 + plant, batch) as SQL.
struct ClassRow {
    int plant = 1;
    int batch = 1;
    int count = 0;
    QString size{};
    QString grade{};
    QString age{};
    QString datePlanted = QStringLiteral("2024-04-01");
    QString location = QStringLiteral("Bed 1");
};
QString Insert(const ClassRow &row);
// "count|size|grade|age|date|location" classes into SQL of batch 1 of plant 1.
QStringList Classes(const QStringList &classes);
// As SQL: `count` plants of deleted shrinkage adjustments waiting to be
// returned to row 1.
QString WaitingForRowOne(int count);

// As the inventory window opens: the plant module on the plant, the class
// summary built from its rows, the summary on the class of the inventory
// row `rowKey` and the inventory dataset (class mode) on that row; then the
// promotion dataset open on the row's batch.
void OpenOnRow(int plant, int rowKey);

// What PLANT_INVENTORY holds, as
// "plant|batch|size|region|grade|age|date|location|count".
extern const QStringList InventoryColumns;
// What PLANT_INVENTORY_PROMOTE holds, as "plant|batch|count|size|grade|age".
extern const QStringList ClassColumns;

} // namespace promotiontests
