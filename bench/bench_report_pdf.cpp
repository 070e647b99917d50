// The report engine's cost over painting by hand: a detail report of 10,000
// rows laid out and written to PDF, against painting the same texts at the
// same positions straight onto a QPdfWriter; and the same report at 1,000
// rows, so the growth with the row count shows.
#include "platform/core/currency.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/field.h"
#include "platform/report/dataview.h"
#include "platform/report/layout.h"
#include "platform/report/reportbuilder.h"

#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include "ratioreporter.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {

const char *layoutText = R"(<reportproject version="1">
 <report name="Detail" page="Letter" margins="0.5,0.5,0.5,0.5">
  <pageheader height="0.4"><text x="0" y="0" w="7.5" h="0.3" align="center" bold="true">Stock list</text></pageheader>
  <data view="Stock">
   <calc name="Total" func="sum" value="amount"/>
   <detail height="0.2">
    <field x="0" y="0" w="0.8" h="0.2" source="Stock.item_key"/>
    <field x="0.9" y="0" w="3.5" h="0.2" source="Stock.name"/>
    <field x="4.5" y="0" w="1" h="0.2" align="right" source="Stock.count"/>
    <field x="5.6" y="0" w="1.9" h="0.2" align="right" source="Stock.amount" format="#,##0.00"/>
   </detail>
   <footer height="0.3"><field x="5.6" y="0.05" w="1.9" h="0.2" align="right" bold="true" source="Calc.Total" format="#,##0.00"/></footer>
  </data>
  <pagefooter height="0.3"><text x="0" y="0.05" w="7.5" h="0.2" align="right">Page {PageNumber} of {PageCount}</text></pagefooter>
 </report>
</reportproject>)";

// Rows are computed from their number alone, so each run gets the same texts. The caller owns the
// table.
std::unique_ptr<dataset::ClientDataSet> stock(int rows)
{
    auto ds = std::make_unique<dataset::ClientDataSet>(QStringLiteral("Stock"));
    ds->fieldDefs().add(QStringLiteral("item_key"), dataset::FieldType::Integer);
    ds->fieldDefs().add(QStringLiteral("name"), dataset::FieldType::String, 60);
    ds->fieldDefs().add(QStringLiteral("count"), dataset::FieldType::Integer);
    ds->fieldDefs().add(QStringLiteral("amount"), dataset::FieldType::Currency);
    ds->createDataSet();
    for (int i = 1; i <= rows; ++i) {
        ds->append();
        ds->fieldByName(QStringLiteral("item_key"))->setAsInteger(i);
        ds->fieldByName(QStringLiteral("name"))->setAsString(QStringLiteral("Acer palmatum %1 'Bloodgood'").arg(i));
        // The count wraps at 97: row 96 gets 96, row 97 gets 0, row 100 gets 3.
        ds->fieldByName(QStringLiteral("count"))->setAsInteger(i % 97);
        // Widened before the multiplication: as a 32-bit int the product would overflow from row
        // 173,956 on.
        ds->fieldByName(QStringLiteral("amount"))->setAsCurrency(core::Currency::fromRaw(qint64(i) * 12345));
        ds->post();
    }
    return ds;
}

// Members are destroyed in reverse order, so the view goes before the table it was built on. The
// table sits behind a pointer and keeps its address when a Data is moved.
struct Data {
    std::unique_ptr<dataset::ClientDataSet> table;
    std::unique_ptr<report::DataSetView> view;
    report::Document laidOut;   // what the report draws, for the baseline
};

// Parsed on the first call and kept until the program ends. That call comes from data(), ahead of
// the timed loops, so parsing is in neither measurement.
std::shared_ptr<report::LayoutProject> &project()
{
    static auto p = report::LayoutProject::parse(layoutText, QStringLiteral("bench.rav"));
    return p;
}

