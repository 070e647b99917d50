// The graduation window over a real embedded database, driven by mouse and
// keyboard: opened on the batch module's current batch with its caption and
// header, two classes entered with the navigator and the drop-downs, the
// total in the footer, Apply asking and moving them, and the inventory
// window then showing them; Apply refusing a batch without a grow count.
//
// With VERDANTA_SHOTS naming a folder, the windows are also saved there as
// graduation-*.png.
#include "graduationfixture.h"
#include "graduationtests.h"
#include "plants/plantsfixture.h"

#include "global/applicationglobal.h"
#include "global/localeformats.h"
#include "data/tableregistry.h"
#include "data/tablemodule.h"
#include "inventory/datamodule_plantinventory.h"
#include "inventory/windows/form_plantinventory.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/field.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbgridfooter.h"
#include "platform/widgets/dbnavigator.h"
#include "platform/widgets/dbsearchedit.h"
#include "propagation/datamodule_plantsourcedetailgraduate.h"
#include "propagation/windows/form_plantsourcedetailgraduate.h"
#include "support/gridinput.h"
#include "support/modalwindow.h"
#include "support/scriptedprompt.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>

using namespace graduationtests;
using testsupport::ChooseFromList;
using testsupport::ClickGridTitle;
using testsupport::ComboItems;
using testsupport::GridTexts;
using testsupport::OpenCellEditor;
using testsupport::ScriptedPrompt;
using widgets::DBNavigator;

namespace {

// Saves the window's picture when pictures are asked for.
void Shot(QWidget &window, const QString &name)
{
    // An unset variable reads as an empty string, so an ordinary run leaves here before it touches
    // the disk.
    const QString folder = qEnvironmentVariable("VERDANTA_SHOTS");
    if (folder.isEmpty())
        return;
    // Saving a picture does not create folders, so the path is made first; mkpath also makes
    // missing parents and accepts a folder that is already there.
    QDir().mkpath(folder);
    window.grab().save(folder + QStringLiteral("/graduation-") + name + QStringLiteral(".png"));
}

void ClickNavigator(TForm_PlantSourceDetailGraduate &w, DBNavigator::Button button)
{
    testsupport::ClickNavigatorButton(w.DBNavigator1, button);
}

// A class entered as a user does: Insert, the count typed, size and
// location chosen from their lists, the date planted stepped up from
// today's, Post.
void EnterClass(TForm_PlantSourceDetailGraduate &w, const QString &count, const QString &size,
                const QString &location)
{
    // A failed check in here returns from this helper only, not from the test that called it. The
    // failure is still recorded by Qt Test, but the caller goes on with its next statement.
    widgets::DBGrid *grid = w.wwDBGrid_Graduate;
    ClickNavigator(w, DBNavigator::Insert);
    QCOMPARE(DataModule_PLANTSOURCEDETAILGRADUATE->ClientDataSet().state(), dataset::dsInsert);
    QWidget *countEditor = OpenCellEditor(grid, "plant_src_det_grd_count");
    QVERIFY(countEditor);
    QTest::keyClicks(countEditor, count);
    // The cast gives null both when no editor opened and when the editor is not a combo box, so
    // the check below also proves that the size is picked from a list. The date and location
    // editors are tested the same way.
    auto *sizes = qobject_cast<QComboBox *>(OpenCellEditor(grid, "plant_src_det_grd_size"));
    QVERIFY(sizes);
    QCOMPARE(ComboItems(sizes), (QStringList{"1 Gal", "3 Gal"}));
    QCOMPARE(sizes->maxVisibleItems(), 8);
    ChooseFromList(sizes, size);
    auto *date = qobject_cast<QDateEdit *>(OpenCellEditor(grid, "plant_src_det_grd_date_plant"));
    QVERIFY(date);
    // Up steps the section of the date the cursor is in, so which part changes depends on the
    // display format. No later check compares the date, which keeps the test independent of that.
    QTest::keyClick(date, Qt::Key_Up);
    auto *locations = qobject_cast<QComboBox *>(OpenCellEditor(grid, "plant_src_det_grd_location"));
    QVERIFY(locations);
    QCOMPARE(ComboItems(locations), (QStringList{"Bed A", "Bed B"}));
    ChooseFromList(locations, location);
    // Post ends the insert. The return to dsBrowse shows that the row was accepted; a row that was
    // refused would leave the data set in dsInsert.
    ClickNavigator(w, DBNavigator::Post);
    QCOMPARE(DataModule_PLANTSOURCEDETAILGRADUATE->ClientDataSet().state(), dataset::dsBrowse);
}

// Shows the graduation window for the current batch as the batch window's
// Graduate button does and runs `act` on it while it is shown; closes it
// when `act` left it open.
void WithGraduateWindow(const std::function<void(TForm_PlantSourceDetailGraduate &)> &act)
{
    // `act` runs while Execute is still showing the window, and the result tells whether a window
    // came up at all. A check that fails inside `act` leaves only `act`, so the test body after
    // this call still runs.
    QVERIFY2(testsupport::WithModalWindow<TForm_PlantSourceDetailGraduate>(
                 [] { TForm_PlantSourceDetailGraduate::Execute(nullptr); }, act),
             "no graduation window was shown");
}

} // namespace

