#pragma once

#include <QString>
#include <functional>

class QDialog;
class QHBoxLayout;
class QPushButton;

namespace widgets {
class DBGrid;
}
namespace dataset {
class ClientDataSet;
}

// What the report windows share: a fixed width of 790 and a height of at
// least 586, the placement read when shown and written when closed, the
// Close, Help and clear-debug buttons, and the pop-up menu with "Note Pad..."
// and "Calendar...".
namespace ReportWindowParts {

struct Buttons {
    QPushButton *close = nullptr;
    QPushButton *help = nullptr;
    QPushButton *clearDebug = nullptr;
};

// Sets up `window` as above (its object name and caption too) and adds the
// clear-debug button at the left of `row` and Close and Help at its right;
// the clear-debug button shows only with the debug window.
Buttons SetUp(QDialog &window, const QString &name, const QString &caption, QHBoxLayout &row, int helpContext);

// Runs a print step: an error it raises is shown, and the window stays.
void Guarded(const QString &traceName, const std::function<void()> &print);

// A click on a column title empties the selection and sorts by that
// column ascending, or the other way when it already sorts by it (the
// indexes "X1" or "X-1" + the upper-case field name); the sort column's
// title shows the ascending (0) or descending (2) image.
void SortOnTitleClick(widgets::DBGrid &grid, dataset::ClientDataSet &table);

} // namespace ReportWindowParts
