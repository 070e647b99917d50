// The plant window driven by keyboard and mouse events over a real
// embedded database: a plant typed in with its category and two common
// names survives closing and reopening; the close and navigate questions;
// the buttons by state; the common-name search.
#include "plantsfixture.h"
#include "plantstests.h"

#include "global/applicationglobal.h"
#include "platform/dataset/clientdataset.h"
#include "platform/widgets/dbcombobox.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbnavigator.h"
#include "platform/widgets/dbsearchedit.h"
#include "plants/datamodule_plant.h"
#include "plants/datamodule_plantalias.h"
#include "plants/plantdependants.h"
#include "plants/windows/form_plant.h"
#include "plants/windows/form_searchcommonname.h"
#include "support/activewindow.h"
#include "support/scriptedprompt.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>

using namespace plantstests;
using testsupport::ScriptedPrompt;
using widgets::DBNavigator;

namespace {

// The order matters to the test that picks a category by keyboard: Shrubs is one step down, Trees
// two.
const QStringList Categories = {"insert into price_category values (1, 'Shrubs')",
                                "insert into price_category values (2, 'Trees')"};

// Each plant has a "Zone" field and a "Hardy" property.
const QStringList Configured = Categories + QStringList{
    "insert into application_fields (application_section_key, application_field_sequence_key, "
    "application_field_key) values ('UserPlant', 1, 'Zone')",
    "insert into application_fields (application_section_key, application_field_sequence_key, "
    "application_field_key) values ('PropertiesPlant', 1, 'Hardy')"};

// The plants differ in their number of common names, one against two, so a list left on the wrong
// plant shows. The counter stands at 3, past the two keys in use.
const QStringList TwoPlants = Categories + QStringList{
    "insert into plant (plant_key, plant_latin_name, plant_price_category) values (1, 'Acer rubrum', 'Trees')",
    "insert into plant (plant_key, plant_latin_name, plant_price_category) values (2, 'Betula nigra', 'Trees')",
    "insert into plant_alias values (1, 'Red maple')",
    "insert into plant_alias values (2, 'River birch')",
    "insert into plant_alias values (2, 'Black birch')",
    "insert into auto_increment values ('PLANT', 3)",
};

// Both plants have a "Soil" and a "Zone" field; the first plant's zone is 5.
const QStringList TwoPlantsWithFields = TwoPlants + QStringList{
    "insert into application_fields (application_section_key, application_field_sequence_key, "
    "application_field_key) values ('UserPlant', 1, 'Zone')",
    "insert into application_fields (application_section_key, application_field_sequence_key, "
    "application_field_key) values ('UserPlant', 2, 'Soil')",
    "insert into plant_user values (1, 'Zone', '5')",
};

// The caller owns the window. Letting the pointer go destroys it, which the tests do before they
// read the tables.
std::unique_ptr<TForm_Plant> OpenWindow()
{
    return testsupport::OpenActiveWindow<TForm_Plant>();
}

// A button that is hidden or disabled fails here under its hint text, before a click without
// effect can mislead the later checks. The failure leaves only this helper.
void ClickNavigator(TForm_Plant &w, DBNavigator::Button button)
{
    QToolButton *b = w.DBNavigator1->button(button);
    QVERIFY2(b->isVisible() && b->isEnabled(), qPrintable(DBNavigator::hint(button)));
    QTest::mouseClick(b, Qt::LeftButton);
}

// Types into the grid's current cell as a user does: the first key opens
// the editor, which stays open.
void TypeIntoOpenEditor(widgets::DBGrid *grid, const QString &text)
{
    // The text must not be empty, because its first character is what opens the editor.
    grid->setFocus();
    QTest::keyClick(grid, text.at(0).toLatin1());
    QWidget *editor = QApplication::focusWidget();
    // Cell editors are children of the viewport. If focus is elsewhere no editor opened, and the
    // remaining keys would be typed into another widget.
    QVERIFY(editor && editor->parentWidget() == grid->viewport());
    QTest::keyClicks(editor, text.mid(1));
}

// Types into the grid's current cell and leaves the cell with Enter.
void TypeIntoGrid(widgets::DBGrid *grid, const QString &text)
{
    TypeIntoOpenEditor(grid, text);
    // Focus is still in the editor that TypeIntoOpenEditor left open, so Enter ends that editor.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The view commits and closes the editor from its event queue.
    QCoreApplication::processEvents();
}

// Takes the first row, which suffices for the Configured data with its one user field and one
// property. Grids with more rows need ValueCellOf.
QModelIndex ValueCell(widgets::DBGrid *grid)
{
    return grid->model()->index(0, grid->columnOfField(QStringLiteral("fieldvalue")));
}

// The cell of the grid's value column in the row whose first column shows
// `text`; invalid when no row does.
QModelIndex ValueCellOf(widgets::DBGrid *grid, const QString &text)
{
    // Serves both the user fields and the common names, as each grid has a fieldvalue column. The
    // row is found by the exact text of column 0: the field's name in one, the common name itself
    // in the other.
    const int column = grid->columnOfField(QStringLiteral("fieldvalue"));
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        if (grid->model()->index(row, 0).data().toString() == text)
            return grid->model()->index(row, column);
    return {};
}

void ClickCell(widgets::DBGrid *grid, const QModelIndex &cell)
{
    QVERIFY(cell.isValid());
    // The editor of another cell may still be open at this click; openCellEditorIsNotLost uses it
    // that way to leave a cell without Enter.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
}

// Texts come in the order of the grid's rows, so comparing them checks the sorting as well.
QStringList GridTexts(widgets::DBGrid *grid, int column = 0)
{
    QStringList out;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        out << grid->model()->index(row, column).data().toString();
    return out;
}

// Walks the buttons by their enum value. An expected list must follow that order too: Insert,
// Delete, Edit.
QList<DBNavigator::Button> VisibleButtons(TForm_Plant &w)
{
    QList<DBNavigator::Button> visible;
    for (int b = 0; b < DBNavigator::ButtonCount; ++b)
        if (w.DBNavigator1->isButtonVisible(DBNavigator::Button(b)))
            visible << DBNavigator::Button(b);
    return visible;
}

} // namespace

class PlantWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void plantWithTwoCommonNamesSurvivesReopening_data();
    void plantWithTwoCommonNamesSurvivesReopening();
    void closingWithAnUnpostedEdit_data();
    void closingWithAnUnpostedEdit();
    void openCellEditorIsNotLost_data();
    void openCellEditorIsNotLost();
    void navigatorCancelAsksNothing();
    void cancelledInsertReturnsToThePlant_data();
    void cancelledInsertReturnsToThePlant();
    void buttonsFollowTheState();
    void resizeGivesTheExtraHeightInThirds();
    void commonNameSearch_data();
    void commonNameSearch();

private:
    // Holds the database for the whole class. Each test fills it through prepare, twice in
    // buttonsFollowTheState, and cleanup ends it.
    PlantsFixture m_fixture;
};

void PlantWindowTest::initTestCase()
{
    QString reason;
    // Skipping here skips the class, so no test opens a window without its database.
    if (!m_fixture.ready(&reason))
        QSKIP(qPrintable(reason));
}

void PlantWindowTest::cleanup()
{
    // buttonsFollowTheState sets this check for the whole process. Taking it back here, not in the
    // test, also covers a test that stopped at a failure.
    PlantDependants::SetInventoryCheck({});
    m_fixture.finish();
}

void PlantWindowTest::plantWithTwoCommonNamesSurvivesReopening_data()
{
    AddDataStoreRows();
}

