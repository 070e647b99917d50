// The inventory window over a real embedded database, driven by mouse
// events: opened from the plant window's Inventory button for the current
// plant with its class summary, expanded to the class's rows; the one sort
// state of both grids; Promote and Shrink only with the detail expanded.
#include "inventoryfixture.h"
#include "inventorytests.h"
#include "plants/plantsfixture.h"

#include "global/applicationglobal.h"
#include "inventory/datamodule_plantinventory.h"
#include "inventory/windows/form_plantinventory.h"
#include "inventory/windows/frame_plantinventorycommonstatus.h"
#include "platform/dataset/clientdataset.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbsearchedit.h"
#include "plants/datamodule_plant.h"
#include "plants/windows/form_plant.h"
#include "support/activewindow.h"
#include "support/scriptedprompt.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace inventorytests;
using testsupport::ScriptedPrompt;

namespace {

// Betula nigra: two rows of "1 Gal" (one with a NULL grade) and one of
// "3 Gal"; Acer rubrum one row.
QStringList WindowRows()
{
    return Plants() + QStringList{
        Insert({.key = 1, .plant = 2, .count = 4, .size = "1 Gal", .grade = "", .age = "", .location = "Bed A"}),
        Insert({.key = 2, .plant = 2, .batch = 2, .count = 6, .size = "1 Gal", .location = "Bed B"}),
        Insert({.key = 3, .plant = 2, .count = 2, .size = "3 Gal", .grade = "", .age = "", .location = "Bed C"}),
        Insert({.key = 4, .plant = 1, .count = 9, .size = "5 Gal", .grade = "", .age = "", .location = "Bed D"}),
    };
}

QStringList ColumnTexts(widgets::DBGrid *grid, const QString &field)
{
    QStringList out;
    const int column = grid->columnOfField(field);
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        out << grid->model()->index(row, column).data().toString();
    return out;
}

void ClickTitle(widgets::DBGrid *grid, const QString &field)
{
    QHeaderView *titles = grid->horizontalHeader();
    const int section = grid->columnOfField(field);
    QVERIFY(section >= 0);
    const QPoint at(titles->sectionViewportPosition(section) + titles->sectionSize(section) / 2, titles->height() / 2);
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, at);
}

bool SearchBoxesShown(TForm_PlantInventory &w)
{
    for (widgets::DBSearchEdit *box : w.SearchBoxes())
        if (!box->isVisible())
            return false;
    return w.SearchBoxes().size() == 5;
}

// What the inventory window showed while it was open.
struct Seen {
    QString caption;
    int screenCode = -1;
    QStringList sizes, counts;
    bool promoteCollapsed = true, detailCollapsed = true, searchCollapsed = true;
    bool promoteExpanded = false, shrinkExpanded = false, searchExpanded = false;
    QStringList locations;
    QStringList told;
};

} // namespace

class InventoryWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void inventoryButtonOpensThePlantsRowsAndSummary();
    void titlesShareOneSortStateAndToggleTheDetail();
    void statusFrameShowsTheCurrentRow();

private:
    plantstests::PlantsFixture m_fixture;
};

void InventoryWindowTest::initTestCase()
{
    QString reason;
    if (!m_fixture.ready(&reason))
        QSKIP(qPrintable(reason));
    TForm_PlantInventory::RegisterWithPlantWindow();
}

void InventoryWindowTest::cleanup()
{
    m_fixture.finish();
}

