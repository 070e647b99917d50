#pragma once

#include <QString>

class QGroupBox;

namespace widgets {
class DBGrid;
class DBGridFooter;
class DBGridPickListDelegate;
class DBSearchBar;
} // namespace widgets

// The box of the windows whose rows are entered in the list itself
// (graduation, promotion, shrinkage): the grid ten pixels inside the box,
// its footer right under it and the search boxes under the footer.
namespace ClassBox {

inline constexpr int GridInset = 10;

// The grid as wide as its columns (at most the window's inner width),
// centred in a window `windowWidth` wide, the box ten pixels around it;
// then Layout.
void FitToColumns(QGroupBox &box, widgets::DBGrid &grid, widgets::DBGridFooter &footer, widgets::DBSearchBar &bar,
                  int windowWidth);
// The grid fills the box's height above its footer and search boxes.
void Layout(QGroupBox &box, widgets::DBGrid &grid, widgets::DBGridFooter &footer, widgets::DBSearchBar &bar);
// A sorted drop-down list of eight rows for a grid column, holding the
// entries of the application-field section.
widgets::DBGridPickListDelegate *NewPickList(widgets::DBGrid &grid, const QString &name, const QString &section);

} // namespace ClassBox
