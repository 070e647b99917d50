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
