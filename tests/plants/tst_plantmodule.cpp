// The plant and common-name modules against real embedded databases, in
// server mode and briefcase mode: required texts, keys, the duplicate latin
// name, the common-name copy and its write-back, the delete rules and
// cascades, the lookups, the questions and what the open window is told.
#include "fakeplantwindow.h"
#include "plantsfixture.h"
#include "plantstests.h"

#include "global/applicationglobal.h"
#include "plants/datamodule_plant.h"
#include "plants/datamodule_plantalias.h"
#include "plants/plantdependants.h"
#include "platform/core/exception.h"
#include "settings/datamodule_plantproperties.h"
#include "settings/datamodule_plantuser.h"
#include "support/scriptedprompt.h"

#include <QtTest>

using namespace plantstests;
using testsupport::ScriptedPrompt;

namespace {

// The counter row holds the next free key, 3, since keys 1 and 2 are taken. Acer rubrum comes
// first both by key and by latin name, so it is the current plant after opening, which the tests
// below count on.
const QStringList TwoPlants = {
    "insert into plant (plant_key, plant_latin_name, plant_price_category) values (1, 'Acer rubrum', 'Trees')",
    "insert into plant (plant_key, plant_latin_name, plant_price_category) values (2, 'Betula nigra', 'Trees')",
    "insert into plant_alias values (1, 'Red maple')",
    "insert into plant_alias values (2, 'River birch')",
    "insert into auto_increment values ('PLANT', 3)",
};

// Every table that holds rows of a plant, with one row of each plant.
const QStringList TwoPlantsWithDependants = TwoPlants + QStringList{
    "insert into plant_properties values (1, 'Hardy', '1')",
    "insert into plant_properties values (2, 'Hardy', '0')",
    "insert into plant_user values (1, 'Zone', '5')",
    "insert into plant_user values (2, 'Zone', '4')",
    "insert into plant_price (plant_key, plant_prc_item) values (1, 'ACER00001')",
    "insert into plant_price (plant_key, plant_prc_item) values (2, 'BETU00001')",
    "insert into plant_price_level values (1, 'ACER00001', 'Retail', 5)",
    "insert into plant_price_level values (2, 'BETU00001', 'Retail', 6)",
};

// Walks the common-name copy in its current order and leaves the cursor behind the last row. A
// test that edits a row afterwards has to move to it first.
QStringList proxyNames()
{
    QStringList out;
    dataset::ClientDataSet &proxy = DataModule_PLANTALIAS->kbmMemTable_PlantAliasProxy;
    for (proxy.first(); !proxy.eof(); proxy.next())
        out << proxy.fieldByName("fieldvalue")->asString();
    return out;
}

// Adds a name the way a user types one into the grid. The append and the post run the module's own
// handlers, so this also puts a browsing plant dataset into edit mode, and a refused name raises
// out of post with the row still in insert state.
void addProxyName(const QString &name)
{
    dataset::ClientDataSet &proxy = DataModule_PLANTALIAS->kbmMemTable_PlantAliasProxy;
    proxy.append();
    proxy.fieldByName("fieldvalue")->setAsString(name);
    proxy.post();
}

} // namespace

// The test functions share one fixture but no data: each prepares its own store, and cleanup
// destroys the modules after each function or data row. Slots ending in _data supply the rows for
// the function of the same name.
class PlantModuleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void insertTrimsTextsAndTakesTheNextKey_data();
    void insertTrimsTextsAndTakesTheNextKey();
    void blankTextRefusedWhileTheWindowIsOpen_data();
    void blankTextRefusedWhileTheWindowIsOpen();
    void duplicateLatinNameInAnyLetterCase_data();
    void duplicateLatinNameInAnyLetterCase();
    void commonNamesWrittenBackAndRefilledOnScroll_data();
    void commonNamesWrittenBackAndRefilledOnScroll();
    void commonNameFillTakesSectionEntriesOnce();
    void userFieldsAndPropertiesTravelWithThePlant_data();
    void userFieldsAndPropertiesTravelWithThePlant();
    void duplicateCommonName();
    void deleteRemovesExactlyThePlantsRows_data();
    void deleteRemovesExactlyThePlantsRows();
    void deleteRefused_data();
    void deleteRefused();
    void storedSourcesAndInventoryRefuseTheDelete_data();
    void storedSourcesAndInventoryRefuseTheDelete();
    void lookups();
    void closingDuringAnEditKeepsTheCopies();
    void windowButtonsAndCaption();

