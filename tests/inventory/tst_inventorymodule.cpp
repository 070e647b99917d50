// The inventory module against real embedded databases in server mode and
// briefcase mode: the class summary's exact classes and totals, its sorts,
// class mode showing one class's rows, the rules of a post, the dependants
// check with the plant delete guard, and the whole-table briefcase save.
#include "inventoryfixture.h"
#include "inventorytests.h"
#include "plants/plantsfixture.h"
#include "tablemodules/fakewindow.h"

#include "data/datamodule_database.h"
#include "inventory/datamodule_plantinventory.h"
#include "platform/dataset/clientdataset.h"
#include "plants/datamodule_plant.h"
#include "plants/plantdependants.h"
#include "support/scriptedprompt.h"

#include <QtTest>
#include <climits>

using namespace inventorytests;
using plantstests::AddDataStoreRows;
using plantstests::ErrorOf;
using testsupport::ScriptedPrompt;

namespace {

// As long as the source region column is wide: newRowTakesKeyAndTimesAndRoundTrips adds two
// letters and expects exactly these forty back.
const QString Long40 = QString(40, QLatin1Char('x'));

// Rows of plant 1 that differ only by NULL or "", letter case or trailing
// blanks, a class of apostrophes and other letters, and a row of plant 2.
QStringList ClassRows()
{
    // Each location letter names one row, so ShownLocations() tells which rows a class shows.
    // Where grade and age are not given they are null strings and Insert writes NULL, as for key
    // 1; key 2 has "" in both and belongs to the same class, with a total of 10 + 5 = 15.
    return Plants() + QStringList{
        Insert({.key = 1, .count = 10, .size = "1 Gal", .sourceRegion = "North", .location = "A"}),
        Insert({.key = 2, .batch = 2, .count = 5, .size = "1 Gal", .sourceRegion = "North", .grade = "", .age = "",
                .location = "B"}),
        Insert({.key = 3, .count = 3, .size = "1 gal", .sourceRegion = "North", .grade = "", .age = "",
                .location = "C"}),
        Insert({.key = 4, .count = 2, .size = "1 Gal ", .sourceRegion = "North", .grade = "", .age = "",
                .location = "D"}),
        Insert({.key = 5, .count = 7, .size = "Größe 'XL'", .sourceRegion = "Côte d'Or", .grade = "Ä",
                .age = Long40, .location = "E"}),
        Insert({.key = 6, .plant = 2, .count = 100, .size = "1 Gal", .sourceRegion = "North", .location = "F"}),
    };
}

// Makes the plant the current record of the plant module. This comes before opening the inventory
// in plant mode, which follows that record through its master source.
void OpenPlant(int plantKey)
{
    DataModule_PLANT->DataSetOpen();
    QVERIFY(DataModule_PLANT->SetCurrentPlantRecordByPlantKey(plantKey));
}

// Opens plant mode on the plant and builds the summary.
void Summarise(int plantKey)
{
    OpenPlant(plantKey);
    DataModule_PLANTINVENTORY->DataSetOpen(TDataModule_PLANTINVENTORY::PlantMode);
    DataModule_PLANTINVENTORY->OpenAndPopulateMasterProxy();
}

// A new row of plant 1's first batch, posted through the module.
void PostRow(const std::function<void(dataset::ClientDataSet &)> &fill)
{
    // Sets values that pass every rule, so a test changes just the field it is about. The plant
    // key is not set here: the row takes it from the current plant, so OpenPlant must have run.
    dataset::ClientDataSet &ds = DataModule_PLANTINVENTORY->ClientDataSet_PlantInventory;
    ds.append();
    try {
        ds.fieldByName("plant_src_key")->setAsInteger(11);
        ds.fieldByName("plant_src_det_key")->setAsInteger(1);
        ds.fieldByName("plant_inv_count")->setAsInteger(1);
        ds.fieldByName("plant_inv_size")->setAsString("1 Gal");
        // An invalid QTime in a QDateTime with a valid date counts as midnight.
        ds.fieldByName("plant_inv_date_plant")->setAsDateTime(QDateTime(QDate(2024, 5, 1), QTime()));
        ds.fieldByName("plant_inv_location")->setAsString("Bed 9");
        // Runs after the defaults so that it can replace any of them, and before the post so that
        // its values meet the rules.
        fill(ds);
        ds.post();
    } catch (...) {
        // Either fill or post may throw. A row still being inserted is cancelled so that it does
        // not stay pending in the shared dataset; if the refusal has already dropped it, the state
        // is no longer dsInsert and there is nothing to cancel. The error then goes on to the
        // caller, where ErrorOf turns it into text.
        if (ds.state() == dataset::dsInsert)
            ds.cancel();
        throw;
    }
}

} // namespace

