// The plant source module against real embedded databases, in server mode
// and briefcase mode: keys from one counter, the rules before a post, the
// delete rules and the user-field cascade, the plant's delete guard, the
// region look-up, texts at their widths, and what the open window is told.
#include "fakesourcewindow.h"
#include "plants/plantsfixture.h"
#include "propagationtests.h"

#include "global/applicationglobal.h"
#include "platform/core/exception.h"
#include "platform/dataset/clientdataset.h"
#include "plants/datamodule_plant.h"
#include "plants/plantdependants.h"
#include "propagation/datamodule_plantsource.h"
#include "settings/datamodule_plantsourceuser.h"
#include "support/scriptedprompt.h"

#include <QtTest>

using namespace plantstests;
using namespace propagationtests;
using testsupport::ScriptedPrompt;

namespace {

// The PLANT counter stands at 3 because keys 1 and 2 are taken. PLANT_SOURCE gets no counter row
// here, so a test built on this list alone sees its first source take key 1.
const QStringList TwoPlants = {
    "insert into plant (plant_key, plant_latin_name, plant_price_category) values (1, 'Acer rubrum', 'Trees')",
    "insert into plant (plant_key, plant_latin_name, plant_price_category) values (2, 'Betula nigra', 'Trees')",
    "insert into auto_increment values ('PLANT', 3)",
    "insert into application_fields (application_section_key, application_field_sequence_key, "
    "application_field_key) values ('UserPlantSource', 1, 'Grower')",
};

// Acer rubrum has sources 10 and 11, each with its grower; Betula nigra none.
const QStringList TwoSources = TwoPlants + QStringList{
    "insert into plant_source (plant_key, plant_src_key, plant_src_date_collect, plant_src_source_region, "
    "plant_src_type) values (1, 10, '2024-04-15', 'Coast O''Neil', 'Seed')",
    "insert into plant_source (plant_key, plant_src_key, plant_src_date_collect, plant_src_source_region, "
    "plant_src_type) values (1, 11, '2023-09-01', 'C\u00f4te d''Azur', 'Cutting')",
    "insert into plant_source_user values (1, 10, 'Grower', 'Ann')",
    "insert into plant_source_user values (1, 11, 'Grower', 'Bo')",
    "insert into auto_increment values ('PLANT_SOURCE', 12)",
};

// Reads the global module pointer at each call, so the module must exist by then. Being a free
// function, it can be used in the captureless lambdas handed to ErrorOf.
dataset::ClientDataSet &Sources()
{
    return DataModule_PLANTSOURCE->ClientDataSet_PlantSource;
}

// The record must already be in insert or edit. An invalid date, such as the QDate() of the
// blank-date rows, clears the field to null instead of writing a value.
void SetDate(const QDate &date)
{
    dataset::Field *field = Sources().fieldByName("plant_src_date_collect");
    // A valid date is joined with a null QTime, which Qt turns into midnight, so only the day
    // matters.
    if (date.isValid())
        field->setAsDateTime(QDateTime(date, QTime()));
    else
        field->clear();
}

// Inserts a source of the current plant and posts it.
void AddSource(const QDate &date, const QString &type)
{
    // No source key is set here: the module has to supply it, and the tests read it back from the
    // store. An exception from the post goes on to the caller.
    Sources().insert();
    SetDate(date);
    Sources().fieldByName("plant_src_type")->setAsString(type);
    Sources().post();
}

} // namespace

// QtTest runs the private slots in the order they are declared and calls a test once for each row
// of its _data slot. Tests share no records: each one prepares its own store, then opens the
// modules, and cleanup finishes the fixture after each row.
class PlantSourceModuleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void keysComeFromOneCounterForAllPlants_data();
    void keysComeFromOneCounterForAllPlants();
    void rulesBeforePost_data();
    void rulesBeforePost();
    void deleteRules_data();
    void deleteRules();
    void plantWithASourceCannotBeDeleted_data();
    void plantWithASourceCannotBeDeleted();
    void sourceRegion_data();
    void sourceRegion();
    void textsAtTheirWidthsRoundTrip_data();
    void textsAtTheirWidthsRoundTrip();
    void leavingAnUnpostedSourceAsks();
    void windowSeesCaptionsAndDetail();

private:
    // The source window open on the source and source user-field modules.
    void openWindow(FakeSourceWindow &window);

    // One fixture serves the whole class: it is asked once whether it is ready, prepared at the
    // start of each test run and finished after it.
    PlantsFixture m_fixture;
};

