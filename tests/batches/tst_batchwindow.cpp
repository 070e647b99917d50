// The batch window driven by mouse and keyboard events over a real embedded
// database: opened from the plant source window's Detail button with the
// origin frame of the source's kind; a seed batch with two stratification
// steps entered in the grids and posted with the navigator survives closing
// and reopening the program; the frames' check boxes and temperature unit;
// the Graduate button.
#include "batchesdata.h"
#include "batchestests.h"
#include "plants/plantsfixture.h"

#include "global/applicationglobal.h"
#include "global/localeformats.h"
#include "app/windows/form_mainservices.h"
#include "platform/dataset/clientdataset.h"
#include "platform/widgets/dbcheckbox.h"
#include "platform/widgets/dbcombobox.h"
#include "platform/widgets/dbedit.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbnavigator.h"
#include "plants/datamodule_plant.h"
#include "plants/windows/form_plant.h"
#include "propagation/datamodule_plantsource.h"
#include "propagation/datamodule_plantsourcedetail.h"
#include "propagation/datamodule_plantsourcedetailstratify.h"
#include "propagation/windows/form_plantsource.h"
#include "propagation/windows/form_plantsourcedetail.h"
#include "propagation/windows/frame_plantsourcedetailbareroot.h"
#include "propagation/windows/frame_plantsourcedetailcut.h"
#include "propagation/windows/frame_plantsourcedetailseed.h"
#include "support/activewindow.h"
#include "support/gridinput.h"
#include "support/scriptedprompt.h"
#include "support/visiblecontent.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>

using namespace batchestests;
using namespace plantstests;
using testsupport::ScriptedPrompt;
using testsupport::ChooseFromList;
using testsupport::GridTexts;
using testsupport::OpenCellEditor;
using widgets::DBNavigator;

namespace {

// Works the window's own navigator instead of calling the dataset, so whatever the navigator does
// around an insert, post or cancel is tested too. The tests rely on it: a batch cancelled this way
// must raise no question, as their closing checks of the prompt show.
void ClickNavigator(TEntityForm &w, DBNavigator::Button button)
{
    testsupport::ClickNavigatorButton(w.DBNavigator1, button);
}

// Acer rubrum's sources of every kind: 7 seed, 8 cutting (with batches),
// 10 bulb, 11 bare root, 12 other.
QStringList EveryKind()
{
    // The added rows follow Sources() in the list, which supplies keys 7 and 8. The text in
    // plant_src_type is what picks the frame: 'Bare Root' leads to
    // Frame_PlantSourceDetailBareRoot, while 'Other' leads to no frame. The three new sources get
    // no batches here.
    return Sources() + QStringList{
        "insert into plant_source (plant_key, plant_src_key, plant_src_date_collect, plant_src_type) "
        "values (1, 10, '2024-01-10', 'Bulb')",
        "insert into plant_source (plant_key, plant_src_key, plant_src_date_collect, plant_src_type) "
        "values (1, 11, '2024-01-11', 'Bare Root')",
        "insert into plant_source (plant_key, plant_src_key, plant_src_date_collect, plant_src_type) "
        "values (1, 12, '2024-01-12', 'Other')",
    };
}

// Finds the column by field name, so a test does not depend on the order of the grid's columns.
// The index belongs to the grid's model and should be used at once, not kept while rows come and
// go.
QModelIndex Cell(widgets::DBGrid *grid, int row, const QString &field)
{
    return grid->model()->index(row, grid->columnOfField(field));
}

// Clicks the cell and types into it as a user does: the first key opens
// the editor; Enter leaves the cell.
void TypeIntoCell(widgets::DBGrid *grid, int row, const QString &field, const QString &text)
{
    const QModelIndex cell = Cell(grid, row, field);
    // A failed check in a helper returns from the helper alone. The test is marked as failed, but
    // its next statement still runs.
    QVERIFY(cell.isValid());
    // visualRect() is in viewport coordinates, so the click has to go to the viewport and not to
    // the grid itself.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    // The next key goes to the grid, which edits its current cell. Without this check a click that
    // landed elsewhere would change another field.
    QCOMPARE(grid->currentIndex(), cell);
    // The text is split between two widgets: for "216" the grid gets the 2, which opens the
    // editor, and the editor gets 16. The text must therefore not be empty, and its first
    // character has to exist in Latin-1.
    QTest::keyClick(grid, text.at(0).toLatin1());
    // The editor is found through the focus and must be a child of this grid's viewport; otherwise
    // the rest of the text would go to some other control.
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor && editor->parentWidget() == grid->viewport());
    QTest::keyClicks(editor, text.mid(1));
    // The focus is asked for again instead of reusing the editor pointer, so Enter goes to the
    // widget that has the focus after typing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The view commits and closes the editor from its event queue.
    QCoreApplication::processEvents();
}