void PlantWindowTest::plantWithTwoCommonNamesSurvivesReopening()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, Configured);
    ScriptedPrompt prompt;
    {
        // The block ends the window's life, so the second block starts from a new window and what
        // the store holds.
        auto w = OpenWindow();
        QCOMPARE(w->windowTitle(), QStringLiteral("Plant"));
        QCOMPARE(ApplicationGlobal::ActiveScreenCode, ApplicationGlobal::ScreenCodePlant);
        // No plant yet: no common name can be added to one.
        QVERIFY(!w->BitBtn_Add->isEnabled());
        ClickNavigator(*w, DBNavigator::Insert);
        // The insert alone is enough for the Add button: names can be added before the plant is
        // posted.
        QVERIFY(w->BitBtn_Add->isEnabled());
        TypeIntoGrid(w->wwDBGrid, QStringLiteral("Acer rubrum"));

        w->wwDBComboBox_PriceCategory->setFocus();
        // A new plant has no category, so the first Down chooses Shrubs and the second Trees.
        QTest::keyClick(w->wwDBComboBox_PriceCategory, Qt::Key_Down);
        QTest::keyClick(w->wwDBComboBox_PriceCategory, Qt::Key_Down);
        QCOMPARE(w->wwDBComboBox_PriceCategory->currentText(), QStringLiteral("Trees"));

        QTest::mouseClick(w->BitBtn_Add, Qt::LeftButton);
        TypeIntoGrid(w->wwDBGrid_PlantCommonName, QStringLiteral("Red maple"));
        QTest::mouseClick(w->BitBtn_Add, Qt::LeftButton);
        // The blanks around the name are deliberate: after Post it must read "Swamp maple", both
        // in the grid and in the table.
        TypeIntoGrid(w->wwDBGrid_PlantCommonName, QStringLiteral("  Swamp maple "));

        // The typing helper writes into the current cell, so the value cell has to be made current
        // first.
        w->wwDBGrid_PlantUserFields->setCurrentIndex(ValueCell(w->wwDBGrid_PlantUserFields));
        TypeIntoGrid(w->wwDBGrid_PlantUserFields, QStringLiteral("6"));
        widgets::DBGrid *properties = w->wwDBGrid_PlantProperties;
        // A property is set by one click and needs no typing. Its edit value is then 1.
        QTest::mouseClick(properties->viewport(), Qt::LeftButton, {},
                          properties->visualRect(ValueCell(properties)).center());
        QCOMPARE(ValueCell(properties).data(Qt::EditRole).toString(), QStringLiteral("1"));
        // Names, field and property were entered in other grids, yet the plant is still in its
        // insert. The single Post below has to store them together.
        QCOMPARE(DataModule_PLANT->ClientDataSet().state(), dataset::dsInsert);
        ClickNavigator(*w, DBNavigator::Post);
        QCOMPARE(DataModule_PLANT->ClientDataSet().state(), dataset::dsBrowse);
        QCOMPARE(w->windowTitle(), QStringLiteral("Plant - Acer rubrum"));
        // The list shows the names as they are stored.
        QCOMPARE(GridTexts(w->wwDBGrid_PlantCommonName), (QStringList{"Red maple", "Swamp maple"}));
        QTest::mouseClick(w->BitBtn_Close, Qt::LeftButton);
        // Close hides the window but does not destroy it, so the pointer may still be asked.
        QVERIFY(!w->isVisible());
    }
    QCOMPARE(ApplicationGlobal::ActiveScreenCode, ApplicationGlobal::ScreenCodeMain);
    // Closing also closed the dataset, so the second window has to load the plant again and cannot
    // show values left in memory.
    QVERIFY(!DataModule_PLANT->ClientDataSet().isActive());

    {
        auto w = OpenWindow();
        QCOMPARE(GridTexts(w->wwDBGrid), QStringList{"Acer rubrum"});
        QCOMPARE(GridTexts(w->wwDBGrid_PlantCommonName), (QStringList{"Red maple", "Swamp maple"}));
        QCOMPARE(w->wwDBComboBox_PriceCategory->currentText(), QStringLiteral("Trees"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Plant - Acer rubrum"));
        QVERIFY(w->BitBtn_Delete->isEnabled());
        QCOMPARE(ValueCell(w->wwDBGrid_PlantUserFields).data().toString(), QStringLiteral("6"));
        QCOMPARE(ValueCell(w->wwDBGrid_PlantProperties).data(Qt::EditRole).toString(), QStringLiteral("1"));
        QTest::mouseClick(w->BitBtn_Close, Qt::LeftButton);
    }
    QCOMPARE(prompt.texts(), QStringList{});
    // With no PLANT counter in the Configured data, the first key given out is 1.
    QCOMPARE(m_fixture.rows("PLANT", {"plant_key", "plant_latin_name", "plant_price_category"}),
             QStringList{"1|Acer rubrum|Trees"});
    QCOMPARE(m_fixture.rows("PLANT_ALIAS", {"plant_key", "plant_alias_key"}),
             (QStringList{"1|Red maple", "1|Swamp maple"}));
    // The three child tables carry that same key, which shows that rows entered before the post
    // were tied to the plant.
    QCOMPARE(m_fixture.rows("PLANT_USER", {"plant_key", "plant_user_id_key", "plant_user_value_key"}),
             QStringList{"1|Zone|6"});
    QCOMPARE(m_fixture.rows("PLANT_PROPERTIES", {"plant_key", "plant_properties_id_key", "plant_properties_value_key"}),
             QStringList{"1|Hardy|1"});
}

void PlantWindowTest::closingWithAnUnpostedEdit_data()
{
    QTest::addColumn<bool>("commonName");   // the pending change is a new common name
    QTest::addColumn<bool>("escape");       // closed with Escape rather than the Close button
    // Two rows cover both kinds of change and both ways to close, without the remaining two
    // combinations.
    QTest::newRow("latin name edited, Close") << false << false;
    QTest::newRow("common name added, Escape") << true << true;
}

void PlantWindowTest::closingWithAnUnpostedEdit()
{
    QFETCH(bool, commonName);
    QFETCH(bool, escape);
    m_fixture.prepare(false, TwoPlants);
    ScriptedPrompt prompt;
    auto w = OpenWindow();
    if (commonName) {
        QTest::mouseClick(w->BitBtn_Add, Qt::LeftButton);
        TypeIntoGrid(w->wwDBGrid_PlantCommonName, QStringLiteral("Scarlet maple"));
    } else {
        TypeIntoGrid(w->wwDBGrid, QStringLiteral("Acer saccharum"));
    }
    // Adding a common name puts the plant itself into edit, just as changing its Latin name does.
    // That state is what the close question depends on here.
    QCOMPARE(DataModule_PLANT->ClientDataSet().state(), dataset::dsEdit);
    const auto close = [&] {
        if (escape)
            QTest::keyClick(w.get(), Qt::Key_Escape);
        else
            QTest::mouseClick(w->BitBtn_Close, Qt::LeftButton);
    };

    // The answer must be set before the close, because the question comes up while the click or
    // key is being handled.
    prompt.answer(false);
    close();
    QVERIFY(w->isVisible());
    // Refusing keeps the window and the pending edit, so the second close starts from the same
    // state and asks again.
    QCOMPARE(DataModule_PLANT->ClientDataSet().state(), dataset::dsEdit);

    prompt.answer(true);
    close();
    QVERIFY(!w->isVisible());
    // One question for each of the two attempts.
    QCOMPARE(prompt.texts(), QStringList(2, "Are you sure you want to close without posting data entry?"));
    w.reset();
    // Neither "Acer saccharum" nor "Scarlet maple" reached the store.
    QCOMPARE(m_fixture.rows("PLANT", {"plant_latin_name"}), (QStringList{"Acer rubrum", "Betula nigra"}));
    // The rows come in text order and not by plant: Red maple of plant 1 stands between the two
    // names of plant 2.
    QCOMPARE(m_fixture.rows("PLANT_ALIAS", {"plant_alias_key"}),
             (QStringList{"Black birch", "Red maple", "River birch"}));
}

// A name or value typed into a grid cell whose editor is still open (no
// Enter) when the user clicks the navigator's Post, another row or the
// window's Close reaches the store in its own row; when the user cancels or
// closes without posting it reaches the store nowhere, not even later.
void PlantWindowTest::openCellEditorIsNotLost_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<QString>("plant");        // typed into the search box first; "" stays on Acer rubrum
    QTest::addColumn<bool>("userFields");      // the user-field grid rather than the common names
    QTest::addColumn<QString>("row");          // the row typed into by its first column; "" a name added
    QTest::addColumn<QString>("typed");
    // "post"; "click <row>" then Post; "close, stay" (the question refused)
    // then Post; "close" (without posting); "cancel" then Close.
    QTest::addColumn<QString>("then");
    QTest::addColumn<QStringList>("stored");

    // The lists below are the whole expected content of a table. This one and the next are the
    // starting data, expected whenever the edit is given up.
    const QStringList names = {"1|Red maple", "2|Black birch", "2|River birch"};
    const QStringList fields = {"1|Zone|5"};
    const QStringList nameAdded = {"1|Red maple", "1|Scarlet maple", "2|Black birch", "2|River birch"};
    const QStringList birchAdded = {"1|Red maple", "2|Black birch", "2|Paper birch", "2|River birch"};
    // A field nobody filled (Soil) gets no row.
    const QStringList zoneTyped = {"1|Zone|7"};
    QTest::newRow("name added, Post") << false << "" << false << "" << "Scarlet maple" << "post" << nameAdded;
    QTest::newRow("name added, Post, briefcase") << true << "" << false << "" << "Scarlet maple" << "post" << nameAdded;
    // Typing "bet" moves to Betula nigra, which has two names already, so the new name must join
    // them without replacing either.
    QTest::newRow("name added beside two, Post") << false << "bet" << false << "" << "Paper birch" << "post" << birchAdded;
    // The edited name is part of the row's key, so the old name has to disappear from the table
    // and not stay beside the new one.
    QTest::newRow("name replaced, Post")
        << false << "bet" << false << "River birch" << "Gray birch" << "post"
        << QStringList{"1|Red maple", "2|Black birch", "2|Gray birch"};
    // The click on the other row must commit the new name in the row being left and must not put
    // it into River birch.
    QTest::newRow("name added, another name clicked, Post")
        << false << "bet" << false << "" << "Paper birch" << "click River birch" << birchAdded;
    QTest::newRow("name added, Close refused, Post")
        << false << "" << false << "" << "Scarlet maple" << "close, stay" << nameAdded;
    QTest::newRow("name added, closed without posting") << false << "" << false << "" << "Scarlet maple" << "close" << names;
    QTest::newRow("name replaced, Cancel") << false << "" << false << "Red maple" << "Scarlet maple" << "cancel" << names;
    QTest::newRow("user field, Post") << false << "" << true << "Zone" << "7" << "post" << zoneTyped;
    QTest::newRow("user field, Post, briefcase") << true << "" << true << "Zone" << "7" << "post" << zoneTyped;
    // Plant 2 has no row in PLANT_USER, so posting has to insert one. The zone of plant 1 stays at
    // 5.
    QTest::newRow("user field of a plant without any, Post")
        << false << "bet" << true << "Soil" << "Loam" << "post" << QStringList{"1|Zone|5", "2|Soil|Loam"};
    QTest::newRow("user field, another field clicked, Post") << false << "" << true << "Zone" << "7" << "click Soil" << zoneTyped;
    QTest::newRow("user field, Close refused, Post") << false << "" << true << "Zone" << "7" << "close, stay" << zoneTyped;
    QTest::newRow("user field, closed without posting") << false << "" << true << "Zone" << "7" << "close" << fields;
    QTest::newRow("user field, Cancel") << false << "" << true << "Zone" << "7" << "cancel" << fields;
}

