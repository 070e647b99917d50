// The promotion window over a real embedded database, opened by mouse from
// the inventory window on the expanded class's current row: its caption,
// the row's status and the batch's classes with their total; a class
// entered with the navigator and the drop-downs; Apply asking with both
// counts, moving the plants and closing, the inventory window then showing
// the new classes; a total above the row's count refused with nothing
// changed.
//
// With VERDANTA_SHOTS naming a folder, the windows are also saved there as
// promotion-*.png.
#include "promotionfixture.h"
#include "promotiontests.h"
#include "plants/plantsfixture.h"

#include "global/applicationglobal.h"
#include "global/localeformats.h"
#include "inventory/datamodule_plantinventorypromote.h"
#include "inventory/windows/form_plantinventory.h"
#include "inventory/windows/form_plantinventorypromote.h"
#include "inventory/windows/form_plantinventoryshrink.h"
#include "inventory/windows/frame_plantinventorycommonstatus.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/field.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbgridfooter.h"
#include "platform/widgets/dbnavigator.h"
#include "plants/datamodule_plant.h"
#include "support/gridinput.h"
#include "support/modalwindow.h"
#include "support/scriptedprompt.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace promotiontests;
using testsupport::ChooseFromList;
using testsupport::GridTexts;
using testsupport::OpenCellEditor;
using testsupport::ScriptedPrompt;
using widgets::DBNavigator;

namespace {

// An unset or empty folder returns before the window is grabbed, and the result of the save isn't
// checked, so pictures can't change whether a test passes. The name "3-inventory" gives
// promotion-3-inventory.png.
void Shot(QWidget &window, const QString &name)
{
    const QString folder = qEnvironmentVariable("VERDANTA_SHOTS");
    if (folder.isEmpty())
        return;
    // Saving a pixmap doesn't create folders, so the folder is made first.
    QDir().mkpath(folder);
    window.grab().save(folder + QStringLiteral("/promotion-") + name + QStringLiteral(".png"));
}

// Builds the insert for one drop-down entry as SQL text; the sequence is numbered from 1 within
// each section.
QString PickListEntry(const QString &section, int sequence, const QString &entry)
{
    return QStringLiteral("insert into application_fields (application_section_key, application_field_sequence_key, "
                          "application_field_key) values ('%1', %2, '%3')")
        .arg(section)
        .arg(sequence)
        .arg(entry);
}

// The lists must hold what the tests choose by mouse: "7 Gal" and "Bed 2" are picked from them in
// the first test.
QStringList PickLists()
{
    return {PickListEntry("PricePlantSize", 1, "5 Gal"), PickListEntry("PricePlantSize", 2, "7 Gal"),
            PickListEntry("ControlLocationProduct", 1, "Bed 1"), PickListEntry("ControlLocationProduct", 2, "Bed 2")};
}

// The inventory window of Acer rubrum, shown, with the detail expanded on
// the "1 Gal" class (row 1 current).
std::unique_ptr<TForm_PlantInventory> OpenInventoryWindow()
{
    DataModule_PLANT->DataSetOpen();
    // An empty pointer tells the caller that the window couldn't be set up, so each test checks
    // the result before clicking anything.
    if (!DataModule_PLANT->SetCurrentPlantRecordByPlantKey(1))
        return {};
    // Starting from the plant screen's code means that the promote and inventory codes checked in
    // the first test were set after this point.
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodePlant;
    auto inventory = TForm_PlantInventory::CreateWithExtraParms(nullptr, QStringLiteral("Acer rubrum"));
    inventory->show();
    inventory->activateWindow();
    // The mouse clicks that follow need a window that is up and active. On a timeout the local
    // pointer destroys the window on return.
    if (!QTest::qWaitForWindowActive(inventory.get()))
        return {};
    QTest::mouseClick(inventory->wwExpandButton_Detail, Qt::LeftButton);
    return inventory;
}

} // namespace

// Each test fills the store through prepare, opens the inventory window, drives the promotion
// window inside a lambda and then compares both the grid and the stored rows. The window is
// destroyed before the final rows are read.
class PromoteWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void classesPromotedByMouseShowInTheInventoryWindow_data();
    void classesPromotedByMouseShowInTheInventoryWindow();
    void aTotalAboveTheCountOrCancelChangesNothing();
    void waitingPlantsArePromotedWithTheRow_data();
    void waitingPlantsArePromotedWithTheRow();

private:
    // Shared by all the tests: prepare gives each run its own starting rows and cleanup ends that
    // run.
    plantstests::PlantsFixture m_fixture;
};