// While `button` of `owner` shows a modal window of type Window, `act`
// runs on it; the window is closed afterwards when `act` left it open.
template <typename Window>
void WithModal(QAbstractButton *button, const std::function<void(Window &)> &act)
{
    // Set inside the timer's callback and read after the click. It tells a window that was shown
    // and worked on from a click that showed nothing.
    bool ran = false;
    // The work is queued before the click, because the click does not return while the modal
    // window is up. The timer then fires in that window's own event loop, where the local
    // variables captured by reference are still alive.
    QTimer::singleShot(0, [&] {
        // The cast gives null both when no modal window is up and when it is of another type. In
        // either case `act` is skipped and `ran` stays false.
        auto *w = qobject_cast<Window *>(QApplication::activeModalWidget());
        if (!w)
            return;
        // Set before `act` runs, so a failed check in there is not reported a second time as a
        // missing window.
        ran = true;
        // A dialog shown from a click is not made active by the offscreen
        // platform on its own.
        QApplication::setActiveWindow(w);
        // A window that stays inactive gives a warning and not a failure: `act` still runs, and
        // the message helps to explain keys that went astray.
        if (!QTest::qWaitForWindowActive(w))
            qWarning("the window %s did not become active", qPrintable(w->objectName()));
        // A check that fails within `act` leaves `act` alone. The window is still closed below,
        // which lets the blocked click return and the test end.
        act(*w);
        if (w->isVisible())
            QTest::mouseClick(w->BitBtn_Close, Qt::LeftButton);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY2(ran, "the button showed no window of the kind expected");
}

// The batch window of Acer rubrum's source `sourceKey`, as the user reaches
// it: plant window, Source, the source, Detail.
void WithBatchWindow(int sourceKey, const std::function<void(TForm_PlantSourceDetail &)> &act)
{
    // The plant window is the outer one and is not opened through WithModal(), so it is closed by
    // hand at the end. The two windows above it are nested: `act` runs while both the plant and
    // the source window are still open.
    auto plants = testsupport::OpenActiveWindow<TForm_Plant>();
    WithModal<TForm_PlantSource>(plants->BitBtn_Source, [&](TForm_PlantSource &sources) {
        // Makes the source the current row before Detail is clicked, since the batch window opens
        // for the current source.
        QVERIFY(DataModule_PLANTSOURCE->ClientDataSet().locate("plant_src_key", sourceKey));
        WithModal<TForm_PlantSourceDetail>(sources.BitBtn_Detail, act);
        // By now the batch window has closed: its global pointer must be null again, and the
        // active screen must be the source window's, to which the user has returned.
        QCOMPARE(Form_PlantSourceDetail, nullptr);
        QCOMPARE(ApplicationGlobal::ActiveScreenCode, ApplicationGlobal::ScreenCodePlantSource);
    });
    QTest::mouseClick(plants->BitBtn_Close, Qt::LeftButton);
}

} // namespace

// Qt Test calls initTestCase() once and cleanup() after each test or data row; a slot ending in
// _data fills the table for the slot of the same name. The tests share one fixture, but each
// prepares its own database, so none depends on what another left behind.
class BatchWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void detailShowsTheFrameOfTheSourceKind_data();
    void detailShowsTheFrameOfTheSourceKind();
    void seedBatchWithTwoStepsSurvivesReopening_data();
    void seedBatchWithTwoStepsSurvivesReopening();
    void checkBoxesEnableTheirControls();
    void stepsAndPropertiesCanBeRead();
    void graduateButton();

private:
    // A test calls prepare() first, may call reopen() to play a restart of the program, and leaves
    // finish() to cleanup().
    PlantsFixture m_fixture;
    // The measure system found before the first test. The tests overwrite the global one, and
    // cleanup() puts this value back.
    QString m_measureSystem;
};