// A skip in initTestCase skips all tests of the class, so where the fixture cannot be made ready
// they are reported as skipped with its reason, not as failed.
void PlantSourceModuleTest::initTestCase()
{
    QString reason;
    if (!m_fixture.ready(&reason))
        QSKIP(qPrintable(reason));
}

// QtTest calls this after each data row, also when the row failed, so the next prepare starts from
// a finished fixture.
void PlantSourceModuleTest::cleanup()
{
    m_fixture.finish();
}

// The store must be prepared before this is called. The plant dataset opens before the source
// datasets because the sources shown are those of the current plant, and the window is attached
// last, once there are records to report on.
void PlantSourceModuleTest::openWindow(FakeSourceWindow &window)
{
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodePlantSource;
    DataModule_PLANT->DataSetOpen();
    DataModule_PLANTSOURCE->DataSetOpen();
    DataModule_PLANTSOURCEUSER->DataSetOpen();
    DataModule_PLANTSOURCE->SetWindow(&window);
}

// The shared helper supplies the briefcase column that the test fetches, for tests whose rows
// differ only in the kind of store.
void PlantSourceModuleTest::keysComeFromOneCounterForAllPlants_data()
{
    AddDataStoreRows();
}

// Two sources of plant 1 take keys 1 and 2. The first source of plant 2 then takes 3, not 1, which
// shows that the counter does not start again for another plant.
void PlantSourceModuleTest::keysComeFromOneCounterForAllPlants()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, TwoPlants);
    FakeSourceWindow window(&DataModule_PLANTSOURCE->DataSource());
    openWindow(window);
    AddSource(QDate(2024, 4, 15), "Seed");
    AddSource(QDate(2024, 5, 1), "Bulb");
    // Moving the plant record is enough to change the rows of the source dataset: nothing is
    // called on the source module, yet its count drops from 2 to 0.
    QVERIFY(DataModule_PLANT->SetCurrentPlantRecordByPlantKey(2));
    QCOMPARE(Sources().recordCount(), 0);
    AddSource(QDate(2024, 6, 1), "Cutting");
    QCOMPARE(Sources().recordCount(), 1);
    QCOMPARE(m_fixture.rows("PLANT_SOURCE", {"plant_key", "plant_src_key", "plant_src_type"}),
             (QStringList{"1|1|Seed", "1|2|Bulb", "2|3|Cutting"}));
    // The counter holds the next free key, so after keys 1 to 3 it reads 4. The filter matches
    // part of a row's text, which leaves out the PLANT counter but would let through a counter
    // whose name merely contains PLANT_SOURCE.
    QCOMPARE(m_fixture.rows("AUTO_INCREMENT", {"autoincrement_key", "autoincrement_value"}).filter("PLANT_SOURCE"),
             QStringList{"PLANT_SOURCE|4"});
}

void PlantSourceModuleTest::rulesBeforePost_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<bool>("windowOpen");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("message");   // empty: posted
    // The first place the focus goes during the post: the offending field on a refusal, "<grid>"
    // after a successful post, and empty when no window is attached.
    QTest::addColumn<QString>("focused");
    // The rows expected in the store at the end, as plant key, source key and type. A refused post
    // must leave none.
    QTest::addColumn<QStringList>("stored");

    const QDate april(2024, 4, 15);
    const QString blankDate = "Collect Date cannot be blank.";
    const QString blankType = "Type cannot be blank.";
    QTest::newRow("blank collect date") << false << true << QDate() << "Seed" << blankDate
                                        << "plant_src_date_collect" << QStringList{};
    QTest::newRow("blank collect date, briefcase") << true << true << QDate() << "Seed" << blankDate
                                                   << "plant_src_date_collect" << QStringList{};
    QTest::newRow("blank type") << false << true << april << "" << blankType << "plant_src_type" << QStringList{};
    QTest::newRow("type of spaces, briefcase") << true << true << april << "   " << blankType << "plant_src_type"
                                               << QStringList{};
    // With both fields blank only the date is reported, so this row fixes the order in which the
    // two rules are checked.
    QTest::newRow("both blank: the date first") << false << true << QDate() << "" << blankDate
                                                << "plant_src_date_collect" << QStringList{};
    // Only the outer spaces go: "  Bare Root " is stored as "Bare Root" with its inner space kept.
    QTest::newRow("type trimmed") << false << true << april << "  Bare Root " << "" << "<grid>"
                                  << QStringList{"1|1|Bare Root"};
    QTest::newRow("type trimmed, briefcase") << true << true << april << " Seed" << "" << "<grid>"
                                             << QStringList{"1|1|Seed"};
    // A post from code is not the user's: the blanks are taken.
    QTest::newRow("no window: blanks taken") << false << false << QDate() << "" << "" << ""
                                             << QStringList{"1|1|"};
}

