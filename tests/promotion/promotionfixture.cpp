/*
 * Builds the seed statements and the starting position shared by the promotion tests. Most
 * functions here only return SQL text, for inventory rows, promote rows or a pending shrink entry,
 * and touch no database themselves. OpenOnRow works on the live data modules instead, so the
 * statements must have been executed before it is called. It leaves the inventory in class mode on
 * the wanted row, with the promote data set open.
 */
#include "promotionfixture.h"

#include "inventory/datamodule_plantinventory.h"
#include "inventory/datamodule_plantinventorypromote.h"
#include "platform/dataset/clientdataset.h"
#include "plants/datamodule_plant.h"

#include <QtTest>

namespace promotiontests {

using inventorytests::InventoryRow;

const QStringList InventoryColumns = {"plant_key",       "plant_src_det_key", "plant_inv_size",
                                      "plant_inv_source_region", "plant_inv_grade", "plant_inv_age",
                                      "plant_inv_date_plant",    "plant_inv_location", "plant_inv_count"};
const QStringList ClassColumns = {"plant_key", "plant_src_det_key", "plant_inv_pro_count", "plant_inv_pro_size",
                                  "plant_inv_pro_grade", "plant_inv_pro_age"};

QStringList Inventory(int firstCount)
{
    // Row 3 repeats the size, region, grade and age of row 1 in batch 2, and row 4 repeats them
    // for plant 2; row 2 differs in size, grade and age.
    return inventorytests::Plants() + QStringList{
        inventorytests::Insert({.key = 1, .count = firstCount, .size = "1 Gal", .sourceRegion = "North", .grade = "",
                                .age = ""}),
        inventorytests::Insert({.key = 2, .count = 5, .size = "3 Gal", .sourceRegion = "North", .grade = "A",
                                .age = "2y"}),
        inventorytests::Insert({.key = 3, .batch = 2, .count = 7, .size = "1 Gal", .sourceRegion = "North",
                                .grade = "", .age = ""}),
        inventorytests::Insert({.key = 4, .plant = 2, .count = 9, .size = "1 Gal", .sourceRegion = "North",
                                .grade = "", .age = ""}),
    };
}

QString Insert(const ClassRow &row)
{
    using inventorytests::Literal;
    // The source key is derived as 10 plus the plant, so plant 1 gets 11, the key WaitingForRowOne
    // also uses. Only the date is quoted in the template; the other texts go through Literal.
    return QStringLiteral("insert into plant_inventory_promote (plant_key, plant_src_key, plant_src_det_key, "
                          "plant_inv_pro_count, plant_inv_pro_size, plant_inv_pro_grade, plant_inv_pro_age, "
                          "plant_inv_pro_date_plant, plant_inv_pro_location) values (%1, %2, %3, %4, %5, %6, %7, "
                          "'%8', %9)")
        .arg(row.plant)
        .arg(10 + row.plant)
        .arg(row.batch)
        .arg(row.count)
        .arg(Literal(row.size), Literal(row.grade), Literal(row.age), row.datePlanted, Literal(row.location));
}

QStringList Classes(const QStringList &classes)
{
    QStringList out;
    for (const QString &c : classes) {
        // Takes six parts: count, size, grade, age, date and location. Empty parts are kept, so a
        // blank grade does not shift the rest, but a text with fewer parts breaks the at() calls.
        const QStringList v = c.split('|');
        out << Insert({.count = v.at(0).toInt(), .size = v.at(1), .grade = v.at(2), .age = v.at(3),
                       .datePlanted = v.at(4), .location = v.at(5)});
    }
    return out;
}

QString WaitingForRowOne(int count)
{
    return QStringLiteral("insert into plant_inventory_shrink_delete (plant_key, plant_inv_key, plant_src_key, "
                          "plant_src_det_key, plant_inv_shrnk_count) values (1, 1, 11, 1, %1)")
        .arg(count);
}

void OpenOnRow(int plant, int rowKey)
{
    DataModule_PLANT->DataSetOpen();
    QVERIFY(DataModule_PLANT->SetCurrentPlantRecordByPlantKey(plant));
    TDataModule_PLANTINVENTORY &inventory = *DataModule_PLANTINVENTORY;
    inventory.DataSetOpen(TDataModule_PLANTINVENTORY::PlantMode);
    dataset::ClientDataSet &ds = inventory.ClientDataSet_PlantInventory;
    QVERIFY(ds.locate("plant_inv_key", rowKey));
    // Read while the plant's rows are open, because the set is closed before the master is
    // searched. The values must follow the order of ClassKeyFields.
    const QVariantList itemClass{plant, ds.fieldByName("plant_inv_size")->asString(),
                                 ds.fieldByName("plant_inv_source_region")->asString(),
                                 ds.fieldByName("plant_inv_grade")->asString(),
                                 ds.fieldByName("plant_inv_age")->asString()};
    inventory.OpenAndPopulateMasterProxy();
    inventory.DataSetClose();
    inventory.DataSetOpen(TDataModule_PLANTINVENTORY::ClassMode);
    QVERIFY(inventory.ClientDataSet_PlantInventoryMaster.locate(TDataModule_PLANTINVENTORY::ClassKeyFields(),
                                                                itemClass));
    // The set was reopened in between, so the row has to be found again, now within its class.
    QVERIFY(ds.locate("plant_inv_key", rowKey));
    DataModule_PLANTINVENTORYPROMOTE->DataSetOpen();
}

} // namespace promotiontests