void PlantWindowTest::openCellEditorIsNotLost()
{
    QFETCH(bool, briefcase);
    QFETCH(QString, plant);
    QFETCH(bool, userFields);
    QFETCH(QString, row);
    QFETCH(QString, typed);
    QFETCH(QString, then);
    QFETCH(QStringList, stored);
    m_fixture.prepare(briefcase, TwoPlantsWithFields);
    ScriptedPrompt prompt;
    auto w = OpenWindow();
    // Moves to the plant before anything is edited, since the search box is disabled while a
    // change is pending.
    if (!plant.isEmpty())
        QTest::keyClicks(w->wwIncrementalSearch_BotanicalName, plant);
    widgets::DBGrid *grid = userFields ? w->wwDBGrid_PlantUserFields : w->wwDBGrid_PlantCommonName;
    // An empty row name stands for a new common name: Add supplies the row, and the typing goes
    // into it.
    if (row.isEmpty()) {
        QTest::mouseClick(w->BitBtn_Add, Qt::LeftButton);
    } else {
        const QModelIndex cell = ValueCellOf(grid, row);
        QVERIFY(cell.isValid());
        grid->setCurrentIndex(cell);
    }
    TypeIntoOpenEditor(grid, typed);
    // The plant must be in edit while the cell editor is still open. Otherwise the navigator would
    // not offer Post or Cancel, and Close would not ask.
    QCOMPARE(DataModule_PLANT->ClientDataSet().state(), dataset::dsEdit);

    if (then.startsWith(QLatin1String("click "))) {
        // "click " is six characters long, so "click River birch" leaves "River birch" as the row
        // to click.
        ClickCell(grid, ValueCellOf(grid, then.mid(6)));
        // Rewriting the step sends this case through the same Post below as the plain "post" rows.
        then = QStringLiteral("post");
    } else if (then.startsWith(QLatin1String("close"))) {
        // "close, stay" refuses the question and the window stays open; "close" accepts it and the
        // window goes, with nothing left to post.
        const bool stay = then.endsWith(QLatin1String("stay"));
        prompt.answer(!stay);
        QTest::mouseClick(w->BitBtn_Close, Qt::LeftButton);
        QCOMPARE(prompt.texts(), QStringList{"Are you sure you want to close without posting data entry?"});
        QCOMPARE(w->isVisible(), stay);
        // Forgets the expected question, so the later check for an empty list covers only what the
        // final Close asks.
        prompt.clear();
        if (stay)
            then = QStringLiteral("post");
    } else if (then == QLatin1String("cancel")) {
        ClickNavigator(*w, DBNavigator::Cancel);
    }
    if (then == QLatin1String("post"))
        ClickNavigator(*w, DBNavigator::Post);
    // Open after a Post or a Cancel. After "close" the window is gone already and only the store
    // is left to check.
    if (w->isVisible()) {
        QCOMPARE(DataModule_PLANT->ClientDataSet().state(), dataset::dsBrowse);
        // Leaving the grid for the Close button neither revives the cell's
        // value nor asks anything.
        QTest::mouseClick(w->BitBtn_Close, Qt::LeftButton);
        QCOMPARE(prompt.texts(), QStringList{});
    }
    QVERIFY(!w->isVisible());
    w.reset();
    // The test reads just the table that belongs to the grid it typed into.
    const QStringList columns = userFields
        ? QStringList{"plant_key", "plant_user_id_key", "plant_user_value_key"}
        : QStringList{"plant_key", "plant_alias_key"};
    QCOMPARE(m_fixture.rows(userFields ? "PLANT_USER" : "PLANT_ALIAS", columns), stored);
}

