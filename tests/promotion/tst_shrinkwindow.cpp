// The shrinkage window over a real embedded database, opened by mouse from
// the inventory window on the expanded class's current row: an adjustment
// entered with the navigator, its amount and the footers; Apply asking with
// the counts and closing; the window opened again showing it applied on
// money green with Apply disabled; its deletion showing the count to give
// back and enabling Apply, which returns it to the row.
//
// With VERDANTA_SHOTS naming a folder, the windows are also saved there as
// shrinkage-*.png.
#include "promotionfixture.h"
#include "promotiontests.h"
#include "plants/plantsfixture.h"

#include "global/applicationglobal.h"
#include "global/localeformats.h"
#include "inventory/datamodule_plantinventoryshrink.h"
#include "inventory/windows/form_plantinventory.h"
#include "inventory/windows/form_plantinventoryshrink.h"
#include "inventory/windows/frame_plantinventorycommonstatus.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/field.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbgridfooter.h"
#include "platform/widgets/dbgridmodel.h"
#include "platform/widgets/dbnavigator.h"
#include "plants/datamodule_plant.h"
#include "support/gridinput.h"
#include "support/modalwindow.h"
#include "support/scriptedprompt.h"

#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace promotiontests;
using testsupport::OpenCellEditor;
using testsupport::ScriptedPrompt;
using widgets::DBNavigator;

namespace {

void Shot(QWidget &window, const QString &name)
{
    const QString folder = qEnvironmentVariable("VERDANTA_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    window.grab().save(folder + QStringLiteral("/shrinkage-") + name + QStringLiteral(".png"));
}

// Clicks Shrink on the inventory window and runs `act` on the shrinkage
// window while it is shown.
void WithShrinkWindow(TForm_PlantInventory &inventory, const std::function<void(TForm_PlantInventoryShrink &)> &act)
{
    QVERIFY2(testsupport::WithModalWindow<TForm_PlantInventoryShrink>(
                 [&] { QTest::mouseClick(inventory.BitBtn_Shrink, Qt::LeftButton); }, act),
             "no shrinkage window was shown");
}

// Inserts and posts an adjustment of 10 at 1.25 for frost, typed into the grid.
void EnterAdjustment(TForm_PlantInventoryShrink &w)
{
    testsupport::ClickNavigatorButton(w.DBNavigator1, DBNavigator::Insert);
    auto *date = qobject_cast<QDateEdit *>(OpenCellEditor(w.wwDBGrid_Shrink, "plant_inv_shrnk_date"));
    QVERIFY(date);
    QTest::keyClick(date, Qt::Key_Up);
    QWidget *reason = OpenCellEditor(w.wwDBGrid_Shrink, "plant_inv_shrnk_reason");
    QVERIFY(reason);
    QTest::keyClicks(reason, "Frost");
    QWidget *count = OpenCellEditor(w.wwDBGrid_Shrink, "plant_inv_shrnk_count");
    QVERIFY(count);
    QTest::keyClicks(count, "10");
    QWidget *price = OpenCellEditor(w.wwDBGrid_Shrink, "plant_inv_shrnk_price");
    QVERIFY(price);
    QTest::keyClicks(price, "1.25");
    testsupport::ClickNavigatorButton(w.DBNavigator1, DBNavigator::Post);
}

QColor CellBackground(TForm_PlantInventoryShrink &w, int row, const QString &field)
{
    const QModelIndex cell = w.wwDBGrid_Shrink->model()->index(row, w.wwDBGrid_Shrink->columnOfField(field));
    return cell.data(Qt::BackgroundRole).value<QBrush>().color();
}

} // namespace

class ShrinkWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void adjustmentAppliedAndGivenBackByMouse();
    void refusedApplyShowsTheStoredCount();

private:
    std::unique_ptr<TForm_PlantInventory> openInventory();

    plantstests::PlantsFixture m_fixture;
};

void ShrinkWindowTest::initTestCase()
{
    QString reason;
    if (!m_fixture.ready(&reason))
        QSKIP(qPrintable(reason));
    LocaleFormats::FromLocale(QLocale()).Apply();
    dataset::Field::setDefaultDateFormat(ApplicationGlobal::ShortDateFormat);
    TForm_PlantInventoryShrink::RegisterWithInventoryWindow();
}

void ShrinkWindowTest::cleanup()
{
    m_fixture.finish();
}

// The inventory window of plant 1 with its class expanded, on the server.
std::unique_ptr<TForm_PlantInventory> ShrinkWindowTest::openInventory()
{
    m_fixture.prepare(false, Inventory());
    DataModule_PLANT->DataSetOpen();
    if (!DataModule_PLANT->SetCurrentPlantRecordByPlantKey(1))
        return nullptr;
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodePlant;
    auto inventory = TForm_PlantInventory::CreateWithExtraParms(nullptr, QStringLiteral("Acer rubrum"));
    inventory->show();
    inventory->activateWindow();
    if (!QTest::qWaitForWindowActive(inventory.get()))
        return nullptr;
    QTest::mouseClick(inventory->wwExpandButton_Detail, Qt::LeftButton);
    return inventory;
}