// Qt Test runs each slot once for every row its _data partner adds, and cleanup() after each run.
// Each test fills its own database through m_fixture.prepare() before touching the modules, so no
// test relies on rows left by another. What the tests do share are the global modules and the
// check functions set on them, so a test that changes these has to put them back or leave that to
// cleanup().
class InventoryModuleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void summaryClassesCompareExactly_data();
    void summaryClassesCompareExactly();
    void summarySortsByTheTitleColumn_data();
    void summarySortsByTheTitleColumn();
    void classModeShowsTheRowsOfTheCurrentClass_data();
    void classModeShowsTheRowsOfTheCurrentClass();
    void postRules_data();
    void postRules();
    void newRowTakesKeyAndTimesAndRoundTrips_data();
    void newRowTakesKeyAndTimesAndRoundTrips();
    void classTotalPassesTheRangeOfOneRow();
    void dependantsAndThePlantDeleteGuard_data();
    void dependantsAndThePlantDeleteGuard();
    void deleteAsksAndRespectsPromotion_data();
    void deleteAsksAndRespectsPromotion();
    void briefcaseSaveWritesEveryRowWhateverTheRange();
    void cloneStampsAndAppliesAtOnce_data();
    void cloneStampsAndAppliesAtOnce();

private:
    plantstests::PlantsFixture m_fixture;
};

void InventoryModuleTest::initTestCase()
{
    QString reason;
    // A skip in initTestCase skips all tests of the class, so a machine where the fixture cannot
    // be made ready gives skips with the reason and not failures.
    if (!m_fixture.ready(&reason))
        QSKIP(qPrintable(reason));
}

void InventoryModuleTest::cleanup()
{
    // Both checks are static and would outlast the test that set them. The promotion check in
    // deleteAsksAndRespectsPromotion also holds a reference to a local list, which is gone once
    // that test returns.
    TDataModule_PLANTINVENTORY::SetPromotionCheck({});
    PlantDependants::SetSourceCheck({});
    m_fixture.finish();
}

void InventoryModuleTest::summaryClassesCompareExactly_data()
{
    // Supplies the bool column "briefcase" that the test fetches, so that it runs against both
    // stores.
    AddDataStoreRows();
}

void InventoryModuleTest::summaryClassesCompareExactly()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, ClassRows());
    Summarise(1);
    QStringList rows = SummaryRows();
    // The order of the summary is not the subject here, so the rows are sorted to compare them as
    // a set. The sort goes by character code: a blank comes before '|', which puts "1 Gal |" ahead
    // of "1 Gal|", and "G" comes before "g".
    rows.sort();
    // NULL and "" are one class; letter case and a trailing blank make
    // classes of their own; plant 2's row is not counted.
    QCOMPARE(rows, (QStringList{"1 Gal |North|||2", "1 Gal|North|||15", "1 gal|North|||3",
                                "Größe 'XL'|Côte d'Or|Ä|" + Long40 + "|7"}));
    // The summary's own rows and the plant's are the same plant.
    dataset::ClientDataSet &m = DataModule_PLANTINVENTORY->ClientDataSet_PlantInventoryMaster;
    for (m.first(); !m.eof(); m.next())
        QCOMPARE(m.fieldByName("plant_key")->asInteger(), 1);

    // Rebuilt for another plant, the summary holds only that plant's class.
    DataModule_PLANTINVENTORY->DataSetClose();
    Summarise(2);
    QCOMPARE(SummaryRows(), QStringList{"1 Gal|North|||100"});
    // A plant without rows has an empty summary.
    DataModule_PLANTINVENTORY->DataSetClose();
    Summarise(3);
    QCOMPARE(SummaryRows(), QStringList{});
}

