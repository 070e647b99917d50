/*
 * Shows one plant's inventory in a modal window, as a summary grid of classes with a detail grid
 * of the current class's rows that folds open below it. OpenDataSets builds the summary from the
 * plant's rows and then reopens the inventory by class. A checkable button laid over the summary's
 * current row drives the folding: its toggled signal shows or hides the detail, runs
 * LayoutInventoryBox and has the buttons evaluated again. Both grids share one sort column and
 * direction. Promote and Shrink go to openers that must be registered beforehand, and
 * DataModule_PLANTINVENTORY must exist before the window is made.
 */
#include "inventory/windows/form_plantinventory.h"

#include "global/applicationglobal.h"
#include "data/datastrings.h"
#include "data/prompt.h"
#include "diagnostics/traceroutine.h"
#include "inventory/datamodule_plantinventory.h"
#include "inventory/inventorystrings.h"
#include "platform/core/exception.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasource.h"
#include "platform/dataset/field.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbnavigator.h"
#include "platform/widgets/dbsearchbar.h"
#include "platform/widgets/dbsearchedit.h"
#include "plants/windows/form_plant.h"
#include "ui/windows/altergrid.h"

#include <QAction>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QScopedValueRollback>
#include <QToolButton>

// Set by Execute while exec() runs; a window made through CreateWithExtraParms alone does not
// appear here.
TForm_PlantInventory *Form_PlantInventory = nullptr;

namespace {

constexpr int HelpContextInventory = 1080;
constexpr int MinimumWidth = 790;
constexpr int MinimumHeight = 590;
constexpr int BoxMargin = 8;     // the box in the client area
constexpr int GridInset = 10;    // the grids in the box
constexpr int BoxTitle = 20;     // the box's title above its grids
constexpr int GridGap = 6;       // between the summary and the detail
// The title image of the expand column.
constexpr int ExpandTitleImage = 4;

// The summary column that holds the expand button. A click on its title folds the detail instead
// of sorting.
QString ExpandField() { return QStringLiteral("proxy_calc"); }
QString SourceKeyField() { return QStringLiteral("plant_src_key"); }
QString BatchKeyField() { return QStringLiteral("plant_src_det_key"); }
QString DatePlantField() { return QStringLiteral("plant_inv_date_plant"); }
QString LocationField() { return QStringLiteral("plant_inv_location"); }
QString CountField() { return QStringLiteral("plant_inv_count"); }

// The opener lives in a function-local static, which is created on first use, so registration
// works at any point of program start. It is empty until RegisterPromoteOpener fills it.
TForm_PlantInventory::InventoryWindowOpener &PromoteOpener()
{
    static TForm_PlantInventory::InventoryWindowOpener opener;
    return opener;
}

TForm_PlantInventory::InventoryWindowOpener &ShrinkOpener()
{
    static TForm_PlantInventory::InventoryWindowOpener opener;
    return opener;
}

// Called in the constructor's initializer list to supply the base class with its module, so a
// missing module throws before any widget is built.
TDataModule_PLANTINVENTORY &RequiredInventory()
{
    if (!DataModule_PLANTINVENTORY)
        throw core::Exception(QStringLiteral("The inventory module does not exist"));
    return *DataModule_PLANTINVENTORY;
}

// Describes the detail grid to the base class. DataSourceAssignment later asks for the search
// boxes by the same five field names, so a field dropped from searchColumns here must be dropped
// there too.
EntityFormDeclaration InventoryDeclaration()
{
    EntityFormDeclaration d;
    d.name = InventoryStrings::FormPlantInventoryName();
    d.caption = InventoryStrings::PlantInventoryCaption();
    d.screenCode = ApplicationGlobal::ScreenCodeInventory;
    d.helpContext = HelpContextInventory;
    d.gridName = QStringLiteral("wwDBGrid_Inventory");
    d.listCaption = InventoryStrings::BoxInventory();
    d.gridFields = {SourceKeyField(), BatchKeyField(), DatePlantField(), LocationField(), CountField()};
    d.searchColumns = {
        {SourceKeyField(), QStringLiteral("wwIncrementalSearch_SourceKey"), InventoryStrings::SourceKeyHint()},
        {BatchKeyField(), QStringLiteral("wwIncrementalSearch_SourceDetailKey"),
         InventoryStrings::SourceDetailKeyHint()},
        {DatePlantField(), QStringLiteral("wwIncrementalSearch_DatePlant"), InventoryStrings::DatePlantHint()},
        {LocationField(), QStringLiteral("wwIncrementalSearch_Location"), InventoryStrings::LocationHint()},
        {CountField(), QStringLiteral("wwIncrementalSearch_Count"), InventoryStrings::CountHint()}};
    // The pop-up menu's items do nothing here; the window adds them itself.
    d.popupItems = {};
    return d;
}

// The title image of a column: 0 ascending, 2 descending by the dataset's
// index, one more while it edits; -1 none.
int TitleImage(const dataset::ClientDataSet &data, const QString &fieldName)
{
    // Inserting counts as editing: an ascending column then gets image 1 instead of 0 and a
    // descending one image 3 instead of 2.
    const int extra = data.state() == dataset::dsEdit || data.state() == dataset::dsInsert ? 1 : 0;
    if (data.indexName() == TTableModule::SortIndexName(fieldName, 1))
        return 0 + extra;
    if (data.indexName() == TTableModule::SortIndexName(fieldName, -1))
        return 2 + extra;
    return -1;
}

} // namespace

