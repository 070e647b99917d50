/*
 * Drives a real, shown example window through mouse and key events and checks that dataset, grid,
 * bound controls, navigator and status bar agree afterwards. The window is built before each test
 * function or data row and deleted after it, so changes to records, sort order or callbacks do not
 * leak into the next run. Input takes the user's path: a click or key reaches a widget, the widget
 * changes the dataset, and the assertions read both the dataset and the widgets that display it.
 * The expected names and row numbers rest on the window's 20 starting records, so changing that
 * data means recalculating them.
 */
#include "examplewindow.h"
#include "widgetstests.h"

#include "platform/core/exception.h"
#include "platform/widgets/dbcheckbox.h"
#include "platform/widgets/dbcombobox.h"
#include "platform/widgets/dbdateedit.h"
#include "platform/widgets/dbedit.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbnavigator.h"
#include "platform/widgets/dbradiogroup.h"
#include "platform/widgets/dbsearchbar.h"
#include "platform/widgets/dbsearchedit.h"
#include "platform/widgets/statusbar.h"
#include "support/reportederrors.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

using namespace widgets;

namespace {

// Reads the current record straight from the dataset, not from a control. Comparing the result
// with a widget's text therefore shows whether the two are in step.
QString current(ExampleWindow &w, const char *field)
{
    return w.dataSet().fieldByName(QString::fromLatin1(field))->asString();
}

// Clicks with the mouse instead of calling click() on the navigator, so that visibility, enabled
// state and event delivery are tested too.
void clickButton(ExampleWindow &w, DBNavigator::Button button)
{
    QToolButton *b = w.navigator->button(button);
    // A hidden or disabled button would swallow the click silently. On failure the macro returns
    // from this helper alone: the failure is recorded, but the calling test runs on.
    QVERIFY2(b->isVisible() && b->isEnabled(), qPrintable(DBNavigator::hint(button)));
    QTest::mouseClick(b, Qt::LeftButton);
}

// Clicks the middle of a column's title, away from the section borders where a press would start
// resizing the column.
void clickTitle(ExampleWindow &w, const char *field)
{
    QHeaderView *titles = w.grid->horizontalHeader();
    const int section = w.grid->columnOfField(QString::fromLatin1(field));
    // The section position already takes horizontal scrolling into account, so the point is in
    // viewport coordinates and has to be sent to the viewport. A section at 60 that is 80 wide is
    // clicked at x = 100.
    const QPoint at(titles->sectionViewportPosition(section) + titles->sectionSize(section) / 2, titles->height() / 2);
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, at);
}

// Replaces the text by typing, so that input masks and key handling apply, which setText() would
// bypass. The first key overwrites the selection; an empty text sends no key and leaves the old
// content in place.
void retype(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

} // namespace

// The private slots are found and run by Qt Test through the meta-object, and a slot ending in
// _data supplies the rows for the slot of the same name. As the class is declared in a .cpp file,
// its moc output has to be included at the end.
class ExampleWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void typingInASearchBoxMovesTheCurrentRow_data();
    void typingInASearchBoxMovesTheCurrentRow();
    void searchClearsTheOtherBoxes();
    void searchBoxesStayUnderTheirColumns();
    void titleClicksSortAndShowTheDirection();
    void insertTypePostShowsTheRowInItsPlace();
    void cancelRestoresTheOldValues();
    void boundControlsFollowScrolling();
    void navigatorStepsAndCallbacks();
    void failedPostKeepsTheInsert();
    void refusalInTheUserInputIsReported_data();
    void refusalInTheUserInputIsReported();

private:
    // Has no parent, so the test object owns it: init() creates it, cleanup() deletes it, and it
    // is valid only between the two.
    ExampleWindow *w = nullptr;
};

