// The report engine end to end: a layout over data views laid out into pages
// and written as PDF (read back with pdftotext) and HTML; damaged layouts and
// unwritable destinations give messages naming what failed.
#include "platform/core/currency.h"
#include "platform/report/dataview.h"
#include "platform/report/document.h"
#include "platform/report/layout.h"
#include "platform/report/reportbuilder.h"
#include "platform/report/reportproject.h"

#include "../dataset/support_literaltable.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "support/pdftext.h"

using namespace report;

namespace {

// Sales of three regions, sorted by region; amounts chosen so that the sums
// need exact money arithmetic (0.1 + 0.2 style).
std::unique_ptr<dataset::ClientDataSet> salesTable(int perRegion)
{
    // The amount is the item number with its last digit as tenths, or 1 where that digit is 0:
    // item 3 costs 3.3, item 10 costs 10.1 and item 12 costs 12.2. With `perRegion` 0 the table
    // has its columns but no rows, which the test of an empty report relies on.
    QStringList rows;
    const QStringList regions{QStringLiteral("East"), QStringLiteral("North"), QStringLiteral("West")};
    for (const QString &r : regions)
        for (int i = 1; i <= perRegion; ++i)
            rows << QStringLiteral("%1|%2 item %3|%4.%5").arg(r, r).arg(i).arg(i).arg(i % 10 == 0 ? 1 : i % 10);
    // The first text names each column with its type and, for strings, its length. Each row then
    // gives its values in that order, divided by bars, so a value cannot hold a bar itself.
    return testsupport::literalTable(QStringLiteral("region:S20;item:S40;amount:C"), rows, QStringLiteral("Sales"));
}

// The declaration has to follow the opening bracket directly, as XML allows nothing in front of
// it. Positions are in inches, which the tests turn into points at 72 an inch. RegionTotal stands
// inside the group and starts again with each region, while GrandTotal stands outside and runs
// over all rows. In the orders report the inner block is linked to the current order, and its sum
// starts again for each one. The tests look for these texts and formats literally, so a change
// here needs one there.
const char *salesLayout = R"(<?xml version="1.0"?>
<reportproject version="1">
 <report name="Report_Sales" page="Letter" margins="0.5,0.5,0.5,0.5" size="10">
  <pageheader height="0.4">
   <text x="0" y="0" w="7.5" h="0.3" align="center" bold="true">{Param.ReportName}</text>
   <line x1="0" y1="0.35" x2="7.5" y2="0.35"/>
  </pageheader>
  <title height="0.5"><text x="0" y="0" w="7.5" h="0.4" size="16">Sales by region</text></title>
  <data view="Sales">
   <calc name="GrandTotal" func="sum" value="{Sales.amount}"/>
   <group by="region">
    <calc name="RegionTotal" func="sum" value="amount"/>
    <calc name="RegionCount" func="count" value="amount"/>
    <header height="0.35"><field x="0" y="0.05" w="3" h="0.25" bold="true" source="Sales.region"/></header>
    <footer height="0.35">
     <box x="0" y="0" w="7.5" h="0.3" fill="#eeeeee" pen="0"/>
     <text x="0" y="0.05" w="5" h="0.25">{Sales.region} total of {Calc.RegionCount} sales</text>
     <field x="5" y="0.05" w="2.5" h="0.25" align="right" source="Calc.RegionTotal" format="#,##0.00"/>
    </footer>
   </group>
   <detail height="0.25">
    <field x="0.3" y="0" w="4" h="0.25" source="Sales.item"/>
    <field x="5" y="0" w="2.5" h="0.25" align="right" source="Sales.amount" format="0.00"/>
   </detail>
  </data>
  <summary height="0.4"><text x="0" y="0.1" w="5" h="0.25" bold="true">Grand total</text>
   <field x="5" y="0.1" w="2.5" h="0.25" align="right" bold="true" source="Calc.GrandTotal" format="#,##0.00"/></summary>
  <pagefooter height="0.3"><text x="0" y="0.05" w="7.5" h="0.25" align="right">Page {PageNumber} of {PageCount}</text></pagefooter>
 </report>
 <report name="Report_Notes" page="Letter" margins="0.5,0.5,0.5,0.5">
  <pagefooter height="0.3"><text x="0" y="0" w="7.5" h="0.25">Page {PageNumber} of {PageCount}</text></pagefooter>
  <data view="Notes">
   <detail height="0.5">
    <field x="0" y="0" w="1" h="0.2" source="Notes.title"/>
    <memo x="1.5" y="0" w="6" h="0.2" source="Notes.body"/>
   </detail>
  </data>
 </report>
 <report name="Report_Orders" page="A4">
  <data view="Orders" filter="total &gt; 0">
   <detail height="0.3"><text x="0" y="0" w="4" h="0.25">Order {Orders.ord_key}</text></detail>
   <data view="Lines" link="ord_key=ord_key">
    <calc name="Lines" func="sum" value="{Lines.count} * {Lines.price}"/>
    <detail height="0.25"><text x="0.5" y="0" w="4" h="0.25">line {Lines.ord_key}/{Lines.line_key}</text></detail>
    <footer height="0.3"><text x="0.5" y="0" w="4" h="0.25">lines of {Orders.ord_key}: {Calc.Lines|0.00}</text></footer>
   </data>
  </data>
 </report>
</reportproject>
)";