// Qt Test runs the private slots in the order they are declared, calling a slot once per row where
// a function of the same name ending in _data supplies rows. The slots share one fixture, and each
// test prepares the database with its own rows, so none relies on what an earlier one left behind.
class GraduateWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void classesEnteredByMouseReachTheInventoryWindow_data();
    void classesEnteredByMouseReachTheInventoryWindow();
    void captionAndHeaderFollowTheBatch_data();
    void captionAndHeaderFollowTheBatch();
    void applyWithoutAGrowCountOrCancelledChangesNothing();
    void titleClicksSortTheBatchsClasses();
    void countTypedIntoANewClassSurvivesTab();

private:
    // Checked once in initTestCase, prepared at the start of each test and finished in cleanup.
    plantstests::PlantsFixture m_fixture;
};

void GraduateWindowTest::initTestCase()
{
    QString reason;
    // Skipping in initTestCase skips the whole class, so a machine where the fixture cannot be
    // made ready reports the reason instead of a row of failures.
    if (!m_fixture.ready(&reason))
        QSKIP(qPrintable(reason));
    // As at start-up: the locale's formats and masks, dates shown in the
    // short date format.
    LocaleFormats::FromLocale(QLocale()).Apply();
    // captionAndHeaderFollowTheBatch writes its expected dates with the same ShortDateFormat, so
    // the header texts compare equal whichever locale the test runs under.
    dataset::Field::setDefaultDateFormat(ApplicationGlobal::ShortDateFormat);
}

void GraduateWindowTest::cleanup()
{
    // Qt Test calls this after each test and each data row, also after a failed one, so the next
    // prepare does not meet a fixture still in use.
    m_fixture.finish();
}

void GraduateWindowTest::classesEnteredByMouseReachTheInventoryWindow_data()
{
    // The rows must carry a bool column named "briefcase", which the test fetches by that name.
    plantstests::AddDataStoreRows();
}

