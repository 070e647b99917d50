/*
 * Runs the life of a modal window over one table module, from building its controls to closing its
 * datasets. The constructor just builds controls; FormCreate then opens the datasets, binds them,
 * records the group boxes' geometry and registers the window with the module, and the first show
 * runs FormActivate. Because resize and connection events can come at any stage, m_ready and
 * m_closed gate their handlers. m_opened is the shared record of open datasets, used for closing
 * them and for counting pending changes. Closing goes through done, which asks FormCloseQuery and
 * then lets FormClose undo what FormCreate set up.
 */
#include "data/windows/entityform.h"

#include "global/applicationglobal.h"
#include "data/datamodule_database.h"
#include "data/datastrings.h"
#include "data/pendingchanges.h"
#include "data/prompt.h"
#include "data/tablemodule.h"
#include "diagnostics/datamodule_debug.h"
#include "diagnostics/debugbox.h"
#include "diagnostics/traceroutine.h"
#include "platform/core/exception.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasource.h"
#include "platform/dataset/statelink.h"
#include "platform/dataset/field.h"
#include "platform/widgets/busycursor.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbnavigator.h"
#include "platform/widgets/dbsearchbar.h"
#include "platform/widgets/dbsearchedit.h"
#include "platform/widgets/drawnicons.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/teardown.h"
#include "ui/uistrings.h"
#include "ui/windows/alterincrementalsearch.h"
#include "ui/windows/altergrid.h"
#include "ui/windows/commonformplacement.h"
#include "ui/windows/commonpopupdisplay.h"
#include "ui/windows/databasecontrols.h"
#include "ui/windows/frame_applicationstatusbar.h"
#include "ui/windows/windowfieldfocus.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr int BoxGap = 8;              // between stacked group boxes
constexpr int ListMargin = 8;          // grid inside the list's box
constexpr int ListTop = 18;            // below the box's title
constexpr int BottomPanelHeight = 41;

// A row being inserted counts as edited too, so the title marks change for both states.
bool Editing(int state)
{
    return state == dataset::dsEdit || state == dataset::dsInsert;
}

void OpenHelpPage(int context)
{
    const QString name = context == 0 ? DataStrings::HelpContentsPage()
                                      : QString::number(context) + DataStrings::HelpPageExtension();
    const QString page = ApplicationGlobal::HelpFolder + DataStrings::HelpPageFolder() + name;
    const QFileInfo file(page);
    // The file is looked for first, so a missing page gets its own message; the second exception
    // is left for a desktop that refuses to open an existing one.
    if (!file.isFile())
        throw core::Exception(DataStrings::HelpPageMissing().arg(page));
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath())))
        throw core::Exception(DataStrings::HelpPageNotShown().arg(page));
}

// One opener for all windows, built on first use and empty until SetHelpOpener fills it; OpenHelp
// takes the empty state as the sign to show the page itself.
TEntityForm::HelpOpener &InstalledHelpOpener()
{
    static TEntityForm::HelpOpener opener;
    return opener;
}

} // namespace

QList<QIcon> TEntityForm::ImageList_ForData()
{
    return widgets::defaultTitleImages();
}

void TEntityForm::SetHelpOpener(HelpOpener opener)
{
    InstalledHelpOpener() = std::move(opener);
}

// Works on the base rectangles alone, so the same arguments give the same result however often the
// window was resized. With an extra of 41 each box grows by 20: a box at top 10 with height 100
// then ends at pixel 129, and the box under it moves to 129 + 1 + 8 = 138.
QVector<QRect> TEntityForm::GroupBoxesAfterResize(const QVector<QRect> &base, int extraHeight)
{
    if (extraHeight < 0)
        return base;
    const int grow = extraHeight / 2;
    QVector<QRect> out = base;
    for (QRect &r : out)
        r.setHeight(r.height() + grow);
    // Upper boxes first, so each box's tops above it are final.
    QVector<int> order(base.size());
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    // Sorts indexes and not rectangles, because the result must keep the order of `base`, which
    // callers match with their boxes by index.
    std::stable_sort(order.begin(), order.end(), [&base](int a, int b) { return base[a].top() < base[b].top(); });
    for (int i : order) {
        int below = -1;
        for (int j = 0; j < base.size(); ++j) {
            // What lies above is judged by the base positions, since the grown rectangles may
            // already cover their neighbours; the distance below is then taken from the final
            // ones.
            const bool above = j != i && base[j].bottom() < base[i].top();
            const bool overlaps = base[j].left() <= base[i].right() && base[i].left() <= base[j].right();
            if (above && overlaps)
                below = std::max(below, out[j].bottom() + 1 + BoxGap);
        }
        // A box with nothing above it keeps its top and only grows.
        if (below >= 0)
            out[i].moveTop(below);
    }
    return out;
}

