// The plant source window driven by mouse and keyboard events over a real
// embedded database: opened from the plant window's Source button on the
// current plant, a source entered with the drop-downs and posted with the
// navigator survives closing and reopening; title sorting; the resize rule;
// the Detail button.
#include "plants/plantsfixture.h"
#include "propagationtests.h"

#include "global/applicationglobal.h"
#include "global/localeformats.h"
#include "app/windows/form_mainservices.h"
#include "platform/dataset/clientdataset.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbnavigator.h"
#include "platform/widgets/dbsearchedit.h"
#include "plants/datamodule_plant.h"
#include "plants/windows/form_plant.h"
#include "propagation/datamodule_plantsource.h"
#include "propagation/windows/form_plantsource.h"
#include "support/activewindow.h"
#include "support/gridinput.h"
#include "support/modalwindow.h"
#include "support/scriptedprompt.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

using namespace plantstests;
using testsupport::ChooseFromList;
using testsupport::ClickGridTitle;
using testsupport::CurrentRowCell;
using testsupport::ComboItems;
using testsupport::GridTexts;
using testsupport::OpenCellEditor;
using testsupport::ScriptedPrompt;
using widgets::DBNavigator;

namespace {

// The auto_increment row holds the next free key, here 3 after plants 1 and 2. A new row takes its
// key from there, so the number must stay above the keys inserted by hand. This list must also
// stand before WithSources, which is built from it when the program starts.
const QStringList TwoPlants = {
    "insert into plant (plant_key, plant_latin_name, plant_price_category) values (1, 'Acer rubrum', 'Trees')",
    "insert into plant (plant_key, plant_latin_name, plant_price_category) values (2, 'Betula nigra', 'Trees')",
    "insert into auto_increment values ('PLANT', 3)",
};

// Vendors and regions to choose from; Acer rubrum has three sources,
// Betula nigra none.
const QStringList WithSources = TwoPlants + QStringList{
    "insert into vendor (vndr_key, vndr_business_name) values (1, 'Zeta G\u00e4rtnerei')",
    "insert into vendor (vndr_key, vndr_business_name) values (2, 'O''Brien Nursery')",
    "insert into vendor (vndr_key, vndr_business_name) values (3, 'Green Acres')",
    "insert into application_fields (application_section_key, application_field_sequence_key, "
    "application_field_key) values ('PricePlantSourceRegion', 1, 'Highlands')",
    "insert into application_fields (application_section_key, application_field_sequence_key, "
    "application_field_key) values ('PricePlantSourceRegion', 2, 'C\u00f4te d''Azur')",
    "insert into plant_source (plant_key, plant_src_key, plant_src_date_collect, plant_src_type) "
    "values (1, 10, '2024-04-15', 'Seed')",
    "insert into plant_source (plant_key, plant_src_key, plant_src_date_collect, plant_src_type) "
    "values (1, 11, '2023-09-01', 'Cutting')",
    "insert into plant_source (plant_key, plant_src_key, plant_src_date_collect, plant_src_type) "
    "values (1, 12, '2025-02-01', 'Other')",
    "insert into auto_increment values ('PLANT_SOURCE', 13)",
};

// The tests press the navigator's buttons through this, so Insert, Post, Edit and Cancel take the
// path of a real click instead of calling the dataset directly.
void ClickNavigator(TForm_PlantSource &w, DBNavigator::Button button)
{
    testsupport::ClickNavigatorButton(w.DBNavigator1, button);
}

// While the plant window's Source button shows the source window, `act`
// runs on it.
void WithSourceWindow(TForm_Plant &plants, const std::function<void(TForm_PlantSource &)> &act)
{
    // The first function opens the window and the second works on it while it is shown, as the
    // click itself does not return until a modal window closes. A failed check in here or in `act`
    // returns from that function alone and the calling test runs on, so a test that needs a result
    // from `act` has to check it afterwards.
    QVERIFY2(testsupport::WithModalWindow<TForm_PlantSource>(
                 [&] { QTest::mouseClick(plants.BitBtn_Source, Qt::LeftButton); }, act),
             "the Source button showed no source window");
}

} // namespace

