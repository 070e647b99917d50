// Shrinkage against real embedded databases in server mode and briefcase
// mode: adjustments entered, changed and deleted around Applies, with the
// row's count, each adjustment's applied and pending counts and the count
// to give back as the store holds them; deleting an applied adjustment
// gives back exactly what it took; the limit refuses only what would leave
// the row below zero; a refused Apply changes nothing; amounts to the cent.
#include "promotionfixture.h"
#include "promotiontests.h"
#include "plants/plantsfixture.h"
#include "tablemodules/fakewindow.h"

#include "data/datamodule_database.h"
#include "inventory/datamodule_plantinventory.h"
#include "inventory/datamodule_plantinventoryshrink.h"
#include "inventory/datamodule_plantinventoryshrinkdelete.h"
#include "platform/core/exception.h"
#include "platform/dataset/clientdataset.h"
#include "support/scriptedprompt.h"

#include <QtTest>

using namespace promotiontests;
using plantstests::ErrorOf;
using testsupport::ScriptedPrompt;

namespace {

dataset::ClientDataSet &Adjustments()
{
    return DataModule_PLANTINVENTORYSHRINK->ClientDataSet_PlantInventoryShrink;
}

// One step of a script:
//   "add <reason> <count> <price>"  a new adjustment dated 2024-05-01;
//   "edit <reason> <count>"         its count changed;
//   "delete <reason>"               deleted, the question answered OK;
//   "apply"                         Apply.
// Returns the error text ("" when it went through).
QString Step(const QString &step)
{
    const QStringList w = step.split(' ');
    dataset::ClientDataSet &ds = Adjustments();
    TDataModule_PLANTINVENTORYSHRINK &shrink = *DataModule_PLANTINVENTORYSHRINK;
    ScriptedPrompt prompt;
    const QString error = ErrorOf([&] {
        if (w.at(0) == "add") {
            ds.append();
            ds.fieldByName("plant_inv_shrnk_date")->setValue(QDate(2024, 5, 1));
            ds.fieldByName("plant_inv_shrnk_reason")->setAsString(w.at(1));
            ds.fieldByName("plant_inv_shrnk_count")->setAsString(w.at(2));
            ds.fieldByName("plant_inv_shrnk_price")->setAsString(w.at(3));
            ds.post();
        } else if (w.at(0) == "edit") {
            QVERIFY(ds.locate("plant_inv_shrnk_reason", w.at(1)));
            ds.edit();
            ds.fieldByName("plant_inv_shrnk_count")->setAsString(w.at(2));
            ds.post();
        } else if (w.at(0) == "delete") {
            QVERIFY(ds.locate("plant_inv_shrnk_reason", w.at(1)));
            prompt.answer(true);
            ds.deleteRecord();
        } else {
            shrink.ApplyToInventory();
        }
    });
    if (ds.state() != dataset::dsBrowse) {
        shrink.ClosingWithoutPosting = true;
        ds.cancel();
        shrink.ClosingWithoutPosting = false;
    }
    if (w.at(0) == "delete")
        [&] { QCOMPARE(prompt.texts(), QStringList{"Delete Adjustment?"}); }();
    return error;
}

// The inventory window's state for row 1 with the shrinkage window's
// datasets open and a window registered, so the window's rules apply.
void OpenShrinkOnRowOne(tablemodules::FakeWindow &window)
{
    OpenOnRow(1, 1);
    DataModule_PLANTINVENTORYSHRINK->DataSetOpen();
    DataModule_PLANTINVENTORYSHRINKDELETE->DataSetOpen();
    DataModule_PLANTINVENTORYSHRINK->SetWindow(&window);
}

const QStringList AdjustmentColumns = {"plant_inv_key", "plant_inv_shrnk_reason", "plant_inv_shrnk_count",
                                       "plant_inv_shrnk_finalized", "plant_inv_shrnk_dirty_count",
                                       "plant_inv_shrnk_size", "plant_inv_shrnk_location"};

} // namespace

class ShrinkModuleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void adjustmentsAroundApplies_data();
    void adjustmentsAroundApplies();
    void aRefusedApplyChangesNothing_data();
    void aRefusedApplyChangesNothing();
    void aDeleteAndItsGiveBackGoTogether_data();
    void aDeleteAndItsGiveBackGoTogether();
    void amountIsCountTimesPriceToTheCent_data();
    void amountIsCountTimesPriceToTheCent();