void ShrinkWindowTest::adjustmentAppliedAndGivenBackByMouse()
{
    auto inventory = openInventory();
    QVERIFY(inventory);

    ScriptedPrompt prompt;
    prompt.answer(true);
    QString caption, amount, amountFooter, countFooter;
    bool applyBefore = true;
    WithShrinkWindow(*inventory, [&](TForm_PlantInventoryShrink &w) {
        caption = w.windowTitle();
        applyBefore = w.BitBtn_Apply->isEnabled();
        EnterAdjustment(w);
        amount = testsupport::GridTexts(w.wwDBGrid_Shrink, "plant_inv_shrnk_calc_extend").value(0);
        amountFooter = w.GridFooter->text("plant_inv_shrnk_calc_extend");
        countFooter = w.GridFooter->text("plant_inv_shrnk_count");
        QVERIFY(w.BitBtn_Apply->isEnabled());
        Shot(w, "1-pending");
        QTest::mouseClick(w.BitBtn_Apply, Qt::LeftButton);
        QVERIFY(!w.isVisible());
    });
    QCOMPARE(caption, QStringLiteral("Plant Inventory Shrink - Acer rubrum"));
    QVERIFY(!applyBefore);
    const QString decimal = ApplicationGlobal::DecimalCharacter.isEmpty() ? "." : ApplicationGlobal::DecimalCharacter;
    QCOMPARE(amount, "12" + decimal + "50");
    QCOMPARE(amountFooter, "12" + decimal + "50");
    QCOMPARE(countFooter, QStringLiteral("10"));
    QCOMPARE(prompt.texts(), QStringList{"Apply this to inventory?\n\r   Current count is: 100\n\r   Re-apply(add) "
                                         "count is: 0\n\r   Shrinkage(subtract) count is: 10\n\r   Remaining count "
                                         "at completion of apply is: 90"});
    QCOMPARE(testsupport::GridTexts(inventory->wwDBGrid_Inventory, "plant_inv_count"), (QStringList{"90", "7"}));

    // Opened again: applied, money green, nothing to apply; deleted, its 10
    // wait to be given back.
    ScriptedPrompt again;
    again.answer(true);   // Delete Adjustment?
    again.answer(true);   // Apply
    QString giveBack;
    bool giveBackShown = false, applyAfterDelete = false, applyApplied = true;
    QColor applied, appliedCount;
    WithShrinkWindow(*inventory, [&](TForm_PlantInventoryShrink &w) {
        applyApplied = w.BitBtn_Apply->isEnabled();
        w.wwDBGrid_Shrink->clearFocus();
        DataModule_PLANTINVENTORYSHRINK->ClientDataSet_PlantInventoryShrink.first();
        applied = CellBackground(w, 0, "plant_inv_shrnk_reason");
        Shot(w, "2-applied");
        testsupport::ClickNavigatorButton(w.DBNavigator1, DBNavigator::Delete);
        giveBackShown = w.TFrame_PlantInventoryCommonStatus1->wwDBEdit_ReturnToInventory->isVisible();
        giveBack = w.TFrame_PlantInventoryCommonStatus1->wwDBEdit_ReturnToInventory->text();
        applyAfterDelete = w.BitBtn_Apply->isEnabled();
        Shot(w, "3-given-back");
        QTest::mouseClick(w.BitBtn_Apply, Qt::LeftButton);
        QVERIFY(!w.isVisible());
    });
    QVERIFY(!applyApplied);
    Q_UNUSED(appliedCount);
    QCOMPARE(applied, QColor(0xC0, 0xDC, 0xC0));
    QVERIFY(giveBackShown);
    QCOMPARE(giveBack, QStringLiteral("10"));
    QVERIFY(applyAfterDelete);
    QCOMPARE(again.texts().value(0), QStringLiteral("Delete Adjustment?"));
    QVERIFY(again.texts().value(1).contains("Re-apply(add) count is: 10"));
    QCOMPARE(testsupport::GridTexts(inventory->wwDBGrid_Inventory, "plant_inv_count"), (QStringList{"100", "7"}));
    QTest::mouseClick(inventory->CloseBtn, Qt::LeftButton);
    inventory.reset();
    QVERIFY(m_fixture.rows("PLANT_INVENTORY", {"plant_inv_key", "plant_inv_count"}).contains("1|100"));
    QCOMPARE(m_fixture.rows("PLANT_INVENTORY_SHRINK", {"plant_inv_shrnk_reason"}), QStringList{});
    QCOMPARE(m_fixture.rows("PLANT_INVENTORY_SHRINK_DELETE", {"plant_inv_shrnk_count"}), QStringList{});
}

// Another desk shrank the same inventory row meanwhile: Apply is refused,
// and the status box then shows the count the store holds, not the one the
// window opened with, while the user's adjustment stays to apply again.
void ShrinkWindowTest::refusedApplyShowsTheStoredCount()
{
    auto inventory = openInventory();
    QVERIFY(inventory);
    ScriptedPrompt prompt;
    prompt.answer(true);
    QString before, after;
    bool stillOpen = false;
    int adjustments = 0;
    WithShrinkWindow(*inventory, [&](TForm_PlantInventoryShrink &w) {
        before = w.TFrame_PlantInventoryCommonStatus1->wwDBEdit_Count->text();
        EnterAdjustment(w);
        m_fixture.executeElsewhere(QStringLiteral("update plant_inventory set plant_inv_count = 80 "
                                                  "where plant_inv_key = 1"));
        QTest::mouseClick(w.BitBtn_Apply, Qt::LeftButton);
        stillOpen = w.isVisible();
        after = w.TFrame_PlantInventoryCommonStatus1->wwDBEdit_Count->text();
        adjustments = DataModule_PLANTINVENTORYSHRINK->ClientDataSet_PlantInventoryShrink.recordCount();
    });
    QCOMPARE(before, QStringLiteral("100"));
    QVERIFY(stillOpen);
    QVERIFY2(prompt.texts(ScriptedPrompt::Kind::Error).value(0).contains("changed by another user"),
             qPrintable(prompt.texts().join(" / ")));
    QCOMPARE(after, QStringLiteral("80"));
    QCOMPARE(adjustments, 1);
    QTest::mouseClick(inventory->CloseBtn, Qt::LeftButton);
}

int runShrinkWindowTests(int argc, char **argv)
{
    ShrinkWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shrinkwindow.moc"
