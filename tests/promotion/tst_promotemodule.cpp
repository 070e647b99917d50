// Promotion against real embedded databases in server mode and briefcase
// mode: plants of an inventory row moved into the rows of their classes
// (merged, made, given back to the row itself, the row deleted when
// emptied), the class summary following by class whatever its sort, the
// whole move undone when any step is refused, and the rules of a class.
#include "promotionfixture.h"
#include "promotiontests.h"
#include "plants/plantsfixture.h"
#include "tablemodules/fakewindow.h"

#include "data/datamodule_database.h"
#include "inventory/datamodule_plantinventory.h"
#include "inventory/datamodule_plantinventorypromote.h"
#include "platform/core/exception.h"
#include "platform/dataset/clientdataset.h"
#include "support/scriptedprompt.h"

#include <QtTest>

using namespace promotiontests;
using plantstests::AddDataStoreRows;
using plantstests::ErrorOf;
using testsupport::ScriptedPrompt;

namespace {

// Shares its name with the fixture's Classes, which turns a list into SQL. The argument tells them
// apart: Classes() is the open dataset, Classes({...}) is test data.
dataset::ClientDataSet &Classes()
{
    return DataModule_PLANTINVENTORYPROMOTE->ClientDataSet_PlantInventoryPromote;
}

// The summary's rows sorted; the summary (and so the class the inventory
// dataset shows) back on its row.
QStringList SortedSummary()
{
    dataset::ClientDataSet &summary = DataModule_PLANTINVENTORY->ClientDataSet_PlantInventoryMaster;
    // The bookmark has to be taken before SummaryRows, which moves through the summary. Without
    // the return, later checks on the inventory dataset would see the rows of another class.
    const dataset::Bookmark back = summary.getBookmark();
    QStringList rows = inventorytests::SummaryRows();
    summary.gotoBookmark(back);
    // Sorted so that the comparison does not depend on the index the summary is currently using.
    rows.sort();
    return rows;
}

// The class of batch 2 that promotion of a batch 1 row leaves alone.
QString OtherBatchClass()
{
    // No inventory row is of size "9 Gal", so a promotion that took in this class by mistake would
    // show up as an extra inventory row as well as a missing class.
    return Insert({.batch = 2, .count = 3, .size = "9 Gal", .grade = "", .age = ""});
}

} // namespace

// The cases work through the global data modules. Each one prepares the store first and then opens
// the datasets on a row with OpenOnRow, because the opened datasets are meant to show the prepared
// data.
class PromoteModuleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void promotionMovesPlantsIntoTheirClasses_data();
    void promotionMovesPlantsIntoTheirClasses();
    void aRefusalAnywhereMovesNothing_data();
    void aRefusalAnywhereMovesNothing();
    void summaryFindsClassesWhateverItsSort();
    void classRules_data();
    void classRules();
    void classesGuardTheBatchRows_data();
    void classesGuardTheBatchRows();
    void waitingPlantsAreReturnedBeforeTheRowEmpties_data();
    void waitingPlantsAreReturnedBeforeTheRowEmpties();
    void waitingPlantsGuardTheRow_data();
    void waitingPlantsGuardTheRow();

private:
    plantstests::PlantsFixture m_fixture;
};

void PromoteModuleTest::initTestCase()
{
    QString reason;
    if (!m_fixture.ready(&reason))
        QSKIP(qPrintable(reason));
}

void PromoteModuleTest::cleanup()
{
    m_fixture.finish();
}