// Calls none of the virtual hooks: while this constructor runs the derived class does not exist
// yet, so its overrides would not be reached. That work waits for FormCreate.
TEntityForm::TEntityForm(TTableModule &module, EntityFormDeclaration declaration, QWidget *parent)
    : QDialog(parent), m_screenCode(declaration.screenCode), m_module(module),
      m_declaration(std::move(declaration))
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("Create")));
    setObjectName(m_declaration.name);
    setWindowTitle(m_declaration.caption);
    setModal(true);
    // Closing hides the window but leaves the object to its owner, so its members can still be
    // read after it has been shown.
    setAttribute(Qt::WA_DeleteOnClose, false);
    BuildControls();
}

TEntityForm::~TEntityForm()
{
    // Qt deletes the child widgets after this class's members are gone, so their connections are
    // cut before anything else is taken down.
    widgets::DisconnectDescendants(this);
    // A window destroyed without closing (its creation failed, or its owner
    // went first) must not leave the module pointing at it or its datasets
    // open; errors cannot be reported from here any more.
    if (m_module.Window() == this)
        m_module.SetWindow(nullptr);
    if (m_connectionWatcher)
        m_module.Database().RemoveConnectionWatcher(m_connectionWatcher);
    if (!m_opened.isEmpty()) {
        // From a destructor this call reaches TEntityForm's own CloseDataSets, not an override, as
        // the derived part is already destroyed. An exception leaving a destructor would end the
        // program, hence the catch for everything.
        try {
            CloseDataSets();
        } catch (...) {
        }
    }
    // Its callbacks capture this window, so the link goes before the members declared after it are
    // destroyed.
    m_stateLink.reset();
}

// For a window named Form_Vendor the routine FormCreate is traced as TForm_Vendor.FormCreate.
QString TEntityForm::TraceName(const QString &routine) const
{
    return QStringLiteral("T") + m_declaration.name + QLatin1Char('.') + routine;
}

