// The customer window on 100,000 customers, each with its three addresses:
//   datasets: the customer and address datasets opened (and closed) alone
//   window:   the customer window created, shown and closed, which opens
//             the same datasets and the user fields, fills the address copy
//             and lays out the grid
// in an embedded database in a temporary folder. The window may take at
// most 1.5 times the datasets' time: neither the grid nor the address
// frame may touch every row. After the runs a summary prints the ratio
// (best of the rounds); the exit code is 2 when it is over the limit.
#include "besttimereporter.h"
#include "modulebench.h"

#include "global/applicationglobal.h"
#include "data/datamodule_briefcasecontainer.h"
#include "parties/datamodule_customer.h"
#include "parties/datamodule_customeraddress.h"
#include "parties/windows/form_customer.h"
#include "platform/widgets/dbgrid.h"
#include "tablemodules/allmodules.h"
#include "tablemodules/fixture.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr int kCustomers = 100000;
constexpr double kLimit = 1.5;

void Fill(const tablemodules::DatabaseFixture &database)
{
    // Filled by the server itself: single inserts from the client would
    // dominate the set-up time.
    database.execute(QStringLiteral(
        "execute block as declare i integer = 1; begin"
        " while (i <= %1) do begin"
        "  insert into customer (cstmr_key, cstmr_business_name, cstmr_last_name, cstmr_first_name)"
        "   values (:i, 'Garden Centre ' || :i, 'Last' || mod(:i, 977), 'First' || mod(:i, 311));"
        "  insert into customer_address values (:i, 0, :i || ' Main St', '', 'Springfield', 'IL', '62701', 'USA', 0);"
        "  insert into customer_address values (:i, 1, :i || ' Dock Rd', '', 'Shelbyville', 'IL', '62565', 'USA', 0);"
        "  insert into customer_address values (:i, 2, '', '', '', '', '', '', 0);"
        "  i = i + 1; end end").arg(kCustomers));
    database.execute(QStringLiteral("insert into auto_increment values ('CUSTOMER', %1)").arg(kCustomers + 1));
}

void BM_Datasets(benchmark::State &state)
{
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeMain;
    for (auto _ : state) {
        DataModule_CUSTOMER->DataSetOpen();
        DataModule_CUSTOMERADDRESS->DataSetOpen();
        benchmark::DoNotOptimize(DataModule_CUSTOMERADDRESS->ClientDataSet().recordCount());
        DataModule_CUSTOMERADDRESS->DataSetClose();
        DataModule_CUSTOMER->DataSetClose();
    }
}

void BM_Window(benchmark::State &state)
{
    for (auto _ : state) {
        TForm_Customer window;
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.wwDBGrid->model()->rowCount());
        window.reject();
    }
}

constexpr int kRounds = 3;

void RegisterRounds()
{
    // Alternating rounds, so that a burst of other work on a shared machine
    // falls on both cases alike.
    for (int round = 0; round < kRounds; ++round) {
        benchmark::RegisterBenchmark(("datasets/" + std::to_string(round)).c_str(), BM_Datasets)
            ->Unit(benchmark::kMillisecond)->Iterations(1);
        benchmark::RegisterBenchmark(("window/" + std::to_string(round)).c_str(), BM_Window)
            ->Unit(benchmark::kMillisecond)->Iterations(1);
    }
}

} // namespace

// The customer window's opening against its datasets' alone.
static int Judge(BestTimeReporter &reporter)
{
    const double datasets = reporter.best["datasets"];
    const double window = reporter.best["window"];
    const double ratio = datasets > 0 ? window / datasets : 0;
    const bool within = ratio <= kLimit;
    std::printf("\nSummary (best of %d rounds, %d customers with 3 addresses each)\n", kRounds, kCustomers);
    std::printf("  customer window vs its datasets alone  %8.1f ms vs %8.1f ms  ratio %.2f (limit %.1f) %s\n",
                window * 1e3, datasets * 1e3, ratio, kLimit, within ? "ok" : "OVER");
    return within ? 0 : 2;
}

int main(int argc, char **argv)
{
    return RunModuleBench(argc, argv, ModuleBench{"bench_partywindow", Fill, RegisterRounds}, Judge);
}