// The sort column starts as the source key in capitals, the form SortByTitle compares with. A
// first click on that title therefore counts as a repeat and reverses the direction.
TForm_PlantInventory::TForm_PlantInventory(QWidget *owner, const QString &plantName)
    : TEntityForm(RequiredInventory(), InventoryDeclaration(), owner), m_plantName(plantName),
      m_sortColumn(SourceKeyField().toUpper())
{
    setMinimumSize(MinimumWidth, MinimumHeight);
    resize(MinimumWidth, MinimumHeight);
    // DataSourceAssignment and the layout methods use the summary grid and the expand button, so
    // these are built before FormCreate runs. Both calls stand in this constructor's body, where
    // virtual calls already reach this class's overrides.
    BuildControls();
    FormCreate();
    setWindowTitle(InventoryStrings::PlantInventoryCaption() + InventoryStrings::CaptionJoin() + m_plantName);
}

TForm_PlantInventory::~TForm_PlantInventory()
{
    // Destroyed without closing: the summary goes with the window.
    if (DataModule_PLANTINVENTORY) {
        // After a normal close CloseDataSets has already called CloseMasterProxy, so it must
        // tolerate a second call. Exceptions are swallowed because none may leave a destructor.
        try {
            DataModule_PLANTINVENTORY->CloseMasterProxy();
        } catch (...) {
        }
    }
}

std::unique_ptr<TForm_PlantInventory> TForm_PlantInventory::CreateWithExtraParms(QWidget *owner,
                                                                                  const QString &plantName)
{
    return std::make_unique<TForm_PlantInventory>(owner, plantName);
}

// Owns the window for the length of the call. Form_PlantInventory is cleared before the window is
// destroyed, also when exec() throws, and is not yet set if creation fails.
void TForm_PlantInventory::Execute(QWidget *owner, const QString &plantName)
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantInventory.Execute"));
    std::unique_ptr<TForm_PlantInventory> window = CreateWithExtraParms(owner, plantName);
    Form_PlantInventory = window.get();
    try {
        window->exec();
    } catch (...) {
        Form_PlantInventory = nullptr;
        throw;
    }
    Form_PlantInventory = nullptr;
}

// Has to run before the plant window is asked to open the inventory. Of the two strings the opener
// receives, only the Latin name is passed on; the second is ignored.
void TForm_PlantInventory::RegisterWithPlantWindow()
{
    TForm_Plant::RegisterInventoryOpener(
        [](QWidget *owner, const QString &latinName, const QString &) { Execute(owner, latinName); });
}

// A later registration replaces the earlier one. The opener is looked up at each click, so it may
// also be registered while a window is open.
void TForm_PlantInventory::RegisterPromoteOpener(InventoryWindowOpener opener) { PromoteOpener() = std::move(opener); }
void TForm_PlantInventory::RegisterShrinkOpener(InventoryWindowOpener opener) { ShrinkOpener() = std::move(opener); }

