// The Preferences window driven by mouse and keyboard over a real embedded
// database: a price level with its breaks entered and found again after
// closing; bad input refused with nothing written; a page's navigator and
// drop-downs right from the start; and what the pages change seen by the
// plant window.
#include "plantsfixture.h"
#include "prefstests.h"

#include "global/applicationglobal.h"
#include "data/datamodule_applicationfields.h"
#include "data/windows/entityform.h"
#include "platform/dataset/clientdataset.h"
#include "platform/widgets/dbcombobox.h"
#include "platform/widgets/dbedit.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbnavigator.h"
#include "platform/widgets/dbradiogroup.h"
#include "plants/windows/form_plant.h"
#include "pricing/datamodule_pricecategorylevel.h"
#include "settings/datamodule_business.h"
#include "settings/windows/form_preferences.h"
#include "settings/windows/frame_controlbusiness.h"
#include "settings/windows/preferencespage.h"
#include "support/activewindow.h"
#include "support/gridinput.h"
#include "support/scriptedprompt.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>
#include "support/visiblecontent.h"

#include <QtTest>

using namespace plantstests;
using testsupport::ScriptedPrompt;
using widgets::DBNavigator;

namespace {

// The tests count on these rows: "Peat" as an existing media value, "Zone" as the plant field to
// rename, Trees as price category 1 without levels and Shrubs as 2. Each auto_increment value is
// one above the highest key inserted for its table, such as 3 after the categories 1 and 2. Keep
// them in step when adding rows.
const QStringList Configured = {
    "insert into price_category values (1, 'Trees')",
    "insert into price_category values (2, 'Shrubs')",
    "insert into auto_increment values ('PRICE_CATEGORY', 3)",
    "insert into application_fields (application_section_key, application_field_sequence_key, "
    "application_field_key) values ('ControlMedia', 1, 'Peat')",
    "insert into application_fields (application_section_key, application_field_sequence_key, "
    "application_field_key) values ('UserPlant', 1, 'Zone')",
    "insert into product_category values (1, 'Plant')",
    "insert into auto_increment values ('PRODUCT_CATEGORY', 2)",
    "insert into plant (plant_key, plant_latin_name, plant_price_category) values (1, 'Acer rubrum', 'Trees')",
    "insert into auto_increment values ('PLANT', 2)",
};

// The folder comes from the environment variable, with a fixed default. The name is passed without
// its suffix.
QString Shot(const QString &name)
{
    return QDir(qEnvironmentVariable("VERDANTA_SHOTS", "/work/shots")).filePath(name + ".png");
}

// Runs `act` on the Preferences window shown modally, as the main window's
// action shows it; closes it with its Close button when `act` left it open.
bool WithPreferences(const std::function<void(TForm_Preferences &)> &act)
{
    // Execute() blocks until the window closes, so the work is queued first and runs in the
    // window's event loop. The references captured stay valid because Execute() has not returned
    // by then. The result is false when the window did not come up, and callers must check it.
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<TForm_Preferences *>(QApplication::activeModalWidget());
        if (!w)
            return;
        ran = true;
        // Keyboard events and focus checks need the window to be the active one, so this is done
        // before `act` begins.
        QApplication::setActiveWindow(w);
        QTest::qWaitForWindowActive(w);
        act(*w);
        // `act` may have closed the window itself, as badInputIsRefusedWithNothingWritten() does.
        // Otherwise it is closed here, also after a failed check left `act` early, since Execute()
        // would not return.
        if (w->isVisible())
            QTest::mouseClick(w->CloseBtn, Qt::LeftButton);
    });
    TForm_Preferences::Execute(nullptr);
    return ran;
}

// Returns the root itself when `leaf` is empty, and null when either name is absent. Children are
// looked up under the named root, so equal leaf names under different roots are not mixed up.
QTreeWidgetItem *Node(TForm_Preferences &w, const QString &root, const QString &leaf)
{
    // Without the recursive flag, findItems() looks at top-level items alone, so a leaf with the
    // same text cannot be taken for a root.
    const auto roots = w.fcTreeView1->findItems(root, Qt::MatchExactly);
    if (roots.isEmpty())
        return nullptr;
    if (leaf.isEmpty())
        return roots.first();
    for (int i = 0; i < roots.first()->childCount(); ++i)
        if (roots.first()->child(i)->text(0) == leaf)
            return roots.first()->child(i);
    return nullptr;
}

