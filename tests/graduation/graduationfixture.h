#pragma once

#include <QString>
#include <QStringList>

namespace graduationtests {

// Two plants, each with a source and batches:
//   Acer rubrum (1), source 11, a cutting from "Côte d'Or":
//     batch 1 planted 2024-03-01 with neither root nor germination date,
//       grow count 80;
//     batch 2 planted 2024-03-01, rooted 2024-03-20, grow count 3;
//   Betula nigra (2), source 12, seed of no region (NULL):
//     batch 1 planted 2024-04-01, germinated 2024-04-10, grow count 32.
// The inventory key counter stands at 100; the pick lists offer the sizes
// "1 Gal" and "3 Gal" and the locations "Bed A" and "Bed B".
QStringList Batches();

// A class of batch (plant, 10 + plant, batch) as SQL; a null date ready is
// stored NULL.
struct ClassRow {
    int plant = 1;
    int batch = 1;
    int count = 0;
    QString size = QStringLiteral("1 Gal");
    QString datePlanted = QStringLiteral("2024-05-01");
    QString location = QStringLiteral("Bed A");
    QString dateReady{};
};
QString Insert(const ClassRow &row);

// Batch 1 of Acer rubrum with two classes, 30 of "1 Gal" in "Bed A" (ready
// 2024-06-01) and 20 of "3 Gal" in "Bed B", and one class of its batch 2
// that stays where it is.
QStringList TwoClasses();

// The plant, source and batch modules on that batch (opened when closed),
// and the class dataset open on its classes.
void OpenBatch(int plant, int batch);

} // namespace graduationtests