void BatchWindowTest::initTestCase()
{
    m_measureSystem = ApplicationGlobal::MeasureSystem;
    QString reason;
    // Without a usable database there is nothing to test against. A skip in initTestCase() skips
    // the tests of the whole class and gives the reason.
    if (!m_fixture.ready(&reason))
        QSKIP(qPrintable(reason));
    // As at start-up: the locale's formats and masks, the frame classes and
    // the wiring that registers the windows' openers.
    LocaleFormats::FromLocale(QLocale()).Apply();
    TForm_PlantSourceDetail::RegisterFrameClasses();
    TForm_MainServices::Program();
}

// Runs after failed tests as well, so the globals a test changed do not reach the next one even
// when it stopped half-way.
void BatchWindowTest::cleanup()
{
    ApplicationGlobal::MeasureSystem = m_measureSystem;
    // graduateButton() registers an opener that refers to its own local variables, so it must not
    // stay registered once that test is over. The empty opener also brings back the state in which
    // Graduate shows a message.
    TForm_PlantSourceDetail::RegisterGraduateOpener({});
    m_fixture.finish();
}

// One row for each kind of source. The source keys are those of EveryKind(), and the caption names
// the kind except for "other", which has no "from" part.
void BatchWindowTest::detailShowsTheFrameOfTheSourceKind_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("frame");   // empty: none
    // Just the controls whose names begin with "DB" or "ww" are listed; labels and group boxes are
    // not compared.
    QTest::addColumn<QStringList>("controls");

    QTest::newRow("seed") << 7 << "Plant Source Detail - Acer rubrum from Seed" << "Frame_PlantSourceDetailSeed"
                          << QStringList{"wwDBGrid_Stratification", "DBCheckBox_BottomHeat", "wwDBEdit_Temperature",
                                         "DBComboBox_Media", "DBComboBox_Scarification", "DBComboBox_SurfaceMulch",
                                         "wwDBEdit_SeedDepth", "DBComboBox_Units",
                                         "wwDBDateTimePicker_GerminationDate"};
    QTest::newRow("cutting") << 8 << "Plant Source Detail - Acer rubrum from Cutting" << "Frame_PlantSourceDetailCut"
                             << QStringList{"DBCheckBox_BottomHeat", "wwDBEdit_Temperature", "DBComboBox_Media",
                                            "DBCheckBox_RootHormone", "DBComboBox_HormoneFormula", "DBCheckBox_Mist",
                                            "wwDBEdit_PerDay", "wwDBEdit_Duration", "wwDBDateTimePicker_RootDate"};
    QTest::newRow("bulb") << 10 << "Plant Source Detail - Acer rubrum from Bulb" << "Frame_PlantSourceDetailBulb"
                          << QStringList{"DBComboBox_Media"};
    QTest::newRow("bare root") << 11 << "Plant Source Detail - Acer rubrum from Bare Root"
                               << "Frame_PlantSourceDetailBareRoot" << QStringList{"DBComboBox_Media", "DBCheckBox_Sweat"};
    // With an empty frame name the test expects an empty container and stops there, so the control
    // list is not looked at.
    QTest::newRow("other") << 12 << "Plant Source Detail - Acer rubrum" << "" << QStringList{};
}