// Clicks the tree node as a user does.
void ClickNode(TForm_Preferences &w, const QString &root, const QString &leaf = QString())
{
    // A missing node fails the test, but QVERIFY2 returns from this helper alone and the caller
    // carries on with the page shown before.
    QTreeWidgetItem *item = Node(w, root, leaf);
    QVERIFY2(item, qPrintable(root + "/" + leaf));
    // The click position is taken from the item's rectangle in the viewport, so the item has to be
    // scrolled into view first.
    w.fcTreeView1->scrollToItem(item);
    QTest::mouseClick(w.fcTreeView1->viewport(), Qt::LeftButton, {}, w.fcTreeView1->visualItemRect(item).center());
}

// Null when no page is shown, as after a click on a root node.
widgets::DBGrid *Grid(TForm_Preferences &w)
{
    return w.CurrentFrame() ? w.CurrentFrame()->wwDBGrid_Framed : nullptr;
}

// Types into the cell of the field in the grid's current row and leaves it
// with Enter.
void TypeIntoCell(widgets::DBGrid *grid, const QString &field, const QString &text)
{
    QWidget *editor = testsupport::OpenCellEditor(grid, field);
    QVERIFY2(editor, qPrintable(field));
    // Selects the old text so that the typed text replaces it. Without this, changing "Zone" could
    // give a mixture of old and new text.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // Leaving the cell may queue further events. They are run here so that the next click finds
    // the grid settled.
    QCoreApplication::processEvents();
}

void Click(TForm_Preferences &w, DBNavigator::Button button)
{
    testsupport::ClickNavigatorButton(w.DBNavigator1, button);
}

// Lists the visible buttons in the fixed order Insert, Delete, Edit, Post, Cancel. Expected lists
// must follow it: {Delete, Edit} matches, {Edit, Delete} does not. A hidden navigator gives an
// empty list.
QList<DBNavigator::Button> Shown(TForm_Preferences &w)
{
    QList<DBNavigator::Button> out;
    if (w.DBNavigator1->isHidden())
        return out;
    for (auto b : {DBNavigator::Insert, DBNavigator::Delete, DBNavigator::Edit, DBNavigator::Post, DBNavigator::Cancel})
        if (w.DBNavigator1->isButtonVisible(b))
            out << b;
    return out;
}

// Enters a row of the page's grid: Insert, each field's text, Post.
void EnterRow(TForm_Preferences &w, const QList<std::pair<QString, QString>> &cells)
{
    // The helper does not check whether the post was accepted. A refused row stays pending, and
    // the caller finds the message in ShownErrors().
    Click(w, DBNavigator::Insert);
    for (const auto &[field, text] : cells)
        TypeIntoCell(Grid(w), field, text);
    Click(w, DBNavigator::Post);
}

} // namespace

// Each test prepares its own database, works inside WithPreferences() and then compares the stored
// rows. Checks made in the callback end just the callback when they fail; Qt Test still records
// the failure.
class PreferencesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void priceLevelWithBreaksKeptThroughReopening();
    void badInputIsRefusedWithNothingWritten();
    void pagesAreRightFromTheStart();
    void changesAreSeenByThePlantWindow();
    void aValueRefusedIsCancelledWithTheNavigator();
    void aValueTypedOverAStoredOneArrivesWhole();
    void helpButtonOpensTheWindowsPage();

private:
    PlantsFixture m_fixture;
};

void PreferencesTest::initTestCase()
{
    QString reason;
    if (!m_fixture.ready(&reason))
        QSKIP(qPrintable(reason));
}

void PreferencesTest::init()
{
    // The list is one static object shared by the whole program. Left-over errors would shift the
    // positions and counts the tests compare.
    ShownErrors().clear();
}

void PreferencesTest::cleanup()
{
    m_fixture.finish();
}