// The two results count differently. "changed" lists the single rows of batch 1, while "summary"
// adds up a class over batches, dates and beds: "1 Gal" starts there at 107, the 100 of row 1 and
// the 7 of batch 2.
void PromoteModuleTest::promotionMovesPlantsIntoTheirClasses_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<int>("firstCount");       // row 1's count before
    QTest::addColumn<QStringList>("classes");  // count|size|grade|age|date|location
    QTest::addColumn<QStringList>("changed");  // rows of plant 1 batch 1 after: size|region|grade|age|date|location|count
    QTest::addColumn<QStringList>("summary");  // size|region|grade|age|count
    for (bool briefcase : {false, true}) {
        const char *store = briefcase ? "briefcase" : "server";
        // 60 + 40 uses up all 100, so row 1 disappears from the store. The "1 Gal" class stays in
        // the summary because batch 2 still has 7.
        QTest::addRow("%s: two new sizes take the whole row", store)
            << briefcase << 100 << QStringList{"60|5 Gal|||2024-04-01|Bed 1", "40|7 Gal|||2024-04-01|Bed 1"}
            << QStringList{"3 Gal|North|A|2y|2024-04-01|Bed 1|5", "5 Gal|North|||2024-04-01|Bed 1|60",
                           "7 Gal|North|||2024-04-01|Bed 1|40"}
            << QStringList{"1 Gal|North|||7", "3 Gal|North|A|2y|5", "5 Gal|North|||60", "7 Gal|North|||40"};
        // Row 1 keeps 100 - 30 = 70 and row 2 grows to 5 + 30 = 35. No new row is made, and the
        // summary has 70 + 7 = 77 of "1 Gal".
        QTest::addRow("%s: a class like another row of the batch merges into it", store)
            << briefcase << 100 << QStringList{"30|3 Gal|A|2y|2024-04-01|Bed 1"}
            << QStringList{"1 Gal|North|||2024-04-01|Bed 1|70", "3 Gal|North|A|2y|2024-04-01|Bed 1|35"}
            << QStringList{"1 Gal|North|||77", "3 Gal|North|A|2y|35"};
        // The 20 are taken from row 1 and come back to it, 100 - 20 + 20, so the count must end
        // where it began, without a second row of the same class.
        QTest::addRow("%s: a class like the row itself gives the plants back", store)
            << briefcase << 100 << QStringList{"20|1 Gal|||2024-04-01|Bed 1"}
            << QStringList{"1 Gal|North|||2024-04-01|Bed 1|100", "3 Gal|North|A|2y|2024-04-01|Bed 1|5"}
            << QStringList{"1 Gal|North|||107", "3 Gal|North|A|2y|5"};
        // Size is compared exactly: "3 gal" does not find the "3 Gal" row, which keeps its 5, and
        // the 30 get a row and a summary line of their own.
        QTest::addRow("%s: letter case makes a class of its own", store)
            << briefcase << 100 << QStringList{"30|3 gal|A|2y|2024-04-01|Bed 1"}
            << QStringList{"1 Gal|North|||2024-04-01|Bed 1|70", "3 Gal|North|A|2y|2024-04-01|Bed 1|5",
                           "3 gal|North|A|2y|2024-04-01|Bed 1|30"}
            << QStringList{"1 Gal|North|||77", "3 Gal|North|A|2y|5", "3 gal|North|A|2y|30"};
        // Date and bed separate the rows but not the summary. Row 1 keeps 100 - 10 - 15 = 75,
        // giving 82 with batch 2, and the three "3 Gal" rows add up to 5 + 10 + 15 = 30.
        QTest::addRow("%s: a later date or another bed makes its own row", store)
            << briefcase << 100 << QStringList{"10|3 Gal|A|2y|2024-05-01|Bed 1", "15|3 Gal|A|2y|2024-04-01|Bed 2"}
            << QStringList{"1 Gal|North|||2024-04-01|Bed 1|75", "3 Gal|North|A|2y|2024-04-01|Bed 1|5",
                           "3 Gal|North|A|2y|2024-04-01|Bed 2|15", "3 Gal|North|A|2y|2024-05-01|Bed 1|10"}
            << QStringList{"1 Gal|North|||82", "3 Gal|North|A|2y|30"};
        // A total of zero is still a promotion: the empty row 1 is deleted and the class gets its
        // row with a count of 0.
        QTest::addRow("%s: classes of none empty a row of none", store)
            << briefcase << 0 << QStringList{"0|5 Gal|||2024-04-01|Bed 1"}
            << QStringList{"3 Gal|North|A|2y|2024-04-01|Bed 1|5", "5 Gal|North|||2024-04-01|Bed 1|0"}
            << QStringList{"1 Gal|North|||7", "3 Gal|North|A|2y|5", "5 Gal|North|||0"};
    }
}

