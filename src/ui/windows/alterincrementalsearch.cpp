/*
 * Finds the window's search boxes at any depth and clears those whose object name differs; boxes
 * sharing the given name, two unnamed ones included, keep their text.
 */
#include "ui/windows/alterincrementalsearch.h"

#include "diagnostics/traceroutine.h"
#include "platform/widgets/dbsearchedit.h"

namespace AlterIncrementalSearch {

void ClearOtherSearches(QWidget &window, const widgets::DBSearchEdit &searchBox)
{
    diagnostics::TraceRoutine t(QStringLiteral("AlterIncrementalSearch.ClearOtherSearches"));
    const auto boxes = window.findChildren<widgets::DBSearchEdit *>();
    for (widgets::DBSearchEdit *box : boxes)
        if (box->objectName() != searchBox.objectName())
            box->clear();
}

} // namespace AlterIncrementalSearch