void InventoryWindowTest::inventoryButtonOpensThePlantsRowsAndSummary()
{
    m_fixture.prepare(false, WindowRows());
    auto plants = testsupport::OpenActiveWindow<TForm_Plant>();
    QTest::mouseClick(plants->wwIncrementalSearch_BotanicalName, Qt::LeftButton);
    QTest::keyClicks(plants->wwIncrementalSearch_BotanicalName, "bet");
    QCOMPARE(DataModule_PLANT->GetCurrentPlantName(), QStringLiteral("Betula nigra"));
    QVERIFY(plants->BitBtn_Inventory->isEnabled());

    Seen seen;
    ScriptedPrompt prompt;
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<TForm_PlantInventory *>(QApplication::activeModalWidget());
        if (!w)
            return;
        // Closed whatever the checks find.
        const auto close = qScopeGuard([w] { QTest::mouseClick(w->CloseBtn, Qt::LeftButton); });
        QCOMPARE(Form_PlantInventory, w);
        seen.caption = w->windowTitle();
        seen.screenCode = ApplicationGlobal::ActiveScreenCode;
        seen.sizes = ColumnTexts(w->wwDBGrid_MasterInventory, "plant_inv_size");
        seen.counts = ColumnTexts(w->wwDBGrid_MasterInventory, "plant_inv_count");
        seen.promoteCollapsed = w->BitBtn_Promote->isEnabled();
        seen.detailCollapsed = w->wwDBGrid_Inventory->isVisible();
        seen.searchCollapsed = SearchBoxesShown(*w);
        QVERIFY(w->wwExpandButton_Detail->isVisible());
        QTest::mouseClick(w->wwExpandButton_Detail, Qt::LeftButton);
        seen.promoteExpanded = w->BitBtn_Promote->isEnabled();
        seen.shrinkExpanded = w->BitBtn_Shrink->isEnabled();
        seen.searchExpanded = SearchBoxesShown(*w);
        seen.locations = ColumnTexts(w->wwDBGrid_Inventory, "plant_inv_location");
        QTest::mouseClick(w->BitBtn_Promote, Qt::LeftButton);
        QTest::mouseClick(w->BitBtn_Shrink, Qt::LeftButton);
        seen.told = prompt.texts();
    });
    QTest::mouseClick(plants->BitBtn_Inventory, Qt::LeftButton);

    QCOMPARE(seen.caption, QStringLiteral("Plant Inventory - Betula nigra"));
    QCOMPARE(seen.screenCode, ApplicationGlobal::ScreenCodeInventory);
    // One row per class of this plant, the NULL grade with the "" one.
    QCOMPARE(seen.sizes, (QStringList{"1 Gal", "3 Gal"}));
    QCOMPARE(seen.counts, (QStringList{"10", "2"}));
    QVERIFY(!seen.promoteCollapsed);
    QVERIFY(!seen.detailCollapsed);
    QVERIFY(!seen.searchCollapsed);
    QVERIFY(seen.promoteExpanded);
    QVERIFY(seen.shrinkExpanded);
    QVERIFY(seen.searchExpanded);
    seen.locations.sort();
    QCOMPARE(seen.locations, (QStringList{"Bed A", "Bed B"}));
    QCOMPARE(seen.told, (QStringList{"The Promote window is not part of the program yet.",
                                     "The Shrink window is not part of the program yet."}));
    // Back in the plant window with everything of the inventory closed.
    QCOMPARE(Form_PlantInventory, nullptr);
    QCOMPARE(ApplicationGlobal::ActiveScreenCode, ApplicationGlobal::ScreenCodePlant);
    QVERIFY(!DataModule_PLANTINVENTORY->ClientDataSet_PlantInventory.isActive());
    QVERIFY(!DataModule_PLANTINVENTORY->ClientDataSet_PlantInventoryMaster.isActive());
    QCOMPARE(DataModule_PLANTINVENTORY->Window(), nullptr);
    QVERIFY(plants->BitBtn_Inventory->isEnabled());
    QTest::mouseClick(plants->BitBtn_Close, Qt::LeftButton);
}