void PlantWindowTest::navigatorCancelAsksNothing()
{
    m_fixture.prepare(false, TwoPlants);
    ScriptedPrompt prompt;
    auto w = OpenWindow();
    TypeIntoGrid(w->wwDBGrid, QStringLiteral("Acer saccharum"));
    ClickNavigator(*w, DBNavigator::Cancel);
    // The Latin name is back at once after the navigator's Cancel. That no question was asked is
    // checked further down, before the direct cancel.
    QCOMPARE(DataModule_PLANT->GetCurrentPlantName(), QStringLiteral("Acer rubrum"));

    // Moving to another plant by the search box asks first.
    TypeIntoGrid(w->wwDBGrid, QStringLiteral("Acer saccharum"));
    // With an edit pending, both ways of searching for another plant are switched off.
    QVERIFY(!w->wwIncrementalSearch_BotanicalName->isEnabled());
    QVERIFY(!w->BitBtn_CommonNameSearch->isEnabled());
    // Scripted for the direct cancel of the dataset below, which does ask, unlike the navigator's
    // button.
    prompt.answer(false);
    QCOMPARE(prompt.texts(), QStringList{});
    // A refused question is reported by throwing EAbort, so returning normally from cancel is the
    // failure.
    try {
        DataModule_PLANT->ClientDataSet().cancel();
        QFAIL("the cancel was not refused");
    } catch (const core::EAbort &) {
    }
    QCOMPARE(prompt.texts(), QStringList{"Do you want to navigate to another plant without posting?"});
    // The refused cancel left the edit pending, so the button is still there to click. Afterwards
    // the search box is enabled again.
    ClickNavigator(*w, DBNavigator::Cancel);
    QVERIFY(w->wwIncrementalSearch_BotanicalName->isEnabled());
    QTest::mouseClick(w->BitBtn_Close, Qt::LeftButton);
}