void PromoteWindowTest::initTestCase()
{
    QString reason;
    // A skip here in initTestCase skips every test of the class, with the fixture's reason in the
    // log.
    if (!m_fixture.ready(&reason))
        QSKIP(qPrintable(reason));
    LocaleFormats::FromLocale(QLocale()).Apply();
    dataset::Field::setDefaultDateFormat(ApplicationGlobal::ShortDateFormat);
    TForm_PlantInventoryPromote::RegisterWithInventoryWindow();
    // As the program registers it: the status shows the plants waiting.
    TForm_PlantInventoryShrink::RegisterWithInventoryWindow();
}

// Qt Test calls this after each data row, also when a check has failed and the test returned
// early, so the next prepare doesn't meet an unfinished run.
void PromoteWindowTest::cleanup()
{
    m_fixture.finish();
}

void PromoteWindowTest::classesPromotedByMouseShowInTheInventoryWindow_data()
{
    // Supplies the "briefcase" column that the test fetches, so the same steps run against each
    // kind of store.
    plantstests::AddDataStoreRows();
}

void PromoteWindowTest::classesPromotedByMouseShowInTheInventoryWindow()
{
    QFETCH(bool, briefcase);
    // One class of 60 is already stored for a row of 100, which leaves 40 to be entered by hand.
    m_fixture.prepare(briefcase, Inventory() + PickLists() + Classes({"60|5 Gal|||2024-04-01|Bed 1"}));
    auto inventory = OpenInventoryWindow();
    QVERIFY(inventory);
    QVERIFY(inventory->BitBtn_Promote->isEnabled());
    ScriptedPrompt prompt;
    // The answer is queued before the click because the question comes up while the promotion
    // window is still open, inside the call below.
    prompt.answer(true);
    QString caption, count, footerBefore, footerAfter;
    int screenCode = -1;
    // The first lambda opens the window and the second drives it. A failed check in the second
    // leaves just that lambda, so the values it captured are compared again out here, where a
    // failure ends the test.
    const bool shown = testsupport::WithModalWindow<TForm_PlantInventoryPromote>(
        [&] { QTest::mouseClick(inventory->BitBtn_Promote, Qt::LeftButton); },
        [&](TForm_PlantInventoryPromote &w) {
            QCOMPARE(Form_PlantInventoryPromote, &w);
            // Read while the window is open, since closing it sets the code back to the inventory
            // screen's.
            screenCode = ApplicationGlobal::ActiveScreenCode;
            caption = w.windowTitle();
            count = w.TFrame_PlantInventoryCommonStatus1->wwDBEdit_Count->text();
            footerBefore = w.GridFooter->text("plant_inv_pro_count");
            Shot(w, "1-stored-class");
            // A class of 40 of "7 Gal": count typed, size and location from
            // their lists, the date stepped up from today's.
            testsupport::ClickNavigatorButton(w.DBNavigator1, DBNavigator::Insert);
            QWidget *countEditor = OpenCellEditor(w.wwDBGrid_Promote, "plant_inv_pro_count");
            QVERIFY(countEditor);
            QTest::keyClicks(countEditor, "40");
            // The cast gives null both when no editor opens and when it isn't a drop-down, so the
            // check covers either case before a choice is made.
            auto *sizes = qobject_cast<QComboBox *>(OpenCellEditor(w.wwDBGrid_Promote, "plant_inv_pro_size"));
            QVERIFY(sizes);
            ChooseFromList(sizes, "7 Gal");
            auto *date = qobject_cast<QDateEdit *>(OpenCellEditor(w.wwDBGrid_Promote, "plant_inv_pro_date_plant"));
            QVERIFY(date);
            QTest::keyClick(date, Qt::Key_Up);
            auto *beds = qobject_cast<QComboBox *>(OpenCellEditor(w.wwDBGrid_Promote, "plant_inv_pro_location"));
            QVERIFY(beds);
            ChooseFromList(beds, "Bed 2");
            // Posted before the footer is read and Apply is clicked, so both work with the stored
            // 60 plus the new 40, which is 100.
            testsupport::ClickNavigatorButton(w.DBNavigator1, DBNavigator::Post);
            footerAfter = w.GridFooter->text("plant_inv_pro_count");
            QVERIFY(w.BitBtn_Apply->isEnabled());
            Shot(w, "2-two-classes");
            QTest::mouseClick(w.BitBtn_Apply, Qt::LeftButton);
            // A confirmed Apply closes the window itself, so there is no click on its Close button
            // here.
            QVERIFY(!w.isVisible());
        });
    QVERIFY2(shown, "no promotion window was shown");
    QCOMPARE(caption, QStringLiteral("Plant Inventory Promote - Acer rubrum"));
    QCOMPARE(screenCode, ApplicationGlobal::ScreenCodePromote);
    QCOMPARE(count, QStringLiteral("100"));
    QCOMPARE(footerBefore, QStringLiteral("60"));
    QCOMPARE(footerAfter, QStringLiteral("100"));
    QCOMPARE(prompt.texts(), QStringList{"Are you sure you want to apply this class in inventory?\n\r"
                                         "   Current count is 100\n\r   Class count is 100"});
    // The global pointer named the window while it was open and must be null again once it has
    // closed.
    QCOMPARE(Form_PlantInventoryPromote, nullptr);
    QCOMPARE(ApplicationGlobal::ActiveScreenCode, ApplicationGlobal::ScreenCodeInventory);

    // The summary: the promoted class keeps batch 2's 7, the new classes
    // carry the row's source region.
    QCOMPARE(GridTexts(inventory->wwDBGrid_MasterInventory, "plant_inv_size"),
             (QStringList{"1 Gal", "3 Gal", "5 Gal", "7 Gal"}));
    // Before the promotion "1 Gal" stood at 107, the row's 100 and batch 2's 7. The 100 have moved
    // as 60 and 40, and the 5 of "3 Gal" are untouched.
    QCOMPARE(GridTexts(inventory->wwDBGrid_MasterInventory, "plant_inv_count"),
             (QStringList{"7", "5", "60", "40"}));
    Shot(*inventory, "3-inventory");
    QTest::mouseClick(inventory->CloseBtn, Qt::LeftButton);
    inventory.reset();
    const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    // The promoted row is gone from the store rather than left with a count of zero; its two
    // classes stand in its batch, and the other rows are as prepared.
    QCOMPARE(m_fixture.rows("PLANT_INVENTORY", InventoryColumns),
             (QStringList{"1|1|3 Gal|North|A|2y|2024-04-01|Bed 1|5", "1|1|5 Gal|North|||2024-04-01|Bed 1|60",
                          "1|1|7 Gal|North|||" + tomorrow + "|Bed 2|40", "1|2|1 Gal|North|||2024-04-01|Bed 1|7",
                          "2|1|1 Gal|North|||2024-04-01|Bed 1|9"}));
    // Apply uses up the batch's classes, so none are left to be promoted a second time.
    QCOMPARE(m_fixture.rows("PLANT_INVENTORY_PROMOTE", ClassColumns), QStringList{});
}

