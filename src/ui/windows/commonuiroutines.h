#pragma once

namespace widgets {
class DBGrid;
}

namespace COMMONUIROUTINES {

// Gives the multi-select grid the focus and flips the toggle: from 0 to 1
// every row is selected, from 1 to 0 the selection is emptied; the grid is
// repainted.
void SetwwDBGridToggle(widgets::DBGrid &grid, int &toggle);
// False, after the warning "No rows selected for output." (OK), when no
// row is selected; true otherwise.
bool TestwwDBGridSelection(widgets::DBGrid &grid);

} // namespace COMMONUIROUTINES