void PlantWindowTest::cancelledInsertReturnsToThePlant_data()
{
    QTest::addColumn<QString>("search");      // typed into the latin-name search box first
    QTest::addColumn<QString>("typed");       // typed into the new row before the cancel
    QTest::addColumn<QString>("plant");
    QTest::addColumn<QStringList>("commonNames");
    const QStringList birch{"Black birch", "River birch"};
    // Covers an insert cancelled untouched from the first plant and from a later one, and one
    // cancelled after typing. "Zelkova serrata" would sort last, away from the plant to return to.
    QTest::newRow("first plant") << "" << "" << "Acer rubrum" << QStringList{"Red maple"};
    QTest::newRow("second plant") << "bet" << "" << "Betula nigra" << birch;
    QTest::newRow("second plant, name typed") << "bet" << "Zelkova serrata" << "Betula nigra" << birch;
}

void PlantWindowTest::cancelledInsertReturnsToThePlant()
{
    QFETCH(QString, search);
    QFETCH(QString, typed);
    QFETCH(QString, plant);
    QFETCH(QStringList, commonNames);
    m_fixture.prepare(false, TwoPlants);
    ScriptedPrompt prompt;
    auto w = OpenWindow();
    if (!search.isEmpty())
        QTest::keyClicks(w->wwIncrementalSearch_BotanicalName, search);
    // Makes sure the search reached the plant, or the return to it would prove nothing.
    QCOMPARE(DataModule_PLANT->GetCurrentPlantName(), plant);
    ClickNavigator(*w, DBNavigator::Insert);
    QCOMPARE(DataModule_PLANT->ClientDataSet().state(), dataset::dsInsert);
    if (!typed.isEmpty())
        TypeIntoGrid(w->wwDBGrid, typed);
    ClickNavigator(*w, DBNavigator::Cancel);
    QCOMPARE(DataModule_PLANT->ClientDataSet().state(), dataset::dsBrowse);
    QCOMPARE(DataModule_PLANT->GetCurrentPlantName(), plant);
    QCOMPARE(w->windowTitle(), "Plant - " + plant);
    // The common names must follow the plant back, since the new row in between had none of its
    // own.
    QCOMPARE(GridTexts(w->wwDBGrid_PlantCommonName), commonNames);
    // The dataset and the grid each have a current row. This checks that the grid's highlight
    // returned along with the dataset.
    const QModelIndex current = w->wwDBGrid->currentIndex();
    QCOMPARE(w->wwDBGrid->model()->index(current.row(), 0).data().toString(), plant);
    QCOMPARE(prompt.texts(), QStringList{});
    QTest::mouseClick(w->BitBtn_Close, Qt::LeftButton);
}

