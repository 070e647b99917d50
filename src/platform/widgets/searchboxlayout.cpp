/*
 * Computes where each search box goes so that it follows its grid column through scrolling and
 * clipping.
 */
#include "platform/widgets/searchboxlayout.h"

#include <QtGlobal>

namespace widgets {

QVector<SearchBoxPlace> searchBoxPlaces(const SearchBoxColumns &columns)
{
    QVector<SearchBoxPlace> places;
    places.reserve(columns.widths.size());
    int start = columns.origin - columns.scroll;
    for (int k = 0; k < columns.widths.size(); ++k) {
        const int width = columns.widths.at(k) - 1;
        // With origin 10, scroll 20, separation 1, widths 50 and 30 and a clip of 0 to 100, the
        // boxes span 0 to 39 and 41 to 70.
        const int left = qMax(start, columns.clipLeft);
        const int right = qMin(start + width, columns.clipRight);
        SearchBoxPlace place;
        if (width > 0 && right > left) {
            place.left = left;
            place.width = right - left;
            place.visible = true;
        }
        // A hidden column gets a place too, so that index k still means column k.
        places.append(place);
        start += columns.widths.at(k) + columns.separation;
    }
    return places;
}

} // namespace widgets