// Each test prepares its own rows, opens the window and looks at three places: the widgets, the
// dataset behind them and, where something is stored, the table itself. The class is declared in a
// source file, so its moc output has to be included at the end.
class PlantSourceWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void sourceAddedFromThePlantWindowSurvivesReopening_data();
    void sourceAddedFromThePlantWindowSurvivesReopening();
    void titleClicksSort();
    void sourceNumberCannotBeTypedOver();
    void resizeGivesTheExtraHeightInThirds();
    void detailCaption_data();
    void detailCaption();
    void detailButton();

private:
    // The source window over Acer rubrum's sources, opened as the plant
    // window would.
    std::unique_ptr<TForm_PlantSource> OpenOverFirstPlant();

    // Shared by all tests of the class: prepare() fills it at the start of a test that needs data,
    // and cleanup() finishes it after each one, so no test sees the rows of another.
    PlantsFixture m_fixture;
};

void PlantSourceWindowTest::initTestCase()
{
    // A skip in initTestCase skips the whole class, so a machine without a usable database reports
    // the reason instead of a row of failures.
    QString reason;
    if (!m_fixture.ready(&reason))
        QSKIP(qPrintable(reason));
    // As at start-up: the locale's formats and masks, and the wiring that
    // registers the plant window's openers.
    LocaleFormats::FromLocale(QLocale()).Apply();
    TForm_MainServices::Program();
}

void PlantSourceWindowTest::cleanup()
{
    // The opener is registered on the class, not on a window, and the one from detailButton refers
    // to local variables of that test. It has to be dropped before another test can click Detail.
    // QtTest runs cleanup() after a failed test as well, so this holds even when a check returns
    // early.
    TForm_PlantSource::RegisterDetailOpener({});
    m_fixture.finish();
}

std::unique_ptr<TForm_PlantSource> PlantSourceWindowTest::OpenOverFirstPlant()
{
    // The screen code is set by hand because no plant window is open here to do it. The source
    // window has to put it back on closing, which titleClicksSort checks. The plant data must be
    // open before the source window, which shows the sources of the current plant, here the first
    // one.
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodePlant;
    DataModule_PLANT->DataSetOpen();
    return testsupport::OpenActiveWindow<TForm_PlantSource>();
}

void PlantSourceWindowTest::sourceAddedFromThePlantWindowSurvivesReopening_data()
{
    // The rows supply the `briefcase` column that the test fetches by name, so the whole round
    // trip runs once for each kind of data store.
    AddDataStoreRows();
}