// A box 1 inch wide, a memo of two lines' height that does not grow, and
// one that does; the kept-together plants with their properties.
const char *fitLayout = R"(<?xml version="1.0"?>
<reportproject version="1">
 <report name="Report_Fit" page="Letter" size="10">
  <data view="Values">
   <detail height="0.5">
    <text x="0" y="0" w="1" h="0.2">{value}</text>
    <memo x="2" y="0" w="1.5" h="0.34" grow="false" source="Values.value"/>
    <text x="4" y="0" w="2" h="0.2" when="Param.Show = 'yes'">shown {value}</text>
   </detail>
  </data>
 </report>
 <report name="Report_Plants" page="Letter" size="10">
  <pagefooter height="0.3"><text x="0" y="0" w="7.5" h="0.25">Page {PageNumber}</text></pagefooter>
  <data view="Plants" keeptogether="true">
   <detail height="0.3"><text x="0" y="0" w="4" h="0.25">{Plants.name}</text></detail>
   <data view="Properties" link="plant=plant">
    <detail height="0.25"><text x="0.5" y="0" w="4" h="0.25">{Properties.name}: {Properties.value}</text></detail>
   </data>
  </data>
 </report>
</reportproject>
)";

// Each test makes its own, so no layout or output file is shared. The temporary folder and what
// was written to it go away with the fixture.
class Fixture {
public:
    QTemporaryDir dir;
    std::shared_ptr<LayoutProject> project = LayoutProject::parse(salesLayout, QStringLiteral("test.rav"));

    Document build(const QString &report, const QMap<QString, QString> &params = {})
    {
        // The result of find() is used without a check, so the name has to be one of the reports
        // in salesLayout. The data views are found by name while building and must be registered
        // before this is called.
        return ReportBuilder(*project->find(report), params).build();
    }
    // The sales report over `perRegion` sales in each of three regions.
    Document buildSales(int perRegion, const QMap<QString, QString> &params = {})
    {
        // The order matters: the view refers to the table and the registration to the view, and
        // they are destroyed in reverse, so the name is withdrawn before what it points to. The
        // finished document is returned after that and does not need the views any more.
        auto sales = salesTable(perRegion);
        DataSetView view(QStringLiteral("Sales"), *sales);
        RegisteredView reg(&view);
        return build(QStringLiteral("Report_Sales"), params);
    }
};

} // namespace

// The data comes from literal tables, so no database is needed. Some tests look at the drawing
// operations or page texts of the document, others at the files written from it.
class TestReportEngine : public QObject {
    Q_OBJECT

private slots:
    void pdfHasPageNumbersGroupSumsAndEveryRow();
    void htmlShowsTheSameReport();
    void memoLongerThanAPageFlowsOn();
    void rowsAreNeverSplitAcrossPages();
    void reportWithoutRows();
    void nestedBlocksShowOnlyLinkedRows();
    void damagedLayoutNamesFileAndProblem_data();
    void damagedLayoutNamesFileAndProblem();
    void missingLayoutFile();
    void unwritableDestinations_data();
    void unwritableDestinations();
    void printerThatRefusesTheJob();
    void missingViewOrColumn();
    void snapshotRoundTrip();
    void noValueIsCutOff_data();
    void noValueIsCutOff();
    void itemsDrawnOnlyWhereTheirConditionHolds();
    void aRowKeptTogetherWithItsDetails();
};

