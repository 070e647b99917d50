/*
 * Seeds the graduation tests with SQL rows and puts the data modules on one batch. Batches() gives
 * the base rows and TwoClasses() appends class rows made by Insert(); both return statements in
 * the order they are to run. OpenBatch() comes after the store holds them, and walks from plant to
 * source to batch to classes. Statements and look-ups share one rule: the source key is 10 plus
 * the plant key, so plant 2 has source 12.
 */
#include "graduationfixture.h"

#include "data/tableregistry.h"
#include "data/tablemodule.h"
#include "platform/dataset/clientdataset.h"
#include "plants/datamodule_plant.h"
#include "propagation/datamodule_plantsourcedetailgraduate.h"

#include <QtTest>

namespace graduationtests {

namespace {

// A null string becomes the bare word NULL, while an empty one becomes ''. Quotes are doubled on a
// copy, so d'Or turns into 'd''Or'.
QString Literal(const QString &text)
{
    if (text.isNull())
        return QStringLiteral("NULL");
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// An empty root or germination date is stored as NULL. The planted date goes between the
// template's own quotes, so it must be given.
QString Batch(int plant, int batch, const QString &planted, const QString &root, const QString &germination,
              int growCount)
{
    return QStringLiteral("insert into plant_source_detail (plant_key, plant_src_key, plant_src_det_key, "
                          "plant_src_det_location, plant_src_det_date_planted, plant_src_det_tray_count, "
                          "plant_src_det_tray_config, plant_src_det_grow_count, plant_src_det_ct_rt_date, "
                          "plant_src_det_sd_germ_date, plant_src_det_btm_heat, plant_src_det_ct_rt_hrm, "
                          "plant_src_det_ct_mist, plant_src_det_br_sweat) "
                          "values (%1, %2, %3, 'Mist House', '%4', 4, '72 cell', %5, %6, %7, 0, 0, 0, 0)")
        .arg(plant)
        .arg(10 + plant)
        .arg(batch)
        .arg(planted)
        .arg(growCount)
        .arg(root.isEmpty() ? QStringLiteral("NULL") : Literal(root),
             germination.isEmpty() ? QStringLiteral("NULL") : Literal(germination));
}

// The texts go between quotes unescaped, so an entry must not contain an apostrophe.
QString PickListEntry(const QString &section, int sequence, const QString &entry)
{
    return QStringLiteral("insert into application_fields (application_section_key, application_field_sequence_key, "
                          "application_field_key) values ('%1', %2, '%3')")
        .arg(section)
        .arg(sequence)
        .arg(entry);
}

} // namespace

QStringList Batches()
{
    // Parents stand before the rows that carry their keys. With the inventory counter at 100, the
    // first graduated class takes key 100.
    return {
        "insert into price_category values (1, 'Trees')",
        "insert into plant (plant_key, plant_latin_name, plant_price_category) values (1, 'Acer rubrum', 'Trees')",
        "insert into plant (plant_key, plant_latin_name, plant_price_category) values (2, 'Betula nigra', 'Trees')",
        "insert into auto_increment values ('PLANT', 3)",
        "insert into auto_increment values ('PLANT_INVENTORY', 100)",
        "insert into plant_source (plant_key, plant_src_key, plant_src_type, plant_src_source_region) "
        "values (1, 11, 'Cutting', 'C\u00f4te d''Or')",
        "insert into plant_source (plant_key, plant_src_key, plant_src_type, plant_src_source_region) "
        "values (2, 12, 'Seed', NULL)",
        Batch(1, 1, "2024-03-01", {}, {}, 80),
        Batch(1, 2, "2024-03-01", "2024-03-20", {}, 3),
        Batch(2, 1, "2024-04-01", {}, "2024-04-10", 32),
        PickListEntry("PricePlantSize", 1, "3 Gal"),
        PickListEntry("PricePlantSize", 2, "1 Gal"),
        PickListEntry("ControlLocationProduct", 1, "Bed B"),
        PickListEntry("ControlLocationProduct", 2, "Bed A"),
    };
}

QString Insert(const ClassRow &row)
{
    // The texts go in through one arg() call, which replaces its markers in a single pass, so a
    // percent sign in a size is not taken for a later marker.
    return QStringLiteral("insert into plant_source_detail_graduate (plant_key, plant_src_key, plant_src_det_key, "
                          "plant_src_det_grd_count, plant_src_det_grd_size, plant_src_det_grd_date_plant, "
                          "plant_src_det_grd_location, plant_src_det_grd_date_ready) "
                          "values (%1, %2, %3, %4, %5, '%6', %7, %8)")
        .arg(row.plant)
        .arg(10 + row.plant)
        .arg(row.batch)
        .arg(row.count)
        .arg(Literal(row.size), row.datePlanted, Literal(row.location),
             row.dateReady.isEmpty() ? QStringLiteral("NULL") : Literal(row.dateReady));
}

QStringList TwoClasses()
{
    // Fields left out keep the ClassRow defaults. Batch 1 adds up to 30 + 20 = 50, which is 62.5
    // percent of its grow count 80.
    return Batches() + QStringList{
        Insert({.count = 30, .dateReady = "2024-06-01"}),
        Insert({.count = 20, .size = "3 Gal", .datePlanted = "2024-05-02", .location = "Bed B"}),
        Insert({.batch = 2, .count = 7, .datePlanted = "2024-04-01"}),
    };
}

// A failed check returns from this function only: the test is marked as failed, but its caller
// runs on.
void OpenBatch(int plant, int batch)
{
    QVERIFY(DataModule_PLANT->ClientDataSet().isActive() || DataModule_PLANT->DataSetOpen());
    QVERIFY(DataModule_PLANT->SetCurrentPlantRecordByPlantKey(plant));
    TTableModule &sources = TableRegistry::Get(QStringLiteral("PLANT_SOURCE"));
    if (!sources.ClientDataSet().isActive())
        sources.DataSetOpen();
    // The source must be current before the batch is looked up, because both plants have a batch 1
    // and the batch key alone does not tell them apart.
    QVERIFY(sources.ClientDataSet().locate(QStringLiteral("plant_src_key"), 10 + plant));
    TTableModule &batches = TableRegistry::Get(QStringLiteral("PLANT_SOURCE_DETAIL"));
    if (!batches.ClientDataSet().isActive())
        batches.DataSetOpen();
    QVERIFY(batches.ClientDataSet().locate(QStringLiteral("plant_src_det_key"), batch));
    if (!DataModule_PLANTSOURCEDETAILGRADUATE->ClientDataSet().isActive())
        DataModule_PLANTSOURCEDETAILGRADUATE->DataSetOpen();
}

} // namespace graduationtests