void ExampleWindowTest::init()
{
    w = new ExampleWindow;
    w->show();
    // A widget gets keyboard focus only in an active window, and the tests depend on setFocus().
    // If activation fails here, Qt Test skips the test function instead of letting it fail in
    // confusing ways.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// Runs after each test function and data row, also after a failed one, so an insert or edit left
// pending disappears together with its window.
void ExampleWindowTest::cleanup()
{
    delete w;
    w = nullptr;
}

void ExampleWindowTest::typingInASearchBoxMovesTheCurrentRow_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("index");

    // Each row names the box, the keys typed, the record that must become current and the index
    // that must be active. The lower-case "ho" must still find Holly.
    QTest::newRow("name, another case") << "NAME" << "ho" << "Holly" << "X1NAME";
    QTest::newRow("name, letter by letter") << "NAME" << "Bi" << "Birch" << "X1NAME";
    // No name sorts after "Zz", so the search stops at the last record, Yew, instead of finding
    // nothing.
    QTest::newRow("name beyond the last goes to the nearest") << "NAME" << "Zz" << "Yew" << "X1NAME";
    // "Cf" sorts after Cedar and before Cherry, and the search takes the following record.
    QTest::newRow("name between two goes to the next") << "NAME" << "Cf" << "Cherry" << "X1NAME";
    // The search runs on each key: "1" alone matches Aspen's code, and the second digit has to
    // move on to Oak.
    QTest::newRow("code") << "CODE" << "12" << "Oak" << "X1CODE";
    QTest::newRow("code not present goes to the next") << "CODE" << "0" << "Aspen" << "X1CODE";
    // Several records may share a category; the one expected is Box, which has code 2.
    QTest::newRow("category") << "CATEGORY" << "shr" << "Box" << "X1CATEGORY";
    QTest::newRow("price") << "PRICE" << "35" << "Oak" << "X1PRICE";
}

void ExampleWindowTest::typingInASearchBoxMovesTheCurrentRow()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, name);
    QFETCH(QString, index);

    DBSearchEdit *box = w->searchBar->search(field);
    QVERIFY(box && box->isVisible());
    box->setFocus();
    QTest::keyClicks(box, typed);
    // Typing in a box also switches the dataset to the index of that box's field, since the search
    // needs the records in that order.
    QCOMPARE(w->dataSet().indexName(), index);
    QCOMPARE(current(*w, "NAME"), name);
    // The grid's row is compared with the dataset's position in the current view, which shows that
    // the selection followed both the re-sort and the move.
    QCOMPARE(w->grid->currentIndex().row(), w->dataSet().viewRow());
    QCOMPARE(w->nameEdit->text(), name);
}

void ExampleWindowTest::searchClearsTheOtherBoxes()
{
    DBSearchEdit *code = w->searchBar->search(QStringLiteral("CODE"));
    DBSearchEdit *name = w->searchBar->search(QStringLiteral("NAME"));
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("5a"));   // the mask takes digits only
    QCOMPARE(code->text(), QStringLiteral("5"));
    QCOMPARE(current(*w, "NAME"), QStringLiteral("Maple"));
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("L"));
    // The first key in one box empties the others, so the text on display belongs to the search
    // that positioned the record.
    QCOMPARE(code->text(), QString());
    QCOMPARE(name->text(), QStringLiteral("L"));
    QCOMPARE(current(*w, "NAME"), QStringLiteral("Larch"));

    DBSearchEdit::clearAll(w);
    QCOMPARE(name->text(), QString());
}

void ExampleWindowTest::searchBoxesStayUnderTheirColumns()
{
    DBGrid *grid = w->grid;
    // Box and grid viewport have different parents, so both are mapped to the window before
    // subtracting. The result can be compared directly with columnViewportPosition().
    auto boxLeftInGrid = [&](const char *field) {
        DBSearchEdit *box = w->searchBar->search(QString::fromLatin1(field));
        return box->mapTo(w, QPoint(0, 0)).x() - grid->viewport()->mapTo(w, QPoint(0, 0)).x();
    };
    const int nameColumn = grid->columnOfField(QStringLiteral("NAME"));
    QCOMPARE(boxLeftInGrid("NAME"), grid->columnViewportPosition(nameColumn));
    // The box is one pixel narrower than its column, which leaves the grid line free.
    QCOMPARE(w->searchBar->search(QStringLiteral("NAME"))->width(), grid->columnWidth(nameColumn) - 1);

    // Widening the first column pushes the later ones right. No events are processed before the
    // next check, so the boxes have to move within this call.
    grid->setColumnWidth(0, grid->columnWidth(0) + 40);
    QCOMPARE(boxLeftInGrid("NAME"), grid->columnViewportPosition(nameColumn));
    // A narrow grid scrolls sideways; the boxes go with their columns.
    w->resize(360, w->height());
    // Lets the resize and the layout work it triggers finish. Before that the scroll bar's maximum
    // could still be the one for the wide window.
    QTest::qWait(20);
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    const int priceColumn = grid->columnOfField(QStringLiteral("PRICE"));
    DBSearchEdit *price = w->searchBar->search(QStringLiteral("PRICE"));
    QVERIFY(price->isVisible());
    // Whether the column's start is still in view depends on the font's
    // widths; a box of a column partly out of view is cut at the grid's edge.
    const int priceLeft = grid->columnViewportPosition(priceColumn);
    QCOMPARE(boxLeftInGrid("PRICE"), qMax(priceLeft, 0));
    // Scrolled fully right, the column's right edge is in view, so the cut may change the box's
    // left edge but not its right one. With a column 80 wide starting at -5, the box starts at 0
    // and is 74 wide: 0 + 74 = -5 + 80 - 1.
    QCOMPARE(boxLeftInGrid("PRICE") + price->width(), priceLeft + grid->columnWidth(priceColumn) - 1);
    QVERIFY(!w->searchBar->search(QStringLiteral("CODE"))->isVisible());
}

