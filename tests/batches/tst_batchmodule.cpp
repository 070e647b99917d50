// The batch module against real embedded databases, in server mode and
// briefcase mode: batch numbers counted per source, the rules before a post
// of every origin, texts that round-trip, the delete guards and cascade, the
// source's delete guard, the tray result and the Graduate button.
#include "batchesdata.h"
#include "batchestests.h"
#include "fakedetailwindow.h"
#include "plants/plantsfixture.h"

#include "global/applicationglobal.h"
#include "platform/dataset/clientdataset.h"
#include "plants/datamodule_plant.h"
#include "propagation/datamodule_plantsource.h"
#include "propagation/datamodule_plantsourcedetail.h"
#include "propagation/datamodule_plantsourcedetailstratify.h"
#include "settings/datamodule_plantsourcedetailuser.h"
#include "support/scriptedprompt.h"

#include <QtTest>
#include <limits>

using namespace batchestests;
using namespace plantstests;
using testsupport::ScriptedPrompt;

namespace {

// The full key of a batch. The fixture joins the columns of a row with a bar, so batch 2 of source
// 8 of plant 1 reads "1|8|2" in the expectations.
const QStringList BatchColumns = {"plant_key", "plant_src_key", "plant_src_det_key"};

// Returns a reference to the module's own dataset, so inserts, posts and deletes made through it
// meet the module's rules.
dataset::ClientDataSet &Batches()
{
    return DataModule_PLANTSOURCEDETAIL->ClientDataSet_PlantSourceDetail;
}

// Plant, source and batch modules open as the batch window opens them, on
// the plant's source; the window is told to the module when given.
void OpenOn(int plantKey, int sourceKey, FakeDetailWindow *window)
{
    // The order goes from parent to child: the plant is made current before its sources are
    // opened, and the source before its batches. QVERIFY returns without a value when it fails, so
    // this helper has to be void.
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodePlantSourceDetail;
    DataModule_PLANT->DataSetOpen();
    QVERIFY(DataModule_PLANT->SetCurrentPlantRecordByPlantKey(plantKey));
    DataModule_PLANTSOURCE->DataSetOpen();
    QVERIFY(DataModule_PLANTSOURCE->ClientDataSet().locate("plant_src_key", sourceKey));
    DataModule_PLANTSOURCEDETAIL->DataSetOpen();
    DataModule_PLANTSOURCEDETAILUSER->DataSetOpen();
    // Only the seed frame opens the stratification steps. The delete test uses the cutting frame
    // to have them closed.
    if (window && window->frame == "Frame_PlantSourceDetailSeed")
        DataModule_PLANTSOURCEDETAILSTRATIFY->DataSetOpen();
    // A null window stands for no batch window being open, which changes some of the rules tested
    // below.
    DataModule_PLANTSOURCEDETAIL->SetWindow(window);
}

// Sets "field=value" pairs; an empty value clears the field.
void SetFields(const QStringList &pairs)
{
    // Pairs are applied in order and the last one for a field wins, so a test can append its own
    // values to Complete(). With "plant_src_det_tray_count=-1" appended, the count goes from 2 to
    // -1.
    for (const QString &pair : pairs) {
        const QString field = pair.section('=', 0, 0);
        // Takes everything after the first equals sign, so a value may contain further ones. A
        // value of blanks is not empty and is set as text, which the blank location row needs.
        const QString value = pair.section('=', 1);
        if (value.isEmpty())
            Batches().fieldByName(field)->clear();
        else
            Batches().fieldByName(field)->setAsString(value);
    }
}

// What every batch needs.
QStringList Complete()
{
    // The grow count fits the trays: 2 trays of 72 cells give 144. The date planted, 2025-03-10,
    // is the day that the root and germination dates of the rule rows are measured against.
    return {"plant_src_det_location=House A", "plant_src_det_date_planted=2025-03-10",
            "plant_src_det_tray_count=2", "plant_src_det_tray_config=72 cell", "plant_src_det_grow_count=144"};
}

// Drops the pending insert or edit. The flag is raised for the cancel alone and lowered again, so
// that later steps of the test run with it off.
void Cancel()
{
    DataModule_PLANTSOURCEDETAIL->NavigatorAction = true;
    Batches().cancel();
    DataModule_PLANTSOURCEDETAIL->NavigatorAction = false;
}

} // namespace

