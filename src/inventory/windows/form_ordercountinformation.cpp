/*
 * Shows a modal dialog with the inventory, requested and remaining counts for one order line's
 * plant. Execute builds the dialog, runs it and frees it; the constructor has the shared
 * DataModule_PLANTCOUNTREMAIN fill its memory table, and the grid, sorting and cell colours all
 * work on that table. The module must therefore exist before the dialog is made and stay alive
 * while it is shown. Title clicks go through SetIndx, which picks one of the table's indexes, and
 * CalcTitleImages reads the chosen index back. The destructor detaches the grid, closes the table
 * and restores the global screen code.
 */
#include "inventory/windows/form_ordercountinformation.h"

#include "global/applicationglobal.h"
#include "data/traceline.h"
#include "data/windows/entityform.h"
#include "data/windows/entitylayout.h"
#include "diagnostics/datamodule_debug.h"
#include "diagnostics/debugbox.h"
#include "diagnostics/traceroutine.h"
#include "diagnostics/windows/qdxstatus.h"
#include "inventory/inventorystrings.h"
#include "platform/core/exception.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/field.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbgridmodel.h"
#include "platform/widgets/dbsearchbar.h"
#include "platform/widgets/dbsearchedit.h"
#include "ui/windows/altergrid.h"
#include "ui/windows/commonformplacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>

TForm_OrderCountInformation *Form_OrderCountInformation = nullptr;

namespace {

using EntityLayout::BoxMargin;
using EntityLayout::BoxTitle;
constexpr int HelpContextCountInformation = 1100;
// Used as both minimum and maximum width, so the user can change the dialog's height but not its
// width.
constexpr int WindowWidth = 790;
constexpr int MinimumHeight = 590;
constexpr int GridInset = 10;
constexpr int BottomHeight = 40;
constexpr int StatusHeight = 22;

const QColor MoneyGreen(0xC0, 0xDC, 0xC0);

// A field name no column of the table has: the first title click then
// sorts ascending.
QString NoColumn() { return QStringLiteral("NONE"); }

// Turns a missing module into an exception at construction. SetIndx, CalcTitleImages and
// CalcCellColors use the global pointer without a test of their own and rely on this check having
// passed.
TDataModule_PLANTCOUNTREMAIN &RequiredCounts()
{
    if (!DataModule_PLANTCOUNTREMAIN)
        throw core::Exception(QStringLiteral("The counts remaining module does not exist"));
    return *DataModule_PLANTCOUNTREMAIN;
}

QString Trace(const QString &routine)
{
    return QStringLiteral("TForm_OrderCountInformation.") + routine;
}

} // namespace