// Stacks the client area, the bottom panel and the status bar; the client area alone has a stretch
// factor, so it takes up the spare height. Inside the list's box the children are placed by
// geometry and not by a layout, which is why the box is watched for resizes.
void TEntityForm::BuildControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_clientArea = new QWidget(this);
    m_clientArea->setObjectName(QStringLiteral("Panel_Client"));
    layout->addWidget(m_clientArea, 1);

    GroupBox_List = new QGroupBox(m_declaration.listCaption, m_clientArea);
    GroupBox_List->setObjectName(QStringLiteral("GroupBox_List"));
    GroupBox_List->installEventFilter(this);
    wwDBGrid = new widgets::DBGrid(GroupBox_List);
    wwDBGrid->setObjectName(m_declaration.gridName.isEmpty() ? QStringLiteral("wwDBGrid1") : m_declaration.gridName);
    wwDBGrid->setShowTitles(m_declaration.showTitles);
    wwDBGrid->setTitleButtons(m_declaration.titleSorting);
    wwDBGrid->onTitleButtonClick = [this](dataset::Field &field) { wwDBGridTitleButtonClick(field); };
    SearchBar = new widgets::DBSearchBar(wwDBGrid, GroupBox_List);
    SearchBar->setObjectName(QStringLiteral("SearchBar"));

    Panel_Bottom = new QWidget(this);
    Panel_Bottom->setObjectName(QStringLiteral("Panel_Bottom"));
    Panel_Bottom->setFixedHeight(BottomPanelHeight);
    Panel_Bottom->installEventFilter(this);
    auto *bottom = new QHBoxLayout(Panel_Bottom);
    bottom->setContentsMargins(8, 4, 8, 4);
    // A holder of its own keeps the derived window's buttons at the left edge although they are
    // added after Help and Close.
    m_leftButtons = new QWidget(Panel_Bottom);
    auto *left = new QHBoxLayout(m_leftButtons);
    left->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(m_leftButtons);
    bottom->addStretch(1);
    const auto addButton = [this, bottom](const QString &name, const QString &caption, const QString &hint,
                                          void (TEntityForm::*click)()) {
        auto *button = new QPushButton(caption, Panel_Bottom);
        button->setObjectName(name);
        button->setToolTip(hint);
        // In a dialog push buttons are auto-default by Qt's own rule, and Enter pressed in an edit
        // control would click one of them.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, click);
        bottom->addWidget(button);
        return button;
    };
    BitBtn_ClearDebugWindow = addButton(QStringLiteral("BitBtn_ClearDebugWindow"), QString(),
                                        DataStrings::ClearDebugWindowHint(), &TEntityForm::BitBtn_ClearDebugWindowClick);
    BitBtn_ClearDebugWindow->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    BitBtn_ClearDebugWindow->setVisible(false);
    BitBtn_Reconnect = addButton(QStringLiteral("BitBtn_Reconnect"), DataStrings::ReconnectCaption(),
                                 DataStrings::ReconnectHint(), &TEntityForm::BitBtn_ReconnectClick);
    BitBtn_Reconnect->setVisible(false);
    BitBtn_Help = addButton(QStringLiteral("BitBtn_Help"), DataStrings::HelpCaption(), DataStrings::HelpHint(),
                            &TEntityForm::BitBtn_HelpClick);
    // Close takes the same way as Escape: reject leads to done, where the closing questions are
    // asked.
    BitBtn_Close = addButton(QStringLiteral("BitBtn_Close"), DataStrings::CloseCaption(), DataStrings::CloseHint(),
                             &TEntityForm::reject);
    // Outside the layout: centred in the whole panel whatever the buttons.
    DBNavigator1 = new widgets::DBNavigator(Panel_Bottom);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    // The module asks the entity's own delete question.
    DBNavigator1->setConfirmDelete(false);
    DBNavigator1->beforeAction = [this](widgets::DBNavigator::Button) { DBNavigator1BeforeAction(); };
    DBNavigator1->afterAction = [this](widgets::DBNavigator::Button) { DBNavigator1AfterAction(); };
    DBNavigator1->onClick = [this](widgets::DBNavigator::Button) { DBNavigator1Click(); };
    layout->addWidget(Panel_Bottom);

    TFrame_ApplicationStatusBar1 = new TFrame_ApplicationStatusBar(this);
    TFrame_ApplicationStatusBar1->setObjectName(QStringLiteral("TFrame_ApplicationStatusBar1"));
    layout->addWidget(TFrame_ApplicationStatusBar1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const struct {
        EntityPopupItem item;
        QAction **action;
        QString name;
        QString text;
        std::function<void()> open;
    } items[] = {
        {EntityPopupItem::NotePad, &NotePad1, QStringLiteral("NotePad1"), DataStrings::NotePadItem(),
         [] { CommonPopupDisplay::DisplayNotes(); }},
        {EntityPopupItem::Calculator, &Calculator1, QStringLiteral("Calculator1"), DataStrings::CalculatorItem(),
         [this] { CommonPopupDisplay::DisplayCalculator(this); }},
        {EntityPopupItem::Calendar, &Calendar1, QStringLiteral("Calendar1"), DataStrings::CalendarItem(),
         [] { CommonPopupDisplay::DisplayCalendar(); }},
    };
    // Items the window did not declare are never made, so their pointers (NotePad1, Calculator1,
    // Calendar1) stay null and must be tested before use.
    for (const auto &i : items) {
        if (!m_declaration.popupItems.testFlag(i.item))
            continue;
        QAction *action = PopupMenu1->addAction(i.text);
        action->setObjectName(i.name);
        const QString trace = TraceName(i.name + QStringLiteral("Click"));
        // The lambda keeps copies of the trace name and the function, because the `items` table
        // ends with this method while the action lives on.
        connect(action, &QAction::triggered, this, [trace, open = i.open] {
            diagnostics::TraceRoutine t(trace);
            open();
        });
        *i.action = action;
    }
}

void TEntityForm::AddBottomButton(QPushButton *button)
{
    button->setParent(m_leftButtons);
    button->setAutoDefault(false);
    m_leftButtons->layout()->addWidget(button);
}

