// Index work of the dataset engine against plain baselines in the same run:
//  - selecting a new index on 100,000 rows vs std::stable_sort of the same
//    row ids with the same comparator (ratio should stay <= 2);
//  - FindKey on 1,000,000 rows vs on 10,000 rows, on an integer key and on
//    a text key (each ratio should stay <= 3);
//  - posting a row into 100,000 rows with three indexes and an aggregate vs
//    a full sort of those rows (the post must cost a tiny fraction of it).
// The ratios are printed after the benchmark table against their limits;
// the exit code is 2 when one is over.
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/rowstore.h"
#include "platform/dataset/sortindex.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QCoreApplication>
#include <QLocale>
#include <QRandomGenerator>
#include "besttimereporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>

using namespace dataset;

namespace {

DataPacket makePacket(int rows, quint32 seed)
{
    DataPacket p;
    p.fields = {FieldDef{QStringLiteral("ID"), FieldType::Integer}, FieldDef{QStringLiteral("NAME"), FieldType::String, 20},
                FieldDef{QStringLiteral("K"), FieldType::Integer}, FieldDef{QStringLiteral("AMT"), FieldType::Currency}};
    QRandomGenerator rng(seed);
    p.rows.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        PacketRow r;
        QString name;
        for (int c = 0; c < 8; ++c)
            name += QChar(QLatin1Char(char('a' + rng.bounded(26))));
        r.values = {QVariant(i * 2), QVariant(name), QVariant(int(rng.bounded(1000))),
                    QVariant::fromValue(core::Currency::fromRaw(rng.bounded(1000000)))};
        p.rows.append(r);
    }
    return p;
}

const DataPacket &packet100k()
{
    static const DataPacket p = makePacket(100000, 7);
    return p;
}

void BM_SelectNewIndex(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        ClientDataSet ds;
        ds.setData(packet100k());
        ds.addIndex(QStringLiteral("BYNAMEK"), QStringLiteral("NAME;K"));
        state.ResumeTiming();
        ds.setIndexName(QStringLiteral("BYNAMEK"));
        benchmark::DoNotOptimize(ds.recNo());
        state.PauseTiming();
        ds.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SelectNewIndex)->Unit(benchmark::kMillisecond)->Iterations(8);

// The rows as plain values, so that the baselines sort without the
// store's packed form in the way.
std::vector<QVector<QVariant>> plainRows(const RowStore &store)
{
    std::vector<QVector<QVariant>> rows;
    rows.reserve(store.rowSlots());
    for (quint32 id = 0; id < store.rowSlots(); ++id)
        rows.push_back(store.values(id));
    return rows;
}

void BM_StableSortBaseline(benchmark::State &state)
{
    auto store = RowStore::fromPacket(packet100k(), {});
    IndexKey key;
    key.columns = {1, 2};
    SortIndex comparator(store.get(), key);
    const std::vector<quint32> base = store->defaultIndex()->ids();
    const std::vector<QVector<QVariant>> rows = plainRows(*store);
    for (auto _ : state) {
        std::vector<quint32> ids = base;
        std::stable_sort(ids.begin(), ids.end(), [&](quint32 a, quint32 b) {
            return comparator.compareKeys(rows[a], rows[b]) < 0;
        });
        benchmark::DoNotOptimize(ids.data());
    }
}
BENCHMARK(BM_StableSortBaseline)->Unit(benchmark::kMillisecond)->Iterations(8);

// The same sort with the collation keys of the first field made once per
// row (what the engine does when it builds an index on a text field).
void BM_StableSortKeyedBaseline(benchmark::State &state)
{
    auto store = RowStore::fromPacket(packet100k(), {});
    IndexKey key;
    key.columns = {1, 2};
    SortIndex comparator(store.get(), key);
    const std::vector<quint32> base = store->defaultIndex()->ids();
    const QCollator &coll = store->collator(false);
    const std::vector<QVector<QVariant>> rows = plainRows(*store);
    for (auto _ : state) {
        std::vector<QCollatorSortKey> keys;
        keys.reserve(base.size());
        for (quint32 id : base)
            keys.push_back(coll.sortKey(rows[id][1].toString()));
        std::vector<quint32> ids = base;
        std::stable_sort(ids.begin(), ids.end(), [&](quint32 a, quint32 b) {
            const int c = keys[a].compare(keys[b]);
            if (c != 0)
                return c < 0;
            return comparator.compareKeys(rows[a], rows[b]) < 0;
        });
        benchmark::DoNotOptimize(ids.data());
    }
}
BENCHMARK(BM_StableSortKeyedBaseline)->Unit(benchmark::kMillisecond)->Iterations(8);

// A dataset of `rows` rows with its ID and NAME orders built, and 4096
// keys of each that its rows hold, made once for every round. The keys are
// values of their own, as a searched value is, not the rows' own storage.
struct FindFixture {
    ClientDataSet ds;
    std::vector<QVariantList> keys[2];
};

std::map<int, std::unique_ptr<FindFixture>> g_findFixtures;   // dropped before the application