void PromoteModuleTest::promotionMovesPlantsIntoTheirClasses()
{
    QFETCH(bool, briefcase);
    QFETCH(int, firstCount);
    QFETCH(QStringList, classes);
    QFETCH(QStringList, changed);
    QFETCH(QStringList, summary);
    // The classes are written to the store before OpenOnRow, so the promotion dataset reads them
    // like classes saved earlier.
    m_fixture.prepare(briefcase, Inventory(firstCount) + Classes(classes) + QStringList{OtherBatchClass()});
    OpenOnRow(1, 1);
    ScriptedPrompt prompt;
    TDataModule_PLANTINVENTORYPROMOTE &promote = *DataModule_PLANTINVENTORYPROMOTE;
    // The total comes from the open classes themselves, so the amount handed to InventoryPromote
    // agrees with what they add up to.
    const qint64 total = promote.GetAggregateCountValue();
    DataModule_PLANTINVENTORY->InventoryPromote(total);
    // No question: not for the classes, not for an emptied row.
    QCOMPARE(prompt.texts(), QStringList{});
    QCOMPARE(SortedSummary(), summary);
    // A transaction still open here would mean that the move had not been finished, whatever the
    // datasets in memory show.
    QVERIFY(!DataModule_Database->Connection().InTransaction());

    // In the store: batch 1's rows as expected, every other row untouched,
    // the other batch's class kept.
    QStringList expected;
    // InventoryColumns starts with plant and batch, which the data rows leave out because they are
    // 1 and 1 in each case.
    for (const QString &row : changed)
        expected << "1|1|" + row;
    // Row 3, in the other batch, and row 4, of the other plant, must keep their counts even though
    // both are "1 Gal" like the promoted row.
    expected << "1|2|1 Gal|North|||2024-04-01|Bed 1|7" << "2|1|1 Gal|North|||2024-04-01|Bed 1|9";
    expected.sort();
    QCOMPARE(m_fixture.rows("PLANT_INVENTORY", InventoryColumns), expected);
    QCOMPARE(m_fixture.rows("PLANT_INVENTORY_PROMOTE", ClassColumns), QStringList{"1|2|3|9 Gal||"});
    // New rows took fresh keys from the counter.
    const QStringList keys = m_fixture.rows("PLANT_INVENTORY", {"plant_inv_key"});
    // The fixture's own rows have the keys 1 to 4 and the counter stands at 100. A key between
    // them, such as 5, would mean it was made from the highest existing key and not from the
    // counter.
    for (const QString &key : keys)
        QVERIFY2(key.toInt() <= 4 || key.toInt() >= 100, qPrintable(key));
}

void PromoteModuleTest::aRefusalAnywhereMovesNothing_data()
{
    QTest::addColumn<bool>("briefcase");
    // This SQL runs together with the test data, so the obstacle is already in the store when the
    // datasets open and the promotion starts.
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("message");   // a part of the error's text
    // The server refuses the merged row when the unit applies.
    QTest::newRow("server: a check on the merged row")
        << false << "alter table plant_inventory add constraint ck_test_count check (plant_inv_count < 30)"
        << "CK_TEST_COUNT";
    // The counter stands at 100, so a row already holding that key blocks the first new one. That
    // row belongs to plant 2 and so is not among the rows being promoted. Of the two classes only
    // "5 Gal" needs a new row, since "3 Gal" merges into row 2.
    for (bool briefcase : {false, true}) {
        const char *store = briefcase ? "briefcase" : "server";
        // The first new row's key is taken: refused at its post, after the
        // classes went and the row was reduced.
        QTest::addRow("%s: an inventory key collision", store)
            << briefcase << inventorytests::Insert({.key = 100, .plant = 2, .batch = 2, .count = 1, .size = "x"})
            << "Key violation";
    }
}