void TestReportEngine::pdfHasPageNumbersGroupSumsAndEveryRow()
{
    Fixture f;
    // 120 rows: several pages.
    const Document doc = f.buildSales(40, {{QStringLiteral("ReportName"), QStringLiteral("SALES")}});
    // The detail rows alone are 120 times 0.25 inch, 30 inches in all. A Letter page has 9.3
    // inches left after margins, header and footer, so page breaks are certain to occur within the
    // data.
    QVERIFY(doc.pageCount() >= 3);

    const QString pdf = f.dir.filePath(QStringLiteral("sales.pdf"));
    doc.writePdf(pdf);
    // One text for each page, which allows the checks below to tell on which page something was
    // printed.
    const QStringList pages = testsupport::PdfPages(pdf);
    QCOMPARE(pages.size(), doc.pageCount());
    for (int i = 0; i < pages.size(); ++i) {
        // The total stands on the first page too, so the number of pages has to be settled before
        // the footers get their final text.
        QVERIFY2(pages[i].contains(QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages.size())), qPrintable(pages[i]));
        QVERIFY(pages[i].contains(QStringLiteral("SALES")));
    }
    const QString all = pages.join(QLatin1Char('\n'));
    // Counted over all pages joined, since the title belongs to the report and, unlike the page
    // header, is not repeated.
    QCOMPARE(all.count(QStringLiteral("Sales by region")), 1);
    QVERIFY(pages.first().contains(QStringLiteral("Sales by region")));
    // Each region: 1.1 + 2.2 + ... + 9.9 + 10.1 + 11.1 + 12.2 + ... + 40.1 = 838.40.
    for (const QString &region : {QStringLiteral("East"), QStringLiteral("North"), QStringLiteral("West")})
        QVERIFY2(QRegularExpression(region + QStringLiteral(" total of 40 sales +838\\.40")).match(all).hasMatch(),
                 qPrintable(region));
    // Three times 838.40. A region's sum is 820 for the whole parts and 18.40 for the tenths, 4.60
    // for every ten items.
    QVERIFY(QRegularExpression(QStringLiteral("Grand total +2,515\\.20")).match(all).hasMatch());
    // The blank after the number keeps "item 1" from matching "item 10". A count of exactly 1
    // finds rows lost at a page break as well as rows printed twice.
    for (int i = 1; i <= 40; ++i)
        QCOMPARE(all.count(QRegularExpression(QStringLiteral("North item %1 ").arg(i))), 1);
    // The last page ends with the summary after the last group's footer.
    QVERIFY(pages.last().indexOf(QStringLiteral("West total")) < pages.last().indexOf(QStringLiteral("Grand total")));
}

void TestReportEngine::htmlShowsTheSameReport()
{
    Fixture f;
    // The ampersand is there to be escaped in the output.
    const Document doc = f.buildSales(40, {{QStringLiteral("ReportName"), QStringLiteral("A & B")}});
    const QString file = f.dir.filePath(QStringLiteral("sales.html"));
    doc.writeHtml(file);
    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(in.readAll());
    // One element of this class for each page, so HTML has the same page breaks as the document.
    QCOMPARE(html.count(QStringLiteral("class=\"page\"")), doc.pageCount());
    for (int i = 1; i <= doc.pageCount(); ++i)
        QVERIFY(html.contains(QStringLiteral(">Page %1 of %2<").arg(i).arg(doc.pageCount())));
    // The angle brackets on both sides make sure the text is the whole content of an element and
    // not a part of something longer.
    QVERIFY(html.contains(QStringLiteral(">North total of 40 sales<")));
    QVERIFY(html.contains(QStringLiteral(">838.40<")));
    QVERIFY(html.contains(QStringLiteral(">2,515.20<")));
    QVERIFY(html.contains(QStringLiteral(">A &amp; B<")));   // texts are escaped
    // The rule in the page header and the shaded box in the group footer have no text, so they are
    // looked for by their markup.
    QVERIFY(html.contains(QStringLiteral("<line ")));
    QVERIFY(html.contains(QStringLiteral("fill=\"#eeeeee\"")));
}