void BatchWindowTest::detailShowsTheFrameOfTheSourceKind()
{
    QFETCH(int, source);
    QFETCH(QString, caption);
    QFETCH(QString, frame);
    QFETCH(QStringList, controls);
    // The first argument chooses the store: false is server mode, true the briefcase.
    m_fixture.prepare(false, EveryKind());
    // Cuttings are shown in degrees Fahrenheit, the rest in Celsius.
    ApplicationGlobal::MeasureSystem = source == 8 ? QStringLiteral("US") : QStringLiteral("Metric");
    // No answer is scripted. The prompt records the messages shown, and the comparison at the end
    // requires that there were none.
    ScriptedPrompt prompt;
    WithBatchWindow(source, [&](TForm_PlantSourceDetail &w) {
        // The global pointer must name this very window while it is open; WithBatchWindow() checks
        // that it is null after closing.
        QCOMPARE(Form_PlantSourceDetail, &w);
        QCOMPARE(ApplicationGlobal::ActiveScreenCode, ApplicationGlobal::ScreenCodePlantSourceDetail);
        QCOMPARE(w.windowTitle(), caption);
        QCOMPARE(w.FrameShown(), frame);
        // The search is limited to direct children because QLabel and the item views are QFrames
        // too. A search in depth would count the controls inside the frame as further frames.
        const QList<QFrame *> frames =
            w.Panel_FrameContainer->findChildren<QFrame *>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(frames.size(), frame.isEmpty() ? 0 : 1);
        if (frame.isEmpty())
            return;
        QFrame *shown = frames.first();
        // The frame in the window carries the class's name with a 1 added, for example
        // Frame_PlantSourceDetailSeed1.
        QCOMPARE(shown->objectName(), frame + "1");
        QVERIFY(shown->isVisible());
        QStringList named;
        for (QWidget *child : shown->findChildren<QWidget *>())
            if (child->objectName().startsWith("DB") || child->objectName().startsWith("ww"))
                named << child->objectName();
        // Qt names the inner parts of its compound widgets with "qt_"; such names are not controls
        // of the frame.
        named.removeIf([](const QString &name) { return name.contains("qt_"); });
        // Compared as sets, so the order of the children does not matter, while a missing control
        // and an unexpected one both fail.
        QCOMPARE(QSet<QString>(named.begin(), named.end()), QSet<QString>(controls.begin(), controls.end()));
        // The temperature label names the unit of the measure system; the
        // steps' column stays "Temp.".
        if (auto *cut = qobject_cast<TFrame_PlantSourceDetailCut *>(shown))
            QCOMPARE(cut->Label_Temperature->text(), QString("Temp. \u00b0F"));
        if (auto *seed = qobject_cast<TFrame_PlantSourceDetailSeed *>(shown)) {
            QCOMPARE(seed->Label_Temperature->text(), QString("Temp. \u00b0C"));
            widgets::DBGrid *steps = seed->wwDBGrid_Stratification;
            QCOMPARE(steps->model()->headerData(steps->columnOfField("fieldtemp"), Qt::Horizontal).toString(),
                     QStringLiteral("Temp."));
        }
    });
    QCOMPARE(prompt.texts(), QStringList{});
}

void BatchWindowTest::seedBatchWithTwoStepsSurvivesReopening_data()
{
    // Supplies the `briefcase` column, so the same story is played once for each kind of store.
    AddDataStoreRows();
}