void PromoteModuleTest::aRefusalAnywhereMovesNothing()
{
    QFETCH(bool, briefcase);
    QFETCH(QString, refusal);
    QFETCH(QString, message);
    // One class merges and the other needs a new row, so both kinds of change are under way in the
    // same move and have to be undone together.
    m_fixture.prepare(briefcase, Inventory() + Classes({"30|3 Gal|A|2y|2024-04-01|Bed 1",
                                                        "40|5 Gal|||2024-04-01|Bed 1"}) + QStringList{refusal});
    // Taken from the store before the module opens anything, to be compared with the same query
    // after the refusal.
    const QStringList inventoryBefore = m_fixture.rows("PLANT_INVENTORY", InventoryColumns, true);
    const QStringList classesBefore = m_fixture.rows("PLANT_INVENTORY_PROMOTE", ClassColumns, true);
    OpenOnRow(1, 1);
    const QStringList summaryBefore = SortedSummary();
    ScriptedPrompt prompt;
    // ErrorOf turns the exception into its text and gives an empty text when nothing is thrown, so
    // a promotion that wrongly succeeds fails on the next line.
    const QString error = ErrorOf([] { DataModule_PLANTINVENTORY->InventoryPromote(70); });
    QVERIFY2(error.contains(message), qPrintable(error));

    // In memory: the classes back, the row as it was and current, the
    // summary unchanged, no transaction left open.
    QCOMPARE(Classes().recordCount(), 2);
    // The aggregate follows the restored classes: 30 + 40 = 70.
    QCOMPARE(DataModule_PLANTINVENTORYPROMOTE->GetAggregateCountValue(), 70);
    const dataset::ClientDataSet &ds = DataModule_PLANTINVENTORY->ClientDataSet_PlantInventory;
    // The position counts as well as the data: the dataset must stand on row 1 again, with its
    // 100, so that the user can correct the classes and retry.
    QCOMPARE(ds.fieldByName("plant_inv_key")->asInteger(), 1);
    QCOMPARE(ds.fieldByName("plant_inv_count")->asInteger(), 100);
    QCOMPARE(SortedSummary(), summaryBefore);
    QVERIFY(!DataModule_Database->Connection().InTransaction());
    // The store as before.
    QCOMPARE(m_fixture.rows("PLANT_INVENTORY", InventoryColumns, true), inventoryBefore);
    QCOMPARE(m_fixture.rows("PLANT_INVENTORY_PROMOTE", ClassColumns, true), classesBefore);
}

void PromoteModuleTest::summaryFindsClassesWhateverItsSort()
{
    m_fixture.prepare(false, Inventory() + Classes({"30|3 Gal|A|2y|2024-04-01|Bed 1"}));
    OpenOnRow(1, 1);
    // The summary sorted by count, descending: the classes are still found
    // by their key.
    dataset::ClientDataSet &summary = DataModule_PLANTINVENTORY->ClientDataSet_PlantInventoryMaster;
    // Under this index the promotion changes the very values that order the rows: "1 Gal" falls
    // from 107 to 77 and "3 Gal" rises from 5 to 35. A search relying on the current sort order
    // would not work for classes.
    summary.setIndexName(TDataModule_PLANTINVENTORY::SortIndexName("plant_inv_count", -1));
    // Puts the summary on the class of row 1 under the new index. The values follow the order
    // plant, size, region, grade, age, and the blank grade and age are passed as empty strings.
    QVERIFY(summary.locate(TDataModule_PLANTINVENTORY::ClassKeyFields(),
                           QVariantList{1, "1 Gal", "North", "", ""}));
    DataModule_PLANTINVENTORY->InventoryPromote(30);
    // Row 1 keeps 70, and the 7 of batch 2 make it 77.
    QCOMPARE(SortedSummary(), (QStringList{"1 Gal|North|||77", "3 Gal|North|A|2y|35"}));
    // Back on the promoted class, its rows shown.
    QCOMPARE(summary.fieldByName("plant_inv_size")->asString(), QStringLiteral("1 Gal"));
    // Rows 1 and 3 are what is left of "1 Gal", both in "Bed 1", so two entries show that the
    // inventory dataset follows the class and not just one batch.
    QCOMPARE(inventorytests::ShownLocations(), (QStringList{"Bed 1", "Bed 1"}));
}

