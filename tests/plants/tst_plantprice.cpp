// Price items and level prices against real embedded databases: the price
// grid's columns for the pick lists and the plant's category, the overlay
// of stored items, item numbers, the write-back of a grid row as one unit
// of work and the money rules of the price cells.
#include "plantsfixture.h"
#include "plantstests.h"

#include "global/applicationglobal.h"
#include "platform/dataset/clientdataset.h"
#include "plants/datamodule_plant.h"
#include "pricing/datamodule_plantprice.h"
#include "pricing/datamodule_plantpricelevel.h"
#include "pricing/datamodule_pricecategory.h"
#include "support/scriptedprompt.h"

#include <QtTest>
#include <algorithm>

using namespace plantstests;
using testsupport::ScriptedPrompt;

namespace {

// Trees: Retail, Wholesale, Contract, Export; Shrubs: Retail2. Plants 1
// Acer rubrum and 2 abcdefg (Trees), 3 Ab (Shrubs), 4 Cornus (no such
// category).
QStringList Store()
{
    // Plant 1 spells its category trees in small letters while the category is stored as Trees.
    // Its grid must still get the four Trees levels, so this row also tests that the category is
    // matched without regard to case.
    return {"insert into price_category values (1, 'Trees')",
            "insert into price_category values (2, 'Shrubs')",
            "insert into price_category_level values (1, 1, 'Retail')",
            "insert into price_category_level values (1, 2, 'Wholesale')",
            "insert into price_category_level values (1, 3, 'Contract')",
            "insert into price_category_level values (1, 4, 'Export')",
            "insert into price_category_level values (2, 1, 'Retail2')",
            "insert into plant (plant_key, plant_latin_name, plant_price_category) values (1, 'Acer rubrum', 'trees')",
            "insert into plant (plant_key, plant_latin_name, plant_price_category) values (2, 'abcdefg', 'Trees')",
            "insert into plant (plant_key, plant_latin_name, plant_price_category) values (3, 'Ab', 'Shrubs')",
            "insert into plant (plant_key, plant_latin_name, plant_price_category) values (4, 'Cornus', 'Gone')"};
}

// "Section:value value ..." rows of the pick lists.
QStringList PickLists(const QStringList &lists)
{
    // Turns one line per list into inserts. "PricePlantSize:S M" gives S with sequence 1 and M
    // with sequence 2 in section PricePlantSize; the numbering starts again with the next list.
    // Values are split at blanks, so one value cannot contain a blank.
    QStringList sql;
    for (const QString &list : lists) {
        const QString section = list.section(QLatin1Char(':'), 0, 0);
        const QStringList values = list.section(QLatin1Char(':'), 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        int sequence = 0;
        for (const QString &value : values)
            sql << QStringLiteral("insert into application_fields (application_section_key, "
                                  "application_field_sequence_key, application_field_key) values ('%1', %2, '%3')")
                       .arg(section)
                       .arg(++sequence)
                       .arg(value);
    }
    return sql;
}

// With these lists the grid has 12 rows: region East or blank, grade A, B or blank, and size S or
// M, so 2 times 3 times 2. There is no age list and hence no age column.
const QStringList SMEastAB = {"PricePlantSize:S M", "PricePlantSourceRegion:East", "PricePlantGrade:A B"};

// The plant price window's view of the plant: modules opened as the window
// opens them, the grid filled.
void OpenGrid(int plantKey)
{
    // The plant must be current before the price datasets open, since they hold the items of that
    // plant, and the datasets must be open before PopulateProxy builds the columns and overlays
    // the stored items.
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodePlantPrice;
    DataModule_PLANT->DataSetOpen();
    QVERIFY(DataModule_PLANT->SetCurrentPlantRecordByPlantKey(plantKey));
    DataModule_PRICECATEGORY->DataSetOpen();
    DataModule_PLANTPRICE->DataSetOpen();
    DataModule_PLANTPRICELEVEL->DataSetOpen();
    DataModule_PLANTPRICE->PopulateProxy();
}

dataset::ClientDataSet &Grid()
{
    // Goes through the global pointer on each call, because prepare and reopen create the module
    // anew and a kept reference would outlive its grid.
    return DataModule_PLANTPRICE->kbmMemTable_PlantPriceProxy;
}

// Every grid row, its columns' texts joined by '|', sorted.
QStringList GridRows()
{
    // Leaves the cursor behind the last row, so a test calls GoToRow before it edits. The item
    // number is the last column: a row that has no item yet ends with '|'.
    dataset::ClientDataSet &grid = Grid();
    QStringList rows;
    for (grid.first(); !grid.eof(); grid.next()) {
        QStringList values;
        for (const auto &field : grid.fields())
            values << field->asString();
        rows << values.join(QLatin1Char('|'));
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Moves to the row of these class values (in the grid's key order).
void GoToRow(const QVariantList &keys)
{
    // The values must follow the field order of KeyFieldText, which for SMEastAB is region, grade,
    // size. A blank class is passed as an empty text.
    QVERIFY(Grid().locate(DataModule_PLANTPRICE->KeyFieldText(), keys));
}

// Types into the current row's price cells ("" empties one) and posts.
void PostPrices(const QStringList &prices)
{
    // Cells beyond the given prices stay as they are: with {"", "4"} the first is emptied, the
    // second set and the others kept. Post is what writes the row to the store, so a refusal by
    // the store is raised from here.
    dataset::ClientDataSet &grid = Grid();
    grid.edit();
    for (int i = 0; i < prices.size(); ++i)
        grid.fieldByName(QStringLiteral("proxy_price%1").arg(i))->setAsString(prices.at(i));
    grid.post();
}

// Reading closes the datasets of the table modules, so a test does its work on the grid first or
// opens it again afterwards. The classes read region, grade, age, size: East, A and S without an
// age give East|A||S.
QStringList StoredItems(PlantsFixture &fixture)
{
    return fixture.rows("PLANT_PRICE", {"plant_key", "plant_prc_item", "plant_prc_source_region",
                                        "plant_prc_grade", "plant_prc_age", "plant_prc_size"});
}

QStringList StoredPrices(PlantsFixture &fixture)
{
    return fixture.rows("PLANT_PRICE_LEVEL", {"plant_key", "plant_prc_item", "plant_prc_level", "plant_prc_price"});
}

} // namespace

class PlantPriceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void gridColumns_data();
    void gridColumns();
    void overlay_data();
    void overlay();
    void itemNumbers_data();
    void itemNumbers();
    void writeBackSurvivesRestart_data();
    void writeBackSurvivesRestart();
    void refusedWriteBackChangesNothing_data();
    void refusedWriteBackChangesNothing();
    void priceCells_data();
    void priceCells();
    void lookups();
    void closingWithAnUnpostedEdit();

private:
    PlantsFixture m_fixture;
};

void PlantPriceTest::initTestCase()
{
    QString reason;
    if (!m_fixture.ready(&reason))
        QSKIP(qPrintable(reason));
}

void PlantPriceTest::cleanup()
{
    m_fixture.finish();
}

// The row counts follow one rule: regions, grades and ages each gain a blank choice beside their
// values, sizes do not. A list without values gives no column. fixed counts the class columns that
// stand before the prices.
void PlantPriceTest::gridColumns_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<QStringList>("lists");
    QTest::addColumn<int>("plant");
    QTest::addColumn<QStringList>("columns");   // field:caption
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("fixed");

    QTest::newRow("sizes, regions and grades, no ages")
        << false << SMEastAB << 1
        << QStringList{"proxy_source_region:Source Region", "proxy_grade:Grade", "proxy_size:Size",
                       "proxy_price0:Retail", "proxy_price1:Wholesale", "proxy_price2:Contract",
                       "proxy_price3:Export", "proxy_item:proxy_item"}
        << 12 << 3;
    QTest::newRow("all four lists")
        << true << QStringList{"PricePlantSize:S", "PricePlantSourceRegion:East", "PricePlantGrade:A",
                               "PricePlantAge:1yr 2yr"}
        << 1
        << QStringList{"proxy_source_region:Source Region", "proxy_grade:Grade", "proxy_age:Age", "proxy_size:Size",
                       "proxy_price0:Retail", "proxy_price1:Wholesale", "proxy_price2:Contract",
                       "proxy_price3:Export", "proxy_item:proxy_item"}
        << 2 * 2 * 3 << 4;
    // Two regions and the blank one would give three rows, but with no size the product is 3 times
    // 0. The region column and the prices are still made.
    QTest::newRow("no sizes: no rows") << false << QStringList{"PricePlantSourceRegion:East West"} << 1
                                       << QStringList{"proxy_source_region:Source Region", "proxy_price0:Retail",
                                                      "proxy_price1:Wholesale", "proxy_price2:Contract",
                                                      "proxy_price3:Export", "proxy_item:proxy_item"}
                                       << 0 << 1;
    QTest::newRow("only sizes, a category of one level")
        << true << QStringList{"PricePlantSize:S M L"} << 3
        << QStringList{"proxy_size:Size", "proxy_price0:Retail2", "proxy_item:proxy_item"} << 3 << 1;
    QTest::newRow("a category that does not exist: no price columns")
        << false << QStringList{"PricePlantSize:S"} << 4 << QStringList{"proxy_size:Size", "proxy_item:proxy_item"}
        << 1 << 1;
}

void PlantPriceTest::gridColumns()
{
    QFETCH(bool, briefcase);
    QFETCH(QStringList, lists);
    QFETCH(int, plant);
    QFETCH(QStringList, columns);
    QFETCH(int, rowCount);
    QFETCH(int, fixed);
    m_fixture.prepare(briefcase, Store() + PickLists(lists));
    OpenGrid(plant);
    QStringList shown;
    for (const auto &field : Grid().fields())
        shown << field->fieldName() + QLatin1Char(':') + field->displayLabel();
    QCOMPARE(shown, columns);
    QCOMPARE(Grid().recordCount(), rowCount);
    QCOMPARE(DataModule_PLANTPRICE->GetFixedColumnCount(), fixed);
    QVERIFY(!Grid().fieldByName("proxy_item")->isVisible());
    // The class columns take no typing; the prices do.
    QVERIFY(Grid().fields().front()->isReadOnly() == (fixed > 0));
    // One more than the class columns is the hidden item column. With category Gone there are 2
    // columns and 1 of them is fixed, so there is no proxy_price0 to look up and the check is
    // passed over.
    if (columns.size() > fixed + 1)
        QVERIFY(!Grid().fieldByName("proxy_price0")->isReadOnly());
}

void PlantPriceTest::overlay_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<QStringList>("stored");     // item rows, then level rows
    QTest::addColumn<QStringList>("expected");   // grid rows (region|grade|size|4 prices|item) that carry an item

    const QString item = "insert into plant_price values (1, '%1', '%2', '%3', '%4', '%5')";   // item, region, size, grade, age
    const QString price = "insert into plant_price_level values (1, '%1', '%2', %3)";
    // east, s and a are stored in small letters but must land on the row East, A, S of the lists.
    // The Wholesale level without a price shows as an empty cell.
    QTest::newRow("letter case of the classes does not matter")
        << false
        << QStringList{item.arg("Acer00001", "east", "s", "a", ""), price.arg("Acer00001", "Retail", "12.5"),
                       price.arg("Acer00001", "Wholesale", "null")}
        << QStringList{"East|A|S|12.5||||Acer00001"};
    QTest::newRow("an item off the lists gets its own row")
        << true << QStringList{item.arg("Acer00002", "North", "XL", "", ""), price.arg("Acer00002", "Export", "3")}
        << QStringList{"North||XL||||3|Acer00002"};
    QTest::newRow("a level the category lacks is not shown")
        << false
        << QStringList{item.arg("Acer00003", "", "M", "B", ""), price.arg("Acer00003", "Retail2", "9"),
                       price.arg("Acer00003", "Contract", "1.2345")}
        << QStringList{"|B|M|||1.2345||Acer00003"};
    // The lists name no ages, so 1yr and 2yr cannot be told apart in the grid. Both items land on
    // the row with blank region, blank grade and S: Retail 1 comes from the first, Wholesale 2
    // from the second, and the row carries the number of the second.
    QTest::newRow("items differing only in a class without column share a row")
        << true
        << QStringList{item.arg("Acer00004", "", "S", "", "1yr"), item.arg("Acer00005", "", "S", "", "2yr"),
                       price.arg("Acer00004", "Retail", "1"), price.arg("Acer00005", "Wholesale", "2")}
        << QStringList{"||S|1|2|||Acer00005"};
}

void PlantPriceTest::overlay()
{
    QFETCH(bool, briefcase);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, expected);
    m_fixture.prepare(briefcase, Store() + PickLists(SMEastAB) + stored);
    OpenGrid(1);
    QStringList withItem;
    for (const QString &row : GridRows())
        if (!row.endsWith(QLatin1Char('|')))
            withItem << row;
    QCOMPARE(withItem, expected);
}