// Each test fills the databases anew through the shared fixture, and cleanup() finishes them after
// every row, so no row depends on the batches of another.
class BatchModuleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void batchNumbersCountPerSource_data();
    void batchNumbersCountPerSource();
    void rulesBeforePost_data();
    void rulesBeforePost();
    void textsRoundTrip_data();
    void textsRoundTrip();
    void deleteGuards_data();
    void deleteGuards();
    void sourceWithABatchIsNotDeleted_data();
    void sourceWithABatchIsNotDeleted();
    void trayResult_data();
    void trayResult();
    void graduateButtonFollowsTheBatch();

private:
    PlantsFixture m_fixture;
};

// A skip in initTestCase() skips the whole class. Where the databases cannot be made ready, the
// run therefore shows the reason instead of a failure for every row.
void BatchModuleTest::initTestCase()
{
    QString reason;
    if (!m_fixture.ready(&reason))
        QSKIP(qPrintable(reason));
}

void BatchModuleTest::cleanup()
{
    m_fixture.finish();
}

void BatchModuleTest::batchNumbersCountPerSource_data()
{
    // Supplies the briefcase column that the test fetches.
    AddDataStoreRows();
}

void BatchModuleTest::batchNumbersCountPerSource()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, Sources());
    FakeDetailWindow window(&DataModule_PLANTSOURCEDETAIL->DataSource());
    OpenOn(1, 7, &window);
    // Source 8 already has three batches, so a count of 0 shows that the dataset holds only those
    // of the current source.
    QCOMPARE(Batches().recordCount(), 0);
    for (int i = 0; i < 2; ++i) {
        Batches().insert();
        // A new batch starts with its four flags at 0.
        QCOMPARE(Batches().fieldByName("plant_src_det_btm_heat")->asString(), QStringLiteral("0"));
        QCOMPARE(Batches().fieldByName("plant_src_det_ct_rt_hrm")->asString(), QStringLiteral("0"));
        QCOMPARE(Batches().fieldByName("plant_src_det_ct_mist")->asString(), QStringLiteral("0"));
        QCOMPARE(Batches().fieldByName("plant_src_det_br_sweat")->asString(), QStringLiteral("0"));
        SetFields(Complete());
        Batches().post();
    }
    // Only the source dataset is moved; the batch dataset is not reopened. The next insert must
    // still take its keys from source 8 and continue at 4.
    QVERIFY(DataModule_PLANTSOURCE->ClientDataSet().locate("plant_src_key", 8));
    Batches().insert();
    SetFields(Complete());
    Batches().post();
    // Moving the plant is enough here, because source 9 is the only source of plant 2.
    QVERIFY(DataModule_PLANT->SetCurrentPlantRecordByPlantKey(2));
    Batches().insert();
    SetFields(Complete());
    Batches().post();
    // Source 7 got 1 and 2, source 8 went on from 3 to 4, and source 9 began at 1. The parentheses
    // around the list keep the macro from splitting it at its commas.
    QCOMPARE(m_fixture.rows("PLANT_SOURCE_DETAIL", BatchColumns),
             (QStringList{"1|7|1", "1|7|2", "1|8|1", "1|8|2", "1|8|3", "1|8|4", "2|9|1"}));
    // Counters hold the next number: two posts leave source 7 at 3, one post takes source 8 from 4
    // to 5, and the first of source 9 leaves 2. The filter drops the plant and source counters.
    QCOMPARE(m_fixture.rows("AUTO_INCREMENT", {"autoincrement_key", "autoincrement_value"})
                 .filter("PLANT_SOURCE_DETAIL"),
             (QStringList{"PLANT_SOURCE_DETAIL7|3", "PLANT_SOURCE_DETAIL8|5", "PLANT_SOURCE_DETAIL9|2"}));
}