void ExampleWindowTest::titleClicksSortAndShowTheDirection()
{
    // The title images checked here are 0 for ascending, 2 for descending, and -1 for a column
    // that is not the sort column.
    QCOMPARE(w->grid->titleImage(QStringLiteral("CODE")), 0);
    clickTitle(*w, "NAME");
    QCOMPARE(w->titleClicks, QStringList{QStringLiteral("NAME")});
    QCOMPARE(w->dataSet().indexName(), QStringLiteral("X1NAME"));
    QCOMPARE(w->grid->titleImage(QStringLiteral("NAME")), 0);
    QCOMPARE(w->grid->titleImage(QStringLiteral("CODE")), -1);
    QCOMPARE(w->grid->model()->index(0, w->grid->columnOfField(QStringLiteral("NAME"))).data().toString(),
             QStringLiteral("Alder"));

    // A second click on the sorted column reverses it, which shows in the index name as -1 in
    // place of 1.
    clickTitle(*w, "NAME");
    QCOMPARE(w->dataSet().indexName(), QStringLiteral("X-1NAME"));
    QCOMPARE(w->grid->titleImage(QStringLiteral("NAME")), 2);
    QCOMPARE(w->grid->model()->index(0, w->grid->columnOfField(QStringLiteral("NAME"))).data().toString(),
             QStringLiteral("Yew"));

    // Another column keeps the direction.
    clickTitle(*w, "PRICE");
    QCOMPARE(w->dataSet().indexName(), QStringLiteral("X-1PRICE"));
    QCOMPARE(w->grid->titleImage(QStringLiteral("PRICE")), 2);
    QCOMPARE(w->grid->titleImage(QStringLiteral("NAME")), -1);
    QCOMPARE(w->grid->model()->index(0, w->grid->columnOfField(QStringLiteral("NAME"))).data().toString(),
             QStringLiteral("Oak"));

    // While editing the mark is the next image and the titles are white.
    clickButton(*w, DBNavigator::Edit);
    // The edit mark is the browsing image plus one, here 2 + 1 for descending, so the direction
    // stays readable while editing.
    QCOMPARE(w->grid->titleImage(QStringLiteral("PRICE")), 3);
    QCOMPARE(w->grid->model()->headerData(0, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(),
             QColor(Qt::white));
    clickButton(*w, DBNavigator::Cancel);
    QCOMPARE(w->grid->titleImage(QStringLiteral("PRICE")), 2);
}

void ExampleWindowTest::insertTypePostShowsTheRowInItsPlace()
{
    // Sorting by name first gives the new record a predictable place: after the post it must move
    // to where "Fig" belongs.
    w->sortBy(QStringLiteral("NAME"));
    clickButton(*w, DBNavigator::Insert);
    QCOMPARE(w->dataSet().state(), dataset::dsInsert);
    // The pending insert already takes a grid row, 20 + 1, before anything is posted.
    QCOMPARE(w->grid->model()->rowCount(), 21);
    QCOMPARE(w->statusBar->panelText(QStringLiteral("Panel_Status_SecondaryText")),
             QStringLiteral("Database INSERT mode"));
    QVERIFY(!w->navigator->isButtonVisible(DBNavigator::Insert));
    QVERIFY(w->navigator->isButtonVisible(DBNavigator::Post));
    QCOMPARE(w->nameEdit->text(), QString());

    retype(w->codeEdit, QStringLiteral("21"));
    retype(w->nameEdit, QStringLiteral("Fig"));
    retype(w->priceEdit, QStringLiteral("4.5"));
    w->categoryCombo->setFocus();
    // The new record has no category yet, so one step down picks the first entry, which the grid
    // must later show as Broadleaf.
    QTest::keyClick(w->categoryCombo, Qt::Key_Down);
    clickButton(*w, DBNavigator::Post);

    QCOMPARE(w->dataSet().state(), dataset::dsBrowse);
    QCOMPARE(w->dataSet().recordCount(), 21);
    QCOMPARE(w->statusBar->panelText(QStringLiteral("Panel_Status_SecondaryText")),
             QStringLiteral("Database BROWSE mode"));
    // Alder Ash Aspen Beech Birch Box Cedar Cherry Elm | Fig | Fir ...
    const int row = w->grid->currentIndex().row();
    // Nine names sort before Fig, so its zero-based row is 9. The selection has to follow the
    // record there instead of staying on the row where it was typed.
    QCOMPARE(row, 9);
    const QAbstractItemModel *model = w->grid->model();
    QCOMPARE(model->index(row, w->grid->columnOfField(QStringLiteral("NAME"))).data().toString(),
             QStringLiteral("Fig"));
    // Typed as 4.5 and shown as 4.50: the grid displays the formatted field value, not the text
    // that was entered.
    QCOMPARE(model->index(row, w->grid->columnOfField(QStringLiteral("PRICE"))).data().toString(),
             QStringLiteral("4.50"));
    QCOMPARE(model->index(row, w->grid->columnOfField(QStringLiteral("CATEGORY"))).data().toString(),
             QStringLiteral("Broadleaf"));
    QCOMPARE(model->index(row + 1, w->grid->columnOfField(QStringLiteral("NAME"))).data().toString(),
             QStringLiteral("Fir"));
}

void ExampleWindowTest::cancelRestoresTheOldValues()
{
    w->dataSet().locate(QStringLiteral("NAME"), QStringLiteral("Hazel"));
    clickButton(*w, DBNavigator::Edit);
    retype(w->nameEdit, QStringLiteral("Hornbeam"));
    retype(w->priceEdit, QStringLiteral("99"));
    // Aims at the indicator near the left edge. The widget can be wider than its indicator and
    // label, and a click in its middle could then miss both.
    QTest::mouseClick(w->activeCheck, Qt::LeftButton, {}, QPoint(7, w->activeCheck->height() / 2));
    // The click reaches the field before any post, so the Cancel that follows has a real change to
    // undo.
    QCOMPARE(current(*w, "ACTIVE"), QStringLiteral("0"));
    clickButton(*w, DBNavigator::Cancel);

    QCOMPARE(w->dataSet().state(), dataset::dsBrowse);
    QCOMPARE(w->nameEdit->text(), QStringLiteral("Hazel"));
    QCOMPARE(w->priceEdit->text(), QStringLiteral("7.25"));
    QCOMPARE(w->activeCheck->checkState(), Qt::Checked);
    QCOMPARE(current(*w, "NAME"), QStringLiteral("Hazel"));
    const QModelIndex cell = w->grid->currentIndex().siblingAtColumn(w->grid->columnOfField(QStringLiteral("NAME")));
    QCOMPARE(cell.data().toString(), QStringLiteral("Hazel"));
}

void ExampleWindowTest::boundControlsFollowScrolling()
{
    // Code order: 1 Aspen, 2 Box, 3 Elm.
    QCOMPARE(w->nameEdit->text(), QStringLiteral("Aspen"));
    // On the first record there is nothing to step back to, so Prior is disabled; Next is likewise
    // disabled on the last record below.
    QVERIFY(!w->navigator->isButtonEnabled(DBNavigator::Prior));
    clickButton(*w, DBNavigator::Next);
    QCOMPARE(w->nameEdit->text(), QStringLiteral("Box"));
    QCOMPARE(w->codeEdit->text(), QStringLiteral("2"));
    QCOMPARE(w->categoryCombo->currentText(), QStringLiteral("Shrub"));
    QCOMPARE(w->sizeGroup->itemIndex(), 0);
    QCOMPARE(w->plantedEdit->date(), QDate(2023, 4, 5));
    QCOMPARE(w->grid->currentIndex().row(), 1);
    clickButton(*w, DBNavigator::Next);
    QCOMPARE(w->nameEdit->text(), QStringLiteral("Elm"));
    clickButton(*w, DBNavigator::Prior);
    QCOMPARE(w->nameEdit->text(), QStringLiteral("Box"));
    clickButton(*w, DBNavigator::Last);
    QCOMPARE(w->nameEdit->text(), QStringLiteral("Yew"));
    QVERIFY(!w->navigator->isButtonEnabled(DBNavigator::Next));
    QCOMPARE(w->grid->currentIndex().row(), 19);
}

// Follows the order beforeAction, confirm, the action itself, afterAction, onClick, and what is
// left out when a step refuses. The callbacks refer to locals of this function while the window
// lives until cleanup(), so no button may be clicked after the test returns.
void ExampleWindowTest::navigatorStepsAndCallbacks()
{
    QStringList steps;
    w->navigator->beforeAction = [&](DBNavigator::Button b) {
        steps << QStringLiteral("before ") + DBNavigator::hint(b);
        // Abort() stops the action silently: the dataset stays in browse mode and no error comes
        // out of the click.
        if (b == DBNavigator::Edit)
            core::Abort();
    };
    w->navigator->afterAction = [&](DBNavigator::Button b) { steps << QStringLiteral("after ") + DBNavigator::hint(b); };
    w->navigator->onClick = [&](DBNavigator::Button b) { steps << QStringLiteral("click ") + DBNavigator::hint(b); };
    bool answer = false;
    w->navigator->confirm = [&](QWidget *, const QString &question) {
        steps << question;
        return answer;
    };

    clickButton(*w, DBNavigator::Edit);
    QCOMPARE(w->dataSet().state(), dataset::dsBrowse);
    clickButton(*w, DBNavigator::Delete);
    QCOMPARE(w->dataSet().recordCount(), 20);
    // The confirm callback holds answer by reference, so changing it here turns the next question
    // into a yes.
    answer = true;
    clickButton(*w, DBNavigator::Delete);
    QCOMPARE(w->dataSet().recordCount(), 19);
    QCOMPARE(w->grid->model()->rowCount(), 19);
    // Aspen, the first record, was deleted, and the record after it became current.
    QCOMPARE(w->nameEdit->text(), QStringLiteral("Box"));
    // afterAction follows every click, also the aborted and the declined
    // ones; onClick only the one that was carried out.
    QCOMPARE(steps, (QStringList{"before Edit record", "after Edit record", "before Delete record", "Delete record?",
                                 "after Delete record", "before Delete record", "Delete record?",
                                 "after Delete record", "click Delete record"}));

    // Without the confirmation option nothing is asked.
    steps.clear();
    w->navigator->setConfirmDelete(false);
    clickButton(*w, DBNavigator::Delete);
    QCOMPARE(w->dataSet().recordCount(), 18);
    QCOMPARE(steps, (QStringList{"before Delete record", "after Delete record", "click Delete record"}));

    // The window's own say disables a button the dataset would allow.
    w->navigator->setButtonEnabled(DBNavigator::Insert, false);
    QVERIFY(!w->navigator->isButtonEnabled(DBNavigator::Insert));
}

void ExampleWindowTest::failedPostKeepsTheInsert()
{
    clickButton(*w, DBNavigator::Insert);
    retype(w->codeEdit, QStringLiteral("7"));   // Alder's code: the unique index refuses it
    retype(w->nameEdit, QStringLiteral("Again"));
    QStringList steps;
    w->navigator->afterAction = [&](DBNavigator::Button b) { steps << QStringLiteral("after ") + DBNavigator::hint(b); };
    w->navigator->onClick = [&](DBNavigator::Button b) { steps << QStringLiteral("click ") + DBNavigator::hint(b); };
    try {
        // Called directly, not through a mouse click, so that the exception reaches this test; one
        // raised by real input is reported instead, as refusalInTheUserInputIsReported() checks.
        w->navigator->click(DBNavigator::Post);
        QFAIL("the post of a duplicate key went through");
    } catch (const core::Exception &e) {
        QVERIFY(e.message().contains(QStringLiteral("Key violation")));
    }
    // afterAction runs even though the post threw, whereas onClick does not. The callbacks were
    // set after the Insert click, so that click is missing from the list.
    QCOMPARE(steps, QStringList{"after Post edit"});
    QCOMPARE(w->dataSet().state(), dataset::dsInsert);
    QCOMPARE(w->nameEdit->text(), QStringLiteral("Again"));
    QCOMPARE(w->grid->model()->rowCount(), 21);
}

void ExampleWindowTest::refusalInTheUserInputIsReported_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("message");

    // Alder's code, 7, is refused by the unique index when posted.
    QTest::newRow("Post clicked") << "post" << "Key violation";
    QTest::newRow("another row clicked") << "row" << "Key violation";
    QTest::newRow("Enter in a date") << "enter" << "'31/04/2026' is not a valid date for field 'Planted'";
}