private:
    // The plant window open on the plant and common-name modules.
    void openWindow(FakePlantWindow &window);

    PlantsFixture m_fixture;
};

// A skip raised here makes Qt Test skip the whole class, so a machine without the embedded engine
// reports the tests as skipped and not as failed.
void PlantModuleTest::initTestCase()
{
    QString reason;
    if (!m_fixture.ready(&reason))
        QSKIP(qPrintable(reason));
}

// Qt Test calls this after each test function and each data row, failed ones included. The checks
// set by deleteRefused capture its locals by reference, so they are removed before the modules are
// torn down and could ask them again.
void PlantModuleTest::cleanup()
{
    PlantDependants::SetSourceCheck({});
    PlantDependants::SetInventoryCheck({});
    m_fixture.finish();
}

// The screen code is set before the datasets open, and the window is attached last, when plants,
// common names, properties and user fields are loaded. Tests that compare focus moves or
// dependants checks clear their records after this call, so that opening does not count.
void PlantModuleTest::openWindow(FakePlantWindow &window)
{
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodePlant;
    DataModule_PLANT->DataSetOpen();
    DataModule_PLANTALIAS->DataSetOpen();
    DataModule_PLANTPROPERTIES->DataSetOpen();
    DataModule_PLANTUSER->DataSetOpen();
    DataModule_PLANT->SetWindow(&window);
}

void PlantModuleTest::insertTrimsTextsAndTakesTheNextKey_data()
{
    AddDataStoreRows();
}

// Blanks around both texts are typed on purpose and the key is left alone: post has to trim the
// texts and fill in the key from the PLANT counter.
void PlantModuleTest::insertTrimsTextsAndTakesTheNextKey()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, TwoPlants);
    FakePlantWindow window(&DataModule_PLANT->DataSource());
    openWindow(window);
    dataset::ClientDataSet &ds = DataModule_PLANT->ClientDataSet_Plant;
    ds.insert();
    ds.fieldByName("plant_latin_name")->setAsString("  Cornus florida ");
    ds.fieldByName("plant_price_category")->setAsString(" Shrubs  ");
    ds.post();
    // These fields are read before the first call of rows, which closes the module's dataset.
    QCOMPARE(ds.fieldByName("plant_key")->asInteger(), 3);
    QCOMPARE(ds.fieldByName("plant_latin_name")->asString(), QStringLiteral("Cornus florida"));
    QCOMPARE(m_fixture.rows("PLANT", {"plant_key", "plant_latin_name", "plant_price_category"}),
             (QStringList{"1|Acer rubrum|Trees", "2|Betula nigra|Trees", "3|Cornus florida|Shrubs"}));
    // Handing out key 3 moves the counter from 3 to 4; a counter left at 3 would give the next
    // plant a key in use.
    QCOMPARE(m_fixture.rows("AUTO_INCREMENT", {"AUTOINCREMENT_KEY", "AUTOINCREMENT_VALUE"}),
             QStringList{"PLANT|4"});
}

void PlantModuleTest::blankTextRefusedWhileTheWindowIsOpen_data()
{
    QTest::addColumn<bool>("windowOpen");
    QTest::addColumn<QString>("latinName");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("focused");
    // The other text is valid in both refused rows, so the message and the focused field can be
    // traced to a single check.
    QTest::newRow("latin name") << true << "   " << "Trees" << "Latin Name cannot be blank." << "plant_latin_name";
    QTest::newRow("price category") << true << "Cornus florida" << " " << "Price Category cannot be blank."
                                    << "plant_price_category";
    QTest::newRow("no window: posted as it is") << false << " " << "" << "" << "";
}

