/*
 * Runs the modal Preferences window: a category tree on the left, one settings page at a time on
 * the right, and a navigator shared by the pages. Choosing a leaf goes through fcTreeView1Change,
 * which asks ReturnBooleanEvaluate whether the present page may be left, disposes of it, looks up
 * the new page's name in Leaves and has ShowFrame create it and open its tables. m_currentFrame
 * and m_currentFrameName describe the page in place; ShowFrame sets them together and DisposeFrame
 * clears them together. Closing runs through done, which asks the same question before it saves
 * the window's placement and drops the page.
 */
#include "settings/windows/form_preferences.h"

#include "global/applicationglobal.h"
#include "data/pendingchanges.h"
#include "data/prompt.h"
#include "data/tablemodule.h"
#include "data/traceline.h"
#include "data/windows/entityform.h"
#include "diagnostics/datamodule_debug.h"
#include "diagnostics/debugbox.h"
#include "diagnostics/traceroutine.h"
#include "global/frameclassregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/widgets/dbnavigator.h"
#include "platform/widgets/statusbar.h"
#include "settings/windows/preferencespage.h"
#include "ui/uistrings.h"
#include "ui/windows/commonformplacement.h"
#include "ui/windows/dialogparts.h"
#include "ui/windows/commonpopupdisplay.h"
#include "ui/windows/databasecontrols.h"
#include "ui/windows/frame_applicationstatusbar.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

// Null until Execute hands it to DialogParts::ExecWithInstance together with the window it runs.
TForm_Preferences *Form_Preferences = nullptr;

namespace {

// Used as both minimum and maximum width, so the user can change the height but not the width; the
// fixed rectangles below rely on that.
constexpr int WindowWidth = 796;
// Also the base that resizeEvent measures extra height from: the category panel grows by whatever
// the window has beyond this value.
constexpr int MinimumHeight = 586;
constexpr int HelpContextPreferences = 1020;
constexpr int BottomPanelHeight = 62;
constexpr int StatusBarHeight = 20;
// Position and size at the minimum height. The panel ends at y = 14 + 447 = 461, above the button
// panel, which then starts at 586 - 20 - 62 = 504.
const QRect CategoryContainer(16, 14, 209, 447);
const QRect Heading(237, 14, 536, 41);
constexpr int PageGap = 15;

QString TraceName(const char *routine)
{
    return QStringLiteral("TForm_Preferences.") + QLatin1String(routine);
}

// One row of the tree. A null leaf makes a root without children or page. Rows with the same root
// must stand next to each other, because BuildTree starts a new root whenever the text differs
// from the row before.
struct Leaf {
    const char *root;
    const char *leaf;
    const char *page;
};

// The tree in its order; a leaf's texts select its page.
const Leaf Leaves[] = {
    {"Appearance", nullptr, nullptr},
    {"User Defined", "Business", "Frame_UserBusiness"},
    {"User Defined", "Customer", "Frame_UserCustomer"},
    {"User Defined", "Order", "Frame_UserOrder"},
    {"User Defined", "Order Alternate Shipping", "Frame_UserOrderAddress"},
    {"User Defined", "Plant", "Frame_UserPlant"},
    {"User Defined", "Plant Source", "Frame_UserPlantSource"},
    {"User Defined", "Plant Source Detail", "Frame_UserPlantSourceDetail"},
    {"User Defined", "Vendor", "Frame_UserVendor"},
    {"Properties", "Plant", "Frame_PropertiesPlant"},
    {"Control", "Business", "Frame_ControlBusiness"},
    {"Control", "Hormone Formula", "Frame_ControlHormoneFormula"},
    {"Control", "Location Grow", "Frame_ControlLocationGrow"},
    {"Control", "Location Product", "Frame_ControlLocationProduct"},
    {"Control", "Media", "Frame_ControlMedia"},
    {"Control", "Multch", "Frame_ControlMultch"},
    {"Control", "Scarification", "Frame_ControlScarification"},
    {"Control", "Tray Configuration", "Frame_ControlTrayConfiguration"},
    {"Pricing", "Plant Age", "Frame_PricePlantAge"},
    {"Pricing", "Plant Grade", "Frame_PricePlantGrade"},
    {"Pricing", "Plant Size", "Frame_PricePlantSize"},
    {"Pricing", "Plant Source Region", "Frame_PricePlantSourceRegion"},
    {"Pricing", "Price Category", "Frame_PricePriceCategory"},
    {"Pricing", "Price Level", "Frame_PricePriceLevel"},
    {"Pricing", "Price Split", "Frame_PricePriceSplit"},
    {"Pricing", "Product Category", "Frame_PriceProductCategory"},
    {"Pricing", "Product Makeup", "Frame_PriceProductMakeup"},
};

// True for a changed row and for a new one; both hold input that is not posted yet.
bool Editing(int state)
{
    return state == dataset::dsEdit || state == dataset::dsInsert;
}

using DialogParts::NewButton;

} // namespace

