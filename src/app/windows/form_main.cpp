/*
 * Builds the main window and passes its commands on to the functions held in Services. The
 * constructor makes the actions first, because the menus, the tool bar and the outlook bar share
 * them. FormCreate, a separate step, sets the error handler, reads the form parameters and logs on
 * to the data store; the first activation then removes the splash and starts the dialogues that
 * ApplicationGlobal::DataStoreMode calls for. Logon results and connection changes meet in
 * setConnectionState, which enables or disables the data actions. Closing asks ConfirmClose, saves
 * parameters and log, and emits MainWindowClosed.
 */
#include "app/windows/form_main.h"

#include "app/appstrings.h"
#include "global/applicationglobal.h"
#include "app/windows/applicationexceptions.h"
#include "app/windows/splashdlg.h"
#include "data/datastrings.h"
#include "data/installationsettings.h"
#include "data/resretrieve.h"
#include "data/tablestrings.h"
#include "data/traceline.h"
#include "diagnostics/datamodule_debug.h"
#include "diagnostics/debugbox.h"
#include "diagnostics/lockkeys.h"
#include "diagnostics/traceroutine.h"
#include "diagnostics/windows/reporterror.h"
#include "ui/windows/commonpopupdisplay.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <malloc.h>

TForm_Main *Form_Main = nullptr;

namespace {

constexpr int DebugWindowHeight = 1200;
constexpr int OutlookBarWidth = 165;
constexpr int LabelRightMargin = 10;
constexpr int DemoNoticeDelayMs = 700;
constexpr int HelpFinder = 11;   // the help command "show the contents"

const QColor OutlookGround(72, 104, 88);
const QColor ApplicationGreen(0, 128, 0);

// Bytes the C library's allocator has handed out and not had back.
qint64 allocatedBytes()
{
    // Large blocks are mapped separately and counted in hblkhd, not in uordblks, so both are
    // needed for the total. The fields of mallinfo2 are size_t and do not wrap at 2 GB as the int
    // fields of mallinfo do.
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

// The menu text of an action's caption for a message: no accelerator mark,
// no ellipsis.
QString plainCaption(const QString &caption)
{
    // For example "&Restore..." becomes "Restore". All ampersands go, but only an ending of three
    // full stops is cut, not the single ellipsis character.
    QString text = caption;
    text.remove(QLatin1Char('&'));
    if (text.endsWith(QStringLiteral("...")))
        text.chop(3);
    return text;
}

// The pictures of the outlook bar and the tool bar, drawn so the program
// needs no image files.
enum class Picture { Customer, Plant, Vendor, Preferences, Report, Utility };

// Draws on a transparent square of 32 by 32, so all coordinates below are pixels from its top left
// corner. Later shapes cover earlier ones, which makes the drawing order part of the picture.
QIcon drawnIcon(Picture picture)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    switch (picture) {
    case Picture::Customer:
        p.setBrush(QColor(70, 120, 200));
        p.drawEllipse(QRectF(11, 3, 10, 10));
        p.drawRoundedRect(QRectF(6, 15, 20, 14), 6, 6);
        break;
    case Picture::Plant: {
        p.setBrush(QColor(150, 90, 50));
        p.drawRect(QRectF(11, 22, 10, 8));
        p.setBrush(QColor(60, 160, 60));
        QPainterPath leaf;
        // Two curves run from the stem at (16, 22) to the tip at (16, 2) and back. Their control
        // points mirror each other about x = 16 (2 and 30, 6 and 26), so a change on one side
        // needs its counterpart on the other.
        leaf.moveTo(16, 22);
        leaf.cubicTo(2, 16, 6, 4, 16, 2);
        leaf.cubicTo(26, 4, 30, 16, 16, 22);
        p.drawPath(leaf);
        p.drawLine(QPointF(16, 21), QPointF(16, 6));
        break;
    }
    case Picture::Vendor:
        p.setBrush(QColor(200, 140, 60));
        p.drawRect(QRectF(2, 9, 18, 14));
        p.setBrush(QColor(230, 180, 90));
        p.drawRect(QRectF(20, 13, 9, 10));
        // The wheels come last because they overlap the lower edge of the body: they start at y =
        // 21, while both boxes end at 23.
        p.setBrush(QColor(50, 50, 50));
        p.drawEllipse(QRectF(5, 21, 7, 7));
        p.drawEllipse(QRectF(20, 21, 7, 7));
        break;
    case Picture::Preferences:
        p.setBrush(QColor(150, 150, 160));
        // Eight teeth, 45 degrees apart. Save and restore undo the translation and rotation after
        // each tooth; without them the angles would add up, the third tooth turning by 0 + 45 + 90
        // degrees instead of 90.
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(16, 16);
            p.rotate(45.0 * i);
            p.drawRect(QRectF(-2.5, -14, 5, 6));
            p.restore();
        }
        // Drawn after the teeth, which reach from 8 to 14 pixels from the centre. The disc has a
        // radius of 10 and hides their inner ends, leaving 4 pixels of each to show.
        p.drawEllipse(QRectF(6, 6, 20, 20));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(12, 12, 8, 8));
        break;
    case Picture::Report:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 2, 20, 28));
        // Gives five text lines, at y = 8, 12, 16, 20 and 24.
        for (int y = 8; y <= 24; y += 4)
            p.drawLine(QPointF(10, y), QPointF(22, y));
        break;
    case Picture::Utility:
        p.setBrush(QColor(120, 130, 150));
        p.drawRoundedRect(QRectF(3, 8, 26, 16), 3, 3);
        p.setBrush(QColor(80, 220, 80));
        p.drawEllipse(QRectF(22, 17, 4, 4));
        break;
    }
    return QIcon(pixmap);
}

QToolButton *outlookButton(QAction *action, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    // With a default action the button takes text, icon, tool tip and enabled state from the
    // action and follows their changes, so setConnectionState greys the button without knowing it.
    button->setDefaultAction(action);
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

} // namespace