void PlantModuleTest::blankTextRefusedWhileTheWindowIsOpen()
{
    QFETCH(bool, windowOpen);
    QFETCH(QString, latinName);
    QFETCH(QString, category);
    QFETCH(QString, error);
    QFETCH(QString, focused);
    m_fixture.prepare(false, TwoPlants);
    FakePlantWindow window(&DataModule_PLANT->DataSource());
    DataModule_PLANT->DataSetOpen();
    if (windowOpen)
        DataModule_PLANT->SetWindow(&window);
    dataset::ClientDataSet &ds = DataModule_PLANT->ClientDataSet_Plant;
    ds.insert();
    ds.fieldByName("plant_latin_name")->setAsString(latinName);
    ds.fieldByName("plant_price_category")->setAsString(category);
    QCOMPARE(ErrorOf([&] { ds.post(); }), error);
    // A refused post leaves the record in insert state, so the typed values can be corrected and
    // posted again.
    QCOMPARE(ds.state(), error.isEmpty() ? dataset::dsBrowse : dataset::dsInsert);
    // value(0) yields an empty string when nothing was focused, so the comparison also covers the
    // row without an error.
    QCOMPARE(window.focused.value(0), focused);
    if (!error.isEmpty()) {
        // Trimmed before the test.
        QCOMPARE(ds.fieldByName("plant_latin_name")->asString(), latinName.trimmed());
        // Marks the cancel as coming from the navigator. Without the flag the module asks whether
        // to leave the plant unposted, and no answer is queued here.
        DataModule_PLANT->NavigatorAction = true;
        ds.cancel();
        DataModule_PLANT->NavigatorAction = false;
    }
    QCOMPARE(m_fixture.rows("PLANT", {"plant_key"}).size(), error.isEmpty() ? 3 : 2);
}

void PlantModuleTest::duplicateLatinNameInAnyLetterCase_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<QString>("name");
    QTest::newRow("server, same spelling") << false << "Acer rubrum";
    QTest::newRow("server, capitals") << false << "ACER RUBRUM";
    QTest::newRow("briefcase, small letters") << true << "acer rubrum";
}

void PlantModuleTest::duplicateLatinNameInAnyLetterCase()
{
    QFETCH(bool, briefcase);
    QFETCH(QString, name);
    m_fixture.prepare(briefcase, TwoPlants);
    FakePlantWindow window(&DataModule_PLANT->DataSource());
    openWindow(window);
    dataset::ClientDataSet &ds = DataModule_PLANT->ClientDataSet_Plant;
    ds.insert();
    ds.fieldByName("plant_latin_name")->setAsString(name);
    ds.fieldByName("plant_price_category")->setAsString("Trees");
    // Drops the focus moves made by opening and inserting, so the grid marker found below comes
    // from the refused post.
    window.focused.clear();
    // The message repeats the name as typed, not as stored: for ACER RUBRUM it reads "A Latin Name
    // of ACER RUBRUM already exists".
    QCOMPARE(ErrorOf([&] { ds.post(); }), QStringLiteral("A Latin Name of %1 already exists").arg(name));
    QCOMPARE(ds.state(), dataset::dsInsert);
    QVERIFY(window.focused.contains("<grid>"));
    DataModule_PLANT->NavigatorAction = true;
    ds.cancel();
    DataModule_PLANT->NavigatorAction = false;
    QCOMPARE(m_fixture.rows("PLANT", {"plant_latin_name"}), (QStringList{"Acer rubrum", "Betula nigra"}));
}

void PlantModuleTest::commonNamesWrittenBackAndRefilledOnScroll_data()
{
    AddDataStoreRows();
}

