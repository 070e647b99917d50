/*
 * Sizes a grid to its columns, or its columns to the grid. AlterGridWidth measures a grid once and
 * stores the natural width as a property on it; CentreGridIn starts from that property whenever
 * the room changes, so it has an effect only after the first. FitGridColumns works the other way,
 * narrowing columns to the grid's present width, and KeepGridColumnsFitted repeats it when the
 * vertical header changes. The sums themselves are left to the gridwidth functions.
 */
#include "ui/windows/altergrid.h"

#include "diagnostics/traceroutine.h"
#include "platform/dataset/field.h"
#include "platform/widgets/dbgrid.h"
#include "ui/gridwidth.h"

#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>

namespace {

const char *const NaturalWidthProperty = "NaturalWidth";

} // namespace

void AlterGridWidth(widgets::DBGrid &grid, bool centre, int centringWidth)
{
    diagnostics::TraceRoutine t(QStringLiteral("AlterGridWidth ") + grid.objectName());
    // A non-zero Tag marks the grid as done, so a second call changes nothing, even with another
    // centring width.
    if (grid.property("Tag").toInt() != 0)
        return;
    grid.setProperty("Tag", 1);

    GridWidthInput input;
    input.BordersWithoutBar = 2 * grid.frameWidth();
    // With the bar switched off both border values are equal, which makes GridWidthFor add its
    // fixed slack instead.
    input.BordersWithBar = input.BordersWithoutBar
        + (grid.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0 : grid.verticalScrollBar()->sizeHint().width());
    input.Indicator = grid.showIndicator();
    input.IndicatorWidth = grid.verticalHeader()->sizeHint().width();
    const int columns = grid.model() ? grid.model()->columnCount() : 0;
    for (int c = 0; c < columns; ++c)
        input.ColumnWidths.append(grid.columnWidth(c));
    const int natural = GridWidthFor(input);
    // Stored before fitting, so a grid squeezed into a narrow room can regain its full width in a
    // wider one.
    grid.setProperty(NaturalWidthProperty, natural);
    if (!centre) {
        grid.resize(natural, grid.height());
        return;
    }
    // A grid wider than the room it is centred in keeps inside it and
    // scrolls sideways with its scroll bar.
    const int width = FittedGridWidth(natural, centringWidth);
    grid.resize(width, grid.height());
    grid.move(CentredGridLeft(centringWidth, width), grid.y());
}

void CentreGridIn(widgets::DBGrid &grid, int centringWidth)
{
    const QVariant natural = grid.property(NaturalWidthProperty);
    if (!natural.isValid())
        return;
    const int width = FittedGridWidth(natural.toInt(), centringWidth);
    grid.setGeometry(CentredGridLeft(centringWidth, width), grid.y(), width, grid.height());
}

void FitGridColumns(widgets::DBGrid &grid)
{
    const int columns = grid.model() ? grid.model()->columnCount() : 0;
    // The scroll bar's width is set aside even while the bar is hidden, so the columns still fit
    // when it appears.
    const int room = grid.width() - 2 * grid.frameWidth()
        - (grid.showIndicator() ? grid.verticalHeader()->width() : 0)
        - grid.verticalScrollBar()->sizeHint().width();
    QVector<int> widths, floors;
    for (int c = 0; c < columns; ++c) {
        widths.append(grid.columnWidth(c));
        const dataset::Field *field = grid.columnField(c);
        // A column already narrower than its field's width has its present width as floor, and one
        // without a field cannot shrink at all.
        floors.append(field ? std::min(widths.last(), grid.columnWidthFor(*field)) : widths.last());
    }
    if (room <= 0)
        return;
    const QVector<int> fitted = ShrunkColumnWidths(widths, floors, room);
    // Columns are only ever narrowed here; once they fit, a further pass sets nothing.
    for (int c = 0; c < columns; ++c)
        if (fitted.at(c) != widths.at(c))
            grid.setColumnWidth(c, fitted.at(c));
}

void KeepGridColumnsFitted(widgets::DBGrid &grid)
{
    FitGridColumns(grid);
    // The header's width is part of the room, so a change in it calls for another fit. With the
    // grid as context object the connection ends with it, and the captured reference is not used
    // afterwards.
    QObject::connect(grid.verticalHeader(), &QHeaderView::geometriesChanged, &grid,
                     [&grid] { FitGridColumns(grid); });
}