// Follows two classes from entry to stock: 30 and 20 are typed, the footer adds them to 50, Apply
// compares that with the batch's grow count of 80 and stores 62.5 percent, and the classes then
// appear in the inventory window and its table.
void GraduateWindowTest::classesEnteredByMouseReachTheInventoryWindow()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, Batches());
    // The batch window's code, as when its Graduate button is clicked.
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodePlantSourceDetail;
    OpenBatch(1, 1);
    // With the classes' data set closed beforehand, what the grid shows is what the window opened
    // itself.
    DataModule_PLANTSOURCEDETAILGRADUATE->DataSetClose();
    ScriptedPrompt prompt;
    // The reply is set before the window is shown because Apply asks in the middle of the click,
    // when the test has no chance to answer.
    prompt.answer(true);

    QString footerBefore, footerAfter;
    // The starting values are the opposite of what is expected further down, so the checks after
    // the window fail if the function below never ran or stopped early.
    bool applyBefore = true, applyAfter = false;
    int screenCode = -1;
    WithGraduateWindow([&](TForm_PlantSourceDetailGraduate &w) {
        QCOMPARE(Form_PlantSourceDetailGraduate, &w);
        // Kept in a local because the code changes again when the window closes:
        // ScreenCodeGraduate while it is open, then back to ScreenCodePlantSourceDetail.
        screenCode = ApplicationGlobal::ActiveScreenCode;
        applyBefore = w.BitBtn_Apply->isEnabled();
        footerBefore = w.wwDBGrid_GraduateFooter->text("plant_src_det_grd_count");
        Shot(w, "1-empty");
        // The larger count is entered first, so the order 20, 30 checked next can only come from
        // the grid's sorting and not from the order of entry.
        EnterClass(w, "30", "1 Gal", "Bed A");
        EnterClass(w, "20", "3 Gal", "Bed B");
        // The grid keeps its count order: 20 first.
        QCOMPARE(GridTexts(w.wwDBGrid_Graduate, "plant_src_det_grd_count"), (QStringList{"20", "30"}));
        footerAfter = w.wwDBGrid_GraduateFooter->text("plant_src_det_grd_count");
        applyAfter = w.BitBtn_Apply->isEnabled();
        // The footer's cell stands under the count column.
        const QRect cell = w.wwDBGrid_GraduateFooter->cellRect("plant_src_det_grd_count");
        const QHeaderView *titles = w.wwDBGrid_Graduate->horizontalHeader();
        const int column = w.wwDBGrid_Graduate->columnOfField("plant_src_det_grd_count");
        // Footer and column titles are separate widgets with their own coordinates, so both left
        // edges are mapped to the window before they are compared.
        QCOMPARE(w.wwDBGrid_GraduateFooter->mapTo(&w, cell.topLeft()).x(),
                 titles->viewport()->mapTo(&w, QPoint(titles->sectionViewportPosition(column), 0)).x());
        QVERIFY(!w.wwDBGrid_Graduate->horizontalScrollBar()->isVisible());
        Shot(w, "2-two-classes");
        // The whole of Apply happens within this click: the question is put, the scripted reply
        // accepts it, the classes are moved and the window closes.
        QTest::mouseClick(w.BitBtn_Apply, Qt::LeftButton);
        // Applied: the window closed itself.
        QVERIFY(!w.isVisible());
    });
    QCOMPARE(screenCode, ApplicationGlobal::ScreenCodeGraduate);
    QVERIFY(!applyBefore);
    // The batch starts without classes, so the total is 0 and Apply is disabled; once 30 and 20
    // are posted the total is 50 and Apply is enabled.
    QCOMPARE(footerBefore, QStringLiteral("0"));
    QCOMPARE(footerAfter, QStringLiteral("50"));
    QVERIFY(applyAfter);
    // The class count is 30 + 20 = 50 and the percentage 50 / 80 * 100 = 62.5. The percentage text
    // comes from the module's own TrayResultText, so the expectation follows its number format.
    QCOMPARE(prompt.texts(), QStringList{"Are you sure you want to graduate this class to inventory?\n\r"
                                         "   Grow count is 80\n\r   Class count is 50\n\r   Tray result percent is "
                                         + TDataModule_PLANTSOURCEDETAILGRADUATE::TrayResultText(62.5f)});
    // The global pointer named the open window above and must be null again once it is gone, or
    // later code would reach a destroyed window.
    QCOMPARE(Form_PlantSourceDetailGraduate, nullptr);
    QCOMPARE(ApplicationGlobal::ActiveScreenCode, ApplicationGlobal::ScreenCodePlantSourceDetail);
    QVERIFY(!DataModule_PLANTSOURCEDETAILGRADUATE->ClientDataSet().isActive());
    // The percentage is also written to the batch's own row, and the batch table's open data set
    // already shows it without being reopened here.
    QCOMPARE(TableRegistry::Get("PLANT_SOURCE_DETAIL").ClientDataSet().fieldByName("plant_src_det_tray_result")->asFloat(),
             62.5);

    // The plant's inventory window shows the two classes, each its own row.
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodePlant;
    auto inventory = TForm_PlantInventory::CreateWithExtraParms(nullptr, QStringLiteral("Acer rubrum"));
    inventory->show();
    inventory->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(inventory.get()));
    QCOMPARE(GridTexts(inventory->wwDBGrid_MasterInventory, "plant_inv_size"), (QStringList{"1 Gal", "3 Gal"}));
    QCOMPARE(GridTexts(inventory->wwDBGrid_MasterInventory, "plant_inv_source_region"),
             (QStringList{"C\u00f4te d'Or", "C\u00f4te d'Or"}));
    // The rows stand in size order here, 1 Gal before 3 Gal, so the counts read 30, 20, the
    // reverse of the graduation grid.
    QCOMPARE(GridTexts(inventory->wwDBGrid_MasterInventory, "plant_inv_count"), (QStringList{"30", "20"}));
    // The detail grid follows the current master row, here 1 Gal. It therefore lists Bed A alone,
    // with the key of the batch the plants came from.
    QTest::mouseClick(inventory->wwExpandButton_Detail, Qt::LeftButton);
    QCOMPARE(GridTexts(inventory->wwDBGrid_Inventory, "plant_inv_location"), QStringList{"Bed A"});
    QCOMPARE(GridTexts(inventory->wwDBGrid_Inventory, "plant_src_det_key"), QStringList{"1"});
    Shot(*inventory, "3-inventory");
    QTest::mouseClick(inventory->CloseBtn, Qt::LeftButton);
    inventory.reset();

    QCOMPARE(m_fixture.rows("PLANT_INVENTORY", {"plant_inv_count", "plant_inv_size", "plant_inv_location"}),
             (QStringList{"20|3 Gal|Bed B", "30|1 Gal|Bed A"}));
    // Graduating moves the classes and does not copy them: the table they were entered in is empty
    // afterwards, so they cannot be graduated twice.
    QCOMPARE(m_fixture.rows("PLANT_SOURCE_DETAIL_GRADUATE", {"plant_src_det_grd_count"}), QStringList{});
}