void InventoryModuleTest::summarySortsByTheTitleColumn_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QStringList>("sizes");
    // The sizes expected follow from the rows the test inserts: class A counts 30 with grade z, B
    // counts 6 + 4 = 10 with grade y, C counts 20 with grade x and D counts 10 with grade zz. B
    // and D tie at 10, so by count they fall back on the class order, B before D ascending and D
    // before B descending.
    for (bool briefcase : {false, true}) {
        const char *store = briefcase ? "briefcase" : "server";
        // Equal counts keep the class order, reversed with the direction.
        QTest::addRow("%s count ascending", store) << briefcase << "plant_inv_count" << 1
                                                  << QStringList{"B", "D", "C", "A"};
        QTest::addRow("%s count descending", store) << briefcase << "plant_inv_count" << -1
                                                   << QStringList{"A", "C", "D", "B"};
        QTest::addRow("%s grade ascending", store) << briefcase << "plant_inv_grade" << 1
                                                  << QStringList{"C", "B", "A", "D"};
        QTest::addRow("%s size descending", store) << briefcase << "plant_inv_size" << -1
                                                  << QStringList{"D", "C", "B", "A"};
    }
}

void InventoryModuleTest::summarySortsByTheTitleColumn()
{
    QFETCH(bool, briefcase);
    QFETCH(QString, column);
    QFETCH(int, direction);
    QFETCH(QStringList, sizes);
    // Keys 2 and 3 differ in count and location, and neither is part of the class, so they merge
    // into one class B. Their total equals D's count on purpose: without the tie the second sort
    // key would go untested.
    m_fixture.prepare(briefcase, Plants() + QStringList{
        Insert({.key = 1, .count = 30, .size = "A", .grade = "z"}),
        Insert({.key = 2, .count = 6, .size = "B", .grade = "y"}),
        Insert({.key = 3, .count = 4, .size = "B", .grade = "y", .location = "Bed 2"}),
        Insert({.key = 4, .count = 20, .size = "C", .grade = "x"}),
        Insert({.key = 5, .count = 10, .size = "D", .grade = "zz"}),
    });
    Summarise(1);
    dataset::ClientDataSet &m = DataModule_PLANTINVENTORY->ClientDataSet_PlantInventoryMaster;
    // A freshly built summary stands on its default index, so the order checked below comes from
    // the index set next.
    QCOMPARE(m.indexName(), QStringLiteral("IndexField"));
    // The index name is made from the column and the direction, 1 for ascending and -1 for
    // descending, and must name an index the summary has.
    m.setIndexName(TTableModule::SortIndexName(column, direction));
    QStringList shown;
    for (m.first(); !m.eof(); m.next())
        shown << m.fieldByName("plant_inv_size")->asString();
    QCOMPARE(shown, sizes);
}

void InventoryModuleTest::classModeShowsTheRowsOfTheCurrentClass_data()
{
    AddDataStoreRows();
}

