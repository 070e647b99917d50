#include "ui/windows/altergrid.h"

#include "diagnostics/traceroutine.h"
#include "platform/widgets/dbgrid.h"
#include "ui/gridwidth.h"

#include <QHeaderView>
#include <QScrollBar>

void AlterGridWidth(widgets::DBGrid &grid, bool centre, int centringWidth)
{
    diagnostics::TraceRoutine t(QStringLiteral("AlterGridWidth ") + grid.objectName());
    if (grid.property("Tag").toInt() != 0)
        return;
    grid.setProperty("Tag", 1);

    GridWidthInput input;
    input.BordersWithoutBar = 2 * grid.frameWidth();
    input.BordersWithBar = input.BordersWithoutBar
        + (grid.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0 : grid.verticalScrollBar()->sizeHint().width());
    input.Indicator = grid.showIndicator();
    input.IndicatorWidth = grid.verticalHeader()->sizeHint().width();
    const int columns = grid.model() ? grid.model()->columnCount() : 0;
    for (int c = 0; c < columns; ++c)
        input.ColumnWidths.append(grid.columnWidth(c));
    grid.resize(GridWidthFor(input), grid.height());
    if (centre)
        grid.move(CentredGridLeft(centringWidth, grid.width()), grid.y());
}

void FitGridColumns(widgets::DBGrid &grid)
{
    const int columns = grid.model() ? grid.model()->columnCount() : 0;
    const int room = grid.width() - 2 * grid.frameWidth()
        - (grid.showIndicator() ? grid.verticalHeader()->width() : 0)
        - grid.verticalScrollBar()->sizeHint().width();
    int total = 0;
    for (int c = 0; c < columns; ++c)
        total += grid.columnWidth(c);
    if (columns == 0 || total <= room || room <= 0)
        return;
    int used = 0;
    for (int c = 0; c + 1 < columns; ++c) {
        const int width = grid.columnWidth(c) * room / total;
        grid.setColumnWidth(c, width);
        used += width;
    }
    grid.setColumnWidth(columns - 1, room - used);
}

void KeepGridColumnsFitted(widgets::DBGrid &grid)
{
    FitGridColumns(grid);
    QObject::connect(grid.verticalHeader(), &QHeaderView::geometriesChanged, &grid,
                     [&grid] { FitGridColumns(grid); });
}
