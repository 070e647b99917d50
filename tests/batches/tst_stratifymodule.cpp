// The stratification module against real embedded databases, in server mode
// and briefcase mode: the ten-row copy, the write-back after the batch's post
// (renumbered, a step at 0 degrees kept, one unit of work that a refusal
// leaves undone with the user's rows kept), the copy's own rules, and day
// counts across a change of the clocks.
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
#include <ctime>

using namespace batchestests;
using namespace plantstests;
using testsupport::ScriptedPrompt;

namespace {

using Stratify = TDataModule_PLANTSOURCEDETAILSTRATIFY;

// The order of the columns fixes the texts compared in the tests: "1|2|14|-2.5" is batch 1, step
// 2, 14 days at -2.5 degrees. The source is left out because the steps set up here belong to
// source 7.
const QStringList StepColumns = {"plant_src_det_key", "plant_src_det_strat_key", "plant_src_det_strat_days",
                                 "plant_src_det_strat_temper"};

// Seed batch 1 of source 7 with three steps, seed batch 2 with none.
QStringList SeedBatches()
{
    // The batches are inserted before the steps that refer to them. The three steps last 30 + 14 +
    // 7 = 51 days, and their temperatures include a negative one and one with two decimals. The
    // planting dates lie a few days after the clock changes of spring and autumn 2025, which
    // daysCountAcrossClockChanges() needs.
    return Sources() + QStringList{
        "insert into plant_source_detail (plant_key, plant_src_key, plant_src_det_key, plant_src_det_location, "
        "plant_src_det_date_planted, plant_src_det_tray_count, plant_src_det_tray_config, "
        "plant_src_det_grow_count, plant_src_det_btm_heat, plant_src_det_ct_rt_hrm, plant_src_det_ct_mist, "
        "plant_src_det_br_sweat) values (1, 7, 1, 'House A', '2025-04-02', 2, '72 cell', 140, 0, 0, 0, 0)",
        "insert into plant_source_detail (plant_key, plant_src_key, plant_src_det_key, plant_src_det_location, "
        "plant_src_det_date_planted, plant_src_det_tray_count, plant_src_det_tray_config, "
        "plant_src_det_grow_count, plant_src_det_btm_heat, plant_src_det_ct_rt_hrm, plant_src_det_ct_mist, "
        "plant_src_det_br_sweat) values (1, 7, 2, 'House B', '2025-10-28', 1, '72 cell', 70, 0, 0, 0, 0)",
        "insert into auto_increment values ('PLANT_SOURCE_DETAIL7', 3)",
        "insert into plant_source_detail_stratify values (1, 7, 1, 1, 30, 4)",
        "insert into plant_source_detail_stratify values (1, 7, 1, 2, 14, -2.5)",
        "insert into plant_source_detail_stratify values (1, 7, 1, 3, 7, 12.25)",
    };
}

// Goes through the module pointer at each call, so no reference to the dataset is carried across
// the fixture's prepare() or reopen().
dataset::ClientDataSet &Batches()
{
    return DataModule_PLANTSOURCEDETAIL->ClientDataSet_PlantSourceDetail;
}

// The ten-row table in memory that the grid edits. Posting a row here changes memory alone; the
// stored steps change when Batches() is posted.
dataset::ClientDataSet &Copy()
{
    return DataModule_PLANTSOURCEDETAILSTRATIFY->kbmMemTable_PlantSourceDetailStratifyProxy;
}

// The seed batch window's datasets on source 7, batch `batch`; the window
// is told to the batch module when given.
void OpenSeed(int batch, FakeDetailWindow *window)
{
    // No real window is opened, so the screen code it would have set is set by hand before the
    // datasets open.
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodePlantSourceDetail;
    DataModule_PLANT->DataSetOpen();
    // The datasets are opened from master to detail, and the wanted row is made current before the
    // next level opens: plant 1, then source 7, then its batches, and the steps last.
    QVERIFY(DataModule_PLANT->SetCurrentPlantRecordByPlantKey(1));
    DataModule_PLANTSOURCE->DataSetOpen();
    QVERIFY(DataModule_PLANTSOURCE->ClientDataSet().locate("plant_src_key", 7));
    DataModule_PLANTSOURCEDETAIL->DataSetOpen();
    DataModule_PLANTSOURCEDETAILUSER->DataSetOpen();
    // Without a window the batch module is told of none, which is the case copyRules() needs for
    // its row where nothing is said.
    if (window) {
        window->frame = "Frame_PlantSourceDetailSeed";
        DataModule_PLANTSOURCEDETAIL->SetWindow(window);
    }
    DataModule_PLANTSOURCEDETAILSTRATIFY->DataSetOpen();
    // Done last, when the steps are open, so the copy ends up filled for this batch.
    QVERIFY(Batches().locate("plant_src_det_key", batch));
}

// "seq:days:temp" for every copy row, blanks empty.
QStringList CopyRows()
{
    QStringList out;
    dataset::ClientDataSet &copy = Copy();
    // The walk moves the copy's own cursor, so the current row is remembered and restored. Calling
    // this between two edits does not change which row a test stands on.
    const dataset::Bookmark at = copy.getBookmark();
    for (copy.first(); !copy.eof(); copy.next())
        out << copy.fieldByName(Stratify::SeqField())->asString() + ":"
                   + copy.fieldByName(Stratify::DaysField())->asString() + ":"
                   + copy.fieldByName(Stratify::TempField())->asString();
    copy.gotoBookmark(at);
    return out;
}

// The empty rows from `from` up to and including the last one: Empty(4) gives "4::" to "10::",
// seven rows, and Empty(1) gives ten.
QStringList Empty(int from)
{
    QStringList out;
    for (int seq = from; seq <= Stratify::ProxyRows; ++seq)
        out << QString::number(seq) + "::";
    return out;
}

// Edits the copy row `seq` as the grid does: days and temperature, blank
// for an empty text.
void EditRow(int seq, const QString &days, const QString &temp)
{
    // Finds the row by its sequence number and not by its position, since the two can differ when
    // the stored steps have gaps.
    QVERIFY(Copy().locate(Stratify::SeqField(), seq));
    // The row is left in edit and the caller decides when to post it. Some tests need it pending
    // when the batch is posted.
    Copy().edit();
    Copy().fieldByName(Stratify::DaysField())->setAsString(days);
    Copy().fieldByName(Stratify::TempField())->setAsString(temp);
}

} // namespace

