// Saving an order of 1,000 lines (700 of them plant lines with their plant
// requests) on an embedded database, against a bare loop of prepared
// inserts of the same rows in one transaction, in the same run:
//   save:  the order edited and posted through the order module, which
//          replaces the stored lines and requests as one unit of work;
//   bare:  the same line and request rows deleted and inserted by prepared
//          statements on the program's connection, one transaction.
// The save may take at most 2 times the bare loop. Both run three times in
// each of 21 rounds, after a round that is not counted (the first save reads
// the tables' metadata); the summary prints the median of the rounds' save /
// bare ratios (a burst of other work on the machine falls on one round, and
// on both cases of it alike) and the ratio of the best times; the exit code
// is 2 when the median is over the limit.
#include "besttimereporter.h"
#include "modulebench.h"

#include "global/applicationglobal.h"
#include "data/datamodule_briefcasecontainer.h"
#include "data/datamodule_database.h"
#include "orders/datamodule_customerorder.h"
#include "orders/iorderlines.h"
#include "parties/datamodule_customer.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/firebirdconnection.h"
#include "tablemodules/allmodules.h"
#include "tablemodules/fixture.h"

#include <QApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr int kLines = 1000;
constexpr double kLimit = 2.0;
constexpr int kOrder = 1;

// The lines of the order as the order-line module would hand them over.
class BenchLines : public IOrderLines {
public:
    BenchLines()
    {
        for (int i = 0; i < kLines; ++i) {
            OrderLine line;
            line.item = QStringLiteral("ITEM%1").arg(i, 5, 10, QLatin1Char('0'));
            const bool plant = i % 10 < 7;
            line.category = plant ? QStringLiteral("Plant") : QStringLiteral("Non-Plant");
            line.description = QStringLiteral("Line %1 of the order").arg(i);
            line.price = core::Currency::fromRaw(12500 + i);
            line.basePrice = line.price;
            line.count = 1 + i % 40;
            line.plantName = plant ? QStringLiteral("Plantae %1").arg(1 + i % 50, 3, 10, QLatin1Char('0')) : QString();
            line.plantSize = QStringLiteral("1 Gal");
            lines.append(line);
        }
        SetOrderLines(this);
    }
    ~BenchLines() override { SetOrderLines(nullptr); }
    core::Currency GetAggregateExtendedValue() override { return core::Currency::fromRaw(1000000); }
    void EvaluateProxyState() override {}
    void CancelProxyEdit() override {}
    bool ProxyBrowsing() const override { return true; }
    void PopulateProxy() override {}
    QVector<OrderLine> LinesInSaveOrder() override { return lines; }
    void PriceMatrixEmpty() override {}
    dataset::DataSource *LinesDataSource() override { return nullptr; }
    void AddLine() override {}
    void DeleteLine() override {}

    QVector<OrderLine> lines;
};

BenchLines *g_lines = nullptr;

void Fill(const tablemodules::DatabaseFixture &database)
{
    database.execute(QStringLiteral("insert into customer (cstmr_key, cstmr_business_name) values (1, 'Acme')"));
    database.execute(QStringLiteral("insert into customer_order (cstmr_key, cstmr_ord_key) values (1, %1)").arg(kOrder));
    database.execute(QStringLiteral(
        "execute block as declare i integer = 1; begin"
        " while (i <= 50) do begin"
        "  insert into plant (plant_key, plant_latin_name) values (:i, 'Plantae ' || lpad(:i, 3, '0'));"
        "  i = i + 1; end end"));
}

void BM_Save(benchmark::State &state)
{
    dataset::ClientDataSet &orders = DataModule_CUSTOMERORDER->ClientDataSet();
    for (auto _ : state) {
        orders.edit();
        orders.post();
    }
}