TForm_Main::TForm_Main(QWidget *parent) : QMainWindow(parent), Services(TForm_MainServices::Program())
{
    setObjectName(QStringLiteral("Form_Main"));
    setWindowTitle(ApplicationGlobal::ApplicationTitle);
    // Centred until the window placement of the settings file says otherwise.
    resize(800, 600);
    // There may be no primary screen, and then the position is left alone. On an available area of
    // 1920 by 1040 at the origin, the centre is (959, 519) and the window's top left corner lands
    // at (560, 220).
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }

    // Must come before the menus and bars, which read the action members that are set here.
    createActions();
    createMenus();
    createToolBar();

    Panel_Central = new QWidget(this);
    Panel_Central->setObjectName(QStringLiteral("Panel_Central"));
    setCentralWidget(Panel_Central);
    auto *layout = new QHBoxLayout(Panel_Central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    createOutlookBar();
    createWorkArea();
    // The outlook bar keeps its fixed width, and the stretch factor on the next line gives the
    // background panel the rest.
    layout->addWidget(fcOutlookBar_ApplicationOptions);
    layout->addWidget(Panel_Background, 1);

    fcStatusBar1 = new QStatusBar(this);
    fcStatusBar1->setObjectName(QStringLiteral("fcStatusBar1"));
    fcStatusBar1->setSizeGripEnabled(false);
    Panel_LogonState = new QLabel(fcStatusBar1);
    Panel_LogonState->setObjectName(QStringLiteral("Panel_LogonState"));
    Panel_LogonState->setAutoFillBackground(true);
    Panel_LogonState->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The stretch factors 9 here and 1 on the empty label at the end share out the spare width;
    // the reconnect button between them has none.
    fcStatusBar1->addWidget(Panel_LogonState, 9);
    BitBtn_Reconnect = new QPushButton(DataStrings::ReconnectCaption(), fcStatusBar1);
    BitBtn_Reconnect->setObjectName(QStringLiteral("BitBtn_Reconnect"));
    BitBtn_Reconnect->setToolTip(DataStrings::ReconnectHint());
    // Stays hidden until ConnectionStateChange reports a loss; a failed logon alone does not show
    // it.
    BitBtn_Reconnect->setVisible(false);
    connect(BitBtn_Reconnect, &QPushButton::clicked, this, &TForm_Main::BitBtn_ReconnectClick);
    fcStatusBar1->addWidget(BitBtn_Reconnect);
    fcStatusBar1->addWidget(new QLabel(fcStatusBar1), 1);
    setStatusBar(fcStatusBar1);

    // The Insert key's toggle, which the status panels show, is the
    // program's own: watched for as long as the main window lives.
    m_insertWatcher = new diagnostics::InsertKeyWatcher(this);
    // Installed on the application object, so the watcher sees the key events of all windows, not
    // just this one's.
    qApp->installEventFilter(m_insertWatcher);
}

TForm_Main::~TForm_Main()
{
    // Taken off first so that the watcher, a child deleted only later by the base destructor, gets
    // no events while the window comes apart.
    qApp->removeEventFilter(m_insertWatcher);
    // Withdraws the callbacks that capture this window, which has to happen while its members
    // still exist.
    FormDestroy();
    // Clears the global only when it points to this object, so destroying another instance leaves
    // it intact.
    if (Form_Main == this)
        Form_Main = nullptr;
}

void TForm_Main::createActions()
{
    // One row ties an action to its member, object name, texts and handler. The name is more than
    // a label: openWindow looks it up in Services.Windows, so a name changed here must be changed
    // there as well, or the window counts as not available.
    struct Definition {
        QAction *TForm_Main::*member;
        const char *name;
        QString caption;
        QString hint;
        void (TForm_Main::*handler)();
    };
    const Definition definitions[] = {
        {&TForm_Main::Action_FormCustomer, "Action_FormCustomer", AppStrings::CustomerCaption(), {},
         &TForm_Main::Action_FormCustomerExecute},
        {&TForm_Main::Action_FormPlant, "Action_FormPlant", AppStrings::PlantCaption(), {},
         &TForm_Main::Action_FormPlantExecute},
        {&TForm_Main::Action_FormVendor, "Action_FormVendor", AppStrings::VendorCaption(), {},
         &TForm_Main::Action_FormVendorExecute},
        {&TForm_Main::Action_FormPreferences, "Action_FormPreferences", AppStrings::PreferencesCaption(), {},
         &TForm_Main::Action_FormPreferencesExecute},
        {&TForm_Main::Action_FormBackup, "Action_FormBackup", AppStrings::BackupCaption(), {},
         &TForm_Main::Action_Utility_BackupExecute},
        {&TForm_Main::Action_FormRestore, "Action_FormRestore", AppStrings::RestoreCaption(), {},
         &TForm_Main::Action_Utility_RestoreExecute},
        {&TForm_Main::Action_ReportPlantSummary, "Action_ReportPlantSummary", AppStrings::PlantSummaryCaption(), {},
         &TForm_Main::Action_ReportPlantSummaryExecute},
        {&TForm_Main::Action_ReportMailingLabels, "Action_ReportMailingLabels", AppStrings::MailingLabelsCaption(),
         {}, &TForm_Main::Action_ReportMailingLabelsExecute},
        {&TForm_Main::Action_ReportCustomerList, "Action_ReportCustomerList", AppStrings::CustomerListCaption(), {},
         &TForm_Main::Action_ReportCustomerListExecute},
        {&TForm_Main::Action_ReportPlantingList, "Action_ReportPlantingList", AppStrings::PlantingListCaption(), {},
         &TForm_Main::Action_ReportPlantingListExecute},
        {&TForm_Main::Action_HelpContents, "Action_HelpContents", AppStrings::HelpContentsCaption(),
         AppStrings::HelpContentsHint(), &TForm_Main::Action_HelpContentsExecute},
        {&TForm_Main::Action_CheckForUpdate, "Action_CheckForUpdate", AppStrings::CheckForUpdateCaption(),
         AppStrings::CheckForUpdateHint(), &TForm_Main::Action_CheckForUpdateExecute},
        {&TForm_Main::Action_HelpAbout, "Action_HelpAbout", AppStrings::HelpAboutCaption(),
         AppStrings::HelpAboutHint(), &TForm_Main::Action_HelpAboutExecute},
        {&TForm_Main::Action_Exit, "Action_Exit", AppStrings::ExitCaption(), AppStrings::ExitHint(), nullptr},
    };
    // The null handler in the last row is skipped in this loop; Action_Exit is connected to
    // QWidget::close afterwards, which does not fit the table's handler type.
    for (const Definition &d : definitions) {
        auto *action = new QAction(d.caption, this);
        // Buttons show the caption as it is, ellipsis included.
        action->setIconText(d.caption);
        action->setObjectName(QString::fromLatin1(d.name));
        // A hint "short|long" is the tool tip and the status text.
        const qsizetype bar = d.hint.indexOf(QLatin1Char('|'));
        // With "Exit|Leaves the program" the bar is at 4, so the tool tip is "Exit" and the status
        // text "Leaves the program". Without a bar the hint serves as both, and an empty hint
        // gives the plain caption as tool tip and no status text.
        action->setToolTip(bar < 0 ? (d.hint.isEmpty() ? plainCaption(d.caption) : d.hint) : d.hint.left(bar));
        action->setStatusTip(bar < 0 ? d.hint : d.hint.mid(bar + 1));
        if (d.handler)
            connect(action, &QAction::triggered, this, d.handler);
        // Stores the action through the member pointer of its row. The window is the parent and
        // deletes it.
        this->*d.member = action;
    }
    connect(Action_Exit, &QAction::triggered, this, &QWidget::close);
    Action_FormCustomer->setIcon(drawnIcon(Picture::Customer));
    Action_FormPlant->setIcon(drawnIcon(Picture::Plant));
    Action_FormVendor->setIcon(drawnIcon(Picture::Vendor));
    Action_FormPreferences->setIcon(drawnIcon(Picture::Preferences));
    for (QAction *report : {Action_ReportPlantSummary, Action_ReportMailingLabels, Action_ReportCustomerList,
                            Action_ReportPlantingList})
        report->setIcon(drawnIcon(Picture::Report));
    Action_FormBackup->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    Action_FormRestore->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    Action_HelpContents->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    Action_HelpAbout->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
}