void PlantPriceTest::itemNumbers_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<QStringList>("counters");   // rows of auto_increment
    QTest::addColumn<QList<int>>("plants");      // posted in this order, each on its first row
    QTest::addColumn<QStringList>("expected");   // plant|item

    // There is no counter for Acer yet, so numbering starts at 1, padded to five digits:
    // Acer00001.
    QTest::newRow("first use of a prefix") << false << QStringList{} << QList<int>{1}
                                           << QStringList{"1|Acer00001"};
    // The counter is stored under ABCD and stands at 7. The plant abcdefg uses it, yet its number
    // keeps the first four letters as the plant has them: abcd00007.
    QTest::newRow("prefixes differing in case share a counter, keep their letters")
        << true << QStringList{"insert into auto_increment values ('PLANT_PRICEABCD', 7)"} << QList<int>{2}
        << QStringList{"2|abcd00007"};
    QTest::newRow("a name shorter than four letters") << false << QStringList{} << QList<int>{3}
                                                      << QStringList{"3|Ab00001"};
    // Five digits are a minimum width: 123456 has six and is not cut.
    QTest::newRow("past five digits") << true
                                      << QStringList{"insert into auto_increment values ('PLANT_PRICEAcer', 123456)"}
                                      << QList<int>{1} << QStringList{"1|Acer123456"};
}