// Follows the names of one plant from typing to the store and back. The copy is what the user
// edits; post writes it to PLANT_ALIAS, and moving to another plant refills it from there.
void PlantModuleTest::commonNamesWrittenBackAndRefilledOnScroll()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, TwoPlants);
    FakePlantWindow window(&DataModule_PLANT->DataSource());
    openWindow(window);
    dataset::ClientDataSet &ds = DataModule_PLANT->ClientDataSet_Plant;
    // Opened on the first plant in latin-name order.
    QCOMPARE(proxyNames(), QStringList{"Red maple"});

    ds.insert();
    // The new plant starts with an empty copy; names left over from Acer rubrum would be stored
    // under its key.
    QCOMPARE(proxyNames(), QStringList{});
    ds.fieldByName("plant_latin_name")->setAsString("Cornus florida");
    ds.fieldByName("plant_price_category")->setAsString("Shrubs");
    addProxyName("Dogwood");
    addProxyName("  Flowering dogwood ");
    // A row added and left blank is dropped when the plant posts.
    DataModule_PLANTALIAS->kbmMemTable_PlantAliasProxy.append();
    // This row is not posted, so posting the plant has to deal with a copy still in insert state.
    DataModule_PLANTALIAS->kbmMemTable_PlantAliasProxy.fieldByName("fieldvalue")->setAsString("   ");
    ds.post();

    // Scrolling refills the copy with the new plant's stored names.
    QVERIFY(DataModule_PLANT->SetCurrentPlantRecordByPlantName("Acer rubrum"));
    QCOMPARE(proxyNames(), QStringList{"Red maple"});
    // Leaving and coming back is what proves the names were stored, as the copy would otherwise
    // still show what was typed.
    QVERIFY(DataModule_PLANT->SetCurrentPlantRecordByPlantName("Cornus florida"));
    QCOMPARE(proxyNames(), (QStringList{"Dogwood", "Flowering dogwood"}));

    // A name edited to blank is a name removed; editing the copy makes the
    // plant pending.
    QVERIFY(DataModule_PLANT->SetCurrentPlantRecordByPlantName("Acer rubrum"));
    dataset::ClientDataSet &proxy = DataModule_PLANTALIAS->kbmMemTable_PlantAliasProxy;
    proxy.first();
    proxy.edit();
    proxy.fieldByName("fieldvalue")->setAsString("  ");
    // Editing the row is enough to put the plant into edit mode; the proxy row itself has not been
    // posted yet.
    QCOMPARE(ds.state(), dataset::dsEdit);
    ds.post();
    QCOMPARE(proxyNames(), QStringList{});

    // Plant 1 has lost its one name and so has no row, plant 3 has its two names trimmed and
    // without the blank one, and plant 2 is as prepared.
    QCOMPARE(m_fixture.rows("PLANT_ALIAS", {"plant_key", "plant_alias_key"}),
             (QStringList{"2|River birch", "3|Dogwood", "3|Flowering dogwood"}));
}

void PlantModuleTest::commonNameFillTakesSectionEntriesOnce()
{
    // The third word, red MAPLE, differs from the plant's own name Red maple in letter case alone,
    // so it tests that the fill does not list the same name twice.
    m_fixture.prepare(true, TwoPlants + QStringList{
        "insert into application_fields (application_section_key, application_field_sequence_key, "
        "application_field_key) values ('PlantCommonName', 1, 'Spring')",
        "insert into application_fields (application_section_key, application_field_sequence_key, "
        "application_field_key) values ('PlantCommonName', 2, 'Autumn')",
        "insert into application_fields (application_section_key, application_field_sequence_key, "
        "application_field_key) values ('PlantCommonName', 3, 'red MAPLE')"});
    FakePlantWindow window(&DataModule_PLANT->DataSource());
    openWindow(window);
    // One empty row to type into, however many words the section names.
    QCOMPARE(proxyNames(), (QStringList{"", "Red maple"}));
    dataset::ClientDataSet &ds = DataModule_PLANT->ClientDataSet_Plant;
    // Posts without a change. The write-back takes the copy as it stands, so the empty row must be
    // left out and Red maple must be stored once. Nothing from the section may turn into a name of
    // the plant.
    ds.edit();
    ds.post();
    QCOMPARE(m_fixture.rows("PLANT_ALIAS", {"plant_key", "plant_alias_key"}),
             (QStringList{"1|Red maple", "2|River birch"}));
}

void PlantModuleTest::userFieldsAndPropertiesTravelWithThePlant_data()
{
    AddDataStoreRows();
}

