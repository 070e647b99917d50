// Graduation against real embedded databases in server mode and briefcase
// mode: the tray result's arithmetic and rounding, the classes moved into
// inventory row by row with their batch's tray result, the whole move
// undone when any step is refused (a server check on one row, a key
// collision, the batch refusing its post) with nothing of it in the store
// or the files, and the rules and messages of a class.
#include "graduationfixture.h"
#include "graduationtests.h"
#include "plants/plantsfixture.h"
#include "tablemodules/fakewindow.h"

#include "global/applicationglobal.h"
#include "data/datamodule_database.h"
#include "data/tableregistry.h"
#include "inventory/datamodule_plantinventory.h"
#include "platform/core/exception.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/field.h"
#include "propagation/datamodule_plantsourcedetailgraduate.h"
#include "support/scriptedprompt.h"

#include <QFile>
#include <QtTest>

using namespace graduationtests;
using plantstests::AddDataStoreRows;
using plantstests::ErrorOf;
using testsupport::ScriptedPrompt;
using GraduateModule = TDataModule_PLANTSOURCEDETAILGRADUATE;

namespace {

// The order here is the order of the values between the bars in the expected rows. Those rows are
// listed in text order, so keys 100 and 101 stand before 50.
const QStringList InventoryColumns = {"plant_inv_key",          "plant_key",       "plant_src_key",
                                      "plant_src_det_key",      "plant_inv_count", "plant_inv_size",
                                      "plant_inv_source_region", "plant_inv_grade", "plant_inv_age",
                                      "plant_inv_date_plant",   "plant_inv_location"};
const QStringList ClassColumns = {"plant_key", "plant_src_det_key", "plant_src_det_grd_count",
                                  "plant_src_det_grd_size", "plant_src_det_grd_location"};
// A row reads as plant, batch and result, for example 1|1|62.5, or <NULL> in the last place while
// the batch has not been graduated.
const QStringList TrayColumns = {"plant_key", "plant_src_det_key", "plant_src_det_tray_result"};

TTableModule &BatchModule()
{
    return TableRegistry::Get(QStringLiteral("PLANT_SOURCE_DETAIL"));
}

// The dataset that OpenBatch() opens; which classes it shows depends on the batch that was made
// current there.
dataset::ClientDataSet &Classes()
{
    return DataModule_PLANTSOURCEDETAILGRADUATE->ClientDataSet_PlantSourceDetailGraduate;
}

// Apply as the window does it: the classes into inventory, then the tray
// result of `growCount`, one unit.
void Apply(int growCount)
{
    GraduateModule &graduate = *DataModule_PLANTSOURCEDETAILGRADUATE;
    // The sum comes first because the percentage is worked out from ClassTotal().
    graduate.ComputeCountSum();
    float percentage = 0;
    // Without a usable grow count this leaves the function before anything has been moved.
    QVERIFY(GraduateModule::TrayResultPercentage(graduate.ClassTotal(), growCount, percentage));
    // The tray result is handed over as a callback, so that it is written inside the same unit as
    // the moves and is undone with them. The lambda holds references to locals and must run before
    // this call ends.
    DataModule_PLANTINVENTORY->InventoryGraduate([&] { graduate.PopulateTrayResult(percentage); });
}

// A file that cannot be opened gives an empty array, so a table without a file compares equal
// before and after.
QByteArray FileBytes(const QString &table)
{
    QFile file(DataModule_Database->SetBriefcaseFileName(table));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A new class of the current batch, posted through the module.
void PostClass(const QString &change)
{
    // The change has the form field=value and is cut at the first equals sign. An empty value
    // clears the field, and an empty change posts the valid class as it is. An error from setting
    // a field or from the post reaches the caller after the half-made row has been dropped.
    dataset::ClientDataSet &ds = Classes();
    ds.append();
    try {
        // These values form a class that keeps the rules for each seeded batch, so only the change
        // can cause a refusal. "Bed New" is used by no seeded class, which lets classRules() find
        // the added row.
        ds.fieldByName("plant_src_det_grd_count")->setAsInteger(5);
        ds.fieldByName("plant_src_det_grd_size")->setAsString("1 Gal");
        ds.fieldByName("plant_src_det_grd_date_plant")->setValue(QDate(2024, 5, 10));
        ds.fieldByName("plant_src_det_grd_location")->setAsString("Bed New");
        const QString field = change.section('=', 0, 0);
        const QString value = change.section('=', 1);
        const QStringList dateFields = {"plant_src_det_grd_date_plant", "plant_src_det_grd_date_ready"};
        // "counttext" is no field: it sends the count as text, so that a number too large for an
        // int reaches the field's own conversion. Dates are taken apart by hand because a year may
        // have five digits: 10000-01-01 becomes QDate(10000, 1, 1).
        if (field == "counttext")
            ds.fieldByName("plant_src_det_grd_count")->setAsString(value);
        else if (dateFields.contains(field))
            value.isEmpty() ? ds.fieldByName(field)->clear()
                            : ds.fieldByName(field)->setValue(QDate(value.section('-', 0, 0).toInt(),
                                                                    value.section('-', 1, 1).toInt(),
                                                                    value.section('-', 2, 2).toInt()));
        else if (!field.isEmpty())
            value.isEmpty() ? ds.fieldByName(field)->clear() : ds.fieldByName(field)->setAsString(value);
        ds.post();
    } catch (...) {
        // A refused post leaves the row in insert state. It is cancelled here, or the next use of
        // the dataset would start with an unfinished row.
        if (ds.state() == dataset::dsInsert) {
            // The flag is set around the cancel only. The module outlives this call, so a flag
            // left on would carry over into later posts.
            DataModule_PLANTSOURCEDETAILGRADUATE->ClosingWithoutPosting = true;
            ds.cancel();
            DataModule_PLANTSOURCEDETAILGRADUATE->ClosingWithoutPosting = false;
        }
        // Rethrown so that ErrorOf() in the test gets the message.
        throw;
    }
}

} // namespace

// Qt Test runs each slot once per row of the _data function of the same name, with cleanup() after
// each run. The tests that need a store prepare a fresh one first, so no row builds on what
// another has written.
class GraduateModuleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void trayResult_data();
    void trayResult();
    void graduationMovesEveryClassAndWritesTheTrayResult_data();
    void graduationMovesEveryClassAndWritesTheTrayResult();
    void aRefusalAnywhereMovesNothing_data();
    void aRefusalAnywhereMovesNothing();
    void classRules_data();
    void classRules();
    void deletingByHandAsksAndTheTotalFollows_data();
    void deletingByHandAsksAndTheTotalFollows();
    void dependantsOfABatch();

private:
    // Shared by all the tests. trayResult() prepares no store, yet cleanup() follows it too, so
    // finish() has to cope with nothing prepared.
    plantstests::PlantsFixture m_fixture;
    // The decimal character found at the start, put back after each run.
    QString m_decimal;
};

