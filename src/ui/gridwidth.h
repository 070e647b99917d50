#pragma once

#include <QVector>

// The arithmetic of sizing a grid to its columns, kept apart from the grid
// so it can be checked on its own.
struct GridWidthInput {
    int BordersWithoutBar = 0;   // width minus client width, vertical bar hidden
    int BordersWithBar = 0;      // the same with the vertical bar shown
    bool Indicator = false;      // the grid shows its indicator column
    int IndicatorWidth = 0;
    QVector<int> ColumnWidths;   // the data columns, in order
};

// The grid's new width: the borders (with 4 pixels of slack when the bar
// takes no room of its own), every column including the indicator, and one
// pixel of grid line per data column when there is more than one.
int GridWidthFor(const GridWidthInput &input);

// The left edge that centres a grid of `gridWidth` in `centringWidth`
// (integer division towards zero).
int CentredGridLeft(int centringWidth, int gridWidth);

// The width of a grid of natural width `gridWidth` centred in
// `centringWidth`: no wider than the room, less a margin on each side.
int FittedGridWidth(int gridWidth, int centringWidth);

// Column widths for a grid whose columns have `room` pixels: the columns
// give up what they have above their floors, in proportion to it, until they
// fit; columns at their floors keep them and the grid scrolls sideways.
QVector<int> ShrunkColumnWidths(const QVector<int> &widths, const QVector<int> &floors, int room);