// Each row changes a few fields of a complete batch and names the error expected and the field
// that gets the focus. Every case is there once for each mode, since the rules must not depend on
// where the data is stored.
void BatchModuleTest::rulesBeforePost_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<QString>("frame");       // empty: no window open
    QTest::addColumn<QStringList>("fields");  // over the complete batch
    QTest::addColumn<QString>("message");     // empty: posted
    QTest::addColumn<QString>("focused");

    const QString cut = "Frame_PlantSourceDetailCut";
    const QString seed = "Frame_PlantSourceDetailSeed";
    const auto blank = [](const QString &caption) { return caption + " cannot be blank."; };
    const QString rootDate = "Root Date must be later than Date Planted.";
    const QString germDate = "Germination Date must be later than Date Planted.";
    for (const bool briefcase : {false, true}) {
        const char *mode = briefcase ? "briefcase" : "server";
        // Begins a row with its name and mode, and leaves the other four columns to the caller.
        // The return type is spelled out because a deduced one would drop the reference, and
        // QTestData cannot be copied.
        const auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s: %s", mode, name) << briefcase; };
        // "<grid>" is what the fake window records as focused after a post that succeeds.
        row("complete") << cut << QStringList{} << "" << "<grid>";
        // Care data left blank, flags included, is no error.
        row("blank care data") << cut
                               << QStringList{"plant_src_det_btm_heat=", "plant_src_det_ct_rt_hrm=",
                                              "plant_src_det_ct_mist=", "plant_src_det_br_sweat="}
                               << "" << "<grid>";
        // Three blanks count as no location at all.
        row("location of blanks") << cut << QStringList{"plant_src_det_location=   "} << blank("Grow Location")
                                   << "plant_src_det_location";
        row("no date planted") << cut << QStringList{"plant_src_det_date_planted="} << blank("Date Planted")
                                << "plant_src_det_date_planted";
        row("no tray count") << seed << QStringList{"plant_src_det_tray_count="} << blank("Tray Count")
                              << "plant_src_det_tray_count";
        row("no tray configuration") << seed << QStringList{"plant_src_det_tray_config= "}
                                      << blank("Tray Configuration") << "plant_src_det_tray_config";
        // A missing grow count is an error only while a window is open. This row and the next
        // differ in that alone.
        row("no grow count") << "" << QStringList{"plant_src_det_grow_count="} << "" << "";
        row("no grow count, window") << cut << QStringList{"plant_src_det_grow_count="} << blank("Grow Count")
                                      << "plant_src_det_grow_count";
        // Two rules are broken at once, the location and the missing temperature. Only the
        // location may be reported, which fixes the order of the checks.
        row("blank location before the flags")
            << cut << QStringList{"plant_src_det_location=", "plant_src_det_btm_heat=1"} << blank("Grow Location")
            << "plant_src_det_location";
        // The flag makes the temperature required. Hormone and mist work the same way below, with
        // mist requiring two fields, so each of its rows leaves out a different one.
        row("bottom heat without temperature") << seed << QStringList{"plant_src_det_btm_heat=1"}
                                                << blank("Bottom Temperature") << "plant_src_det_btm_temper";
        row("bottom heat with temperature") << seed
                                             << QStringList{"plant_src_det_btm_heat=1", "plant_src_det_btm_temper=21.5"}
                                             << "" << "<grid>";
        row("hormone without formula") << cut << QStringList{"plant_src_det_ct_rt_hrm=1"} << blank("Hormone Formula")
                                        << "plant_src_det_ct_rt_hrm_frmula";
        row("mist without per day") << cut << QStringList{"plant_src_det_ct_mist=1", "plant_src_det_ct_mist_dur=5"}
                                     << blank("Mist Per Day") << "plant_src_det_ct_mist_per_day";
        row("mist without duration") << cut
                                      << QStringList{"plant_src_det_ct_mist=1", "plant_src_det_ct_mist_per_day=4"}
                                      << blank("Mist Duration") << "plant_src_det_ct_mist_dur";
        // The limit includes the day of planting: 2025-03-09 is refused, and 2025-03-10 in the
        // next row is accepted.
        row("root date a day early") << cut << QStringList{"plant_src_det_ct_rt_date=2025-03-09"} << rootDate
                                      << "plant_src_det_ct_rt_date";
        row("root date the same day") << cut << QStringList{"plant_src_det_ct_rt_date=2025-03-10"} << ""
                                       << "<grid>";
        row("germination date a day early") << seed << QStringList{"plant_src_det_sd_germ_date=2025-03-09"}
                                             << germDate << "plant_src_det_sd_germ_date";
        row("germination date later") << seed << QStringList{"plant_src_det_sd_germ_date=2025-04-01"} << ""
                                       << "<grid>";
        // Only the frame shown decides which date is compared.
        row("early root date, seed frame") << seed << QStringList{"plant_src_det_ct_rt_date=2025-03-01"} << ""
                                            << "<grid>";
        // The bulb frame compares neither date, so a germination nine days before planting is
        // posted.
        row("early germination, bulb frame") << "Frame_PlantSourceDetailBulb"
                                              << QStringList{"plant_src_det_sd_germ_date=2025-03-01"} << "" << "<grid>";
        // From here on the values are present but outside their range, and the message gives both
        // limits.
        row("negative tray count") << cut << QStringList{"plant_src_det_tray_count=-1"}
                                    << "Tray Count must lie between 0 and 999999999." << "plant_src_det_tray_count";
        // Without a window the grow count may be blank, but a count that is given must still lie
        // in range.
        row("negative grow count, no window") << "" << QStringList{"plant_src_det_grow_count=-5"}
                                               << "Grow Count must lie between 0 and 999999999." << "";
        // One more than the highest value allowed.
        row("ten-digit grow count") << cut << QStringList{"plant_src_det_grow_count=1000000000"}
                                     << "Grow Count must lie between 0 and 999999999." << "plant_src_det_grow_count";
        // The duration is filled in so that the range is the only rule broken.
        row("four-digit mists per day")
            << cut << QStringList{"plant_src_det_ct_mist=1", "plant_src_det_ct_mist_per_day=1000",
                                  "plant_src_det_ct_mist_dur=5"}
            << "Mist Per Day must lie between 0 and 999." << "plant_src_det_ct_mist_per_day";
        // The heat flag is set as well, so the temperature is in use and fails for its size, not
        // for being absent.
        row("temperature of four digits")
            << seed << QStringList{"plant_src_det_btm_heat=1", "plant_src_det_btm_temper=1000"}
            << "Bottom Temperature must lie between -999.99 and 999.99." << "plant_src_det_btm_temper";
        row("negative seed depth") << seed << QStringList{"plant_src_det_sd_depth=-0.5"}
                                    << "Seed Depth must lie between 0.00 and 999.99." << "plant_src_det_sd_depth";
    }
}

