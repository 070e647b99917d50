/*
 * Builds a modal window that lists planting actions in a grid and prints the selected rows. The
 * data module made in the constructor feeds the grid and the search boxes, and later receives the
 * selected rows and turns them into the output dataset that the report module prints. Rows are
 * picked in the grid itself, with the button for all rows, or by ticking months in a menu; closing
 * that menu rebuilds the selection from the ticks. An event filter on the menu keeps it open while
 * months are being ticked, so the rebuild waits until the user has finished.
 */
#include "reports/windows/form_reportselectplantinglist.h"

#include "global/applicationglobal.h"
#include "diagnostics/traceroutine.h"
#include "platform/dataset/clientdataset.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbsearchedit.h"
#include "reports/datamodule_reportplantinglist.h"
#include "reports/reportmodule_reports.h"
#include "reports/windows/reportwindowparts.h"
#include "ui/windows/altergrid.h"
#include "ui/windows/commonuiroutines.h"
#include "ui/windows/dialogparts.h"

#include <QGridLayout>
#include <algorithm>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

TForm_ReportSelectPlantingList *Form_ReportSelectPlantingList = nullptr;

namespace {

constexpr int HelpContext = 8120;

QString Trace(const char *routine)
{
    return QStringLiteral("TForm_ReportSelectPlantingList.") + QLatin1String(routine);
}

// Calendar order matters: the menu entries are added in this order, and the position plus one is
// the month number tested against the rows.
const char *const MonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};

} // namespace

TForm_ReportSelectPlantingList::TForm_ReportSelectPlantingList(QWidget *owner)
    : TForm_ReportSelection(owner, ApplicationGlobal::ScreenCodePlantingList)
{
    diagnostics::TraceRoutine t(Trace("FormCreate"));
    // The module has to exist before its data source is referenced below, because the grid and the
    // search boxes are built on that source.
    m_module = std::make_unique<TDataModule_REPORTPLANTINGLIST>();
    DataModule_REPORTPLANTINGLIST = m_module.get();
    dataset::DataSource &source = m_module->DataSource_ReportSelection;

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    BitBtn_All = DialogParts::NewButton(QStringLiteral("BitBtn_All"), QStringLiteral("&All"),
                                        QStringLiteral("Toggle the selection of all rows"), this);
    Label_MonthSelection = new QLabel(QStringLiteral("Month &Selection"), this);
    wwDBComboDlg_MonthSelection = new QToolButton(this);
    wwDBComboDlg_MonthSelection->setObjectName(QStringLiteral("wwDBComboDlg_MonthSelection"));
    // InstantPopup opens the month menu on a plain click of the button, which has no action of its
    // own.
    wwDBComboDlg_MonthSelection->setPopupMode(QToolButton::InstantPopup);
    wwDBComboDlg_MonthSelection->setToolButtonStyle(Qt::ToolButtonTextOnly);
    wwDBComboDlg_MonthSelection->setMinimumWidth(260);
    Label_MonthSelection->setBuddy(wwDBComboDlg_MonthSelection);
    MonthTree = new QMenu(wwDBComboDlg_MonthSelection);
    for (const char *month : MonthNames) {
        QAction *node = MonthTree->addAction(QLatin1String(month));
        node->setCheckable(true);
    }
    wwDBComboDlg_MonthSelection->setMenu(MonthTree);
    MonthTree->installEventFilter(this);
    // aboutToHide is emitted however the menu closes, Escape included, so closing it without
    // changing a tick still replaces rows selected by hand.
    connect(MonthTree, &QMenu::aboutToHide, this, [this] { wwDBComboDlg_MonthSelectionCloseUp(); });
    top->addWidget(BitBtn_All);
    top->addSpacing(20);
    top->addWidget(Label_MonthSelection);
    top->addWidget(wwDBComboDlg_MonthSelection, 1);
    layout->addLayout(top);

    GroupBox_PlantList = new QGroupBox(QStringLiteral("&Plant List"), this);
    auto *group = new QGridLayout(GroupBox_PlantList);
    wwDBGrid_PlantList = ReportWindowParts::SelectionGrid(*GroupBox_PlantList, QStringLiteral("wwDBGrid_PlantList"), source,
                                                         m_module->ClientDataSet_ReportSelection);
    group->addWidget(wwDBGrid_PlantList, 0, 0, 1, 3);
    ReportWindowParts::AddSearchBoxes(
        *wwDBGrid_PlantList, *group, 1, source,
        {{wwIncrementalSearch_PlantName, "wwIncrementalSearch_PlantName", "plant_latin_name",
          "Plant Name Lookup - type here to search"},
         {wwIncrementalSearch_SourceRegion, "wwIncrementalSearch_SourceRegion", "plant_src_source_region",
          "Source Region Lookup - type here to search"},
         {wwIncrementalSearch_Type, "wwIncrementalSearch_Type", "plant_src_type",
          "Plant Origination Type Lookup - type here to search"}},
        false);
    layout->addWidget(GroupBox_PlantList, 1);

    QHBoxLayout *buttons = FinishSetUp(*wwDBGrid_PlantList, QStringLiteral("Form_ReportSelectPlantingList"),
                                       QStringLiteral("Selection for Planting List Report"), HelpContext);
    layout->addLayout(buttons);
}