void InventoryWindowTest::titlesShareOneSortStateAndToggleTheDetail()
{
    m_fixture.prepare(false, WindowRows());
    DataModule_PLANT->DataSetOpen();
    QVERIFY(DataModule_PLANT->SetCurrentPlantRecordByPlantKey(2));
    auto w = TForm_PlantInventory::CreateWithExtraParms(nullptr, QStringLiteral("Betula nigra"));
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    const dataset::ClientDataSet &rows = DataModule_PLANTINVENTORY->ClientDataSet_PlantInventory;
    const dataset::ClientDataSet &summary = DataModule_PLANTINVENTORY->ClientDataSet_PlantInventoryMaster;

    // Rows exist, but with the detail collapsed Promote and Shrink wait.
    QVERIFY(!rows.isEmpty());
    QVERIFY(!w->BitBtn_Promote->isEnabled());
    QVERIFY(!w->BitBtn_Shrink->isEnabled());
    QCOMPARE(w->InventorySortColumn(), QStringLiteral("PLANT_SRC_KEY"));
    QCOMPARE(w->wwDBGrid_MasterInventory->titleImage("proxy_calc"), 4);
    // The summary's columns each show their title whole; what the window's
    // width leaves no room for scrolls sideways, with its scroll bar.
    widgets::DBGrid *summaryGrid = w->wwDBGrid_MasterInventory;
    const bool fits = summaryGrid->horizontalHeader()->length() <= summaryGrid->viewport()->width();
    QCOMPARE(summaryGrid->horizontalScrollBar()->isVisible(), !fits);
    for (const char *field : {"plant_inv_size", "plant_inv_source_region", "plant_inv_grade", "plant_inv_age",
                              "plant_inv_count"}) {
        const int column = summaryGrid->columnOfField(field);
        const QString title = summaryGrid->model()->headerData(column, Qt::Horizontal).toString();
        QVERIFY2(summaryGrid->columnWidth(column) > summaryGrid->fontMetrics().horizontalAdvance(title), field);
    }

    // The expand column's title expands the detail.
    ClickTitle(w->wwDBGrid_MasterInventory, "proxy_calc");
    QVERIFY(w->DetailExpanded());
    QVERIFY(w->wwDBGrid_Inventory->isVisible());
    QVERIFY(SearchBoxesShown(*w));
    QVERIFY(w->BitBtn_Promote->isEnabled());
    QCOMPARE(rows.recordCount(), 2);

    // Batch, then Count: the same direction; Count again: reversed.
    ClickTitle(w->wwDBGrid_Inventory, "plant_src_det_key");
    QCOMPARE(rows.indexName(), QStringLiteral("X1PLANT_SRC_DET_KEY"));
    ClickTitle(w->wwDBGrid_Inventory, "plant_inv_count");
    QCOMPARE(rows.indexName(), QStringLiteral("X1PLANT_INV_COUNT"));
    QCOMPARE(ColumnTexts(w->wwDBGrid_Inventory, "plant_inv_count"), (QStringList{"4", "6"}));
    ClickTitle(w->wwDBGrid_Inventory, "plant_inv_count");
    QCOMPARE(rows.indexName(), QStringLiteral("X-1PLANT_INV_COUNT"));
    QCOMPARE(ColumnTexts(w->wwDBGrid_Inventory, "plant_inv_count"), (QStringList{"6", "4"}));
    QCOMPARE(w->wwDBGrid_Inventory->titleImage("plant_inv_count"), 2);
    QCOMPARE(w->wwDBGrid_Inventory->titleImage("plant_src_det_key"), -1);

    // The summary shares the state: its Count title reverses it again and
    // sorts the classes by their totals.
    ClickTitle(w->wwDBGrid_MasterInventory, "plant_inv_count");
    QCOMPARE(w->InventorySortDirection(), 1);
    QCOMPARE(summary.indexName(), QStringLiteral("X1PLANT_INV_COUNT"));
    QCOMPARE(ColumnTexts(w->wwDBGrid_MasterInventory, "plant_inv_size"), (QStringList{"3 Gal", "1 Gal"}));
    QCOMPARE(w->wwDBGrid_MasterInventory->titleImage("plant_inv_count"), 0);

    // Moving to the other class shows its row.
    QTest::mouseClick(w->wwDBGrid_MasterInventory->viewport(), Qt::LeftButton, {},
                      w->wwDBGrid_MasterInventory
                          ->visualRect(w->wwDBGrid_MasterInventory->model()->index(
                              0, w->wwDBGrid_MasterInventory->columnOfField("plant_inv_size")))
                          .center());
    QCOMPARE(summary.fieldByName("plant_inv_size")->asString(), QStringLiteral("3 Gal"));
    QCOMPARE(ColumnTexts(w->wwDBGrid_Inventory, "plant_inv_location"), QStringList{"Bed C"});
    QVERIFY(w->wwExpandButton_Detail->isVisible());

    // Collapsed again by the expand button itself.
    QTest::mouseClick(w->wwExpandButton_Detail, Qt::LeftButton);
    QVERIFY(!w->DetailExpanded());
    QVERIFY(!w->wwDBGrid_Inventory->isVisible());
    QVERIFY(!SearchBoxesShown(*w));
    QVERIFY(!w->BitBtn_Promote->isEnabled());

    QTest::mouseClick(w->CloseBtn, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QVERIFY(!rows.isActive());
}

void InventoryWindowTest::statusFrameShowsTheCurrentRow()
{
    m_fixture.prepare(false, WindowRows());
    DataModule_PLANT->DataSetOpen();
    QVERIFY(DataModule_PLANT->SetCurrentPlantRecordByPlantKey(2));
    TDataModule_PLANTINVENTORY &inventory = *DataModule_PLANTINVENTORY;
    inventory.DataSetOpen(TDataModule_PLANTINVENTORY::PlantMode);
    QVERIFY(inventory.ClientDataSet_PlantInventory.locate("plant_inv_key", 2));
    TFrame_PlantInventoryCommonStatus frame;
    frame.show();
    frame.PopulateFields();
    QCOMPARE((QStringList{frame.wwDBEdit_SourceId->text(), frame.wwDBEdit_BatchId->text(),
                          frame.wwDBEdit_Location->text(), frame.wwDBEdit_Count->text(),
                          frame.wwDBEdit_Container->text(), frame.wwDBEdit_Grade->text()}),
             (QStringList{"12", "2", "Bed B", "6", "1 Gal", ""}));
    QVERIFY(frame.wwDBEdit_Date->isReadOnly());
    // Nothing to give back: the pair stays hidden.
    frame.EnableReturnToInventory();
    QVERIFY(!frame.wwDBEdit_ReturnToInventory->isVisible());
    QVERIFY(!frame.Label_ReturnToInventory->isVisible());
    QList<int> keys;
    TFrame_PlantInventoryCommonStatus::SetReApplyCount([&keys](int plant, int row, int source, int batch) {
        keys = {plant, row, source, batch};
        return 5;
    });
    frame.EnableReturnToInventory();
    TFrame_PlantInventoryCommonStatus::SetReApplyCount({});
    QCOMPARE(keys, (QList<int>{2, 2, 12, 2}));
    QVERIFY(frame.wwDBEdit_ReturnToInventory->isVisible());
    QCOMPARE(frame.wwDBEdit_ReturnToInventory->text(), QStringLiteral("5"));
    // The boxes keep their texts when the row moves on.
    QVERIFY(inventory.ClientDataSet_PlantInventory.locate("plant_inv_key", 3));
    QCOMPARE(frame.wwDBEdit_Location->text(), QStringLiteral("Bed B"));
}

int runInventoryWindowTests(int argc, char **argv)
{
    InventoryWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_inventorywindow.moc"
