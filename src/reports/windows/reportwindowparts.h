#pragma once

#include "global/screencodescope.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <initializer_list>

class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QPushButton;

namespace widgets {
class DBGrid;
class DBSearchEdit;
}
namespace dataset {
class ClientDataSet;
class DataSource;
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
    QPushButton *print = nullptr;   // SetUpWithPrint only
    QHBoxLayout *row = nullptr;     // SetUpWithPrint only
};

// Sets up `window` as above (its object name and caption too) and adds the
// clear-debug button at the left of `row` and Close and Help at its right;
// the clear-debug button shows only with the debug window.
Buttons SetUp(QDialog &window, const QString &name, const QString &caption, QHBoxLayout &row, int helpContext);

// SetUp for a selection window: a new row of buttons with, after a
// stretch, "&Print" ("Output document to printer", the default button)
// before Close and Help; the caller places the row.
Buttons SetUpWithPrint(QDialog &window, const QString &name, const QString &caption, int helpContext);

// The selection grid of a report window, in `group`: read-only,
// multi-select, without insert and delete keys, showing `source`, sorted
// by a click on a column title (SortOnTitleClick on `table`).
widgets::DBGrid *SelectionGrid(QGroupBox &group, const QString &name, dataset::DataSource &source,
                               dataset::ClientDataSet &table);

// One incremental search box under each column of `grid`, in `layout`'s
// `row` from column 0: each searches its own field without regard to case
// and clears the others after a search; a match adds the found row to the
// grid's selection, no match clears the selection. With `ownOrder` each
// searches in the order of its own field ("X1" + the field in capitals).
struct SearchBox {
    widgets::DBSearchEdit *&edit;
    const char *name, *field, *hint;
};
void AddSearchBoxes(widgets::DBGrid &grid, QGridLayout &layout, int row, dataset::DataSource &source,
                    std::initializer_list<SearchBox> boxes, bool ownOrder);

// The four boxes under a customer grid (number, business name, last and
// first name), each searching in its own column's order.
void AddCustomerSearchBoxes(widgets::DBGrid &grid, QGridLayout &layout, dataset::DataSource &source,
                            widgets::DBSearchEdit *&number, widgets::DBSearchEdit *&business,
                            widgets::DBSearchEdit *&last, widgets::DBSearchEdit *&first);

// Runs a print step: an error it raises is shown, and the window stays.
void Guarded(const QString &traceName, const std::function<void()> &print);

// A click on a column title empties the selection and sorts by that
// column ascending, or the other way when it already sorts by it (the
// indexes "X1" or "X-1" + the upper-case field name); the sort column's
// title shows the ascending (0) or descending (2) image.
void SortOnTitleClick(widgets::DBGrid &grid, dataset::ClientDataSet &table);

} // namespace ReportWindowParts

// What the three selection windows (customer list, mailing labels,
// planting list) have in common: a selection grid with "&All" and Print,
// the Close, Help and clear-debug buttons, and the window code while open.
class TForm_ReportSelection : public QDialog {
public:
    ~TForm_ReportSelection() override;

    // Prints what is selected ("No rows selected for output." when nothing is).
    virtual void BitBtn_PrintClick() = 0;
    // "&All": every row of the grid selected, or none.
    void BitBtn_AllClick();

    QPushButton *BitBtn_All = nullptr;
    QPushButton *BitBtn_Print = nullptr;
    QPushButton *BitBtn_Close = nullptr;
    QPushButton *BitBtn_Help = nullptr;
    QPushButton *BitBtn_ClearDebugWindow = nullptr;

protected:
    TForm_ReportSelection(QWidget *owner, int screenCode);
    // Once the window's own controls exist: the Print, Close and Help row
    // (returned for the window to place; ReportWindowParts::SetUpWithPrint),
    // the grid widened to its columns, and Print and "&All" connected.
    QHBoxLayout *FinishSetUp(widgets::DBGrid &grid, const QString &name, const QString &caption, int helpContext);

private:
    ScreenCodeScope m_screenCode;
    widgets::DBGrid *m_grid = nullptr;
    int m_allToggle = 0;
};