// Kept by hand beside the table in createActions, so an action added there has to be added here
// too.
QList<QAction *> TForm_Main::Actions() const
{
    return {Action_FormCustomer,       Action_FormPlant,           Action_FormVendor,
            Action_FormPreferences,    Action_FormBackup,          Action_FormRestore,
            Action_ReportPlantSummary, Action_ReportMailingLabels, Action_ReportCustomerList,
            Action_ReportPlantingList, Action_HelpContents,        Action_CheckForUpdate,
            Action_HelpAbout,          Action_Exit};
}

// The actions that setConnectionState switches. Those left out stay enabled without a connection;
// Restore is one of them, and its handler tries the logon again afterwards.
QList<QAction *> TForm_Main::DataStoreActions() const
{
    return {Action_FormCustomer, Action_FormPlant,          Action_FormVendor,         Action_FormPreferences,
            Action_FormBackup,   Action_ReportPlantSummary, Action_ReportMailingLabels};
}

void TForm_Main::createMenus()
{
    // A menu item with a caption of its own stands in for its action: it
    // runs the action and follows its enabled state.
    auto item = [this](QMenu *menu, QAction *action, const QString &caption) {
        if (caption.isEmpty() || caption == action->text()) {
            menu->addAction(action);
            return;
        }
        // Caption, icon and status text are copied once, so the icons must already be set when the
        // menus are made; of later changes only the enabled state is followed.
        QAction *entry = menu->addAction(action->icon(), caption);
        entry->setObjectName(action->objectName() + QStringLiteral("_MenuItem"));
        entry->setStatusTip(action->statusTip());
        entry->setEnabled(action->isEnabled());
        connect(entry, &QAction::triggered, action, &QAction::trigger);
        // QAction reports any change through this one signal, so the state is simply copied each
        // time. With the entry as context, the connection ends when the entry is deleted.
        connect(action, &QAction::changed, entry, [entry, action] { entry->setEnabled(action->isEnabled()); });
    };
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("ActionMainMenuBar1"));
    QMenu *file = bar->addMenu(AppStrings::FileMenu());
    item(file, Action_FormCustomer, AppStrings::CustomerMenuItem());
    item(file, Action_FormPlant, AppStrings::PlantMenuItem());
    item(file, Action_FormVendor, AppStrings::VendorMenuItem());
    file->addSeparator();
    item(file, Action_Exit, {});
    QMenu *edit = bar->addMenu(AppStrings::EditMenu());
    item(edit, Action_FormPreferences, {});
    QMenu *reports = bar->addMenu(AppStrings::ReportsMenu());
    item(reports, Action_ReportPlantSummary, AppStrings::PlantSummaryMenuItem());
    item(reports, Action_ReportMailingLabels, AppStrings::MailingLabelsMenuItem());
    item(reports, Action_ReportCustomerList, AppStrings::CustomerListMenuItem());
    QMenu *utility = bar->addMenu(AppStrings::UtilityMenu());
    item(utility, Action_FormBackup, {});
    item(utility, Action_FormRestore, {});
    QMenu *help = bar->addMenu(AppStrings::HelpMenu());
    item(help, Action_HelpContents, {});
    item(help, Action_CheckForUpdate, {});
    help->addSeparator();
    item(help, Action_HelpAbout, {});
}