void PromoteWindowTest::aTotalAboveTheCountOrCancelChangesNothing()
{
    m_fixture.prepare(false, Inventory() + PickLists()
                                 + Classes({"60|5 Gal|||2024-04-01|Bed 1", "50|7 Gal|||2024-04-01|Bed 1"}));
    // Taken before any window opens, so a change made merely by opening or closing one would show
    // as well.
    const QStringList before = m_fixture.rows("PLANT_INVENTORY", InventoryColumns);
    auto inventory = OpenInventoryWindow();
    QVERIFY(inventory);
    ScriptedPrompt prompt;
    // One answer for two expected texts: the refusal asks nothing, so this No belongs to the
    // question about 50 of 100.
    prompt.answer(false);
    const bool shown = testsupport::WithModalWindow<TForm_PlantInventoryPromote>(
        [&] { QTest::mouseClick(inventory->BitBtn_Promote, Qt::LeftButton); },
        [&](TForm_PlantInventoryPromote &w) {
            // 110 of 100: refused.
            QTest::mouseClick(w.BitBtn_Apply, Qt::LeftButton);
            QVERIFY(w.isVisible());
            // 50 of 100, but Cancel.
            // The class of 60 (listed last, by count) deleted with the
            // navigator.
            DataModule_PLANTINVENTORYPROMOTE->ClientDataSet_PlantInventoryPromote.last();
            {
                // A prompt of its own keeps "Delete Class?" out of the outer list of texts. It
                // ends with the block, before Apply asks its question.
                ScriptedPrompt deleting;
                deleting.answer(true);
                testsupport::ClickNavigatorButton(w.DBNavigator1, DBNavigator::Delete);
                QCOMPARE(deleting.texts(), QStringList{"Delete Class?"});
            }
            QCOMPARE(w.GridFooter->text("plant_inv_pro_count"), QStringLiteral("50"));
            // A total below the row's count is allowed, so this time the question is asked.
            // Answering No keeps the window open.
            QTest::mouseClick(w.BitBtn_Apply, Qt::LeftButton);
            QVERIFY(w.isVisible());
            // Neither Apply closed the window, so it is closed by hand to let the modal call
            // return.
            QTest::mouseClick(w.CloseBtn, Qt::LeftButton);
        });
    QVERIFY2(shown, "no promotion window was shown");
    QCOMPARE(prompt.texts(), (QStringList{"Class count cannot be greater than the currently growing count",
                                          "Are you sure you want to apply this class in inventory?\n\r"
                                          "   Current count is 100\n\r   Class count is 50"}));
    inventory.reset();
    QCOMPARE(m_fixture.rows("PLANT_INVENTORY", InventoryColumns), before);
    // Cancel doesn't undo the deletion made with the navigator: the class of 60 stays deleted and
    // the class of 50 stays stored.
    QCOMPARE(m_fixture.rows("PLANT_INVENTORY_PROMOTE", ClassColumns), QStringList{"1|1|50|7 Gal||"});
}