void GraduateModuleTest::initTestCase()
{
    // A skip in initTestCase() skips the whole class, so without a usable database no test runs.
    QString reason;
    if (!m_fixture.ready(&reason))
        QSKIP(qPrintable(reason));
    m_decimal = ApplicationGlobal::DecimalCharacter;
}

void GraduateModuleTest::cleanup()
{
    // Done here and not in trayResult(), because a failed check leaves that function early and the
    // comma would stay set for the tests that follow.
    ApplicationGlobal::DecimalCharacter = m_decimal;
    m_fixture.finish();
}

void GraduateModuleTest::trayResult_data()
{
    QTest::addColumn<qlonglong>("total");
    QTest::addColumn<int>("grow");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("shown");   // empty: no percentage
    QTest::addColumn<double>("stored");
    // 50 / 80 * 100 = 62.5, shown with two decimals.
    QTest::newRow("30 + 20 of 80") << 50LL << 80 << "." << "62.50" << 62.5;
    QTest::newRow("1 of 3") << 1LL << 3 << "." << "33.33" << 33.33;
    QTest::newRow("2 of 3") << 2LL << 3 << "." << "66.67" << 66.67;
    // 14.2857 goes up to 14.29.
    QTest::newRow("1 of 7") << 1LL << 7 << "." << "14.29" << 14.29;
    // Exact halves of the second decimal go away from zero.
    QTest::newRow("tie 1 of 32") << 1LL << 32 << "." << "3.13" << 3.13;
    // 3 / 32 is exactly 9.375 percent, a value that binary floating point holds without error, so
    // this is a true tie and not a near one.
    QTest::newRow("tie 3 of 32") << 3LL << 32 << "." << "9.38" << 9.38;
    QTest::newRow("tie 1 of 160") << 1LL << 160 << "." << "0.63" << 0.63;
    // 1.5625 has a 2 as its third decimal and goes down.
    QTest::newRow("no tie 1 of 64") << 1LL << 64 << "." << "1.56" << 1.56;
    QTest::newRow("none graduated") << 0LL << 80 << "." << "0.00" << 0.0;
    // More plants graduated than grew: accepted, above 100.
    QTest::newRow("100 of 80") << 100LL << 80 << "." << "125.00" << 125.0;
    // The nearest float to 33333.3333 is about 33333.332, which still rounds to the right second
    // decimal.
    QTest::newRow("1000 of 3") << 1000LL << 3 << "." << "33333.33" << 33333.33;
    // The comma changes the text only; the stored number stays 62.5.
    QTest::newRow("comma locale") << 50LL << 80 << "," << "62,50" << 62.5;
    QTest::newRow("grow count 0") << 50LL << 0 << "." << "" << 0.0;
    // A negative grow count is refused like zero, so no negative percentage comes out.
    QTest::newRow("negative grow count") << 50LL << -80 << "." << "" << 0.0;
}