// Has to be called before FormCreate, which opens the details by this list. Only a pointer is
// kept, so the module must outlive the window.
void TEntityForm::AddDetailModule(TTableModule &module)
{
    m_details.append(&module);
}

// A module already in the list is not added twice, so its changes are not counted twice and it is
// closed once.
void TEntityForm::OpenedDataSet(TTableModule &module)
{
    if (!m_opened.contains(&module))
        m_opened.append(&module);
}

// The order matters: datasets are open before controls are bound to them, the list is laid out
// before the boxes are recorded, and the module hears of the window when everything is in place.
// The hooks called here are virtual and resolve to the class whose constructor is running, which
// is why the most derived constructor makes the call.
void TEntityForm::FormCreate()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("FormCreate")));
    if (m_created)
        throw core::Exception(QStringLiteral("%1 was created twice").arg(objectName()));
    m_created = true;
    m_ready = false;
    setProperty("HelpContext", m_declaration.helpContext);
    BitBtn_Help->setProperty("HelpContext", m_declaration.helpContext);
    CommonFormPlacement::ReadFormParameters(*this);
    wwDBGrid->setTitleImages(ImageList_ForData());
    OpenDataSets();
    DataSourceAssignment();
    FormPositioning();
    // Only direct children are recorded, as a box nested in another moves with it. The geometry is
    // taken before the first FormResize, because each later resize starts from it and not from the
    // boxes' current places.
    for (QGroupBox *box : m_clientArea->findChildren<QGroupBox *>(QString(), Qt::FindDirectChildrenOnly)) {
        m_groupBoxes.append(box);
        m_baseGeometry.append(box->geometry());
    }
    m_sortColumn = m_declaration.initialSortColumn.isEmpty() ? m_module.Rules().keyColumn.toUpper()
                                                             : m_declaration.initialSortColumn;
    m_sortDirection = 1;
    BitBtn_ClearDebugWindow->setVisible(DataModule_Debug && DataModule_Debug->DebugWindowVisible());
    // From here on FormResize and UpdateConnectionStatus do their work; until now they returned at
    // once.
    m_ready = true;
    // The title marks follow every state change and every change of the
    // rows' order, whether or not the module passes the change on.
    m_stateLink = std::make_unique<dataset::StateLink>(
        ListDataSource(), [this] { UpdateTitleImages(); },
        [this] {
            UpdateTitleImages();
            UpdateConnectionStatus();
        });
    m_module.SetWindow(this);
    m_connectionWatcher = m_module.Database().AddConnectionWatcher([this](bool) { UpdateConnectionStatus(); });
    UpdateConnectionStatus();
    // Resizes that came before m_ready were ignored, so the rule is applied once by hand for the
    // size the window has now.
    FormResize();
}

// Each module is recorded after its dataset has opened. If one fails to open, m_opened holds
// exactly those before it, and the destructor closes these.
void TEntityForm::OpenDataSets()
{
    m_module.DataSetOpen();
    m_opened.append(&m_module);
    for (TTableModule *detail : std::as_const(m_details)) {
        detail->DataSetOpen();
        m_opened.append(detail);
    }
}

// An entry leaves m_opened before its dataset is closed, so when a closing raises, a second run (a
// new attempt or the destructor) goes on with the rest and does not close the same one again.
void TEntityForm::CloseDataSets()
{
    for (TTableModule *detail : std::as_const(m_details)) {
        if (m_opened.contains(detail)) {
            m_opened.removeAll(detail);
            detail->DataSetClose();
        }
    }
    // Then what the window opened itself, in the order opened.
    for (TTableModule *other : QList<TTableModule *>(m_opened)) {
        if (other != &m_module) {
            m_opened.removeAll(other);
            other->DataSetClose();
        }
    }
    if (m_opened.contains(&m_module)) {
        m_opened.removeAll(&m_module);
        m_module.DataSetClose();
    }
}

