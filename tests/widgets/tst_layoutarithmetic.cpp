/*
 * Checks the pure arithmetic behind the widgets, without creating any: where search boxes go, how
 * status panels share a width, and which row a click means once a pending edit has ended. Each
 * test is a table of inputs and expected numbers, fed to one function that depends on its
 * arguments alone. A change to a layout rule therefore shows up here as a wrong number,
 * independent of fonts and screen.
 */
#include "widgetstests.h"

#include "platform/widgets/dbgrid.h"
#include "platform/widgets/searchboxlayout.h"
#include "platform/widgets/statusbar.h"

#include <QtTest>

using widgets::SearchBoxColumns;
using widgets::SearchBoxPlace;
using widgets::StatusBar;

// Lets addColumn() and QFETCH carry these types in a QVariant. The declarations must stand at
// global scope and before the first use.
Q_DECLARE_METATYPE(SearchBoxColumns)
Q_DECLARE_METATYPE(QVector<SearchBoxPlace>)
Q_DECLARE_METATYPE(QVector<StatusBar::PanelWidth>)

class LayoutArithmeticTest : public QObject {
    Q_OBJECT
private slots:
    void searchBoxes_data();
    void searchBoxes();
    void statusPanels_data();
    void statusPanels();
    void rowAfterPendingEdit_data();
    void rowAfterPendingEdit();
};

namespace {

// Builds the input by field name, so that a table row fits on one line. Boxes are cut to the span
// from clipLeft to clipRight, and scroll moves the columns left.
SearchBoxColumns columns(int origin, QVector<int> widths, int separation, int scroll, int clipLeft, int clipRight)
{
    SearchBoxColumns c;
    c.origin = origin;
    c.widths = widths;
    c.separation = separation;
    c.scroll = scroll;
    c.clipLeft = clipLeft;
    c.clipRight = clipRight;
    return c;
}

} // namespace

void LayoutArithmeticTest::searchBoxes_data()
{
    QTest::addColumn<SearchBoxColumns>("input");
    QTest::addColumn<QVector<SearchBoxPlace>>("expected");

    // Box k at origin + w0 + ... + w(k-1) + 2k, one pixel narrower than its column.
    QTest::newRow("two-pixel separation")
        << columns(10, {50, 30, 40}, 2, 0, 10, 1000)
        << QVector<SearchBoxPlace>{{10, 49, true}, {62, 29, true}, {94, 39, true}};
    // With the grid line counted in the column width there is no separation to add: the second box
    // starts at 18 + 60 = 78.
    QTest::newRow("columns that include their grid line")
        << columns(18, {60, 80}, 0, 0, 18, 500) << QVector<SearchBoxPlace>{{18, 59, true}, {78, 79, true}};
    // The first box would end at 18 - 70 + 59 = 7, left of the clip edge 18, so it is hidden. The
    // second would span 8 to 87 and is cut to start at 18, leaving 69 pixels.
    QTest::newRow("scrolled: first column out of view, second cut at the left")
        << columns(18, {60, 80, 50}, 0, 70, 18, 138)
        << QVector<SearchBoxPlace>{{0, 0, false}, {18, 69, true}, {88, 49, true}};
    // The second box would reach 199 and is cut at 150, which leaves 50; the third would start at
    // 200 and is hidden.
    QTest::newRow("cut at the right edge")
        << columns(0, {100, 100, 100}, 0, 0, 0, 150)
        << QVector<SearchBoxPlace>{{0, 99, true}, {100, 50, true}, {0, 0, false}};
    QTest::newRow("a column of one pixel has no box") << columns(0, {1}, 0, 0, 0, 100)
                                                       << QVector<SearchBoxPlace>{{0, 0, false}};
}

void LayoutArithmeticTest::searchBoxes()
{
    QFETCH(SearchBoxColumns, input);
    QFETCH(QVector<SearchBoxPlace>, expected);
    const QVector<SearchBoxPlace> places = widgets::searchBoxPlaces(input);
    // Compared first, because the loop uses the index of one list for the other.
    QCOMPARE(places.size(), expected.size());
    for (int k = 0; k < places.size(); ++k) {
        QCOMPARE(places[k].visible, expected[k].visible);
        // A hidden box has no meaningful position, so its left and width are not compared.
        if (expected[k].visible) {
            QCOMPARE(places[k].left, expected[k].left);
            QCOMPARE(places[k].width, expected[k].width);
        }
    }
}

