// The plant price window driven by mouse and keyboard from the plant
// window's Price button: prices typed into the grid are posted with the
// navigator and are there when the window opens again.
#include "plantsfixture.h"
#include "plantstests.h"

#include "global/applicationglobal.h"
#include "platform/dataset/clientdataset.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbnavigator.h"
#include "platform/widgets/dbsearchedit.h"
#include "plants/datamodule_plant.h"
#include "plants/windows/form_plant.h"
#include "pricing/datamodule_plantprice.h"
#include "pricing/windows/form_plantprice.h"
#include "support/activewindow.h"
#include "support/scriptedprompt.h"
#include "support/visiblecontent.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>

using namespace plantstests;
using testsupport::ScriptedPrompt;
using widgets::DBNavigator;

namespace {

// Six statements. The two levels of the Trees category become the price columns Retail
// (proxy_price0) and Wholesale (proxy_price1), and the two PricePlantSize values become the grid's
// S and M rows. No price is stored here, so a price found later was typed by a test or added to
// the list by it.
const QStringList WindowRows = {
    "insert into price_category values (1, 'Trees')",
    "insert into price_category_level values (1, 1, 'Retail')",
    "insert into price_category_level values (1, 2, 'Wholesale')",
    "insert into plant (plant_key, plant_latin_name, plant_price_category) values (1, 'Acer rubrum', 'Trees')",
    "insert into application_fields (application_section_key, application_field_sequence_key, "
    "application_field_key) values ('PricePlantSize', 1, 'S')",
    "insert into application_fields (application_section_key, application_field_sequence_key, "
    "application_field_key) values ('PricePlantSize', 2, 'M')",
};

// The cell of `field` in the row whose size column shows `size`.
QModelIndex CellOf(widgets::DBGrid *grid, const QString &size, const QString &field)
{
    // Looked up by field name, because the position of a column shifts with the class columns that
    // are configured.
    const int sizeColumn = grid->columnOfField(QStringLiteral("proxy_size"));
    // The first row with the size wins. That is enough while sizes are unique;
    // rowAmongEqualRegionsKeepsItsPrice has several rows per size and searches by itself.
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        if (grid->model()->index(row, sizeColumn).data().toString() == size)
            return grid->model()->index(row, grid->columnOfField(field));
    // TypeIntoCell refuses this invalid index, while CellText turns it into an empty string.
    return {};
}

// Clicks the cell and types the text into it as a user does; leaves the
// cell with Enter, or leaves its editor open when `enter` is false.
void TypeIntoCell(widgets::DBGrid *grid, const QModelIndex &cell, const QString &text, bool enter = true)
{
    // A failed check returns from this helper only. The failure is recorded, but the calling test
    // runs on.
    QVERIFY(cell.isValid());
    // visualRect gives viewport coordinates, so the click has to go to the viewport and not to the
    // grid itself.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    // The first character opens the editor and the rest goes to the editor: for "12.5" the grid
    // gets "1" and the editor "2.5". The text must therefore not be empty.
    QTest::keyClick(grid, text.at(0).toLatin1());
    QCoreApplication::processEvents();
    QWidget *editor = QApplication::focusWidget();
    // Focus must have moved to a widget inside the viewport, or the remaining keys would go
    // elsewhere. The failure text names the class that had the focus instead.
    QVERIFY2(editor && grid->viewport()->isAncestorOf(editor),
             qPrintable(editor ? editor->metaObject()->className() : QStringLiteral("no focus")));
    QTest::keyClicks(editor, text.mid(1));
    if (enter)
        QTest::keyClick(editor, Qt::Key_Return);
    // The view commits and closes an editor from its event queue, so after Enter the value is in
    // the model only once the queue has run.
    QCoreApplication::processEvents();
}

// Checks that the button can be used before clicking it, so that an unavailable Post fails here
// and not later as a missing row in the store.
void ClickPost(TForm_PlantPrice &w)
{
    QToolButton *post = w.DBNavigator1->button(DBNavigator::Post);
    QVERIFY(post->isVisible() && post->isEnabled());
    QTest::mouseClick(post, Qt::LeftButton);
}

// Runs `act` on the plant price window the Price button opens, then closes
// it with its Close button.
void WithPriceWindow(TForm_Plant &plants, const std::function<void(TForm_PlantPrice &)> &act)
{
    bool opened = false;
    // The timer has to be queued before the click, because the click does not return while the
    // modal window is open. The window's own event loop fires it, and act runs from there.
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<TForm_PlantPrice *>(QApplication::activeModalWidget());
        if (!w)
            return;
        opened = true;
        // Closes the window however act ends, an exception included. Until the window closes, the
        // click on the Price button stays blocked.
        const auto close = qScopeGuard([w] { QTest::mouseClick(w->CloseBtn, Qt::LeftButton); });
        act(*w);
    });
    QTest::mouseClick(plants.BitBtn_Price, Qt::LeftButton);
    // Stays false when no price window was the active modal widget. Without this check a test
    // whose act never ran could pass on its untouched results.
    QVERIFY(opened);
}