TForm_OrderCountInformation::TForm_OrderCountInformation(QWidget *owner, const CountInformationLine &line)
    : QDialog(owner), m_line(line)
{
    diagnostics::TraceRoutine t(Trace(QStringLiteral("FormCreate")));
    // Fetched before the global screen code is touched: if the module is missing, the exception
    // leaves ActiveScreenCode as it was.
    TDataModule_PLANTCOUNTREMAIN &counts = RequiredCounts();
    setObjectName(InventoryStrings::FormCountInformationName());
    // Holds off the layout in resizeEvent until the controls exist and the columns are known;
    // FormPositioning would otherwise use pointers that are still null.
    m_created = false;
    // Kept for the destructor, which puts it back so that the calling window has its own code
    // again.
    m_savedScreenCode = ApplicationGlobal::ActiveScreenCode;
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeOrderCountInformation;
    setWindowTitle(InventoryStrings::CountInformationCaption() + InventoryStrings::CaptionFor() + m_line.latinName);
    QFont small = font();
    small.setPixelSize(10);
    setFont(small);
    setMinimumSize(WindowWidth, MinimumHeight);
    setMaximumWidth(WindowWidth);
    resize(WindowWidth, MinimumHeight);
    BuildControls();
    CommonFormPlacement::ReadFormParameters(*this);

    counts.DataSetOpen();
    // Needs the table opened by the line above. The order's saved requests are left out by key and
    // its lines on screen are passed in instead, so an order being edited is not counted twice.
    counts.PopulatePlantCountRemainMaster(m_line.orderKeyToSkip, m_line.plantKey, &m_line.order);
    // Both flags depend on the rows just filled in, and FormPositioning uses them to show or hide
    // the grade and age searches, so they are set before it runs.
    m_gradesShown = counts.EvaluateColumnGradeValues();
    m_agesShown = counts.EvaluateColumnAgeValues();
    counts.PlaceFocusOnCurrentLineItem(m_line.plantKey, m_line.size, m_line.sourceRegion, m_line.grade, m_line.age);

    wwDBGrid_Inventory->setDataSource(&counts.DataSource_PlantCountRemainMaster);
    wwIncrementalSearch_Size = SearchBar->addSearch(QStringLiteral("pcr_size"));
    wwIncrementalSearch_SourceRegion = SearchBar->addSearch(QStringLiteral("pcr_source_region"));
    wwIncrementalSearch_Grade = SearchBar->addSearch(QStringLiteral("pcr_grade"));
    wwIncrementalSearch_Age = SearchBar->addSearch(QStringLiteral("pcr_age"));
    const struct {
        widgets::DBSearchEdit *box;
        const char *name;
        QString hint;
    } searches[] = {{wwIncrementalSearch_Size, "wwIncrementalSearch_Size", InventoryStrings::CountSizeHint()},
                    {wwIncrementalSearch_SourceRegion, "wwIncrementalSearch_SourceRegion",
                     InventoryStrings::CountSourceRegionHint()},
                    {wwIncrementalSearch_Grade, "wwIncrementalSearch_Grade", InventoryStrings::CountGradeHint()},
                    {wwIncrementalSearch_Age, "wwIncrementalSearch_Age", InventoryStrings::CountAgeHint()}};
    for (const auto &search : searches) {
        search.box->setObjectName(QLatin1String(search.name));
        search.box->setToolTip(search.hint);
        search.box->setCaseInsensitive(true);
    }
    FormPositioning();
    // The sort state does not touch the table here; the index it already has stays in use until
    // the first title click.
    m_sortField = NoColumn();
    m_sortDirection = 1;
    // From here on resizeEvent may lay out the window; the first layout has been done by the
    // direct call above.
    m_created = true;
    BitBtn_ClearDebugWindow->setVisible(DataModule_Debug && DataModule_Debug->DebugWindowVisible());
}

// Runs before QDialog deletes the child widgets, so the grid can still be detached here. The
// module is tested again because it may have been destroyed before the window.
TForm_OrderCountInformation::~TForm_OrderCountInformation()
{
    diagnostics::TraceRoutine t(Trace(QStringLiteral("FormDestroy")));
    if (DataModule_PLANTCOUNTREMAIN) {
        // An exception leaving a destructor would end the program, so failures in detaching or
        // closing are swallowed and the screen code is restored all the same.
        try {
            // The grid lets go of the table before it is closed, so it does not have to follow the
            // closing.
            wwDBGrid_Inventory->setDataSource(nullptr);
            DataModule_PLANTCOUNTREMAIN->DataSetClose();
        } catch (...) {
        }
    }
    // The order window is in front again.
    ApplicationGlobal::ActiveScreenCode = m_savedScreenCode;
}

std::unique_ptr<TForm_OrderCountInformation>
TForm_OrderCountInformation::CreateWithExtraParms(QWidget *owner, const CountInformationLine &line)
{
    return std::make_unique<TForm_OrderCountInformation>(owner, line);
}