void PlantModuleTest::userFieldsAndPropertiesTravelWithThePlant()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, TwoPlantsWithDependants + QStringList{
        "insert into application_fields (application_section_key, application_field_sequence_key, "
        "application_field_key) values ('UserPlant', 1, 'Zone')",
        "insert into application_fields (application_section_key, application_field_sequence_key, "
        "application_field_key) values ('PropertiesPlant', 1, 'Hardy')"});
    FakePlantWindow window(&DataModule_PLANT->DataSource());
    openWindow(window);
    dataset::ClientDataSet &ds = DataModule_PLANT->ClientDataSet_Plant;
    dataset::ClientDataSet &user = DataModule_PLANTUSER->Proxy();
    dataset::ClientDataSet &properties = DataModule_PLANTPROPERTIES->Proxy();
    QCOMPARE(user.fieldByName("fieldvalue")->asString(), QStringLiteral("5"));

    ds.insert();
    ds.fieldByName("plant_latin_name")->setAsString("Cornus florida");
    ds.fieldByName("plant_price_category")->setAsString("Shrubs");
    // The configured names wait empty for the new plant.
    QCOMPARE(user.fieldByName("fieldid")->asString(), QStringLiteral("Zone"));
    QCOMPARE(user.fieldByName("fieldvalue")->asString(), QString());
    // Both copies are left in edit state. Posting the plant has to take the pending values along,
    // with the key 3 it has just been given.
    user.edit();
    user.fieldByName("fieldvalue")->setAsString("6");
    properties.edit();
    properties.fieldByName("fieldvalue")->setAsString("1");
    ds.post();

    // Plant 2 has 4 and 0 where the new plant has 6 and 1, so a copy that is not refilled shows up
    // at once, and the 6 read back for plant 3 comes from the store.
    QVERIFY(DataModule_PLANT->SetCurrentPlantRecordByPlantKey(2));
    QCOMPARE(user.fieldByName("fieldvalue")->asString(), QStringLiteral("4"));
    QCOMPARE(properties.fieldByName("fieldvalue")->asString(), QStringLiteral("0"));
    QVERIFY(DataModule_PLANT->SetCurrentPlantRecordByPlantKey(3));
    QCOMPARE(user.fieldByName("fieldvalue")->asString(), QStringLiteral("6"));
    QCOMPARE(m_fixture.rows("PLANT_USER", {"plant_key", "plant_user_id_key", "plant_user_value_key"}),
             (QStringList{"1|Zone|5", "2|Zone|4", "3|Zone|6"}));
    QCOMPARE(m_fixture.rows("PLANT_PROPERTIES", {"plant_key", "plant_properties_id_key", "plant_properties_value_key"}),
             (QStringList{"1|Hardy|1", "2|Hardy|0", "3|Hardy|1"}));
}

void PlantModuleTest::duplicateCommonName()
{
    m_fixture.prepare(false, TwoPlants);
    FakePlantWindow window(&DataModule_PLANT->DataSource());
    openWindow(window);
    window.focused.clear();
    // The copy already holds Red maple from plant 1, so post raises. The row stays in insert state
    // with the focus on its text, which lets the user change the name.
    QCOMPARE(ErrorOf([] { addProxyName("Red maple"); }), QStringLiteral("Alias Red maple cannot be duplicate."));
    QCOMPARE(window.focused, QStringList{"fieldvalue"});
    QCOMPARE(DataModule_PLANTALIAS->kbmMemTable_PlantAliasProxy.state(), dataset::dsInsert);
}

void PlantModuleTest::deleteRemovesExactlyThePlantsRows_data()
{
    AddDataStoreRows();
}

void PlantModuleTest::deleteRemovesExactlyThePlantsRows()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, TwoPlantsWithDependants);
    FakePlantWindow window(&DataModule_PLANT->DataSource());
    openWindow(window);
    QCOMPARE(DataModule_PLANT->GetCurrentPlantName(), QStringLiteral("Acer rubrum"));
    ScriptedPrompt prompt;
    prompt.answer(true);
    DataModule_PLANT->ClientDataSet_Plant.deleteRecord();
    QCOMPARE(prompt.texts(), QStringList{"Delete Plant Acer rubrum?"});
    QCOMPARE(proxyNames(), QStringList{"River birch"});

    // Both plants have one row in each of these tables. A result of exactly 2 rules out rows left
    // behind by the deleted plant as well as a delete that reached too far.
    QCOMPARE(m_fixture.rows("PLANT", {"plant_key"}), QStringList{"2"});
    QCOMPARE(m_fixture.rows("PLANT_ALIAS", {"plant_key"}), QStringList{"2"});
    QCOMPARE(m_fixture.rows("PLANT_PROPERTIES", {"plant_key"}), QStringList{"2"});
    QCOMPARE(m_fixture.rows("PLANT_USER", {"plant_key"}), QStringList{"2"});
    QCOMPARE(m_fixture.rows("PLANT_PRICE", {"plant_key"}), QStringList{"2"});
    QCOMPARE(m_fixture.rows("PLANT_PRICE_LEVEL", {"plant_key"}), QStringList{"2"});
}