// Runs with the datasets already open and before FormPositioning, which needs the columns and the
// search boxes to be there.
void TEntityForm::DataSourceAssignment()
{
    dataset::DataSource *source = &ListDataSource();
    wwDBGrid->setDataSource(source);
    QStringList fields = m_declaration.gridFields;
    if (fields.isEmpty())
        for (const GridColumn &column : m_module.Rules().gridColumns)
            fields << column.field;
    // When neither the declaration nor the module names columns, the grid is left with those it
    // has.
    if (!fields.isEmpty())
        wwDBGrid->setColumnFields(fields);
    DBNavigator1->setDataSource(source);
    for (const EntitySearchColumn &column : std::as_const(m_declaration.searchColumns)) {
        widgets::DBSearchEdit *box = SearchBar->addSearch(column.field);
        box->setObjectName(column.name.isEmpty() ? QStringLiteral("wwIncrementalSearch_") + column.field : column.name);
        box->setCaseInsensitive(true);
        if (!column.hint.isEmpty())
            box->setToolTip(column.hint);
        // The window's own rule clears the other boxes, by name.
        box->setClearOthersAfterSearch(false);
        box->onAfterSearch = [this](widgets::DBSearchEdit &searched) { wwIncrementalSearchAfterSearch(searched); };
        SetSearchColor(*box);
    }
    // A hidden bar also gives its height back to the grid, see LayoutListBox.
    SearchBar->setVisible(!m_declaration.searchColumns.isEmpty());
}

// AlterGridWidth comes first, since LayoutListBox takes over the grid's width as it finds it.
void TEntityForm::FormPositioning()
{
    AlterGridWidth(*wwDBGrid, true, GroupBox_List->width());
    LayoutListBox();
}

// The grid fills the list's box from its title down, with the search boxes
// one pixel under it, the grid's left and width as AlterGridWidth set them.
void TEntityForm::LayoutListBox()
{
    // isVisibleTo asks whether the bar would show once its box does; isVisible would be false
    // during creation, when the window is not on screen yet. In a box 300 high with search boxes
    // of 20 the grid gets 300 - 18 - 8 - 21 = 253 pixels, the bar starts at 272 and 8 pixels stay
    // free under it.
    const int searchHeight = SearchBar->isVisibleTo(GroupBox_List) ? SearchBar->sizeHint().height() + 1 : 0;
    const int gridHeight = std::max(0, GroupBox_List->height() - ListTop - ListMargin - searchHeight);
    wwDBGrid->setGeometry(wwDBGrid->x(), ListTop, wwDBGrid->width(), gridHeight);
    CentreGridIn(*wwDBGrid, GroupBox_List->width());
    // Placed after CentreGridIn, so the bar lines up with the grid's final left edge.
    SearchBar->setGeometry(wwDBGrid->x(), wwDBGrid->geometry().bottom() + 2, wwDBGrid->width(),
                           SearchBar->sizeHint().height());
    SearchBar->relayout();
}

// Called by showEvent once in the window's life. The edit fields are bound before the focus goes
// to the grid.
void TEntityForm::FormActivate()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("FormActivate")));
    m_module.SetCommonSettings(ListDataSet());
    TFrame_ApplicationStatusBar1->SetMainText(windowTitle() + UiStrings::InformationSuffix());
    BindEditFields();
    FormButtonEvaluation();
    FocusGrid();
}

// Each run works from the recorded geometry, so growth does not add up over several resizes. A
// window 60 pixels above its minimum height has boxes 30 pixels taller than recorded, and back at
// the minimum they have their old size again.
void TEntityForm::FormResize()
{
    if (!m_ready)
        return;
    CentreNavigator();
    if (height() < minimumHeight())
        return;
    const QVector<QRect> placed = GroupBoxesAfterResize(m_baseGeometry, height() - minimumHeight());
    // m_groupBoxes and m_baseGeometry are filled side by side in FormCreate, so one index serves
    // both.
    for (int i = 0; i < m_groupBoxes.size(); ++i)
        m_groupBoxes[i]->setGeometry(placed[i]);
}

bool TEntityForm::ExtraHeightThird(int &third)
{
    if (!m_ready)
        return false;
    CentreNavigator();
    if (height() < minimumHeight())
        return false;
    // Rounded and not cut off: an extra of 50 gives 17, an extra of 100 gives 33. When the method
    // returns false `third` is left untouched.
    third = int(std::lrint((height() - minimumHeight()) / 3.0));
    return true;
}