// The unique_ptr owns the window and the global only points at it. The global is cleared on both
// ways out before the local owner destroys the window, so it is not left pointing at a deleted
// object. If creation itself throws, the global has not been set yet.
void TForm_OrderCountInformation::Execute(QWidget *owner, const CountInformationLine &line)
{
    diagnostics::TraceRoutine t(Trace(QStringLiteral("Execute")));
    auto window = CreateWithExtraParms(owner, line);
    Form_OrderCountInformation = window.get();
    try {
        window->exec();
    } catch (...) {
        Form_OrderCountInformation = nullptr;
        throw;
    }
    Form_OrderCountInformation = nullptr;
}

// Creates the widgets as children of the dialog or of its panels, so Qt deletes them with the
// dialog and the member pointers own nothing. The search boxes are added later by the constructor,
// once the grid has its data source.
void TForm_OrderCountInformation::BuildControls()
{
    GroupBox_Inventory = new QGroupBox(InventoryStrings::BoxInformation(), this);
    GroupBox_Inventory->setObjectName(QStringLiteral("GroupBox_Inventory"));
    wwDBGrid_Inventory = new widgets::DBGrid(GroupBox_Inventory);
    wwDBGrid_Inventory->setObjectName(QStringLiteral("wwDBGrid_Inventory"));
    wwDBGrid_Inventory->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwDBGrid_Inventory->setTitleButtons(true);
    wwDBGrid_Inventory->setTitleImages(TEntityForm::ImageList_ForData());
    QPalette palette = wwDBGrid_Inventory->palette();
    palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::ToolTipBase));
    wwDBGrid_Inventory->setPalette(palette);
    wwDBGrid_Inventory->onTitleButtonClick = [this](dataset::Field &field) { wwDBGrid_InventoryTitleButtonClick(field); };
    // The grid's model asks this callback for the colours of a cell; it captures the dialog, which
    // outlives the grid it owns.
    wwDBGrid_Inventory->gridModel()->onCalcCellColors = [this](int row, const dataset::Field &field, QColor &fg,
                                                               QColor &bg) { CalcCellColors(row, field, fg, bg); };
    connect(wwDBGrid_Inventory, &QAbstractItemView::doubleClicked, this,
            [] { diagnostics::TraceRoutine t(Trace(QStringLiteral("wwDBGrid_InventoryDblClick"))); });
    SearchBar = new widgets::DBSearchBar(wwDBGrid_Inventory, GroupBox_Inventory);

    qdxStatus1 = new TqdxStatus(this);
    qdxStatus1->setObjectName(QStringLiteral("qdxStatus1"));
    qdxStatus1->SetShowResources(false);

    auto *bottom = new QWidget(this);
    // FormPositioning finds the panel by this name, as there is no member for it; both strings
    // must stay the same.
    bottom->setObjectName(QStringLiteral("Panel_Bottom"));
    auto *row = new QHBoxLayout(bottom);
    HelpBtn = new QPushButton(InventoryStrings::HelpCaption(), bottom);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    connect(HelpBtn, &QPushButton::clicked, this, [] { TEntityForm::OpenHelp(HelpContextCountInformation); });
    BitBtn_ClearDebugWindow = new QPushButton(bottom);
    BitBtn_ClearDebugWindow->setObjectName(QStringLiteral("BitBtn_ClearDebugWindow"));
    BitBtn_ClearDebugWindow->setToolTip(InventoryStrings::ClearDebugHint());
    BitBtn_ClearDebugWindow->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    connect(BitBtn_ClearDebugWindow, &QPushButton::clicked, this, [] {
        // Tested at click time, because the debug module or its box may have gone since the button
        // was made.
        if (DataModule_Debug && DataModule_Debug->qdxDebugBox1)
            DataModule_Debug->qdxDebugBox1->Clear();
    });
    CloseBtn = new QPushButton(InventoryStrings::CloseCaption(), bottom);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->setToolTip(InventoryStrings::CloseHint());
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(HelpBtn);
    row->addWidget(BitBtn_ClearDebugWindow);
    row->addStretch();
    row->addWidget(CloseBtn);
    bottom->setGeometry(0, MinimumHeight - BottomHeight - StatusHeight, WindowWidth, BottomHeight);
}