private:
    plantstests::PlantsFixture m_fixture;
};

void ShrinkModuleTest::initTestCase()
{
    QString reason;
    if (!m_fixture.ready(&reason))
        QSKIP(qPrintable(reason));
}

void ShrinkModuleTest::cleanup()
{
    if (DataModule_PLANTINVENTORYSHRINK)
        DataModule_PLANTINVENTORYSHRINK->SetWindow(nullptr);
    m_fixture.finish();
}

void ShrinkModuleTest::adjustmentsAroundApplies_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("errors");        // per step, "" when it went through
    QTest::addColumn<int>("count");                 // row 1's count in the store afterwards
    QTest::addColumn<QStringList>("adjustments");   // reason|count|applied|pending
    QTest::addColumn<QStringList>("giveBack");      // the shrink-delete rows' counts
    const QString limit = "Attempting to add this record will make the shrinkage count more than the actual count.";
    for (bool briefcase : {false, true}) {
        const char *store = briefcase ? "briefcase" : "server";
        QTest::addRow("%s: an adjustment applied", store)
            << briefcase << QStringList{"add dead 10 1.25", "apply"} << QStringList{"", ""} << 90
            << QStringList{"dead|10|10|0"} << QStringList{};
        // After 10 of 100 applied, 90 more may go, not 91.
        QTest::addRow("%s: the limit counts what is left", store)
            << briefcase << QStringList{"add dead 10 1", "apply", "add lost 91 1", "add lost 90 1", "apply"}
            << QStringList{"", "", limit, "", ""} << 0 << QStringList{"dead|10|10|0", "lost|90|90|0"}
            << QStringList{};
        // An unapplied 60 of 100 may be lowered and edited.
        QTest::addRow("%s: a pending adjustment counts once while edited", store)
            << briefcase << QStringList{"add dead 60 1", "edit dead 50", "edit dead 100", "edit dead 101"}
            << QStringList{"", "", "", limit} << 100 << QStringList{"dead|100|0|100"} << QStringList{};
        QTest::addRow("%s: an applied adjustment lowered gives plants back", store)
            << briefcase << QStringList{"add dead 10 1", "apply", "edit dead 7", "apply"} << QStringList{"", "", "", ""}
            << 93 << QStringList{"dead|7|7|0"} << QStringList{};
        QTest::addRow("%s: deleting an applied adjustment gives it back", store)
            << briefcase << QStringList{"add dead 10 1", "apply", "delete dead"} << QStringList{"", "", ""} << 90
            << QStringList{} << QStringList{"10"};
        QTest::addRow("%s: the count given back reaches the row on Apply", store)
            << briefcase << QStringList{"add dead 10 1", "apply", "delete dead", "apply"}
            << QStringList{"", "", "", ""} << 100 << QStringList{} << QStringList{};
        // Changed to 15 after 10 were applied: exactly 10 come back.
        QTest::addRow("%s: deleting a changed adjustment gives back what it took", store)
            << briefcase << QStringList{"add dead 10 1", "apply", "edit dead 15", "delete dead", "apply"}
            << QStringList{"", "", "", "", ""} << 100 << QStringList{} << QStringList{};
        QTest::addRow("%s: two deletions add up", store)
            << briefcase << QStringList{"add dead 10 1", "add lost 5 1", "apply", "delete dead", "delete lost"}
            << QStringList{"", "", "", "", ""} << 85 << QStringList{} << QStringList{"15"};
        QTest::addRow("%s: deleting an adjustment never applied gives nothing", store)
            << briefcase << QStringList{"add dead 10 1", "delete dead", "apply"} << QStringList{"", "", ""} << 100
            << QStringList{} << QStringList{};
        QTest::addRow("%s: the whole row lost leaves a row of none", store)
            << briefcase << QStringList{"add dead 100 1", "apply"} << QStringList{"", ""} << 0
            << QStringList{"dead|100|100|0"} << QStringList{};
    }
}