// Inserts one record, posts it and compares the message, the dataset state, the focus and finally
// the store with the row's expectations.
void PlantSourceModuleTest::rulesBeforePost()
{
    QFETCH(bool, briefcase);
    QFETCH(bool, windowOpen);
    QFETCH(QDate, date);
    QFETCH(QString, type);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    QFETCH(QStringList, stored);
    m_fixture.prepare(briefcase, TwoPlants);
    FakeSourceWindow window(&DataModule_PLANTSOURCE->DataSource());
    // Without openWindow the fake window exists but is never handed to the module, so its focus
    // list stays empty. That is how the last row tells a post from code from a user's post.
    if (windowOpen) {
        openWindow(window);
    } else {
        DataModule_PLANT->DataSetOpen();
        DataModule_PLANTSOURCE->DataSetOpen();
    }
    Sources().insert();
    SetDate(date);
    Sources().fieldByName("plant_src_type")->setAsString(type);
    // Opening the window and inserting may already have moved the focus. Clearing the list here
    // makes its first entry belong to the post.
    window.focused.clear();
    QCOMPARE(ErrorOf([] { Sources().post(); }), message);
    // A refused post keeps the record in insert, with the typed values still there to be
    // corrected, while a successful one returns to browse.
    QCOMPARE(Sources().state(), message.isEmpty() ? dataset::dsBrowse : dataset::dsInsert);
    // value(0) yields an empty string for an empty list, which is what the row without a window
    // expects.
    QCOMPARE(window.focused.value(0), focused);
    if (!message.isEmpty()) {
        // As the navigator's Cancel does: no question.
        DataModule_PLANTSOURCE->NavigatorAction = true;
        Sources().cancel();
        DataModule_PLANTSOURCE->NavigatorAction = false;
    }
    // Read after the cancel, so a refused record must have reached the store neither by the post
    // nor by being dropped.
    QCOMPARE(m_fixture.rows("PLANT_SOURCE", {"plant_key", "plant_src_key", "plant_src_type"}), stored);
}

void PlantSourceModuleTest::deleteRules_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<bool>("batch");      // source 10 has a batch
    QTest::addColumn<bool>("answer");     // to "Delete Lot?"
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QStringList>("userFields");

    const QStringList both = {"1|10", "1|11"};
    const QStringList bothFields = {"1|10|Grower|Ann", "1|11|Grower|Bo"};
    const QString refused = "Plant Source cannot be deleted because \"Detail\" records are based on it.";
    for (const bool briefcase : {false, true}) {
        const char *mode = briefcase ? "briefcase" : "server";
        // The scripted answer is OK, yet only the refusal is expected: the batch check comes
        // before the question, so confirming cannot get past it.
        QTest::addRow("%s: with a batch, refused", mode)
            << briefcase << true << true << QStringList{refused} << both << bothFields;
        QTest::addRow("%s: Cancel", mode) << briefcase << false << false << QStringList{"Delete Lot?"} << both
                                          << bothFields;
        // Source 10 goes together with Ann's user field. Source 11 of the same plant keeps Bo's,
        // so the cascade has to match the source key and not just the plant key.
        QTest::addRow("%s: OK, its user fields go with it", mode)
            << briefcase << false << true << QStringList{"Delete Lot?"} << QStringList{"1|11"}
            << QStringList{"1|11|Grower|Bo"};
    }
}