// Centres a box that is just wide enough for the grid and stacks the button panel and status bar
// at the bottom. With a grid 400 wide the box is 420, and in a window of 790 its left edge is (790
// - 420) / 2 = 185. At a height of 590 the panel starts at 528 and the status bar at 568.
void TForm_OrderCountInformation::FormPositioning()
{
    diagnostics::TraceRoutine t(Trace(QStringLiteral("FormPositioning")));
    const int inner = width() - 2 * BoxMargin - 2 * GridInset;
    AlterGridWidth(*wwDBGrid_Inventory, false, 0);
    // Columns wider than the window allows do not widen the box past its margins; the grid is cut
    // to the inner width and FitGridColumns then works within it.
    const int gridWidth = std::min(wwDBGrid_Inventory->fittingWidth(), inner);
    const int boxWidth = gridWidth + 2 * GridInset;
    const int boxHeight = height() - BottomHeight - StatusHeight - 2 * BoxMargin;
    GroupBox_Inventory->setGeometry((width() - boxWidth) / 2, BoxMargin, boxWidth, boxHeight);
    const int searchHeight = SearchBar->sizeHint().height();
    // What remains of the box after its title, the lower inset, the search bar and one pixel. The
    // search bar is placed from the grid's bottom edge, so the grid's geometry has to be set
    // first.
    wwDBGrid_Inventory->setGeometry(GridInset, BoxTitle, gridWidth, boxHeight - BoxTitle - GridInset - searchHeight - 1);
    FitGridColumns(*wwDBGrid_Inventory);
    SearchBar->setGeometry(GridInset, wwDBGrid_Inventory->geometry().bottom() + 1, gridWidth, searchHeight);
    SearchBar->relayout();
    // Grade and age searches only when their columns show.
    wwIncrementalSearch_Grade->setVisible(m_gradesShown);
    wwIncrementalSearch_Age->setVisible(m_agesShown);
    if (QWidget *bottom = findChild<QWidget *>(QStringLiteral("Panel_Bottom")))
        bottom->setGeometry(0, height() - BottomHeight - StatusHeight, width(), BottomHeight);
    qdxStatus1->setGeometry(0, height() - StatusHeight, width(), StatusHeight);
}

void TForm_OrderCountInformation::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus and title images are set on the first show only; if the dialog is hidden and shown
    // again, the focus stays where the user left it.
    if (!m_activated) {
        m_activated = true;
        wwDBGrid_Inventory->setFocus(Qt::OtherFocusReason);
        CalcTitleImages();
    }
}

// Qt can deliver a resize before construction is complete; such an event gets the base handling
// and no layout.
void TForm_OrderCountInformation::resizeEvent(QResizeEvent *event)
{
    diagnostics::TraceRoutine t(Trace(QStringLiteral("FormResize")));
    QDialog::resizeEvent(event);
    if (m_created)
        FormPositioning();
}

// Saves the placement that the constructor reads back through ReadFormParameters. Failing to save
// is tolerated for exceptions derived from std::exception; others pass through.
void TForm_OrderCountInformation::closeEvent(QCloseEvent *event)
{
    diagnostics::TraceRoutine t(Trace(QStringLiteral("FormClose")));
    try {
        CommonFormPlacement::WriteFormParameters(*this);
    } catch (const std::exception &) {
        // A placement that cannot be written does not keep the window open.
    }
    event->accept();
    QDialog::closeEvent(event);
}

void TForm_OrderCountInformation::wwDBGrid_InventoryTitleButtonClick(dataset::Field &field)
{
    diagnostics::TraceRoutine t(Trace(QStringLiteral("wwDBGrid_InventoryTitleButtonClick")));
    TraceLine(InventoryStrings::ClickedFieldLine() + field.fieldName());
    // The name is put in capitals because SetIndx compares it with m_sortField and builds the
    // index name from it.
    SetIndx(field.fieldName().toUpper());
}

