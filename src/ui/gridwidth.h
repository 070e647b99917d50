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