void GraduateModuleTest::trayResult()
{
    QFETCH(qlonglong, total);
    QFETCH(int, grow);
    QFETCH(QString, decimal);
    QFETCH(QString, shown);
    QFETCH(double, stored);
    ApplicationGlobal::DecimalCharacter = decimal;
    // No row expects -1, so a call that reports success without setting the value fails on the
    // text below.
    float percentage = -1;
    const bool computed = GraduateModule::TrayResultPercentage(total, grow, percentage);
    QCOMPARE(computed, !shown.isEmpty());
    if (!computed)
        return;
    QCOMPARE(GraduateModule::TrayResultText(percentage), shown);
    // What is stored is the rounded number, 33.33 and not 33.3333, so it agrees with what the user
    // was shown.
    QCOMPARE(GraduateModule::RoundedTrayResult(percentage), stored);
    // The question takes the percentage in its shown form, so with a comma as decimal character it
    // reads 62,50.
    QCOMPARE(GraduateModule::GraduateQuestion(grow, total, percentage),
             QStringLiteral("Are you sure you want to graduate this class to inventory?\n\r   Grow count is %1\n\r"
                            "   Class count is %2\n\r   Tray result percent is %3")
                 .arg(grow)
                 .arg(total)
                 .arg(shown));
}

void GraduateModuleTest::graduationMovesEveryClassAndWritesTheTrayResult_data()
{
    // Supplies the "briefcase" column, so the same test runs against both kinds of store.
    AddDataStoreRows();
}