void TForm_Main::createToolBar()
{
    ToolBar_ApplicationShortcuts = addToolBar(QString());
    ToolBar_ApplicationShortcuts->setObjectName(QStringLiteral("ToolBar_ApplicationShortcuts"));
    ToolBar_ApplicationShortcuts->setMovable(false);
    ToolBar_ApplicationShortcuts->setFloatable(false);
    ToolBar_ApplicationShortcuts->setIconSize(QSize(24, 24));
    ToolBar_ApplicationShortcuts->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ToolBar_ApplicationShortcuts->addAction(Action_FormCustomer);
    ToolBar_ApplicationShortcuts->addAction(Action_FormPlant);
    ToolBar_ApplicationShortcuts->addAction(Action_FormVendor);
}

void TForm_Main::createOutlookBar()
{
    // A column of large buttons; "Reports" and "Utility" open their page of
    // entries below them, one page at a time.
    auto *bar = new QFrame(Panel_Central);
    fcOutlookBar_ApplicationOptions = bar;
    bar->setObjectName(QStringLiteral("fcOutlookBar_ApplicationOptions"));
    bar->setFixedWidth(OutlookBarWidth);
    bar->setAutoFillBackground(true);
    QPalette ground = bar->palette();
    ground.setColor(QPalette::Window, OutlookGround);
    ground.setColor(QPalette::WindowText, Qt::white);
    ground.setColor(QPalette::ButtonText, Qt::white);
    bar->setPalette(ground);
    // The last rule finds the two pages by object name. Those names are put together from the
    // group captions below, so the frame style applies only while the captions match "Reports" and
    // "Utility".
    bar->setStyleSheet(QStringLiteral(
        "QToolButton { color: white; border: 1px solid transparent; border-radius: 3px; padding: 2px; }"
        "QToolButton:hover { background: rgba(255, 255, 255, 30); border-color: rgba(255, 255, 255, 70); }"
        "QToolButton:checked, QToolButton:pressed { background: rgba(0, 0, 0, 60);"
        " border-color: rgba(255, 255, 255, 90); }"
        "QToolButton:disabled { color: rgba(255, 255, 255, 110); }"
        "QFrame#OutlookPage_Reports, QFrame#OutlookPage_Utility { background: rgba(0, 0, 0, 35);"
        " border: 1px solid rgba(255, 255, 255, 60); }"));
    auto *layout = new QVBoxLayout(bar);
    layout->setContentsMargins(4, 6, 4, 6);
    layout->setSpacing(2);

    // Makes a checkable header and a hidden page of small buttons under it, and returns the header
    // so that the two groups can be made to exclude each other. The captures by reference are
    // sound because the lambda is used only within this function.
    auto group = [&](const QString &caption, Picture picture, const QList<QAction *> &entries) {
        auto *header = new QToolButton(bar);
        header->setObjectName(QStringLiteral("OutlookGroup_") + caption);
        header->setText(caption);
        header->setIcon(drawnIcon(picture));
        header->setIconSize(QSize(32, 32));
        header->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        header->setAutoRaise(true);
        header->setCheckable(true);
        header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto *page = new QFrame(bar);
        page->setObjectName(QStringLiteral("OutlookPage_") + caption);
        page->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(2, 2, 2, 2);
        pageLayout->setSpacing(0);
        for (QAction *entry : entries) {
            auto *button = new QToolButton(page);
            button->setDefaultAction(entry);
            button->setIconSize(QSize(16, 16));
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            button->setAutoRaise(true);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            pageLayout->addWidget(button);
        }
        page->hide();
        // The checked state of the header alone decides whether the page shows, so unchecking a
        // header from code closes its page as well.
        connect(header, &QToolButton::toggled, page, &QWidget::setVisible);
        layout->addWidget(header);
        layout->addWidget(page);
        return header;
    };

    layout->addWidget(outlookButton(Action_FormCustomer, bar));
    layout->addWidget(outlookButton(Action_FormPlant, bar));
    layout->addWidget(outlookButton(Action_FormPreferences, bar));
    QToolButton *reports = group(AppStrings::ReportsGroup(), Picture::Report,
                                 {Action_ReportPlantSummary, Action_ReportMailingLabels, Action_ReportCustomerList,
                                  Action_ReportPlantingList});
    QToolButton *utility = group(AppStrings::UtilityGroup(), Picture::Utility, {Action_FormBackup, Action_FormRestore});
    layout->addWidget(outlookButton(Action_FormVendor, bar));
    layout->addStretch();
    // One page open at a time.
    connect(reports, &QToolButton::toggled, utility, [utility](bool open) {
        if (open)
            utility->setChecked(false);
    });
    connect(utility, &QToolButton::toggled, reports, [reports](bool open) {
        if (open)
            reports->setChecked(false);
    });
}