// A refused post leaves the batch in insert with nothing stored and no
// number drawn; the bulb and other frames take dates as they are.
void BatchModuleTest::rulesBeforePost()
{
    QFETCH(bool, briefcase);
    QFETCH(QString, frame);
    QFETCH(QStringList, fields);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    m_fixture.prepare(briefcase, Sources());
    FakeDetailWindow window(&DataModule_PLANTSOURCEDETAIL->DataSource());
    window.frame = frame;
    // With no frame the module gets no window. The fake still exists but is not told anything, so
    // its focus list stays empty, as those rows expect.
    OpenOn(1, 7, frame.isEmpty() ? nullptr : &window);
    ScriptedPrompt prompt;
    Batches().insert();
    SetFields(Complete() + fields);
    // Opening and inserting may already have moved the focus. Clearing the list leaves just what
    // the post does.
    window.focused.clear();
    // ErrorOf gives the text of the error raised, and an empty string when the post went through.
    QCOMPARE(ErrorOf([] { Batches().post(); }), message);
    QCOMPARE(Batches().state(), message.isEmpty() ? dataset::dsBrowse : dataset::dsInsert);
    // value(0) yields an empty string for an empty list, so the rows without a window need no case
    // of their own.
    QCOMPARE(window.focused.value(0), focused);
    // The rules report through the error alone; no message box may appear.
    QCOMPARE(prompt.texts(), QStringList{});
    if (!message.isEmpty())
        Cancel();
    // The filter leaves out the three batches that source 8 has from the start.
    QCOMPARE(m_fixture.rows("PLANT_SOURCE_DETAIL", BatchColumns).filter("1|7|"),
             message.isEmpty() ? QStringList{"1|7|1"} : QStringList{});
    // Source 7 has no counter row at first, so its absence proves that a refused post did not draw
    // a number.
    QCOMPARE(m_fixture.rows("AUTO_INCREMENT", {"autoincrement_key"}).filter("PLANT_SOURCE_DETAIL7"),
             message.isEmpty() ? QStringList{"PLANT_SOURCE_DETAIL7"} : QStringList{});
}