// Graduates batch 1 of plant 1 (50 of 80), then one class of plant 2 (1 of 32) in the same
// session. The second move shows that the key counter goes on from 102 and that the modules can be
// used again after a graduation.
void GraduateModuleTest::graduationMovesEveryClassAndWritesTheTrayResult()
{
    QFETCH(bool, briefcase);
    // An inventory row of the same class from batch 2 is kept apart: rows
    // are never merged.
    m_fixture.prepare(briefcase, TwoClasses() + QStringList{
        "insert into plant_inventory (plant_inv_key, plant_key, plant_src_key, plant_src_det_key, plant_inv_count, "
        "plant_inv_size, plant_inv_source_region, plant_inv_grade, plant_inv_age, plant_inv_date_plant, "
        "plant_inv_location) values (50, 1, 11, 2, 4, '1 Gal', 'C\u00f4te d''Or', '', '', '2024-05-01', 'Bed A')"});
    // Must follow prepare(), since it opens the modules on the rows written there.
    OpenBatch(1, 1);
    // No question may come: an unexpected one fails the test.
    ScriptedPrompt prompt;
    Apply(80);
    QCOMPARE(prompt.texts(), QStringList{});
    // In memory: no class left, the total 0, the batch graduated.
    QVERIFY(Classes().isEmpty());
    QCOMPARE(DataModule_PLANTSOURCEDETAILGRADUATE->ClassTotal(), 0);
    QCOMPARE(BatchModule().ClientDataSet().fieldByName("plant_src_det_tray_result")->asFloat(), 62.5);
    // The graduation leaves the inventory dataset closed, as it found it.
    QVERIFY(!DataModule_PLANTINVENTORY->ClientDataSet_PlantInventory.isActive());

    // Last class first (count order): 30 takes key 100, 20 key 101; grade
    // and age "", the source's region, the date ready dropped.
    QCOMPARE(m_fixture.rows("PLANT_INVENTORY", InventoryColumns, true),
             (QStringList{"100|1|11|1|30|1 Gal|C\u00f4te d'Or|||2024-05-01|Bed A",
                          "101|1|11|1|20|3 Gal|C\u00f4te d'Or|||2024-05-02|Bed B",
                          "50|1|11|2|4|1 Gal|C\u00f4te d'Or|||2024-05-01|Bed A"}));
    // The class of batch 2 stays: only the classes of the current batch are moved.
    QCOMPARE(m_fixture.rows("PLANT_SOURCE_DETAIL_GRADUATE", ClassColumns), QStringList{"1|2|7|1 Gal|Bed A"});
    // The other two batches keep NULL, so the result was written to the current batch alone.
    QCOMPARE(m_fixture.rows("PLANT_SOURCE_DETAIL", TrayColumns, true),
             (QStringList{"1|1|62.5", "1|2|<NULL>", "2|1|<NULL>"}));
    // The new rows took their entry and modify times.
    for (const QString &row : m_fixture.rows("PLANT_INVENTORY", {"plant_inv_key", "plant_inv_date_entry",
                                                                 "plant_inv_date_modify"}, true))
        if (!row.startsWith("50|"))
            QVERIFY2(!row.contains("<NULL>"), qPrintable(row));

    // Seed of no region: the region is "" (not NULL), as the class texts.
    OpenBatch(2, 1);
    // The seed has no class for this batch, so one is added by hand. Its planting date,
    // 2024-04-10, is the batch's germination date.
    Classes().append();
    Classes().fieldByName("plant_src_det_grd_count")->setAsInteger(1);
    Classes().fieldByName("plant_src_det_grd_size")->setAsString("3 Gal");
    Classes().fieldByName("plant_src_det_grd_date_plant")->setValue(QDate(2024, 4, 10));
    Classes().fieldByName("plant_src_det_grd_location")->setAsString("Bed B");
    Classes().post();
    // 1 / 32 * 100 = 3.125, stored as 3.13.
    Apply(32);
    // Keeps only the row with the third new key. The three empty places at the end are region,
    // grade and age; a NULL among them would show as <NULL>.
    QCOMPARE(m_fixture.rows("PLANT_INVENTORY", {"plant_inv_key", "plant_key", "plant_inv_source_region",
                                                "plant_inv_grade", "plant_inv_age"}, true)
                 .filter(QRegularExpression("^102\\|")),
             QStringList{"102|2|||"});
    // Plant 2 comes last in text order, so last() is its only batch.
    QCOMPARE(m_fixture.rows("PLANT_SOURCE_DETAIL", TrayColumns, true).last(), QStringLiteral("2|1|3.13"));
}

void GraduateModuleTest::aRefusalAnywhereMovesNothing_data()
{
    // The refusal is either an SQL statement run after the seed or the word "batch", which stands
    // for a handler that throws in the batch's beforePost.
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("message");   // a part of the error's text
    // The server refuses the second inventory row when the unit applies.
    QTest::newRow("server: a check on one inventory row")
        << false << "alter table plant_inventory add constraint ck_test_location check (plant_inv_location <> 'Bed B')"
        << "CK_TEST_LOCATION";
    // The server refuses the last step, the tray result.
    QTest::newRow("server: a check on the tray result")
        << false << "alter table plant_source_detail add constraint ck_test_tray check (plant_src_det_tray_result < 50)"
        << "CK_TEST_TRAY";
    // These refusals arise in the datasets and not in the server, so they are tried in both modes;
    // the constraints above need the server.
    for (bool briefcase : {false, true}) {
        const char *store = briefcase ? "briefcase" : "server";
        // The second new row's key is taken: refused at its post.
        QTest::addRow("%s: an inventory key collision", store)
            << briefcase
            << "insert into plant_inventory (plant_inv_key, plant_key, plant_src_key, plant_src_det_key, "
               "plant_inv_count, plant_inv_size, plant_inv_location, plant_inv_date_plant) "
               "values (101, 2, 12, 1, 1, 'x', 'y', '2024-01-01')"
            << "Key violation";
        QTest::addRow("%s: the batch refuses its post", store) << briefcase << "batch" << "The batch refused";
    }
}