void InventoryModuleTest::classModeShowsTheRowsOfTheCurrentClass()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, ClassRows());
    TDataModule_PLANTINVENTORY &inventory = *DataModule_PLANTINVENTORY;
    // The summary is built in plant mode first. The module is then closed and reopened in class
    // mode, where the current summary record decides which inventory rows are shown.
    Summarise(1);
    inventory.DataSetClose();
    inventory.DataSetOpen(TDataModule_PLANTINVENTORY::ClassMode);
    QCOMPARE(inventory.Mode(), int(TDataModule_PLANTINVENTORY::ClassMode));
    dataset::ClientDataSet &m = inventory.ClientDataSet_PlantInventoryMaster;
    QMap<QString, QStringList> byClass;
    // Reading the locations inside the loop is the point of the test: each step of the summary
    // must move the inventory dataset to the rows of the new class. The map is keyed by size
    // alone, which is enough because the four classes of plant 1 differ in size.
    for (m.first(); !m.eof(); m.next())
        byClass[m.fieldByName("plant_inv_size")->asString()] = ShownLocations();
    // The NULL row and the "" row of one class are both there.
    QCOMPARE(byClass.value("1 Gal"), (QStringList{"A", "B"}));
    QCOMPARE(byClass.value("1 gal"), QStringList{"C"});
    QCOMPARE(byClass.value("1 Gal "), QStringList{"D"});
    QCOMPARE(byClass.value("Größe 'XL'"), QStringList{"E"});

    // Sorted within the class by a column, descending.
    QVERIFY(m.locate("plant_inv_size", "1 Gal"));
    inventory.SelectSortIndex("plant_inv_location", -1);
    QCOMPARE(ShownLocations(), (QStringList{"B", "A"}));

    // Back to plant mode, nothing of class mode stays: every row of the
    // plant, linked to the plant module again.
    inventory.DataSetOpen(TDataModule_PLANTINVENTORY::PlantMode);
    // Keys 1 to 5 belong to plant 1, which is still the current plant; key 6 belongs to plant 2.
    QCOMPARE(ShownLocations().size(), 5);
    QCOMPARE(inventory.ClientDataSet_PlantInventory.masterSource(), &DataModule_PLANT->DataSource_Plant);
    QVERIFY(!inventory.ClientDataSet_PlantInventory.isFiltered());
    QCOMPARE(inventory.ClientDataSet_PlantInventory.indexName(), TDataModule_PLANTINVENTORY::PlantIndexName());
}

void InventoryModuleTest::postRules_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<bool>("window");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("error");
    // A change reads "field=value" and is split at the first equals sign by the test. An empty
    // error means the post must succeed and the row be stored. The blank location appears twice
    // with different outcomes, because that rule applies just while a window is attached.
    for (bool briefcase : {false, true}) {
        const char *store = briefcase ? "briefcase" : "server";
        QTest::addRow("%s negative count", store) << briefcase << false << "count=-1" << "Count cannot be negative.";
        // Goes in as text, since 99999999999 does not fit the int that setAsInteger takes. The
        // error names the field and its range.
        QTest::addRow("%s count beyond an integer", store)
            << briefcase << false << "counttext=99999999999"
            << "99999999999 is not a valid value for field 'PLANT_INV_COUNT'. The allowed range is -2147483648 to "
               "2147483647";
        QTest::addRow("%s date after 9999", store)
            << briefcase << false << "year=10000" << "Date Planted must lie between the years 1 and 9999.";
        QTest::addRow("%s blank location, window closed", store) << briefcase << false << "location=" << "";
        QTest::addRow("%s blank location, window open", store)
            << briefcase << true << "location=" << "Location cannot be blank.";
        QTest::addRow("%s blank count, window open", store)
            << briefcase << true << "count=" << "Count cannot be blank.";
        // The top of the 32-bit range, 2147483647, is still accepted.
        QTest::addRow("%s largest count", store) << briefcase << false << "count=2147483647" << "";
        QTest::addRow("%s no plants left", store) << briefcase << false << "count=0" << "";
    }
}