void BatchModuleTest::textsRoundTrip_data()
{
    AddDataStoreRows();
}

void BatchModuleTest::textsRoundTrip()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, Sources());
    FakeDetailWindow window(&DataModule_PLANTSOURCEDETAIL->DataSource());
    window.frame = "Frame_PlantSourceDetailSeed";
    OpenOn(1, 7, &window);
    // Apostrophes, accents, a sharp s and angle brackets go through SQL text and back. The escapes
    // keep the characters independent of the encoding of this source file.
    const QString notes = QString("<p>Sown by O'Brien, r\u00e9colte d'\u00e9t\u00e9, Stra\u00dfe 5</p>");
    Batches().insert();
    SetFields(Complete());
    // Replaces the plain location and tray configuration set just before, and adds texts that a
    // complete batch does not need.
    SetFields({QString("plant_src_det_location=Serre d'\u00c9t\u00e9"), "plant_src_det_tray_config=Flat 'B'",
               QString("plant_src_det_media=Torf & M\u00f6hre"), QString("plant_src_det_sd_scarfctn=S\u00e4ure"),
               "plant_src_det_sd_depth=0.25", "plant_src_det_sd_depth_unit=cm"});
    Batches().fieldByName("plant_src_det_blob")->setAsString(notes);
    Batches().post();
    // The source key comes first in each row, so the filter picks the one batch of source 7.
    QCOMPARE(m_fixture.rows("PLANT_SOURCE_DETAIL", {"plant_src_key", "plant_src_det_location",
                                                    "plant_src_det_tray_config", "plant_src_det_media",
                                                    "plant_src_det_sd_scarfctn", "plant_src_det_sd_depth"})
                 .filter("7|"),
             QStringList{QString("7|Serre d'\u00c9t\u00e9|Flat 'B'|Torf & M\u00f6hre|S\u00e4ure|0.25")});
    // The row begins with the source key, so the notes are looked for within it instead of
    // compared with the whole.
    QVERIFY(m_fixture.rows("PLANT_SOURCE_DETAIL", {"plant_src_key", "plant_src_det_blob"})
                .filter("7|")
                .value(0)
                .contains(notes));
}