void PromoteWindowTest::waitingPlantsArePromotedWithTheRow_data()
{
    plantstests::AddDataStoreRows();
}

// The limit is the row's count plus the plants waiting. A total of 110 is refused in the test
// above, where none wait, and accepted here as 100 + 10.
void PromoteWindowTest::waitingPlantsArePromotedWithTheRow()
{
    QFETCH(bool, briefcase);
    // 100 plants in the row and 10 of a deleted shrinkage adjustment
    // waiting to be returned: all 110 move.
    m_fixture.prepare(briefcase, Inventory() + PickLists() + Classes({"110|5 Gal|||2024-04-01|Bed 1"})
                                     + QStringList{WaitingForRowOne(10)});
    auto inventory = OpenInventoryWindow();
    QVERIFY(inventory);
    ScriptedPrompt prompt;
    prompt.answer(true);
    QString waiting;
    const bool shown = testsupport::WithModalWindow<TForm_PlantInventoryPromote>(
        [&] { QTest::mouseClick(inventory->BitBtn_Promote, Qt::LeftButton); },
        [&](TForm_PlantInventoryPromote &w) {
            TFrame_PlantInventoryCommonStatus &frame = *w.TFrame_PlantInventoryCommonStatus1;
            // Text is taken from the field when it can be seen, so a hidden field leaves the
            // string empty and fails the comparison with "10".
            if (frame.wwDBEdit_ReturnToInventory->isVisible())
                waiting = frame.wwDBEdit_ReturnToInventory->text();
            QTest::mouseClick(w.BitBtn_Apply, Qt::LeftButton);
            // If Apply was refused the window is still up; closing it lets the modal call return,
            // and the checks below then report the failure.
            if (w.isVisible())
                QTest::mouseClick(w.CloseBtn, Qt::LeftButton);
        });
    QVERIFY2(shown, "no promotion window was shown");
    QCOMPARE(waiting, QStringLiteral("10"));
    // The line with the re-apply count appears because plants are waiting; the questions in the
    // other tests don't have it.
    QCOMPARE(prompt.texts(), QStringList{"Are you sure you want to apply this class in inventory?\n\r"
                                         "   Current count is 100\n\r   Re-apply(add) count is: 10\n\r"
                                         "   Class count is 110"});
    QCOMPARE(GridTexts(inventory->wwDBGrid_MasterInventory, "plant_inv_count"), (QStringList{"7", "5", "110"}));
    inventory.reset();
    QCOMPARE(m_fixture.rows("PLANT_INVENTORY", InventoryColumns),
             (QStringList{"1|1|3 Gal|North|A|2y|2024-04-01|Bed 1|5", "1|1|5 Gal|North|||2024-04-01|Bed 1|110",
                          "1|2|1 Gal|North|||2024-04-01|Bed 1|7", "2|1|1 Gal|North|||2024-04-01|Bed 1|9"}));
    // The waiting record is cleared by the same Apply, so its 10 plants can't be returned again
    // later.
    QCOMPARE(m_fixture.rows("PLANT_INVENTORY_SHRINK_DELETE", {"plant_inv_shrnk_count"}), QStringList{});
}

// Returns what qExec returns: zero when no test failed, otherwise a count of failures.
int runPromoteWindowTests(int argc, char **argv)
{
    PromoteWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_promotewindow.moc"