void PlantModuleTest::deleteRefused_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<bool>("sources");
    QTest::addColumn<bool>("inventory");
    QTest::addColumn<bool>("request");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("asked");
    const QString sourceOrInventory =
        "Plant Acer rubrum cannot be deleted because \"Source\" or \"Inventory\" records are based on it.";
    // The inventory is not asked when the plant has sources.
    QTest::newRow("sources") << false << true << true << false << sourceOrInventory << QStringList{"source 1"};
    QTest::newRow("inventory") << false << false << true << false << sourceOrInventory
                               << QStringList{"source 1", "inventory 1"};
    // Both callbacks answer no here, so both are asked and the stored plant_request row is what
    // refuses the delete. The message then names Order instead of Source or Inventory.
    QTest::newRow("plant request, server") << false << false << false << true
        << "Plant Acer rubrum cannot be deleted because \"Order\" records are based on it."
        << QStringList{"source 1", "inventory 1"};
    QTest::newRow("plant request, briefcase") << true << false << false << true
        << "Plant Acer rubrum cannot be deleted because \"Order\" records are based on it."
        << QStringList{"source 1", "inventory 1"};
}

void PlantModuleTest::deleteRefused()
{
    QFETCH(bool, briefcase);
    QFETCH(bool, sources);
    QFETCH(bool, inventory);
    QFETCH(bool, request);
    QFETCH(QString, message);
    QFETCH(QStringList, asked);
    QStringList statements = TwoPlantsWithDependants;
    if (request)
        statements << "insert into customer (cstmr_key, cstmr_last_name) values (1, 'Green')"
                   << "insert into customer_order (cstmr_key, cstmr_ord_key) values (1, 7)"
                   << "insert into plant_request (plant_key, cstmr_ord_key, cstmr_ord_det_item, plant_req_count) "
                      "values (1, 7, 'ACER00001', 3)";
    m_fixture.prepare(briefcase, statements);
    QStringList calls;
    // Each callback logs the key it was asked for and returns the row's flag, so the log shows the
    // order of the questions as well as whether the second was asked.
    PlantDependants::SetSourceCheck([&](int key) {
        calls << QStringLiteral("source %1").arg(key);
        return sources;
    });
    PlantDependants::SetInventoryCheck([&](int key) {
        calls << QStringLiteral("inventory %1").arg(key);
        return inventory;
    });
    FakePlantWindow window(&DataModule_PLANT->DataSource());
    openWindow(window);
    window.focused.clear();
    // Attaching the window may ask the same checks to set the buttons; clearing the log leaves the
    // questions of the delete itself.
    calls.clear();
    ScriptedPrompt prompt;
    // The refusal shows its text as an information prompt and then aborts, so ErrorOf yields the
    // abort marker and the text has to be read from the prompt.
    QCOMPARE(ErrorOf([] { DataModule_PLANT->ClientDataSet_Plant.deleteRecord(); }), QStringLiteral("<abort>"));
    QCOMPARE(calls, asked);
    QCOMPARE(prompt.texts(ScriptedPrompt::Kind::Information), QStringList{message});
    QCOMPARE(prompt.texts(ScriptedPrompt::Kind::ConfirmOkCancel), QStringList{});
    QCOMPARE(window.focused, QStringList{"plant_latin_name"});
    QCOMPARE(m_fixture.rows("PLANT", {"plant_key"}), (QStringList{"1", "2"}));
    QCOMPARE(m_fixture.rows("PLANT_PRICE", {"plant_key"}), (QStringList{"1", "2"}));
}

void PlantModuleTest::storedSourcesAndInventoryRefuseTheDelete_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<bool>("inventory");   // a batch with inventory besides the source
    for (const bool briefcase : {false, true}) {
        const char *mode = briefcase ? "briefcase" : "server";
        QTest::addRow("%s: source", mode) << briefcase << false;
        QTest::addRow("%s: source with inventory", mode) << briefcase << true;
    }
}