// Each dependant row refers to batch 1 of source 8 from a different table. The answer is true even
// where the delete must be refused: the question must not come up at all, and the refusal is the
// only text shown.
void BatchModuleTest::deleteGuards_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<QString>("dependant");   // a statement adding a row based on batch 1 of source 8
    QTest::addColumn<bool>("answer");         // to "Delete Batch?"
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("deleted");

    const auto refused = [](const char *records) {
        return QStringList{QString("Plant Batch cannot be deleted because \"%1\" records are based on it.")
                               .arg(records)};
    };
    for (const bool briefcase : {false, true}) {
        const char *mode = briefcase ? "briefcase" : "server";
        QTest::addRow("%s: graduation classes", mode)
            << briefcase
            << "insert into plant_source_detail_graduate (plant_key, plant_src_key, plant_src_det_key, "
               "plant_src_det_grd_count, plant_src_det_grd_size, plant_src_det_grd_date_plant, "
               "plant_src_det_grd_location) values (1, 8, 1, 10, '1 gal', '2025-01-01', 'Yard')"
            << true << refused("Graduate") << false;
        QTest::addRow("%s: inventory", mode)
            << briefcase
            << "insert into plant_inventory (plant_inv_key, plant_key, plant_src_key, plant_src_det_key, "
               "plant_inv_count, plant_inv_size, plant_inv_source_region, plant_inv_grade, plant_inv_age, "
               "plant_inv_date_plant, plant_inv_location) values (1, 1, 8, 1, 10, '1 gal', '', '', '', "
               "'2025-01-01', 'Yard')"
            << true << refused("Inventory") << false;
        QTest::addRow("%s: promotion classes", mode)
            << briefcase
            << "insert into plant_inventory_promote (plant_key, plant_src_key, plant_src_det_key, "
               "plant_inv_pro_count, plant_inv_pro_size, plant_inv_pro_grade, plant_inv_pro_age, "
               "plant_inv_pro_date_plant, plant_inv_pro_location) values (1, 8, 1, 5, '2 gal', '', '', "
               "'2025-01-01', 'Yard')"
            << true << refused("Promote") << false;
        // Inventory 99 does not exist, so the adjustment has to stop the delete by itself, without
        // help from the inventory check.
        QTest::addRow("%s: shrink adjustments", mode)
            << briefcase
            << "insert into plant_inventory_shrink (plant_key, plant_inv_key, plant_src_key, plant_src_det_key, "
               "plant_inv_shrnk_date, plant_inv_shrnk_reason, plant_inv_shrnk_count) "
               "values (1, 99, 8, 1, '2025-02-01', 'Frost', 3)"
            << true << refused("Shrink") << false;
        // Rows of batch 1 of another source never count.
        QTest::addRow("%s: another source's inventory, Cancel", mode)
            << briefcase
            << "insert into plant_source_detail (plant_key, plant_src_key, plant_src_det_key) values (2, 9, 1)"
               ";insert into plant_inventory (plant_inv_key, plant_key, plant_src_key, plant_src_det_key, "
               "plant_inv_count, plant_inv_size, plant_inv_date_plant, plant_inv_location) "
               "values (1, 2, 9, 1, 10, '1 gal', '2025-01-01', 'Yard')"
            << false << QStringList{"Delete Batch?"} << false;
        // Nothing extra is added here, so the question is asked, and the answer lets the delete go
        // ahead.
        QTest::addRow("%s: OK, steps and user fields go with it", mode)
            << briefcase << "" << true << QStringList{"Delete Batch?"} << true;
    }
}

void BatchModuleTest::deleteGuards()
{
    QFETCH(bool, briefcase);
    QFETCH(QString, dependant);
    QFETCH(bool, answer);
    QFETCH(QStringList, shown);
    QFETCH(bool, deleted);
    QStringList statements = Sources();
    // Two steps for batch 1 and one for batch 2. The last one must survive, which shows that the
    // cascade stays within the deleted batch.
    statements << "insert into plant_source_detail_stratify values (1, 8, 1, 1, 30, 4)"
               << "insert into plant_source_detail_stratify values (1, 8, 1, 2, 10, 20.5)"
               << "insert into plant_source_detail_stratify values (1, 8, 2, 1, 7, 3)";
    // One row packs two statements, separated by a semicolon. The check for empty is needed
    // because splitting an empty string gives a list with one empty statement.
    if (!dependant.isEmpty())
        statements << dependant.split(';');
    m_fixture.prepare(briefcase, statements);
    // The cutting frame: the stratification datasets stay closed, and the
    // steps still go with the batch.
    FakeDetailWindow window(&DataModule_PLANTSOURCEDETAIL->DataSource());
    window.frame = "Frame_PlantSourceDetailCut";
    OpenOn(1, 8, &window);
    QVERIFY(!DataModule_PLANTSOURCEDETAILSTRATIFY->ClientDataSet().isActive());
    // The delete acts on the current record, so the dataset must stand on batch 1, the one the
    // dependants refer to.
    QCOMPARE(Batches().fieldByName("plant_src_det_key")->asInteger(), 1);
    ScriptedPrompt prompt;
    prompt.answer(answer);
    window.focused.clear();
    // A refusal and a Cancel both end in a silent abort. The texts compared next tell them apart.
    QCOMPARE(ErrorOf([] { Batches().deleteRecord(); }), deleted ? QString() : QStringLiteral("<abort>"));
    QCOMPARE(prompt.texts(), shown);
    // Only a refusal moves the focus to the batch key; the rows that ask the question are left out
    // of this check.
    if (shown.value(0).startsWith("Plant Batch"))
        QCOMPARE(window.focused, QStringList{"plant_src_det_key"});
    const QStringList batches = deleted ? QStringList{"1|8|2", "1|8|3"} : QStringList{"1|8|1", "1|8|2", "1|8|3"};
    // The filter also leaves out batch 1 of source 9, which one of the rows adds.
    QCOMPARE(m_fixture.rows("PLANT_SOURCE_DETAIL", BatchColumns).filter("1|8|"), batches);
    const QStringList steps = deleted ? QStringList{"2|1"} : QStringList{"1|1", "1|2", "2|1"};
    QCOMPARE(m_fixture.rows("PLANT_SOURCE_DETAIL_STRATIFY", {"plant_src_det_key", "plant_src_det_strat_key"}), steps);
    // The only user field stored belongs to batch 1, so the table is empty once that batch has
    // gone.
    QCOMPARE(m_fixture.rows("PLANT_SOURCE_DETAIL_USER", BatchColumns),
             deleted ? QStringList{} : QStringList{"1|8|1"});
}