// The tests work on the data modules directly, with a fake in place of the batch window. Each
// prepares a fresh database, and cleanup() ends it, so a failed test leaves nothing for the next.
class StratifyModuleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void copyShowsStepsThenEmptyRows_data();
    void copyShowsStepsThenEmptyRows();
    void batchPostWritesTheSteps_data();
    void batchPostWritesTheSteps();
    void copyRules_data();
    void copyRules();
    void refusedWriteBackChangesNothing_data();
    void refusedWriteBackChangesNothing();
    void daysCountAcrossClockChanges_data();
    void daysCountAcrossClockChanges();

private:
    PlantsFixture m_fixture;
};

void StratifyModuleTest::initTestCase()
{
    QString reason;
    // Skips the whole class, with the reason, when no database can be used.
    if (!m_fixture.ready(&reason))
        QSKIP(qPrintable(reason));
}

void StratifyModuleTest::cleanup()
{
    m_fixture.finish();
}

void StratifyModuleTest::copyShowsStepsThenEmptyRows_data()
{
    QTest::addColumn<bool>("briefcase");
    // Inserted after the common rows, so the batch they refer to already exists.
    QTest::addColumn<QStringList>("steps");   // extra statements
    QTest::addColumn<int>("batch");
    QTest::addColumn<QStringList>("rows");

    // The cases are repeated for both stores with the same expectations; the mode stands in the
    // row's name so that a failure tells which store it was.
    for (const bool briefcase : {false, true}) {
        const char *mode = briefcase ? "briefcase" : "server";
        QTest::addRow("%s: three steps", mode)
            << briefcase << QStringList{} << 1
            << QStringList{"1:30:4", "2:14:-2.5", "3:7:12.25"} + Empty(4);
        QTest::addRow("%s: no steps", mode) << briefcase << QStringList{} << 2 << Empty(1);
        // Steps stored with gaps by another program: no number twice.
        QTest::addRow("%s: steps 2 and 5", mode)
            << briefcase
            << QStringList{"insert into plant_source_detail_stratify values (1, 7, 2, 2, 3, 1)",
                           "insert into plant_source_detail_stratify values (1, 7, 2, 5, 4, 2)"}
            << 2 << QStringList{"2:3:1", "3::", "4::", "5:4:2", "6::", "7::", "8::", "9::", "10::"};
    }
}