void ShrinkModuleTest::adjustmentsAroundApplies()
{
    QFETCH(bool, briefcase);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, errors);
    QFETCH(int, count);
    QFETCH(QStringList, adjustments);
    QFETCH(QStringList, giveBack);
    m_fixture.prepare(briefcase, Inventory());
    tablemodules::FakeWindow window;
    OpenShrinkOnRowOne(window);
    QStringList seen;
    for (const QString &step : steps)
        seen << Step(step);
    QCOMPARE(seen, errors);
    // The summary class follows the row (batch 2's 7 of the class too).
    QCOMPARE(DataModule_PLANTINVENTORY->ClientDataSet_PlantInventoryMaster.fieldByName("plant_inv_count")->asInteger(),
             count + 7);
    QVERIFY(!DataModule_Database->Connection().InTransaction());
    DataModule_PLANTINVENTORYSHRINK->SetWindow(nullptr);

    QStringList rows = m_fixture.rows("PLANT_INVENTORY", {"plant_inv_key", "plant_inv_count"});
    QVERIFY2(rows.contains(QStringLiteral("1|%1").arg(count)), qPrintable(rows.join(',')));
    QStringList expected;
    for (const QString &adjustment : adjustments)
        expected << "1|" + adjustment + "|1 Gal|Bed 1";
    QCOMPARE(m_fixture.rows("PLANT_INVENTORY_SHRINK", AdjustmentColumns), expected);
    QCOMPARE(m_fixture.rows("PLANT_INVENTORY_SHRINK_DELETE", {"plant_inv_shrnk_count"}), giveBack);
}

void ShrinkModuleTest::aRefusedApplyChangesNothing_data()
{
    plantstests::AddDataStoreRows();
}

void ShrinkModuleTest::aRefusedApplyChangesNothing()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, Inventory());
    tablemodules::FakeWindow window;
    OpenShrinkOnRowOne(window);
    for (const QString &step : {"add dead 10 1", "apply", "delete dead", "add lost 5 1"})
        QCOMPARE(Step(step), QString());
    const QStringList inventoryBefore = m_fixture.rows("PLANT_INVENTORY", InventoryColumns);
    OpenShrinkOnRowOne(window);
    // The last step of Apply, clearing the count given back, is refused.
    dataset::ClientDataSet &giveBack = DataModule_PLANTINVENTORYSHRINKDELETE->ClientDataSet_PlantInventoryShrinkDelete;
    const dataset::ClientDataSet::Handler rules = giveBack.beforeDelete;
    giveBack.beforeDelete = [](dataset::ClientDataSet &) { throw core::Exception("The count stays"); };
    QCOMPARE(Step("apply"), QStringLiteral("The count stays"));
    giveBack.beforeDelete = rules;

    // In memory and in the store: the row, its class, the adjustment and
    // the count to give back as they were.
    const dataset::ClientDataSet &row = DataModule_PLANTINVENTORY->ClientDataSet_PlantInventory;
    QCOMPARE(row.fieldByName("plant_inv_count")->asInteger(), 90);
    QCOMPARE(DataModule_PLANTINVENTORY->ClientDataSet_PlantInventoryMaster.fieldByName("plant_inv_count")->asInteger(),
             97);
    QCOMPARE(DataModule_PLANTINVENTORYSHRINK->GetAggregateDirtyCountValue(), 5);
    QCOMPARE(DataModule_PLANTINVENTORYSHRINKDELETE->GetReApplyCountValue(), 10);
    QVERIFY(!DataModule_Database->Connection().InTransaction());
    DataModule_PLANTINVENTORYSHRINK->SetWindow(nullptr);
    QCOMPARE(m_fixture.rows("PLANT_INVENTORY", InventoryColumns), inventoryBefore);
    QCOMPARE(m_fixture.rows("PLANT_INVENTORY_SHRINK", AdjustmentColumns), QStringList{"1|lost|5|0|5|1 Gal|Bed 1"});
    QCOMPARE(m_fixture.rows("PLANT_INVENTORY_SHRINK_DELETE", {"plant_inv_shrnk_count"}), QStringList{"10"});
    // Once the cause is gone the same Apply goes through exactly once.
    OpenShrinkOnRowOne(window);
    QCOMPARE(Step("apply"), QString());
    DataModule_PLANTINVENTORYSHRINK->SetWindow(nullptr);
    QVERIFY(m_fixture.rows("PLANT_INVENTORY", {"plant_inv_key", "plant_inv_count"}).contains("1|95"));
    QCOMPARE(m_fixture.rows("PLANT_INVENTORY_SHRINK_DELETE", {"plant_inv_shrnk_count"}), QStringList{});
}

