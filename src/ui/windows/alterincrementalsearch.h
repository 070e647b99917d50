#pragma once

class QWidget;

namespace widgets {
class DBSearchEdit;
}

namespace AlterIncrementalSearch {

// Empties every incremental-search box of the window whose name differs
// from the given box's. Each search box's after-search event calls it.
void ClearOtherSearches(QWidget &window, const widgets::DBSearchEdit &searchBox);

} // namespace AlterIncrementalSearch