void PromoteModuleTest::classRules_data()
{
    // Whether a window is attached to the module matters to the rules: the same early date is
    // refused with one and accepted without.
    QTest::addColumn<bool>("window");
    // The valid class underneath is 5 of "5 Gal", dated 2024-04-20, in "Bed 1". Each change names
    // only the fields that differ, separated by semicolons.
    QTest::addColumn<QString>("change");   // field=value on top of a valid class
    QTest::addColumn<QString>("error");    // empty: posted
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("stored");   // plant|batch|count|size|grade|age of the new class
    QTest::newRow("blank count") << true << "plant_inv_pro_count=" << "Count cannot be blank."
                                 << "plant_inv_pro_count" << "";
    // The value is two spaces, not an empty text, so it is really stored in the field and the rule
    // has to treat blanks as nothing.
    QTest::newRow("blank size") << true << "plant_inv_pro_size=  " << "Size cannot be blank."
                                << "plant_inv_pro_size" << "";
    QTest::newRow("blank date planted") << true << "plant_inv_pro_date_plant=" << "Date Planted cannot be blank."
                                        << "plant_inv_pro_date_plant" << "";
    QTest::newRow("blank location") << true << "plant_inv_pro_location=" << "Location cannot be blank."
                                    << "plant_inv_pro_location" << "";
    // No window is attached here, so the message is checked but no focused field is expected.
    QTest::newRow("negative count") << false << "plant_inv_pro_count=-1" << "Count cannot be negative."
                                    << "" << "";
    QTest::newRow("before the row was planted") << true << "plant_inv_pro_date_plant=2024-03-31"
                                                << "Date Planted must be later than Current Plant Date."
                                                << "plant_inv_pro_date_plant" << "";
    // The limit includes the day itself: row 1 was planted on 2024-04-01 and that date is
    // accepted, while 2024-03-31 is not.
    QTest::newRow("on the day the row was planted") << true << "plant_inv_pro_date_plant=2024-04-01" << "" << ""
                                                    << "1|1|5|5 Gal||";
    QTest::newRow("before the row, window closed") << false << "plant_inv_pro_date_plant=2024-03-31" << "" << ""
                                                   << "1|1|5|5 Gal||";
    QTest::newRow("grade and age trimmed") << true << "plant_inv_pro_grade=  B ;plant_inv_pro_age= 3y  " << ""
                                           << "" << "1|1|5|5 Gal|B|3y";
    // The date has to be changed too, because with 2024-04-20 this would be a class of its own.
    // The counts differ, 5 against 30, which does not stop it from being a duplicate.
    QTest::newRow("duplicate class") << true << "plant_inv_pro_size=3 Gal;plant_inv_pro_grade=A;plant_inv_pro_age=2y;"
                                        "plant_inv_pro_date_plant=2024-04-01"
                                     << "This is a duplicate of a previously entered record"
                                     << "plant_inv_pro_count" << "";
}

void PromoteModuleTest::classRules()
{
    QFETCH(bool, window);
    QFETCH(QString, change);
    QFETCH(QString, error);
    QFETCH(QString, focused);
    QFETCH(QString, stored);
    m_fixture.prepare(false, Inventory() + Classes({"30|3 Gal|A|2y|2024-04-01|Bed 1"}));
    OpenOnRow(1, 1);
    TDataModule_PLANTINVENTORYPROMOTE &promote = *DataModule_PLANTINVENTORYPROMOTE;
    tablemodules::FakeWindow fake;
    if (window)
        promote.SetWindow(&fake);
    ScriptedPrompt prompt;
    dataset::ClientDataSet &ds = Classes();
    // The whole edit runs inside ErrorOf, so a refusal is caught whether it comes from setting a
    // field or from the post.
    const QString message = ErrorOf([&] {
        ds.append();
        ds.fieldByName("plant_inv_pro_count")->setAsInteger(5);
        ds.fieldByName("plant_inv_pro_size")->setAsString("5 Gal");
        ds.fieldByName("plant_inv_pro_date_plant")->setValue(QDate(2024, 4, 20));
        ds.fieldByName("plant_inv_pro_location")->setAsString("Bed 1");
        for (const QString &part : change.split(';')) {
            const QString field = part.section('=', 0, 0);
            // Takes everything after the first equals sign and keeps its spaces, which the
            // trimming cases depend on.
            const QString value = part.section('=', 1);
            if (value.isEmpty())
                ds.fieldByName(field)->clear();
            else if (field.endsWith("date_plant"))
                ds.fieldByName(field)->setValue(QDate::fromString(value, Qt::ISODate));
            else
                ds.fieldByName(field)->setAsString(value);
        }
        ds.post();
    });
    // A refused post leaves the new record in edit. It is cancelled so that the dataset is back in
    // browse state, and the flag is raised for this one call only.
    if (ds.state() != dataset::dsBrowse) {
        promote.ClosingWithoutPosting = true;
        ds.cancel();
        promote.ClosingWithoutPosting = false;
    }
    // Done before the first check, because a failing check returns at once and the fake window
    // ends with this function while the module would still point to it.
    promote.SetWindow(nullptr);
    QCOMPARE(message, error);
    if (!focused.isEmpty())
        QVERIFY2(fake.focused.contains(focused), qPrintable(fake.focused.join(',')));
    // The prepared class must survive each case, and a refused one must add nothing beside it in
    // the store.
    QStringList expected{"1|1|30|3 Gal|A|2y"};
    if (!stored.isEmpty())
        expected << stored;
    expected.sort();
    QCOMPARE(m_fixture.rows("PLANT_INVENTORY_PROMOTE", ClassColumns), expected);
}