void StratifyModuleTest::copyShowsStepsThenEmptyRows()
{
    QFETCH(bool, briefcase);
    QFETCH(QStringList, steps);
    QFETCH(int, batch);
    QFETCH(QStringList, rows);
    m_fixture.prepare(briefcase, SeedBatches() + steps);
    FakeDetailWindow window(&DataModule_PLANTSOURCEDETAIL->DataSource());
    // Opens on batch 1 first, so that for batch 2 the locate below is a real move from one batch
    // to another.
    OpenSeed(1, &window);
    // Scrolling to the batch refills the copy; filling it changes nothing.
    QVERIFY(Batches().locate("plant_src_det_key", batch));
    // For the stored steps 2 and 5 the list begins at 2, fills the gap with 3 and 4 and goes on to
    // 10. That makes nine rows, and number 1 is not offered.
    QCOMPARE(CopyRows(), rows);
    QCOMPARE(Copy().state(), dataset::dsBrowse);
    // Filling the copy must not count as a change by the user, or just looking at a batch would
    // leave it in edit.
    QCOMPARE(Batches().state(), dataset::dsBrowse);
    QCOMPARE(Copy().fieldByName(Stratify::SeqField())->displayLabel(), QStringLiteral("Seq."));
    QCOMPARE(Copy().fieldByName(Stratify::TempField())->displayLabel(), QStringLiteral("Temp."));
}

void StratifyModuleTest::batchPostWritesTheSteps_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<int>("batch");
    // Made one after another, each posted to the copy. An empty part blanks the field: "2::"
    // clears step 2.
    QTest::addColumn<QStringList>("edits");   // "seq:days:temp"
    QTest::addColumn<QStringList>("stored");  // of the batch
    // What the copy shows after the post. It can differ from what was typed: -3.456 becomes -3.46,
    // and a blank temperature beside 10 days comes back as 0.
    QTest::addColumn<QStringList>("refilled");

    for (const bool briefcase : {false, true}) {
        const char *mode = briefcase ? "briefcase" : "server";
        QTest::addRow("%s: rows 2 and 5 become steps 1 and 2", mode)
            << briefcase << 2 << QStringList{"2:21:5", "5:10:-3.456"}
            << QStringList{"2|1|21|5", "2|2|10|-3.46"} << QStringList{"1:21:5", "2:10:-3.46"} + Empty(3);
        // A step at 0 degrees is a step.
        QTest::addRow("%s: a step at 0 degrees", mode)
            << briefcase << 2 << QStringList{"1:10:", "2:5:0"} << QStringList{"2|1|10|0", "2|2|5|0"}
            << QStringList{"1:10:0", "2:5:0"} + Empty(3);
        // When step 2 goes, step 3 moves up and becomes step 2, so the stored numbers have no gap.
        QTest::addRow("%s: a cleared step goes", mode)
            << briefcase << 1 << QStringList{"2::"} << QStringList{"1|1|30|4", "1|2|7|12.25"}
            << QStringList{"1:30:4", "2:7:12.25"} + Empty(3);
        // Zero days mean no step, even though the temperature of 0 is a value. With another
        // temperature, zero days are refused instead; see copyRules_data().
        QTest::addRow("%s: a step's days set to 0 go", mode)
            << briefcase << 1 << QStringList{"1:0:0"} << QStringList{"1|1|14|-2.5", "1|2|7|12.25"}
            << QStringList{"1:14:-2.5", "2:7:12.25"} + Empty(3);
    }
}

