/*
 * Measures whether a window's texts and grids fit the space they have. HiddenContent() finds the
 * grids, tab bars and status bars and passes each to its checker, which appends one sentence per
 * fault to a shared list. The checkers compare the pixels a text needs, from font metrics plus
 * margins, with the pixels it got; an exact fit passes. Nothing is resized here, so the window
 * must have its final layout before the call.
 */
#pragma once

#include "platform/dataset/field.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/statusbar.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QTabBar>

// What a window keeps from its user's eyes: grid titles and values cut
// short, grids reaching past their box, columns beyond the right edge with
// no scroll bar to reach them, tabs and status panels whose text is cut.
// Measured with the window's own fonts and style, as the user sees it.
namespace testsupport {

namespace visiblecontent {

// Falls back to the class name, so a fault still identifies a widget that has no object name.
inline QString NameOf(const QWidget &w)
{
    return w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName();
}

// A widget lies inside each of its parents up to the window.
inline void CheckInsideParents(QWidget &window, QWidget &widget, QStringList &faults)
{
    // Each level is compared with its direct parent only, so a grid that fits its panel is still
    // reported through the panel when that one sticks out further up. A widget at x 90, 20 wide,
    // in a parent 100 wide ends at 110 and is a fault.
    for (QWidget *w = &widget; w != &window && w->parentWidget(); w = w->parentWidget()) {
        const QRect inParent(w->mapTo(w->parentWidget(), QPoint(0, 0)), w->size());
        if (!w->parentWidget()->rect().contains(inParent))
            faults << QStringLiteral("%1: %2 at %3,%4 %5x%6 reaches out of %7 (%8x%9)")
                          .arg(NameOf(window), NameOf(*w))
                          .arg(inParent.x())
                          .arg(inParent.y())
                          .arg(inParent.width())
                          .arg(inParent.height())
                          .arg(NameOf(*w->parentWidget()))
                          .arg(w->parentWidget()->width())
                          .arg(w->parentWidget()->height());
    }
}

inline void CheckGrid(QWidget &window, widgets::DBGrid &grid, QStringList &faults)
{
    const QString name = NameOf(window) + QStringLiteral(": ") + NameOf(grid);
    CheckInsideParents(window, grid, faults);
    const QHeaderView *header = grid.horizontalHeader();
    const QFontMetrics titles(header->font());
    const QFontMetrics cells(grid.font());
    const int titleMargin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // Qt's item views inset cell text by the focus frame margin plus one pixel on each side;
    // without the extra pixel the need would come out two pixels short.
    const int cellMargin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
    // The columns that stay in sight while the others scroll, when shown.
    const auto *fixed = grid.findChild<QWidget *>(QStringLiteral("FixedColumns"));
    // isVisibleTo() asks whether the widget would show if the window did, so the answer does not
    // depend on the window being on screen. A width of 0 turns off the room check in the loop.
    const int fixedWidth = fixed && fixed->isVisibleTo(&window) ? fixed->width() : 0;
    int columnsWidth = 0;
    for (int c = 0; c < grid.model()->columnCount(); ++c) {
        const dataset::Field *field = grid.columnField(c);
        if (!field || grid.isColumnHidden(c))
            continue;
        const int width = header->sectionSize(c);
        columnsWidth += width;
        // Beside the columns that stay, another can only be seen whole when
        // the room there holds it.
        const int room = grid.viewport()->width() - fixedWidth;
        // Columns before fixedColumns() are exempt, being the ones that stay. With a viewport of
        // 300 and fixed columns of 120 the room is 180: a scrolling column of 200 is a fault, one
        // of 180 is not.
        if (fixedWidth > 0 && c >= grid.fixedColumns() && width > room)
            faults << QStringLiteral("%1: column \"%2\" of %3 pixels can never be seen whole in %4")
                          .arg(name, field->displayLabel())
                          .arg(width)
                          .arg(room);
        if (grid.showTitles()) {
            int need = titles.horizontalAdvance(field->displayLabel()) + 2 * titleMargin;
            // A title with an icon needs the icon's width and one more margin: a text of 60 with
            // margins of 4 and an icon of 16 needs 60 + 8 + 16 + 4 = 88.
            if (!grid.model()->headerData(c, Qt::Horizontal, Qt::DecorationRole).isNull())
                need += header->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, header) + titleMargin;
            if (width < need)
                faults << QStringLiteral("%1: title \"%2\" needs %3 pixels, has %4")
                              .arg(name, field->displayLabel())
                              .arg(need)
                              .arg(width);
        }
        // A row of zeros as long as the field's display width stands for the value, so the result
        // does not depend on the rows loaded. Six characters of 7 pixels with a cell margin of 3
        // need 42 + 6 = 48.
        const QString value(field->displayWidth(), QLatin1Char('0'));
        const int need = cells.horizontalAdvance(value) + 2 * cellMargin;
        if (width < need)
            faults << QStringLiteral("%1: a value of %2 characters in \"%3\" needs %4 pixels, has %5")
                          .arg(name)
                          .arg(field->displayWidth())
                          .arg(field->displayLabel())
                          .arg(need)
                          .arg(width);
    }
    // Columns wider than the viewport are acceptable as long as the user can scroll to them, so
    // only the missing scroll bar makes this a fault.
    if (columnsWidth > grid.viewport()->width() && !grid.horizontalScrollBar()->isVisibleTo(&window))
        faults << QStringLiteral("%1: columns of %2 pixels in %3 and no scroll bar")
                      .arg(name)
                      .arg(columnsWidth)
                      .arg(grid.viewport()->width());
}

inline void CheckTabs(QWidget &window, QTabBar &bar, QStringList &faults)
{
    const QFontMetrics metrics(bar.font());
    // This metric is the padding of the whole tab, so it is added once, unlike the grid margins,
    // which count per side.
    const int space = bar.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &bar);
    for (int i = 0; i < bar.count(); ++i) {
        // The ampersand marks the shortcut letter and is not drawn, so it must not add to the
        // measured width.
        const QString text = bar.tabText(i).remove(QLatin1Char('&'));
        const int need = metrics.horizontalAdvance(text) + space;
        if (bar.tabRect(i).width() < need)
            faults << QStringLiteral("%1: tab \"%2\" needs %3 pixels, has %4")
                          .arg(NameOf(window), text)
                          .arg(need)
                          .arg(bar.tabRect(i).width());
    }
}