TForm_Preferences::TForm_Preferences(QWidget *parent)
    : QDialog(parent), m_screenCode(ApplicationGlobal::ScreenCodePreferences)
{
    diagnostics::TraceRoutine t(TraceName("FormCreate"));
    // Must come before a page can be chosen, since ShowFrame creates pages by class name through
    // FrameClassRegistry.
    RegisterPreferencePages();
    setObjectName(QStringLiteral("Form_Preferences"));
    setWindowTitle(QStringLiteral("Preferences"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setMinimumSize(WindowWidth, MinimumHeight);
    setMaximumWidth(WindowWidth);
    resize(WindowWidth, MinimumHeight);
    setProperty("HelpContext", HelpContextPreferences);

    Panel_CategoryContainer = new QWidget(this);
    Panel_CategoryContainer->setObjectName(QStringLiteral("Panel_CategoryContainer"));
    Panel_CategoryContainer->setGeometry(CategoryContainer);
    auto *container = new QVBoxLayout(Panel_CategoryContainer);
    container->setContentsMargins(0, 0, 0, 0);
    container->setSpacing(0);
    Panel_CategoryHeading = new QLabel(QStringLiteral("  Category"), Panel_CategoryContainer);
    Panel_CategoryHeading->setObjectName(QStringLiteral("Panel_CategoryHeading"));
    Panel_CategoryHeading->setFrameShape(QFrame::Panel);
    Panel_CategoryHeading->setFrameShadow(QFrame::Raised);
    Panel_CategoryHeading->setMinimumHeight(22);
    container->addWidget(Panel_CategoryHeading);
    fcTreeView1 = new QTreeWidget(Panel_CategoryContainer);
    fcTreeView1->setObjectName(QStringLiteral("fcTreeView1"));
    fcTreeView1->setHeaderHidden(true);
    fcTreeView1->setRootIsDecorated(true);
    fcTreeView1->setMouseTracking(true);
    // A name longer than the panel is wide is read by scrolling sideways,
    // never cut short.
    fcTreeView1->setTextElideMode(Qt::ElideNone);
    // A stretched last section would override ResizeToContents and hold the single column to the
    // panel's width, leaving nothing to scroll to.
    fcTreeView1->header()->setStretchLastSection(false);
    fcTreeView1->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    container->addWidget(fcTreeView1, 1);
    BuildTree();

    Panel_Heading = new QLabel(this);
    Panel_Heading->setObjectName(QStringLiteral("Panel_Heading"));
    Panel_Heading->setGeometry(Heading);
    Panel_Heading->setAutoFillBackground(true);
    QPalette silver = Panel_Heading->palette();
    silver.setColor(QPalette::Window, QColor(192, 192, 192));
    Panel_Heading->setPalette(silver);
    Panel_Heading->setFrameShape(QFrame::Panel);
    Panel_Heading->setFrameShadow(QFrame::Sunken);
    QFont headingFont = Panel_Heading->font();
    headingFont.setPixelSize(21);
    Panel_Heading->setFont(headingFont);
    Panel_Heading->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    HelpBtn = NewButton(QStringLiteral("HelpBtn"), QStringLiteral("&Help"), QStringLiteral("Help for this screen"), Panel1);
    connect(HelpBtn, &QPushButton::clicked, this, [] { TEntityForm::OpenHelp(HelpContextPreferences); });
    BitBtn_ClearDebugWindow = NewButton(QStringLiteral("BitBtn_ClearDebugWindow"), QStringLiteral("Clear"),
                                        QStringLiteral("Clear Debug Window"), Panel1);
    CloseBtn = NewButton(QStringLiteral("CloseBtn"), QStringLiteral("Close"), QStringLiteral("Close this screen"), Panel1);
    DBNavigator1 = new widgets::DBNavigator(Panel1);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setVisibleButtons({widgets::DBNavigator::Insert, widgets::DBNavigator::Delete,
                                     widgets::DBNavigator::Edit, widgets::DBNavigator::Post,
                                     widgets::DBNavigator::Cancel});
    // The three callbacks look up m_currentFrame at the time of the click instead of capturing a
    // page: the navigator lives as long as the window while pages come and go, and between pages
    // the pointer is null.
    DBNavigator1->beforeAction = [this](widgets::DBNavigator::Button) {
        if (m_currentFrame)
            m_currentFrame->BeforeNavigatorAction();
    };
    DBNavigator1->afterAction = [this](widgets::DBNavigator::Button) {
        if (m_currentFrame)
            m_currentFrame->AfterNavigatorAction();
    };
    DBNavigator1->onClick = [this](widgets::DBNavigator::Button) {
        if (m_currentFrame)
            m_currentFrame->NavigatorClicked();
    };
    DBNavigator1->hide();
    TFrame_ApplicationStatusBar1 = new TFrame_ApplicationStatusBar(this);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    NotePad1 = PopupMenu1->addAction(QStringLiteral("Note Pad..."), this, [] { CommonPopupDisplay::DisplayNotes(); });
    Calculator1 = PopupMenu1->addAction(QStringLiteral("Calculator..."), this,
                                        [this] { CommonPopupDisplay::DisplayCalculator(this); });
    Calendar1 = PopupMenu1->addAction(QStringLiteral("Calendar..."), this, [] { CommonPopupDisplay::DisplayCalendar(); });

    // QDialog::reject ends in done, so this button passes the same closing checks as the Escape
    // key and the title bar's close button.
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn_ClearDebugWindow, &QPushButton::clicked, this, [] {
        if (DataModule_Debug && DataModule_Debug->qdxDebugBox1)
            DataModule_Debug->qdxDebugBox1->Clear();
    });
    // Connected once the heading and the navigator exist, because the handler writes to both.
    connect(fcTreeView1, &QTreeWidget::currentItemChanged, this, &TForm_Preferences::fcTreeView1Change);

    CommonFormPlacement::ReadFormParameters(*this);
    BitBtn_ClearDebugWindow->setVisible(DataModule_Debug && DataModule_Debug->DebugWindowVisible());
}

// Normally done has already disposed of the page and the name is empty. When the window is
// destroyed without passing through done, the page's tables are closed here, while the navigator
// and the other members are still alive.
TForm_Preferences::~TForm_Preferences()
{
    diagnostics::TraceRoutine t(TraceName("FormDestroy"));
    // The tree is a child widget and is destroyed after this body, by the base class; a selection
    // change it emits then must not reach a window already half gone.
    disconnect(fcTreeView1, nullptr, this, nullptr);
    // An exception leaving a destructor would end the program, so a failure while closing the
    // tables is swallowed.
    try {
        if (!m_currentFrameName.isEmpty())
            DisposeFrame(m_currentFrameName);
    } catch (...) {
    }
}

void TForm_Preferences::Execute(QWidget *owner)
{
    diagnostics::TraceRoutine t(TraceName("Execute"));
    // The unique_ptr destroys the window when the dialog ends, also when running it throws; the
    // owner as parent does not get to delete it a second time, as a destroyed child leaves its
    // parent's list.
    auto window = std::make_unique<TForm_Preferences>(owner);
    DialogParts::ExecWithInstance(*window, Form_Preferences);
}

// Null while no page is in place, for example on a root node. It already returns the new page
// while ShowFrame is still opening that page's tables.
TPreferencesPage *TForm_Preferences::CurrentFrame() const
{
    return m_currentFrame;
}

// Both texts are needed because leaf names repeat: "User Defined" with "Plant" gives
// Frame_UserPlant, "Properties" with "Plant" gives Frame_PropertiesPlant. A pair that is not in
// the table gives an empty string, and the caller then shows no page.
QString TForm_Preferences::PageName(const QString &root, const QString &leaf)
{
    for (const Leaf &l : Leaves)
        if (l.leaf && root == QLatin1String(l.root) && leaf == QLatin1String(l.leaf))
            return QString::fromLatin1(l.page);
    return QString();
}

void TForm_Preferences::BuildTree()
{
    QTreeWidgetItem *root = nullptr;
    for (const Leaf &l : Leaves) {
        const QString rootText = QString::fromLatin1(l.root);
        // The eight "User Defined" rows share one root this way: the first creates it, and the
        // other seven find its text unchanged.
        if (!root || root->text(0) != rootText)
            root = new QTreeWidgetItem(fcTreeView1, {rootText});
        if (l.leaf)
            new QTreeWidgetItem(root, {QString::fromLatin1(l.leaf)});
    }
}

// Selects a node from code with the same checks as a click. An empty leaf selects the root itself.
// The result is false when the node does not exist, and also when the present page refuses to be
// left.
bool TForm_Preferences::SelectNode(const QString &root, const QString &leaf)
{
    for (int i = 0; i < fcTreeView1->topLevelItemCount(); ++i) {
        QTreeWidgetItem *r = fcTreeView1->topLevelItem(i);
        if (r->text(0) != root)
            continue;
        if (leaf.isEmpty()) {
            fcTreeView1->setCurrentItem(r);
            return fcTreeView1->currentItem() == r;
        }
        for (int j = 0; j < r->childCount(); ++j) {
            if (r->child(j)->text(0) == leaf) {
                fcTreeView1->setCurrentItem(r->child(j));
                // fcTreeView1Change has already run inside setCurrentItem; if it refused the
                // change it has put the old node back, so comparing the current item tells whether
                // the selection held.
                return fcTreeView1->currentItem() == r->child(j);
            }
        }
    }
    return false;
}

void TForm_Preferences::fcTreeView1Change(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    // Putting the old node back emits this same signal; without the flag the user would be asked
    // again and the page being edited could be disposed of.
    if (m_reverting || !current)
        return;
    {
        diagnostics::TraceRoutine t(TraceName("fcTreeView1Changing"));
        TraceLine(QStringLiteral(" *** Node.Text we are changing to is ") + current->text(0));
        if (!ReturnBooleanEvaluate(true)) {
            // The selection stays on the page being edited. A mouse click
            // selects the clicked leaf after this change: the highlight is
            // put back once the click is over too.
            const auto revert = [this, previous] {
                m_reverting = true;
                fcTreeView1->setCurrentItem(previous);
                m_reverting = false;
            };
            revert();
            // The window is the timer's context object, so the second revert is dropped if the
            // window is destroyed before it is due.
            QTimer::singleShot(0, this, revert);
            return;
        }
    }
    diagnostics::TraceRoutine t(TraceName("fcTreeView1Change"));
    Panel_Heading->setText(QStringLiteral("  ") + current->text(0));
    // Done before the parent test below, so choosing a root node also removes the old page and
    // leaves the page area empty under the new heading.
    if (!m_currentFrameName.isEmpty())
        DisposeFrame(m_currentFrameName);
    TraceLine(QStringLiteral(" *** Node.Text is ") + current->text(0));
    QTreeWidgetItem *parent = current->parent();
    if (!parent)
        return;
    TraceLine(QStringLiteral(" *** Parent Node.Text is ") + parent->text(0));
    const QString page = PageName(parent->text(0), current->text(0));
    if (!page.isEmpty())
        ShowFrame(page);
}

// Fills the space under the heading down to the bottom of the category panel. At the minimum
// height the top is 14 + 41 + 15 = 70 and the height 447 - 41 - 15 = 391, so the page ends at 461,
// level with the panel.
void TForm_Preferences::PlacePage(QWidget *page) const
{
    const int top = Panel_Heading->y() + Panel_Heading->height() + PageGap;
    page->setGeometry(Panel_Heading->x(), top, Panel_Heading->width(),
                      Panel_CategoryContainer->height() - Panel_Heading->height() - PageGap);
}

// Three names come from one: for "Frame_UserPlant" the class is "TFrame_UserPlant" and the object
// name "Frame_UserPlant1". DisposeFrame finds the page by that object name, so the two must keep
// the same form.
void TForm_Preferences::ShowFrame(const QString &pageName)
{
    diagnostics::TraceRoutine t(TraceName("ShowFrame"));
    TraceLine(QStringLiteral("FrameName = ") + pageName);
    const QString frameName = pageName + QLatin1Char('1');
    auto *page = findChild<TPreferencesPage *>(frameName, Qt::FindDirectChildrenOnly);
    if (!page) {
        // The window must be the parent: the searches here and in DisposeFrame look among its
        // direct children only.
        QWidget *created = FrameClassRegistry::CreateFrame(QStringLiteral("T") + pageName, this);
        page = qobject_cast<TPreferencesPage *>(created);
        // A null result and a widget of another class both end here; the stray widget is deleted
        // first, as it would otherwise stay a child of the window.
        if (!page) {
            delete created;
            throw core::Exception(QStringLiteral("T") + pageName + QStringLiteral(" is not a page"));
        }
        // Kept hidden until its tables are open, so a page that fails to open never appears.
        page->hide();
        page->setObjectName(frameName);
        PlacePage(page);
        TraceLine(QStringLiteral(" *** Frame Created *** ") + frameName);
        page->setProperty("Tag", 1);
        // Known as the current page before its tables open, so the settings
        // its modules make from the start reach it.
        m_currentFrameName = frameName;
        m_currentFrame = page;
        DBNavigator1->setDataSource(const_cast<dataset::DataSource *>(page->NavigatorDataSource()));
        DBNavigator1->setConfirmDelete(page->ConfirmDeletes());
        try {
            page->OpenTables();
            page->FinishPage();
        } catch (...) {
            // Closes whatever was opened, deletes the page and resets the current page before the
            // error goes on to the caller, leaving the window as if no page had been chosen.
            DisposeFrame(frameName);
            throw;
        }
    }
    // Repeats the assignment for the case where the page already existed and the block above was
    // skipped.
    m_currentFrameName = frameName;
    m_currentFrame = page;
    page->show();
    page->raise();
    CentreNavigator();
}

// Undoes ShowFrame: cancels a pending row, closes the tables, detaches the navigator and deletes
// the page. It asks nothing, so callers that must respect the user's edit call
// ReturnBooleanEvaluate first.
void TForm_Preferences::DisposeFrame(const QString &frameName)
{
    diagnostics::TraceRoutine t(TraceName("DisposeFrame"));
    TraceLine(QStringLiteral("ComponentFrameName = ") + frameName);
    auto *page = findChild<TPreferencesPage *>(frameName, Qt::FindDirectChildrenOnly);
    if (page) {
        // A row still pending is dropped with the page (closing was confirmed).
        TTableModule &module = page->EditedModule();
        if (module.ClientDataSet().isActive() && Editing(module.ClientDataSet().state())) {
            // Raised just around the cancel, so the module can tell this one from a cancel by the
            // user. A failing cancel is swallowed, which lets the flag drop again and the tables
            // still be closed.
            module.ClosingWithoutPosting = true;
            try {
                module.ClientDataSet().cancel();
            } catch (...) {
            }
            module.ClosingWithoutPosting = false;
        }
        page->CloseTables();
        // The data source was obtained from the page, so the navigator lets go of it before the
        // page is deleted.
        DBNavigator1->setDataSource(nullptr);
        DBNavigator1->hide();
        TraceLine(QStringLiteral(" *** Frame Disposing *** ") + frameName);
        delete page;
    }
    // Must stay last: callers pass m_currentFrameName itself by reference, so clearing it earlier
    // would empty frameName while it is still in use.
    m_currentFrameName.clear();
    m_currentFrame = nullptr;
}

// True when the page may go. With pageChange a pending edit refuses outright; without it, on
// closing, EvaluateFormClose decides about the edit. Without a page there is nothing to lose and
// the answer is yes.
bool TForm_Preferences::ReturnBooleanEvaluate(bool pageChange)
{
    diagnostics::TraceRoutine t(TraceName("ReturnBooleanEvaluate"));
    if (!m_currentFrame)
        return true;
    TTableModule &module = m_currentFrame->EditedModule();
    const dataset::ClientDataSet &edited = module.ClientDataSet();
    // EvaluateCDSState: a page change waits for the edit's end; closing
    // gives the edit up once the user agrees.
    if (pageChange && edited.isActive() && Editing(edited.state())) {
        Prompt::Warning(QStringLiteral("Please Post or Cancel edit before continuing..."));
        return false;
    }
    if (!pageChange && !module.EvaluateFormClose())
        return false;
    // Changes a lost connection kept leave with the page's tables: saved
    // first where the server can be reached again, else given up only when
    // the user agrees.
    return PendingChanges::ConfirmDiscard(m_currentFrame->OpenedModules());
}

// A setting can change which buttons show and so the navigator's width; it is centred again
// afterwards.
void TForm_Preferences::ApplyNavigator(const NavigatorSetting &setting)
{
    DatabaseControls::ApplyNavigatorSetting(*DBNavigator1, setting);
    CentreNavigator();
}

void TForm_Preferences::ShowStatusText(const QString &text)
{
    widgets::StatusBar &bar = *TFrame_ApplicationStatusBar1->fcStatusBar1;
    bar.setPanelText(UiStrings::PanelSecondaryText(), QString());
    bar.setPanelText(UiStrings::PanelSecondaryText(), text);
}

void TForm_Preferences::CentreNavigator()
{
    // The size must be settled before the move, which computes the position from it.
    DBNavigator1->adjustSize();
    DBNavigator1->move((Panel1->width() - DBNavigator1->width()) / 2,
                       (Panel1->height() - DBNavigator1->height()) / 2);
}

// Every way of closing the dialog arrives here. Returning without QDialog::done keeps the window
// open when the user or the module refuses. m_closed makes a further call skip the questions and
// the clean-up.
void TForm_Preferences::done(int result)
{
    if (!m_closed) {
        // FormCloseQuery
        if (!ReturnBooleanEvaluate(false))
            return;
        m_closed = true;
        diagnostics::TraceRoutine t(TraceName("FormClose"));
        CommonFormPlacement::WriteFormParameters(*this);
        // Disposed of here rather than left to the destructor, so the tables are closed before the
        // dialog's loop ends, and an error in closing them is not swallowed.
        if (!m_currentFrameName.isEmpty())
            DisposeFrame(m_currentFrameName);
    }
    QDialog::done(result);
}

// Qt holds back the resize event of a hidden widget until it is shown, so the constructor's early
// resize does not bring control here before the child widgets exist.
void TForm_Preferences::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const int h = height();
    TFrame_ApplicationStatusBar1->setGeometry(0, h - StatusBarHeight, width(), StatusBarHeight);
    // Stacked upwards from the bottom edge: at a height of 586 the status bar starts at 566 and
    // this panel at 504.
    Panel1->setGeometry(0, h - StatusBarHeight - BottomPanelHeight, width(), BottomPanelHeight);
    const int buttonTop = (BottomPanelHeight - CloseBtn->sizeHint().height()) / 2;
    BitBtn_ClearDebugWindow->move(16, buttonTop);
    CloseBtn->move(width() - 16 - CloseBtn->sizeHint().width(), buttonTop);
    CloseBtn->resize(CloseBtn->sizeHint());
    HelpBtn->resize(HelpBtn->sizeHint());
    // Placed from the Close button's left edge, so Close must have been moved first.
    HelpBtn->move(CloseBtn->x() - 8 - HelpBtn->width(), buttonTop);
    // The tree's panel and the page end where the window's extra height does.
    Panel_CategoryContainer->resize(CategoryContainer.width(),
                                    std::max(CategoryContainer.height(),
                                             CategoryContainer.height() + h - MinimumHeight));
    // After the category panel's resize, because PlacePage takes its height from there. At a
    // window height of 686 the panel is 547 high and the page 547 - 41 - 15 = 491.
    if (m_currentFrame)
        PlacePage(m_currentFrame);
    CentreNavigator();
}

void TForm_Preferences::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Show events can come again, for instance after the window was minimized; nodes the user has
    // collapsed since then stay collapsed.
    if (m_activated)
        return;
    // First activation: every node open, the tree in focus.
    m_activated = true;
    fcTreeView1->expandAll();
    fcTreeView1->setFocus();
}

void TForm_Preferences::contextMenuEvent(QContextMenuEvent *event)
{
    // popup returns at once while the menu is still open, which works because the menu belongs to
    // the window and not to this handler.
    PopupMenu1->popup(event->globalPos());
}
