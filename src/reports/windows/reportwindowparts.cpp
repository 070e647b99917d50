/*
 * Builds the controls that report windows share and connects them, so that a window only adds its
 * own grid and print step. A window derived from TForm_ReportSelection first creates its grid and
 * its "&All" button, then calls FinishSetUp, which goes through SetUpWithPrint to SetUp and keeps
 * the buttons it gets back. Title clicks and own-order search boxes build index names by the same
 * rule, "X1" plus the upper-case field name. Many handlers hold references to the grid, table or
 * source, so these must live as long as the controls that use them.
 */
#include "reports/windows/reportwindowparts.h"

#include "data/prompt.h"
#include "data/windows/entityform.h"
#include "diagnostics/datamodule_debug.h"
#include "diagnostics/debugbox.h"
#include "diagnostics/traceroutine.h"
#include "platform/core/exception.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasource.h"
#include "platform/dataset/field.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbsearchedit.h"
#include "data/traceline.h"
#include "ui/windows/altergrid.h"
#include "ui/windows/commonformplacement.h"
#include "ui/windows/commonuiroutines.h"
#include "ui/windows/commonpopupdisplay.h"
#include "ui/windows/dialogparts.h"

#include <QAction>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>

namespace ReportWindowParts {

Buttons SetUp(QDialog &window, const QString &name, const QString &caption, QHBoxLayout &row, int helpContext)
{
    window.setObjectName(name);
    window.setWindowTitle(caption);
    window.setFixedWidth(790);
    window.setMinimumHeight(586);
    window.setProperty("HelpContext", helpContext);

    Buttons b;
    b.clearDebug = DialogParts::NewButton(QStringLiteral("BitBtn_ClearDebugWindow"), QStringLiteral("Clear"),
                                          QStringLiteral("Clear Debug Window"), &window);
    // The visibility is decided once, during set-up; a missing debug module counts as no debug
    // window.
    b.clearDebug->setVisible(DataModule_Debug && DataModule_Debug->DebugWindowVisible());
    b.close = DialogParts::NewButton(QStringLiteral("BitBtn_Close"), QStringLiteral("Close"),
                                     QStringLiteral("Close this screen"), &window);
    b.help = DialogParts::NewButton(QStringLiteral("BitBtn_Help"), QStringLiteral("&Help"),
                                    QStringLiteral("Help for this screen"), &window);
    // Index 0 puts this button before whatever the caller already placed. From SetUpWithPrint the
    // row becomes: clear-debug, stretch, Print, Close, Help.
    row.insertWidget(0, b.clearDebug);
    row.addWidget(b.close);
    row.addWidget(b.help);
    // Closing through reject() makes the dialog emit finished(), which the placement writer below
    // depends on.
    QObject::connect(b.close, &QPushButton::clicked, &window, &QDialog::reject);
    // The help context is captured by value because the click comes long after SetUp has returned.
    // The exception is caught inside the handler, since Qt does not support exceptions leaving a
    // slot.
    QObject::connect(b.help, &QPushButton::clicked, &window, [helpContext] {
        try {
            TEntityForm::OpenHelp(helpContext);
        } catch (const core::Exception &e) {
            Prompt::Error(e.message());
        }
    });
    // Both pointers are tested at each click, so the button does nothing when there is no debug
    // box.
    QObject::connect(b.clearDebug, &QPushButton::clicked, &window, [] {
        if (DataModule_Debug && DataModule_Debug->qdxDebugBox1)
            DataModule_Debug->qdxDebugBox1->Clear();
    });
    // finished() follows accept, reject and done alike, so the placement is written whichever way
    // the dialog ends. The window is also the context object, so the connection goes away with it.
    QObject::connect(&window, &QDialog::finished, &window, [&window] { CommonFormPlacement::WriteFormParameters(window); });

    // With this policy Qt builds the pop-up menu from the window's own actions, in the order they
    // are added.
    window.setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *notes = new QAction(QStringLiteral("Note Pad..."), &window);
    auto *calendar = new QAction(QStringLiteral("Calendar..."), &window);
    QObject::connect(notes, &QAction::triggered, &window, [] { CommonPopupDisplay::DisplayNotes(); });
    QObject::connect(calendar, &QAction::triggered, &window, [] { CommonPopupDisplay::DisplayCalendar(); });
    window.addAction(notes);
    window.addAction(calendar);
    CommonFormPlacement::ReadFormParameters(window);
    return b;
}

// The stretch and Print go into the row before SetUp runs, because SetUp appends Close and Help
// after them. The row has no parent yet: it belongs to no one until the caller adds it to a
// layout.
Buttons SetUpWithPrint(QDialog &window, const QString &name, const QString &caption, int helpContext)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    QPushButton *print = DialogParts::NewButton(QStringLiteral("BitBtn_Print"), QStringLiteral("&Print"),
                                                QStringLiteral("Output document to printer"), &window);
    print->setDefault(true);
    row->addWidget(print);
    Buttons b = SetUp(window, name, caption, *row, helpContext);
    b.print = print;
    b.row = row;
    return b;
}