void PreferencesTest::priceLevelWithBreaksKeptThroughReopening()
{
    m_fixture.prepare(false, Configured);
    QVERIFY(WithPreferences([&](TForm_Preferences &w) {
        QCOMPARE(ApplicationGlobal::ActiveScreenCode, ApplicationGlobal::ScreenCodePreferences);
        ClickNode(w, "Pricing", "Price Level");
        QCOMPARE(w.Panel_Heading->text(), QString("  Price Level"));
        QCOMPARE(w.CurrentFrameName(), QString("Frame_PricePriceLevel1"));
        // Trees has no levels yet.
        QCOMPARE(Shown(w), QList<DBNavigator::Button>{DBNavigator::Insert});
        // Trees is the current category when the page opens, so both levels are stored under
        // price_cat_key 1. The Insert button is the one offered while there is no row to edit or
        // delete.
        EnterRow(w, {{"price_cat_level_sequence_key", "1"}, {"price_cat_level", "Retail"}});
        EnterRow(w, {{"price_cat_level_sequence_key", "2"}, {"price_cat_level", "Wholesale"}});
        QCOMPARE(testsupport::GridTexts(Grid(w), "price_cat_level"), (QStringList{"Retail", "Wholesale"}));
        w.grab().save(Shot("preferences-price-level"));

        // The breaks are made from the levels: one, whose threshold is typed.
        ClickNode(w, "Pricing", "Price Split");
        // Two levels give one break, named by joining them: "Retail" and "Wholesale" become
        // "Retail to Wholesale". Since breaks come from the levels, the page offers Delete and
        // Edit but no Insert.
        QCOMPARE(testsupport::GridTexts(Grid(w), "price_cat_break"), QStringList{"Retail to Wholesale"});
        QCOMPARE(Shown(w), (QList<DBNavigator::Button>{DBNavigator::Delete, DBNavigator::Edit}));
        // Names and thresholds can be read whole; the threshold is scrolled
        // to when it lies beyond the edge.
        QCOMPARE(testsupport::HiddenContent(w), QStringList());
        Click(w, DBNavigator::Edit);
        // Brings the threshold's cell into view before its editor is opened, as the column may lie
        // outside the visible part of the grid.
        static_cast<QAbstractItemView *>(Grid(w))->scrollTo(
            Grid(w)->model()->index(0, Grid(w)->columnOfField("price_cat_break_by_count")));
        TypeIntoCell(Grid(w), "price_cat_break_by_count", "10");
        Click(w, DBNavigator::Post);
        w.grab().save(Shot("preferences-price-split"));
    }));
    QCOMPARE(ShownErrors(), QStringList());
    // The window set its own screen code while it was shown. After it has closed, the main
    // window's code must be active.
    QCOMPARE(ApplicationGlobal::ActiveScreenCode, ApplicationGlobal::ScreenCodeMain);

    // A second window shows that the values are read back from the database and were not merely
    // kept by the first one.
    QVERIFY(WithPreferences([&](TForm_Preferences &w) {
        ClickNode(w, "Pricing", "Price Level");
        QCOMPARE(testsupport::GridTexts(Grid(w), "price_cat_level"), (QStringList{"Retail", "Wholesale"}));
        ClickNode(w, "Pricing", "Price Split");
        QCOMPARE(testsupport::GridTexts(Grid(w), "price_cat_break_by_count"), QStringList{"10"});
    }));
    // rows() joins the columns of a row with a bar, so "1|2|Wholesale" is category 1, level 2,
    // Wholesale.
    QCOMPARE(m_fixture.rows("PRICE_CATEGORY_LEVEL", {"price_cat_key", "price_cat_level_sequence_key", "price_cat_level"}),
             (QStringList{"1|1|Retail", "1|2|Wholesale"}));
    QCOMPARE(m_fixture.rows("PRICE_CATEGORY_BREAK", {"price_cat_key", "price_cat_break", "price_cat_break_by_count"}),
             QStringList{"1|Retail to Wholesale|10"});
}