// Gives the text as displayed. An empty cell and a missing row both read as an empty string.
QString CellText(widgets::DBGrid *grid, const QString &size, const QString &field)
{
    return CellOf(grid, size, field).data().toString();
}

} // namespace

class PlantPriceWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void twoItemsPricedFromThePlantWindow_data();
    void twoItemsPricedFromThePlantWindow();
    void rowAmongEqualRegionsKeepsItsPrice_data();
    void rowAmongEqualRegionsKeepsItsPrice();
    void everyColumnCanBeRead();

private:
    // Shared by the test functions: each calls prepare with its own rows, and cleanup calls finish
    // after each data row.
    PlantsFixture m_fixture;
};

void PlantPriceWindowTest::initTestCase()
{
    QString reason;
    // A skip in initTestCase skips the whole class, so the tests do not run without their
    // database.
    if (!m_fixture.ready(&reason))
        QSKIP(qPrintable(reason));
    // The plant window reaches the price window only through this registered function, so it must
    // be set before a test clicks the Price button.
    TForm_Plant::RegisterPriceOpener([](QWidget *owner, const QString &latinName, const QString &category) {
        TForm_PlantPrice::Execute(owner, latinName, category);
    });
}

// Qt Test calls this after each data row, also after one that failed.
void PlantPriceWindowTest::cleanup()
{
    m_fixture.finish();
}

void PlantPriceWindowTest::twoItemsPricedFromThePlantWindow_data()
{
    QTest::addColumn<bool>("briefcase");
    // Without Enter: the user clicks the next row's cell and then Post while
    // a cell editor is still open.
    QTest::addColumn<bool>("enter");
    QTest::newRow("server, Enter") << false << true;
    QTest::newRow("briefcase, Enter") << true << true;
    QTest::newRow("server, clicks only") << false << false;
    QTest::newRow("briefcase, clicks only") << true << false;
}

