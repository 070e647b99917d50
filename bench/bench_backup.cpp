// A backup as the program makes it against its two parts done bare:
//   baseline: the Firebird backup service alone writing the database's
//             backup file, then libzip deflating the data folder's files
//             (that backup file among them) into one archive;
//   program:  TDataModule_BackupAndRestore's backup of the same database
//             and folder (service, archive under a temporary name, read
//             back and checked, renamed).
// The database holds 200,000 rows, the data folder 50 MB of other files.
// Both use quick deflate. Rounds alternate the two; the summary prints the
// median of the rounds' ratios against the limit of 1.3 (and the best time
// of each); the exit code is 2 when the ratio is over it.
#include "global/applicationglobal.h"
#include "data/datamodule_database.h"
#include "platform/dataset/firebirdservice.h"
#include "support/tempappfolder.h"
#include "utilities/datamodule_backupandrestore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <zip.h>

namespace {

constexpr int kRows = 200000;
constexpr int kFiles = 10;
constexpr qint64 kFileBytes = 5 * 1024 * 1024;
constexpr int kRounds = 5;
constexpr double kLimit = 1.3;

struct Fixture {
    testsupport::TempAppFolder folder;
    QTemporaryDir destination;
    TDataModule_Database database;
};
Fixture *g_fixture = nullptr;
std::vector<double> g_times[2];   // baseline, program: seconds per round

void exec(QSqlQuery &q, const QString &sql)
{
    if (!q.exec(sql)) {
        std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        std::exit(1);
    }
}

void fillDatabase()
{
    // Run as written: no placeholders to bind.
    QSqlQuery q(g_fixture->database.SQLConnection_Application.Connection().database());
    exec(q, QStringLiteral("create table BENCH_ROWS (ID integer not null primary key, NAME varchar(60),"
                             " CITY varchar(40), PRICE numeric(18,4), BORN date)"));
    exec(q, QStringLiteral("execute block as declare i integer = 0; begin"
                             " while (i < %1) do begin"
                             "  insert into BENCH_ROWS values (:i, 'Plant name ' || :i || ' Acer palmatum',"
                             "   'City ' || mod(:i, 500), :i * 1.25, cast('2000-01-01' as date) + mod(:i, 3000));"
                             "  i = i + 1; end end")
                  .arg(kRows));
}

// Text-like files: words from a small vocabulary, so deflate has work.
void fillFolder()
{
    static const char *words[] = {"acer ", "palmatum ", "quercus ", "robur ", "seedling ", "bare root ",
                                  "pot ", "12 ", "3.50 ", "grade A ", "\n"};
    QRandomGenerator random(17);
    for (int f = 0; f < kFiles; ++f) {
        QFile file(ApplicationGlobal::DataFolder + QStringLiteral("File%1.txt").arg(f));
        file.open(QIODevice::WriteOnly);
        QByteArray block;
        while (block.size() < kFileBytes)
            block += words[random.bounded(int(std::size(words)))];
        file.write(block);
    }
}

void baselineZip(const QString &archive)
{
    QFile::remove(archive);
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    const QString live = g_fixture->folder.databaseFile();
    for (const QFileInfo &info : QDir(ApplicationGlobal::DataFolder).entryInfoList(QDir::Files)) {
        if (info.absoluteFilePath() == live)
            continue;
        zip_source_t *source = zip_source_file(zip, QFile::encodeName(info.absoluteFilePath()).constData(), 0, -1);
        const zip_int64_t index = zip_file_add(zip, info.fileName().toUtf8().constData(), source, 0);
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
    }
    if (zip_close(zip) != 0)
        std::fprintf(stderr, "baseline archive failed\n");
}

void Backup_Baseline(benchmark::State &state)
{
    const QString gbk = ApplicationGlobal::DataFolder + QStringLiteral("VRDN.gbk");
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // As the program does, the application's own attachment is closed
        // while the service works.
        g_fixture->database.SQLConnection_Application.Close();
        const dataset::FirebirdService service(g_fixture->folder.databaseFile(), QStringLiteral("SYSDBA"), {});
        QFile::remove(gbk);
        service.Backup(gbk, [](const QString &) { return true; });
        baselineZip(g_fixture->destination.path() + QStringLiteral("/baseline.zip"));
        g_fixture->database.SQLConnection_Application.Open();
        g_times[0].push_back(timer.nsecsElapsed() / 1e9);
    }
}

void Backup_Program(benchmark::State &state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        TDataModule_BackupAndRestore process;
        QString error;
        process.IB_disconnect();
        process.BeginDatabaseProcess(0, g_fixture->destination.path(), error, nullptr, 1, false);
        process.IB_connect();
        if (!error.isEmpty())
            state.SkipWithError(error.toUtf8().constData());
        g_times[1].push_back(timer.nsecsElapsed() / 1e9);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Fixture fixture;
    g_fixture = &fixture;
    QString reason;
    if (!fixture.folder.createDatabase(&reason)) {
        std::fprintf(stderr, "%s\n", qPrintable(reason));
        return 1;
    }
    ApplicationGlobal::ApplicationFolder = fixture.folder.path();
    ApplicationGlobal::DataFolder = fixture.folder.dataFolder();
    ApplicationGlobal::TempFolder = fixture.destination.path() + QLatin1Char('/');
    ApplicationGlobal::DataStoreMode = ApplicationGlobal::DataStoreServer;
    DataModule_Database = &fixture.database;
    fixture.database.DataModule_DatabaseCreate();
    fixture.database.SetConnectionParameters(QStringLiteral("VERDANTA.IB"));
    fixture.database.SQLConnection_Application.Open();
    fillDatabase();
    fillFolder();

    benchmark::Initialize(&argc, argv);
    for (int round = 0; round < kRounds; ++round) {
        benchmark::RegisterBenchmark("Backup_Baseline", Backup_Baseline)
            ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
        benchmark::RegisterBenchmark("Backup_Program", Backup_Program)
            ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // On a shared machine a burst of other work falls on single runs; the
    // median of the rounds' own ratios (the two runs of a round back to
    // back) is what is judged, the best times are shown beside it.
    std::vector<double> ratios;
    for (size_t i = 0; i < std::min(g_times[0].size(), g_times[1].size()); ++i)
        ratios.push_back(g_times[1][i] / g_times[0][i]);
    std::sort(ratios.begin(), ratios.end());
    const double ratio = ratios.empty() ? 0 : ratios[ratios.size() / 2];
    const double best[2] = {*std::min_element(g_times[0].begin(), g_times[0].end()),
                            *std::min_element(g_times[1].begin(), g_times[1].end())};
    std::printf("\nSummary (%d rounds; %d rows, %d MB of files)\n", kRounds, kRows,
                int(kFiles * kFileBytes / (1024 * 1024)));
    std::printf("  backup: program %8.1f ms vs service + libzip %8.1f ms (best of each, ratio %.2f)\n",
                best[1] * 1e3, best[0] * 1e3, best[1] / best[0]);
    std::printf("  median ratio of the rounds %.2f (limit %.1f) %s\n", ratio, kLimit, ratio <= kLimit ? "ok" : "OVER");
    fixture.database.SQLConnection_Application.Close();
    DataModule_Database = nullptr;
    return ratio <= kLimit ? 0 : 2;
}