// The grid is a child of the group and is deleted with it. The source and table are only referred
// to, and the title-click handler goes on using the table after this returns.
widgets::DBGrid *SelectionGrid(QGroupBox &group, const QString &name, dataset::DataSource &source,
                               dataset::ClientDataSet &table)
{
    auto *grid = new widgets::DBGrid(&group);
    grid->setObjectName(name);
    grid->setEditInPlace(false);
    grid->setKeyboardInsertDelete(false);
    grid->setMultiSelect(true);
    grid->setDataSource(&source);
    SortOnTitleClick(*grid, table);
    return grid;
}

void AddSearchBoxes(widgets::DBGrid &grid, QGridLayout &layout, int row, dataset::DataSource &source,
                    std::initializer_list<SearchBox> boxes, bool ownOrder)
{
    int column = 0;
    for (const SearchBox &box : boxes) {
        // SearchBox holds a reference to the caller's pointer, so this assignment fills the
        // caller's variable although the box itself is const. The grid needs its parent widget by
        // now, as the edit gets the same parent.
        box.edit = new widgets::DBSearchEdit(grid.parentWidget());
        // The dataset is asked for at each search, so a source switched later is followed, and a
        // source without one counts as no match. Select adds to the selection instead of replacing
        // it: finding view row 2 and then view row 5 leaves both selected.
        box.edit->onAfterSearch = [&grid, &source](widgets::DBSearchEdit &searched) {
            dataset::ClientDataSet *rows = source.dataSet();
            if (!searched.lastSearchFound() || !rows)
                grid.clearRowSelection();
            else
                grid.selectionModel()->select(grid.model()->index(rows->viewRow(), 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
            grid.viewport()->update();
        };
        box.edit->setObjectName(QLatin1String(box.name));
        box.edit->setToolTip(QLatin1String(box.hint));
        box.edit->setDataSource(&source);
        box.edit->setSearchField(QLatin1String(box.field));
        // For "cstmr_last_name" the index is "X1CSTMR_LAST_NAME", the one a first click on that
        // column's title asks for.
        if (ownOrder)
            box.edit->setIndexName(QStringLiteral("X1") + QString::fromLatin1(box.field).toUpper());
        box.edit->setCaseInsensitive(true);
        box.edit->setClearOthersAfterSearch(true);
        layout.addWidget(box.edit, row, column++);
    }
}

// The boxes take columns 0 to 3 of layout row 1, so the caller has to keep those cells free.
void AddCustomerSearchBoxes(widgets::DBGrid &grid, QGridLayout &layout, dataset::DataSource &source,
                            widgets::DBSearchEdit *&number, widgets::DBSearchEdit *&business,
                            widgets::DBSearchEdit *&last, widgets::DBSearchEdit *&first)
{
    AddSearchBoxes(grid, layout, 1, source,
                   {{number, "wwIncrementalSearch_CustomerNumber", "cstmr_key",
                     "Customer Number Lookup - type here to search"},
                    {business, "wwIncrementalSearch_BusinessName", "cstmr_business_name",
                     "Business Name Lookup - type here to search"},
                    {last, "wwIncrementalSearch_LastName", "cstmr_last_name",
                     "Customer Last Name Lookup - type here to search"},
                    {first, "wwIncrementalSearch_FirstName", "cstmr_first_name",
                     "Customer First Name Lookup - type here to search"}},
                   true);
}

// An EAbort ends the step silently, as a cancelled action, while another core::Exception is shown
// to the user. Exceptions of other types are not caught here and reach the caller.
void Guarded(const QString &traceName, const std::function<void()> &print)
{
    diagnostics::TraceRoutine t(traceName);
    try {
        print();
    } catch (const core::EAbort &) {
    } catch (const core::Exception &e) {
        Prompt::Error(e.message());
    }
}

void SortOnTitleClick(widgets::DBGrid &grid, dataset::ClientDataSet &table)
{
    grid.setTitleButtons(true);
    grid.onTitleButtonClick = [&grid, &table](dataset::Field &field) {
        TraceLine(QStringLiteral("Clicked field = ") + field.fieldName());
        const QString name = field.fieldName().toUpper();
        const QString ascending = QStringLiteral("X1") + name;
        // Only a table already in this column's ascending order turns to the other one. Repeated
        // clicks on cstmr_key give "X1CSTMR_KEY", "X-1CSTMR_KEY", then "X1CSTMR_KEY" again.
        const QString index = table.indexName().compare(ascending, Qt::CaseInsensitive) == 0
                                  ? QStringLiteral("X-1") + name : ascending;
        // Tested before anything changes: a click on a column without such an index leaves the
        // selection, the order and the title images as they were.
        if (!table.indexDefs().find(index))
            return;
        grid.clearRowSelection();
        table.setIndexName(index);
        // Each title is reset first, so the column sorted before does not keep its image beside
        // the new one.
        for (const auto &f : table.fields())
            grid.setTitleImage(f->fieldName(), -1);
        grid.setTitleImage(field.fieldName(), index == ascending ? 0 : 2);
    };
}

} // namespace ReportWindowParts

// The screen code is held by a member, so it is taken up on construction and let go when the
// window object is destroyed, not when it is hidden.
TForm_ReportSelection::TForm_ReportSelection(QWidget *owner, int screenCode)
    : QDialog(owner), m_screenCode(screenCode)
{
}

TForm_ReportSelection::~TForm_ReportSelection() = default;

// Call this once, after BitBtn_All has been created: that button is connected here but not made
// here. The returned row still has to be placed in the window's layout.
QHBoxLayout *TForm_ReportSelection::FinishSetUp(widgets::DBGrid &grid, const QString &name, const QString &caption,
                                                int helpContext)
{
    m_grid = &grid;
    const ReportWindowParts::Buttons common = ReportWindowParts::SetUpWithPrint(*this, name, caption, helpContext);
    BitBtn_Print = common.print;
    BitBtn_Close = common.close;
    BitBtn_Help = common.help;
    BitBtn_ClearDebugWindow = common.clearDebug;
    AlterGridWidth(grid, false, 0);
    // The call is virtual, so the click runs the derived window's own print step.
    connect(BitBtn_Print, &QPushButton::clicked, this, [this] { BitBtn_PrintClick(); });
    connect(BitBtn_All, &QPushButton::clicked, this, [this] { BitBtn_AllClick(); });
    return common.row;
}

void TForm_ReportSelection::BitBtn_AllClick()
{
    // The grid is known only after FinishSetUp; before that the call does nothing.
    if (m_grid)
        COMMONUIROUTINES::SetwwDBGridToggle(*m_grid, m_allToggle);
}