// With no source or inventory module to ask, the stored rows answer: the
// server's foreign key never has to refuse, and no briefcase source row is
// left without its plant.
void PlantModuleTest::storedSourcesAndInventoryRefuseTheDelete()
{
    QFETCH(bool, briefcase);
    QFETCH(bool, inventory);
    QStringList statements = TwoPlantsWithDependants;
    statements << "insert into plant_source (plant_key, plant_src_key) values (1, 10)";
    if (inventory)
        statements << "insert into plant_source_detail (plant_key, plant_src_key, plant_src_det_key) values (1, 10, 100)"
                   << "insert into plant_inventory (plant_inv_key, plant_key, plant_src_key, plant_src_det_key, "
                      "plant_inv_count) values (1000, 1, 10, 100, 5)";
    m_fixture.prepare(briefcase, statements);
    FakePlantWindow window(&DataModule_PLANT->DataSource());
    openWindow(window);
    QCOMPARE(DataModule_PLANT->GetCurrentPlantName(), QStringLiteral("Acer rubrum"));
    DataModule_PLANT->BtnEnable();
    // The expected value is an optional that is set, so the check fails too if the window was not
    // told about its inventory button.
    QCOMPARE(window.inventory, std::optional<bool>(inventory));
    QVERIFY(PlantDependants::HasSources(1));
    QVERIFY(!PlantDependants::HasSources(2));
    QCOMPARE(PlantDependants::HasInventory(1), inventory);
    QVERIFY(!PlantDependants::HasInventory(2));

    ScriptedPrompt prompt;
    QCOMPARE(ErrorOf([] { DataModule_PLANT->ClientDataSet_Plant.deleteRecord(); }), QStringLiteral("<abort>"));
    QCOMPARE(prompt.texts(ScriptedPrompt::Kind::Information),
             QStringList{"Plant Acer rubrum cannot be deleted because \"Source\" or \"Inventory\" records are "
                         "based on it."});
    QCOMPARE(prompt.texts(ScriptedPrompt::Kind::Error), QStringList{});
    QCOMPARE(m_fixture.rows("PLANT", {"plant_key"}), (QStringList{"1", "2"}));
    QCOMPARE(m_fixture.rows("PLANT_SOURCE", {"plant_key", "plant_src_key"}), QStringList{"1|10"});
    QCOMPARE(m_fixture.rows("PLANT_INVENTORY", {"plant_key"}), inventory ? QStringList{"1"} : QStringList{});
}

void PlantModuleTest::lookups()
{
    m_fixture.prepare(false, {});
    TDataModule_PLANT &plant = *DataModule_PLANT;
    plant.DataSetOpen();
    // An empty store: with no current plant the key reads 0 and the name empty.
    QCOMPARE(plant.GetCurrentPlantId(), 0);
    QCOMPARE(plant.GetCurrentPlantName(), QString());
    plant.DataSetClose();

    m_fixture.prepare(false, TwoPlants);
    // prepare has destroyed the modules of the first part, so the old reference is no longer valid
    // and a new one is taken from the global pointer.
    TDataModule_PLANT &again = *DataModule_PLANT;
    again.DataSetOpen();
    dataset::ClientDataSet &ds = again.ClientDataSet_Plant;
    QCOMPARE(ds.indexName(), QStringLiteral("CDSPlantLatinNameIndex"));
    QVERIFY(again.SetCurrentPlantRecordByPlantName("betula NIGRA"));
    QCOMPARE(again.GetCurrentPlantId(), 2);
    // No partial match; the position stays.
    QVERIFY(!again.SetCurrentPlantRecordByPlantName("Acer"));
    QCOMPARE(again.GetCurrentPlantId(), 2);
    QVERIFY(again.SetCurrentPlantRecordByPlantKey(1));
    QCOMPARE(again.GetCurrentPlantPriceCategory(), QStringLiteral("Trees"));
    QVERIFY(!again.SetCurrentPlantRecordByPlantKey(9));
    QCOMPARE(again.GetCurrentPlantId(), 1);

    QCOMPARE(again.GetPlantNameByPlantKey(2), QStringLiteral("Betula nigra"));
    // This lookup moves the dataset: plant 1 was current before the call and plant 2 is
    // afterwards. A caller that needs its position has to save the key itself.
    QCOMPARE(again.GetCurrentPlantId(), 2);
    QCOMPARE(again.GetPlantNameByPlantKey(9), QString());
    QCOMPARE(ds.indexName(), QStringLiteral("CDSPlantLatinNameIndex"));
    QVERIFY(again.PriceCategoryInUse("TREES"));
    QVERIFY(!again.PriceCategoryInUse("Shrubs"));
}