void GraduateWindowTest::captionAndHeaderFollowTheBatch_data()
{
    QTest::addColumn<int>("plant");
    QTest::addColumn<int>("batch");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("dateLabel");
    // A null date stands for a batch that has no such date yet; the window must then show an empty
    // field.
    QTest::addColumn<QDate>("dateValue");
    QTest::addColumn<QString>("growCount");
    QTest::addColumn<QString>("sourceType");   // the source's type as stored; "" as the fixture has it
    QTest::newRow("cutting without a root date")
        << 1 << 1 << "Plant Source Detail Graduate - Acer rubrum from Cutting" << "Root Date" << QDate() << "80" << "";
    QTest::newRow("rooted cutting") << 1 << 2 << "Plant Source Detail Graduate - Acer rubrum from Cutting"
                                    << "Root Date" << QDate(2024, 3, 20) << "3" << "";
    QTest::newRow("germinated seed") << 2 << 1 << "Plant Source Detail Graduate - Betula nigra from Seed"
                                     << "Germination Date" << QDate(2024, 4, 10) << "32" << "";
    // The batch window's rule: the kind whatever the letter case.
    QTest::newRow("seed in lower case") << 2 << 1 << "Plant Source Detail Graduate - Betula nigra from Seed"
                                        << "Germination Date" << QDate(2024, 4, 10) << "32" << "seed";
}

void GraduateWindowTest::captionAndHeaderFollowTheBatch()
{
    QFETCH(int, plant);
    QFETCH(int, batch);
    QFETCH(QString, caption);
    QFETCH(QString, dateLabel);
    QFETCH(QDate, dateValue);
    QFETCH(QString, growCount);
    QFETCH(QString, sourceType);
    QStringList rows = TwoClasses();
    // The update joins the end of the list, and only when a row names a type. In the lower case
    // row plant 2 is stored as "seed", yet caption and date label must match those of the row
    // stored as the fixture has it.
    if (!sourceType.isEmpty())
        rows << QStringLiteral("update plant_source set plant_src_type = '%1' where plant_key = %2").arg(sourceType).arg(plant);
    m_fixture.prepare(false, rows);
    OpenBatch(plant, batch);
    DataModule_PLANTSOURCEDETAILGRADUATE->DataSetClose();
    // Dates in the program's short date format, as the grids show them.
    const QString format = ApplicationGlobal::ShortDateFormat;
    // The expected date depends on the plant alone: 1 March 2024 for plant 1 and 1 April 2024 for
    // plant 2.
    const QString planted = (plant == 1 ? QDate(2024, 3, 1) : QDate(2024, 4, 1)).toString(format);
    const QString dateText = dateValue.isValid() ? dateValue.toString(format) : QString();
    WithGraduateWindow([&](TForm_PlantSourceDetailGraduate &w) {
        QCOMPARE(w.windowTitle(), caption);
        QCOMPARE(w.oxLabel_Type->text(), dateLabel);
        QCOMPARE(w.wwDBEdit_DateType->text(), dateText);
        QCOMPARE(w.wwDBEdit_BatchId->text(), QString::number(batch));
        QCOMPARE(w.wwDBEdit_Location->text(), QStringLiteral("Mist House"));
        QCOMPARE(w.wwDBEdit_DateStruck->text(), planted);
        QCOMPARE(w.wwDBEdit_TrayCount->text(), QStringLiteral("4"));
        QCOMPARE(w.wwDBEdit_TrayConfiguration->text(), QStringLiteral("72 cell"));
        QCOMPARE(w.wwDBEdit_GrowCount->text(), growCount);
        // The user cannot type into the grow count. The Apply test changes it with setText, which
        // read-only does not stop.
        QVERIFY(w.wwDBEdit_GrowCount->isReadOnly());
        // The classes of this batch only, with their total.
        const QString total = plant == 1 && batch == 1 ? "50" : plant == 1 ? "7" : "0";
        QCOMPARE(w.wwDBGrid_GraduateFooter->text("plant_src_det_grd_count"), total);
        // Apply is tied to the total: enabled at 50 and 7, disabled at 0, as for plant 2, which
        // has no classes.
        QCOMPARE(w.BitBtn_Apply->isEnabled(), total != "0");
        QCOMPARE(w.wwIncrementalSearch_Count->toolTip(), QStringLiteral("Number of Plants Lookup - type here to search"));
        QCOMPARE(w.wwIncrementalSearch_Container->toolTip(), QStringLiteral("Container Lookup - type here to search"));
        QCOMPARE(w.width(), 790);
    });
}

