#include "ui/gridwidth.h"

int GridWidthFor(const GridWidthInput &input)
{
    const int b1 = input.BordersWithoutBar;
    const int b2 = input.BordersWithBar;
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