void BatchModuleTest::sourceWithABatchIsNotDeleted_data()
{
    AddDataStoreRows();
}

// The source module asks the batch module, which finds a batch posted a
// moment ago whichever source the batch dataset shows.
void BatchModuleTest::sourceWithABatchIsNotDeleted()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, Sources());
    // No window is given: the check must work for a caller that has none.
    OpenOn(1, 7, nullptr);
    Batches().insert();
    SetFields(Complete());
    Batches().post();
    // The dataset shows source 7 here, so source 8 on the next line is answered without being
    // shown. Plant 2 with source 7 finds nothing, because both keys must match.
    QVERIFY(DataModule_PLANTSOURCEDETAIL->CheckForDependants(1, 7));
    QVERIFY(DataModule_PLANTSOURCEDETAIL->CheckForDependants(1, 8));
    QVERIFY(!DataModule_PLANTSOURCEDETAIL->CheckForDependants(2, 7));
    // The checks must leave a dataset that was already open as it was.
    QVERIFY(Batches().isActive());
    // Closed in the reverse of the order in which OpenOn opened them.
    DataModule_PLANTSOURCEDETAILUSER->DataSetClose();
    DataModule_PLANTSOURCEDETAIL->DataSetClose();
    // Asked from outside, the module closes again what it opened.
    QVERIFY(!DataModule_PLANTSOURCEDETAIL->CheckForDependants(2, 9));
    QVERIFY(!Batches().isActive());

    ScriptedPrompt prompt;
    QVERIFY(DataModule_PLANTSOURCE->ClientDataSet().locate("plant_src_key", 7));
    // The batch dataset is closed by now, and the batch posted above must still stop the delete of
    // its source.
    QCOMPARE(ErrorOf([] { DataModule_PLANTSOURCE->ClientDataSet().deleteRecord(); }), QStringLiteral("<abort>"));
    QCOMPARE(prompt.texts(),
             QStringList{"Plant Source cannot be deleted because \"Detail\" records are based on it."});
    QCOMPARE(m_fixture.rows("PLANT_SOURCE", {"plant_src_key"}), (QStringList{"7", "8", "9"}));
}

