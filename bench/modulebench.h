#pragma once

#include "data/datamodule_briefcasecontainer.h"
#include "tablemodules/allmodules.h"
#include "tablemodules/fixture.h"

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