// Chooses the index named X, then the direction, then the field. Starting from NONE and 1, a click
// on pcr_size gives X1PCR_SIZE and a second click X-1PCR_SIZE. A click on pcr_age after that keeps
// the direction and gives X-1PCR_AGE.
void TForm_OrderCountInformation::SetIndx(const QString &fieldInCapitals)
{
    diagnostics::TraceRoutine t(Trace(QStringLiteral("SetIndx")));
    if (fieldInCapitals == m_sortField)
        m_sortDirection = -m_sortDirection;
    else
        m_sortField = fieldInCapitals;
    const QString index = QStringLiteral("X") + QString::number(m_sortDirection) + fieldInCapitals;
    dataset::ClientDataSet &m = DataModule_PLANTCOUNTREMAIN->kbmMemTable_PlantCountRemainMaster;
    // An index already in use is not set again, and a column for which the table defines no such
    // index leaves the rows in their present order.
    if (m.indexName() != index && m.indexDefs().find(index))
        m.setIndexName(index);
    // The images are worked out from the table's index and not from the sort state, so they show
    // the order really in use.
    CalcTitleImages();
}

// Clears the old images and then marks the column whose ascending or descending index is active,
// image 0 for X1 and image 2 for X-1. Under an index that belongs to none of the listed fields, no
// title has an image.
void TForm_OrderCountInformation::CalcTitleImages()
{
    const dataset::ClientDataSet &m = DataModule_PLANTCOUNTREMAIN->kbmMemTable_PlantCountRemainMaster;
    wwDBGrid_Inventory->clearTitleImages();
    const QString index = m.indexName();
    for (const char *name : {"pcr_size", "pcr_source_region", "pcr_grade", "pcr_age", "pcr_actual_count",
                             "pcr_requested_count", "pcr_remain_count"}) {
        const QString upper = QString::fromLatin1(name).toUpper();
        if (index.compare(QStringLiteral("X1") + upper, Qt::CaseInsensitive) == 0)
            wwDBGrid_Inventory->setTitleImage(QLatin1String(name), 0);
        else if (index.compare(QStringLiteral("X-1") + upper, Qt::CaseInsensitive) == 0)
            wwDBGrid_Inventory->setTitleImage(QLatin1String(name), 2);
    }
}

// Called per cell with colours that stay as passed in unless a rule applies. The two rules are
// independent: a row can be green and also have a red remaining count.
void TForm_OrderCountInformation::CalcCellColors(int row, const dataset::Field &field, QColor &foreground,
                                                 QColor &background)
{
    const dataset::ClientDataSet &m = DataModule_PLANTCOUNTREMAIN->kbmMemTable_PlantCountRemainMaster;
    // The grid may still paint while the table is closed or has fewer rows than the grid last
    // knew; such cells keep their colours.
    if (!m.isActive() || row < 0 || row >= m.viewRowCount())
        return;
    // A null value reads as an empty string, so a class without a grade matches a line whose grade
    // is empty.
    const auto text = [&m, row](const char *name) {
        const QVariant value = m.viewValue(row, m.fieldByName(QLatin1String(name))->index());
        return value.isNull() ? QString() : value.toString();
    };
    // Plant key and the four class fields must match together. The current row is left out, so the
    // line's class turns green only while another row is current.
    if (row != m.viewRow() && m.viewValue(row, m.fieldByName(QStringLiteral("plant_key"))->index()).toInt() == m_line.plantKey
        && text("pcr_size") == m_line.size && text("pcr_source_region") == m_line.sourceRegion
        && text("pcr_grade") == m_line.grade && text("pcr_age") == m_line.age)
        background = MoneyGreen;
    // A count of -3 is red while 0 is not; a null count converts to 0 and also keeps its colour.
    if (field.fieldName() == QLatin1String("pcr_remain_count")
        && m.viewValue(row, field.index()).toLongLong() < 0)
        foreground = Qt::red;
}