void GraduateWindowTest::applyWithoutAGrowCountOrCancelledChangesNothing()
{
    m_fixture.prepare(false, TwoClasses());
    OpenBatch(1, 1);
    DataModule_PLANTSOURCEDETAILGRADUATE->DataSetClose();
    ScriptedPrompt prompt;
    // One reply is enough for three clicks on Apply, as the first two end in an error message
    // before the question is reached.
    prompt.answer(false);
    WithGraduateWindow([&](TForm_PlantSourceDetailGraduate &w) {
        QVERIFY(w.BitBtn_Apply->isEnabled());
        // A grow count that is no whole number gives no tray result.
        w.wwDBEdit_GrowCount->setText(QStringLiteral("eighty"));
        QTest::mouseClick(w.BitBtn_Apply, Qt::LeftButton);
        QVERIFY(w.isVisible());
        // Zero is a whole number but still refused, since the percentage divides by the grow
        // count. It must give the same message as the text did.
        w.wwDBEdit_GrowCount->setText(QStringLiteral("0"));
        QTest::mouseClick(w.BitBtn_Apply, Qt::LeftButton);
        // Asked, and cancelled.
        w.wwDBEdit_GrowCount->setText(QStringLiteral("80"));
        QTest::mouseClick(w.BitBtn_Apply, Qt::LeftButton);
        QVERIFY(w.isVisible());
        // Cancelling leaves the classes in the grid, so the user can go on editing them or apply
        // again.
        QCOMPARE(GridTexts(w.wwDBGrid_Graduate, "plant_src_det_grd_count"), (QStringList{"20", "30"}));
    });
    const QString noGrowCount = "The grow count must be a whole number greater than 0 to compute the tray result "
                                "percent. Nothing was graduated.";
    QCOMPARE(prompt.texts(ScriptedPrompt::Kind::Error), (QStringList{noGrowCount, noGrowCount}));
    // Only the click with 80 got as far as the question.
    QCOMPARE(prompt.texts(ScriptedPrompt::Kind::ConfirmOkCancel).size(), 1);
    QCOMPARE(m_fixture.rows("PLANT_INVENTORY", {"plant_inv_key"}), QStringList{});
    // These are the rows of the whole table: 20 and 30 belong to the batch that was open, 7 to the
    // plant's other batch.
    QCOMPARE(m_fixture.rows("PLANT_SOURCE_DETAIL_GRADUATE", {"plant_src_det_grd_count"}),
             (QStringList{"20", "30", "7"}));
    // An empty text stands for a tray result that was never stored; neither the refused clicks nor
    // the cancelled one wrote a percentage to a batch.
    QCOMPARE(m_fixture.rows("PLANT_SOURCE_DETAIL", {"plant_src_det_tray_result"}), (QStringList{"", "", ""}));
}