void PlantWindowTest::buttonsFollowTheState()
{
    m_fixture.prepare(false, Categories);
    {
        auto w = OpenWindow();
        QVERIFY(!w->BitBtn_Source->isEnabled());
        QVERIFY(!w->BitBtn_Inventory->isEnabled());
        QVERIFY(!w->BitBtn_Price->isEnabled());
        QVERIFY(!w->BitBtn_Delete->isEnabled());
        // With no plant in the list there is nothing to edit or delete, so Insert is the one
        // button shown.
        QCOMPARE(VisibleButtons(*w), QList<DBNavigator::Button>{DBNavigator::Insert});
        QTest::mouseClick(w->BitBtn_Close, Qt::LeftButton);
    }
    // The first window is closed and destroyed by the end of its block, before the data is
    // replaced.
    m_fixture.prepare(false, TwoPlants);
    // Answers true for plant 2 only, so the Inventory button must change when the search moves
    // from Acer rubrum to Betula nigra. Cleanup removes it.
    PlantDependants::SetInventoryCheck([](int key) { return key == 2; });
    auto w = OpenWindow();
    QCOMPARE(VisibleButtons(*w), (QList<DBNavigator::Button>{DBNavigator::Insert, DBNavigator::Delete,
                                                             DBNavigator::Edit}));
    QVERIFY(w->BitBtn_Source->isEnabled());
    QVERIFY(w->BitBtn_Price->isEnabled());
    QVERIFY(!w->BitBtn_Inventory->isEnabled());
    QTest::keyClicks(w->wwIncrementalSearch_BotanicalName, "bet");
    QCOMPARE(DataModule_PLANT->GetCurrentPlantName(), QStringLiteral("Betula nigra"));
    QVERIFY(w->BitBtn_Inventory->isEnabled());
    QCOMPARE(GridTexts(w->wwDBGrid_PlantCommonName), (QStringList{"Black birch", "River birch"}));
    QCOMPARE(w->windowTitle(), QStringLiteral("Plant - Betula nigra"));

    // The window's own buttons say when their windows are not there yet.
    ScriptedPrompt prompt;
    // The message appears only while no price opener is registered, so this test must not run
    // after one has been set in the same process.
    QTest::mouseClick(w->BitBtn_Price, Qt::LeftButton);
    QCOMPARE(prompt.texts(), QStringList{"The Price window is not part of the program yet."});
    QStringList opened;
    TForm_Plant::RegisterSourceOpener([&](QWidget *, const QString &name, const QString &category) {
        opened << name + "/" + category;
    });
    QTest::mouseClick(w->BitBtn_Source, Qt::LeftButton);
    // The opener writes to the local list by reference, so it is taken back before that list goes
    // out of scope.
    TForm_Plant::RegisterSourceOpener({});
    QCOMPARE(opened, QStringList{"Betula nigra/Trees"});
    QTest::mouseClick(w->BitBtn_Close, Qt::LeftButton);
}