FindFixture &findFixture(int rows)
{
    auto &f = g_findFixtures[rows];
    if (!f) {
        f = std::make_unique<FindFixture>();
        const DataPacket packet = makePacket(rows, 11);
        f->ds.setData(packet);
        QRandomGenerator rng(3);
        for (int i = 0; i < 4096; ++i) {
            const QVector<QVariant> &row = packet.rows[int(rng.bounded(rows))].values;
            const QString name = row[1].toString();
            f->keys[0].push_back({QVariant(row[0].toInt())});
            f->keys[1].push_back({QVariant(QString(name.constData(), name.size()))});
        }
        for (int column : {1, 0})
            f->ds.setIndexFieldNames(packet.fields[column].name);
    }
    return *f;
}

// FindKey of keys the rows hold, on the ID (integer) or NAME (text) order.
void findKeys(benchmark::State &state, int rows, int column)
{
    FindFixture &f = findFixture(rows);
    f.ds.setIndexFieldNames(column == 0 ? QStringLiteral("ID") : QStringLiteral("NAME"));
    const std::vector<QVariantList> &keys = f.keys[column];
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.ds.findKey(keys[i++ & 4095]));
    }
}

void BM_FindKey10k(benchmark::State &state) { findKeys(state, 10000, 0); }
void BM_FindKey1M(benchmark::State &state) { findKeys(state, 1000000, 0); }
void BM_FindTextKey10k(benchmark::State &state) { findKeys(state, 10000, 1); }
void BM_FindTextKey1M(benchmark::State &state) { findKeys(state, 1000000, 1); }

// The look-ups run in rounds, each round every size once, so that a burst
// of other work on a shared machine falls on both sizes alike; the summary
// takes each case's best round.
void registerFindRounds()
{
    const std::pair<const char *, void (*)(benchmark::State &)> cases[] = {
        {"BM_FindKey10k", BM_FindKey10k},
        {"BM_FindKey1M", BM_FindKey1M},
        {"BM_FindTextKey10k", BM_FindTextKey10k},
        {"BM_FindTextKey1M", BM_FindTextKey1M},
    };
    for (int round = 1; round <= 7; ++round)
        for (const auto &[name, run] : cases)
            benchmark::RegisterBenchmark((std::string(name) + "/round:" + std::to_string(round)).c_str(), run)
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime()
                ->Iterations(200000);
}

void BM_PostInto100kThreeIndexes(benchmark::State &state)
{
    ClientDataSet ds;
    ds.setData(packet100k());
    ds.addIndex(QStringLiteral("BYNAME"), QStringLiteral("NAME"), ixCaseInsensitive);
    ds.addIndex(QStringLiteral("BYK"), QStringLiteral("K;NAME"), ixDescending);
    ds.addIndex(QStringLiteral("BYID"), QStringLiteral("ID"), ixUnique);
    ds.setIndexName(QStringLiteral("BYNAME"));
    ds.setIndexName(QStringLiteral("BYK"));
    Aggregate *sum = ds.addAggregate(QStringLiteral("S"), QStringLiteral("SUM(AMT)"));
    QRandomGenerator rng(5);
    int next = 1;   // odd ids are free
    for (auto _ : state) {
        // One new row and one changed row per iteration keep the size steady.
        ds.append();
        ds.fieldByName(QStringLiteral("ID"))->setAsInteger(next);
        ds.fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("row%1").arg(next));
        ds.fieldByName(QStringLiteral("K"))->setAsInteger(int(rng.bounded(1000)));
        ds.fieldByName(QStringLiteral("AMT"))->setAsCurrency(core::Currency::fromRaw(100));
        ds.post();
        ds.deleteRecord();
        next += 2;
        benchmark::DoNotOptimize(sum->value());
    }
    state.counters["rows"] = ds.recordCount();
}
BENCHMARK(BM_PostInto100kThreeIndexes)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    benchmark::Initialize(&argc, argv);
    registerFindRounds();
    BestTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto get = [&](const char *name) {
        const auto it = reporter.best.find(name);
        return it == reporter.best.end() ? 0.0 : it->second;
    };
    const double select = get("BM_SelectNewIndex"), sort = get("BM_StableSortBaseline");
    const double keyed = get("BM_StableSortKeyedBaseline");
    const double post = get("BM_PostInto100kThreeIndexes");
    bool within = true;
    auto limited = [&](const char *what, double engine, double baseline, double limit) {
        if (engine <= 0 || baseline <= 0)
            return;
        const double ratio = engine / baseline;
        within = within && ratio <= limit;
        std::printf("summary: %s = %.2f (limit %.0f) %s\n", what, ratio, limit, ratio <= limit ? "ok" : "OVER");
    };
    limited("new index on 100k rows / stable_sort, collator comparator", select, sort, 2);
    limited("new index on 100k rows / stable_sort, collation keys made once", select, keyed, 2);
    limited("FindKey 1M rows / 10k rows, integer key", get("BM_FindKey1M"), get("BM_FindKey10k"), 3);
    limited("FindKey 1M rows / 10k rows, text key", get("BM_FindTextKey1M"), get("BM_FindTextKey10k"), 3);
    if (sort > 0 && post > 0)
        std::printf("summary: post+delete into 100k rows, 3 indexes + aggregate / full sort = %.5f (%.1f us vs %.1f ms)\n",
                    post / sort, post * 1e6, sort * 1e3);
    g_findFixtures.clear();
    benchmark::Shutdown();
    return within ? 0 : 2;
}