void ShrinkModuleTest::aDeleteAndItsGiveBackGoTogether_data()
{
    plantstests::AddDataStoreRows();
}

void ShrinkModuleTest::aDeleteAndItsGiveBackGoTogether()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, Inventory());
    tablemodules::FakeWindow window;
    OpenShrinkOnRowOne(window);
    for (const QString &step : {"add dead 10 1", "apply"})
        QCOMPARE(Step(step), QString());
    // Recording the plants to return is refused: the adjustment stays, in
    // memory and in the store, and is not counted twice.
    dataset::ClientDataSet &giveBack = DataModule_PLANTINVENTORYSHRINKDELETE->ClientDataSet_PlantInventoryShrinkDelete;
    const dataset::ClientDataSet::Handler rules = giveBack.beforePost;
    giveBack.beforePost = [](dataset::ClientDataSet &) { throw core::Exception("Not recorded"); };
    QCOMPARE(Step("delete dead"), QStringLiteral("Not recorded"));
    giveBack.beforePost = rules;
    QCOMPARE(Adjustments().recordCount(), 1);
    QCOMPARE(DataModule_PLANTINVENTORYSHRINKDELETE->GetReApplyCountValue(), 0);
    QVERIFY(!DataModule_Database->Connection().InTransaction());
    DataModule_PLANTINVENTORYSHRINK->SetWindow(nullptr);
    QCOMPARE(m_fixture.rows("PLANT_INVENTORY_SHRINK", AdjustmentColumns), QStringList{"1|dead|10|10|0|1 Gal|Bed 1"});
    QCOMPARE(m_fixture.rows("PLANT_INVENTORY_SHRINK_DELETE", {"plant_inv_shrnk_count"}), QStringList{});
    // Once the cause is gone the same delete returns the plants exactly once.
    OpenShrinkOnRowOne(window);
    QCOMPARE(Step("delete dead"), QString());
    QCOMPARE(Step("apply"), QString());
    DataModule_PLANTINVENTORYSHRINK->SetWindow(nullptr);
    QCOMPARE(m_fixture.rows("PLANT_INVENTORY_SHRINK", AdjustmentColumns), QStringList{});
    QVERIFY(m_fixture.rows("PLANT_INVENTORY", {"plant_inv_key", "plant_inv_count"}).contains("1|100"));
}

void ShrinkModuleTest::amountIsCountTimesPriceToTheCent_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("footer");   // with a second adjustment of 1 at 0.01
    QTest::newRow("10 at 1.25") << "10" << "1.25" << "12.5" << "12.51";
    // Halves of a cent go to the even cent.
    QTest::newRow("3 at 0.125") << "3" << "0.125" << "0.37" << "0.38";
    QTest::newRow("3 at 0.075") << "3" << "0.075" << "0.22" << "0.23";
    QTest::newRow("7 at 0.3333") << "7" << "0.3333" << "2.33" << "2.34";
    QTest::newRow("none at 9.99") << "0" << "9.99" << "0" << "0.01";
}

void ShrinkModuleTest::amountIsCountTimesPriceToTheCent()
{
    QFETCH(QString, count);
    QFETCH(QString, price);
    QFETCH(QString, amount);
    QFETCH(QString, footer);
    m_fixture.prepare(false, Inventory());
    tablemodules::FakeWindow window;
    OpenShrinkOnRowOne(window);
    QCOMPARE(Step(QStringLiteral("add a %1 %2").arg(count, price)), QString());
    QCOMPARE(Step("add b 1 0.01"), QString());
    dataset::ClientDataSet &ds = Adjustments();
    QVERIFY(ds.locate("plant_inv_shrnk_reason", "a"));
    QCOMPARE(ds.fieldByName("plant_inv_shrnk_calc_extend")->asCurrency().toString(), amount);
    QCOMPARE(DataModule_PLANTINVENTORYSHRINK->GetFooterValueAmount().replace(',', '.'), footer);
    QCOMPARE(DataModule_PLANTINVENTORYSHRINK->GetFooterValueCount(), QString::number(count.toInt() + 1));
}

int runShrinkModuleTests(int argc, char **argv)
{
    ShrinkModuleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shrinkmodule.moc"