void InventoryModuleTest::postRules()
{
    QFETCH(bool, briefcase);
    QFETCH(bool, window);
    QFETCH(QString, change);
    QFETCH(QString, error);
    m_fixture.prepare(briefcase, Plants());
    tablemodules::FakeWindow fake;
    OpenPlant(1);
    TDataModule_PLANTINVENTORY &inventory = *DataModule_PLANTINVENTORY;
    inventory.DataSetOpen(TDataModule_PLANTINVENTORY::PlantMode);
    ScriptedPrompt prompt;
    // Only the blank cases attach a window. The refusal then asks a question, so an answer is
    // scripted beforehand.
    if (window) {
        inventory.SetWindow(&fake);
        // The refused row is dropped without keeping it.
        prompt.answer(true);
    }
    // Splits at the first '='. "location=" gives the field "location" and an empty value, and
    // "count=-1" gives "-1".
    const QString field = change.section('=', 0, 0);
    const QString value = change.section('=', 1);
    // ErrorOf returns the text of the error thrown inside, or an empty string when the post went
    // through.
    const QString message = ErrorOf([&] {
        PostRow([&](dataset::ClientDataSet &ds) {
            // An empty count has to be cleared to NULL, because toInt() on an empty string gives
            // 0, which is a valid count.
            if (field == "count")
                value.isEmpty() ? ds.fieldByName("plant_inv_count")->clear()
                                : ds.fieldByName("plant_inv_count")->setAsInteger(value.toInt());
            else if (field == "counttext")
                ds.fieldByName("plant_inv_count")->setAsString(value);
            else if (field == "year")
                ds.fieldByName("plant_inv_date_plant")->setValue(QDate(value.toInt(), 1, 1));
            else if (field == "location")
                ds.fieldByName("plant_inv_location")->setAsString(value);
        });
    });
    // Detached before the checks, as a failing check returns from the test at once and would leave
    // the global module pointing at the local fake.
    inventory.SetWindow(nullptr);
    // The refusal must also send the focus to the field at fault. value(0) gives an empty string
    // when nothing was focused, so a missing focus shows as a failed comparison, not an index
    // error.
    if (window)
        QCOMPARE(fake.focused.value(0), field == "count" ? QStringLiteral("plant_inv_count")
                                                         : QStringLiteral("plant_inv_location"));
    QVERIFY2(error.isEmpty() ? message.isEmpty() : message == error, qPrintable(message));
    const QStringList stored = m_fixture.rows("PLANT_INVENTORY", {"plant_inv_count"});
    // Changes to other fields leave the count of 1 that PostRow sets. Plants() has no inventory
    // rows, so after a refused post the table must be empty.
    const QString count = field == "count" ? value : QStringLiteral("1");
    QCOMPARE(stored, error.isEmpty() ? QStringList{count} : QStringList{});
}

void InventoryModuleTest::newRowTakesKeyAndTimesAndRoundTrips_data()
{
    AddDataStoreRows();
}

void InventoryModuleTest::newRowTakesKeyAndTimesAndRoundTrips()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, Plants());
    OpenPlant(1);
    DataModule_PLANTINVENTORY->DataSetOpen(TDataModule_PLANTINVENTORY::PlantMode);
    // A second of slack lets an entry time stored without its milliseconds still pass as later
    // than the start.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    PostRow([](dataset::ClientDataSet &ds) {
        // Outer blanks, quotes, letters beyond ASCII and, in the location, a dash test the
        // trimming and the way texts reach the store in one row.
        ds.fieldByName("plant_inv_size")->setAsString("  Größe 'XL'  ");
        // Two letters more than the column holds are cut as they are set.
        ds.fieldByName("plant_inv_source_region")->setAsString(Long40 + "yz");
        ds.fieldByName("plant_inv_location")->setAsString(" O'Brien's Bed – Süd ");
    });
    dataset::ClientDataSet &ds = DataModule_PLANTINVENTORY->ClientDataSet_PlantInventory;
    QVERIFY(ds.fieldByName("plant_inv_date_entry")->asDateTime() >= before);
    // On a new row the two times are the same value, not two readings of the clock.
    QCOMPARE(ds.fieldByName("plant_inv_date_modify")->asDateTime(), ds.fieldByName("plant_inv_date_entry")->asDateTime());
    // Size and location are trimmed; a class text is kept to the column's
    // width; grade and age are stored as "".
    QCOMPARE(m_fixture.rows("PLANT_INVENTORY", {"plant_inv_key", "plant_key", "plant_inv_size",
                                                "plant_inv_source_region", "plant_inv_location"}),
             QStringList{"100|1|Größe 'XL'|" + Long40 + "|O'Brien's Bed – Süd"});

    // Read back, the row's class is the same class as one typed anew.
    Summarise(1);
    // The row keeps PostRow's count of 1, and its empty grade and age leave the two gaps before
    // it.
    QCOMPARE(SummaryRows(), QStringList{"Größe 'XL'|" + Long40 + "|||1"});
}