void PlantPriceTest::itemNumbers()
{
    QFETCH(bool, briefcase);
    QFETCH(QStringList, counters);
    QFETCH(QList<int>, plants);
    QFETCH(QStringList, expected);
    m_fixture.prepare(briefcase, Store() + PickLists({"PricePlantSize:S"}) + counters);
    for (int plant : plants) {
        OpenGrid(plant);
        Grid().first();
        PostPrices({"1"});
        // The first post gives the row its number; the second finds it in proxy_item and must not
        // draw another.
        const QString number = Grid().fieldByName("proxy_item")->asString();
        // Posting again rewrites the prices under the same number.
        PostPrices({"2"});
        QCOMPARE(Grid().fieldByName("proxy_item")->asString(), number);
    }
    QCOMPARE(m_fixture.rows("PLANT_PRICE", {"plant_key", "plant_prc_item"}), expected);
}

void PlantPriceTest::writeBackSurvivesRestart_data()
{
    AddDataStoreRows();
}

void PlantPriceTest::writeBackSurvivesRestart()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, Store() + PickLists(SMEastAB));
    OpenGrid(1);
    GoToRow({"East", "A", "S"});
    PostPrices({"12.5", "", "0", "7.125"});
    // The row of blank region and blank grade, size M. It belongs to the same plant, so its number
    // is the next one of the Acer counter, Acer00002.
    GoToRow({"", "", "M"});
    PostPrices({"3"});
    QCOMPARE(StoredItems(m_fixture), (QStringList{"1|Acer00001|East|A||S", "1|Acer00002||||M"}));
    // An empty cell is no price: no row; a 0 is a price.
    QCOMPARE(StoredPrices(m_fixture), (QStringList{"1|Acer00001|Contract|0", "1|Acer00001|Export|7.125",
                                                   "1|Acer00001|Retail|12.5", "1|Acer00002|Retail|3"}));

    m_fixture.reopen();
    OpenGrid(1);
    QVERIFY(GridRows().contains("East|A|S|12.5||0|7.125|Acer00001"));
    QVERIFY(GridRows().contains("||M|3||||Acer00002"));
    // Emptying a cell takes the price away.
    GoToRow({"East", "A", "S"});
    PostPrices({"", "4"});
    // Retail keeps its level row with no price in it, whereas a cell that was not filled before
    // has no row at all. Contract and Export were not typed again and keep their values.
    QCOMPARE(StoredPrices(m_fixture), (QStringList{"1|Acer00001|Contract|0", "1|Acer00001|Export|7.125",
                                                   "1|Acer00001|Retail|", "1|Acer00001|Wholesale|4",
                                                   "1|Acer00002|Retail|3"}));
    QCOMPARE(StoredItems(m_fixture).size(), 2);
}