void PlantSourceModuleTest::deleteRules()
{
    QFETCH(bool, briefcase);
    QFETCH(bool, batch);
    QFETCH(bool, answer);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, sources);
    QFETCH(QStringList, userFields);
    QStringList statements = TwoSources;
    // A batch of the other source and one of another plant's source with
    // the same key never count.
    statements << "insert into plant (plant_key, plant_latin_name) values (3, 'Cornus alba')"
               << "insert into plant_source (plant_key, plant_src_key) values (3, 20)"
               << "insert into plant_source_detail (plant_key, plant_src_key, plant_src_det_key) values (1, 11, 100)"
               << "insert into plant_source_detail (plant_key, plant_src_key, plant_src_det_key) values (3, 20, 101)";
    // Only this row puts a batch on source 10, the one deleted below. It must be added before
    // prepare, which takes the finished list.
    if (batch)
        statements << "insert into plant_source_detail (plant_key, plant_src_key, plant_src_det_key) "
                      "values (1, 10, 102)";
    m_fixture.prepare(briefcase, statements);
    FakeSourceWindow window(&DataModule_PLANTSOURCE->DataSource());
    openWindow(window);
    // deleteRecord works on the current record, so source 10 is made current first. If it were not
    // found, the checks below would judge another source.
    QVERIFY(Sources().locate("plant_src_key", 10));
    window.focused.clear();
    ScriptedPrompt prompt;
    prompt.answer(answer);
    const QString error = ErrorOf([] { Sources().deleteRecord(); });
    // The refusal and a Cancel both end in a silent abort. The condition groups as batch or not
    // answer, so only a confirmed delete without a batch expects an empty error.
    QCOMPARE(error, batch || !answer ? QStringLiteral("<abort>") : QString());
    QCOMPARE(prompt.texts(), shown);
    // A refusal brings the focus to the key field of the source. The other rows do not check the
    // focus.
    if (batch)
        QCOMPARE(window.focused, QStringList{"plant_src_key"});
    // Source 20 of plant 3 must outlive all the cases, so it is appended here and not repeated in
    // each row.
    QCOMPARE(m_fixture.rows("PLANT_SOURCE", {"plant_key", "plant_src_key"}), sources + QStringList{"3|20"});
    QCOMPARE(m_fixture.rows("PLANT_SOURCE_USER", {"plant_key", "plant_src_key", "plant_src_user_id_key",
                                                  "plant_src_user_value_key"}),
             userFields);
    // Batches 100 and 101 are there in all rows and 102 only with a batch, hence 3 or 2. No case
    // may remove a batch.
    QCOMPARE(m_fixture.rows("PLANT_SOURCE_DETAIL", {"plant_src_det_key"}).size(), batch ? 3 : 2);
}

void PlantSourceModuleTest::plantWithASourceCannotBeDeleted_data()
{
    AddDataStoreRows();
}

// The plant module asks the source module, which finds the source posted a
// moment ago; a plant without sources is deleted.
void PlantSourceModuleTest::plantWithASourceCannotBeDeleted()
{
    // The source is added through the module and not by a prepared statement, so the guard is
    // tested against a record that was just posted.
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, TwoPlants);
    FakeSourceWindow window(&DataModule_PLANTSOURCE->DataSource());
    openWindow(window);
    AddSource(QDate(2024, 4, 15), "Seed");
    // The window is detached and both datasets are closed so that HasSources meets a closed source
    // dataset and has to open it itself. Left open, the check that it closes again would prove
    // nothing.
    DataModule_PLANTSOURCE->SetWindow(nullptr);
    DataModule_PLANTSOURCEUSER->DataSetClose();
    DataModule_PLANTSOURCE->DataSetClose();
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodePlant;

    QVERIFY(PlantDependants::HasSources(1));
    QVERIFY(!PlantDependants::HasSources(2));
    // Asked from outside, the module closes again what it opened.
    QVERIFY(!Sources().isActive());

    ScriptedPrompt prompt;
    // No answer is scripted because none is needed: the guard shows its message and aborts without
    // asking whether to delete.
    QCOMPARE(ErrorOf([] { DataModule_PLANT->ClientDataSet_Plant.deleteRecord(); }), QStringLiteral("<abort>"));
    QCOMPARE(prompt.texts(), QStringList{"Plant Acer rubrum cannot be deleted because \"Source\" or \"Inventory\" "
                                         "records are based on it."});
    QVERIFY(DataModule_PLANT->SetCurrentPlantRecordByPlantKey(2));
    // Clearing drops the refusal text recorded above, so the next comparison sees only the
    // question for Betula nigra.
    prompt.clear();
    prompt.answer(true);
    QCOMPARE(ErrorOf([] { DataModule_PLANT->ClientDataSet_Plant.deleteRecord(); }), QString());
    QCOMPARE(prompt.texts(), QStringList{"Delete Plant Betula nigra?"});
    // Only plant 2 is gone. Plant 1 and its source 1 are still in the store, so the refused delete
    // changed neither table.
    QCOMPARE(m_fixture.rows("PLANT", {"plant_key"}), QStringList{"1"});
    QCOMPARE(m_fixture.rows("PLANT_SOURCE", {"plant_key", "plant_src_key"}), QStringList{"1|1"});
}

