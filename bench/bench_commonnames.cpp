// The common-name copy of a plant at 1,000 and at 10,000 names, on an
// embedded database:
//   fill:       the copy filled from the stored names (opening the plant);
//   write-back: the copy written back as the plant posts (every stored
//               name deleted and inserted again, one unit of work).
// Both must grow about linearly with the names: ten times the names may
// take at most 20 times as long (n log n gives 13.3, and the fill of 1,000
// names takes only some 10 ms, so a shared machine's noise weighs on it; a
// quadratic step gives 100).
// After the runs a summary prints each ratio (best of the rounds); the exit
// code is 2 when one is over its limit.
#include "besttimereporter.h"
#include "modulebench.h"

#include "global/applicationglobal.h"
#include "data/datamodule_briefcasecontainer.h"
#include "plants/datamodule_plant.h"
#include "plants/datamodule_plantalias.h"
#include "platform/dataset/clientdataset.h"
#include "tablemodules/allmodules.h"
#include "tablemodules/fixture.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr double kLimit = 20.0;
constexpr int kRounds = 3;

struct Size {
    const char *name;
    int names;
    QString plant;
};
const Size kSizes[] = {{"1k", 1000, QStringLiteral("Plantae small")}, {"10k", 10000, QStringLiteral("Plantae large")}};

void Fill(const tablemodules::DatabaseFixture &database)
{
    int key = 0;
    for (const Size &size : kSizes) {
        ++key;
        database.execute(QStringLiteral("insert into plant (plant_key, plant_latin_name) values (%1, '%2')")
                             .arg(key)
                             .arg(size.plant));
        database.execute(QStringLiteral(
            "execute block as declare i integer = 1; begin"
            " while (i <= %2) do begin"
            "  insert into plant_alias (plant_key, plant_alias_key) values (%1, 'Common name ' || lpad(:i, 6, '0'));"
            "  i = i + 1; end end").arg(key).arg(size.names));
    }
}

void Position(const Size &size)
{
    if (!DataModule_PLANT->SetCurrentPlantRecordByPlantName(size.plant))
        throw std::runtime_error("plant not found");
}

void BM_Fill(benchmark::State &state, const Size *size)
{
    Position(*size);
    for (auto _ : state)
        DataModule_PLANTALIAS->PopulateProxy();
    if (DataModule_PLANTALIAS->kbmMemTable_PlantAliasProxy.recordCount() < size->names)
        state.SkipWithError("names missing from the copy");
}

void BM_WriteBack(benchmark::State &state, const Size *size)
{
    Position(*size);
    DataModule_PLANTALIAS->PopulateProxy();
    for (auto _ : state)
        DataModule_PLANTALIAS->UpdatePhysicalFromProxy();
    if (DataModule_PLANTALIAS->ClientDataSet_PlantAlias.recordCount() != size->names)
        state.SkipWithError("names lost by the write-back");
}

void RegisterRounds()
{
    // Alternating rounds, so that a burst of other work on a shared machine
    // falls on both sizes alike.
    for (int round = 0; round < kRounds; ++round)
        for (const Size &size : kSizes) {
            const std::string tail = std::string("_") + size.name + "/" + std::to_string(round);
            benchmark::RegisterBenchmark(("fill" + tail).c_str(), BM_Fill, &size)
                ->Unit(benchmark::kMillisecond)->Iterations(1);
            benchmark::RegisterBenchmark(("writeback" + tail).c_str(), BM_WriteBack, &size)
                ->Unit(benchmark::kMillisecond)->Iterations(1);
        }
}

} // namespace

// The growth from 1,000 to 10,000 names, against its limit.
static int Judge(BestTimeReporter &reporter)
{
    bool within = true;
    std::printf("\nSummary (best of %d rounds; ratio = time at 10,000 names / time at 1,000)\n", kRounds);
    for (const char *what : {"fill", "writeback"}) {
        const double small = reporter.best[std::string(what) + "_1k"], large = reporter.best[std::string(what) + "_10k"];
        if (small <= 0 || large <= 0) {
            within = false;
            std::printf("  %-10s no time measured\n", what);
            continue;
        }
        const double ratio = large / small;
        within = within && ratio <= kLimit;
        std::printf("  %-10s %9.1f ms vs %8.1f ms  ratio %.2f (limit %.1f) %s\n", what, large * 1000, small * 1000, ratio,
                    kLimit, ratio <= kLimit ? "ok" : "OVER");
    }
    return within ? 0 : 2;
}

int main(int argc, char **argv)
{
    const ModuleBench bench{"bench_commonnames", Fill, RegisterRounds,
                            [] {
                                ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodePlant;
                                DataModule_PLANT->DataSetOpen();
                                DataModule_PLANTALIAS->DataSetOpen();
                            },
                            [] {
                                DataModule_PLANTALIAS->DataSetClose();
                                DataModule_PLANT->DataSetClose();
                            }};
    return RunModuleBench(argc, argv, bench, Judge);
}