void PlantSourceWindowTest::sourceAddedFromThePlantWindowSurvivesReopening()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, WithSources);
    ScriptedPrompt prompt;
    auto plants = testsupport::OpenActiveWindow<TForm_Plant>();
    // Typing the first letters moves the current plant. Betula nigra is picked because it has no
    // sources, so the list starts empty and what appears later was entered here.
    QTest::keyClicks(plants->wwIncrementalSearch_BotanicalName, "bet");
    QCOMPARE(DataModule_PLANT->GetCurrentPlantName(), QStringLiteral("Betula nigra"));

    // Declared outside the window's function because the date is compared again after the store
    // has been reopened.
    QDate chosenDate;
    WithSourceWindow(*plants, [&](TForm_PlantSource &w) {
        QCOMPARE(w.windowTitle(), QStringLiteral("Plant Source - Betula nigra"));
        QCOMPARE(Form_PlantSource, &w);
        QCOMPARE(ApplicationGlobal::ActiveScreenCode, ApplicationGlobal::ScreenCodePlantSource);
        // With no source to show there is nothing to open batches for, so Detail has to be off
        // until the first row is posted.
        QCOMPARE(w.wwDBGrid_Lot->model()->rowCount(), 0);
        QVERIFY(!w.BitBtn_Detail->isEnabled());

        ClickNavigator(w, DBNavigator::Insert);
        QCOMPARE(DataModule_PLANTSOURCE->ClientDataSet().state(), dataset::dsInsert);

        // The cast gives null when the cell opens another kind of editor, and the check after it
        // stops the test before the pointer is used. The same pair guards each drop-down below.
        auto *date = qobject_cast<QDateEdit *>(OpenCellEditor(w.wwDBGrid_Lot, "plant_src_date_collect"));
        QVERIFY(date);
        // The key steps the date from whatever the editor starts with. The result is read back and
        // not written down here, so the test does not depend on the day it runs.
        QTest::keyClick(date, Qt::Key_Up);
        chosenDate = date->date();

        auto *type = qobject_cast<QComboBox *>(OpenCellEditor(w.wwDBGrid_Lot, "plant_src_type"));
        QVERIFY(type);
        QCOMPARE(ComboItems(type), (QStringList{"Bare Root", "Bulb", "Cutting", "Other", "Seed"}));
        ChooseFromList(type, "Seed");

        auto *vendor = qobject_cast<QComboBox *>(OpenCellEditor(w.wwDBGrid_Lot, "plant_src_source_vendor"));
        QVERIFY(vendor);
        // The list is sorted by name with an empty entry first, although the vendors were inserted
        // as Zeta, O'Brien, Green. The apostrophe, doubled in the insert statement, has to come
        // back single and must also survive being chosen and stored.
        QCOMPARE(ComboItems(vendor), (QStringList{"", "Green Acres", "O'Brien Nursery", "Zeta G\u00e4rtnerei"}));
        ChooseFromList(vendor, "O'Brien Nursery");

        auto *region = qobject_cast<QComboBox *>(OpenCellEditor(w.wwDBGrid_Lot, "plant_src_source_region"));
        QVERIFY(region);
        // Regions are sorted by name too: the one with sequence number 2 comes before the one with
        // number 1.
        QCOMPARE(ComboItems(region), (QStringList{"", "C\u00f4te d'Azur", "Highlands"}));
        ChooseFromList(region, "C\u00f4te d'Azur");

        ClickNavigator(w, DBNavigator::Post);
        QCOMPARE(DataModule_PLANTSOURCE->ClientDataSet().state(), dataset::dsBrowse);
        QVERIFY(w.BitBtn_Detail->isEnabled());

        // A vendor chosen by mistake is cleared with the empty entry.
        ClickNavigator(w, DBNavigator::Edit);
        // The editor is opened anew for the second edit, and the pointer from before the Post is
        // not used again.
        vendor = qobject_cast<QComboBox *>(OpenCellEditor(w.wwDBGrid_Lot, "plant_src_source_vendor"));
        QVERIFY(vendor);
        ChooseFromList(vendor, "");
        ClickNavigator(w, DBNavigator::Post);
        QCOMPARE(DataModule_PLANTSOURCE->ClientDataSet().state(), dataset::dsBrowse);
        QCOMPARE(GridTexts(w.wwDBGrid_Lot, "plant_src_source_vendor"), QStringList{""});
        QTest::mouseClick(w.BitBtn_Close, Qt::LeftButton);
        QVERIFY(!w.isVisible());
    });
    // An invalid date means the function above stopped before it reached the date editor, so the
    // comparison after reopening would prove nothing.
    QVERIFY(chosenDate.isValid());
    // The global pointer is cleared once the window is gone, and the screen code is back to that
    // of the plant window underneath.
    QCOMPARE(Form_PlantSource, nullptr);
    QCOMPARE(ApplicationGlobal::ActiveScreenCode, ApplicationGlobal::ScreenCodePlant);
    QTest::mouseClick(plants->BitBtn_Close, Qt::LeftButton);
    // The window is destroyed before the store is reopened, so that it does not outlive the data
    // it shows.
    plants.reset();

    // The program again, from the start.
    m_fixture.reopen();
    plants = testsupport::OpenActiveWindow<TForm_Plant>();
    QTest::keyClicks(plants->wwIncrementalSearch_BotanicalName, "bet");
    WithSourceWindow(*plants, [&](TForm_PlantSource &w) {
        widgets::DBGrid *grid = w.wwDBGrid_Lot;
        QCOMPARE(GridTexts(grid, "plant_src_key"), QStringList{"13"});
        QCOMPARE(GridTexts(grid, "plant_src_type"), QStringList{"Seed"});
        QCOMPARE(GridTexts(grid, "plant_src_source_vendor"), QStringList{""});
        QCOMPARE(GridTexts(grid, "plant_src_source_region"), QStringList{"C\u00f4te d'Azur"});
        QCOMPARE(DataModule_PLANTSOURCE->ClientDataSet().fieldByName("plant_src_date_collect")->asDate(), chosenDate);
    });
    QTest::mouseClick(plants->BitBtn_Close, Qt::LeftButton);
    plants.reset();
    // Nothing in either session may have raised a message. The scripted prompt collects the texts,
    // so one that appeared unexpectedly shows up in this comparison.
    QCOMPARE(prompt.texts(), QStringList{});
    // Read from the table and not from the window: one new row, numbered 13 from the counter and
    // tied to plant 2, with the three sources of plant 1 untouched.
    QCOMPARE(m_fixture.rows("PLANT_SOURCE", {"plant_key", "plant_src_key", "plant_src_type"}),
             (QStringList{"1|10|Seed", "1|11|Cutting", "1|12|Other", "2|13|Seed"}));
}