void PromoteModuleTest::classesGuardTheBatchRows_data()
{
    AddDataStoreRows();
}

void PromoteModuleTest::classesGuardTheBatchRows()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, Inventory() + Classes({"30|3 Gal|A|2y|2024-04-01|Bed 1"}));
    TDataModule_PLANTINVENTORYPROMOTE &promote = *DataModule_PLANTINVENTORYPROMOTE;
    // The arguments are plant, source and batch, where the source is 10 plus the plant. Only the
    // batch that has a class reports dependants, not another batch or another plant.
    QVERIFY(promote.CheckForDependants(1, 11, 1));
    QVERIFY(!promote.CheckForDependants(1, 11, 2));
    QVERIFY(!promote.CheckForDependants(2, 12, 1));
    // Every row of the batch is guarded, the row of the other batch not.
    OpenOnRow(1, 2);
    dataset::ClientDataSet &ds = DataModule_PLANTINVENTORY->ClientDataSet_PlantInventory;
    {
        ScriptedPrompt prompt;
        // The deletion ends in a silent abort, which ErrorOf gives as "<abort>". The reason
        // reaches the user through the prompt, so the text is checked there.
        QCOMPARE(ErrorOf([&] { ds.deleteRecord(); }), QStringLiteral("<abort>"));
        QCOMPARE(prompt.texts(),
                 QStringList{"Plant Inventory cannot be deleted because \"Promote\" records are based on it."});
    }
    // The check reads a second cursor: the open classes stay as they are.
    QCOMPARE(Classes().recordCount(), 1);
    QCOMPARE(Classes().state(), dataset::dsBrowse);
    // The abort has to come before anything reaches the store, so row 2 is looked up there and not
    // in the dataset.
    QVERIFY(m_fixture.rows("PLANT_INVENTORY", {"plant_inv_key"}).contains("2"));
}

void PromoteModuleTest::waitingPlantsAreReturnedBeforeTheRowEmpties_data()
{
    // Row 1 holds 100 plants and 10 more wait to be returned to it.
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<int>("classTotal");
    QTest::addColumn<QString>("error");
    // Written as key and count, so "1|5" is row 1 with 5 plants. An empty list means that the row
    // is gone.
    QTest::addColumn<QStringList>("rowOne");    // row 1 in the store afterwards: count, or none
    QTest::addColumn<QStringList>("waiting");   // the counts waiting afterwards
    QTest::addColumn<QString>("summary");       // the 1 Gal class of the summary afterwards
    for (bool briefcase : {false, true}) {
        const char *store = briefcase ? "briefcase" : "server";
        // 100 + 10 - 110 leaves nothing, so the row is deleted and the 7 of batch 2 are all that
        // remains of "1 Gal".
        QTest::addRow("%s: the row and its waiting plants promoted whole", store)
            << briefcase << 110 << "" << QStringList{} << QStringList{} << "1 Gal|North|||7";
        // 105 is more than the 100 in the row, so it is accepted only because the waiting 10 count
        // as well. The row keeps 110 - 105 = 5, which makes 12 with batch 2.
        QTest::addRow("%s: part promoted, the waiting plants join the rest", store)
            << briefcase << 105 << "" << QStringList{"1|5"} << QStringList{} << "1 Gal|North|||12";
        // One more than the 110 available. The refusal must also leave the waiting plants waiting:
        // returning them first and failing afterwards would show 110 in row 1.
        QTest::addRow("%s: more than the row and its waiting plants", store)
            << briefcase << 111 << "Class count cannot be greater than the currently growing count"
            << QStringList{"1|100"} << QStringList{"10"} << "1 Gal|North|||107";
    }
}

