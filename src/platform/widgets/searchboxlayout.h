#pragma once

#include <QVector>

namespace widgets {

// Where the search box under (or over) a grid column goes.
struct SearchBoxPlace {
    int left = 0;
    int width = 0;
    bool visible = false;   // false when its column is scrolled out of view
    friend bool operator==(const SearchBoxPlace &, const SearchBoxPlace &) = default;
};

// The columns a row of search boxes follows: all positions in the
// coordinates of the boxes' parent.
struct SearchBoxColumns {
    int origin = 0;              // left edge of the first column when not scrolled
    QVector<int> widths;         // column widths w0, w1, ...
    int separation = 0;          // pixels between two columns besides their widths
    int scroll = 0;              // horizontal scroll of the grid, in pixels
    int clipLeft = 0;            // the part of the grid where cells show
    int clipRight = 0;
};

// Box k starts at origin + w0 + ... + w(k-1) + k * separation and is
// w(k) - 1 pixels wide, shifted left by the scroll and cut to the clip:
// a box whose column is wholly out of view is not visible.
QVector<SearchBoxPlace> searchBoxPlaces(const SearchBoxColumns &columns);

} // namespace widgets