void PlantModuleTest::closingDuringAnEditKeepsTheCopies()
{
    m_fixture.prepare(false, TwoPlants);
    FakePlantWindow window(&DataModule_PLANT->DataSource());
    openWindow(window);
    dataset::ClientDataSet &ds = DataModule_PLANT->ClientDataSet_Plant;
    addProxyName("Scarlet maple");
    QCOMPARE(ds.state(), dataset::dsEdit);

    // Cancelled any other way than by the navigator, the edit asks first.
    ScriptedPrompt prompt;
    prompt.answer(false);
    QCOMPARE(ErrorOf([&] { ds.cancel(); }), QStringLiteral("<abort>"));
    QCOMPARE(ds.state(), dataset::dsEdit);
    DataModule_PLANT->NavigatorAction = true;
    ds.cancel();
    DataModule_PLANT->NavigatorAction = false;
    // The navigator's cancel refills the copy from the store, which drops Scarlet maple. It asks
    // nothing, so the prompt still holds the one question of the cancel before it.
    QCOMPARE(proxyNames(), QStringList{"Red maple"});
    QCOMPARE(prompt.texts(), QStringList{"Do you want to navigate to another plant without posting?"});

    // Closing with OK discards the edit without the navigate question and
    // without refilling the copy.
    addProxyName("Scarlet maple");
    prompt.clear();
    prompt.answer(true);
    QVERIFY(DataModule_PLANT->EvaluateFormClose());
    QCOMPARE(prompt.texts(), QStringList{"Are you sure you want to close without posting data entry?"});
    QCOMPARE(ds.state(), dataset::dsBrowse);
    // The copy still shows the discarded name after the close, but the store does not have it, as
    // the next check shows.
    QCOMPARE(proxyNames(), (QStringList{"Red maple", "Scarlet maple"}));
    QCOMPARE(m_fixture.rows("PLANT_ALIAS", {"plant_alias_key"}), (QStringList{"Red maple", "River birch"}));
}

void PlantModuleTest::windowButtonsAndCaption()
{
    m_fixture.prepare(false, {});
    FakePlantWindow empty(&DataModule_PLANT->DataSource());
    openWindow(empty);
    DataModule_PLANT->SetCommonSettings(DataModule_PLANT->ClientDataSet_Plant);
    // With no plant there is nothing to open sources, inventory or prices for, so the three
    // buttons must be told off and the caption carries no name.
    QCOMPARE(empty.source, std::optional<bool>(false));
    QCOMPARE(empty.inventory, std::optional<bool>(false));
    QCOMPARE(empty.price, std::optional<bool>(false));
    QCOMPARE(DataModule_PLANT->PlantWindowCaption(), QStringLiteral("Plant"));
    DataModule_PLANT->SetWindow(nullptr);

    m_fixture.prepare(false, TwoPlants);
    // Reports inventory for plant 2 alone, so the button has to change as the cursor moves between
    // the two plants.
    PlantDependants::SetInventoryCheck([](int key) { return key == 2; });
    FakePlantWindow window(&DataModule_PLANT->DataSource());
    openWindow(window);
    dataset::ClientDataSet &ds = DataModule_PLANT->ClientDataSet_Plant;
    ds.last();
    QCOMPARE(window.caption, QStringLiteral("Plant - Betula nigra"));
    // The source button is on although the plant has no source row; unlike the inventory button it
    // does not depend on stored rows.
    QCOMPARE(window.source, std::optional<bool>(true));
    QCOMPARE(window.inventory, std::optional<bool>(true));
    ds.first();
    QCOMPARE(window.caption, QStringLiteral("Plant - Acer rubrum"));
    QCOMPARE(window.inventory, std::optional<bool>(false));
    QCOMPARE(window.price, std::optional<bool>(true));
    // While editing: none, and the search boxes are off.
    ds.edit();
    QCOMPARE(window.source, std::optional<bool>(false));
    QCOMPARE(window.searchEnabled, std::optional<bool>(false));
    QCOMPARE(window.statusText, QStringLiteral("Database EDIT mode"));
    DataModule_PLANT->NavigatorAction = true;
    ds.cancel();
    DataModule_PLANT->NavigatorAction = false;
    QCOMPARE(window.searchEnabled, std::optional<bool>(true));
}

// Lets other source files run the class, which is declared in this one. qExec returns 0 when no
// test failed. The moc output is included at the end because a Q_OBJECT class declared in a source
// file needs it there.
int runPlantModuleTests(int argc, char **argv)
{
    PlantModuleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_plantmodule.moc"