// Takes over the list box, grid and buttons the base class has made, and adds the summary, the
// expand button, Promote, Shrink and the pop-up items.
void TForm_PlantInventory::BuildControls()
{
    // These members are second names for the base class's widgets, not new ones; changing one
    // changes what the base class works with too.
    GroupBox_Inventory = GroupBox_List;
    GroupBox_Inventory->setObjectName(QStringLiteral("GroupBox_Inventory"));
    wwDBGrid_Inventory = wwDBGrid;
    HelpBtn = BitBtn_Help;
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    CloseBtn = BitBtn_Close;
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    // Rows are not entered here.
    DBNavigator1->setVisible(false);

    // A child of the same box as the detail grid, so LayoutInventoryBox can place both in the
    // box's coordinates.
    wwDBGrid_MasterInventory = new widgets::DBGrid(GroupBox_Inventory);
    wwDBGrid_MasterInventory->setObjectName(QStringLiteral("wwDBGrid_MasterInventory"));
    wwDBGrid_MasterInventory->setShowIndicator(true);
    wwDBGrid_MasterInventory->setTitleButtons(true);
    wwDBGrid_MasterInventory->onTitleButtonClick = [this](dataset::Field &field) {
        wwDBGrid_MasterInventoryTitleButtonClick(field);
    };

    // The detail: read-only rows in the info-background colour, whole rows
    // selected, hidden until its class is expanded.
    wwDBGrid_Inventory->setEditInPlace(false);
    wwDBGrid_Inventory->setKeyboardInsertDelete(false);
    wwDBGrid_Inventory->setSelectionBehavior(QAbstractItemView::SelectRows);
    QPalette palette = wwDBGrid_Inventory->palette();
    palette.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xE1));
    wwDBGrid_Inventory->setPalette(palette);
    wwDBGrid_Inventory->onTitleButtonClick = [this](dataset::Field &field) { wwDBGrid_InventoryTitleButtonClick(field); };
    connect(wwDBGrid_Inventory, &QAbstractItemView::doubleClicked, this, [this] { wwDBGrid_InventoryDblClick(); });
    // Agrees with the expand button, which starts unchecked.
    wwDBGrid_Inventory->setVisible(false);

    // The viewport is the parent because visualRect gives cell positions in viewport coordinates;
    // the button is also clipped there when its row is scrolled partly out of view.
    wwExpandButton_Detail = new QToolButton(wwDBGrid_MasterInventory->viewport());
    wwExpandButton_Detail->setObjectName(QStringLiteral("wwExpandButton_Detail"));
    wwExpandButton_Detail->setCheckable(true);
    wwExpandButton_Detail->setText(QStringLiteral("+"));
    wwExpandButton_Detail->setToolTip(InventoryStrings::ExpandHint());
    wwExpandButton_Detail->setAutoRaise(true);
    // Listens to toggled and not to clicked, so that ExpandDetail and a click on the column title,
    // which change the state from code, run the same handlers as the user's click on the button.
    connect(wwExpandButton_Detail, &QToolButton::toggled, this, [this](bool expanded) {
        if (expanded)
            wwExpandButton_DetailAfterExpand();
        else
            wwExpandButton_DetailAfterCollapse();
    });

    BitBtn_Promote = new QPushButton(InventoryStrings::PromoteCaption(), this);
    BitBtn_Promote->setObjectName(QStringLiteral("BitBtn_Promote"));
    BitBtn_Promote->setToolTip(InventoryStrings::PromoteHint());
    BitBtn_Shrink = new QPushButton(InventoryStrings::ShrinkCaption(), this);
    BitBtn_Shrink->setObjectName(QStringLiteral("BitBtn_Shrink"));
    BitBtn_Shrink->setToolTip(InventoryStrings::ShrinkHint());
    connect(BitBtn_Promote, &QPushButton::clicked, this, [this] { BitBtn_PromoteClick(); });
    connect(BitBtn_Shrink, &QPushButton::clicked, this, [this] { BitBtn_ShrinkClick(); });
    AddBottomButton(BitBtn_Promote);
    AddBottomButton(BitBtn_Shrink);

    NotePad1 = PopupMenu1->addAction(DataStrings::NotePadItem());
    NotePad1->setObjectName(QStringLiteral("NotePad1"));
    connect(NotePad1, &QAction::triggered, this, [this] { NotePad1Click(); });
    Calendar1 = PopupMenu1->addAction(DataStrings::CalendarItem());
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    connect(Calendar1, &QAction::triggered, this, [this] { Calendar1Click(); });

    // Lets eventFilter see the client area's resizes, which the box has to follow.
    ClientArea()->installEventFilter(this);
}