void PlantWindowTest::resizeGivesTheExtraHeightInThirds()
{
    m_fixture.prepare(false, TwoPlants);
    auto w = OpenWindow();
    QCOMPARE(w->height(), 590);
    // The geometries at the starting height are the baseline; the checks below are offsets from
    // them and hold no absolute positions.
    const QRect list = w->GroupBox_List->geometry();
    const QRect user = w->GroupBox_UserDefinedFields->geometry();
    const QRect properties = w->GroupBox_Properties->geometry();
    const QRect notes = w->GroupBox_Notes->geometry();
    const QRect common = w->GroupBox_CommonName->geometry();
    const QRect category = w->GroupBox_PriceCategory->geometry();

    // 47 more pixels: a third is 15.67, so 16.
    w->resize(790, 590 + 47);
    // Lets the pending resize and layout events run before the new geometries are read.
    QCoreApplication::processEvents();
    QCOMPARE(w->width(), 790);
    // The list takes two of the thirds, 2 * 16 = 32 pixels, and the boxes under it move down by
    // the same amount.
    QCOMPARE(w->GroupBox_List->geometry(), list.adjusted(0, 0, 0, 32));
    QCOMPARE(w->GroupBox_CommonName->geometry(), common.translated(0, 32));
    QCOMPARE(w->GroupBox_PriceCategory->geometry(), category.translated(0, 32));
    // The other column shares the height among three boxes: the first grows by 16, the second
    // moves 16 and grows 16, the third moves 32 and grows 16. Rounding each third by itself makes
    // 48 of the 47 pixels.
    QCOMPARE(w->GroupBox_UserDefinedFields->geometry(), user.adjusted(0, 0, 0, 16));
    QCOMPARE(w->GroupBox_Properties->geometry(), properties.adjusted(0, 16, 0, 32));
    QCOMPARE(w->GroupBox_Notes->geometry(), notes.adjusted(0, 32, 0, 48));
    // Eight pixels between the boxes.
    QCOMPARE(w->GroupBox_CommonName->geometry().top(), w->GroupBox_List->geometry().bottom() + 9);
    // QRect::bottom is the last row inside the box, top plus height minus 1, so a gap of eight
    // pixels is bottom plus 9.
    QCOMPARE(w->GroupBox_Notes->geometry().top(), w->GroupBox_PriceCategory->geometry().bottom() + 9);
    QTest::mouseClick(w->BitBtn_Close, Qt::LeftButton);
}

void PlantWindowTest::commonNameSearch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("plantAfter");
    // River birch is a name of plant 2 while the window stands on plant 1, so accepting and
    // closing must end on different plants.
    QTest::newRow("OK moves to the name's plant") << "riv" << true << "Betula nigra";
    QTest::newRow("Close stays on the plant") << "riv" << false << "Acer rubrum";
}

void PlantWindowTest::commonNameSearch()
{
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(QString, plantAfter);
    m_fixture.prepare(false, TwoPlants);
    auto w = OpenWindow();
    QStringList listed;
    int selectedAtStart = -1;
    // Queued before the click, which returns only after the modal search window has closed. The
    // timer fires in that window's event loop and works it from inside.
    QTimer::singleShot(0, [&] {
        auto *search = qobject_cast<TForm_SearchCommonName *>(QApplication::activeModalWidget());
        if (!search)
            return;
        QCOMPARE(ApplicationGlobal::ActiveScreenCode, ApplicationGlobal::ScreenCodePlantSearch);
        // Read before anything is typed, since the search changes the selection.
        selectedAtStart = SelectedPlantKey;
        // Taken before the search text is typed, so it is the list as the window opens.
        listed = GridTexts(search->wwDBGrid);
        QTest::keyClicks(search->wwIncrementalSearch_CommonName, typed);
        QTest::mouseClick(ok ? search->OkBtn : search->BitBtn_Close, Qt::LeftButton);
    });
    // When this returns the lambda has run and the search window is closed.
    QTest::mouseClick(w->BitBtn_CommonNameSearch, Qt::LeftButton);
    // Every plant's names, by name, starting on the current plant's name.
    QCOMPARE(listed, (QStringList{"Black birch", "Red maple", "River birch"}));
    QCOMPARE(selectedAtStart, 1);
    // The alias the search started from, with OK as well as with Close. It does not follow the
    // name that was found.
    QCOMPARE(SearchAlias, QStringLiteral("Red maple"));
    QCOMPARE(ApplicationGlobal::ActiveScreenCode, ApplicationGlobal::ScreenCodePlant);
    QCOMPARE(DataModule_PLANT->GetCurrentPlantName(), plantAfter);
    // Back to the current plant's names only.
    QCOMPARE(GridTexts(w->wwDBGrid_PlantCommonName).size(), ok ? 2 : 1);
    QTest::mouseClick(w->BitBtn_Close, Qt::LeftButton);
}

// The QApplication must exist before this call. A result of 0 means that no test failed.
int runPlantWindowTests(int argc, char **argv)
{
    PlantWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_plantwindow.moc"