void PlantSourceWindowTest::titleClicksSort()
{
    m_fixture.prepare(false, WithSources);
    auto w = OpenOverFirstPlant();
    widgets::DBGrid *grid = w->wwDBGrid_Lot;
    // A reference to the live dataset, so each check below sees the index and current row as the
    // last click left them.
    const dataset::ClientDataSet &sources = DataModule_PLANTSOURCE->ClientDataSet();
    QCOMPARE(GridTexts(grid, "plant_src_key"), (QStringList{"10", "11", "12"}));
    // The title marks as these checks use them: 0 for ascending, 2 for descending and -1 for a
    // column that is not sorted.
    QCOMPARE(grid->titleImage("PLANT_SRC_KEY"), 0);

    // The key is already the sort column: its first click reverses it.
    ClickGridTitle(grid, "plant_src_key");
    // The index name is built from an X, the direction as 1 or -1, and the column, so it tells
    // both what is sorted and which way.
    QCOMPARE(sources.indexName(), QStringLiteral("X-1PLANT_SRC_KEY"));
    QCOMPARE(GridTexts(grid, "plant_src_key"), (QStringList{"12", "11", "10"}));
    QCOMPARE(grid->titleImage("PLANT_SRC_KEY"), 2);

    // Another column keeps the direction: the latest collection first.
    ClickGridTitle(grid, "plant_src_date_collect");
    QCOMPARE(sources.indexName(), QStringLiteral("X-1PLANT_SRC_DATE_COLLECT"));
    QCOMPARE(GridTexts(grid, "plant_src_key"), (QStringList{"12", "10", "11"}));
    QCOMPARE(grid->titleImage("PLANT_SRC_DATE_COLLECT"), 2);
    QCOMPARE(grid->titleImage("PLANT_SRC_KEY"), -1);

    // A second click on the same column turns it round: 2023-09-01 is source 11, 2024-04-15 is
    // source 10 and 2025-02-01 is source 12.
    ClickGridTitle(grid, "plant_src_date_collect");
    QCOMPARE(sources.indexName(), QStringLiteral("X1PLANT_SRC_DATE_COLLECT"));
    QCOMPARE(GridTexts(grid, "plant_src_key"), (QStringList{"11", "10", "12"}));

    // The search box under the key finds a source by its number.
    QVERIFY(w->wwIncrementalSearch_Lot->isEnabled());
    // The list is still sorted by date here, so finding a key must not depend on the sort column.
    // The x is dropped as no digit, which leaves 12 in the box and source 12 as the current row.
    QTest::mouseClick(w->wwIncrementalSearch_Lot, Qt::LeftButton);
    QTest::keyClicks(w->wwIncrementalSearch_Lot, "1x2");
    QCOMPARE(w->wwIncrementalSearch_Lot->text(), QStringLiteral("12"));
    QCOMPARE(sources.fieldByName("plant_src_key")->asInteger(), 12);
    QTest::mouseClick(w->BitBtn_Close, Qt::LeftButton);
    w.reset();
    QCOMPARE(ApplicationGlobal::ActiveScreenCode, ApplicationGlobal::ScreenCodePlant);
}