// The first box keeps its recorded top and the others follow from it. With an extra of 90 a box at
// top 10 and height 100 becomes 130 high and ends at 139, so the next one starts at 148.
bool TEntityForm::StackByThirds(const QVector<QGroupBox *> &stack)
{
    int third = 0;
    if (!ExtraHeightThird(third))
        return false;
    int top = -1;
    for (QGroupBox *box : stack) {
        const int at = int(m_groupBoxes.indexOf(box));
        // A box that was not recorded at creation has no base geometry; it is skipped and leaves
        // no gap in the stack.
        if (at < 0)
            continue;
        QRect grown = m_baseGeometry.at(at).adjusted(0, 0, 0, third);
        if (top >= 0)
            grown.moveTop(top);
        box->setGeometry(grown);
        top = grown.bottom() + 1 + BoxGap;
    }
    return true;
}

// The navigator belongs to no layout, so it must be placed again whenever the panel or its own
// size changes: on resizes and after ApplyNavigator. raise keeps it above the panel's other
// children where they meet.
void TEntityForm::CentreNavigator()
{
    DBNavigator1->adjustSize();
    DBNavigator1->move((Panel_Bottom->width() - DBNavigator1->width()) / 2,
                       (Panel_Bottom->height() - DBNavigator1->height()) / 2);
    DBNavigator1->raise();
}

bool TEntityForm::FormCloseQuery()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("FormCloseQuery")));
    // Closing may post and apply what is pending; its questions show the
    // ordinary cursor.
    widgets::BusyCursor busy;
    // Changes kept pending leave with the datasets the window closes.
    return m_module.EvaluateFormClose() && PendingChanges::ConfirmDiscard(m_opened);
}

void TEntityForm::FormClose()
{
    // The module is asked in FormCloseQuery, so from here on closing no longer depends on an
    // answer.
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("FormClose")));
    // The watcher goes first, so closing the datasets cannot call back into the window; the zero
    // tells the destructor that nothing is left to remove.
    if (m_connectionWatcher) {
        m_module.Database().RemoveConnectionWatcher(m_connectionWatcher);
        m_connectionWatcher = 0;
    }
    // The datasets close while the module still knows the window and the state link still exists;
    // both are released afterwards.
    CloseDataSets();
    m_module.SetWindow(nullptr);
    m_stateLink.reset();
    CommonFormPlacement::WriteFormParameters(*this);
    // Set last: if a step above raises, the window does not count as closed and done can run the
    // closing again.
    m_closed = true;
}

void TEntityForm::done(int result)
{
    // Every way of closing (Close, Escape, the title bar) comes here.
    if (!m_closed) {
        // A refusal returns before QDialog::done, so the window stays open with its datasets
        // untouched by FormClose. A window whose FormCreate never ran has nothing to ask and
        // nothing to close.
        if (m_created && !FormCloseQuery())
            return;
        if (m_created)
            FormClose();
    }
    QDialog::done(result);
}

void TEntityForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Later show events, such as after minimising, must not bind the fields again or pull the
    // focus back to the grid.
    if (m_created && !m_activated) {
        m_activated = true;
        FormActivate();
    }
}

void TEntityForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TEntityForm::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The sort marks belong to the active window, so they are redrawn both when it gains and when
    // it loses activation.
    if (event->type() == QEvent::ActivationChange)
        UpdateTitleImages();
}

void TEntityForm::contextMenuEvent(QContextMenuEvent *event)
{
    if (PopupMenu1->actions().isEmpty())
        return QDialog::contextMenuEvent(event);
    // popup returns at once; the chosen item runs through its action's own connection.
    PopupMenu1->popup(event->globalPos());
}

void TEntityForm::keyPressEvent(QKeyEvent *event)
{
    // F1 with a modifier and all other keys go on to QDialog, which among other things turns
    // Escape into reject.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        BitBtn_HelpClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Does the layout on the side and consumes nothing itself: the event goes on to the base class, so
// the watched widgets still handle their own resize.
bool TEntityForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == GroupBox_List)
            LayoutListBox();
        else if (watched == Panel_Bottom)
            CentreNavigator();
    }
    return QDialog::eventFilter(watched, event);
}

