// The order lines against 10,000 price items (100 plants of 100 items, three
// level prices each, two breaks) in an embedded database:
//   price/<lines>:   an order of 200 or 2,000 stored lines loaded into the
//                    line copy (each item's price rows and count row built)
//                    and every line priced by the engine with the live
//                    subtotal ("System Recommended");
//   reprice/<lines>: on an order of 20 or 2,000 lines, one line's count
//                    changed, the line priced and posted.
// Pricing 2,000 lines may take at most 12 times 200 lines (no step walks
// the order per line); repricing one line on 2,000 lines at most 3 times
// the cost on 20 lines (subtotals are maintained, not summed). After the
// runs a summary prints both ratios (best of the rounds); the exit code is
// 2 when one is over its limit.
#include "besttimereporter.h"
#include "modulebench.h"

#include "global/applicationglobal.h"
#include "data/datamodule_briefcasecontainer.h"
#include "inventory/datamodule_plantinventory.h"
#include "orders/datamodule_customerorder.h"
#include "orders/datamodule_customerorderdetail.h"
#include "parties/datamodule_customer.h"
#include "platform/dataset/clientdataset.h"
#include "plants/datamodule_plant.h"
#include "plants/datamodule_plantrequest.h"
#include "pricing/datamodule_plantprice.h"
#include "pricing/datamodule_plantpricelevel.h"
#include "pricing/datamodule_pricecategory.h"
#include "pricing/datamodule_pricecategorybreak.h"
#include "orderlines/orderwindowmodules.h"
#include "tablemodules/allmodules.h"
#include "tablemodules/fixture.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr int kPlants = 100;
constexpr int kItemsPerPlant = 100;
constexpr double kPriceLimit = 12;
constexpr double kRepriceLimit = 3;

// Orders of customer 1 by their number of lines; each line a different item.
const std::map<int, int> kOrders = {{20, 1}, {200, 2}, {2000, 3}};

void Fill(const tablemodules::DatabaseFixture &database)
{
    database.execute(QStringLiteral("insert into price_category values (1, 'Trees')"));
    database.execute(QStringLiteral("insert into price_category_level values (1, 1, 'Retail')"));
    database.execute(QStringLiteral("insert into price_category_level values (1, 2, 'Wholesale')"));
    database.execute(QStringLiteral("insert into price_category_level values (1, 3, 'Contract')"));
    database.execute(QStringLiteral("insert into price_category_break values (1, 0, 'Retail to Wholesale', 25, 500)"));
    database.execute(
        QStringLiteral("insert into price_category_break values (1, 1, 'Wholesale to Contract', 100, 5000)"));
    // Filled by the server itself: single inserts from the client would
    // dominate the set-up time.
    database.execute(QStringLiteral(
        "execute block as declare s integer = 0; begin"
        " while (s < %1) do begin"
        "  insert into application_fields (application_section_key, application_field_sequence_key,"
        "   application_field_key) values ('PricePlantSize', :s + 1, 'S' || :s);"
        "  s = s + 1; end end").arg(kItemsPerPlant));
    database.execute(QStringLiteral(
        "execute block as declare p integer = 1; declare i integer; declare item varchar(20); begin"
        " while (p <= %1) do begin"
        "  insert into plant (plant_key, plant_latin_name, plant_price_category)"
        "   values (:p, 'Plantae ' || :p, 'Trees');"
        "  insert into plant_source (plant_key, plant_src_key, plant_src_type) values (:p, :p, 'Seed');"
        "  insert into plant_source_detail (plant_key, plant_src_key, plant_src_det_key) values (:p, :p, 1);"
        "  i = 0;"
        "  while (i < %2) do begin"
        "   item = 'IT' || lpad((:p - 1) * %2 + :i, 6, '0');"
        "   insert into plant_price values (:p, :item, '', 'S' || :i, '', '');"
        "   insert into plant_price_level values (:p, :item, 'Retail', 10 + mod(:i, 7));"
        "   insert into plant_price_level values (:p, :item, 'Wholesale', 8 + mod(:i, 5) * 0.125);"
        "   insert into plant_price_level values (:p, :item, 'Contract', 6 + mod(:i, 3) * 0.3333);"
        "   insert into plant_inventory (plant_inv_key, plant_key, plant_src_key, plant_src_det_key,"
        "    plant_inv_count, plant_inv_size, plant_inv_source_region, plant_inv_grade, plant_inv_age)"
        "    values ((:p - 1) * %2 + :i, :p, :p, 1, 50, 'S' || :i, '', '', '');"
        "   i = i + 1; end"
        "  p = p + 1; end end").arg(kPlants).arg(kItemsPerPlant));
    database.execute(QStringLiteral("insert into customer (cstmr_key, cstmr_last_name) values (1, 'Lind')"));
    for (const auto &[lines, order] : kOrders) {
        database.execute(QStringLiteral("insert into customer_order (cstmr_key, cstmr_ord_key) values (1, %1)")
                             .arg(order));
        // Items spread over every plant: line k takes item k * 5 (2,000
        // lines reach every plant).
        database.execute(QStringLiteral(
            "execute block as declare k integer = 0; declare n integer; declare item varchar(20); begin"
            " while (k < %1) do begin"
            "  n = k * 5;"
            "  item = 'IT' || lpad(n, 6, '0');"
            "  insert into customer_order_detail (cstmr_key, cstmr_ord_key, cstmr_ord_det_key, cstmr_ord_det_item,"
            "   cstmr_ord_det_item_category, cstmr_ord_det_price, cstmr_ord_det_hidden_price, cstmr_ord_det_count,"
            "   cstmr_ord_det_plant_name, cstmr_ord_det_plant_source, cstmr_ord_det_plant_grade,"
            "   cstmr_ord_det_plant_age, cstmr_ord_det_plant_size)"
            "   values (1, %2, :k, :item, 'Plant', 8, 10 + mod(mod(:n, %3), 7), 1 + mod(:k, 30),"
            "    'Plantae ' || (:n / %3 + 1), '', '', '', 'S' || mod(:n, %3));"
            "  insert into plant_request (plant_key, cstmr_ord_key, cstmr_ord_det_item, plant_req_size,"
            "   plant_req_source_region, plant_req_grade, plant_req_age, plant_req_count)"
            "   values (:n / %3 + 1, %2, :item, 'S' || mod(:n, %3), '', '', '', 1 + mod(:k, 30));"
            "  k = k + 1; end end").arg(lines).arg(order).arg(kItemsPerPlant));
    }
}