// The percentage is a float, as in the call under test. The stored column gives the text read
// back, and is empty where the value is refused.
void BatchModuleTest::trayResult_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<float>("percentage");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored");

    const QString refused = "Tray Result must lie between 0 and 9999999999999999.99.";
    for (const bool briefcase : {false, true}) {
        const char *mode = briefcase ? "briefcase" : "server";
        QTest::addRow("%s: 62.5", mode) << briefcase << 62.5f << "" << "62.5";
        // Rounded to the two decimals of the column.
        QTest::addRow("%s: two decimals", mode) << briefcase << 33.3333f << "" << "33.33";
        // More plants graduated than grew: above 100 is taken.
        QTest::addRow("%s: above 100", mode) << briefcase << 125.0f << "" << "125";
        QTest::addRow("%s: negative", mode) << briefcase << -1.0f << refused << "";
        // NaN compares false with both limits, so a check for too low or too high would let it
        // through.
        QTest::addRow("%s: not a number", mode)
            << briefcase << std::numeric_limits<float>::quiet_NaN() << refused << "";
        QTest::addRow("%s: infinite", mode) << briefcase << std::numeric_limits<float>::infinity() << refused << "";
        // 1e20 is finite but above the highest value named in the message.
        QTest::addRow("%s: beyond the column", mode) << briefcase << 1e20f << refused << "";
    }
}

void BatchModuleTest::trayResult()
{
    QFETCH(bool, briefcase);
    QFETCH(float, percentage);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    m_fixture.prepare(briefcase, Sources());
    FakeDetailWindow window(&DataModule_PLANTSOURCEDETAIL->DataSource());
    window.frame = "Frame_PlantSourceDetailCut";
    OpenOn(1, 8, &window);
    // Batch 2 has no tray result yet, unlike batch 3, so a refused value must leave its column
    // empty.
    QVERIFY(Batches().locate("plant_src_det_key", 2));
    ScriptedPrompt prompt;
    QCOMPARE(ErrorOf([&] { DataModule_PLANTSOURCEDETAIL->PopulateTrayResult(percentage); }), message);
    // Holds in both cases: a good value is posted by the call itself, and a refused one leaves no
    // edit open.
    QCOMPARE(Batches().state(), dataset::dsBrowse);
    QCOMPARE(prompt.texts(), QStringList{});
    // A graduated batch does not graduate again.
    QCOMPARE(window.graduate, std::optional<bool>(message.isEmpty() ? false : true));
    // A refused value reads "2|", the key followed by an empty column.
    QCOMPARE(m_fixture.rows("PLANT_SOURCE_DETAIL", {"plant_src_det_key", "plant_src_det_tray_result"}).filter("2|"),
             QStringList{"2|" + stored});
}

void BatchModuleTest::graduateButtonFollowsTheBatch()
{
    m_fixture.prepare(false, Sources());
    FakeDetailWindow window(&DataModule_PLANTSOURCEDETAIL->DataSource());
    window.frame = "Frame_PlantSourceDetailCut";
    OpenOn(1, 8, &window);
    DataModule_PLANTSOURCEDETAIL->BtnEnable();
    // The fake's flag is optional, so this fails if the module has not told the window anything,
    // as well as when it says false.
    QCOMPARE(window.graduate, std::optional<bool>(true));
    // The counter is read here so that the check after the move proves that moving to another
    // batch notifies the window again.
    const int follows = window.follows;
    QVERIFY(follows > 0);
    // Batch 3 has its tray result.
    QVERIFY(Batches().locate("plant_src_det_key", 3));
    // No call to BtnEnable() comes before this check: the module must react to the move within the
    // dataset by itself.
    QCOMPARE(window.graduate, std::optional<bool>(false));
    QVERIFY(window.follows > follows);
    QVERIFY(Batches().locate("plant_src_det_key", 1));
    QCOMPARE(window.graduate, std::optional<bool>(true));
    Batches().edit();
    // A batch being edited cannot be graduated, though it has no tray result. Cancelling the edit
    // must bring the button back.
    QCOMPARE(window.graduate, std::optional<bool>(false));
    Cancel();
    QCOMPARE(window.graduate, std::optional<bool>(true));
    // A source without batches has nothing to graduate.
    QVERIFY(DataModule_PLANTSOURCE->ClientDataSet().locate("plant_src_key", 7));
    DataModule_PLANTSOURCEDETAIL->BtnEnable();
    QCOMPARE(window.graduate, std::optional<bool>(false));
}

// The test object lives only for this call, and the result is the number of failures that main
// adds up.
int runBatchModuleTests(int argc, char **argv)
{
    BatchModuleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_batchmodule.moc"