// ---- creation

void TForm_PlantInventory::OpenDataSets()
{
    // The summary is built from the plant's rows; the window then shows the
    // rows of the summary's current class.
    TDataModule_PLANTINVENTORY &inventory = *DataModule_PLANTINVENTORY;
    // The first opening takes the rows of the whole plant, as the summary has to cover all its
    // classes.
    inventory.DataSetOpen(TDataModule_PLANTINVENTORY::PlantMode);
    OpenedDataSet(inventory);
    // Must come between the two openings: it reads the plant's rows, and the class mode opened
    // below depends on the summary's current row.
    inventory.OpenAndPopulateMasterProxy();
    inventory.DataSetClose();
    inventory.DataSetOpen(TDataModule_PLANTINVENTORY::ClassMode);
}

// Closes in the reverse order of opening: the detail rows first, then the summary whose current
// class selects them.
void TForm_PlantInventory::CloseDataSets()
{
    TEntityForm::CloseDataSets();
    DataModule_PLANTINVENTORY->CloseMasterProxy();
}

void TForm_PlantInventory::DataSourceAssignment()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantInventory.DataSourceAssignment"));
    TEntityForm::DataSourceAssignment();
    TDataModule_PLANTINVENTORY &inventory = *DataModule_PLANTINVENTORY;
    QList<QIcon> images = ImageList_ForData();
    // Pads the list with blank icons so that the arrow appended next lands on index 4, the value
    // of ExpandTitleImage. With three images one blank is added, with four none. The index is
    // right only while ImageList_ForData gives at most four.
    while (images.size() < ExpandTitleImage)
        images.append(QIcon());
    images.append(style()->standardIcon(QStyle::SP_ArrowDown));
    wwDBGrid_MasterInventory->setTitleImages(images);
    wwDBGrid_MasterInventory->setDataSource(&inventory.DataSource_PlantInventoryMaster);
    wwDBGrid_MasterInventory->setColumnFields({ExpandField(), QStringLiteral("plant_inv_size"),
                                               QStringLiteral("plant_inv_source_region"),
                                               QStringLiteral("plant_inv_grade"), QStringLiteral("plant_inv_age"),
                                               CountField()});
    wwIncrementalSearch_SourceKey = SearchBox(SourceKeyField());
    wwIncrementalSearch_SourceDetailKey = SearchBox(BatchKeyField());
    wwIncrementalSearch_DatePlant = SearchBox(DatePlantField());
    wwIncrementalSearch_Location = SearchBox(LocationField());
    wwIncrementalSearch_Count = SearchBox(CountField());
    // Hidden along with the detail grid it searches; the expand handler shows both.
    SearchBar->setVisible(false);

    // The button is a separate widget over the cell and does not move with it. Each event that can
    // shift the current cell is therefore connected: a change of row, scrolling either way, a
    // column resize, new header geometry and a model reset.
    const auto place = [this] { PlaceExpandButton(); };
    connect(wwDBGrid_MasterInventory->selectionModel(), &QItemSelectionModel::currentChanged, this, place);
    connect(wwDBGrid_MasterInventory->verticalScrollBar(), &QScrollBar::valueChanged, this, place);
    connect(wwDBGrid_MasterInventory->horizontalScrollBar(), &QScrollBar::valueChanged, this, place);
    connect(wwDBGrid_MasterInventory->horizontalHeader(), &QHeaderView::sectionResized, this, place);
    connect(wwDBGrid_MasterInventory->horizontalHeader(), &QHeaderView::geometriesChanged, this, place);
    connect(wwDBGrid_MasterInventory->model(), &QAbstractItemModel::modelReset, this, place);
    // New column widths change how wide a grid wants to be, so the whole box is laid out again.
    // The layout itself sets widths, which is why LayoutInventoryBox guards against being entered
    // again.
    connect(wwDBGrid_MasterInventory, &widgets::DBGrid::columnsLaidOut, this, [this] { LayoutInventoryBox(); });
    connect(wwDBGrid_Inventory, &widgets::DBGrid::columnsLaidOut, this, [this] { LayoutInventoryBox(); });
}