void PlantPriceWindowTest::twoItemsPricedFromThePlantWindow()
{
    QFETCH(bool, briefcase);
    QFETCH(bool, enter);
    m_fixture.prepare(briefcase, WindowRows);
    ScriptedPrompt prompt;
    auto plants = testsupport::OpenActiveWindow<TForm_Plant>();
    QString caption;
    int screenCode = 0;
    QStringList titles;
    bool sizeSearchShown = false;
    // The lambda only collects values and the comparisons follow once the window is closed, since
    // a failed QCOMPARE inside it would leave just the lambda.
    WithPriceWindow(*plants, [&](TForm_PlantPrice &w) {
        caption = w.windowTitle();
        screenCode = ApplicationGlobal::ActiveScreenCode;
        widgets::DBGrid *grid = w.wwDBGrid_Price;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            titles << grid->model()->headerData(c, Qt::Horizontal).toString();
        sizeSearchShown = w.wwIncrementalSearch_Size && w.wwIncrementalSearch_Size->isVisible();
        // Both prices belong to the S row, so they must end as one item with two levels.
        TypeIntoCell(grid, CellOf(grid, "S", "proxy_price0"), "12.5", enter);
        TypeIntoCell(grid, CellOf(grid, "S", "proxy_price1"), "10", enter);
        // With Enter the S row is posted by itself. Without it the click on the M row has to
        // commit the open Wholesale editor, and the single Post at the end covers both rows.
        if (enter)
            ClickPost(w);
        TypeIntoCell(grid, CellOf(grid, "M", "proxy_price0"), "3.1255", enter);
        ClickPost(w);
    });
    QCOMPARE(caption, QStringLiteral("Plant Price - Acer rubrum"));
    QCOMPARE(screenCode, ApplicationGlobal::ScreenCodePlantPrice);
    QCOMPARE(titles, (QStringList{"Size", "Retail", "Wholesale"}));
    QVERIFY(sizeSearchShown);
    QCOMPARE(ApplicationGlobal::ActiveScreenCode, ApplicationGlobal::ScreenCodePlant);
    QCOMPARE(prompt.texts(), QStringList{});

    QStringList seen;
    WithPriceWindow(*plants, [&](TForm_PlantPrice &w) {
        widgets::DBGrid *grid = w.wwDBGrid_Price;
        for (const QString &size : {QStringLiteral("S"), QStringLiteral("M")})
            seen << size + QLatin1Char('|') + CellText(grid, size, "proxy_price0") + QLatin1Char('|')
                        + CellText(grid, size, "proxy_price1");
    });
    // Prices show at least two decimals and keep up to four: 12.5 reads 12.50 and 3.1255 stays
    // whole. M got no Wholesale price, hence nothing after the last bar.
    QCOMPARE(seen, (QStringList{"S|12.50|10.00", "M|3.1255|"}));
    QTest::mouseClick(plants->BitBtn_Close, Qt::LeftButton);
    plants.reset();

    // Item keys are the start of the Latin name and a five-digit number. S was typed first and
    // takes 00001, M takes 00002.
    QCOMPARE(m_fixture.rows("PLANT_PRICE", {"plant_prc_item", "plant_prc_size"}),
             (QStringList{"Acer00001|S", "Acer00002|M"}));
    // The Wholesale cell left empty for M adds no level row.
    QCOMPARE(m_fixture.rows("PLANT_PRICE_LEVEL", {"plant_prc_item", "plant_prc_level", "plant_prc_price"}),
             (QStringList{"Acer00001|Retail|12.5", "Acer00001|Wholesale|10", "Acer00002|Retail|3.1255"}));
}

void PlantPriceWindowTest::rowAmongEqualRegionsKeepsItsPrice_data()
{
    AddDataStoreRows();
}

// A grid sorted by a class column whose value several rows share (no
// region): the price typed in the second such row is stored for that row.
void PlantPriceWindowTest::rowAmongEqualRegionsKeepsItsPrice()
{
    QFETCH(bool, briefcase);
    QStringList rows = WindowRows;
    // With a region configured, a size occurs both with and without one. The S row without region
    // already costs 4.25, so a price written to the wrong row would show there. The counter at 2
    // makes Acer00002 the next item.
    rows << "insert into application_fields (application_section_key, application_field_sequence_key, "
            "application_field_key) values ('PricePlantSourceRegion', 1, 'North')"
         << "insert into plant_price (plant_key, plant_prc_item, plant_prc_source_region, plant_prc_size, "
            "plant_prc_grade, plant_prc_age) values (1, 'Acer00001', '', 'S', '', '')"
         << "insert into plant_price_level values (1, 'Acer00001', 'Retail', 4.25)"
         << "insert into auto_increment (autoincrement_key, autoincrement_value) values ('PLANT_PRICEACER', 2)";
    m_fixture.prepare(briefcase, rows);
    ScriptedPrompt prompt;
    auto plants = testsupport::OpenActiveWindow<TForm_Plant>();
    WithPriceWindow(*plants, [&](TForm_PlantPrice &w) {
        widgets::DBGrid *grid = w.wwDBGrid_Price;
        QModelIndex cell;
        // Size alone is not enough here: the row must also have an empty region. The loop ends at
        // the first match.
        for (int row = 0; row < grid->model()->rowCount() && !cell.isValid(); ++row)
            if (grid->model()->index(row, grid->columnOfField(QStringLiteral("proxy_size"))).data().toString() == "M"
                && grid->model()->index(row, grid->columnOfField(QStringLiteral("proxy_source_region")))
                       .data().toString().isEmpty())
                cell = grid->model()->index(row, grid->columnOfField(QStringLiteral("proxy_price0")));
        // The editor stays open, so the click on Post must commit the price to this row and not to
        // the S row that shares its empty region.
        TypeIntoCell(grid, cell, "12.5", false);
        ClickPost(w);
    });
    QCOMPARE(prompt.texts(), QStringList{});
    QTest::mouseClick(plants->BitBtn_Close, Qt::LeftButton);
    plants.reset();
    QCOMPARE(m_fixture.rows("PLANT_PRICE_LEVEL", {"plant_prc_item", "plant_prc_level", "plant_prc_price"}),
             (QStringList{"Acer00001|Retail|4.25", "Acer00002|Retail|12.5"}));
}