// Takes a picture of the tables and files, lets the graduation fail, and then compares three
// things with it: the datasets in memory, the briefcase files byte by byte, and the rows in the
// store.
void GraduateModuleTest::aRefusalAnywhereMovesNothing()
{
    QFETCH(bool, briefcase);
    QFETCH(QString, refusal);
    QFETCH(QString, message);
    // The refusal comes after the seed, so a constraint is added to tables that already hold rows.
    // The seeded tray results are NULL and pass the check below 50; the 62.5 written later does
    // not.
    m_fixture.prepare(briefcase, TwoClasses() + (refusal == "batch" ? QStringList{} : QStringList{refusal}));
    // In the collision case this already contains row 101, which has to survive unchanged.
    const QStringList inventoryBefore = m_fixture.rows("PLANT_INVENTORY", InventoryColumns, true);
    const QStringList classesBefore = m_fixture.rows("PLANT_SOURCE_DETAIL_GRADUATE", ClassColumns);
    const QStringList traysBefore = m_fixture.rows("PLANT_SOURCE_DETAIL", TrayColumns, true);
    const QStringList files = {"PLANT_INVENTORY", "PLANT_SOURCE_DETAIL_GRADUATE", "PLANT_SOURCE_DETAIL"};
    QList<QByteArray> bytesBefore;
    for (const QString &table : files)
        bytesBefore << FileBytes(table);

    OpenBatch(1, 1);
    dataset::ClientDataSet &batch = BatchModule().ClientDataSet();
    // The handler is put back right after the attempt and before any check, because a failed check
    // returns at once and the batch module would keep the throwing handler.
    const dataset::ClientDataSet::Handler batchRules = batch.beforePost;
    if (refusal == "batch")
        batch.beforePost = [](dataset::ClientDataSet &) { throw core::Exception("The batch refused"); };
    ScriptedPrompt prompt;
    // ErrorOf() catches the exception and returns its text, so the state after the failure can be
    // looked at.
    const QString error = ErrorOf([] { Apply(80); });
    batch.beforePost = batchRules;
    // Only a part is compared, since a server message has more text around the constraint's name.
    QVERIFY2(error.contains(message), qPrintable(error));
    QCOMPARE(prompt.texts(), QStringList{});

    // In memory: both classes back, the total with them, the batch as it
    // was and on the same row, inventory closed.
    QCOMPARE(Classes().recordCount(), 2);
    QCOMPARE(DataModule_PLANTSOURCEDETAILGRADUATE->ClassTotal(), 50);
    // A batch still in edit state would carry the refused tray result into its next post.
    QCOMPARE(batch.state(), dataset::dsBrowse);
    QCOMPARE(batch.fieldByName("plant_src_det_key")->asInteger(), 1);
    QVERIFY(batch.fieldByName("plant_src_det_tray_result")->isNull());
    QVERIFY(!DataModule_PLANTINVENTORY->ClientDataSet_PlantInventory.isActive());
    // An open transaction would hold the half-done move and get in the way of the next one.
    QVERIFY(!DataModule_Database->Connection().InTransaction());
    // Briefcase: no file was written.
    if (briefcase)
        for (int i = 0; i < files.size(); ++i)
            QVERIFY2(FileBytes(files.at(i)) == bytesBefore.at(i), qPrintable(files.at(i)));

    // A second Apply once the cause is gone graduates exactly once.
    if (refusal == "batch") {
        // Only this refusal is gone by now, as the handler has been put back; the constraints and
        // the colliding row are still in the store. One row per class shows that nothing of the
        // first attempt was kept and moved twice.
        Apply(80);
        QCOMPARE(m_fixture.rows("PLANT_INVENTORY", {"plant_inv_count", "plant_inv_location"}),
                 (QStringList{"20|Bed B", "30|Bed A"}));
        QCOMPARE(m_fixture.rows("PLANT_SOURCE_DETAIL_GRADUATE", ClassColumns), QStringList{"1|2|7|1 Gal|Bed A"});
        // The store has rightly changed here, so the comparison with the earlier rows does not
        // apply.
        return;
    }
    // The store as before.
    QCOMPARE(m_fixture.rows("PLANT_INVENTORY", InventoryColumns, true), inventoryBefore);
    QCOMPARE(m_fixture.rows("PLANT_SOURCE_DETAIL_GRADUATE", ClassColumns), classesBefore);
    QCOMPARE(m_fixture.rows("PLANT_SOURCE_DETAIL", TrayColumns, true), traysBefore);
}