void PlantPriceTest::refusedWriteBackChangesNothing_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QString>("error");   // the start of the message

    // The server refuses the third level price after the item and two
    // prices were written.
    QTest::newRow("server refuses a level price mid-way")
        << false
        << QStringList{"alter table plant_price_level add constraint ck_test_price check (plant_prc_price < 5000)"}
        << "";
    // The counter gives a number an item of the plant already has.
    const QStringList taken = {"insert into plant_price values (1, 'Acer00001', 'North', 'XL', '', '')",
                               "insert into plant_price_level values (1, 'Acer00001', 'Retail', 1)"};
    // With no counter for Acer the next number is Acer00001, which the North item holds, so the
    // insert of the item itself is refused before a level price is reached.
    QTest::newRow("item number taken, server") << false << taken << "";
    QTest::newRow("item number taken, briefcase") << true << taken << "Key violation";
}

void PlantPriceTest::refusedWriteBackChangesNothing()
{
    QFETCH(bool, briefcase);
    QFETCH(QStringList, extra);
    QFETCH(QString, error);
    m_fixture.prepare(briefcase, Store() + PickLists(SMEastAB) + extra);
    const QStringList items = StoredItems(m_fixture);
    const QStringList prices = StoredPrices(m_fixture);
    OpenGrid(1);
    GoToRow({"East", "A", "S"});
    // 6000 breaks the added limit of 5000 on the third price, Contract; 1 and 2 come before it and
    // 4 after it. In the rows with a taken number the prices play no part.
    const QString message = ErrorOf([] { PostPrices({"1", "2", "6000", "4"}); });
    QVERIFY(!message.isEmpty());
    QVERIFY2(message.startsWith(error), qPrintable(message));
    // The grid keeps what the user typed, without an item.
    GoToRow({"East", "A", "S"});
    QCOMPARE(Grid().state(), dataset::dsBrowse);
    QCOMPARE(Grid().fieldByName("proxy_price2")->asString(), QStringLiteral("6000"));
    QCOMPARE(Grid().fieldByName("proxy_item")->asString(), QString());
    // The item dataset still shows the plant's items.
    QCOMPARE(DataModule_PLANTPRICE->ClientDataSet_PlantPrice.recordCount(), items.size());
    QCOMPARE(StoredItems(m_fixture), items);
    QCOMPARE(StoredPrices(m_fixture), prices);
    // Nothing half-written waits in memory either.
    m_fixture.reopen();
    QCOMPARE(StoredItems(m_fixture), items);
    QCOMPARE(StoredPrices(m_fixture), prices);
}