void StratifyModuleTest::batchPostWritesTheSteps()
{
    QFETCH(bool, briefcase);
    QFETCH(int, batch);
    QFETCH(QStringList, edits);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, refilled);
    m_fixture.prepare(briefcase, SeedBatches());
    FakeDetailWindow window(&DataModule_PLANTSOURCEDETAIL->DataSource());
    OpenSeed(batch, &window);
    ScriptedPrompt prompt;
    for (const QString &edit : edits) {
        // split() keeps empty parts, so "2::" still gives three and the indexes below are valid.
        const QStringList parts = edit.split(':');
        EditRow(parts[0].toInt(), parts[1], parts[2]);
        // A change of the steps makes the batch pending.
        QCOMPARE(Batches().state(), dataset::dsEdit);
        Copy().post();
    }
    // The last row is still being typed when the batch posts.
    EditRow(9, "", "");
    // The batch's post has to post the pending copy row first. Row 9 is blank, so it adds no step,
    // but the copy must be back in browse afterwards.
    Batches().post();
    QCOMPARE(prompt.texts(), QStringList{});
    QCOMPARE(Copy().state(), dataset::dsBrowse);
    // The grid shows the steps as they were stored, at once.
    QCOMPARE(CopyRows(), refilled);
    // The start of the other batch's rows, as a pattern with the bar escaped.
    const QString other = batch == 1 ? "2\\|" : "1\\|";
    QStringList all = m_fixture.rows("PLANT_SOURCE_DETAIL_STRATIFY", StepColumns);
    // The pattern is tied to the start of the text, so the number is matched against the batch
    // column and not against a step or a day count.
    QCOMPARE(QStringList(all).filter(QRegularExpression("^" + QString::number(batch) + "\\|")), stored);
    // The other batch's steps stay.
    QCOMPARE(all.filter(QRegularExpression("^" + other)).size(), batch == 1 ? 0 : 3);
    // The rows compared above could have come from memory. After reopening, the same rows must
    // come from the store.
    m_fixture.reopen();
    FakeDetailWindow again(&DataModule_PLANTSOURCEDETAIL->DataSource());
    OpenSeed(batch, &again);
    QCOMPARE(CopyRows(), refilled);
}

// The edits start from row 4, the first empty one of batch 1. The first number is the sequence the
// row is given, so "3:8:2" makes it a second row 3.
void StratifyModuleTest::copyRules_data()
{
    QTest::addColumn<bool>("windowOpen");
    QTest::addColumn<QString>("edit");      // "seq:days:temp" of row 4 (seq edited too)
    QTest::addColumn<QString>("message");   // of the copy's post; empty: posted
    QTest::addColumn<QString>("focused");

    // Shared by the blank and the zero day count, which are treated alike when there is a
    // temperature.
    const QString needsDays = "Stratification Days must contain a value if there is a temperature.";
    QTest::newRow("temperature without days") << true << "4::5" << needsDays << "fielddays";
    QTest::newRow("temperature with days of 0") << true << "4:0:5" << needsDays << "fielddays";
    // The same edit as in the first row, which is refused there: with no window told to the
    // module, the copy takes it without a word.
    QTest::newRow("no window: nothing said") << false << "4::5" << "" << "";
    QTest::newRow("sequence twice") << true << "3:8:2" << "Stratification sequence 3 cannot be duplicate."
                                    << "fieldseq";
    QTest::newRow("negative days") << true << "4:-3:2" << "Stratification Days must lie between 0 and 999."
                                   << "fielddays";
    QTest::newRow("four-digit temperature") << true << "4:3:1000"
                                            << "Stratification Temp. must lie between -999.99 and 999.99."
                                            << "fieldtemp";
    QTest::newRow("days alone") << true << "4:9:" << "" << "";
}