void PreferencesTest::badInputIsRefusedWithNothingWritten()
{
    m_fixture.prepare(false, Configured);
    const QStringList fieldColumns = {"application_section_key", "application_field_key"};
    // Read before the window opens and compared after it closes, to show that the refused edits
    // did not reach the table.
    const QStringList fieldsBefore = m_fixture.rows("APPLICATION_FIELDS", fieldColumns);
    ScriptedPrompt prompt;
    QVERIFY(WithPreferences([&](TForm_Preferences &w) {
        // A pick-list value that exists already.
        ClickNode(w, "Control", "Media");
        QCOMPARE(Grid(w)->model()->headerData(0, Qt::Horizontal).toString(), QString("Value"));
        EnterRow(w, {{"application_field_key", "Peat"}});
        // value() gives an empty string when the position does not exist, so a missing error shows
        // as a failed comparison instead of an index out of range. The positions 0, 1 and 2 follow
        // the order of the three refusals.
        QCOMPARE(ShownErrors().value(0), QString("This record is already present.  Enter a different value."));
        // The row waits; another page cannot be chosen meanwhile.
        ClickNode(w, "Control", "Scarification");
        QCOMPARE(prompt.texts(ScriptedPrompt::Kind::Warning),
                 QStringList{"Please Post or Cancel edit before continuing..."});
        QCOMPARE(w.CurrentFrameName(), QString("Frame_ControlMedia1"));
        QCOMPARE(w.fcTreeView1->currentItem()->text(0), QString("Media"));
        // Only the page shown is highlighted, not the leaf clicked.
        QCoreApplication::processEvents();
        // The click on "Scarification" could leave that leaf selected even though the page stays.
        // The pending events are run first so that the selection has reached its final state.
        QCOMPARE(w.fcTreeView1->selectedItems(), QList<QTreeWidgetItem *>{Node(w, "Control", "Media")});
        // Needed before the next ClickNode(): with the refused row still pending, the window would
        // warn again and stay on this page.
        Click(w, DBNavigator::Cancel);

        // A field name made blank.
        ClickNode(w, "User Defined", "Plant");
        QCOMPARE(Grid(w)->model()->headerData(0, Qt::Horizontal).toString(), QString("Field"));
        Click(w, DBNavigator::Edit);
        // The existing name is replaced by three spaces, which must count as blank in an edit too.
        TypeIntoCell(Grid(w), "application_field_key", "   ");
        Click(w, DBNavigator::Post);
        QCOMPARE(ShownErrors().value(1), QString("Field cannot be blank."));
        Click(w, DBNavigator::Cancel);

        // A level name with " to ".
        ClickNode(w, "Pricing", "Price Level");
        // Breaks join level names with " to ". A level named "Retail to Trade" next to "Wholesale"
        // would give "Retail to Trade to Wholesale", which no longer shows where one name ends.
        EnterRow(w, {{"price_cat_level_sequence_key", "1"}, {"price_cat_level", "Retail to Trade"}});
        QCOMPARE(ShownErrors().value(2),
                 QString("Price Level \"Retail to Trade\" cannot contain \" to \": the price breaks join level names with it."));

        // Closing with it pending asks; Cancel keeps the window and the row.
        prompt.answer(false);
        // With the answer false the close is given up, and the new level is still in dsInsert. The
        // same click with the answer true then closes the window and drops the row.
        QTest::mouseClick(w.CloseBtn, Qt::LeftButton);
        QVERIFY(w.isVisible());
        QCOMPARE(DataModule_PRICECATEGORYLEVEL->ClientDataSet().state(), dataset::dsInsert);
        prompt.answer(true);
        QTest::mouseClick(w.CloseBtn, Qt::LeftButton);
        QVERIFY(!w.isVisible());
    }));
    // One error for each of the three refused posts. Closing with the row pending asks a question
    // and adds no error.
    QCOMPARE(ShownErrors().size(), 3);
    QCOMPARE(prompt.texts(ScriptedPrompt::Kind::ConfirmOkCancel),
             (QStringList{"Are you sure you want to close without posting data entry?",
                          "Are you sure you want to close without posting data entry?"}));
    QCOMPARE(m_fixture.rows("APPLICATION_FIELDS", fieldColumns), fieldsBefore);
    QCOMPARE(m_fixture.rows("PRICE_CATEGORY_LEVEL", {"price_cat_level"}), QStringList());
}

