/*
 * Pure integer arithmetic for grid widths, with no access to a widget. One part adds up a grid's
 * natural width and fits and centres it in a given room; the other shrinks columns towards their
 * floors.
 */
#include "ui/gridwidth.h"

#include <algorithm>

namespace {

// Between a centred grid and the edges of what it is centred in.
constexpr int CentredGridMargin = 8;

} // namespace

int GridWidthFor(const GridWidthInput &input)
{
    const int b1 = input.BordersWithoutBar;
    const int b2 = input.BordersWithBar;
    // Borders of 2 and 19 give 21; 2 and 2, with no bar, give 6.
    int width = b1 == b2 ? b2 + 4 : b2 + b1;
    if (input.Indicator)
        width += input.IndicatorWidth;
    for (int column : input.ColumnWidths)
        width += column;
    if (input.ColumnWidths.size() > 1)
        width += int(input.ColumnWidths.size());
    return width;
}

int CentredGridLeft(int centringWidth, int gridWidth)
{
    return (centringWidth - gridWidth) / 2;
}

int FittedGridWidth(int gridWidth, int centringWidth)
{
    // A room of 300 allows at most 284; a room under 16 gives 0, not a negative width.
    return std::max(0, std::min(gridWidth, centringWidth - 2 * CentredGridMargin));
}

QVector<int> ShrunkColumnWidths(const QVector<int> &widths, const QVector<int> &floors, int room)
{
    QVector<int> out = widths;
    int total = 0;
    int surplus = 0;
    for (int c = 0; c < widths.size(); ++c) {
        // `floors` must have an entry for each width. A column already below its floor adds
        // nothing to the surplus.
        total += widths.at(c);
        surplus += std::max(0, widths.at(c) - floors.at(c));
    }
    const int excess = total - room;
    if (excess <= 0 || surplus <= 0)
        return out;
    const int take = std::min(excess, surplus);
    int taken = 0;
    int lastShrinking = -1;
    for (int c = 0; c < widths.size(); ++c) {
        const int above = std::max(0, widths.at(c) - floors.at(c));
        if (above == 0)
            continue;
        // Widths 100 and 60, floors 40 and 50, room 130: 30 must go from a surplus of 70. The
        // shares round down to 25 and 4, and the loop below takes the last pixel from the second
        // column, giving 75 and 55. The product is 64-bit so that it cannot overflow.
        const int part = int(qint64(above) * take / surplus);
        out[c] -= part;
        taken += part;
        lastShrinking = c;
    }
    // What the rounding left goes from the last column that can give it.
    for (int c = lastShrinking; c >= 0 && taken < take; --c) {
        const int more = std::min(take - taken, out.at(c) - floors.at(c));
        if (more > 0) {
            out[c] -= more;
            taken += more;
        }
    }
    return out;
}