// Here a single row is taller than a page and has to be continued on the next ones. The last loop
// checks where the lines end: 792 points of Letter height less 36 for the margin and 21.6 for the
// footer leaves 734.4.
void TestReportEngine::memoLongerThanAPageFlowsOn()
{
    Fixture f;
    QStringList body;
    for (int i = 1; i <= 150; ++i)
        body << QStringLiteral("memo line %1").arg(i);
    // The long memo lies between two short rows, so the test covers both the start below another
    // row and the return to normal rows after the last part.
    auto notes = testsupport::literalTable(QStringLiteral("title:S20;body:M"),
                                           {QStringLiteral("short|one\r\ntwo\r\n"),
                                            QStringLiteral("long|") + body.join(QStringLiteral("\r\n")),
                                            QStringLiteral("after|end")},
                                           QStringLiteral("Notes"));
    DataSetView view(QStringLiteral("Notes"), *notes);
    RegisteredView reg(&view);
    const Document doc = f.build(QStringLiteral("Report_Notes"));
    QVERIFY(doc.pageCount() >= 3);
    const QString pdf = f.dir.filePath(QStringLiteral("notes.pdf"));
    doc.writePdf(pdf);
    const QStringList pages = testsupport::PdfPages(pdf);
    QCOMPARE(pages.size(), doc.pageCount());
    // The pages are joined in order, so a position in this text also tells the order across page
    // breaks.
    QString all;
    for (int i = 0; i < pages.size(); ++i) {
        QVERIFY(pages[i].contains(QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages.size())));
        all += pages[i];
    }
    // Every memo line once, in order, and the long memo starts on the first page.
    int at = -1;
    for (int i = 1; i <= 150; ++i) {
        const QRegularExpression line(QStringLiteral("memo line %1\\b").arg(i));
        QCOMPARE(all.count(line), 1);
        const int pos = int(all.indexOf(line));
        // Starting from -1, each line must stand after the one before it. A line that is missing
        // has already failed the count above.
        QVERIFY(pos > at);
        at = pos;
    }
    QVERIFY(pages.first().contains(QStringLiteral("memo line 1\n")) || pages.first().contains(QStringLiteral("memo line 1 ")));
    QVERIFY(pages.last().contains(QStringLiteral("memo line 150")));
    // The row after the memo must wait for its last part and not be printed beside or before it.
    QVERIFY(all.indexOf(QStringLiteral("end")) > all.indexOf(QStringLiteral("memo line 150")));
    // The short memo's two lines (the trailing line end adds no empty line).
    QVERIFY(pages.first().contains(QStringLiteral("one")));
    QVERIFY(pages.first().contains(QStringLiteral("two")));
    // No memo line is drawn below the page footer's top.
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const DrawOp &op : doc.pages[p].ops)
            if (op.text.startsWith(QStringLiteral("memo line")))
                QVERIFY(op.rect.bottom() <= doc.pageSize.height() - 36 - 0.3 * 72 + 0.01);
}

void TestReportEngine::rowsAreNeverSplitAcrossPages()
{
    Fixture f;
    // Rows whose memo makes them 1 to 6 lines tall: each row's title and all
    // of its memo lines stay on one page.
    QStringList rows;
    // Row 8, for example, has 8 % 6 = 2 and so the three lines r8l0, r8l1 and r8l2. The changing
    // heights make the page breaks fall at different places within the rows.
    for (int i = 0; i < 90; ++i) {
        QStringList lines;
        for (int l = 0; l <= i % 6; ++l)
            lines << QStringLiteral("r%1l%2").arg(i).arg(l);
        rows << QStringLiteral("t%1|%2").arg(i).arg(lines.join(QStringLiteral("\r\n")));
    }
    auto notes = testsupport::literalTable(QStringLiteral("title:S20;body:M"), rows, QStringLiteral("Notes"));
    DataSetView view(QStringLiteral("Notes"), *notes);
    RegisteredView reg(&view);
    const Document doc = f.build(QStringLiteral("Report_Notes"));
    // With a single page there would be no break and the rest would pass without testing anything.
    QVERIFY(doc.pageCount() >= 2);
    for (int i = 0; i < 90; ++i) {
        // pageTexts() is a list and contains() compares whole entries, so "t1" is not found in
        // "t10". The page stays -1 when the title was not printed, which is checked before the
        // number is used.
        int titlePage = -1;
        for (int p = 0; p < doc.pageCount(); ++p)
            if (doc.pageTexts(p).contains(QStringLiteral("t%1").arg(i)))
                titlePage = p;
        QVERIFY(titlePage >= 0);
        for (int l = 0; l <= i % 6; ++l)
            QVERIFY2(doc.pageTexts(titlePage).contains(QStringLiteral("r%1l%2").arg(i).arg(l)),
                     qPrintable(QStringLiteral("row %1 line %2").arg(i).arg(l)));
    }
}

void TestReportEngine::reportWithoutRows()
{
    Fixture f;
    // The view is registered but empty, and no ReportName is passed although the page header asks
    // for it. Neither may stop the report from being built.
    const Document doc = f.buildSales(0);
    QCOMPARE(doc.pageCount(), 1);
    const QStringList texts = doc.pageTexts(0);
    QVERIFY(texts.contains(QStringLiteral("Sales by region")));
    QVERIFY(texts.contains(QStringLiteral("Grand total")));
    // The sum over no rows is zero in the format of the field, not a blank.
    QVERIFY(texts.contains(QStringLiteral("0.00")));
    QVERIFY(texts.contains(QStringLiteral("Page 1 of 1")));
    QVERIFY(!texts.join(QLatin1Char(' ')).contains(QStringLiteral("total of")));   // no group without rows
}

