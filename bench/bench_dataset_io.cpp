// The dataset engine's storage side against bare Qt on the same data:
//   fetch:  a QSqlQuery loop into QVariants   vs FirebirdProvider::fetch
//   read:   a QXmlStreamReader pass            vs XmlPacket::readFromBytes
//   write:  a QXmlStreamWriter pass            vs XmlPacket::writeToBytes
//   and the ClientDataSet on top: open through the provider (within 1.5
//   times the bare fetch), save to and load from a briefcase file (within
//   2 times the bare write and read).
// The table has 100,000 rows of 10 columns (integers, texts, a date, a
// NUMERIC(18,4) amount) in an embedded database in a temporary folder.
// Memory: an open client dataset of 100,000 rows (the benchmark table, and
// PLANT of the program's schema), its row store plus its primary index,
// may hold at most 3 times the raw data (integers at their width, texts as
// their UTF-8 bytes, NULL as nothing), measured as the heap it takes.
// After the runs a summary prints each ratio against its limit; the exit
// code is 2 when a ratio is over it.
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/firebirdconnection.h"
#include "platform/dataset/firebirdprovider.h"
#include "platform/dataset/firebirdquery.h"
#include "platform/dataset/packetformat.h"
#include "platform/dataset/xmlpacket.h"
#include "platform/dataset/xmlpacketformat.h"
#include "support/tempappfolder.h"

#include "besttimereporter.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 100000;

struct Fixture {
    testsupport::TempAppFolder folder;
    dataset::FirebirdConnection db;
    QByteArray packetBytes;      // the table as an XML data packet
    dataset::DataPacket packet;  // the same, fetched once
};

Fixture *g_fixture = nullptr;

void createTable(dataset::FirebirdConnection &db)
{
    dataset::FirebirdQuery q(db);
    q.Execute("create table BENCH_ROWS (ID integer not null primary key, QTY integer, LEVEL_NO smallint,"
              " BIG_NO bigint, CODE varchar(20), NAME varchar(60), CITY varchar(40), NOTE_TEXT varchar(100),"
              " BORN date, PRICE numeric(18,4))");
    // Filled by the server itself: 100,000 single inserts from the client
    // would dominate the set-up time.
    q.Execute(QStringLiteral(
        "execute block as declare i integer = 0; begin"
        " while (i < %1) do begin"
        "  insert into BENCH_ROWS values (:i, mod(:i * 7, 1000), mod(:i, 30), :i * 1000003,"
        "   'C' || lpad(:i, 8, '0'), 'Plant name ' || :i || ' Acer palmatum', 'City ' || mod(:i, 500),"
        "   iif(mod(:i, 5) = 0, null, 'A note of some length for row ' || :i),"
        "   dateadd(mod(:i, 20000) day to date '1970-01-01'), (:i * 12345.6789) / 1000);"
        "  i = i + 1;"
        " end"
        " end").arg(kRows));
}

void createPlants(dataset::FirebirdConnection &db)
{
    dataset::FirebirdQuery q(db);
    q.Execute(QStringLiteral(
        "execute block as declare i integer = 1; begin"
        " while (i <= %1) do begin"
        "  insert into PLANT (plant_key, plant_latin_name, plant_price_category) values (:i,"
        "   'Acer palmatum cultivar ' || :i, iif(mod(:i, 3) = 0, null, 'Perennial'));"
        "  i = i + 1;"
        " end"
        " end").arg(kRows));
}

// ---------------------------------------------------------------- memory

// The raw size of a packet's rows: integers, dates and amounts at their
// width, texts and blobs as their UTF-8 bytes, NULL as nothing.
double rawBytes(const dataset::DataPacket &packet)
{
    using dataset::FieldType;
    double bytes = 0;
    for (const dataset::PacketRow &row : packet.rows)
        for (int i = 0; i < row.values.size(); ++i) {
            const QVariant &v = row.values[i];
            if (!v.isValid())
                continue;
            switch (packet.fields[i].type) {
            case FieldType::Boolean: bytes += 1; break;
            case FieldType::Smallint: bytes += 2; break;
            case FieldType::Integer:
            case FieldType::Date:
            case FieldType::Time: bytes += 4; break;
            case FieldType::String:
            case FieldType::Memo: bytes += v.toString().toUtf8().size(); break;
            case FieldType::Blob: bytes += v.toByteArray().size(); break;
            default: bytes += 8; break;
            }
        }
    return bytes;
}

size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

struct MemoryFigure {
    const char *table;
    double perRow = 0, rawPerRow = 0;
};

// The heap an open dataset of the table holds, its primary-key order
// built, per row, against the raw data per row.
MemoryFigure measureOpen(dataset::FirebirdConnection &db, const char *table, const QString &primaryKey)
{
    MemoryFigure out{table};
    dataset::FirebirdProvider provider(db, QStringLiteral("select * from %1").arg(QLatin1String(table)), QLatin1String(table));
    const dataset::DataPacket packet = provider.fetch();
    out.rawPerRow = rawBytes(packet) / double(std::max<qsizetype>(1, packet.rows.size()));
    {
        dataset::ClientDataSet ds;
        ds.setProvider(&provider);
        malloc_trim(0);
        const size_t before = heapInUse();
        ds.open();
        ds.setIndexFieldNames(primaryKey);
        const size_t after = heapInUse();
        out.perRow = (double(after) - double(before)) / double(std::max(1, ds.recordCount()));
        ds.close();
    }
    return out;
}

