// Counts remaining of a plant against real embedded databases in both data
// stores: per class the plants in inventory, those other orders request and
// those the order on screen takes (its saved requests skipped, a line being
// edited counted with its new values only), with the grade and age columns
// shown only when a class has one; and the count information window opened
// with a line's plant: its caption, the line's class on money green, a
// negative remainder in red, title clicks sorting both ways.
//
// With VERDANTA_SHOTS naming a folder, the window is also saved there as
// countinformation.png.
#include "promotionfixture.h"
#include "promotiontests.h"
#include "plants/plantsfixture.h"

#include "global/applicationglobal.h"
#include "global/localeformats.h"
#include "inventory/datamodule_plantcountremain.h"
#include "inventory/windows/form_ordercountinformation.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/field.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbsearchedit.h"
#include "support/gridinput.h"
#include "support/modalwindow.h"

#include <QDir>
#include <QPushButton>
#include <QtTest>

using namespace promotiontests;
using Line = OrderOnScreenCounts::Line;

namespace {

// Orders 11 and 12 of one customer; order 11 requests 4 of "1 Gal" from
// "North" and 2 of "9 Gal" (a class with no inventory), order 12 (the one
// on screen in the cases) requests 3 of "1 Gal" from "North".
QStringList Requests()
{
    const QString request = "insert into plant_request (plant_key, cstmr_ord_key, cstmr_ord_det_item, plant_req_size, "
                            "plant_req_source_region, plant_req_grade, plant_req_age, plant_req_count) "
                            "values (%1, %2, '%3', '%4', 'North', '', '', %5)";
    return {"insert into customer (cstmr_key, cstmr_last_name) values (1, 'Fern')",
            "insert into customer_order (cstmr_key, cstmr_ord_key) values (1, 11)",
            "insert into customer_order (cstmr_key, cstmr_ord_key) values (1, 12)",
            request.arg(1).arg(11).arg("P-1").arg("1 Gal").arg(4),
            request.arg(1).arg(11).arg("P-2").arg("9 Gal").arg(2),
            request.arg(1).arg(12).arg("P-1").arg("1 Gal").arg(3),
            request.arg(2).arg(11).arg("P-3").arg("1 Gal").arg(50)};
}

Line OneGallon(const QString &item, qint64 count)
{
    return {item, 1, "1 Gal", "North", "", "", count};
}

// The table's rows in class order: "size|region|grade|age|actual|requested|remain".
QStringList Table()
{
    dataset::ClientDataSet &m = DataModule_PLANTCOUNTREMAIN->kbmMemTable_PlantCountRemainMaster;
    QStringList out;
    for (m.first(); !m.eof(); m.next()) {
        QStringList values;
        for (const char *field : {"pcr_size", "pcr_source_region", "pcr_grade", "pcr_age", "pcr_actual_count",
                                  "pcr_requested_count", "pcr_remain_count"})
            values << m.fieldByName(QLatin1String(field))->asString();
        out << values.join('|');
    }
    return out;
}

void Shot(QWidget &window, const QString &name)
{
    const QString folder = qEnvironmentVariable("VERDANTA_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    window.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

class CountRemainTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void countsPerClass_data();
    void countsPerClass();
    void gradeAndAgeColumnsFollowTheirContent();
    void windowShowsTheLinesPlantAndSorts();

private:
    plantstests::PlantsFixture m_fixture;
};

void CountRemainTest::initTestCase()
{
    QString reason;
    if (!m_fixture.ready(&reason))
        QSKIP(qPrintable(reason));
    LocaleFormats::FromLocale(QLocale()).Apply();
    // Not a table module: made here as the program makes it at start-up.
    DataModule_PLANTCOUNTREMAIN = new TDataModule_PLANTCOUNTREMAIN;
}

void CountRemainTest::cleanupTestCase()
{
    delete DataModule_PLANTCOUNTREMAIN;
    DataModule_PLANTCOUNTREMAIN = nullptr;
}

void CountRemainTest::cleanup()
{
    if (DataModule_PLANTCOUNTREMAIN)
        DataModule_PLANTCOUNTREMAIN->DataSetClose();
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeMain;
    m_fixture.finish();
}

void CountRemainTest::countsPerClass_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<qlonglong>("skip");
    QTest::addColumn<bool>("onScreen");           // the order on screen passed
    QTest::addColumn<QList<int>>("lineCounts");   // the order's "1 Gal" lines as last put in its counts
    QTest::addColumn<int>("before");              // the edited line's count before the edit; -1: none
    QTest::addColumn<int>("current");             // the edited line's count now; -1: none
    QTest::addColumn<QStringList>("table");
    const QString threeGal = "3 Gal|North|A|2y|5||5";
    const QString nineGal = "9 Gal|North||||2|-2";
    for (bool briefcase : {false, true}) {
        const char *store = briefcase ? "briefcase" : "server";
        // 107 of "1 Gal" in inventory; order 11 asks 4 and order 12 3.
        QTest::addRow("%s: every order's requests", store)
            << briefcase << 0LL << false << QList<int>{} << -1 << -1
            << QStringList{"1 Gal|North|||107|7|100", threeGal, nineGal};
        QTest::addRow("%s: order 12 skipped", store)
            << briefcase << 12LL << false << QList<int>{} << -1 << -1
            << QStringList{"1 Gal|North|||107|4|103", threeGal, nineGal};
        // On screen: order 12's saved line of 3 edited to 5 counts 5, not 8.
        QTest::addRow("%s: a saved line edited from 3 to 5", store)
            << briefcase << 12LL << true << QList<int>{3} << 3 << 5
            << QStringList{"1 Gal|North|||107|9|98", threeGal, nineGal};
        // A new unsaved line of 2 beside the saved 3.
        QTest::addRow("%s: a new line of 2", store)
            << briefcase << 12LL << true << QList<int>{3} << -1 << 2
            << QStringList{"1 Gal|North|||107|9|98", threeGal, nineGal};
        QTest::addRow("%s: the order's lines without an edit", store)
            << briefcase << 12LL << true << QList<int>{3, 6} << -1 << -1
            << QStringList{"1 Gal|North|||107|13|94", threeGal, nineGal};
    }
}

void CountRemainTest::countsPerClass()
{
    QFETCH(bool, briefcase);
    QFETCH(qlonglong, skip);
    QFETCH(bool, onScreen);
    QFETCH(QList<int>, lineCounts);
    QFETCH(int, before);
    QFETCH(int, current);
    QFETCH(QStringList, table);
    m_fixture.prepare(briefcase, Inventory() + Requests());
    OrderOnScreenCounts order;
    for (int i = 0; i < lineCounts.size(); ++i)
        order.lines.push_back(OneGallon(QStringLiteral("P-%1").arg(i + 1), lineCounts.at(i)));
    if (before >= 0)
        order.lineBeforeEdit = OneGallon("P-1", before);
    if (current >= 0)
        order.currentLine = OneGallon(before >= 0 ? "P-1" : "P-9", current);
    // Another plant's line never counts.
    order.lines.push_back({"P-7", 2, "1 Gal", "North", "", "", 1000});
    TDataModule_PLANTCOUNTREMAIN &counts = *DataModule_PLANTCOUNTREMAIN;
    counts.DataSetOpen();
    counts.PopulatePlantCountRemainMaster(skip, 1, onScreen ? &order : nullptr);
    QStringList rows = Table();
    rows.sort();
    QCOMPARE(rows, table);
}

void CountRemainTest::gradeAndAgeColumnsFollowTheirContent()
{
    m_fixture.prepare(false, Inventory() + Requests());
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeOrderCountInformation;
    TDataModule_PLANTCOUNTREMAIN &counts = *DataModule_PLANTCOUNTREMAIN;
    dataset::ClientDataSet &m = counts.kbmMemTable_PlantCountRemainMaster;
    // Plant 2 has neither grades nor ages: both hidden, size and region wider.
    counts.DataSetOpen();
    counts.PopulatePlantCountRemainMaster(0, 2);
    QVERIFY(!counts.EvaluateColumnGradeValues());
    QVERIFY(!counts.EvaluateColumnAgeValues());
    QVERIFY(!m.fieldByName("pcr_grade")->isVisible());
    QVERIFY(!m.fieldByName("pcr_age")->isVisible());
    QCOMPARE(m.fieldByName("pcr_size")->displayWidth(), 30);
    QCOMPARE(m.fieldByName("pcr_source_region")->displayWidth(), 50);
    QCOMPARE(Table(), QStringList{"1 Gal|North|||9|50|-41"});
    counts.DataSetClose();
    // Plant 1's "3 Gal" has both.
    counts.DataSetOpen();
    counts.PopulatePlantCountRemainMaster(0, 1);
    QVERIFY(counts.EvaluateColumnGradeValues());
    QVERIFY(counts.EvaluateColumnAgeValues());
    QVERIFY(m.fieldByName("pcr_grade")->isVisible());
    QCOMPARE(m.fieldByName("pcr_size")->displayWidth(), 20);
    QCOMPARE(m.fieldByName("pcr_source_region")->displayWidth(), 20);
    // Focus on a line's class; a class without a row leaves the position.
    counts.PlaceFocusOnCurrentLineItem(1, "3 Gal", "North", "A", "2y");
    QCOMPARE(m.fieldByName("pcr_size")->asString(), QStringLiteral("3 Gal"));
    counts.PlaceFocusOnCurrentLineItem(1, "5 Gal", "North", "", "");
    QCOMPARE(m.fieldByName("pcr_size")->asString(), QStringLiteral("3 Gal"));
}

void CountRemainTest::windowShowsTheLinesPlantAndSorts()
{
    m_fixture.prepare(false, Inventory() + Requests());
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeOrder;
    CountInformationLine line{1, "Acer rubrum", "9 Gal", "North", "", "", 12, {}};
    line.order.lines.push_back(OneGallon("P-1", 3));
    line.order.currentLine = Line{"P-2", 1, "9 Gal", "North", "", "", 1};
    QStringList sizes, sortedUp, sortedDown;
    QString caption;
    int code = -1;
    QColor own, other, remainColour;
    bool gradeSearch = false;
    int openedOn = -1;
    const bool shown = testsupport::WithModalWindow<TForm_OrderCountInformation>(
        [&] { TForm_OrderCountInformation::Execute(nullptr, line); },
        [&](TForm_OrderCountInformation &w) {
            QCOMPARE(Form_OrderCountInformation, &w);
            caption = w.windowTitle();
            code = ApplicationGlobal::ActiveScreenCode;
            gradeSearch = w.wwIncrementalSearch_Grade->isVisibleTo(&w);
            widgets::DBGrid *grid = w.wwDBGrid_Inventory;
            sizes = testsupport::GridTexts(grid, "pcr_size");
            // Opened on the line's class ("9 Gal", third); once another row
            // is clicked, it shows on money green.
            openedOn = grid->currentIndex().row();
            const int remain = grid->columnOfField("pcr_remain_count");
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualRect(grid->model()->index(0, 0)).center());
            own = grid->model()->index(2, 0).data(Qt::BackgroundRole).value<QBrush>().color();
            other = grid->model()->index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color();
            remainColour = grid->model()->index(2, remain).data(Qt::ForegroundRole).value<QBrush>().color();
            Shot(w, "countinformation");
            testsupport::ClickGridTitle(grid, "pcr_remain_count");
            sortedUp = testsupport::GridTexts(grid, "pcr_remain_count");
            testsupport::ClickGridTitle(grid, "pcr_remain_count");
            sortedDown = testsupport::GridTexts(grid, "pcr_remain_count");
            QTest::mouseClick(w.CloseBtn, Qt::LeftButton);
        });
    QVERIFY2(shown, "no count information window was shown");
    QCOMPARE(caption, QStringLiteral("Plant Count Information for Acer rubrum"));
    QCOMPARE(code, ApplicationGlobal::ScreenCodeOrderCountInformation);
    QCOMPARE(ApplicationGlobal::ActiveScreenCode, ApplicationGlobal::ScreenCodeOrder);
    QCOMPARE(Form_OrderCountInformation, nullptr);
    QVERIFY(gradeSearch);
    QCOMPARE(sizes, (QStringList{"1 Gal", "3 Gal", "9 Gal"}));
    QCOMPARE(openedOn, 2);
    QCOMPARE(own, QColor(0xC0, 0xDC, 0xC0));
    QVERIFY(other != QColor(0xC0, 0xDC, 0xC0));
    // 9 Gal: order 11's 2 and the line's 1 of none: -3, in red.
    QCOMPARE(remainColour, QColor(Qt::red));
    QCOMPARE(sortedUp, (QStringList{"-3", "5", "100"}));
    QCOMPARE(sortedDown, (QStringList{"100", "5", "-3"}));
    QVERIFY(!DataModule_PLANTCOUNTREMAIN->kbmMemTable_PlantCountRemainMaster.isActive());
}

int runCountRemainTests(int argc, char **argv)
{
    CountRemainTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_countremain.moc"
