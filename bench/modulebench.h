#pragma once

#include "besttimereporter.h"
#include "data/datamodule_briefcasecontainer.h"
#include "tablemodules/allmodules.h"
#include "tablemodules/fixture.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>

// Every table module of the program on a fresh embedded database that
// `fill` wrote, connected, the column widths measured; nullptr (the reason
// printed) when no database can be made.
inline std::unique_ptr<tablemodules::AllTableModules>
StartModules(tablemodules::DatabaseFixture &database, const char *program,
             const std::function<void(const tablemodules::DatabaseFixture &)> &fill)
{
    QString reason;
    if (!database.reset(&reason)) {
        std::fprintf(stderr, "%s: no database: %s\n", program, qPrintable(reason));
        return nullptr;
    }
    fill(database);
    auto modules = std::make_unique<tablemodules::AllTableModules>();
    database.connect();
    TDataModule_BRIEFCASECONTAINER().SetPhysicalSizeVariables();
    return modules;
}

// What a benchmark of the table modules brings: its database rows, its
// rounds, and what the rounds work on opened before them and closed after.
struct ModuleBench {
    const char *program;
    std::function<void(const tablemodules::DatabaseFixture &)> fill;
    std::function<void()> registerRounds;
    std::function<void()> open = {};
    std::function<void()> close = {};
};

// Runs the rounds on every table module (offscreen unless a platform is
// set) and returns what `judge` makes of the best times: 0 within the
// limits, 2 over them; 1 when no database can be made.
inline int RunModuleBench(int argc, char **argv, const ModuleBench &bench,
                          const std::function<int(BestTimeReporter &)> &judge)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    tablemodules::DatabaseFixture database;
    auto modules = StartModules(database, bench.program, bench.fill);
    if (!modules)
        return 1;
    if (bench.open)
        bench.open();
    bench.registerRounds();
    BestTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (bench.close)
        bench.close();
    const int result = judge(reporter);
    modules.reset();
    database.disconnect();
    return result;
}