std::vector<MemoryFigure> g_memory;

// ---------------------------------------------------------------- fetch

void BM_Fetch_BareQSqlQuery(benchmark::State &state)
{
    for (auto _ : state) {
        QSqlQuery q(g_fixture->db.database());
        q.setForwardOnly(true);
        q.exec("select * from BENCH_ROWS");
        const int columns = q.record().count();
        QVector<QVector<QVariant>> rows;
        while (q.next()) {
            QVector<QVariant> row(columns);
            for (int i = 0; i < columns; ++i)
                row[i] = q.value(i);
            rows.append(std::move(row));
        }
        if (rows.size() != kRows)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(rows);
    }
}

void BM_Fetch_FirebirdProvider(benchmark::State &state)
{
    dataset::FirebirdProvider provider(g_fixture->db, "select * from BENCH_ROWS", "BENCH_ROWS");
    for (auto _ : state) {
        dataset::DataPacket p = provider.fetch();
        if (p.rows.size() != kRows)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(p);
    }
}

void BM_Open_ClientDataSet(benchmark::State &state)
{
    dataset::FirebirdProvider provider(g_fixture->db, "select * from BENCH_ROWS", "BENCH_ROWS");
    for (auto _ : state) {
        dataset::ClientDataSet ds;
        ds.setProvider(&provider);
        ds.open();
        if (ds.recordCount() != kRows)
            state.SkipWithError("wrong row count");
        ds.close();
    }
}

// ----------------------------------------------------------------- read

void BM_Read_BareXmlStreamReader(benchmark::State &state)
{
    for (auto _ : state) {
        QXmlStreamReader xml(g_fixture->packetBytes);
        QVector<QVector<QString>> rows;
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"ROW") {
                QVector<QString> row;
                for (const QXmlStreamAttribute &a : xml.attributes())
                    row.append(a.value().toString());
                rows.append(std::move(row));
            }
        }
        if (xml.hasError() || rows.size() != kRows)
            state.SkipWithError("bad packet");
        benchmark::DoNotOptimize(rows);
    }
}

void BM_Read_XmlPacket(benchmark::State &state)
{
    for (auto _ : state) {
        dataset::DataPacket p = dataset::XmlPacket::readFromBytes(g_fixture->packetBytes);
        if (p.rows.size() != kRows)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(p);
    }
}

// ---------------------------------------------------------------- write

void BM_Write_BareXmlStreamWriter(benchmark::State &state)
{
    const dataset::DataPacket &p = g_fixture->packet;
    for (auto _ : state) {
        QByteArray out;
        QXmlStreamWriter xml(&out);
        xml.setAutoFormatting(true);
        xml.writeStartDocument();
        xml.writeStartElement("DATAPACKET");
        xml.writeStartElement("ROWDATA");
        for (const dataset::PacketRow &row : p.rows) {
            xml.writeEmptyElement("ROW");
            for (int i = 0; i < row.values.size(); ++i)
                if (!row.values[i].isNull())
                    xml.writeAttribute(p.fields[i].name, row.values[i].toString());
        }
        xml.writeEndDocument();
        benchmark::DoNotOptimize(out);
    }
}

void BM_Write_XmlPacket(benchmark::State &state)
{
    for (auto _ : state) {
        QByteArray out = dataset::XmlPacket::writeToBytes(g_fixture->packet);
        benchmark::DoNotOptimize(out);
    }
}

// --------------------------------------------------- the client dataset

void BM_SaveToFile_ClientDataSet(benchmark::State &state)
{
    dataset::ClientDataSet ds;
    ds.setData(g_fixture->packet);
    const QString file = g_fixture->folder.dataFolder() + "cdsBENCH_ROWS.xml";
    for (auto _ : state)
        ds.saveToFile(file);
}

void BM_LoadFromFile_ClientDataSet(benchmark::State &state)
{
    const QString file = g_fixture->folder.dataFolder() + "cdsBENCH_LOAD.xml";
    dataset::XmlPacket::write(g_fixture->packet, file);
    for (auto _ : state) {
        dataset::ClientDataSet ds;
        ds.loadFromFile(file);
        if (ds.recordCount() != kRows)
            state.SkipWithError("wrong row count");
        ds.close();
    }
}