inline void CheckStatusPanels(QWidget &window, widgets::StatusBar &bar, QStringList &faults)
{
    for (const QString &panel : bar.panelNames()) {
        const QLabel *label = bar.panel(panel);
        if (!label || label->text().isEmpty())
            continue;
        // QLabel reports an indent of -1 when none is set, which would otherwise take two pixels
        // off the need. An indent of 4 adds 8.
        const int need = label->fontMetrics().horizontalAdvance(label->text()) + 2 * qMax(0, label->indent());
        if (label->contentsRect().width() < need)
            faults << QStringLiteral("%1: status panel %2 \"%3\" needs %4 pixels, has %5")
                          .arg(NameOf(window), panel, label->text())
                          .arg(need)
                          .arg(label->contentsRect().width());
    }
}

} // namespace visiblecontent

// Every fault of the kinds above in the window's visible grids, tab bars
// and status bars; empty when all can be read.
inline QStringList HiddenContent(QWidget &window)
{
    QStringList faults;
    // Grids on a tab page that is not current are not visible to the window and are passed over,
    // so a caller has to select each page and call again to cover them. The model is tested here
    // because CheckGrid() uses it unchecked.
    for (widgets::DBGrid *grid : window.findChildren<widgets::DBGrid *>())
        if (grid->isVisibleTo(&window) && grid->model())
            visiblecontent::CheckGrid(window, *grid, faults);
    for (QTabBar *bar : window.findChildren<QTabBar *>())
        if (bar->isVisibleTo(&window))
            visiblecontent::CheckTabs(window, *bar, faults);
    for (widgets::StatusBar *bar : window.findChildren<widgets::StatusBar *>())
        if (bar->isVisibleTo(&window))
            visiblecontent::CheckStatusPanels(window, *bar, faults);
    return faults;
}

} // namespace testsupport
