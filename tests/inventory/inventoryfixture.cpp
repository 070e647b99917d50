/*
 * Builds the SQL statements that fill a test database and reads the inventory module's datasets
 * back as plain strings to compare. A test starts from Plants() and appends Insert() lines, whose
 * source and batch keys follow the same 10 + plant rule. The two readers go through the global
 * DataModule_PLANTINVENTORY, so its datasets must be open before they are called.
 */
#include "inventoryfixture.h"

#include "inventory/datamodule_plantinventory.h"
#include "platform/dataset/clientdataset.h"

namespace inventorytests {

QStringList Plants()
{
    QStringList out = {
        "insert into price_category values (1, 'Trees')",
        "insert into plant (plant_key, plant_latin_name, plant_price_category) values (1, 'Acer rubrum', 'Trees')",
        "insert into plant (plant_key, plant_latin_name, plant_price_category) values (2, 'Betula nigra', 'Trees')",
        "insert into plant (plant_key, plant_latin_name, plant_price_category) values (3, 'Cornus alba', 'Trees')",
        "insert into auto_increment values ('PLANT', 4)",
        "insert into auto_increment values ('PLANT_INVENTORY', 100)",
    };
    // Plant 3 is left out and has no source. Plant 2 gets source 12 with batches 1 and 2.
    for (int plant : {1, 2}) {
        out << QStringLiteral("insert into plant_source (plant_key, plant_src_key) values (%1, %2)").arg(plant).arg(10 + plant);
        for (int batch : {1, 2})
            out << QStringLiteral("insert into plant_source_detail (plant_key, plant_src_key, plant_src_det_key) "
                                  "values (%1, %2, %3)")
                       .arg(plant)
                       .arg(10 + plant)
                       .arg(batch);
    }
    return out;
}

QString Literal(const QString &text)
{
    // Tests isNull(), not isEmpty(), so "" becomes '' and stays distinct from NULL in the table.
    if (text.isNull())
        return QStringLiteral("NULL");
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

QString Insert(const InventoryRow &row)
{
    // arg() fills the lowest marker left, so the order of the calls matters. The texts go in
    // together in one call, so a percent sign inside one is not taken for a marker.
    return QStringLiteral("insert into plant_inventory (plant_inv_key, plant_key, plant_src_key, plant_src_det_key, "
                          "plant_inv_count, plant_inv_size, plant_inv_source_region, plant_inv_grade, plant_inv_age, "
                          "plant_inv_date_plant, plant_inv_location) values (%1, %2, %3, %4, %5, %6, %7, %8, %9, '%10', %11)")
        .arg(row.key)
        .arg(row.plant)
        .arg(10 + row.plant)
        .arg(row.batch)
        .arg(row.count.isNull() ? QStringLiteral("NULL") : row.count.toString())
        .arg(Literal(row.size), Literal(row.sourceRegion), Literal(row.grade), Literal(row.age), row.datePlanted,
             Literal(row.location));
}

QStringList SummaryRows()
{
    QStringList out;
    dataset::ClientDataSet &m = DataModule_PLANTINVENTORY->ClientDataSet_PlantInventoryMaster;
    // Moves the summary's current record and leaves it at the end.
    for (m.first(); !m.eof(); m.next()) {
        QStringList values;
        for (const char *field : {"plant_inv_size", "plant_inv_source_region", "plant_inv_grade", "plant_inv_age",
                                  "plant_inv_count"})
            values << m.fieldByName(QLatin1String(field))->asString();
        out << values.join(QLatin1Char('|'));
    }
    return out;
}

QStringList ShownLocations()
{
    QStringList out;
    dataset::ClientDataSet &ds = DataModule_PLANTINVENTORY->ClientDataSet_PlantInventory;
    // Reads by view row number, without stepping the current record.
    for (int row = 0; row < ds.viewRowCount(); ++row)
        out << ds.viewValue(row, ds.fieldByName(QStringLiteral("plant_inv_location"))->index()).toString();
    return out;
}

} // namespace inventorytests
