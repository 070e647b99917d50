// The inventory's class summary against one plain pass over the same rows,
// in the same run: a plant with 20,000 inventory rows among 500,000 rows
// (25 plants), opened in plant mode from briefcase files.
//  - BM_ClassSummary: OpenAndPopulateMasterProxy, the summary rebuilt;
//  - BM_OnePassOverPlantRows: each of the plant's rows read once (its plant,
//    four class texts and count), nothing else.
// The summary may take at most 3 times the pass: no other plant's row is
// looked at, and classes are found by hash, not by a search per row.
#include "global/applicationglobal.h"
#include "data/datamodule_database.h"
#include "inventory/datamodule_plantinventory.h"
#include "platform/dataset/clientdataset.h"
#include "plants/datamodule_plant.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include "ratioreporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

using namespace dataset;

namespace {

// Plants * RowsPerPlant gives the 500,000 rows of the table. The text printed in main has both
// 20,000 and 500,000 written out, so a change here needs the same change there.
constexpr int Plants = 25;
constexpr int RowsPerPlant = 20000;
// Must lie in 1..Plants, because WritePlants and WriteInventory number the plants from 1.
constexpr int MeasuredPlant = 13;

// The size is passed for String columns only; the other types leave it at 0.
FieldDef Def(const char *name, FieldType type, int size = 0)
{
    return FieldDef{QString::fromLatin1(name), type, size};
}

void WritePlants(const QString &file)
{
    DataPacket p;
    p.fields = {Def("PLANT_KEY", FieldType::Integer), Def("PLANT_LATIN_NAME", FieldType::String, 60),
                Def("PLANT_PRICE_CATEGORY", FieldType::String, 40)};
    p.primaryKey = {QStringLiteral("PLANT_KEY")};
    // The number is padded to three digits, so plant 7 is named "Plantae 007".
    for (int plant = 1; plant <= Plants; ++plant) {
        PacketRow r;
        r.values = {plant, QStringLiteral("Plantae %1").arg(plant, 3, 10, QLatin1Char('0')), QStringLiteral("Trees")};
        p.rows.append(r);
    }
    ClientDataSet ds;
    ds.setData(p);
    ds.saveToFile(file);
}

// The plants' rows interleaved, as years of graduation leave them: a
// plant's rows are spread over the whole table.
void WriteInventory(const QString &file)
{
    DataPacket p;
    p.fields = {Def("PLANT_INV_KEY", FieldType::Integer), Def("PLANT_KEY", FieldType::Integer),
                Def("PLANT_SRC_KEY", FieldType::Integer), Def("PLANT_SRC_DET_KEY", FieldType::Integer),
                Def("PLANT_INV_COUNT", FieldType::Integer), Def("PLANT_INV_SIZE", FieldType::String, 40),
                Def("PLANT_INV_SOURCE_REGION", FieldType::String, 40), Def("PLANT_INV_GRADE", FieldType::String, 40),
                Def("PLANT_INV_AGE", FieldType::String, 40), Def("PLANT_INV_DATE_PLANT", FieldType::Date),
                Def("PLANT_INV_LOCATION", FieldType::String, 40), Def("PLANT_INV_DATE_ENTRY", FieldType::DateTime),
                Def("PLANT_INV_DATE_MODIFY", FieldType::DateTime)};
    p.primaryKey = {QStringLiteral("PLANT_INV_KEY")};
    const QStringList sizes = {"1 Gal", "2 Gal", "3 Gal", "5 Gal", "7 Gal", "10 Gal", "Plug", "Liner"};
    const QStringList regions = {"North", "South", "Coast", "Valley", ""};
    const QStringList grades = {"", "A", "B"};
    const QStringList ages = {"", "1 yr", "2 yr"};
    // The fixed seed gives the same rows on every run, so timings of different runs compare like
    // with like. Adding, removing or reordering a draw below changes all the rows that follow it.
    QRandomGenerator rng(11);
    p.rows.reserve(Plants * RowsPerPlant);
    // Counts over the whole table, not per plant: with 25 plants, plant 13 gets the keys 13, 38,
    // 63 and so on.
    int key = 0;
    for (int i = 0; i < RowsPerPlant; ++i) {
        for (int plant = 1; plant <= Plants; ++plant) {
            PacketRow r;
            // Drawn ahead of the row because the grade column uses it twice, once to test for
            // empty and once as the value.
            const QVariant grade = grades.at(int(rng.bounded(3)));
            // A braced list is evaluated from left to right, which keeps the order of the draws
            // fixed. A grade is empty in one of three draws and half of those become NULL, so
            // about one row in six has a NULL grade.
            r.values = {++key,
                        plant,
                        plant,
                        int(rng.bounded(50)) + 1,
                        int(rng.bounded(500)),
                        sizes.at(int(rng.bounded(8))),
                        regions.at(int(rng.bounded(5))),
                        // Some graduated rows carry NULL where others carry "".
                        rng.bounded(2) ? grade : (grade.toString().isEmpty() ? QVariant() : grade),
                        ages.at(int(rng.bounded(3))),
                        QDate(2020, 1, 1).addDays(int(rng.bounded(1500))),
                        QStringLiteral("Bed %1").arg(rng.bounded(40)),
                        QVariant(),
                        QVariant()};
            p.rows.append(r);
        }
    }
    ClientDataSet ds;
    ds.setData(p);
    ds.saveToFile(file);
}

// The program's modules over briefcase files, the plant module on the
// measured plant and the inventory open in plant mode.
struct Store {
    // Declared first and so destroyed last: the modules are gone before the directory and its
    // files are removed.
    QTemporaryDir dir;
    std::unique_ptr<TDataModule_Database> database;
    std::unique_ptr<TDataModule_PLANT> plants;
    std::unique_ptr<TDataModule_PLANTINVENTORY> inventory;