void TForm_PlantInventory::FormPositioning()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantInventory.FormPositioning"));
    LayoutInventoryBox();
}

// The box spans the client area; in it the summary, widened to its columns
// and centred, fills the height while the detail is collapsed and the upper
// part while it is expanded, the detail and its search boxes below.
void TForm_PlantInventory::LayoutInventoryBox()
{
    // Sizing the columns tells the grids' followers again.
    if (!GroupBox_Inventory || !wwDBGrid_MasterInventory || m_layingOut)
        return;
    // Makes nested calls return at once while the widths are being set, which would otherwise loop
    // through columnsLaidOut. The flag goes back to its old value however the method is left, also
    // by an exception.
    const QScopedValueRollback<bool> guard(m_layingOut, true);
    QWidget *area = ClientArea();
    // Lower limits keep the sizes below positive while the client area is still small. The least
    // width is 790 - 16 = 774, which gives a box of 758 and an inner width of 738; the least
    // height of 200 leaves 154 for the grids.
    const int areaWidth = std::max(area->width(), MinimumWidth - 2 * BoxMargin);
    const int areaHeight = std::max(area->height(), 200);
    const QRect box(BoxMargin, BoxMargin, areaWidth - 2 * BoxMargin, areaHeight - 2 * BoxMargin);
    if (GroupBox_Inventory->geometry() != box)
        GroupBox_Inventory->setGeometry(box);
    const int inner = box.width() - 2 * GridInset;
    const int height = box.height() - BoxTitle - GridInset;
    // Each grid as wide as its columns at their own widths, at most the
    // box's; narrower, the columns share the width.
    const auto place = [inner](widgets::DBGrid *grid, int top, int height) {
        // The columns go back to their own widths first. FitGridColumns may have squeezed them in
        // an earlier pass, and fittingWidth() would then measure the squeezed widths, so the grid
        // could not grow again. Columns without a field are skipped.
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (const dataset::Field *field = grid->columnField(c))
                grid->setColumnWidth(c, grid->columnWidthFor(*field));
        const int width = std::min(grid->fittingWidth(), inner);
        // Centres the grid in the inner width: one 500 wide in an inner width of 738 starts at 10
        // + 238 / 2 = 129.
        grid->setGeometry(GridInset + (inner - width) / 2, top, width, height);
        FitGridColumns(*grid);
    };
    const bool expanded = DetailExpanded();
    // Expanded, the summary gets two fifths of the height but at least 80: of 500 it takes 200, of
    // 154 it takes 80 because two fifths would be 61.
    const int summaryHeight = expanded ? std::max(80, height * 2 / 5) : height;
    place(wwDBGrid_MasterInventory, BoxTitle, summaryHeight);
    if (expanded) {
        const int searchHeight = SearchBar->sizeHint().height();
        // With a height of 500 and a search bar of 24, the detail starts at 20 + 200 + 6 = 226 and
        // is 500 - 200 - 6 - 24 - 2 = 268 high. The search bar needs the detail's final geometry
        // and so comes after it.
        const int top = BoxTitle + summaryHeight + GridGap;
        place(wwDBGrid_Inventory, top, std::max(40, height - summaryHeight - GridGap - searchHeight - 2));
        SearchBar->setGeometry(wwDBGrid_Inventory->x(), wwDBGrid_Inventory->geometry().bottom() + 2,
                               wwDBGrid_Inventory->width(), searchHeight);
        SearchBar->relayout();
    }
    // Comes last, because moving the grid and fitting its columns moves the cell the button
    // covers.
    PlaceExpandButton();
}

// The expand button stands in the expand column of the current class.
void TForm_PlantInventory::PlaceExpandButton()
{
    // A layout can be asked for before BuildControls has made the button.
    if (!wwExpandButton_Detail)
        return;
    widgets::DBGrid *grid = wwDBGrid_MasterInventory;
    const int column = grid->columnOfField(ExpandField());
    const dataset::ClientDataSet *summary = grid->activeDataSet();
    // Without a dataset or a current row there is no class to expand, the cell stays empty and the
    // button is hidden.
    const int row = summary ? summary->viewRow() : -1;
    const QRect cell = column >= 0 && row >= 0 ? grid->visualRect(grid->model()->index(row, column)) : QRect();
    // A cell scrolled out of view hides the button; one that is still partly visible keeps it.
    if (cell.isEmpty() || !grid->viewport()->rect().intersects(cell)) {
        wwExpandButton_Detail->hide();
        return;
    }
    wwExpandButton_Detail->setGeometry(cell.adjusted(1, 1, -1, -1));
    wwExpandButton_Detail->show();
    wwExpandButton_Detail->raise();
}