void TForm_Main::createWorkArea()
{
    Panel_Background = new QWidget(Panel_Central);
    Panel_Background->setObjectName(QStringLiteral("Panel_Background"));
    // The panel is a plain QWidget without a class of its own, so its paint events are caught in
    // eventFilter, where the background tile is drawn.
    Panel_Background->installEventFilter(this);
    Panel_Background->setContextMenuPolicy(Qt::CustomContextMenu);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(AppStrings::NotePadItem(), this, &TForm_Main::NotePad1Click)
        ->setObjectName(QStringLiteral("NotePad1"));
    PopupMenu1->addAction(AppStrings::CalculatorItem(), this, &TForm_Main::Calculator1Click)
        ->setObjectName(QStringLiteral("Calculator1"));
    PopupMenu1->addAction(AppStrings::CalendarItem(), this, &TForm_Main::Calendar1Click)
        ->setObjectName(QStringLiteral("Calendar1"));
    // The signal gives the point in the panel's coordinates, while popup expects global ones.
    connect(Panel_Background, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(Panel_Background->mapToGlobal(at)); });

    BitBtn_GenerateXML = new QPushButton(AppStrings::GenerateXML(), Panel_Background);
    BitBtn_GenerateXML->setObjectName(QStringLiteral("BitBtn_GenerateXML"));
    // Hidden until the first activation, when FormActivate decides by the data store mode.
    BitBtn_GenerateXML->setVisible(false);
    connect(BitBtn_GenerateXML, &QPushButton::clicked, this, &TForm_Main::BitBtn_GenerateXMLClick);

    BitBtn_ClearDebugWindow = new QPushButton(AppStrings::ClearDebugWindow(), Panel_Background);
    BitBtn_ClearDebugWindow->setObjectName(QStringLiteral("BitBtn_ClearDebugWindow"));
    BitBtn_ClearDebugWindow->setToolTip(AppStrings::ClearDebugWindow());
    // Hidden until updateDebugControls finds the debug window visible, at the end of FormCreate or
    // on a later activation.
    BitBtn_ClearDebugWindow->setVisible(false);
    connect(BitBtn_ClearDebugWindow, &QPushButton::clicked, this, &TForm_Main::BitBtn_ClearDebugWindowClick);

    fcLabel_Application = new QLabel(Panel_Background);
    fcLabel_Application->setObjectName(QStringLiteral("fcLabel_Application"));
    QFont title = fcLabel_Application->font();
    title.setBold(true);
    title.setPixelSize(24);
    fcLabel_Application->setFont(title);
    QPalette green = fcLabel_Application->palette();
    green.setColor(QPalette::WindowText, ApplicationGreen);
    fcLabel_Application->setPalette(green);
    fcLabel_Application->setAlignment(Qt::AlignRight | Qt::AlignBottom);

    fcLabel_ByCvnl = new QLabel(AppStrings::ByCorvanel(), Panel_Background);
    fcLabel_ByCvnl->setObjectName(QStringLiteral("fcLabel_ByCvnl"));
    fcLabel_ByCvnl->setAlignment(Qt::AlignRight | Qt::AlignBottom);

    auto *labels = new QVBoxLayout;
    labels->setSpacing(0);
    labels->addWidget(fcLabel_Application, 0, Qt::AlignRight);
    labels->addWidget(fcLabel_ByCvnl, 0, Qt::AlignRight);
    auto *bottom = new QHBoxLayout;
    // The stretch between them keeps the buttons at the left and the labels at the right; the
    // stretch in the outer layout pushes the whole row to the bottom of the panel.
    bottom->addWidget(BitBtn_GenerateXML, 0, Qt::AlignBottom);
    bottom->addWidget(BitBtn_ClearDebugWindow, 0, Qt::AlignBottom);
    bottom->addStretch();
    bottom->addLayout(labels);
    auto *layout = new QVBoxLayout(Panel_Background);
    layout->setContentsMargins(10, 10, LabelRightMargin, 6);
    layout->addStretch();
    layout->addLayout(bottom);
}

// Passes start-up progress to the splash. Once EvaluateSplash has cleared SplashDlg, or when there
// is no splash, the text is dropped, so callers need not check.
void TForm_Main::announce(const QString &text)
{
    if (SplashDlg)
        SplashDlg->SetSplashInformation(text);
}

// Runs the start-up steps that can fail, apart from the constructor, so that the window already
// exists when an error is reported. A logon error is held back until the remaining steps are done.
void TForm_Main::FormCreate()
{
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.FormCreate"));
    using namespace ApplicationGlobal;
    announce(AppStrings::SplashInitialization());
    // Set before the other steps so that errors arising in them can be reported with this window.
    // The lambda captures this, which is why FormDestroy takes the handler away again.
    ApplicationExceptions::SetMainHandler([this](std::exception_ptr error) { HandleExcepts(error); });
    // A stored undo function means the watch is already on, so a second call does not register
    // twice. FormDestroy calls that function to end the watch.
    if (Services.WatchConnection && !m_unwatchConnection)
        m_unwatchConnection = Services.WatchConnection([this](bool lost) { ConnectionStateChange(lost); });

    QCoreApplication::setApplicationName(ApplicationTitle);
    // Adds the program's own folder in capitals to HelpFolder, so a program file "garden" gives
    // "GARDEN/" at the end. No separator is put in between, so HelpFolder has to end with one.
    // Only the last suffix is dropped: "garden.v2.bin" gives "GARDEN.V2/".
    HelpFile = HelpFolder + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toUpper()
        + QLatin1Char('/');
    setWindowTitle(ApplicationTitle);

    // Follows the default size and centring from the constructor, so that these do not overwrite
    // what it applies.
    Services.ReadFormParameters(this);
    SetBackgroundBitMap();

    announce(AppStrings::SplashSystemInformation());
    Services.DisplaySystemParameters(HelpFile);
    announce(AppStrings::SplashCheckResolution());
    Services.CheckScreenParameters();
    announce(AppStrings::SplashDatabaseParameters());
    Services.SetConnectionParameters(AppStrings::DatabaseFileName());

    announce(AppStrings::SplashDatabaseLogin());
    // Keeps the logon error as a value, so the steps below can run outside the catch block before
    // it is thrown again.
    std::exception_ptr loginError;
    try {
        ApplicationSetConnection();
    } catch (...) {
        loginError = std::current_exception();
    }
    // These run whether or not the login failed; its error is reported after.
    if (DataStoreMode != DataStoreNone) {
        announce(AppStrings::SplashCheckLastBackupDate());
        Services.CheckLastDate();
    }
    // Runs in server mode only; a briefcase or a conversion offer gets the backup date check but
    // not this one.
    if (DataStoreMode == DataStoreServer) {
        announce(AppStrings::SplashCheckApplicationMaintenance());
        Services.CheckDatabaseStructure();
    }
    // An empty text clears the last progress line from the splash.
    announce(QString());
    updateDebugControls();
    if (diagnostics::DebugVisible())
        DataModule_Debug->qdxDebugBox1->SetHeight(DebugWindowHeight);
    // Thrown only now, with the window fully set up, so the caller still learns of the failed
    // logon.
    if (loginError)
        std::rethrow_exception(loginError);
}