void PromoteModuleTest::waitingPlantsAreReturnedBeforeTheRowEmpties()
{
    QFETCH(bool, briefcase);
    QFETCH(int, classTotal);
    QFETCH(QString, error);
    QFETCH(QStringList, rowOne);
    QFETCH(QStringList, waiting);
    QFETCH(QString, summary);
    m_fixture.prepare(briefcase, Inventory() + QStringList{Insert({.count = classTotal, .size = "5 Gal", .grade = "", .age = ""}),
                                                           WaitingForRowOne(10)});
    OpenOnRow(1, 1);
    // Confirms that the module sees the waiting plants before the promotion, since the totals of
    // 105 and 110 depend on them.
    QCOMPARE(DataModule_PLANTINVENTORY->PendingGiveBack(), 10);
    ScriptedPrompt prompt;
    QCOMPARE(ErrorOf([&] { DataModule_PLANTINVENTORY->InventoryPromote(classTotal); }), error);
    QCOMPARE(prompt.texts(), QStringList{});
    QVERIFY(SortedSummary().contains(summary));
    QVERIFY(!DataModule_Database->Connection().InTransaction());

    QStringList rows;
    for (const QString &row : m_fixture.rows("PLANT_INVENTORY", {"plant_inv_key", "plant_inv_count"}))
        if (row.startsWith("1|"))
            rows << row;
    QCOMPARE(rows, rowOne);
    // Once returned, the plants must leave this table, or they could be returned to the row a
    // second time.
    QCOMPARE(m_fixture.rows("PLANT_INVENTORY_SHRINK_DELETE", {"plant_inv_shrnk_count"}), waiting);
    // Every plant is counted somewhere: 100 + 10 in batch 1's 1 Gal and 5 Gal.
    if (error.isEmpty())
        QVERIFY(m_fixture.rows("PLANT_INVENTORY", InventoryColumns)
                    .contains(QStringLiteral("1|1|5 Gal|North|||2024-04-01|Bed 1|%1").arg(classTotal)));
}

void PromoteModuleTest::waitingPlantsGuardTheRow_data()
{
    AddDataStoreRows();
}

void PromoteModuleTest::waitingPlantsGuardTheRow()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, Inventory() + QStringList{WaitingForRowOne(10)});
    OpenOnRow(1, 1);
    // The reference is to the module's own dataset, so it also serves after the second OpenOnRow
    // has moved to another row.
    dataset::ClientDataSet &ds = DataModule_PLANTINVENTORY->ClientDataSet_PlantInventory;
    {
        // No answer is prepared, because the refusal is a message and not a question. The prompt
        // lives in its own block so that the later deletion starts with an empty list of texts.
        ScriptedPrompt prompt;
        QCOMPARE(ErrorOf([&] { ds.deleteRecord(); }), QStringLiteral("<abort>"));
        QCOMPARE(prompt.texts(), QStringList{"Plant Inventory cannot be deleted while 10 plants wait to be returned "
                                             "to it from deleted shrinkage adjustments.\n\rApply them in the "
                                             "Shrink window first."});
    }
    QVERIFY(m_fixture.rows("PLANT_INVENTORY", {"plant_inv_key"}).contains("1"));
    // A row with nothing waiting goes as before.
    OpenOnRow(1, 2);
    {
        ScriptedPrompt prompt;
        // The answer has to be ready before deleteRecord, which asks its question during the call.
        prompt.answer(true);
        QCOMPARE(ErrorOf([&] { ds.deleteRecord(); }), QString());
        QCOMPARE(prompt.texts(), QStringList{"Delete Inventory?"});
    }
    // Row 2 is gone from the store itself, so the confirmed deletion was written through and not
    // just made in memory.
    QVERIFY(!m_fixture.rows("PLANT_INVENTORY", {"plant_inv_key"}).contains("2"));
}

// Runs the class on its own with the given arguments and returns the number of failed cases.
int runPromoteModuleTests(int argc, char **argv)
{
    PromoteModuleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_promotemodule.moc"
