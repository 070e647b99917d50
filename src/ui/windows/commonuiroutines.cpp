/*
 * Selects or clears all rows of a grid by a flag the caller holds, and guards actions that need at
 * least one selected row.
 */
#include "ui/windows/commonuiroutines.h"

#include "data/prompt.h"
#include "diagnostics/traceroutine.h"
#include "platform/widgets/dbgrid.h"
#include "ui/uistrings.h"

namespace COMMONUIROUTINES {

void SetwwDBGridToggle(widgets::DBGrid &grid, int &toggle)
{
    diagnostics::TraceRoutine t(QStringLiteral("COMMONUIROUTINES.SetwwDBGridToggle"));
    grid.setFocus();
    // A toggle other than 0 or 1 keeps its value and the selection; only focus and repaint still
    // happen.
    if (toggle == 0) {
        toggle = 1;
        grid.selectAllRows();
    } else if (toggle == 1) {
        toggle = 0;
        grid.clearRowSelection();
    }
    grid.viewport()->update();
}

bool TestwwDBGridSelection(widgets::DBGrid &grid)
{
    diagnostics::TraceRoutine t(QStringLiteral("COMMONUIROUTINES.TestwwDBGridSelection"));
    if (grid.selectedRows().isEmpty()) {
        Prompt::Warning(UiStrings::NoRowsSelected());
        return false;
    }
    return true;
}

} // namespace COMMONUIROUTINES