// Used at start-up and again after a restore. A logon can fail in two ways, by returning false or
// by throwing; both disable the data actions and show the failure text, but only the exception
// goes on to the caller.
void TForm_Main::ApplicationSetConnection()
{
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.ApplicationSetConnection"));
    bool ok = false;
    try {
        ok = Services.SetDataStoreConnection();
    } catch (...) {
        setConnectionState(false, AppStrings::LogonFailure());
        throw;
    }
    setConnectionState(ok, AppStrings::LogonFailure());
    // The sizes are asked for only when the logon succeeded.
    if (ok)
        Services.GetPhysicalSizesForTableCreation();
}

// Called through the watch set up in FormCreate, with true when the connection is lost and false
// when it is back. A return enables the data actions again and hides the reconnect button.
void TForm_Main::ConnectionStateChange(bool lost)
{
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.ConnectionStateChange"));
    setConnectionState(!lost, AppStrings::ConnectionLost());
    BitBtn_Reconnect->setVisible(lost);
}

void TForm_Main::BitBtn_ReconnectClick()
{
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.BitBtn_ReconnectClick"));
    // The state itself changes through the watcher when the connection is
    // back.
    if (!Services.Reconnect())
        Services.Information(this, DataStrings::StillNoConnection());
}

// The one place where the connection state reaches the screen: actions, text and colour change
// together. failureText is used only when ok is false, so callers may pass it regardless.
void TForm_Main::setConnectionState(bool ok, const QString &failureText)
{
    for (QAction *action : DataStoreActions())
        action->setEnabled(ok);
    Panel_LogonState->setText(ok ? AppStrings::LoggedOn() : failureText);
    QPalette palette = Panel_LogonState->palette();
    // Only the Window role is ever replaced, so the Button colour in the same palette is still the
    // normal one and brings the panel back from red.
    palette.setColor(QPalette::Window, ok ? palette.color(QPalette::Button) : QColor(Qt::red));
    Panel_LogonState->setPalette(palette);
}

void TForm_Main::SetBackgroundBitMap()
{
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.SetBackgroundBitMap"));
    // A missing or unreadable tile is no fault worth telling: the window
    // simply has no background.
    m_tile = QPixmap();
    // Any std::exception from the settings or the resource leaves the tile empty, as it was
    // cleared just before; an exception of another type would go on to the caller.
    try {
        const InstallationSettings settings = InstallationSettings::read(ApplicationGlobal::ApplicationFolder);
        QBuffer buffer;
        // Opened before the call because the resource is written into it. Afterwards data()
        // returns the whole content, whatever the current position, so no rewind is needed.
        buffer.open(QIODevice::ReadWrite);
        TResRetrieve::GetAppStream(buffer, AppStrings::TileResource(), settings.resourcePassPhrase());
        // Decoded into a local pixmap first, so m_tile is set only when the data really holds a
        // picture.
        QPixmap tile;
        if (tile.loadFromData(buffer.data()))
            m_tile = tile;
    } catch (const std::exception &) {
    }
    if (Panel_Background)
        Panel_Background->update();
}

void TForm_Main::FormPaint(QPainter &painter, const QRect &area)
{
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.FormPaint"));
    // More than a shortcut: an empty pixmap has width and height 0, and the loops below would
    // never advance.
    if (m_tile.isNull())
        return;
    // Tiles from the top left corner and lets the last row and column run over the edge, where
    // they are clipped. A 64 by 64 tile on an area of 150 by 100 is drawn at x = 0, 64, 128 and y
    // = 0, 64, six times. The limit is top plus height because QRect::bottom() is one less.
    for (int y = area.top(); y < area.top() + area.height(); y += m_tile.height())
        for (int x = area.left(); x < area.left() + area.width(); x += m_tile.width())
            painter.drawPixmap(x, y, m_tile);
}

void TForm_Main::FormResize()
{
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.FormResize"));
}

void TForm_Main::FormActivate()
{
    // Activation comes back each time the user returns to the window, but the steps below belong
    // to the first time only.
    if (m_activated)
        return;
    // Set before anything else runs, because processEvents below can deliver another activation,
    // which must then return at once.
    m_activated = true;
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.FormActivate"));
    EvaluateSplash();
    BitBtn_GenerateXML->setVisible(ApplicationGlobal::DataStoreMode != ApplicationGlobal::DataStoreBriefcase);
    fcLabel_Application->setText(ApplicationGlobal::ApplicationTitle);
    // Lets the window paint itself and its new title before a dialogue covers it.
    QCoreApplication::processEvents();
    // The dialogues are modal; they start once the activation is over
    // rather than inside its event.
    QTimer::singleShot(0, this, &TForm_Main::runFirstActivationDialogues);
}

void TForm_Main::runFirstActivationDialogues()
{
    // In this order on the current mode: a declined conversion turns the
    // mode to briefcase after the briefcase test, so no notice follows.
    using namespace ApplicationGlobal;
    if (DataStoreMode == DataStoreBriefcase)
        ActivateDemoMode();
    if (DataStoreMode == DataStoreConversionOffer)
        ActivateConversionMode();
    if (DataStoreMode == DataStoreNone)
        ActivateNoMode();
}

void TForm_Main::ActivateDemoMode()
{
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.ActivateDemoMode"));
    // Returns at once; the notice follows 700 ms later from the event loop. With this window as
    // context, the timer does nothing if the window is gone by then.
    QTimer::singleShot(DemoNoticeDelayMs, this, [this] { Services.ShowDemonstrationNotice(this); });
}

void TForm_Main::ActivateConversionMode()
{
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.ActivateConversionMode"));
    using namespace ApplicationGlobal;
    // On acceptance the tables are filled before the mode changes, so if filling them throws, the
    // mode still says that a conversion is on offer. On refusal the mode becomes briefcase and the
    // connection is closed.
    if (Services.ConfirmConversion(TableStrings::ConversionQuestion())) {
        Services.PopulateServerTables();
        DataStoreMode = DataStoreServer;
    } else {
        DataStoreMode = DataStoreBriefcase;
        Services.CloseConnection();
        // No server to write the briefcase files from.
        BitBtn_GenerateXML->setVisible(false);
    }
}