void PlantPriceTest::priceCells_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");   // the stored price, or the message
    QTest::addColumn<bool>("refused");

    QTest::newRow("two decimals") << false << "12.34" << "12.34" << false;
    QTest::newRow("four decimals") << true << "0.0001" << "0.0001" << false;
    // 1.23455 lies halfway between 1.2345 and 1.2346, and the tie goes to the even last digit, 6.
    // Simple rounding up would give the same here, so the next row is needed to tell the two
    // apart.
    QTest::newRow("a fifth decimal, tie to even up") << false << "1.23455" << "1.2346" << false;
    // Halfway between 1.2344 and 1.2345 the even digit is 4, so this price goes down.
    QTest::newRow("a fifth decimal, tie to even down") << true << "1.23445" << "1.2344" << false;
    QTest::newRow("a fifth decimal above the tie") << false << "2.00006" << "2.0001" << false;
    QTest::newRow("seven whole digits") << true << "9999999.9999" << "9999999.9999" << false;
    QTest::newRow("eight whole digits") << false << "10000000" << "Retail cannot be more than 9999999.9999."
                                        << true;
    QTest::newRow("negative") << true << "-0.01" << "Retail cannot be negative." << true;
    QTest::newRow("zero is a price") << false << "0" << "0" << false;
}