void InventoryModuleTest::classTotalPassesTheRangeOfOneRow()
{
    // The first two rows add up to 2 x 2147483647 = 4294967294, more than a 32-bit int holds, so
    // the total needs a wider type than the count of a single row.
    m_fixture.prepare(false, Plants() + QStringList{
        Insert({.key = 1, .count = INT_MAX, .size = "1 Gal"}),
        Insert({.key = 2, .batch = 2, .count = INT_MAX, .size = "1 Gal"}),
        Insert({.key = 3, .count = QVariant(), .size = "1 Gal", .location = "Bed 3"}),
    });
    Summarise(1);
    // A NULL count adds nothing.
    QCOMPARE(SummaryRows(), QStringList{"1 Gal||||4294967294"});
}

void InventoryModuleTest::dependantsAndThePlantDeleteGuard_data()
{
    AddDataStoreRows();
}

void InventoryModuleTest::dependantsAndThePlantDeleteGuard()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, Plants() + QStringList{Insert({.key = 1, .plant = 2, .count = 4, .size = "1 Gal"})});
    // Only the inventory decides here.
    PlantDependants::SetSourceCheck([](int) { return false; });
    TDataModule_PLANTINVENTORY &inventory = *DataModule_PLANTINVENTORY;
    QVERIFY(inventory.CheckForDependants(2));
    QVERIFY(!inventory.CheckForDependants(1));
    QVERIFY(PlantDependants::HasInventory(2));
    QVERIFY(!PlantDependants::HasInventory(1));
    // The checks above ran with the inventory dataset closed and must not leave it open.
    QVERIFY(!inventory.ClientDataSet_PlantInventory.isActive());

    // An open view (plant 1's empty range) is left as it is.
    OpenPlant(1);
    inventory.DataSetOpen(TDataModule_PLANTINVENTORY::PlantMode);
    QVERIFY(inventory.CheckForDependants(2));
    QVERIFY(inventory.ClientDataSet_PlantInventory.isActive());
    // The check for plant 2 found its row while the view, limited to plant 1, stays empty. This
    // shows that the check does not search through the visible range.
    QVERIFY(inventory.ClientDataSet_PlantInventory.isEmpty());
    QCOMPARE(inventory.Mode(), int(TDataModule_PLANTINVENTORY::PlantMode));
    inventory.DataSetClose();

    // The delete guard: Betula nigra has inventory, Cornus alba none.
    ScriptedPrompt prompt;
    QVERIFY(DataModule_PLANT->SetCurrentPlantRecordByPlantKey(2));
    // The refusal puts its message in the prompt and then aborts, which ErrorOf reports as
    // "<abort>" and not as the message text.
    QCOMPARE(ErrorOf([] { DataModule_PLANT->ClientDataSet_Plant.deleteRecord(); }), QStringLiteral("<abort>"));
    QCOMPARE(prompt.texts(), QStringList{"Plant Betula nigra cannot be deleted because \"Source\" or \"Inventory\" "
                                         "records are based on it."});
    // Drops the recorded refusal, then scripts the confirmation for the delete that is allowed.
    prompt.clear();
    prompt.answer(true);
    QVERIFY(DataModule_PLANT->SetCurrentPlantRecordByPlantKey(3));
    // An empty string means no abort and no error, so plant 3 was deleted; the stored keys confirm
    // it.
    QCOMPARE(ErrorOf([] { DataModule_PLANT->ClientDataSet_Plant.deleteRecord(); }), QString());
    QCOMPARE(m_fixture.rows("PLANT", {"plant_key"}), (QStringList{"1", "2"}));
}