// Builds the set-up for a row count once. The library may call a benchmark function several times
// while it looks for an iteration count, and later calls find the entry made. Map entries stay in
// place when others are added, so the returned reference stays valid.
Data &data(int rows)
{
    static std::map<int, Data> all;
    auto it = all.find(rows);
    if (it == all.end()) {
        Data d;
        d.table = stock(rows);
        d.view = std::make_unique<report::DataSetView>(QStringLiteral("Stock"), *d.table);
        it = all.emplace(rows, std::move(d)).first;
        // Read from the map's entry, because the move has left d.view null.
        report::DataView *view = it->second.view.get();
        it->second.laidOut = report::ReportBuilder(*project()->find(QStringLiteral("Detail")), {},
                                                   [view](const QString &) { return view; })
                                 .build();
    }
    return it->second;
}

// Both benchmarks write to this one path, each pass replacing the last file. The folder is removed
// when the static is destroyed at exit.
QString outFile()
{
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("bench.pdf"));
}

// Each timed pass covers layout and writing; only the table, view and parsed project are reused.
void BM_ReportToPdf(benchmark::State &state)
{
    Data &d = data(int(state.range(0)));
    report::DataView *view = d.view.get();
    for (auto _ : state) {
        const report::Document doc = report::ReportBuilder(*project()->find(QStringLiteral("Detail")), {},
                                                           [view](const QString &) { return view; })
                                         .build();
        doc.writePdf(outFile());
        state.counters["pages"] = doc.pageCount();
    }
}
// MinTime also adds a suffix to the run's name, after a further slash, and main's look-ups of the
// 1,000-row runs rely on that slash.
BENCHMARK(BM_ReportToPdf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The baseline: the same texts in the same places and fonts, painted
// straight onto the PDF writer.
void BM_DirectPdf(benchmark::State &state)
{
    const report::Document &doc = data(int(state.range(0))).laidOut;
    constexpr int Dpi = 1200;
    // Points to device dots: 1200 / 72 is 16.67, so 36 points, half an inch, become 600 dots.
    const double scale = Dpi / 72.0;
    for (auto _ : state) {
        // Page size and margins are set before the painter starts, so they hold for the first
        // page. Zero margins keep the painter's origin at the page corner.
        QPdfWriter writer(outFile());
        writer.setResolution(Dpi);
        writer.setPageSize(QPageSize(doc.pageSize, QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        for (int p = 0; p < doc.pageCount(); ++p) {
            // The writer starts with a page open; a call before page 0 would put a blank one in
            // front.
            if (p > 0)
                writer.newPage();
            for (const report::DrawOp &op : doc.pages[p].ops) {
                if (op.kind != report::DrawOp::Text)
                    continue;
                painter.setFont(doc.fonts.at(op.font));
                const QRectF r(op.rect.x() * scale, op.rect.y() * scale, op.rect.width() * scale, op.rect.height() * scale);
                painter.drawText(r, op.flags, doc.textOf(op, p));
            }
        }
        painter.end();
    }
}
BENCHMARK(BM_DirectPdf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

// The offscreen platform must be chosen before the application object exists, and that object must
// exist before fonts are used. The limits are only printed: the exit code is 0 whatever the
// ratios.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double report10k = reporter.get("BM_ReportToPdf/10000");
    // The closing slash keeps this prefix from matching "BM_ReportToPdf/10000/..." when a filter
    // has left the 1,000-row run out; get() then gives 0 and the ratio is skipped.
    const double report1k = reporter.get("BM_ReportToPdf/1000/");
    const double direct10k = reporter.get("BM_DirectPdf/10000");
    if (report10k > 0 && direct10k > 0)
        std::printf("report: 10,000-row report to PDF / the same texts painted straight to PDF = %.2f (limit 1.5)\n",
                    report10k / direct10k);
    const double direct1k = reporter.get("BM_DirectPdf/1000/");
    // Cost strictly in step with the rows would give 10, so 12 leaves a fifth for growth beyond
    // that.
    if (report10k > 0 && report1k > 0)
        std::printf("report: 10,000 rows / 1,000 rows = %.2f (limit 12; painting straight to PDF: %.2f)\n",
                    report10k / report1k, direct1k > 0 ? direct10k / direct1k : 0.0);
    benchmark::Shutdown();
    return 0;
}