// The program numbers the sources and their batches hang on the number:
// a number typed over it would renumber the source away from them.
void PlantSourceWindowTest::sourceNumberCannotBeTypedOver()
{
    m_fixture.prepare(false, WithSources);
    auto w = OpenOverFirstPlant();
    widgets::DBGrid *grid = w->wwDBGrid_Lot;
    // The column is looked up by field name, so the test still clicks the number if the columns
    // are rearranged.
    const QModelIndex number = grid->model()->index(0, grid->columnOfField("plant_src_key"));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(number).center());
    // The key goes to whatever has the focus after the click, so it would also reach an editor if
    // one had opened. No editor on the cell and a dataset still browsing show that the typing
    // started no edit.
    QTest::keyClicks(QApplication::focusWidget(), "9");
    QVERIFY(!grid->indexWidget(number));
    QCOMPARE(DataModule_PLANTSOURCE->ClientDataSet().state(), dataset::dsBrowse);
    QCOMPARE(GridTexts(grid, "plant_src_key"), (QStringList{"10", "11", "12"}));
    QTest::mouseClick(w->BitBtn_Close, Qt::LeftButton);
}

void PlantSourceWindowTest::resizeGivesTheExtraHeightInThirds()
{
    m_fixture.prepare(false, WithSources);
    auto w = OpenOverFirstPlant();
    // As wide as the list needs, no narrower than 790.
    QCOMPARE(w->height(), 590);
    QVERIFY(w->width() >= 790);
    QCOMPARE(w->GroupBox_List->width(), w->wwDBGrid_Lot->width() + 16);
    QVERIFY(w->GroupBox_List->geometry().right() < w->width());
    QCOMPARE(w->wwDBGrid_Lot->horizontalScrollBar()->isVisible(), false);
    // The three rectangles are copied before the resize and serve as the starting point for the
    // expected ones.
    const QRect origin = w->GroupBox_List->geometry();
    const QRect user = w->GroupBox_UserDefinedFields->geometry();
    const QRect notes = w->GroupBox_Notes->geometry();
    // QRect::bottom() is the last row inside the box, so 9 more is a gap of 8 pixels.
    QCOMPARE(user.top(), origin.bottom() + 9);
    QCOMPARE(notes.top(), user.bottom() + 9);

    // 47 more pixels: a third is 15.67, so 16 to each box.
    w->resize(w->width(), 590 + 47);
    // The events are processed before the new geometry is read, so that any layout work still
    // waiting in the queue is done.
    QCoreApplication::processEvents();
    // The shares add up downwards: the list keeps its top and grows by 16, the second box moves
    // down 16 and ends 32 lower, and the notes move down 32 and end 48 lower. Each box still grows
    // by 16 and the gaps stay as they were.
    QCOMPARE(w->GroupBox_List->geometry(), origin.adjusted(0, 0, 0, 16));
    QCOMPARE(w->GroupBox_UserDefinedFields->geometry(), user.adjusted(0, 16, 0, 32));
    QCOMPARE(w->GroupBox_Notes->geometry(), notes.adjusted(0, 32, 0, 48));
    QTest::mouseClick(w->BitBtn_Close, Qt::LeftButton);
}