// The navigator's Insert among classes already listed, the count typed
// straight into the grid and Tab: the count stays in the new class.
void GraduateWindowTest::countTypedIntoANewClassSurvivesTab()
{
    m_fixture.prepare(false, TwoClasses());
    OpenBatch(1, 1);
    DataModule_PLANTSOURCEDETAILGRADUATE->DataSetClose();
    WithGraduateWindow([&](TForm_PlantSourceDetailGraduate &w) {
        widgets::DBGrid *grid = w.wwDBGrid_Graduate;
        const dataset::ClientDataSet &classes = DataModule_PLANTSOURCEDETAILGRADUATE->ClientDataSet();
        // The click makes the count cell of a listed class current, so the later keys are aimed at
        // the count column.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(testsupport::CurrentRowCell(grid, "plant_src_det_grd_count")).center());
        ClickNavigator(w, DBNavigator::Insert);
        QCOMPARE(classes.state(), dataset::dsInsert);
        // The first digit goes to the grid itself, where no editor is open yet; the key has to
        // open one and be kept as its first character.
        QTest::keyClicks(grid, QStringLiteral("4"));
        QWidget *editor = grid->indexWidget(grid->currentIndex());
        QVERIFY(editor);
        // The second digit goes to the editor that the first one opened, as it would for a user
        // typing on. Together they make 40; losing the first would leave 0.
        QTest::keyClicks(editor, QStringLiteral("0"));
        QTest::keyClick(editor, Qt::Key_Tab);
        QCOMPARE(classes.state(), dataset::dsInsert);
        // The value is polled for a while because it may reach the field only after further events
        // have run. The state check above shows that Tab has not posted the row.
        QTRY_COMPARE(classes.fieldByName("plant_src_det_grd_count")->asString(), QStringLiteral("40"));
        QCOMPARE(testsupport::CurrentRowCell(grid, "plant_src_det_grd_count").data().toString(), QStringLiteral("40"));
        // Drops the unposted class, so the window is not closed in the middle of an insert.
        ClickNavigator(w, DBNavigator::Cancel);
    });
}

void GraduateWindowTest::titleClicksSortTheBatchsClasses()
{
    m_fixture.prepare(false, TwoClasses());
    OpenBatch(1, 1);
    DataModule_PLANTSOURCEDETAILGRADUATE->DataSetClose();
    WithGraduateWindow([&](TForm_PlantSourceDetailGraduate &w) {
        widgets::DBGrid *grid = w.wwDBGrid_Graduate;
        const dataset::ClientDataSet &classes = DataModule_PLANTSOURCEDETAILGRADUATE->ClientDataSet();
        // The index name carries the direction and the field: X1 sorts upwards, X-1 downwards. The
        // title image agrees with it, 0 for upwards, 2 for downwards and -1 for a column that is
        // not sorted.
        QCOMPARE(classes.indexName(), QStringLiteral("X1PLANT_SRC_DET_GRD_COUNT"));
        QCOMPARE(grid->titleImage("plant_src_det_grd_count"), 0);
        // The count is the sort column already: its first click reverses.
        ClickGridTitle(grid, "plant_src_det_grd_count");
        QCOMPARE(classes.indexName(), QStringLiteral("X-1PLANT_SRC_DET_GRD_COUNT"));
        QCOMPARE(GridTexts(grid, "plant_src_det_grd_count"), (QStringList{"30", "20"}));
        QCOMPARE(grid->titleImage("plant_src_det_grd_count"), 2);
        // Another column keeps the direction; a second click reverses it.
        ClickGridTitle(grid, "plant_src_det_grd_location");
        QCOMPARE(classes.indexName(), QStringLiteral("X-1PLANT_SRC_DET_GRD_LOCATION"));
        QCOMPARE(GridTexts(grid, "plant_src_det_grd_location"), (QStringList{"Bed B", "Bed A"}));
        // The first click on this column took over the downward order, giving Bed B, Bed A; this
        // one turns it upwards, and the image goes to 0.
        ClickGridTitle(grid, "plant_src_det_grd_location");
        QCOMPARE(GridTexts(grid, "plant_src_det_grd_location"), (QStringList{"Bed A", "Bed B"}));
        QCOMPARE(grid->titleImage("plant_src_det_grd_location"), 0);
        QCOMPARE(grid->titleImage("plant_src_det_grd_count"), -1);
        // Only this batch's classes, whatever the order.
        QCOMPARE(grid->model()->rowCount(), 2);
    });
}

// The runner for a program that has its own main. A QApplication must exist before the call, since
// the tests build widgets. The result is the one from qExec, 0 when nothing failed.
int runGraduateWindowTests(int argc, char **argv)
{
    GraduateWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_graduatewindow.moc"