TDataModule_CUSTOMERORDERDETAIL &Lines()
{
    return *DataModule_CUSTOMERORDERDETAIL;
}

dataset::ClientDataSet &Copy()
{
    return DataModule_CUSTOMERORDERDETAIL->ClientDataSet_CustomerOrderDetailProxy;
}

void ShowOrder(int lines)
{
    DataModule_CUSTOMERORDER->ClientDataSet().locate(QStringLiteral("cstmr_ord_key"), kOrders.at(lines));
    Lines().PriceMatrixEmpty();
    Lines().PopulateProxy();
}

void BM_Price(benchmark::State &state)
{
    const int lines = int(state.range(0));
    for (auto _ : state) {
        ShowOrder(lines);
        int priced = 0;
        dataset::ClientDataSet &copy = Copy();
        for (copy.first(); !copy.eof(); copy.next())
            priced += Lines().GetPriceThatSystemThinksItShouldBe().has_value();
        if (priced != lines)
            state.SkipWithError("a line got no price");
    }
}

void BM_Reprice(benchmark::State &state)
{
    const int lines = int(state.range(0));
    ShowOrder(lines);
    dataset::ClientDataSet &copy = Copy();
    copy.first();
    copy.moveBy(lines / 2);
    int count = 1;
    for (auto _ : state) {
        copy.edit();
        copy.fieldByName(TDataModule_CUSTOMERORDERDETAIL::CountField())->setAsInteger(count);
        benchmark::DoNotOptimize(Lines().GetPriceThatSystemThinksItShouldBe());
        copy.post();
        count = count % 200 + 1;
    }
    state.counters["subtotal"] = double(Lines().GetAggregateExtendedValue().toDouble());
}

constexpr int kRounds = 5;

void RegisterRounds()
{
    // Alternating rounds, so that a burst of other work on a shared machine
    // falls on both cases alike.
    for (int round = 0; round < kRounds; ++round) {
        const std::string r = "/" + std::to_string(round);
        for (int lines : {200, 2000})
            benchmark::RegisterBenchmark(("price" + std::to_string(lines) + r).c_str(), BM_Price)
                ->Arg(lines)->Unit(benchmark::kMillisecond)->Iterations(1);
        for (int lines : {20, 2000})
            benchmark::RegisterBenchmark(("reprice" + std::to_string(lines) + r).c_str(), BM_Reprice)
                ->Arg(lines)->Unit(benchmark::kMicrosecond)->Iterations(400);
    }
}

} // namespace

// Pricing and repricing as the order grows, against their limits.
static int Judge(BestTimeReporter &reporter)
{
    const auto ratio = [&reporter](const char *slow, const char *fast) {
        const double a = reporter.best[slow], b = reporter.best[fast];
        return b > 0 ? a / b : 0;
    };
    const double price = ratio("price2000", "price200");
    const double reprice = ratio("reprice2000", "reprice20");
    const bool within = price <= kPriceLimit && reprice <= kRepriceLimit;
    std::printf("\nSummary (best of %d rounds, %d price items)\n", kRounds, kPlants * kItemsPerPlant);
    std::printf("  pricing 2,000 vs 200 lines        %9.1f ms vs %9.1f ms  ratio %.2f (limit %.0f) %s\n",
                reporter.best["price2000"] * 1e3, reporter.best["price200"] * 1e3, price, kPriceLimit,
                price <= kPriceLimit ? "ok" : "OVER");
    std::printf("  repricing a line, 2,000 vs 20     %9.1f us vs %9.1f us  ratio %.2f (limit %.0f) %s\n",
                reporter.best["reprice2000"] * 1e6, reporter.best["reprice20"] * 1e6, reprice, kRepriceLimit,
                reprice <= kRepriceLimit ? "ok" : "OVER");
    return within ? 0 : 2;
}

int main(int argc, char **argv)
{
    const ModuleBench bench{"bench_orderlines", Fill, RegisterRounds,
                            [] {
                                orderlinestests::OpenOrderWindowModules();
                                Lines().DataSetOpen(TDataModule_CUSTOMERORDERDETAIL::OrderWindowMode);
                            },
                            [] { Lines().DataSetClose(); }};
    return RunModuleBench(argc, argv, bench, Judge);
}