// Runs the collapse handler directly, since a button that is already unchecked emits no toggled
// signal and the starting state would not be applied. The keyboard focus goes to the summary, as
// the detail is hidden.
void TForm_PlantInventory::FormActivate()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantInventory.FormActivate"));
    // Collapsed at first: Promote and Shrink disabled, search boxes hidden.
    wwExpandButton_DetailAfterCollapse();
    TDataModule_PLANTINVENTORY &inventory = *DataModule_PLANTINVENTORY;
    inventory.SetCommonSettings(inventory.ClientDataSet_PlantInventory);
    LayoutInventoryBox();
    wwDBGrid_MasterInventoryCalcTitleImage();
    wwDBGrid_MasterInventory->setFocus(Qt::OtherFocusReason);
}

void TForm_PlantInventory::FormResize()
{
    // The box follows the client area (LayoutInventoryBox); nothing else
    // moves.
    if (Ready())
        LayoutInventoryBox();
}

// The summary shows its sort image only while the window is active, so the images are worked out
// again whenever activation changes.
void TForm_PlantInventory::changeEvent(QEvent *event)
{
    TEntityForm::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        wwDBGrid_MasterInventoryCalcTitleImage();
}

bool TForm_PlantInventory::eventFilter(QObject *watched, QEvent *event)
{
    // Both resizes are kept from the base class's filter, whose layout would compete with this
    // one. Only the client area starts a layout: the box is resized by LayoutInventoryBox itself,
    // which is already placing its contents. Returning false still lets the widget handle the
    // event.
    if (event->type() == QEvent::Resize && (watched == GroupBox_List || watched == ClientArea())) {
        if (watched == ClientArea())
            LayoutInventoryBox();
        // The box's own contents are laid out here, not by the list rule.
        return false;
    }
    return TEntityForm::eventFilter(watched, event);
}

// ---- expand and collapse

void TForm_PlantInventory::wwExpandButton_DetailAfterExpand()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantInventory.wwExpandButton_DetailAfterExpand"));
    wwExpandButton_Detail->setText(QStringLiteral("-"));
    wwDBGrid_Inventory->setVisible(true);
    SearchBar->setVisible(true);
    // A checkable button changes its state before it emits toggled, so DetailExpanded() is already
    // true here and the layout leaves room for the detail.
    LayoutInventoryBox();
    FormButtonEvaluation();
}

void TForm_PlantInventory::wwExpandButton_DetailAfterCollapse()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantInventory.wwExpandButton_DetailAfterCollapse"));
    wwExpandButton_Detail->setText(QStringLiteral("+"));
    wwDBGrid_Inventory->setVisible(false);
    SearchBar->setVisible(false);
    // With the detail folded, the summary takes the full height again.
    LayoutInventoryBox();
    FormButtonEvaluation();
}

// Reads the state from the button, so there is no second flag to keep in step. Before the button
// exists the detail counts as collapsed.
bool TForm_PlantInventory::DetailExpanded() const
{
    return wwExpandButton_Detail && wwExpandButton_Detail->isChecked();
}

// Expands through the toggled signal. If the detail is already open, the state does not change, no
// signal is sent and nothing happens.
void TForm_PlantInventory::ExpandDetail()
{
    wwExpandButton_Detail->setChecked(true);
}

// Promote and Shrink need both the caller's permission and an open detail: asked to enable them
// while the detail is collapsed, this still turns them off. The result depends on the fold state,
// so both fold handlers have the buttons evaluated again.
void TForm_PlantInventory::EnableInventoryButtons(bool enabled)
{
    const bool on = enabled && DetailExpanded();
    BitBtn_Promote->setEnabled(on);
    BitBtn_Shrink->setEnabled(BitBtn_Promote->isEnabled());
}

void TForm_PlantInventory::FormButtonEvaluation()
{
    DataModule_PLANTINVENTORY->BtnEnable();
}

// ---- sorting