// A second click on the same column turns the direction; a new column takes over the present one.
// Sorted by one column ascending (1), a click on it gives -1, and a click on another column then
// sorts that one descending as well.
void TEntityForm::wwDBGridTitleButtonClick(dataset::Field &field)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("wwDBGridTitleButtonClick")));
    const QString column = m_declaration.sortColumnInCapitals ? field.fieldName().toUpper() : field.fieldName();
    const bool sameColumn = column == m_sortColumn;
    const int direction = sameColumn ? -m_sortDirection : m_sortDirection;
    // A column without its pair of sort indexes does not sort: the order
    // and the remembered column stay as they are.
    dataset::ClientDataSet &rows = ListDataSet();
    if (rows.indexDefs().indexOf(TTableModule::SortIndexName(column, direction)) < 0)
        return;
    m_sortColumn = column;
    m_sortDirection = direction;
    // The module selects the index on its own dataset. A window that lists other rows, such as a
    // copy, has the index set on them directly, and only when the name differs in more than case.
    if (&rows == &m_module.ClientDataSet()) {
        m_module.SelectSortIndex(m_sortColumn, m_sortDirection);
    } else {
        const QString name = TTableModule::SortIndexName(m_sortColumn, m_sortDirection);
        if (rows.indexName().compare(name, Qt::CaseInsensitive) != 0)
            rows.setIndexName(name);
    }
    UpdateTitleImages();
}

void TEntityForm::UpdateTitleImages()
{
    // Guards against a call before the grid is built, and leaves grids without sort buttons
    // unmarked.
    if (!wwDBGrid || !m_declaration.titleSorting)
        return;
    const dataset::ClientDataSet &data = ListDataSet();
    ShowSortTitleImages(*wwDBGrid, data, isActiveWindow() && data.isActive());
}

// Goes by the index the dataset really uses and not by the remembered column, so the marks are
// also right when the order was changed elsewhere. A column without a match gets -1, which takes
// away a mark left from before.
void TEntityForm::ShowSortTitleImages(widgets::DBGrid &grid, const dataset::ClientDataSet &data, bool active)
{
    // Added to the base image: a descending column shows 2, and 2 + 1 = 3 while a row is edited.
    const int extra = Editing(data.state()) ? 1 : 0;
    const int columns = grid.model()->columnCount();
    for (int c = 0; c < columns; ++c) {
        const dataset::Field *field = grid.columnField(c);
        if (!field)
            continue;
        int image = -1;
        if (active) {
            if (data.indexName() == TTableModule::SortIndexName(field->fieldName(), 1))
                image = 0 + extra;
            else if (data.indexName() == TTableModule::SortIndexName(field->fieldName(), -1))
                image = 2 + extra;
        }
        grid.setTitleImage(field->fieldName(), image);
    }
}

// The module sees NavigatorAction as true from here until DBNavigator1AfterAction, and so can tell
// the navigator's work from other changes.
void TEntityForm::DBNavigator1BeforeAction()
{
    m_module.NavigatorAction = true;
}

void TEntityForm::DBNavigator1AfterAction()
{
    m_module.NavigatorAction = false;
}

void TEntityForm::DBNavigator1Click()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("DBNavigator1Click")));
    // Without a declared field the focus stays where the click left it.
    if (!m_declaration.firstEditField.isEmpty())
        FocusField(m_declaration.firstEditField);
}

// An installed opener replaces the whole default, including its checks for a missing page.
void TEntityForm::OpenHelp(int context)
{
    if (const HelpOpener &opener = InstalledHelpOpener())
        opener(context);
    else
        OpenHelpPage(context);
}

void TEntityForm::BitBtn_HelpClick()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("BitBtn_HelpClick")));
    OpenHelp(m_declaration.helpContext);
}

void TEntityForm::BitBtn_ClearDebugWindowClick()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("BitBtn_ClearDebugWindowClick")));
    if (DataModule_Debug && DataModule_Debug->qdxDebugBox1)
        DataModule_Debug->qdxDebugBox1->Clear();
}

void TEntityForm::BitBtn_ReconnectClick()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("BitBtn_ReconnectClick")));
    // Pending changes are applied only over a restored connection. The status is refreshed in both
    // cases, so whatever could not be applied still shows in the notice.
    if (m_module.Database().Reconnect())
        PendingChanges::Apply(m_opened);
    else
        Prompt::Information(DataStrings::StillNoConnection());
    UpdateConnectionStatus();
}

// Shows the status at once and again when control is back in the event loop. However many calls
// come in between, m_statusRecheck lets just one timer wait.
void TEntityForm::UpdateConnectionStatus()
{
    if (!m_ready || m_closed)
        return;
    ShowConnectionStatus();
    // A save of several tables changes the window's rows while the others
    // still hold their rows unapplied; only once it is done does the count
    // say what really waits.
    if (!m_statusRecheck) {
        m_statusRecheck = true;
        // With this window as the timer's context the call is dropped if the window is destroyed
        // first; m_closed is tested again because it may have been closed meanwhile.
        QTimer::singleShot(0, this, [this] {
            m_statusRecheck = false;
            if (m_ready && !m_closed)
                ShowConnectionStatus();
        });
    }
}