// Three class columns and three levels: the grid keeps inside its box at
// the window's least size, reaching what lies beyond the edge by its scroll
// bar; the widest price the mask takes shows whole.
void PlantPriceWindowTest::everyColumnCanBeRead()
{
    QStringList rows = WindowRows;
    rows << "insert into price_category_level values (1, 3, 'Contractor Special')";
    // The list size serves as a sequence key that cannot repeat, since it grows with each row. Six
    // base rows and the third level make 7, so the regions get 7 and 8.
    for (const char *region : {"North Cascades Foothills", "Willamette Valley Floor"})
        rows << QStringLiteral("insert into application_fields (application_section_key, application_field_sequence_key, "
                               "application_field_key) values ('PricePlantSourceRegion', %1, '%2')")
                    .arg(rows.size())
                    .arg(QLatin1String(region));
    // The count runs on, giving the grades 9 and 10.
    for (const char *grade : {"Premium Select", "Standard"})
        rows << QStringLiteral("insert into application_fields (application_section_key, application_field_sequence_key, "
                               "application_field_key) values ('PricePlantGrade', %1, '%2')")
                    .arg(rows.size())
                    .arg(QLatin1String(grade));
    m_fixture.prepare(false, rows);
    ScriptedPrompt prompt;
    auto plants = testsupport::OpenActiveWindow<TForm_Plant>();
    WithPriceWindow(*plants, [&](TForm_PlantPrice &w) {
        // Whatever happens below, closing finds nothing to post.
        const auto cancel = qScopeGuard([&w] {
            // Runs as this lambda ends, before WithPriceWindow clicks Close, and also after a
            // failed check. A check that fails before anything is typed leaves nothing to cancel,
            // hence the test of the button's state.
            QToolButton *button = w.DBNavigator1->button(DBNavigator::Cancel);
            if (button->isVisible() && button->isEnabled())
                QTest::mouseClick(button, Qt::LeftButton);
        });
        widgets::DBGrid *grid = w.wwDBGrid_Price;
        w.resize(w.minimumSize());
        QCoreApplication::processEvents();
        // Region, size and grade, then three levels.
        QCOMPARE(grid->model()->columnCount(), 6);
        QVERIFY(grid->x() >= 0);
        QCOMPARE(testsupport::HiddenContent(w), QStringList());

        TypeIntoCell(grid, CellOf(grid, "S", "proxy_price2"), "9999999.9999");
        // Looked up again after the typing, as a model index is not meant to be kept across
        // changes to the model.
        const QModelIndex cell = CellOf(grid, "S", "proxy_price2");
        const QString shown = cell.data().toString();
        QCOMPARE(shown, QStringLiteral("9999999.9999"));
        // Qt's common style insets item text by this metric plus one pixel on each side. With a
        // metric of 2 the margin is 3, and the column must be 6 pixels wider than the text.
        const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
        QVERIFY(grid->fontMetrics().horizontalAdvance(shown) + 2 * margin <= grid->columnWidth(cell.column()));
    });
    QTest::mouseClick(plants->BitBtn_Close, Qt::LeftButton);
}

// The caller must have created the QApplication. The result is 0 when no test failed.
int runPlantPriceWindowTests(int argc, char **argv)
{
    PlantPriceWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_plantpricewindow.moc"