void PreferencesTest::pagesAreRightFromTheStart()
{
    // Gives Shrubs, key 2, two levels and the break between them, while Trees keeps none. The
    // Price Split page can then be seen both empty and filled.
    m_fixture.prepare(false, Configured + QStringList{"insert into price_category_level values (2, 1, 'A')",
                                                      "insert into price_category_level values (2, 2, 'B')",
                                                      "insert into price_category_break values (2, 0, 'A to B', 5, 0)"});
    QVERIFY(WithPreferences([&](TForm_Preferences &w) {
        // Every name in the tree can be read whole: the tree scrolls
        // sideways to the end of the longest.
        QTreeWidget *tree = w.fcTreeView1;
        // QTreeView overrides sizeHintForColumn() as protected, so the call goes through the base
        // class, where it is public.
        const int widest = static_cast<QAbstractItemView *>(tree)->sizeHintForColumn(0);
        QVERIFY2(tree->header()->sectionSize(0) >= widest, qPrintable(QString::number(widest)));
        // The visible width plus the furthest scroll position must cover the longest name. A
        // viewport 200 wide with a scroll range of 60, for example, reaches names up to 260.
        QVERIFY(tree->viewport()->width() + tree->horizontalScrollBar()->maximum() >= widest);
        QCOMPARE(tree->textElideMode(), Qt::ElideNone);

        // A root shows no page.
        ClickNode(w, "Appearance");
        QCOMPARE(w.Panel_Heading->text(), QString("  Appearance"));
        QVERIFY(w.CurrentFrameName().isEmpty());
        QVERIFY(w.DBNavigator1->isHidden());

        // The breaks of Trees: none, so no navigator; those of Shrubs are
        // edited and deleted only.
        ClickNode(w, "Pricing", "Price Split");
        QVERIFY(w.DBNavigator1->isHidden());
        auto *master = w.CurrentFrame()->findChild<widgets::DBGrid *>("wwDBGrid_PriceCategory");
        QVERIFY(master);
        // Row 1 is the second category, Shrubs. Choosing it in the master grid must refill the
        // breaks and bring the navigator back.
        QTest::mouseClick(master->viewport(), Qt::LeftButton, {},
                          master->visualRect(master->model()->index(1, 0)).center());
        QCOMPARE(testsupport::GridTexts(Grid(w), "price_cat_break"), QStringList{"A to B"});
        QCOMPARE(Shown(w), (QList<DBNavigator::Button>{DBNavigator::Delete, DBNavigator::Edit}));

        // The makeup's attributes are offered from the start.
        ClickNode(w, "Pricing", "Product Makeup");
        QCOMPARE(Shown(w), QList<DBNavigator::Button>{DBNavigator::Insert});
        Click(w, DBNavigator::Insert);
        TypeIntoCell(Grid(w), "product_makeup_sequence_key", "1");
        // The list is read from an editor opened on a new row, before a makeup has ever been
        // stored, so the choices cannot come from earlier entries.
        QWidget *editor = testsupport::OpenCellEditor(Grid(w), "product_makeup");
        auto *combo = qobject_cast<QComboBox *>(editor);
        QVERIFY(combo);
        QCOMPARE(testsupport::ComboItems(combo),
                 (QStringList{"Age", "Botanical Name", "Grade", "Size", "Source Region"}));
        testsupport::ChooseFromList(combo, "Grade");
        QTest::keyClick(combo, Qt::Key_Return);
        QCoreApplication::processEvents();
        Click(w, DBNavigator::Post);
        w.grab().save(Shot("preferences-product-makeup"));

        // The business: created once, then edited only.
        ClickNode(w, "Control", "Business");
        QCOMPARE(Shown(w), QList<DBNavigator::Button>{DBNavigator::Insert});
        auto *business = qobject_cast<TFrame_ControlBusiness *>(w.CurrentFrame());
        QVERIFY(business);
        Click(w, DBNavigator::Insert);
        // Insert must put the cursor into the name field, ready for typing. The name is entered
        // with blanks around it and expected in the table without them.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(business->DBEdit_BusinessName));
        QTest::keyClicks(business->DBEdit_BusinessName, "  Green Acres ");
        QVERIFY(!business->DBEdit_LetterHeadGraphic->isEnabled());
        // The second button of the group selects the graphics header, which enables the file name
        // field. The stored text for it is "Graphics file header".
        auto *header = business->wwRadioGroup_PrintoutOptions->findChildren<QAbstractButton *>().value(1);
        QTest::mouseClick(header, Qt::LeftButton);
        QVERIFY(business->DBEdit_LetterHeadGraphic->isEnabled());
        // Again the second button, stored as "STATE". It makes the sales tax field available.
        auto *state = business->wwRadioGroup_SalesTaxOptions->findChildren<QAbstractButton *>().value(1);
        QTest::mouseClick(state, Qt::LeftButton);
        QVERIFY(business->DBEdit_SalesTax->isEnabled());
        Click(w, DBNavigator::Post);
        // Before the post Insert was the sole button, now it is Edit: one business row exists, and
        // a second cannot be added from this page.
        QCOMPARE(Shown(w), QList<DBNavigator::Button>{DBNavigator::Edit});

        // Browsing for the letterhead: a new file puts the row into edit,
        // the file already shown changes nothing.
        dataset::ClientDataSet &row = DataModule_BUSINESS->ClientDataSet_Business;
        QString offered = "/srv/letterhead/logo.png";
        // Replaces the file dialog, which would otherwise wait for a person. Both browses return
        // the same path: the first differs from the empty field and starts an edit, the second
        // equals the stored name and leaves the row browsing.
        TFrame_ControlBusiness::SetFileChooser([&](QWidget *, const QString &) { return offered; });
        QTest::mouseClick(business->BitBtn_BrowseFileName, Qt::LeftButton);
        QCOMPARE(row.state(), dataset::dsEdit);
        QCOMPARE(business->DBEdit_LetterHeadGraphic->text(), offered);
        Click(w, DBNavigator::Post);
        QTest::mouseClick(business->BitBtn_BrowseFileName, Qt::LeftButton);
        QCOMPARE(row.state(), dataset::dsBrowse);
        // The chooser is held statically and refers to the local `offered`, so it has to be
        // removed before this callback ends.
        TFrame_ControlBusiness::SetFileChooser(nullptr);
        w.grab().save(Shot("preferences-business"));
    }));
    QCOMPARE(ShownErrors(), QStringList());
    QCOMPARE(m_fixture.rows("PRODUCT_MAKEUP", {"product_cat_key", "product_makeup"}), QStringList{"1|Grade"});
    QCOMPARE(m_fixture.rows("BUSINESS", {"business_key", "business_name", "business_option_printout",
                                         "business_option_sales_tax", "business_graphic_filename"}),
             QStringList{"1|Green Acres|Graphics file header|STATE|/srv/letterhead/logo.png"});
}