// What the user's click or key starts and the data refuses is reported
// once, and never unwinds through the event dispatch; the entry stays for
// correcting, and once corrected the post goes through.
void ExampleWindowTest::refusalInTheUserInputIsReported()
{
    QFETCH(QString, way);
    QFETCH(QString, message);

    // Has to exist before the first click, so that it collects whatever the input handling
    // reports.
    testsupport::ReportedErrors reported;
    clickButton(*w, DBNavigator::Insert);
    retype(w->nameEdit, QStringLiteral("Again"));
    // The date case uses the free code 21, so that the date is the only thing refused; the other
    // two cases use the taken code 7.
    retype(w->codeEdit, way == QLatin1String("enter") ? QStringLiteral("21") : QStringLiteral("7"));
    if (way == QLatin1String("post")) {
        clickButton(*w, DBNavigator::Post);
    } else if (way == QLatin1String("row")) {
        // Clicking another row makes the grid post the pending insert first. The target lies two
        // rows down, so it cannot be the insert's own row.
        const QModelIndex other = w->grid->model()->index(w->dataSet().viewRow() + 2, 1);
        QTest::mouseClick(w->grid->viewport(), Qt::LeftButton, {}, w->grid->visualRect(other).center());
    } else {
        w->plantedEdit->setFocus();
        // April has 30 days, so the text is complete but not a date. Return makes the control take
        // it over, and the refused text must stay for correcting.
        QTest::keyClicks(w->plantedEdit, QStringLiteral("31/04/2026"));
        QTest::keyClick(w->plantedEdit, Qt::Key_Return);
        QCOMPARE(w->plantedEdit->text(), QStringLiteral("31/04/2026"));
    }
    // Checked before constFirst(), which must not be called on an empty list.
    QCOMPARE(reported.messages().size(), 1);
    QVERIFY2(reported.messages().constFirst().contains(message), qPrintable(reported.messages().constFirst()));
    QCOMPARE(w->dataSet().state(), dataset::dsInsert);
    QCOMPARE(w->nameEdit->text(), QStringLiteral("Again"));
    // After the refused row click the selection has to be back on the pending insert, or grid and
    // dataset would point at different records.
    QCOMPARE(w->grid->currentIndex().row(), w->dataSet().viewRow());

    if (way == QLatin1String("enter")) {
        QTest::keyClick(w->plantedEdit, Qt::Key_Escape);   // gives the date up
    } else {
        QCOMPARE(w->codeEdit->text(), QStringLiteral("7"));
        retype(w->codeEdit, QStringLiteral("21"));
    }
    clickButton(*w, DBNavigator::Post);
    // Still one message: the corrected post must neither fail again nor repeat the earlier report.
    QCOMPARE(reported.messages().size(), 1);
    QCOMPARE(w->dataSet().state(), dataset::dsBrowse);
    QCOMPARE(current(*w, "CODE"), QStringLiteral("21"));
    QCOMPARE(w->grid->model()->rowCount(), 21);
}

// Lets a shared runner start this suite along with others. The result is that of qExec(), zero
// when nothing failed.
int runExampleWindowTests(int argc, char **argv)
{
    ExampleWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_examplewindow.moc"