// A refused row stays in edit, and the batch's post refuses with the same
// text, nothing stored.
void StratifyModuleTest::copyRules()
{
    QFETCH(bool, windowOpen);
    QFETCH(QString, edit);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    m_fixture.prepare(false, SeedBatches());
    FakeDetailWindow window(&DataModule_PLANTSOURCEDETAIL->DataSource());
    // The fake window exists in either case, so its list of focused fields can be checked even
    // when the module does not know of it.
    OpenSeed(1, windowOpen ? &window : nullptr);
    ScriptedPrompt prompt;
    const QStringList parts = edit.split(':');
    EditRow(4, parts[1], parts[2]);
    // Set apart from EditRow(), which uses the sequence number just to find the row.
    Copy().fieldByName(Stratify::SeqField())->setAsString(parts[0]);
    // Cleared after typing, so that the list holds what the post asks for and nothing earlier.
    window.focused.clear();
    // ErrorOf() gives the text of the refusal, and an empty text when the post went through; the
    // same comparison serves both kinds of row.
    QCOMPARE(ErrorOf([] { Copy().post(); }), message);
    // value(0) gives an empty text for an empty list, which fits the rows that are accepted and
    // move no focus.
    QCOMPARE(window.focused.value(0), focused);
    const QStringList before = {"1|1|30|4", "1|2|14|-2.5", "1|3|7|12.25"};
    // An accepted row has nothing more to check: the batch is not posted here, so the stored steps
    // are not compared.
    if (message.isEmpty()) {
        QCOMPARE(Copy().state(), dataset::dsBrowse);
        return;
    }
    QCOMPARE(Copy().state(), dataset::dsEdit);
    // The batch's post first tries to post the pending row, meets the same refusal and must pass
    // it on before anything is written.
    QCOMPARE(ErrorOf([] { Batches().post(); }), message);
    QCOMPARE(Batches().state(), dataset::dsEdit);
    QCOMPARE(prompt.texts(), QStringList{});
    // As the navigator's Cancel does: no question.
    DataModule_PLANTSOURCEDETAIL->NavigatorAction = true;
    Batches().cancel();
    // The flag belongs to the module and outlives this call, so it is put back by hand. While it
    // is off, cancelling a changed batch asks a question, as refusedWriteBackChangesNothing()
    // shows.
    DataModule_PLANTSOURCEDETAIL->NavigatorAction = false;
    // Cancelling the batch must also end the edit of the copy's refused row.
    QCOMPARE(Copy().state(), dataset::dsBrowse);
    QCOMPARE(m_fixture.rows("PLANT_SOURCE_DETAIL_STRATIFY", StepColumns), before);
}

void StratifyModuleTest::refusedWriteBackChangesNothing_data()
{
    QTest::addColumn<bool>("briefcase");
    // Chooses who refuses row 5: "range" is a value the module turns down itself, "server" one
    // that just the database's check constraint rejects.
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("reason");

    for (const bool briefcase : {false, true}) {
        const char *mode = briefcase ? "briefcase" : "server";
        // A row only another program could have put in the copy.
        QTest::addRow("%s: a row the column cannot hold", mode)
            << briefcase << "range" << "Stratification Days must lie between 0 and 999.";
    }
    QTest::newRow("server: the server refuses a step") << false << "server" << "CK_NO_66";
}