void TestReportEngine::nestedBlocksShowOnlyLinkedRows()
{
    Fixture f;
    // Order 2 has a total of 0 and is left out by the filter of the outer block. Its line must
    // then not appear either, although the table of lines still holds it.
    auto orders = testsupport::literalTable(QStringLiteral("ord_key:I;total:C"),
                                            {QStringLiteral("1|5"), QStringLiteral("2|0"), QStringLiteral("3|7")},
                                            QStringLiteral("Orders"));
    // The lines of every order, out of order, as an order-line clone holds them.
    auto lines = testsupport::literalTable(QStringLiteral("ord_key:I;line_key:I;count:I;price:C"),
                                           {QStringLiteral("3|1|3|1.3333"), QStringLiteral("1|1|2|0.1"),
                                            QStringLiteral("2|1|1|9"), QStringLiteral("1|2|1|0.2"),
                                            QStringLiteral("3|2|1|0.0001")},
                                           QStringLiteral("Lines"));
    // The names must match the `view` attributes in the layout. Both views are registered before
    // building, since the inner block is read for each order of the outer one.
    DataSetView ov(QStringLiteral("Orders"), *orders), lv(QStringLiteral("Lines"), *lines);
    RegisteredView r1(&ov), r2(&lv);
    const QStringList texts = f.build(QStringLiteral("Report_Orders")).pageTexts(0);
    // Order 1 gives 2 * 0.1 + 1 * 0.2 = 0.40, and order 3 gives 3 * 1.3333 + 1 * 0.0001 = 4.00.
    // The second needs all four decimals kept, and a sum carried over from order 1 would show as
    // 4.40.
    const QStringList expected{QStringLiteral("Order 1"),         QStringLiteral("line 1/1"),
                               QStringLiteral("line 1/2"),        QStringLiteral("lines of 1: 0.40"),
                               QStringLiteral("Order 3"),         QStringLiteral("line 3/1"),
                               QStringLiteral("line 3/2"),        QStringLiteral("lines of 3: 4.00")};
    // The whole list is compared, so a text too many fails just as a missing or misplaced one
    // does.
    QCOMPARE(texts, expected);
}

void TestReportEngine::damagedLayoutNamesFileAndProblem_data()
{
    // Each row gives a layout with one thing wrong and the part of the message that has to name
    // it. The expected text is kept short where it comes from the XML parser, whose wording is not
    // ours.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("problem");
    QTest::newRow("not xml") << QByteArray("<reportproject><report name=\"A\">") << QStringLiteral("line 1");
    QTest::newRow("empty") << QByteArray("") << QStringLiteral("line");
    QTest::newRow("other root") << QByteArray("<html/>") << QStringLiteral("<reportproject>");
    QTest::newRow("unknown item") << QByteArray("<reportproject>\n<report name=\"A\">\n<title height=\"1\">\n<circle/>"
                                                "</title></report></reportproject>")
                                  << QStringLiteral("line 4): unknown item <circle>");
    QTest::newRow("missing attribute") << QByteArray("<reportproject><report name=\"A\"><title height=\"1\">"
                                                     "<text x=\"0\" y=\"0\" w=\"1\">x</text></title></report></reportproject>")
                                       << QStringLiteral("<text> needs the attribute \"h\"");
    QTest::newRow("not a number") << QByteArray("<reportproject><report name=\"A\"><title height=\"one\"/></report></reportproject>")
                                  << QStringLiteral("\"height\" of <title> is not a number: \"one\"");
    // Report names are compared without regard to case, so "A" and "a" are the same report.
    QTest::newRow("twice") << QByteArray("<reportproject><report name=\"A\"/><report name=\"a\"/></reportproject>")
                           << QStringLiteral("the report \"a\" is defined twice");
    // Left and right margins of 5 inches take 10, more than the width of Letter with 8.5 or A4
    // with 8.27.
    QTest::newRow("margins") << QByteArray("<reportproject><report name=\"A\" margins=\"5,5,5,5\"/></reportproject>")
                             << QStringLiteral("the margins leave no room on the page");
    // A link compares a row with the current row of the block around it, and a block at the top
    // has none.
    QTest::newRow("link at top") << QByteArray("<reportproject><report name=\"A\"><data view=\"V\" link=\"a=b\"/></report></reportproject>")
                                 << QStringLiteral("only a nested <data> can be linked");
}