void PlantSourceWindowTest::detailCaption_data()
{
    // A known kind is added to the caption in its own spelling, so "seed" also gives "from Seed".
    // Other, blank and unknown kinds are left out, since they say nothing about the plant.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("caption");
    QTest::newRow("seed") << "Seed" << "Batch - Acer rubrum from Seed";
    QTest::newRow("cutting") << "Cutting" << "Batch - Acer rubrum from Cutting";
    QTest::newRow("bulb") << "Bulb" << "Batch - Acer rubrum from Bulb";
    QTest::newRow("bare root") << "Bare Root" << "Batch - Acer rubrum from Bare Root";
    QTest::newRow("other") << "Other" << "Batch - Acer rubrum";
    QTest::newRow("blank") << "" << "Batch - Acer rubrum";
    QTest::newRow("another letter case") << "seed" << "Batch - Acer rubrum from Seed";
    QTest::newRow("no kind at all") << "Graft" << "Batch - Acer rubrum";
}

void PlantSourceWindowTest::detailCaption()
{
    QFETCH(QString, type);
    QFETCH(QString, caption);
    // The caption is a static function of its three texts, so it needs neither a window nor a
    // database.
    QCOMPARE(TForm_PlantSource::DetailCaption("Batch", "Acer rubrum", type), caption);
}

void PlantSourceWindowTest::detailButton()
{
    m_fixture.prepare(false, WithSources);
    ScriptedPrompt prompt;
    auto plants = testsupport::OpenActiveWindow<TForm_Plant>();
    WithSourceWindow(*plants, [&](TForm_PlantSource &w) {
        QVERIFY(w.BitBtn_Detail->isEnabled());
        QTest::mouseClick(w.BitBtn_Detail, Qt::LeftButton);
        QCOMPARE(prompt.texts(), QStringList{"The Detail window is not part of the program yet."});

        // The opener keeps references to this list and to the window, both gone once this function
        // and the window end. Nothing may click Detail with it registered after that.
        QStringList opened;
        TForm_PlantSource::RegisterDetailOpener([&](QWidget *owner, const QString &type, const QString &name) {
            QCOMPARE(owner, &w);
            opened << type + "/" + name;
        });
        QTest::mouseClick(w.BitBtn_Detail, Qt::LeftButton);
        // A double click on a source opens its batches too.
        QVERIFY(DataModule_PLANTSOURCE->ClientDataSet().locate("plant_src_key", 11));
        widgets::DBGrid *grid = w.wwDBGrid_Lot;
        const QModelIndex cell = CurrentRowCell(grid, "plant_src_key");
        // A double click: press, release, then the second press.
        const QPoint centre = grid->visualRect(cell).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre);
        // The first entry comes from the button, with source 10 current as the window opened, and
        // the second from the double click on source 11. One entry each also shows that neither
        // way opens the batches twice.
        QCOMPARE(opened, (QStringList{"Seed/Acer rubrum", "Cutting/Acer rubrum"}));
        // The double click must not open the cell's editor as well.
        QVERIFY(!grid->indexWidget(cell));

        // Not while a source is being entered.
        ClickNavigator(w, DBNavigator::Insert);
        QVERIFY(!w.BitBtn_Detail->isEnabled());
        ClickNavigator(w, DBNavigator::Cancel);
        QVERIFY(w.BitBtn_Detail->isEnabled());
    });
    QTest::mouseClick(plants->BitBtn_Close, Qt::LeftButton);
}

// Lets one program run several test classes in turn. The result is 0 when all tests passed and
// something else otherwise.
int runPlantSourceWindowTests(int argc, char **argv)
{
    PlantSourceWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_plantsourcewindow.moc"