void LayoutArithmeticTest::statusPanels_data()
{
    using U = StatusBar::WidthUnit;
    QTest::addColumn<QVector<StatusBar::PanelWidth>>("widths");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("gap");
    QTest::addColumn<QVector<int>>("expected");

    // Percentages are taken from the full width, gaps included: 60 % of 790 is 474 and 20 % is
    // 158. The rest is 790 - 474 - 158 - 30 less three gaps of 2, which is 122.
    QTest::newRow("60 %, 20 %, 30 pixels and the rest")
        << QVector<StatusBar::PanelWidth>{{60, U::Percent}, {20, U::Percent}, {30, U::Pixels}, {0, U::Rest}} << 790
        << 2 << QVector<int>{474, 158, 30, 122};
    // After 100 pixels and two gaps of 1, 201 remain: 100 and 101.
    QTest::newRow("two rest panels share, the last takes the odd pixel")
        << QVector<StatusBar::PanelWidth>{{100, U::Pixels}, {0, U::Rest}, {0, U::Rest}} << 303 << 1
        << QVector<int>{100, 100, 101};
    // The first panel and the gap use 102 of 150, so the second gets 48 of the 100 it asks for.
    QTest::newRow("too narrow: cut from the right")
        << QVector<StatusBar::PanelWidth>{{100, U::Pixels}, {100, U::Pixels}} << 150 << 2 << QVector<int>{100, 48};
    // The date and time of the last panel need more than the rest leaves:
    // the widest percentage panel gives it, never below its own text.
    QTest::newRow("a text wider than the rest takes from the percentages")
        << QVector<StatusBar::PanelWidth>{{60, U::Percent, 300}, {20, U::Percent, 150}, {30, U::Pixels}, {0, U::Rest, 160}}
        << 790 << 2 << QVector<int>{436, 158, 30, 160};
    // The first panel can spare 50 - 45 = 5 and the second nothing, so the rest panel gets 5
    // although its text needs 30.
    QTest::newRow("the percentages give only what their texts spare")
        << QVector<StatusBar::PanelWidth>{{50, U::Percent, 45}, {50, U::Percent, 50}, {0, U::Rest, 30}} << 100 << 0
        << QVector<int>{45, 50, 5};
    // The second panel asks for 30 but finds 20 left, and the rest panel ends at zero, not below.
    QTest::newRow("percentages over the whole: nothing left")
        << QVector<StatusBar::PanelWidth>{{80, U::Percent}, {30, U::Percent}, {0, U::Rest}} << 100 << 0
        << QVector<int>{80, 20, 0};
}

void LayoutArithmeticTest::statusPanels()
{
    QFETCH(QVector<StatusBar::PanelWidth>, widths);
    QFETCH(int, total);
    QFETCH(int, gap);
    QFETCH(QVector<int>, expected);
    QCOMPARE(StatusBar::panelWidths(widths, total, gap), expected);
}

void LayoutArithmeticTest::rowAfterPendingEdit_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("editRow");
    QTest::addColumn<bool>("inserted");
    QTest::addColumn<int>("rowsBefore");
    QTest::addColumn<int>("rowsAfter");
    QTest::addColumn<int>("editRowAfter");
    QTest::addColumn<int>("expected");

    // One row fewer afterwards means that the insert was cancelled. The rows below it move up, 4
    // to 3, and editRowAfter plays no part.
    QTest::newRow("insert cancelled, clicked below it") << 4 << 2 << true << 6 << 5 << 2 << 3;
    QTest::newRow("insert cancelled, clicked above it") << 1 << 2 << true << 6 << 5 << 1 << 1;
    // The clicked row no longer exists, which is expressed as -1.
    QTest::newRow("insert cancelled, clicked the new row") << 2 << 2 << true << 6 << 5 << 2 << -1;
    // Taking the new row out at 2 turns 4 into 3; putting it back at 0 pushes the clicked row to 4
    // again. Posted to the end, as in the next case, it stays at 3.
    QTest::newRow("insert posted to the top") << 4 << 2 << true << 6 << 6 << 0 << 4;
    QTest::newRow("insert posted to the end") << 4 << 2 << true << 6 << 6 << 5 << 3;
    // The edited row leaves from above the clicked one and lands below it, so 3 becomes 2.
    QTest::newRow("edit posted past the clicked row") << 3 << 1 << false << 6 << 6 << 4 << 2;
    QTest::newRow("edit cancelled") << 3 << 1 << false << 6 << 6 << 1 << 3;
    // A click on the edited row itself follows that record to its new place.
    QTest::newRow("clicked the edited row, which moved") << 1 << 1 << false << 6 << 6 << 4 << 4;
}

void LayoutArithmeticTest::rowAfterPendingEdit()
{
    QFETCH(int, row);
    QFETCH(int, editRow);
    QFETCH(bool, inserted);
    QFETCH(int, rowsBefore);
    QFETCH(int, rowsAfter);
    QFETCH(int, editRowAfter);
    QFETCH(int, expected);
    QCOMPARE(widgets::DBGrid::rowAfterPendingEdit(row, editRow, inserted, rowsBefore, rowsAfter, editRowAfter),
             expected);
}

// Like the other suites' entry points, returns the result of qExec(), so the caller can combine
// them.
int runLayoutArithmeticTests(int argc, char **argv)
{
    LayoutArithmeticTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_layoutarithmetic.moc"