void InventoryModuleTest::deleteAsksAndRespectsPromotion_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<bool>("promoted");
    QTest::addColumn<bool>("promotionDelete");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("rowsLeft");
    // Two rows are inserted, so rowsLeft is 1 when the delete goes through and 2 when it is
    // cancelled or refused. The last case covers a delete started by promotion, marked by the
    // PromotionDelete flag, which goes ahead with no question.
    for (bool briefcase : {false, true}) {
        const char *store = briefcase ? "briefcase" : "server";
        QTest::addRow("%s OK deletes", store) << briefcase << false << false << true
                                             << QStringList{"Delete Inventory?"} << 1;
        QTest::addRow("%s Cancel keeps", store) << briefcase << false << false << false
                                               << QStringList{"Delete Inventory?"} << 2;
        QTest::addRow("%s promotion classes refuse", store)
            << briefcase << true << false << true
            << QStringList{"Plant Inventory cannot be deleted because \"Promote\" records are based on it."} << 2;
        QTest::addRow("%s promotion's own delete asks nothing", store)
            << briefcase << false << true << true << QStringList{} << 1;
    }
}

void InventoryModuleTest::deleteAsksAndRespectsPromotion()
{
    QFETCH(bool, briefcase);
    QFETCH(bool, promoted);
    QFETCH(bool, promotionDelete);
    QFETCH(bool, answer);
    QFETCH(QStringList, texts);
    QFETCH(int, rowsLeft);
    m_fixture.prepare(briefcase, Plants() + QStringList{Insert({.key = 1, .count = 4, .size = "1 Gal"}),
                                                        Insert({.key = 2, .batch = 2, .count = 5, .size = "1 Gal"})});
    // Promotion classes exist for batch 1 of plant 1, whichever row they
    // were entered on.
    QList<QList<int>> asked;
    // Records each call, so the test can check both the keys passed and that the question is put
    // once. cleanup() removes the function before another test can call it.
    if (promoted)
        TDataModule_PLANTINVENTORY::SetPromotionCheck([&asked](int plant, int source, int batch) {
            asked << QList<int>{plant, source, batch};
            return plant == 1 && source == 11 && batch == 1;
        });
    OpenPlant(1);
    TDataModule_PLANTINVENTORY &inventory = *DataModule_PLANTINVENTORY;
    inventory.DataSetOpen(TDataModule_PLANTINVENTORY::PlantMode);
    QVERIFY(inventory.ClientDataSet_PlantInventory.locate("plant_inv_key", 1));
    ScriptedPrompt prompt;
    // An answer is scripted for the two cases that ask. The refused delete and promotion's own
    // delete have to manage without one.
    if (!promoted && !promotionDelete)
        prompt.answer(answer);
    inventory.PromotionDelete = promotionDelete;
    // A cancelled or refused delete ends in an abort, which ErrorOf catches so the test can go on.
    // Its text is not needed, because the prompts and the rows left tell the cases apart.
    ErrorOf([&] { inventory.ClientDataSet_PlantInventory.deleteRecord(); });
    // The flag belongs to the global module and is reset before the first check that could leave
    // the test early; left set, it would silence the question in later tests.
    inventory.PromotionDelete = false;
    QCOMPARE(prompt.texts(), texts);
    // Key 1 is batch 1 of plant 1, whose source is 10 + 1 = 11. The check is asked by these three
    // keys, not by the key of the inventory row.
    if (promoted)
        QCOMPARE(asked, (QList<QList<int>>{{1, 11, 1}}));
    QCOMPARE(m_fixture.rows("PLANT_INVENTORY", {"plant_inv_key"}).size(), rowsLeft);
}