void StratifyModuleTest::refusedWriteBackChangesNothing()
{
    QFETCH(bool, briefcase);
    QFETCH(QString, refusal);
    QFETCH(QString, reason);
    QStringList statements = SeedBatches();
    // The constraint refuses 66 days and lets the existing 30, 14 and 7 pass. The number lies
    // between 0 and 999, so the module has no objection and the refusal comes from the server.
    statements << "alter table plant_source_detail_stratify add constraint ck_no_66 "
                  "check (plant_src_det_strat_days is null or plant_src_det_strat_days <> 66)";
    m_fixture.prepare(briefcase, statements);
    // Read before the first edit; the table is compared with this after the failed post.
    const QStringList stored = m_fixture.rows("PLANT_SOURCE_DETAIL_STRATIFY", StepColumns);
    FakeDetailWindow window(&DataModule_PLANTSOURCEDETAIL->DataSource());
    OpenSeed(1, &window);
    ScriptedPrompt prompt;
    // Step 1 changed, a new step 4 and, mid-way, the refused row 5.
    EditRow(1, "31", "4");
    Copy().post();
    EditRow(4, "9", "1");
    Copy().post();
    if (refusal == "range") {
        QVERIFY(Copy().locate(Stratify::SeqField(), 5));
        // With an ordinary edit the copy's own post would refuse 5000 days. While the controls are
        // disabled it lets the row through, so the value gets as far as the write-back.
        Copy().disableControls();
        Copy().edit();
        Copy().fieldByName(Stratify::DaysField())->setAsInteger(5000);
        Copy().post();
        // Switched on again before the batch is posted, so the refusal is tested in the usual
        // state.
        Copy().enableControls();
    } else {
        EditRow(5, "66", "2");
        Copy().post();
    }
    // Taken when the three edits are posted to the copy, to show below that the failed write-back
    // took none of them away.
    const QStringList copy = CopyRows();
    const QString error = ErrorOf([] { Batches().post(); });
    QVERIFY2(error.startsWith("The stratification steps were not saved"), qPrintable(error));
    // Compared without regard to case, because a database may report the constraint's name in
    // other letters than it was declared with.
    QVERIFY2(error.contains(reason, Qt::CaseInsensitive), qPrintable(error));
    QCOMPARE(prompt.texts(), QStringList{});
    // The copy keeps the user's rows, and the batch stays in edit with
    // them; the table shows the stored steps.
    QCOMPARE(CopyRows(), copy);
    QCOMPARE(Batches().state(), dataset::dsEdit);
    dataset::ClientDataSet &steps = DataModule_PLANTSOURCEDETAILSTRATIFY->ClientDataSet();
    // Row 1 with its 31 days and the new row 4 come before the refused row 5. Finding three steps
    // and still 30 days shows that these changes were undone too.
    QCOMPARE(steps.recordCount(), 3);
    QVERIFY(steps.locate("plant_src_det_strat_key", 1));
    QCOMPARE(steps.fieldByName("plant_src_det_strat_days")->asInteger(), 30);
    // No change may stay pending in the steps' dataset, or a later post could write part of the
    // failed attempt.
    QCOMPARE(steps.changeCount(), 0);
    // The user gives up those edits (asked first, as on leaving the batch).
    prompt.answer(true);
    // Called without NavigatorAction, so the module asks; the answer given above must be ready
    // before this call.
    Batches().cancel();
    QCOMPARE(prompt.texts(), QStringList{"Do you want to navigate to another Batch without posting?"});

    // The store holds what it held.
    QCOMPARE(m_fixture.rows("PLANT_SOURCE_DETAIL_STRATIFY", StepColumns), stored);

    // Another try, from the stored steps, is saved.
    OpenSeed(1, &window);
    QCOMPARE(CopyRows(), (QStringList{"1:30:4", "2:14:-2.5", "3:7:12.25"} + Empty(4)));
    // Row 4 is empty this time, so row 5 is stored as step 4.
    EditRow(5, "6", "2");
    Copy().post();
    Batches().post();
    QCOMPARE(m_fixture.rows("PLANT_SOURCE_DETAIL_STRATIFY", StepColumns),
             (QStringList{"1|1|30|4", "1|2|14|-2.5", "1|3|7|12.25", "1|4|6|2"}));
}