void TForm_Main::ActivateNoMode()
{
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.ActivateNoMode"));
    // The pointer may be null, which counts as no messages. The lines are copied, so the window
    // works on its own list and the original can be emptied afterwards.
    QStringList *messages = Services.ConnectionMessages();
    const QStringList lines = messages ? *messages : QStringList();
    // The lines are shown once: emptied afterwards, also when the window fails.
    try {
        Services.ShowConnectionInformation(this, lines);
    } catch (...) {
        if (messages)
            messages->clear();
        throw;
    }
    if (messages)
        messages->clear();
}

void TForm_Main::EvaluateSplash()
{
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.EvaluateSplash"));
    // The global is cleared first, so an announce from here on finds no splash. deleteLater leaves
    // the destruction to the event loop, so that events under way for the splash can finish.
    if (TSplashDlg *splash = SplashDlg) {
        SplashDlg = nullptr;
        splash->hide();
        splash->deleteLater();
    }
}

// Called from closeEvent, which catches what is thrown here. If writing the parameters fails, the
// log is not saved either. The inner block ends the trace object before the log goes to its file.
void TForm_Main::FormClose()
{
    {
        diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.FormClose"));
        Services.WriteFormParameters(this);
    }
    if (DataModule_Debug)
        DataModule_Debug->SaveLogToFile(AppStrings::MainLogFile());
}

void TForm_Main::FormDestroy()
{
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.FormDestroy"));
    m_tile = QPixmap();
    // The watch callback captures this window, so it is withdrawn here, and the emptied function
    // tells FormCreate that no watch is on.
    if (m_unwatchConnection) {
        m_unwatchConnection();
        m_unwatchConnection = nullptr;
    }
    // Errors from here on have no main window to report them.
    ApplicationExceptions::SetMainHandler({});
}

// Only writes the command and its data to the trace; the help itself is opened by
// Action_HelpContentsExecute.
void TForm_Main::HelpRouter1Help(int command, qint64 data)
{
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.HelpRouter1Help"));
    TraceLine(AppStrings::HelpCommandTrace() + QString::number(command));
    TraceLine(AppStrings::HelpDataTrace() + QString::number(data));
}

// Finds the opener by the action's object name, for example "Action_FormVendor". A missing entry
// and an entry holding an empty function are treated alike: the user is told, with the caption
// stripped of its accelerator mark, and nothing is opened.
void TForm_Main::openWindow(QAction *action)
{
    const auto opener = Services.Windows.find(action->objectName());
    if (opener == Services.Windows.end() || !opener->second) {
        Services.Information(this, AppStrings::WindowNotAvailable().arg(plainCaption(action->text())));
        return;
    }
    opener->second(this);
}

void TForm_Main::Action_FormCustomerExecute()
{
    // Cleared before the trace object is made, so that this routine's own entry is not wiped out
    // with the old lines. The other handlers that clear the window keep the same order.
    ClearDebugWindow();
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.Action_FormCustomerExecute"));
    openWindow(Action_FormCustomer);
}

void TForm_Main::Action_FormPlantExecute()
{
    ClearDebugWindow();
    {
        diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.Action_PlantExecute"));
        // Measures the memory in use before and after the window's run, so the two traced figures
        // show what the window left allocated. If opening throws, none of the four lines is
        // written.
        const qint64 before = allocatedBytes();
        openWindow(Action_FormPlant);
        const qint64 after = allocatedBytes();
        TraceLine(AppStrings::BeforeAllocMemSize() + QString::number(before));
        // mallinfo2 has no count of the blocks in use, so both count lines carry a fixed text
        // instead of a number.
        TraceLine(AppStrings::BeforeAllocMemCount() + AppStrings::AllocMemCountUnknown());
        TraceLine(AppStrings::AfterAllocMemSize() + QString::number(after));
        TraceLine(AppStrings::AfterAllocMemCount() + AppStrings::AllocMemCountUnknown());
    }
    // Comes after the inner block, so the trace object has ended and the four lines are written
    // before the log is saved.
    if (DataModule_Debug)
        DataModule_Debug->SaveLogToFile(AppStrings::PlantLogFile());
}

void TForm_Main::Action_FormVendorExecute()
{
    ClearDebugWindow();
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.Action_FormVendorExecute"));
    openWindow(Action_FormVendor);
}

void TForm_Main::Action_FormPreferencesExecute()
{
    ClearDebugWindow();
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.Action_PreferencesExecute"));
    openWindow(Action_FormPreferences);
}

void TForm_Main::Action_Utility_BackupExecute()
{
    ClearDebugWindow();
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.Action_Utility_BackupExecute"));
    openWindow(Action_FormBackup);
}

void TForm_Main::Action_Utility_RestoreExecute()
{
    ClearDebugWindow();
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.Action_Utility_RestoreExecute"));
    openWindow(Action_FormRestore);
    // The restored data folder may hold another data store.
    ApplicationSetConnection();
}

void TForm_Main::Action_CheckForUpdateExecute()
{
    ClearDebugWindow();
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.Action_CheckForUpdateExecute"));
    openWindow(Action_CheckForUpdate);
}

void TForm_Main::Action_HelpAboutExecute()
{
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.Action_HelpAboutExecute"));
    openWindow(Action_HelpAbout);
}

void TForm_Main::Action_HelpContentsExecute()
{
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.Action_HelpContentsExecute"));
    // Traces the help command first, so the request is on record even if opening the help fails.
    HelpRouter1Help(HelpFinder, 0);
    Services.ShowHelpContents(HelpFile);
}