void TForm_PlantInventory::SortByTitle(dataset::ClientDataSet &dataSet, const dataset::Field &field)
{
    // Field names are compared in capitals, the form in which m_sortColumn is kept.
    const QString column = field.fieldName().toUpper();
    // One state serves both grids. A click on the count in the summary followed by one on the
    // count in the detail is a repeat and reverses the direction, while a click on another column
    // keeps the direction.
    if (column == m_sortColumn)
        m_sortDirection = -m_sortDirection;
    else
        m_sortColumn = column;
    const QString index = TTableModule::SortIndexName(m_sortColumn, m_sortDirection);
    // The index is changed only if this dataset is open, defines the index and does not use it
    // yet. For a column without an index the rows keep their order, although the sort state has
    // moved on.
    if (dataSet.isActive() && dataSet.indexDefs().indexOf(index) >= 0
        && dataSet.indexName().compare(index, Qt::CaseInsensitive) != 0)
        dataSet.setIndexName(index);
    // Both grids are refreshed, each from the index its own dataset uses.
    wwDBGrid_InventoryCalcTitleImage();
    wwDBGrid_MasterInventoryCalcTitleImage();
}

void TForm_PlantInventory::wwDBGrid_MasterInventoryTitleButtonClick(dataset::Field &field)
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantInventory.wwDBGrid_MasterInventoryTitleButtonClick"));
    if (field.fieldName().compare(ExpandField(), Qt::CaseInsensitive) == 0) {
        // Goes through the button, so its toggled handler does the folding and the sort state is
        // left alone.
        wwExpandButton_Detail->toggle();
        return;
    }
    SortByTitle(DataModule_PLANTINVENTORY->ClientDataSet_PlantInventoryMaster, field);
}

void TForm_PlantInventory::wwDBGrid_InventoryTitleButtonClick(dataset::Field &field)
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantInventory.wwDBGrid_InventoryTitleButtonClick"));
    SortByTitle(DataModule_PLANTINVENTORY->ClientDataSet_PlantInventory, field);
}

void TForm_PlantInventory::wwDBGrid_MasterInventoryCalcTitleImage()
{
    // Activation changes can arrive before the grid is built or after the module has gone.
    if (!wwDBGrid_MasterInventory || !DataModule_PLANTINVENTORY)
        return;
    const dataset::ClientDataSet &summary = DataModule_PLANTINVENTORY->ClientDataSet_PlantInventoryMaster;
    // In an inactive window or with a closed summary the columns get -1, which takes their sort
    // image away; the expand column keeps its arrow in any case.
    const bool active = isActiveWindow() && summary.isActive();
    for (int c = 0; c < wwDBGrid_MasterInventory->model()->columnCount(); ++c) {
        const dataset::Field *field = wwDBGrid_MasterInventory->columnField(c);
        if (!field)
            continue;
        int image = -1;
        if (field->fieldName().compare(ExpandField(), Qt::CaseInsensitive) == 0)
            image = ExpandTitleImage;
        else if (active)
            image = TitleImage(summary, field->fieldName());
        wwDBGrid_MasterInventory->setTitleImage(field->fieldName(), image);
    }
}

void TForm_PlantInventory::wwDBGrid_InventoryCalcTitleImage()
{
    UpdateTitleImages();
}

// ---- buttons

void TForm_PlantInventory::OpenInventoryWindow(const InventoryWindowOpener &opener, const QString &window)
{
    // Without a registered opener the user gets a message naming the window, and nothing is
    // opened.
    if (!opener) {
        Prompt::Information(InventoryStrings::WindowNotAvailable().arg(window));
        return;
    }
    // This window is passed as owner, together with the plant name it was opened for.
    opener(this, m_plantName);
}

void TForm_PlantInventory::BitBtn_PromoteClick()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantInventory.BitBtn_PromoteClick"));
    OpenInventoryWindow(PromoteOpener(), InventoryStrings::PromoteWindow());
}

void TForm_PlantInventory::BitBtn_ShrinkClick()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantInventory.BitBtn_ShrinkClick"));
    OpenInventoryWindow(ShrinkOpener(), InventoryStrings::ShrinkWindow());
}

void TForm_PlantInventory::NotePad1Click()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantInventory.NotePad1Click"));
}

void TForm_PlantInventory::Calendar1Click()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantInventory.Calendar1Click"));
}
