#pragma once

namespace widgets {
class DBGrid;
}

// Sizes a grid to its columns once for the life of its window: the grid's
// "Tag" property goes from 0 to 1, later calls do nothing. With `centre`
// the grid is centred in `centringWidth`.
void AlterGridWidth(widgets::DBGrid &grid, bool centre, int centringWidth);

// For a grid whose window cannot grow wider: when its columns need more
// than its width (room kept for the vertical scroll bar), the width is
// shared out among the columns in proportion, rather than scrolling
// sideways; the last column takes what is left.
void FitGridColumns(widgets::DBGrid &grid);
