#pragma once

namespace widgets {
class DBGrid;
}

// Sizes a grid to its columns once for the life of its window: the grid's
// "Tag" property goes from 0 to 1, later calls do nothing. With `centre`
// the grid is centred in `centringWidth`, and no wider than that leaves room
// for (it then scrolls sideways).
void AlterGridWidth(widgets::DBGrid &grid, bool centre, int centringWidth);
// Centres a grid AlterGridWidth sized in a new `centringWidth`: as wide as
// its columns, or as the room allows.
void CentreGridIn(widgets::DBGrid &grid, int centringWidth);

// For a grid in a window of fixed width: a grid narrower than its columns
// (room kept for the vertical scroll bar) takes the width from the columns
// wider than their title and display width need; it never cuts a title or
// a value, and scrolls sideways when that is not enough. A grid wide enough
// stays as it is.
void FitGridColumns(widgets::DBGrid &grid);
// FitGridColumns now and whenever the grid's indicator changes its width
// (it widens with the first row).
void KeepGridColumnsFitted(widgets::DBGrid &grid);
