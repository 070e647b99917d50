/*
 * Places a grid, its footer and its search bar inside a group box, and makes pick lists for the
 * grid's columns. FitToColumns settles the widths and the box's place in the window, then calls
 * Layout, which keeps the grid's width and shares out the height. Layout can therefore run alone
 * when just the box's height has changed.
 */
#include "data/windows/classbox.h"

#include "data/datamodule_applicationfields.h"
#include "data/windows/entitylayout.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbgridfooter.h"
#include "platform/widgets/dbgridpicklistdelegate.h"
#include "platform/widgets/dbsearchbar.h"
#include "ui/windows/altergrid.h"

#include <QGroupBox>
#include <algorithm>

namespace ClassBox {

void FitToColumns(QGroupBox &box, widgets::DBGrid &grid, widgets::DBGridFooter &footer, widgets::DBSearchBar &bar,
                  int windowWidth)
{
    using EntityLayout::BoxMargin;
    AlterGridWidth(grid, false, 0);
    const int inner = windowWidth - 2 * BoxMargin - 2 * GridInset;
    const int gridWidth = std::min(grid.fittingWidth(), inner);
    const int boxWidth = gridWidth + 2 * GridInset;
    QRect place = box.geometry();
    // setLeft keeps the right edge and so changes the width; setWidth has to follow it to give the
    // box its final size.
    place.setLeft((windowWidth - boxWidth) / 2);
    place.setWidth(boxWidth);
    box.setGeometry(place);
    grid.setGeometry(GridInset, EntityLayout::BoxTitle, gridWidth, grid.height());
    FitGridColumns(grid);
    Layout(box, grid, footer, bar);
}

void Layout(QGroupBox &box, widgets::DBGrid &grid, widgets::DBGridFooter &footer, widgets::DBSearchBar &bar)
{
    using EntityLayout::BoxTitle;
    const int footerHeight = footer.sizeHint().height();
    const int searchHeight = bar.sizeHint().height();
    // In a box that is too low the grid still gets 40 pixels, which pushes footer and search boxes
    // down into the margin or past the box's edge.
    const int gridHeight = std::max(40, box.height() - BoxTitle - GridInset - footerHeight - searchHeight - 2);
    grid.setGeometry(GridInset, BoxTitle, grid.width(), gridHeight);
    footer.setGeometry(GridInset, grid.geometry().bottom() + 1, grid.width(), footerHeight);
    bar.setGeometry(GridInset, footer.geometry().bottom() + 2, grid.width(), searchHeight);
    bar.relayout();
    footer.update();
}

widgets::DBGridPickListDelegate *NewPickList(widgets::DBGrid &grid, const QString &name, const QString &section)
{
    auto *list = new widgets::DBGridPickListDelegate({}, &grid);
    list->setObjectName(name);
    list->setSorted(true);
    list->setDropDownRows(8);
    // Without the data module the delegate is returned with no entries.
    if (DataModule_APPLICATIONFIELDS) {
        DataModule_APPLICATIONFIELDS->PopulateList(section);
        list->setItems(DataModule_APPLICATIONFIELDS->StringList_ApplicationFields);
    }
    return list;
}

} // namespace ClassBox