TForm_ReportSelectPlantingList::~TForm_ReportSelectPlantingList()
{
    // The body runs before the members are destroyed, so the global pointer is cleared while the
    // module still exists and is not left pointing to a freed one.
    DataModule_REPORTPLANTINGLIST = nullptr;
}

void TForm_ReportSelectPlantingList::Execute(QWidget *owner)
{
    diagnostics::TraceRoutine t(Trace("Execute"));
    // The window is a local object, so it and its data module last just as long as this call.
    TForm_ReportSelectPlantingList window(owner);
    DialogParts::ExecWithInstance(window, Form_ReportSelectPlantingList);
}

// Walks the whole dataset once for each ticked month and adds the matching rows to a selection
// that starts empty. With no month ticked, nothing stays selected and the button text becomes
// empty.
void TForm_ReportSelectPlantingList::wwDBComboDlg_MonthSelectionCloseUp()
{
    diagnostics::TraceRoutine t(Trace("wwDBComboDlg_MonthSelectionCloseUp"));
    wwDBGrid_PlantList->clearRowSelection();
    dataset::ClientDataSet &rows = m_module->ClientDataSet_ReportSelection;
    QStringList names;
    const QList<QAction *> nodes = MonthTree->actions();
    // The loops below move the dataset's current row, so the position is remembered here and
    // restored afterwards.
    const dataset::Bookmark current = rows.getBookmark();
    for (int m = 0; m < nodes.size(); ++m) {
        if (!nodes[m]->isChecked())
            continue;
        names << nodes[m]->text();
        for (rows.first(); !rows.eof(); rows.next()) {
            // The menu index counts from 0 and the month from 1: with March and May ticked, m is 2
            // and 4 and the months tested are 3 and 5. The test is given no row, so the dataset
            // must be standing on the row in question. Select adds to what earlier months chose,
            // and a row matched twice simply stays selected; Rows widens the index in column 0 to
            // the full row.
            if (m_module->ValidActionDate(m + 1))
                wwDBGrid_PlantList->selectionModel()->select(wwDBGrid_PlantList->model()->index(rows.viewRow(), 0),
                                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    if (rows.bookmarkValid(current))
        rows.gotoBookmark(current);
    // The names follow the calendar, not the order of ticking: May ticked before March still shows
    // "March, May".
    wwDBComboDlg_MonthSelection->setText(names.join(QStringLiteral(", ")));
    wwDBGrid_PlantList->viewport()->update();
}

void TForm_ReportSelectPlantingList::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Columns wider than their values and titles give up the room; the
    // rest scrolls sideways, every name and region whole.
    FitGridColumns(*wwDBGrid_PlantList);
}

bool TForm_ReportSelectPlantingList::eventFilter(QObject *watched, QEvent *event)
{
    // A click (or Enter, or Space) on a month ticks or unticks it and leaves
    // the picker open for the next month. Left to the menu, the click would
    // close the picker before the tick changed, so the month just clicked
    // would be missing from the selection.
    if (watched == MonthTree) {
        // Stays null for other events and for a click that hits no entry; those go on to the
        // menu's normal handling at the end.
        QAction *month = nullptr;
        if (event->type() == QEvent::MouseButtonRelease)
            month = MonthTree->actionAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
                month = MonthTree->activeAction();
        }
        // Returning true hides the event from the menu, which would otherwise trigger the entry
        // and close. The tick is therefore changed here by toggle, and the selection follows when
        // the menu is closed.
        if (month && month->isCheckable() && month->isEnabled()) {
            month->toggle();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Does nothing further when the selection test fails, so the output is not filled without its
// consent.
void TForm_ReportSelectPlantingList::BitBtn_PrintClick()
{
    if (!COMMONUIROUTINES::TestwwDBGridSelection(*wwDBGrid_PlantList))
        return;
    ReportWindowParts::Guarded(Trace("BitBtn_PrintClick"), [this] {
        // The output dataset must be filled first, since the next line prints from it. The
        // temporary report module lives until the print call returns.
        m_module->PopulatePlantingListOutput(wwDBGrid_PlantList->selectedRows());
        TReportModule_Reports().PrintPlantingList(m_module->ClientDataSet_ReportOutput);
    });
}