void GraduateModuleTest::classRules_data()
{
    // The window column matters because some rules hold only while a window is set and others in
    // every post. The focused column names the field that the refusal sends the user to.
    QTest::addColumn<bool>("window");
    QTest::addColumn<int>("batch");        // of Acer rubrum; 0: Betula nigra's batch 1
    QTest::addColumn<QString>("change");   // field=value on top of a valid class
    QTest::addColumn<QString>("error");    // empty: posted
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("stored");   // the class as stored: count|size|location
    // Blank values, in the order they are tested, only while the window is open.
    QTest::newRow("blank count") << true << 1 << "plant_src_det_grd_count=" << "Count cannot be blank."
                                 << "plant_src_det_grd_count" << "";
    // Two spaces count as blank, so the text is trimmed before it is tested.
    QTest::newRow("blank size") << true << 1 << "plant_src_det_grd_size=  " << "Product Size cannot be blank."
                                << "plant_src_det_grd_size" << "";
    QTest::newRow("blank date planted") << true << 1 << "plant_src_det_grd_date_plant="
                                        << "Date Planted cannot be blank." << "plant_src_det_grd_date_plant" << "";
    QTest::newRow("blank location") << true << 1 << "plant_src_det_grd_location="
                                    << "Product Location cannot be blank." << "plant_src_det_grd_location" << "";
    // Bad values, in every post.
    QTest::newRow("negative count") << false << 1 << "plant_src_det_grd_count=-1" << "Count cannot be negative."
                                    << "" << "";
    // The value is beyond 2147483647 and fails when it is put into the field, before the post is
    // reached.
    QTest::newRow("count beyond an integer")
        << false << 1 << "counttext=99999999999"
        << "99999999999 is not a valid value for field 'PLANT_SRC_DET_GRD_COUNT'. The allowed range is "
           "-2147483648 to 2147483647"
        << "" << "";
    QTest::newRow("date planted after 9999") << true << 1 << "plant_src_det_grd_date_plant=10000-01-01"
                                             << "Date Planted must lie between the years 1 and 9999."
                                             << "plant_src_det_grd_date_plant" << "";
    // Refused with no window set, unlike the blank values and the comparisons with the batch's
    // dates.
    QTest::newRow("date ready after 9999") << false << 1 << "plant_src_det_grd_date_ready=10000-01-01"
                                           << "Date Ready must lie between the years 1 and 9999." << "" << "";
    // The largest 32-bit integer is still accepted, one side of the limit whose other side is
    // tested above.
    QTest::newRow("largest count") << false << 1 << "plant_src_det_grd_count=2147483647" << "" << ""
                                   << "2147483647|1 Gal|Bed New";
    QTest::newRow("texts trimmed") << true << 1 << "plant_src_det_grd_size=  3 Gal " << "" << ""
                                   << "5|3 Gal|Bed New";
    // Texts at and over the column's 40 characters: kept to the width.
    QTest::newRow("size of 40") << true << 1 << "plant_src_det_grd_size=" + QString(40, 'S') << "" << ""
                                << "5|" + QString(40, 'S') + "|Bed New";
    // The 41st character is cut off without an error.
    QTest::newRow("location of 41") << true << 1 << "plant_src_det_grd_location=" + QString(41, 'L') << "" << ""
                                    << "5|1 Gal|" + QString(40, 'L');
    // Dates against the batch (planted 2024-03-01), only while the window is open.
    QTest::newRow("before the batch was planted") << true << 1 << "plant_src_det_grd_date_plant=2024-02-29"
        << "Date Planted must be later than Date Planted the displays on Plant Detail screen."
        << "plant_src_det_grd_date_plant" << "";
    // The same day is accepted although the message says "later"; only an earlier date is refused.
    QTest::newRow("on the day the batch was planted") << true << 1 << "plant_src_det_grd_date_plant=2024-03-01"
                                                      << "" << "" << "5|1 Gal|Bed New";
    // The date refused above is stored when no window is set.
    QTest::newRow("before the batch, window closed") << false << 1 << "plant_src_det_grd_date_plant=2024-02-29"
                                                     << "" << "" << "5|1 Gal|Bed New";
    // Batch 2 rooted 2024-03-20: the root date is the bound, germination blank.
    QTest::newRow("before the root date") << true << 2 << "plant_src_det_grd_date_plant=2024-03-19"
                                          << "Date Planted must be later than Root Date."
                                          << "plant_src_det_grd_date_plant" << "";
    // Together with the row above this fixes the limit: 19 March is refused, 20 March is accepted.
    QTest::newRow("on the root date") << true << 2 << "plant_src_det_grd_date_plant=2024-03-20" << "" << ""
                                      << "5|1 Gal|Bed New";
    // Batch 0 stands for Betula nigra's batch 1, which germinated on 2024-04-10 and has no root
    // date.
    QTest::newRow("before germination") << true << 0 << "plant_src_det_grd_date_plant=2024-04-09"
                                        << "Date Planted must be later than Germination Date."
                                        << "plant_src_det_grd_date_plant" << "";
    QTest::newRow("on the germination date") << true << 0 << "plant_src_det_grd_date_plant=2024-04-10" << "" << ""
                                             << "5|1 Gal|Bed New";
    // PostClass() plants on 2024-05-10, so this date ready lies one day earlier.
    QTest::newRow("ready before planted") << true << 1 << "plant_src_det_grd_date_ready=2024-05-09"
                                          << "Date Ready must be later than Date Planted."
                                          << "plant_src_det_grd_date_ready" << "";
    QTest::newRow("ready the day it is planted") << true << 1 << "plant_src_det_grd_date_ready=2024-05-10" << ""
                                                 << "" << "5|1 Gal|Bed New";
    // The batch's class of "1 Gal" in "Bed A" planted 2024-05-01 again.
    QTest::newRow("duplicate class") << true << 1 << "plant_src_det_grd_location=Bed A;2024-05-01"
                                     << "This is a duplicate of a previously entered record"
                                     << "plant_src_det_grd_count" << "";
}