void PreferencesTest::changesAreSeenByThePlantWindow()
{
    m_fixture.prepare(false, Configured);
    QVERIFY(WithPreferences([&](TForm_Preferences &w) {
        ClickNode(w, "Pricing", "Price Category");
        EnterRow(w, {{"price_cat", "Perennials"}});
        ClickNode(w, "User Defined", "Plant");
        Click(w, DBNavigator::Edit);
        // Renames the configured "Zone". The plant window must then list "Hardiness Zone" as its
        // one user field, without the old name beside it.
        TypeIntoCell(Grid(w), "application_field_key", "Hardiness Zone");
        Click(w, DBNavigator::Post);
        w.grab().save(Shot("preferences-user-plant"));
    }));
    QCOMPARE(ShownErrors(), QStringList());

    // Opened after Preferences has closed, so the window has to pick up the new category and field
    // name from what was saved.
    auto plant = testsupport::OpenActiveWindow<TForm_Plant>();
    QVERIFY(testsupport::ComboItems(plant->wwDBComboBox_PriceCategory).contains("Perennials"));
    QCOMPARE(testsupport::GridTexts(plant->wwDBGrid_PlantUserFields, "fieldid"), QStringList{"Hardiness Zone"});
    plant->close();
}

// A click on a stored value and the new one typed at once, with no Edit
// first: the first key starts the edit and opens the cell, and is kept.
void PreferencesTest::aValueTypedOverAStoredOneArrivesWhole()
{
    m_fixture.prepare(false, Configured);
    QVERIFY(WithPreferences([&](TForm_Preferences &w) {
        ClickNode(w, "Control", "Media");
        widgets::DBGrid *grid = Grid(w);
        QVERIFY(grid);
        const QModelIndex cell = grid->model()->index(0, grid->columnOfField("application_field_key"));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        // The focus is asked for again with each key. "C" goes to the grid and opens the editor,
        // which takes the focus, and "oir" goes to the editor. Sending them all to one widget
        // would not show whether the first key is kept.
        for (const char key : QByteArray("Coir"))
            QTest::keyClick(QApplication::focusWidget(), key);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        Click(w, DBNavigator::Post);
    }));
    QCOMPARE(ShownErrors(), QStringList());
    // Both checks are needed: "Coir" present shows the whole word was stored, and "Peat" absent
    // shows that the row was changed and not a second one added.
    QVERIFY(m_fixture.rows("APPLICATION_FIELDS", {"application_section_key", "application_field_key"})
                .contains("ControlMedia|Coir"));
    QVERIFY(!m_fixture.rows("APPLICATION_FIELDS", {"application_section_key", "application_field_key"})
                 .contains("ControlMedia|Peat"));
}