void PlantSourceModuleTest::sourceRegion_data()
{
    AddDataStoreRows();
}

// Looks regions up first with the dataset closed and then with it open, since the look-up must
// leave the dataset as it found it in both cases.
void PlantSourceModuleTest::sourceRegion()
{
    QFETCH(bool, briefcase);
    QStringList statements = TwoSources;
    // Source 12 has a type but no region, so its region is null in the store and must come back as
    // an empty string.
    statements << "insert into plant_source (plant_key, plant_src_key, plant_src_type) values (2, 12, 'Bulb')";
    m_fixture.prepare(briefcase, statements);
    TDataModule_PLANTSOURCE &sources = *DataModule_PLANTSOURCE;
    // Asked with the dataset closed, it is closed again afterwards.
    QCOMPARE(sources.GetSourceRegion(1, 10), QStringLiteral("Coast O'Neil"));
    QVERIFY(!Sources().isActive());
    DataModule_PLANT->DataSetOpen();
    sources.DataSetOpen();
    QCOMPARE(sources.GetSourceRegion(1, 11), QStringLiteral("C\u00f4te d'Azur"));
    QCOMPARE(sources.GetSourceRegion(2, 12), QString());   // no region
    // Key 10 exists, but under plant 1. The empty result shows that the look-up matches the plant
    // key as well as the source key. A missing source and a source without a region give the same
    // answer.
    QCOMPARE(sources.GetSourceRegion(2, 10), QString());   // another plant's source
    QCOMPARE(sources.GetSourceRegion(1, 99), QString());
    // The window's row stays where it was.
    QVERIFY(Sources().isActive());
    // Source 10 was current when the dataset opened, and looking up source 11 in between must not
    // move the record.
    QCOMPARE(Sources().fieldByName("plant_src_key")->asInteger(), 10);
}

void PlantSourceModuleTest::textsAtTheirWidthsRoundTrip_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("vendor");
    QTest::addColumn<QString>("storedRegion");
    QTest::addColumn<QString>("storedVendor");

    // 40 and 60 characters, some of them two bytes in UTF-8.
    const QString region = QString("Val d'Is\u00e8re Stra\u00dfe ").leftJustified(40, QLatin1Char('x'));
    // leftJustified counts characters: 27 of text and 33 of padding make 60. In UTF-8 that is 62
    // bytes, because two letters take two bytes each, so a width counted in bytes would cut the
    // text and fail the row.
    const QString vendor = QString("O'Brien & S\u00f6hne Gro\u00dfhandel ").leftJustified(60, QLatin1Char('y'));
    for (const bool briefcase : {false, true}) {
        const char *mode = briefcase ? "briefcase" : "server";
        // Texts exactly at the width must come back whole. The rows over the width add two
        // characters, 42 for the region and 62 for the vendor, and expect the first 40 and 60
        // back.
        QTest::addRow("%s: at the widths", mode) << briefcase << region << vendor << region << vendor;
        // Longer texts never reach the store: they are cut to the column's
        // width as they are written into the record.
        QTest::addRow("%s: over the widths", mode)
            << briefcase << region + QString("\u00e9z") << vendor + QString("\u00dfz") << region << vendor;
    }
}

// Quotes, accented letters and markup all go through the post, so the test also covers how the
// texts are passed to the store.
void PlantSourceModuleTest::textsAtTheirWidthsRoundTrip()
{
    QFETCH(bool, briefcase);
    QFETCH(QString, region);
    QFETCH(QString, vendor);
    QFETCH(QString, storedRegion);
    QFETCH(QString, storedVendor);
    m_fixture.prepare(briefcase, TwoPlants);
    FakeSourceWindow window(&DataModule_PLANTSOURCE->DataSource());
    openWindow(window);
    const QString notes = QString("<p>Collected by O'Brien near the Stra\u00dfe, r\u00e9colte 2024</p>");
    Sources().insert();
    SetDate(QDate(2024, 4, 15));
    Sources().fieldByName("plant_src_type")->setAsString("Other");
    Sources().fieldByName("plant_src_source_region")->setAsString(region);
    Sources().fieldByName("plant_src_source_vendor")->setAsString(vendor);
    Sources().fieldByName("plant_src_blob")->setAsString(notes);
    // No answer is scripted: a text that is too long must be cut without a message, and the empty
    // list below checks that.
    ScriptedPrompt prompt;
    QCOMPARE(ErrorOf([] { Sources().post(); }), QString());
    QCOMPARE(prompt.texts(), QStringList{});
    const QStringList stored = m_fixture.rows("PLANT_SOURCE", {"plant_src_source_region", "plant_src_source_vendor"});
    QCOMPARE(stored, QStringList{storedRegion + "|" + storedVendor});
    // The check looks for the notes within the stored text, so it also holds if the store keeps
    // other text around them.
    QVERIFY(m_fixture.rows("PLANT_SOURCE", {"plant_src_blob"}).value(0).contains(notes));
}