void TEntityForm::ShowConnectionStatus()
{
    // Only an outage shows it: a refusal of a server that answers is the
    // reconcile window's, and the Reconnect button would not help it.
    const bool lost = m_module.Database().ConnectionLost();
    QString notice;
    if (lost) {
        const int pending = PendingChanges::Count(m_opened);
        // With the connection lost there is a notice even for no pending changes. Once it is back,
        // only changes kept by the outage give one, and with none the empty text hides the
        // Reconnect button.
        notice = pending > 0 ? DataStrings::ConnectionLostNotice().arg(pending) : DataStrings::ConnectionLostNoChanges();
    } else if (const int kept = PendingChanges::CountKeptByOutage(m_opened); kept > 0) {
        notice = DataStrings::PendingNotice().arg(kept);
    }
    TFrame_ApplicationStatusBar1->SetAlertText(notice);
    BitBtn_Reconnect->setVisible(!notice.isEmpty());
}

void TEntityForm::wwIncrementalSearchAfterSearch(widgets::DBSearchEdit &box)
{
    AlterIncrementalSearch::ClearOtherSearches(*this, box);
}

void TEntityForm::SetSearchColor(widgets::DBSearchEdit &box)
{
    // Colours come from the application's palette, not from the box's own, which may still hold
    // the disabled colour; otherwise an enabled box could not get its normal one back.
    const QPalette application = QApplication::palette();
    QPalette palette = box.palette();
    palette.setColor(QPalette::Base, application.color(box.isEnabled() ? QPalette::Base : QPalette::Button));
    box.setPalette(palette);
}

QList<widgets::DBSearchEdit *> TEntityForm::SearchBoxes() const
{
    return SearchBar->searches();
}

widgets::DBSearchEdit *TEntityForm::SearchBox(const QString &fieldName) const
{
    return SearchBar->search(fieldName);
}

// Goes together with ListDataSource: the grid shows the source while sorting and title marks use
// this dataset, so a window that overrides one must override the other to match.
dataset::ClientDataSet &TEntityForm::ListDataSet() const
{
    return m_module.ClientDataSet();
}

dataset::DataSource &TEntityForm::ListDataSource() const
{
    return m_module.DataSource();
}

// ---- IEntityWindow

int TEntityForm::NavigatorMode() const
{
    return m_declaration.navigatorMode;
}

const dataset::DataSource *TEntityForm::NavigatorDataSource() const
{
    return DBNavigator1->dataSource();
}

void TEntityForm::ApplyNavigator(const NavigatorSetting &setting)
{
    DatabaseControls::ApplyNavigatorSetting(*DBNavigator1, setting);
    // The setting may change the navigator's width, so it is centred anew.
    CentreNavigator();
}

void TEntityForm::ShowStatusText(const QString &text)
{
    widgets::StatusBar &bar = *TFrame_ApplicationStatusBar1->fcStatusBar1;
    // Emptied first, so a text equal to the one already shown is set afresh too.
    bar.setPanelText(UiStrings::PanelSecondaryText(), QString());
    bar.setPanelText(UiStrings::PanelSecondaryText(), text);
}

void TEntityForm::SetSearchBoxesEnabled(bool enabled)
{
    for (widgets::DBSearchEdit *box : SearchBar->searches()) {
        box->setEnabled(enabled);
        // Must follow setEnabled, because the colour is chosen by the box's enabled state.
        SetSearchColor(*box);
    }
}

// Gives false for a window without search boxes.
bool TEntityForm::SearchBoxHasFocus() const
{
    for (const widgets::DBSearchEdit *box : SearchBar->searches())
        if (box->hasFocus())
            return true;
    return false;
}

void TEntityForm::ClearSearchBoxes()
{
    SearchBar->clearAll();
}

void TEntityForm::FocusGrid()
{
    wwDBGrid->setFocus(Qt::OtherFocusReason);
}

void TEntityForm::FocusField(const QString &fieldName)
{
    WindowFieldFocus(*this).FocusField(fieldName);
}