void BatchWindowTest::seedBatchWithTwoStepsSurvivesReopening()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, EveryKind());
    ApplicationGlobal::MeasureSystem = QStringLiteral("Metric");
    ScriptedPrompt prompt;
    // The date comes from the editor and is not fixed in the test. It is kept outside the callback
    // because the second half compares it with the stored one.
    QDate planted;
    WithBatchWindow(7, [&](TForm_PlantSourceDetail &w) {
        widgets::DBGrid *batches = w.wwDBGrid_Batch;
        auto *seed = qobject_cast<TFrame_PlantSourceDetailSeed *>(w.Frame());
        QVERIFY(seed);
        widgets::DBGrid *steps = seed->wwDBGrid_Stratification;
        // Source 7 starts without batches, so Graduate has nothing to work on and must be
        // disabled. The key 1 found after the post is then surely the new batch's.
        QCOMPARE(batches->model()->rowCount(), 0);
        QVERIFY(!w.BitBtn_Graduate->isEnabled());

        ClickNavigator(w, DBNavigator::Insert);
        QCOMPARE(DataModule_PLANTSOURCEDETAIL->ClientDataSet().state(), dataset::dsInsert);
        // Ten empty rows for the new batch's steps.
        QCOMPARE(GridTexts(steps, "fieldseq"),
                 (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
        auto *location = qobject_cast<QComboBox *>(OpenCellEditor(batches, "plant_src_det_location"));
        QVERIFY(location);
        // The apostrophe and the accented letters are there on purpose: the name is read back
        // after reopening and must come through the store unchanged.
        ChooseFromList(location, QString("Serre d'\u00c9t\u00e9"));
        auto *date = qobject_cast<QDateEdit *>(OpenCellEditor(batches, "plant_src_det_date_planted"));
        QVERIFY(date);
        // The Up key steps the date, so the value to be stored is one the user changed and not
        // just the one the editor opened with.
        QTest::keyClick(date, Qt::Key_Up);
        planted = date->date();
        auto *config = qobject_cast<QComboBox *>(OpenCellEditor(batches, "plant_src_det_tray_config"));
        QVERIFY(config);
        ChooseFromList(config, "72 cell");
        // Row 0 is the new batch, the grid's single row. Three trays of 72 cells make 216, the
        // count typed in the next line.
        TypeIntoCell(batches, 0, "plant_src_det_tray_count", "3");
        TypeIntoCell(batches, 0, "plant_src_det_grow_count", "216");

        // The steps are entered while the batch itself is still being inserted. They stay in the
        // ten-row copy until the batch is posted, and then go to the table under the new batch's
        // key.
        TypeIntoCell(steps, 0, "fielddays", "30");
        TypeIntoCell(steps, 0, "fieldtemp", "4");
        TypeIntoCell(steps, 1, "fielddays", "10");
        TypeIntoCell(steps, 1, "fieldtemp", "20.5");
        // A seed batch has bottom heat off: its temperature waits for it.
        QVERIFY(!seed->wwDBEdit_Temperature->isEnabled());
        // The temperature has to be enabled before it is typed into, because a disabled widget
        // takes no mouse clicks.
        QTest::mouseClick(seed->DBCheckBox_BottomHeat, Qt::LeftButton);
        QVERIFY(seed->wwDBEdit_Temperature->isEnabled());
        QTest::mouseClick(seed->wwDBEdit_Temperature, Qt::LeftButton);
        QTest::keyClicks(seed->wwDBEdit_Temperature, "21");
        QTest::mouseClick(seed->wwDBEdit_SeedDepth, Qt::LeftButton);
        QTest::keyClicks(seed->wwDBEdit_SeedDepth, "1.5");

        // The depth was typed last and no other field is clicked before Post, so its text must
        // reach the batch as part of the posting. The 1.5 read after reopening shows that it did.
        ClickNavigator(w, DBNavigator::Post);
        QCOMPARE(DataModule_PLANTSOURCEDETAIL->ClientDataSet().state(), dataset::dsBrowse);
        QCOMPARE(GridTexts(batches, "plant_src_det_key"), QStringList{"1"});
        QVERIFY(w.BitBtn_Graduate->isEnabled());
    });
    // If a check in the callback failed, the callback ended early and the date may never have been
    // read. The test then stops here instead of comparing with an invalid date.
    QVERIFY(planted.isValid());
    QCOMPARE(prompt.texts(), QStringList{});

    // The program again, from the start.
    m_fixture.reopen();
    WithBatchWindow(7, [&](TForm_PlantSourceDetail &w) {
        widgets::DBGrid *batches = w.wwDBGrid_Batch;
        QCOMPARE(GridTexts(batches, "plant_src_det_key"), QStringList{"1"});
        QCOMPARE(GridTexts(batches, "plant_src_det_location"), QStringList{QString("Serre d'\u00c9t\u00e9")});
        QCOMPARE(GridTexts(batches, "plant_src_det_tray_count"), QStringList{"3"});
        QCOMPARE(GridTexts(batches, "plant_src_det_grow_count"), QStringList{"216"});
        dataset::ClientDataSet &rows = DataModule_PLANTSOURCEDETAIL->ClientDataSet();
        // Read from the dataset and not from the grid, so the locale's way of writing dates and
        // numbers plays no part.
        QCOMPARE(rows.fieldByName("plant_src_det_date_planted")->asDate(), planted);
        QCOMPARE(rows.fieldByName("plant_src_det_btm_temper")->asFloat(), 21.0);
        QCOMPARE(rows.fieldByName("plant_src_det_sd_depth")->asFloat(), 1.5);
        auto *seed = qobject_cast<TFrame_PlantSourceDetailSeed *>(w.Frame());
        QVERIFY(seed);
        // Nobody clicks here: loading the batch must set the check box and enable the temperature
        // that depends on it.
        QVERIFY(seed->DBCheckBox_BottomHeat->isChecked());
        QVERIFY(seed->wwDBEdit_Temperature->isEnabled());
        widgets::DBGrid *steps = seed->wwDBGrid_Stratification;
        // The third argument limits the list to the first three rows. The blank third one shows
        // that the steps end after the second.
        QCOMPARE(GridTexts(steps, "fielddays", 3), (QStringList{"30", "10", ""}));
        // Two stored steps and eight empty rows fill the copy up to ten again.
        QCOMPARE(DataModule_PLANTSOURCEDETAILSTRATIFY->kbmMemTable_PlantSourceDetailStratifyProxy.recordCount(), 10);
    });
    QCOMPARE(prompt.texts(), QStringList{});
    // Read straight from the table: "7|1|2|10|20.5" is source 7, batch 1, step 2, 10 days at 20.5
    // degrees. The eight empty rows of the copy must not be stored.
    QCOMPARE(m_fixture.rows("PLANT_SOURCE_DETAIL_STRATIFY", {"plant_src_key", "plant_src_det_key",
                                                              "plant_src_det_strat_key", "plant_src_det_strat_days",
                                                              "plant_src_det_strat_temper"}),
             (QStringList{"7|1|1|30|4", "7|1|2|10|20.5"}));
}

void BatchWindowTest::checkBoxesEnableTheirControls()
{
    m_fixture.prepare(false, EveryKind());
    ScriptedPrompt prompt;
    WithBatchWindow(8, [&](TForm_PlantSourceDetail &w) {
        auto *cut = qobject_cast<TFrame_PlantSourceDetailCut *>(w.Frame());
        QVERIFY(cut);
        dataset::ClientDataSet &rows = DataModule_PLANTSOURCEDETAIL->ClientDataSet();
        // Batch 1: no bottom heat, no hormone, no mist.
        QCOMPARE(rows.fieldByName("plant_src_det_key")->asInteger(), 1);
        // These states come from the loaded batch alone; no check box has been clicked yet.
        QVERIFY(!cut->wwDBEdit_Temperature->isEnabled());
        QVERIFY(!cut->Label_Temperature->isEnabled());
        QVERIFY(!cut->DBComboBox_HormoneFormula->isEnabled());
        QVERIFY(!cut->wwDBEdit_PerDay->isEnabled());
        QVERIFY(!cut->wwDBEdit_Duration->isEnabled());
        // Batch 2 has bottom heat: moving to it enables the temperature.
        QTest::mouseClick(w.wwDBGrid_Batch->viewport(), Qt::LeftButton, {},
                          w.wwDBGrid_Batch->visualRect(Cell(w.wwDBGrid_Batch, 1, "plant_src_det_key")).center());
        // The click in the grid must have moved the dataset too, since the frame's controls follow
        // the dataset's current batch.
        QCOMPARE(rows.fieldByName("plant_src_det_key")->asInteger(), 2);
        QVERIFY(cut->wwDBEdit_Temperature->isEnabled());
        QVERIFY(cut->Label_Temperature->isEnabled());
        // A click on Mist enables its two edits; the batch is being edited.
        QTest::mouseClick(cut->DBCheckBox_Mist, Qt::LeftButton);
        QCOMPARE(rows.state(), dataset::dsEdit);
        QVERIFY(cut->wwDBEdit_PerDay->isEnabled());
        QVERIFY(cut->wwDBEdit_Duration->isEnabled());
        // Mist without its counts is not posted.
        QCOMPARE(ErrorOf([&] { rows.post(); }), QStringLiteral("Mist Per Day cannot be blank."));
        // The refused post leaves the batch in edit, so the user's change is kept and the Cancel
        // below has something to undo.
        QCOMPARE(rows.state(), dataset::dsEdit);
        ClickNavigator(w, DBNavigator::Cancel);
        // Cancel turns Mist off again by restoring the batch, and the two edits must follow that
        // as they follow a click.
        QVERIFY(!cut->wwDBEdit_PerDay->isEnabled());
    });
    QCOMPARE(prompt.texts(), QStringList{});
}

// At the window's design size the ten steps show whole beside readable
// property labels; where a window has less room the rest are reached by
// a scroll bar.
void BatchWindowTest::stepsAndPropertiesCanBeRead()
{
    m_fixture.prepare(false, EveryKind());
    ScriptedPrompt prompt;
    WithBatchWindow(7, [&](TForm_PlantSourceDetail &w) {
        auto *seed = qobject_cast<TFrame_PlantSourceDetailSeed *>(w.Frame());
        QVERIFY(seed);
        widgets::DBGrid *steps = seed->wwDBGrid_Stratification;
        // Source 7 has no batch of its own, and the ten step rows appear once there is one.
        ClickNavigator(w, DBNavigator::Insert);
        QCOMPARE(steps->model()->rowCount(), 10);
        // The window widens for its frame on its own.
        for (const int height : {590, 700}) {
            w.resize(w.width(), height);
            // The layout is brought up to date from the event queue; measuring before that could
            // use the positions of the previous size.
            QCoreApplication::processEvents();
            // For looking at the result by eye: with the variable set to a path prefix "x", the
            // pictures are saved as x-590.png and x-700.png. Ordinary runs save nothing.
            if (!qEnvironmentVariableIsEmpty("VERDANTA_TEST_GRAB"))
                w.grab().save(qEnvironmentVariable("VERDANTA_TEST_GRAB") + QString("-%1.png").arg(height));
            // A row counts when the rectangle of its first cell lies fully within the viewport, so
            // a row cut at the lower edge does not. The other columns are not measured.
            int whole = 0;
            for (int row = 0; row < 10; ++row)
                if (steps->viewport()->rect().contains(steps->visualRect(steps->model()->index(row, 0))))
                    ++whole;
            QVERIFY2(whole == 10, qPrintable(QString("%1 of the ten steps show at %2x%3")
                                                 .arg(whole)
                                                 .arg(w.width())
                                                 .arg(w.height())));
            // A label narrower than its size hint would have its text cut off.
            for (QLabel *label : seed->GroupBox_Properties->findChildren<QLabel *>())
                QVERIFY2(label->width() >= label->sizeHint().width(),
                         qPrintable(label->text() + " is cut"));
            QCOMPARE(testsupport::HiddenContent(w), QStringList());
        }
        // Takes the inserted batch back, so none is pending when the window closes; the prompt
        // check below expects that no question was asked.
        ClickNavigator(w, DBNavigator::Cancel);
    });
    QCOMPARE(prompt.texts(), QStringList{});
}

void BatchWindowTest::graduateButton()
{
    m_fixture.prepare(false, EveryKind());
    ScriptedPrompt prompt;
    WithBatchWindow(8, [&](TForm_PlantSourceDetail &w) {
        widgets::DBGrid *grid = w.wwDBGrid_Batch;
        dataset::ClientDataSet &rows = DataModule_PLANTSOURCEDETAIL->ClientDataSet();
        QVERIFY(w.BitBtn_Graduate->isEnabled());
        // No opener is registered at this point, so the click has to answer with the message.
        QTest::mouseClick(w.BitBtn_Graduate, Qt::LeftButton);
        QCOMPARE(prompt.texts(), QStringList{"The Graduate window is not part of the program yet."});

        // Records one entry for each call of the opener, so both the number of calls and their
        // order can be checked.
        QStringList opened;
        // This opener shows no window and returns at once. It refers to variables of this
        // callback, so it may be called just while the batch window is open.
        TForm_PlantSourceDetail::RegisterGraduateOpener([&](QWidget *owner) {
            QCOMPARE(owner, &w);
            // An entry is the batch's key, the caption and the name of the date, read at the
            // moment of the call. The key shows which batch was current then.
            opened << rows.fieldByName("plant_src_det_key")->asString() + " "
                          + w.GraduateCaption("Plant Source Detail Graduate") + " / " + w.DateTypeCaption();
        });
        QTest::mouseClick(w.BitBtn_Graduate, Qt::LeftButton);
        // A double click on a batch graduates it too.
        const QPoint second = grid->visualRect(Cell(grid, 1, "plant_src_det_key")).center();
        // A real double click starts with a single one, which makes batch 2 current before the
        // opener reads the key.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, second);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, second);
        // Two entries and no more: the single click on batch 2 opened nothing.
        QCOMPARE(opened, (QStringList{"1 Plant Source Detail Graduate - Acer rubrum from Cutting / Root Date",
                                      "2 Plant Source Detail Graduate - Acer rubrum from Cutting / Root Date"}));
        // Batch 3 graduated already: neither the button nor a double click.
        const QPoint third = grid->visualRect(Cell(grid, 2, "plant_src_det_key")).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, third);
        // Makes sure the click reached batch 3; otherwise the checks below would speak of another
        // batch.
        QCOMPARE(rows.fieldByName("plant_src_det_key")->asInteger(), 3);
        QVERIFY(!w.BitBtn_Graduate->isEnabled());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, third);
        QCOMPARE(opened.size(), 2);
        // Nor while a batch is being entered.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, second);
        // Back on a batch that can be graduated the button is enabled, so its going off in the
        // next step is due to the insert.
        QVERIFY(w.BitBtn_Graduate->isEnabled());
        ClickNavigator(w, DBNavigator::Insert);
        QVERIFY(!w.BitBtn_Graduate->isEnabled());
        ClickNavigator(w, DBNavigator::Cancel);
        QVERIFY(w.BitBtn_Graduate->isEnabled());
    });
    // The one text is the message from the first click. Later clicks went to the opener, and
    // neither Cancel nor closing the window asked anything.
    QCOMPARE(prompt.texts().size(), 1);
}

// Runs the class in place of a main function of its own and returns Qt Test's result, which is 0
// when nothing failed. The caller must have created the QApplication, as the tests show widgets.
int runBatchWindowTests(int argc, char **argv)
{
    BatchWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_batchwindow.moc"