void PlantPriceTest::priceCells()
{
    QFETCH(bool, briefcase);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(bool, refused);
    m_fixture.prepare(briefcase, Store() + PickLists({"PricePlantSize:S"}));
    OpenGrid(1);
    Grid().first();
    Grid().edit();
    // The range is checked when the cell is set, not when the row is posted, so a refused value
    // raises here and the row is cancelled.
    const QString message = ErrorOf([&] { Grid().fieldByName("proxy_price0")->setAsString(typed); });
    if (refused) {
        QCOMPARE(message, stored);
        Grid().cancel();
        QCOMPARE(StoredPrices(m_fixture), QStringList{});
        return;
    }
    QCOMPARE(message, QString());
    Grid().post();
    QCOMPARE(StoredPrices(m_fixture), QStringList{"1|Acer00001|Retail|" + stored});
}

void PlantPriceTest::lookups()
{
    m_fixture.prepare(true, Store() + QStringList{
                                "insert into plant_price values (1, 'Acer00001', 'East', 'S', 'A', '')",
                                "insert into plant_price values (2, 'abcd00002', '', 'M', '', '1yr')"});
    DataModule_PLANT->DataSetOpen();
    QVERIFY(DataModule_PLANT->SetCurrentPlantRecordByPlantKey(1));
    DataModule_PLANTPRICE->DataSetOpen();
    TDataModule_PLANTPRICE &prices = *DataModule_PLANTPRICE;
    // The result is the key of the plant that owns the item, 2 for abcd00002; its category Trees
    // has key 1. The number is matched without regard to letter case.
    QCOMPARE(prices.PlantCategoryFromItemNumber("ABCD00002"), 2);
    QCOMPARE(prices.PlantCategoryFromItemNumber("none"), 0);
    // Back on the current plant's items.
    QCOMPARE(prices.ClientDataSet_PlantPrice.recordCount(), 1);
    QCOMPARE(prices.SearchForItemByGivenComponents("S", "East", "A", ""), QStringLiteral("Acer00001"));
    // Here letter case counts, unlike in the grid overlay: a does not match the stored A.
    QCOMPARE(prices.SearchForItemByGivenComponents("S", "East", "a", ""), QString());
    // The description is the latin name followed by region, grade and size with a blank between
    // them. Leaving out the grade gives no match.
    QCOMPARE(prices.SearchForItemByDescription("Acer rubrum East A S"), QStringLiteral("Acer00001"));
    QCOMPARE(prices.SearchForItemByDescription("Acer rubrum East S"), QString());
}

void PlantPriceTest::closingWithAnUnpostedEdit()
{
    m_fixture.prepare(false, Store() + PickLists({"PricePlantSize:S"}));
    OpenGrid(1);
    Grid().first();
    Grid().edit();
    Grid().fieldByName("proxy_price0")->setAsString("5");
    ScriptedPrompt prompt;
    prompt.answer(false);
    QVERIFY(!DataModule_PLANTPRICE->EvaluateFormClose());
    QCOMPARE(Grid().state(), dataset::dsEdit);
    prompt.answer(true);
    QVERIFY(DataModule_PLANTPRICE->EvaluateFormClose());
    QCOMPARE(Grid().state(), dataset::dsBrowse);
    QCOMPARE(prompt.texts(), (QStringList{"Are you sure you want to close without posting data entry?",
                                          "Are you sure you want to close without posting data entry?"}));
    QCOMPARE(StoredPrices(m_fixture), QStringList{});
}

int runPlantPriceTests(int argc, char **argv)
{
    PlantPriceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_plantprice.moc"