void TestReportEngine::damagedLayoutNamesFileAndProblem()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("DAMAGED.rav"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(text);
    // Closed before the project reads it, so that the text has left the buffer.
    out.close();
    ReportProject project;
    // Naming the file stands outside the try block, as the file is not read until a report is
    // selected. That first selection is where the error has to come from.
    project.setProjectFile(file);
    try {
        project.selectReport(QStringLiteral("A"));
        QFAIL("a damaged layout file was taken");
    } catch (const LayoutError &e) {
        // The user has to learn which file is damaged and what is wrong in it, so both the path
        // and the problem are required.
        QVERIFY2(e.message().contains(file), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("damaged")), qPrintable(e.message()));
        QVERIFY2(e.message().contains(problem), qPrintable(e.message()));
    }
    // After a failure nothing of the layout may be kept, or a later selection would work on a
    // half-read project.
    QVERIFY(!project.isLoaded());
}

void TestReportEngine::missingLayoutFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("NONE.rav"));
    ReportProject project;
    project.setProjectFile(file);
    // The file does not exist yet. Selecting a report throws here, whereas an unknown report in a
    // readable file below gives false.
    QVERIFY_THROWS_EXCEPTION(LayoutError, project.selectReport(QStringLiteral("A")));
    // The next selection reads the file again: it now exists.
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("<reportproject><report name=\"A\"/></reportproject>");
    out.close();
    // The name is found in another letter case, as when checking for reports defined twice.
    QVERIFY(project.selectReport(QStringLiteral("a")));
    QVERIFY(!project.selectReport(QStringLiteral("B")));
}

void TestReportEngine::unwritableDestinations_data()
{
    QTest::addColumn<QString>("file");
    // The first three rows name a folder that does not exist, one for each format, so every writer
    // has to report the failure itself. The last fails because of its type, whatever the folder
    // allows.
    QTest::newRow("pdf, no folder") << QStringLiteral("/nonexistent-folder/x.pdf");
    QTest::newRow("html, no folder") << QStringLiteral("/nonexistent-folder/x.html");
    QTest::newRow("snapshot, no folder") << QStringLiteral("/nonexistent-folder/x.ndr");
    QTest::newRow("unknown type") << QStringLiteral("/tmp/x.doc");
}

void TestReportEngine::unwritableDestinations()
{
    QFETCH(QString, file);
    Fixture f;
    const Document doc = f.buildSales(1);
    try {
        // The format follows from the ending of the file name, which is why one call can reach all
        // the writers.
        ReportSystem::writeFile(doc, file);
        QFAIL("no error");
    } catch (const OutputError &e) {
        // The same words and the full path are expected in all four cases, whichever step failed.
        QVERIFY2(e.message().contains(QStringLiteral("\"%1\" cannot be written").arg(file)), qPrintable(e.message()));
    }
}