void PlantSourceModuleTest::leavingAnUnpostedSourceAsks()
{
    m_fixture.prepare(false, TwoSources);
    FakeSourceWindow window(&DataModule_PLANTSOURCE->DataSource());
    openWindow(window);
    // Source 10 is current after opening, and its stored region, Coast O'Neil, is the value the
    // second cancel has to bring back.
    Sources().edit();
    Sources().fieldByName("plant_src_source_region")->setAsString("Highlands");
    ScriptedPrompt prompt;
    prompt.answer(false);
    // Answering no makes the cancel itself abort, so the record stays in edit with its change and
    // the user can still post it.
    QCOMPARE(ErrorOf([] { Sources().cancel(); }), QStringLiteral("<abort>"));
    QCOMPARE(prompt.texts(), QStringList{"Do you want to navigate to another Lot without posting?"});
    QCOMPARE(Sources().state(), dataset::dsEdit);
    // The navigator's Cancel asks nothing.
    DataModule_PLANTSOURCE->NavigatorAction = true;
    // With the flag set this cancel goes through. The flag is reset at once, because leaving it on
    // would silence the question for later cancels too.
    Sources().cancel();
    DataModule_PLANTSOURCE->NavigatorAction = false;
    // The count is still the one question from the first cancel, which shows that the second asked
    // nothing.
    QCOMPARE(prompt.texts().size(), 1);
    QCOMPARE(Sources().fieldByName("plant_src_source_region")->asString(), QStringLiteral("Coast O'Neil"));
    QCOMPARE(Sources().state(), dataset::dsBrowse);
}

void PlantSourceModuleTest::windowSeesCaptionsAndDetail()
{
    m_fixture.prepare(false, TwoSources);
    FakeSourceWindow window(&DataModule_PLANTSOURCE->DataSource());
    openWindow(window);
    // Each visible field becomes its label and width, such as "Type 20". The list follows the
    // order of the fields, so the comparison fixes that order and also fails if a hidden field
    // becomes visible.
    QStringList shown;
    for (const auto &field : Sources().fields())
        if (field->isVisible())
            shown << field->displayLabel() + " " + QString::number(field->displayWidth());
    QCOMPARE(shown, (QStringList{"Source Id 10", "Collect Date 14", "Source Region 25", "Source Vendor 25",
                                 "Type 20"}));
    // The rows of the current plant, by key.
    QCOMPARE(Sources().indexName(), QStringLiteral("X1PLANT_SRC_KEY"));
    QCOMPARE(Sources().recordCount(), 2);
    QCOMPARE(Sources().fieldByName("plant_src_key")->asInteger(), 10);

    DataModule_PLANTSOURCE->BtnEnable();
    // An optional that is still unset equals neither true nor false, so this also proves that the
    // module called EnableDetail.
    QCOMPARE(window.detail, std::optional<bool>(true));
    // Insert alone must turn the detail off, without a call to BtnEnable, and the cancel below
    // must turn it on again.
    Sources().insert();
    QCOMPARE(window.detail, std::optional<bool>(false));
    DataModule_PLANTSOURCE->NavigatorAction = true;
    Sources().cancel();
    DataModule_PLANTSOURCE->NavigatorAction = false;
    QCOMPARE(window.detail, std::optional<bool>(true));
    // Plant 2 has no sources, so there is no record whose detail could be opened and the window is
    // told false.
    QVERIFY(DataModule_PLANT->SetCurrentPlantRecordByPlantKey(2));
    DataModule_PLANTSOURCE->BtnEnable();
    QCOMPARE(window.detail, std::optional<bool>(false));
}

// qExec returns the number of failed tests, which main adds to that of the other class.
int runPlantSourceModuleTests(int argc, char **argv)
{
    PlantSourceModuleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_plantsourcemodule.moc"