// The four report handlers differ from the entity ones in that they leave the earlier lines of the
// debug window standing.
void TForm_Main::Action_ReportPlantSummaryExecute()
{
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.Action_Report_PlantSummaryExecute"));
    openWindow(Action_ReportPlantSummary);
}

void TForm_Main::Action_ReportMailingLabelsExecute()
{
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.Action_ReportMailingLabelsExecute"));
    openWindow(Action_ReportMailingLabels);
}

void TForm_Main::Action_ReportCustomerListExecute()
{
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.Action_ReportCustomerListExecute"));
    openWindow(Action_ReportCustomerList);
}

void TForm_Main::Action_ReportPlantingListExecute()
{
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.Action_ReportPlantingListExecute"));
    openWindow(Action_ReportPlantingList);
}

void TForm_Main::BitBtn_GenerateXMLClick()
{
    ClearDebugWindow();
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.BitBtn_GenerateXMLClick"));
    Services.GenerateXMLDataSets();
}

void TForm_Main::BitBtn_ClearDebugWindowClick()
{
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.BitBtn_ClearDebugWindowClick"));
    ClearDebugWindow();
}

// The pop-up menu opens the notes, the tape calculator and the calendar as
// every other window's does: a menu item that does nothing reads as broken.
void TForm_Main::NotePad1Click()
{
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.NotePad1Click"));
    CommonPopupDisplay::DisplayNotes();
}

void TForm_Main::Calculator1Click()
{
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.Calculator1Click"));
    CommonPopupDisplay::DisplayCalculator(this);
}

void TForm_Main::Calendar1Click()
{
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.Calendar1Click"));
    CommonPopupDisplay::DisplayCalendar();
}

// Receives the errors passed on by the handler set in FormCreate. The argument must hold an
// exception, since rethrowing a null pointer is undefined.
void TForm_Main::HandleExcepts(std::exception_ptr error)
{
    // Not traced: entering it would replace the name of the routine in which
    // the error arose, which the report shows.
    try {
        // Thrown again only to make it the current exception, which ReportCurrentException needs;
        // it is caught at once and does not leave this method.
        std::rethrow_exception(error);
    } catch (...) {
        diagnostics::ReportCurrentException(this);
    }
}

void TForm_Main::BringToFront()
{
    // Raising and activating do not bring back a minimised window, so that case is handled by
    // showNormal alone.
    if (isMinimized()) {
        showNormal();
        return;
    }
    show();
    raise();
    activateWindow();
}

void TForm_Main::updateDebugControls()
{
    BitBtn_ClearDebugWindow->setVisible(diagnostics::DebugVisible());
}

bool TForm_Main::eventFilter(QObject *watched, QEvent *event)
{
    // The painter lives only inside this block, so it has ended before the event goes on to the
    // panel, as a widget must not have two painters at once. The whole panel is passed, and Qt
    // clips the drawing to the part that needs it.
    if (watched == Panel_Background && event->type() == QEvent::Paint) {
        QPainter painter(Panel_Background);
        FormPaint(painter, Panel_Background->rect());
    }
    // The paint event is not consumed here: the base class decides, and the panel's ordinary
    // painting follows on top of the tile.
    return QMainWindow::eventFilter(watched, event);
}

void TForm_Main::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // This event comes when activation is lost as well as when it is gained, so the window's
    // present state has to be asked too.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // The debug window can be shown or hidden while this one is behind.
        updateDebugControls();
        FormActivate();
    }
}

void TForm_Main::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TForm_Main::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // A window is shown again after being hidden or minimised, but the activation and the
    // screenshot belong to the first show only.
    if (m_shown)
        return;
    m_shown = true;
    // Without a window manager nothing activates a new window.
    activateWindow();
    saveScreenshotWhenAsked();
}

void TForm_Main::closeEvent(QCloseEvent *event)
{
    // Changes a lost connection kept from the server go with the program:
    // the user decides. A failing question must not keep the program open.
    bool close = true;
    // An unset ConfirmClose counts as consent. When the question throws, the assignment does not
    // happen, so close keeps its true and the window goes on closing after the report.
    try {
        close = !Services.ConfirmClose || Services.ConfirmClose();
    } catch (...) {
        ApplicationExceptions::ReportCurrentException();
    }
    // Ignoring the event keeps the window open, with no parameters written and no signal sent.
    if (!close) {
        event->ignore();
        return;
    }
    // A log that cannot be written is reported, and the window closes all the
    // same: the user must always be able to end the program.
    try {
        FormClose();
    } catch (...) {
        ApplicationExceptions::ReportCurrentException();
    }
    event->accept();
    // Sent only when the close was accepted, after parameters and log have been dealt with, so
    // receivers can rely on both having been tried.
    emit MainWindowClosed();
}

void TForm_Main::saveScreenshotWhenAsked()
{
    // For checking the start-up by eye on a machine without a display:
    // VERDANTA_SCREENSHOT=<file.png> saves the screen (or, where the screen
    // cannot be read, this window) shortly after the first show and closes
    // the program.
    const QString file = qEnvironmentVariable("VERDANTA_SCREENSHOT");
    // Without the variable, or with an empty one, start-up goes on as usual and no timer is set.
    if (file.isEmpty())
        return;
    // Waits 1.5 seconds from the event loop, so that the window has time to be painted. The file
    // name is captured by value because this method has long returned by then.
    QTimer::singleShot(1500, this, [this, file] {
        QPixmap shot;
        if (QScreen *screen = QGuiApplication::primaryScreen())
            shot = screen->grabWindow(0);
        // A null picture means that there was no screen or that it could not be read; grab()
        // renders this window alone and needs no access to the screen.
        if (shot.isNull())
            shot = grab();
        if (!shot.save(file))
            qWarning("Cannot save the screenshot %s", qPrintable(file));
        // Runs whether or not the file was saved. It is an ordinary close, so it passes through
        // closeEvent and ConfirmClose can still keep the program open.
        close();
    });
}