// The benchmarks run in rounds, each round every case once for a single
// iteration, so that a burst of other work on a shared machine falls on
// engine and baseline alike; the summary takes each case's best round.
struct Case {
    const char *name;
    void (*run)(benchmark::State &);
};
const Case kCases[] = {
    {"Fetch_BareQSqlQuery", BM_Fetch_BareQSqlQuery},
    {"Fetch_FirebirdProvider", BM_Fetch_FirebirdProvider},
    {"Open_ClientDataSet", BM_Open_ClientDataSet},
    {"Read_BareXmlStreamReader", BM_Read_BareXmlStreamReader},
    {"Read_XmlPacket", BM_Read_XmlPacket},
    {"Write_BareXmlStreamWriter", BM_Write_BareXmlStreamWriter},
    {"Write_XmlPacket", BM_Write_XmlPacket},
    {"SaveToFile_ClientDataSet", BM_SaveToFile_ClientDataSet},
    {"LoadFromFile_ClientDataSet", BM_LoadFromFile_ClientDataSet},
};
constexpr int kRounds = 10;

void registerRounds()
{
    for (int round = 1; round <= kRounds; ++round)
        for (const Case &c : kCases)
            benchmark::RegisterBenchmark((std::string(c.name) + "/round:" + std::to_string(round)).c_str(), c.run)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(1);
}

// Returns false when a measured ratio is over its limit.
bool printSummary(const BestTimeReporter &reporter)
{
    struct Pair {
        const char *what, *engine, *baseline;
        double limit;
    };
    const Pair pairs[] = {
        {"fetch 100,000 rows", "Fetch_FirebirdProvider",
         "Fetch_BareQSqlQuery", 1.5},
        {"read the XML packet", "Read_XmlPacket",
         "Read_BareXmlStreamReader", 2.0},
        {"write the XML packet", "Write_XmlPacket",
         "Write_BareXmlStreamWriter", 2.0},
        {"ClientDataSet open (vs bare fetch)", "Open_ClientDataSet",
         "Fetch_BareQSqlQuery", 1.5},
        {"ClientDataSet load from file (vs bare read)", "LoadFromFile_ClientDataSet",
         "Read_BareXmlStreamReader", 2.0},
        {"ClientDataSet save to file (vs bare write)", "SaveToFile_ClientDataSet",
         "Write_BareXmlStreamWriter", 2.0},
    };
    bool allWithin = true;
    constexpr double kMemoryLimit = 3.0;
    std::printf("\nMemory of an open dataset of %d rows (row store and primary index vs raw data)\n", kRows);
    for (const MemoryFigure &m : g_memory) {
        const double ratio = m.rawPerRow > 0 ? m.perRow / m.rawPerRow : 0;
        const bool within = ratio > 0 && ratio <= kMemoryLimit;
        allWithin = allWithin && within;
        std::printf("  %-44s %8.0f B vs %8.0f B per row  ratio %.2f (limit %.1f) %s\n", m.table, m.perRow, m.rawPerRow,
                    ratio, kMemoryLimit, within ? "ok" : "OVER");
    }
    std::printf("\nSummary (ratio = engine time / bare Qt time, best of %d rounds, %d rows;"
                " median = median of the ratios within one round)\n", kRounds, kRows);
    for (const Pair &p : pairs) {
        const auto engineBest = reporter.best.find(p.engine), baselineBest = reporter.best.find(p.baseline);
        if (engineBest == reporter.best.end() || baselineBest == reporter.best.end())
            continue;
        const double engine = engineBest->second, baseline = baselineBest->second;
        if (engine <= 0 || baseline <= 0)
            continue;
        const double ratio = engine / baseline;
        const bool within = ratio <= p.limit;
        allWithin = allWithin && within;
        std::printf("  %-44s %8.1f ms vs %8.1f ms  ratio %.2f (limit %.1f) %-4s  median %.2f\n", p.what,
                    engine * 1e3, baseline * 1e3, ratio, p.limit, within ? "ok" : "OVER",
                    reporter.medianRoundRatio(p.engine, p.baseline));
    }
    return allWithin;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    Fixture fixture;
    g_fixture = &fixture;
    QString reason;
    if (!fixture.folder.createDatabase(&reason)) {
        std::fprintf(stderr, "bench_dataset_io: no database: %s\n", qPrintable(reason));
        return 1;
    }
    try {
        fixture.db.Open(fixture.folder.databaseFile(), "SYSDBA", QString());
        createTable(fixture.db);
        fixture.packet = dataset::FirebirdProvider(fixture.db, "select * from BENCH_ROWS", "BENCH_ROWS").fetch();
        fixture.packetBytes = dataset::XmlPacket::writeToBytes(fixture.packet);
        createPlants(fixture.db);
        g_memory.push_back(measureOpen(fixture.db, "BENCH_ROWS", QStringLiteral("ID")));
        g_memory.push_back(measureOpen(fixture.db, "PLANT", QStringLiteral("PLANT_KEY")));
        dataset::packetformats::add(std::make_shared<dataset::XmlPacketFormat>());
    } catch (const core::Exception &e) {
        std::fprintf(stderr, "bench_dataset_io: set-up failed: %s\n", qPrintable(e.message()));
        return 1;
    }
    std::printf("XML data packet: %.1f MB\n", fixture.packetBytes.size() / 1e6);

    registerRounds();
    BestTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bool within = printSummary(reporter);
    benchmark::Shutdown();
    fixture.db.Close();
    return within ? 0 : 2;
}