void TestReportEngine::printerThatRefusesTheJob()
{
    Fixture f;
    const Document doc = f.buildSales(1);
    QPrinter printer(QPrinter::HighResolution);
    // Printing into a PDF file takes the place of a real device, so the test runs on a machine
    // without printers. A file in a missing folder then makes the printer refuse to start.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QStringLiteral("/nonexistent-folder/printed.pdf"));
    try {
        doc.print(printer);
        QFAIL("no error");
    } catch (const OutputError &e) {
        QCOMPARE(e.message(), QStringLiteral("The printer \"/nonexistent-folder/printed.pdf\" refused the job."));
    }
    // The same printer with a file it can write prints every page.
    const QString file = f.dir.filePath(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(file);
    QList<int> pages;
    // The callback is told the number of each page, counted from 1, and not the index from 0 that
    // pageTexts() takes.
    doc.print(printer, [&pages](int page) { pages << page; });
    QCOMPARE(pages, QList<int>{1});
    QCOMPARE(testsupport::PdfPages(file).size(), 1);
}

void TestReportEngine::missingViewOrColumn()
{
    Fixture f;
    // No view is registered in this test so far, so the name Sales cannot be found. This line
    // makes sure that an exception comes, and the second attempt below looks at its text.
    QVERIFY_THROWS_EXCEPTION(core::Exception, f.build(QStringLiteral("Report_Sales")));
    try {
        f.build(QStringLiteral("Report_Sales"));
    } catch (const core::Exception &e) {
        QVERIFY2(e.message().contains(QStringLiteral("there is no data view \"Sales\"")), qPrintable(e.message()));
        // The report is named as well, since the same view can be used by several of them.
        QVERIFY(e.message().contains(QStringLiteral("Report_Sales")));
    }
    // This table has the right name but no item column, so the view is found and the failure comes
    // from the column.
    auto wrong = testsupport::literalTable(QStringLiteral("region:S20;amount:C"), {QStringLiteral("East|1")},
                                           QStringLiteral("Sales"));
    DataSetView view(QStringLiteral("Sales"), *wrong);
    RegisteredView reg(&view);
    try {
        f.build(QStringLiteral("Report_Sales"));
        QFAIL("no error");
    } catch (const core::Exception &e) {
        QVERIFY2(e.message().contains(QStringLiteral("no column \"item\"")), qPrintable(e.message()));
    }
}

void TestReportEngine::snapshotRoundTrip()
{
    Fixture f;
    // Forty sales for each region give several pages, which the comparison of the second page's
    // image further down needs.
    const Document doc = f.buildSales(40);
    const QString file = f.dir.filePath(QStringLiteral("sales.ndr"));
    doc.writeSnapshot(file);
    const Document back = Document::readSnapshot(file);
    QCOMPARE(back.pageCount(), doc.pageCount());
    QCOMPARE(back.pageSize, doc.pageSize);
    for (int p = 0; p < doc.pageCount(); ++p)
        QCOMPARE(back.pageTexts(p), doc.pageTexts(p));
    // The texts say nothing about lines, boxes, fonts and positions. The image, taken of the page
    // with index 1, covers those too.
    QCOMPARE(back.pageImage(1, 50), doc.pageImage(1, 50));
    // A file that is not a snapshot.
    QFile bad(f.dir.filePath(QStringLiteral("bad.ndr")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("not a snapshot at all, just text");
    bad.close();
    // Reading reports failure with the same exception type as writing, and has to name the file.
    try {
        Document::readSnapshot(bad.fileName());
        QFAIL("no error");
    } catch (const OutputError &e) {
        QVERIFY(e.message().contains(bad.fileName()));
        QVERIFY(e.message().contains(QStringLiteral("damaged")));
    }
}

void TestReportEngine::noValueIsCutOff_data()
{
    QTest::addColumn<QString>("value");
    // The values go from one that fits easily to one that fits neither on a single line nor in the
    // memo's usual height. The word without blanks leaves no gap to wrap at, and the double blank
    // in the postal code must not be lost from the single line.
    QTest::newRow("short") << "9863";
    QTest::newRow("postal code and country") << "98639-1234  United States of America";
    QTest::newRow("one long word") << "Supercalifragilisticexpialidocious-Nursery-Supplies";
    QTest::newRow("many lines for the memo") << "one two three four five six seven eight nine ten eleven twelve "
                                                "thirteen fourteen fifteen sixteen seventeen eighteen";
}

void TestReportEngine::noValueIsCutOff()
{
    QFETCH(QString, value);
    auto values = testsupport::literalTable(QStringLiteral("value:S200"), {value}, QStringLiteral("Values"));
    // No parameter is passed below, so the third item of the layout, which depends on one, is not
    // drawn. Its text would otherwise be taken for a part of the memo.
    DataSetView view(QStringLiteral("Values"), *values);
    RegisteredView reg(&view);
    auto project = LayoutProject::parse(fitLayout, QStringLiteral("fit.rav"));
    const Document doc = ReportBuilder(*project->find(QStringLiteral("Report_Fit")), {}).build();
    QCOMPARE(doc.pageCount(), 1);
    // Font widths are measured at MeasureDpi, while the rectangles are in points. Dividing by this
    // factor brings a width into points before the two are compared.
    constexpr double toMeasure = Document::MeasureDpi / 72.0;
    QString memo;
    double memoBottom = 0;
    for (const DrawOp &op : doc.pages[0].ops) {
        if (op.kind != DrawOp::Text)
            continue;
        // Measured with the font stored for this operation and on the document's own measuring
        // device, so that the width is the one it was laid out with and not that of a screen.
        const double width =
            QFontMetricsF(doc.fonts.at(op.font), Document::measureDevice()).horizontalAdvance(op.text) / toMeasure;
        // Every text, the single line and each memo line, inside its item.
        QVERIFY2(width <= op.rect.width() + 0.01, qPrintable(op.text));
        // The memo starts at 36 + 2 * 72 = 180 points and the single-line text at 36, so the limit
        // of 143 separates them. The memo arrives as one operation for each line, which are put
        // together again here.
        if (op.rect.left() > 2 * 72 - 1) {
            memo += op.text;
            memoBottom = std::max(memoBottom, op.rect.bottom());
        } else {
            // The single-line text has to arrive whole, neither wrapped nor shortened, however
            // long the value is.
            QCOMPARE(op.text, value);
        }
    }
    // The memo shows every character of the value within its own height.
    QCOMPARE(memo.remove(QLatin1Char(' ')), QString(value).remove(QLatin1Char(' ')));
    // The top margin of 36 points and the memo's 24.48 give a lower edge of 60.48, with half a
    // point allowed for rounding. The memo may not grow, so a long value has to fit above that.
    QVERIFY(memoBottom <= 36 + 0.34 * 72 + 0.5);
}

void TestReportEngine::itemsDrawnOnlyWhereTheirConditionHolds()
{
    auto values = testsupport::literalTable(QStringLiteral("value:S20"), {QStringLiteral("a")}, QStringLiteral("Values"));
    DataSetView view(QStringLiteral("Values"), *values);
    RegisteredView reg(&view);
    auto project = LayoutProject::parse(fitLayout, QStringLiteral("fit.rav"));
    // A reference into the project, which therefore has to live as long as the function below is
    // used.
    const ReportLayout &layout = *project->find(QStringLiteral("Report_Fit"));
    // Builds the report anew for each set of parameters over the same row, so the parameter alone
    // decides about the difference.
    const auto texts = [&layout](const QMap<QString, QString> &params) {
        return ReportBuilder(layout, params).build().pageTexts(0);
    };
    QVERIFY(texts({{QStringLiteral("Show"), QStringLiteral("yes")}}).contains(QStringLiteral("shown a")));
    QVERIFY(!texts({{QStringLiteral("Show"), QStringLiteral("no")}}).contains(QStringLiteral("shown a")));
    // A parameter that was not given counts as not equal and is no error.
    QVERIFY(!texts({}).contains(QStringLiteral("shown a")));
}

void TestReportEngine::aRowKeptTogetherWithItsDetails()
{
    // Plants with 1 to 7 properties: wherever the page breaks fall, a
    // plant's name and all its properties share a page.
    QStringList plants, properties;
    // Plant 8, for example, has 8 % 7 = 1 and so the two properties 8.0 and 8.1. The tallest plant
    // has seven, which makes 0.3 + 7 * 0.25 = 2.05 inches, so each one fits on a page and can be
    // kept together.
    for (int p = 0; p < 80; ++p) {
        plants << QStringLiteral("%1|plant %1").arg(p);
        for (int i = 0; i <= p % 7; ++i)
            properties << QStringLiteral("%1|zone %1.%2|%2").arg(p).arg(i);
    }
    auto plantRows = testsupport::literalTable(QStringLiteral("plant:I;name:S20"), plants, QStringLiteral("Plants"));
    auto propertyRows = testsupport::literalTable(QStringLiteral("plant:I;name:S20;value:S20"), properties,
                                                  QStringLiteral("Properties"));
    DataSetView plantView(QStringLiteral("Plants"), *plantRows);
    DataSetView propertyView(QStringLiteral("Properties"), *propertyRows);
    // Both views are registered, since the inner block looks up the properties of each plant while
    // the outer one is being laid out.
    RegisteredView plantsShown(&plantView);
    RegisteredView propertiesShown(&propertyView);
    auto project = LayoutProject::parse(fitLayout, QStringLiteral("fit.rav"));
    const Document doc = ReportBuilder(*project->find(QStringLiteral("Report_Plants")), {}).build();
    // The rows add up to more than 100 inches, so many plants meet the end of a page.
    QVERIFY(doc.pageCount() >= 3);
    for (int p = 0; p < 80; ++p) {
        int page = -1;
        // The search stops at the first page with the plant's name. Whole entries are compared, so
        // "plant 1" is not found in "plant 10".
        for (int i = 0; i < doc.pageCount() && page < 0; ++i)
            if (doc.pageTexts(i).contains(QStringLiteral("plant %1").arg(p)))
                page = i;
        QVERIFY(page >= 0);
        // The properties must be on that same page. One that was printed on the next page fails
        // here, and so does one that was lost in the move.
        for (int i = 0; i <= p % 7; ++i)
            QVERIFY2(doc.pageTexts(page).contains(QStringLiteral("zone %1.%2: %2").arg(p).arg(i)),
                     qPrintable(QStringLiteral("plant %1 property %2").arg(p).arg(i)));
    }
    // One page footer a page: nothing of a row moved on stayed behind.
    for (int i = 0; i < doc.pageCount(); ++i)
        QCOMPARE(doc.pageTexts(i).filter(QStringLiteral("Page ")).size(), 1);
}

// Creates the application object before the tests run, which measuring fonts and printing depend
// on.
QTEST_MAIN(TestReportEngine)
#include "tst_engine.moc"