void BM_Bare(benchmark::State &state)
{
    dataset::FirebirdConnection &connection = DataModule_Database->Connection();
    for (auto _ : state) {
        QSqlDatabase db = connection.database();
        db.transaction();
        QSqlQuery deleteLines(db), deleteRequests(db), line(db), request(db);
        deleteLines.prepare(QStringLiteral("delete from customer_order_detail where cstmr_key = 1 and cstmr_ord_key = ?"));
        deleteRequests.prepare(QStringLiteral("delete from plant_request where cstmr_ord_key = ?"));
        deleteLines.addBindValue(kOrder);
        deleteLines.exec();
        deleteRequests.addBindValue(kOrder);
        deleteRequests.exec();
        line.prepare(QStringLiteral(
            "insert into customer_order_detail (cstmr_key, cstmr_ord_key, cstmr_ord_det_key, cstmr_ord_det_item, "
            "cstmr_ord_det_item_category, cstmr_ord_det_item_desc, cstmr_ord_det_price, cstmr_ord_det_hidden_price, "
            "cstmr_ord_det_count, cstmr_ord_det_plant_name, cstmr_ord_det_plant_source, cstmr_ord_det_plant_grade, "
            "cstmr_ord_det_plant_age, cstmr_ord_det_plant_size, cstmr_ord_det_plant_other, "
            "cstmr_ord_det_nonplant_name, cstmr_ord_det_nonplant_size, cstmr_ord_det_nonplant_other) "
            "values (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        request.prepare(QStringLiteral(
            "insert into plant_request (plant_key, cstmr_ord_key, cstmr_ord_det_item, plant_req_size, "
            "plant_req_source_region, plant_req_grade, plant_req_age, plant_req_other, plant_req_count) "
            "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        int position = 0;
        for (const OrderLine &l : std::as_const(g_lines->lines)) {
            for (const QVariant &v : {QVariant(kOrder), QVariant(position++), QVariant(l.item), QVariant(l.category),
                                      QVariant(l.description), QVariant(l.price.toString()),
                                      QVariant(l.basePrice.toString()), QVariant(l.count), QVariant(l.plantName),
                                      QVariant(l.plantSourceRegion), QVariant(l.plantGrade), QVariant(l.plantAge),
                                      QVariant(l.plantSize), QVariant(l.plantOther), QVariant(l.nonPlantName),
                                      QVariant(l.nonPlantSize), QVariant(l.nonPlantOther)})
                line.addBindValue(v);
            line.exec();
            if (l.category != QLatin1String("Plant"))
                continue;
            const int plantKey = l.plantName.mid(8).toInt();
            for (const QVariant &v : {QVariant(plantKey), QVariant(kOrder), QVariant(l.item), QVariant(l.plantSize),
                                      QVariant(l.plantSourceRegion), QVariant(l.plantGrade), QVariant(l.plantAge),
                                      QVariant(QString()), QVariant(l.count)})
                request.addBindValue(v);
            request.exec();
        }
        db.commit();
    }
}

constexpr int kRounds = 21;
// Runs of each case in a round, averaged: a short burst of other work then
// moves one round's ratio less.
constexpr int kRunsPerRound = 3;

void RegisterRound(const std::string &bare, const std::string &save, bool saveFirst)
{
    const auto add = [](const std::string &name, void (*run)(benchmark::State &)) {
        benchmark::RegisterBenchmark(name.c_str(), run)->Unit(benchmark::kMillisecond)->Iterations(kRunsPerRound);
    };
    if (saveFirst)
        add(save, BM_Save);
    add(bare, BM_Bare);
    if (!saveFirst)
        add(save, BM_Save);
}

void RegisterRounds()
{
    RegisterRound("warmup/bare", "warmup/save", false);
    // Both cases in every round, so that a burst of other work on a shared
    // machine falls on both alike; which runs first alternates, so that
    // neither always finds the other's pages in the cache.
    for (int round = 0; round < kRounds; ++round)
        RegisterRound("bare/" + std::to_string(round), "save/" + std::to_string(round), round % 2 == 1);
}

} // namespace

// The order save against bare prepared inserts of the same rows.
static int Judge(BestTimeReporter &reporter)
{
    const double bare = reporter.best["bare"];
    const double save = reporter.best["save"];
    const double ratio = reporter.medianRoundRatio("save", "bare");
    const bool within = ratio > 0 && ratio <= kLimit;
    std::printf("\nSummary (%d rounds, an order of %d lines)\n", kRounds, kLines);
    std::printf("  order save vs bare prepared inserts  best %8.1f ms vs %8.1f ms (%.2f)  median of the rounds' ratios "
                "%.2f (limit %.1f) %s\n",
                save * 1000, bare * 1000, bare > 0 ? save / bare : 0, ratio, kLimit, within ? "ok" : "OVER");
    return within ? 0 : 2;
}

int main(int argc, char **argv)
{
    BenchLines lines;
    g_lines = &lines;
    const ModuleBench bench{"bench_ordersave", Fill, RegisterRounds,
                            [] {
                                ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeMain;
                                DataModule_CUSTOMER->DataSetOpen();
                                DataModule_CUSTOMERORDER->DataSetOpen();
                            },
                            [] {
                                DataModule_CUSTOMERORDER->DataSetClose();
                                DataModule_CUSTOMER->DataSetClose();
                            }};
    return RunModuleBench(argc, argv, bench, Judge);
}