// A value the field cannot take is refused when posted; the navigator's
// Cancel then gives up the edit and shows the stored value again.
void PreferencesTest::aValueRefusedIsCancelledWithTheNavigator()
{
    m_fixture.prepare(false, Configured + QStringList{"insert into business (business_key, business_name, "
                                                      "business_option_sales_tax, business_sales_tax) "
                                                      "values (1, 'Green Acres', 'STATE', 8.25)"});
    ScriptedPrompt prompt;
    prompt.answer(true);   // only when the Cancel failed and the edit was left pending
    QVERIFY(WithPreferences([&](TForm_Preferences &w) {
        ClickNode(w, "Control", "Business");
        auto *business = qobject_cast<TFrame_ControlBusiness *>(w.CurrentFrame());
        QVERIFY(business);
        Click(w, DBNavigator::Edit);
        QTest::mouseClick(business->DBEdit_SalesTax, Qt::LeftButton);
        // The typed text replaces the stored 8.25 as a whole, so the message can be expected to
        // name exactly 'abc'.
        business->DBEdit_SalesTax->selectAll();
        QTest::keyClicks(business->DBEdit_SalesTax, "abc");
        Click(w, DBNavigator::Post);
        QCOMPARE(ShownErrors().size(), 1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(business->DBEdit_SalesTax));
        // The refused post keeps the row in edit and the focus in the faulty field, so the user
        // can correct the value or cancel.
        QCOMPARE(DataModule_BUSINESS->ClientDataSet_Business.state(), dataset::dsEdit);
        Click(w, DBNavigator::Cancel);
        // Still the single error from the post. Cancel must not try to write 'abc' once more,
        // which would add a second message and keep the edit open.
        QCOMPARE(ShownErrors(), QStringList{"'abc' is not a valid currency value for field 'Sales Tax'"});
        QCOMPARE(DataModule_BUSINESS->ClientDataSet_Business.state(), dataset::dsBrowse);
        // The field shows the stored value again, not the rejected text, and the navigator is back
        // to Edit alone.
        QCOMPARE(business->DBEdit_SalesTax->text(), QString("8.25"));
        QCOMPARE(Shown(w), QList<DBNavigator::Button>{DBNavigator::Edit});
    }));
    QCOMPARE(m_fixture.rows("BUSINESS", {"business_name", "business_sales_tax"}), QStringList{"Green Acres|8.25"});
}

void PreferencesTest::helpButtonOpensTheWindowsPage()
{
    m_fixture.prepare(false, Configured);
    QList<int> contexts;
    // Records the requested help pages instead of opening them.
    TEntityForm::SetHelpOpener([&contexts](int context) { contexts << context; });
    int own = 0;
    QVERIFY(WithPreferences([&](TForm_Preferences &w) {
        own = w.property("HelpContext").toInt();
        QTest::mouseClick(w.HelpBtn, Qt::LeftButton);
    }));
    // The opener is static and captures the local list by reference, so it is cleared before the
    // list goes out of scope.
    TEntityForm::SetHelpOpener({});
    // A missing property also reads as 0. Without this check, a window with no help page of its
    // own could pass the comparison below. That comparison also shows the opener was called
    // exactly once.
    QVERIFY(own != 0);
    QCOMPARE(contexts, QList<int>{own});
}

int runPreferencesTests(int argc, char **argv)
{
    PreferencesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_preferences.moc"