// Posts one class per row, with or without a window, and compares the message, the focused field
// and what reached the store.
void GraduateModuleTest::classRules()
{
    QFETCH(bool, window);
    QFETCH(int, batch);
    QFETCH(QString, change);
    QFETCH(QString, error);
    QFETCH(QString, focused);
    QFETCH(QString, stored);
    m_fixture.prepare(false, TwoClasses());
    // Batch 0 opens plant 2, batch 1; another number is a batch of plant 1.
    OpenBatch(batch == 0 ? 2 : 1, batch == 0 ? 1 : batch);
    GraduateModule &graduate = *DataModule_PLANTSOURCEDETAILGRADUATE;
    // A local object, so the module has to let go of it before the first check: a failed check
    // returns, and the module would be left pointing at a destroyed window.
    tablemodules::FakeWindow fake;
    if (window)
        graduate.SetWindow(&fake);
    ScriptedPrompt prompt;
    QString field = change;
    // The suffix marks the one case that PostClass() cannot build. It changes a single field,
    // while a duplicate needs both the location and the planting date of the existing class.
    if (change.endsWith(";2024-05-01")) {
        // The duplicate: the date of the existing class too.
        field.chop(11);
        const QString message = ErrorOf([&] {
            dataset::ClientDataSet &ds = Classes();
            ds.append();
            ds.fieldByName("plant_src_det_grd_count")->setAsInteger(5);
            ds.fieldByName("plant_src_det_grd_size")->setAsString("1 Gal");
            ds.fieldByName("plant_src_det_grd_date_plant")->setValue(QDate(2024, 5, 1));
            ds.fieldByName("plant_src_det_grd_location")->setAsString("Bed A");
            ds.post();
        });
        // This path does not go through PostClass(), so the refused row is dropped here in the
        // same way, with the flag on for the cancel only.
        graduate.ClosingWithoutPosting = true;
        Classes().cancel();
        graduate.ClosingWithoutPosting = false;
        graduate.SetWindow(nullptr);
        QCOMPARE(message, error);
        // value(0) gives an empty text when nothing was focused, so the check fails cleanly and
        // does not read past the end of the list.
        QCOMPARE(fake.focused.value(0), focused);
        return;
    }
    const QString message = ErrorOf([&] { PostClass(change); });
    graduate.SetWindow(nullptr);
    QCOMPARE(message, error);
    if (!focused.isEmpty())
        QCOMPARE(fake.focused.value(0), focused);
    QCOMPARE(prompt.texts(), QStringList{});
    // Read from the store and not from the dataset, so a row that stayed in memory only does not
    // count as posted. The planting date is last so that a bar follows the location.
    const QStringList rows = m_fixture.rows("PLANT_SOURCE_DETAIL_GRADUATE",
                                            {"plant_src_det_grd_count", "plant_src_det_grd_size",
                                             "plant_src_det_grd_location", "plant_src_det_grd_date_plant"});
    // The seeded classes lie in "Bed A" and "Bed B" and drop out. The bars on both sides make the
    // match exact: 40 letters L are found, 41 would not be.
    const QStringList added = rows.filter(QRegularExpression("\\|(Bed New|L{40})\\|"));
    // A refused class must leave no row behind, an accepted one exactly one.
    QCOMPARE(added.size(), stored.isEmpty() ? 0 : 1);
    if (!stored.isEmpty())
        QCOMPARE(added.first().section('|', 0, 2), stored);
}