    // The order matters. The data folder is set before the database module is created, that module
    // supplies the names of the two files, and both files are written before a module opens them.
    // The global pointers only refer to the modules; the unique_ptr members own them.
    Store()
    {
        // QTemporaryDir::path() ends without a separator, so one is added.
        ApplicationGlobal::DataFolder = dir.path() + QStringLiteral("/");
        database = std::make_unique<TDataModule_Database>();
        DataModule_Database = database.get();
        database->DataModule_DatabaseCreate();
        WritePlants(database->SetBriefcaseFileName(QStringLiteral("PLANT")));
        WriteInventory(database->SetBriefcaseFileName(QStringLiteral("PLANT_INVENTORY")));
        plants = std::make_unique<TDataModule_PLANT>();
        DataModule_PLANT = plants.get();
        inventory = std::make_unique<TDataModule_PLANTINVENTORY>();
        DataModule_PLANTINVENTORY = inventory.get();
        plants->DataSetOpen();
        // The current plant is chosen before the inventory opens, since DataSetOpen is given the
        // mode but no plant key.
        plants->SetCurrentPlantRecordByPlantKey(MeasuredPlant);
        inventory->DataSetOpen(TDataModule_PLANTINVENTORY::PlantMode);
    }
};

// Built on the first call and shared by both benchmarks, so they work on the same open inventory.
Store &store()
{
    static Store s;
    return s;
}

void BM_ClassSummary(benchmark::State &state)
{
    TDataModule_PLANTINVENTORY &inventory = *store().inventory;
    for (auto _ : state) {
        inventory.OpenAndPopulateMasterProxy();
        benchmark::DoNotOptimize(inventory.ClientDataSet_PlantInventoryMaster.recordCount());
    }
    // Counters are set after the loop and cost no measured time. The class texts can combine in at
    // most 8 * 5 * 3 * 3 = 360 ways if NULL and empty grades count as one, or 480 if they do not.
    state.counters["rows"] = inventory.ClientDataSet_PlantInventory.recordCount();
    state.counters["classes"] = inventory.ClientDataSet_PlantInventoryMaster.recordCount();
}
BENCHMARK(BM_ClassSummary)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_OnePassOverPlantRows(benchmark::State &state)
{
    const ClientDataSet &ds = store().inventory->ClientDataSet_PlantInventory;
    // The columns are looked up by name once, outside the loop, so that the pass measures reading
    // values and not finding fields.
    const int columns[] = {ds.fieldByName("plant_key")->index(), ds.fieldByName("plant_inv_size")->index(),
                           ds.fieldByName("plant_inv_source_region")->index(),
                           ds.fieldByName("plant_inv_grade")->index(), ds.fieldByName("plant_inv_age")->index(),
                           ds.fieldByName("plant_inv_count")->index()};
    for (auto _ : state) {
        // Counts the values that are not NULL. The result depends on every value read and goes to
        // DoNotOptimize, which keeps the compiler from dropping the reads.
        qint64 sum = 0;
        const int rows = ds.viewRowCount();
        for (int row = 0; row < rows; ++row)
            for (int column : columns)
                sum += ds.viewValue(row, column).isNull() ? 0 : 1;
        benchmark::DoNotOptimize(sum);
    }
    state.counters["rows"] = ds.recordCount();
}
BENCHMARK(BM_OnePassOverPlantRows)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Fixes the default locale before the modules are created, so that code using it does not vary
    // with the machine's settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    benchmark::Initialize(&argc, argv);
    // Builds the files and opens the modules here; otherwise the first benchmark to run would do
    // it.
    store();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double summary = reporter.get("BM_ClassSummary"), pass = reporter.get("BM_OnePassOverPlantRows");
    // Both times must be positive, which also rules out a division by zero. The limit is only
    // printed: the exit code is 0 whatever the ratio.
    if (summary > 0 && pass > 0)
        std::printf("summary: class summary of 20,000 of 500,000 rows / one pass over the plant's rows = %.2f (limit 3)\n",
                    summary / pass);
    benchmark::Shutdown();
    return 0;
}