void StratifyModuleTest::daysCountAcrossClockChanges_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<int>("batch");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QDate>("planted");
    // The sum of the batch's steps after the edits: 2 + 1 = 3 in the short cases, 30 + 14 + 7 = 51
    // with the steps left as they are.
    QTest::addColumn<int>("days");
    QTest::addColumn<QDate>("start");

    for (const bool briefcase : {false, true}) {
        const char *mode = briefcase ? "briefcase" : "server";
        // Summer time begins on 30 March 2025: the day before the change
        // has 24 hours, the day of it 23.
        QTest::addRow("%s: across the spring change", mode)
            << briefcase << 1 << QStringList{} << QDate(2025, 4, 2) << 51 << QDate(2025, 2, 10);
        // Three days back from 2 April is 30 March, the day of the change itself. The cleared
        // third step leaves 2 + 1 days.
        QTest::addRow("%s: a short step over the spring change", mode)
            << briefcase << 1 << QStringList{"1:2:4", "2:1:0", "3::"} << QDate(2025, 4, 2) << 3 << QDate(2025, 3, 30);
        // Summer time ends on 26 October 2025: that day has 25 hours.
        QTest::addRow("%s: across the autumn change", mode)
            << briefcase << 2 << QStringList{"1:2:4", "2:1:0"} << QDate(2025, 10, 28) << 3 << QDate(2025, 10, 25);
    }
}

void StratifyModuleTest::daysCountAcrossClockChanges()
{
    QFETCH(bool, briefcase);
    QFETCH(int, batch);
    QFETCH(QStringList, edits);
    QFETCH(QDate, planted);
    QFETCH(int, days);
    QFETCH(QDate, start);
    // An empty result stands for a variable that is not set, and is restored as such below.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    // The C library keeps the zone it has read, so it must be told to read the variable again
    // after each change.
    tzset();
    // Runs on leaving the function, also when a failed check returns early. Otherwise the rest of
    // the program's tests would run in this zone.
    const auto restore = qScopeGuard([zone] {
        if (zone.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
        tzset();
    });
    // Comes after the change of zone, so the dates are written and read in it.
    m_fixture.prepare(briefcase, SeedBatches());
    FakeDetailWindow window(&DataModule_PLANTSOURCEDETAIL->DataSource());
    OpenSeed(batch, &window);
    for (const QString &edit : edits) {
        const QStringList parts = edit.split(':');
        EditRow(parts[0].toInt(), parts[1], parts[2]);
        Copy().post();
    }
    // The first case edits nothing, so its batch is still in browse and there is nothing to post.
    if (Batches().state() == dataset::dsEdit)
        Batches().post();
    // Read again from the store, the date planted is the day stored.
    m_fixture.reopen();
    // Opened without a window: the day count must not depend on one.
    OpenSeed(batch, nullptr);
    QCOMPARE(Batches().fieldByName("plant_src_det_date_planted")->asDate(), planted);
    QCOMPARE(DataModule_PLANTSOURCEDETAILSTRATIFY->StratificationDays(), days);
    // The start is counted in calendar days. From midnight on 30 March to midnight on 2 April is
    // 71 hours, so going back three times 24 hours would end at 23:00 on 29 March, a day too
    // early.
    QCOMPARE(Stratify::StratificationStart(planted, days), start);
    // And back: the steps end on the day planted.
    QCOMPARE(start.daysTo(planted), qint64(days));
}

// Runs this class for a caller that has its own main function, and returns Qt Test's result, which
// is 0 when nothing failed.
int runStratifyModuleTests(int argc, char **argv)
{
    StratifyModuleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_stratifymodule.moc"