void GraduateModuleTest::deletingByHandAsksAndTheTotalFollows_data()
{
    AddDataStoreRows();
}

// Refuses the first delete and confirms the second, then checks the total and the store.
void GraduateModuleTest::deletingByHandAsksAndTheTotalFollows()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, TwoClasses());
    OpenBatch(1, 1);
    GraduateModule &graduate = *DataModule_PLANTSOURCEDETAILGRADUATE;
    // The total is computed once here. Later values must come from the delete itself, as it is not
    // called again.
    graduate.ComputeCountSum();
    QCOMPARE(graduate.ClassTotal(), 50);
    // The first class in count order is the 20.
    Classes().first();
    ScriptedPrompt prompt;
    // The answers are set before the delete that asks for them: first no, then yes.
    prompt.answer(false);
    // Saying no ends the delete with an abort, which ErrorOf() reports as <abort>, and both rows
    // stay.
    QCOMPARE(ErrorOf([] { Classes().deleteRecord(); }), QStringLiteral("<abort>"));
    QCOMPARE(Classes().recordCount(), 2);
    prompt.answer(true);
    // The refused delete left the cursor on the 20, so this removes the same row.
    Classes().deleteRecord();
    QCOMPARE(prompt.texts(), (QStringList{"Delete Class?", "Delete Class?"}));
    // 50 - 20 = 30.
    QCOMPARE(graduate.ClassTotal(), 30);
    QCOMPARE(m_fixture.rows("PLANT_SOURCE_DETAIL_GRADUATE", ClassColumns),
             (QStringList{"1|1|30|1 Gal|Bed A", "1|2|7|1 Gal|Bed A"}));
}

// Asks for classes by plant, source and batch key, first with the dataset closed and then with it
// open on another batch.
void GraduateModuleTest::dependantsOfABatch()
{
    m_fixture.prepare(false, TwoClasses());
    GraduateModule &graduate = *DataModule_PLANTSOURCEDETAILGRADUATE;
    // Closed: opened for the look-up and closed again.
    QVERIFY(graduate.CheckForDependants(1, 11, 1));
    QVERIFY(graduate.CheckForDependants(1, 11, 2));
    // TwoClasses() adds no class to Betula nigra, so its batch has no dependants.
    QVERIFY(!graduate.CheckForDependants(2, 12, 1));
    QVERIFY(!Classes().isActive());
    // Open on batch 1: batch 2's class is found all the same, and the shown
    // rows stay as they are.
    OpenBatch(1, 1);
    // Moves to the 30, the last row in count order, so that a look-up which loses the position
    // would be seen below.
    Classes().last();
    QVERIFY(graduate.CheckForDependants(1, 11, 2));
    // Two rows are those of batch 1; the class of batch 2 that was found must not have replaced or
    // joined them.
    QCOMPARE(Classes().recordCount(), 2);
    QCOMPARE(Classes().fieldByName("plant_src_det_grd_count")->asInteger(), 30);
}

int runGraduateModuleTests(int argc, char **argv)
{
    // Built here and not as a global, so that it comes into being after main() has made the
    // QApplication. qExec() returns the number of failed tests, which main() adds up.
    GraduateModuleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_graduatemodule.moc"
