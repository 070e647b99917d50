#pragma once

namespace widgets {
class DBGrid;
}

// Sizes a grid to its columns once for the life of its window: the grid's
// "Tag" property goes from 0 to 1, later calls do nothing. With `centre`
// the grid is centred in `centringWidth`.
void AlterGridWidth(widgets::DBGrid &grid, bool centre, int centringWidth);

// For a grid in a window of fixed width: a grid narrower than its columns
// (room kept for the vertical scroll bar) shares its width out among the
// columns in proportion, rather than scrolling sideways; the last column
// takes what is left. A grid wide enough stays as it is.
void FitGridColumns(widgets::DBGrid &grid);
// FitGridColumns now and whenever the grid's indicator changes its width
// (it widens with the first row).
void KeepGridColumnsFitted(widgets::DBGrid &grid);