void InventoryModuleTest::briefcaseSaveWritesEveryRowWhateverTheRange()
{
    m_fixture.prepare(false, Plants() + QStringList{Insert({.key = 1, .count = 4, .size = "1 Gal"}),
                                                    Insert({.key = 2, .plant = 2, .count = 5, .size = "1 Gal"})});
    OpenPlant(1);
    TDataModule_PLANTINVENTORY &inventory = *DataModule_PLANTINVENTORY;
    // Plant mode shows plant 1's row only; the file takes both.
    inventory.DataSetSaveLocal();
    QVERIFY(!inventory.ClientDataSet_PlantInventory.isActive());
    // The saved file is opened in a dataset of its own, so no range, filter or master link of the
    // module can hide a row.
    dataset::ClientDataSet file;
    file.setFileName(inventory.GetXMLTableName());
    file.open();
    QStringList keys;
    for (file.first(); !file.eof(); file.next())
        keys << file.fieldByName("plant_inv_key")->asString();
    // Which rows are in the file matters here, not the order they were written in.
    keys.sort();
    QCOMPARE(keys, (QStringList{"1", "2"}));
}

void InventoryModuleTest::cloneStampsAndAppliesAtOnce_data()
{
    AddDataStoreRows();
}

void InventoryModuleTest::cloneStampsAndAppliesAtOnce()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, Plants() + QStringList{Insert({.key = 1, .count = 4, .size = "1 Gal"})});
    TDataModule_PLANTINVENTORY &inventory = *DataModule_PLANTINVENTORY;
    dataset::ClientDataSet &clone = inventory.ClientDataSet_PlantInventoryClone;
    // The clone is opened on the table directly, apart from the module's modes, so no plant needs
    // to be current. That is also why the test sets plant_key itself, which PostRow leaves out.
    inventory.Database().OpenClientDataSet(clone, "PLANT_INVENTORY");
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    // Rows from promotion: no blank test, a key and the times.
    clone.append();
    clone.fieldByName("plant_key")->setAsInteger(1);
    clone.fieldByName("plant_src_key")->setAsInteger(11);
    clone.fieldByName("plant_src_det_key")->setAsInteger(2);
    clone.fieldByName("plant_inv_count")->setAsInteger(3);
    clone.fieldByName("plant_inv_size")->setAsString("3 Gal");
    clone.post();
    // The key comes from the same counter as in the main dataset, whose first value is 100.
    QCOMPARE(clone.fieldByName("plant_inv_key")->asInteger(), 100);
    QVERIFY(clone.fieldByName("plant_inv_date_entry")->asDateTime() >= before);
    QVERIFY(!clone.fieldByName("plant_inv_date_modify")->isNull());
    // Returns to the row that was there before, since the posted row is the current one. Its
    // delete runs with no prompt scripted, unlike a delete in the main dataset.
    QVERIFY(clone.locate("plant_inv_key", 1));
    clone.deleteRecord();
    // No call to apply updates is made here, so zero pending changes means that the post and the
    // delete each wrote to the store as they happened. The rows read back below confirm it: key 1
    // is gone and key 100 is stored.
    QCOMPARE(clone.changeCount(), 0);
    clone.close();
    QCOMPARE(m_fixture.rows("PLANT_INVENTORY", {"plant_inv_key", "plant_inv_size", "plant_inv_count"}),
             QStringList{"100|3 Gal|3"});
}

int runInventoryModuleTests(int argc, char **argv)
{
    InventoryModuleTest test;
    // qExec returns the number of failed tests, which main adds to its total.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_inventorymodule.moc"
