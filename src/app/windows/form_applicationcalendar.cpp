/*
 * Shows a modal calendar of one month that stores no dates of its own. Execute owns the window for
 * the length of one run, and DialogParts::ExecWithInstance runs it with Form_ApplicationCalendar
 * passed along. The constructor builds all the widgets, wires the four step buttons to StepMonths
 * and then reads the form parameters, which done writes back when the dialog ends. The month shown
 * lives only in the calendar widget, so StepMonths and ShownMonth both ask the widget for it.
 */
#include "app/windows/form_applicationcalendar.h"

#include "global/applicationglobal.h"
#include "diagnostics/datamodule_debug.h"
#include "diagnostics/debugbox.h"
#include "diagnostics/traceroutine.h"
#include "data/windows/entityform.h"
#include "data/windows/entitylayout.h"
#include "ui/windows/commonformplacement.h"
#include "ui/windows/dialogparts.h"
#include "ui/windows/frame_applicationstatusbar.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

TForm_ApplicationCalendar *Form_ApplicationCalendar = nullptr;

namespace {

constexpr int WindowWidth = 796;
constexpr int MinimumHeight = 590;
constexpr int HelpContextCalendar = 1015;

// Puts the class name before the routine, so "Execute" is traced as
// "TForm_ApplicationCalendar.Execute". The text is taken as Latin-1, so routine names must stay
// within that character set.
QString TraceName(const char *routine)
{
    return QStringLiteral("TForm_ApplicationCalendar.") + QLatin1String(routine);
}

using DialogParts::NewButton;

} // namespace

TForm_ApplicationCalendar::TForm_ApplicationCalendar(QWidget *parent)
    : QDialog(parent), m_screenCode(ApplicationGlobal::ScreenCodeCalendar)
{
    diagnostics::TraceRoutine t(TraceName("FormCreate"));
    setObjectName(QStringLiteral("Form_ApplicationCalendar"));
    setWindowTitle(QStringLiteral("Application Calendar"));
    // Minimum and maximum width are the same 796 pixels, so the user can change only the height,
    // and not below 590.
    setMinimumSize(WindowWidth, MinimumHeight);
    setMaximumWidth(WindowWidth);
    resize(WindowWidth, MinimumHeight);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The month view with its year and month steps above it.
    auto *view = new QWidget(this);
    auto *viewLayout = new QVBoxLayout(view);
    viewLayout->setContentsMargins(EntityLayout::BoxMargin, EntityLayout::BoxMargin, EntityLayout::BoxMargin,
                                   EntityLayout::BoxMargin);
    auto *steps = new QHBoxLayout;
    PreviousYearBtn = NewButton(QStringLiteral("PreviousYearBtn"), QStringLiteral("<<"),
                                QStringLiteral("Previous Year"), view);
    PreviousMonthBtn = NewButton(QStringLiteral("PreviousMonthBtn"), QStringLiteral("<"),
                                 QStringLiteral("Previous Month"), view);
    NextMonthBtn = NewButton(QStringLiteral("NextMonthBtn"), QStringLiteral(">"), QStringLiteral("Next Month"), view);
    NextYearBtn = NewButton(QStringLiteral("NextYearBtn"), QStringLiteral(">>"), QStringLiteral("Next Year"), view);
    steps->addWidget(PreviousYearBtn);
    steps->addWidget(PreviousMonthBtn);
    steps->addStretch();
    steps->addWidget(NextMonthBtn);
    steps->addWidget(NextYearBtn);
    viewLayout->addLayout(steps);
    PlannerMonthView1 = new QCalendarWidget(view);
    PlannerMonthView1->setObjectName(QStringLiteral("PlannerMonthView1"));
    PlannerMonthView1->setGridVisible(true);
    PlannerMonthView1->setNavigationBarVisible(true);
    PlannerMonthView1->setSelectedDate(QDate::currentDate());
    PlannerMonthView1->setCurrentPage(QDate::currentDate().year(), QDate::currentDate().month());
    viewLayout->addWidget(PlannerMonthView1, 1);
    // The stretch factor gives all extra height to the month view, since the button panel below
    // has a fixed height.
    layout->addWidget(view, 1);
    // A year is a step of twelve months, so all four buttons share StepMonths and its handling of
    // the turn of the year.
    connect(PreviousYearBtn, &QPushButton::clicked, this, [this] { StepMonths(-12); });
    connect(PreviousMonthBtn, &QPushButton::clicked, this, [this] { StepMonths(-1); });
    connect(NextMonthBtn, &QPushButton::clicked, this, [this] { StepMonths(1); });
    connect(NextYearBtn, &QPushButton::clicked, this, [this] { StepMonths(12); });

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFixedHeight(EntityLayout::BottomPanelHeight);
    auto *buttons = new QHBoxLayout(panel);
    buttons->setContentsMargins(EntityLayout::BoxMargin, 4, EntityLayout::BoxMargin, 4);
    PrintBtn = NewButton(QStringLiteral("PrintBtn"), QStringLiteral("&Print"), QStringLiteral("Print note"), panel);
    BitBtn_ClearDebugWindow = NewButton(QStringLiteral("BitBtn_ClearDebugWindow"), QStringLiteral("Clear Debug Window"),
                                        QStringLiteral("Clear Debug Window"), panel);
    HelpBtn = NewButton(QStringLiteral("HelpBtn"), QStringLiteral("&Help"), QStringLiteral("Help for this screen"), panel);
    CloseBtn = NewButton(QStringLiteral("CloseBtn"), QStringLiteral("Close"), QStringLiteral("Close this screen"), panel);
    buttons->addWidget(BitBtn_ClearDebugWindow);
    buttons->addStretch();
    buttons->addWidget(PrintBtn);
    buttons->addWidget(HelpBtn);
    buttons->addWidget(CloseBtn);
    layout->addWidget(panel);
    TFrame_ApplicationStatusBar1 = new TFrame_ApplicationStatusBar(this);
    layout->addWidget(TFrame_ApplicationStatusBar1);

    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [] { TEntityForm::OpenHelp(HelpContextCalendar); });
    connect(PrintBtn, &QPushButton::clicked, this,
            [] { diagnostics::TraceRoutine trace(TraceName("PrintBtnClick")); });
    // The debug module and its box are tested at each click rather than once, because the lambda
    // can run long after the constructor and must not follow a null pointer.
    connect(BitBtn_ClearDebugWindow, &QPushButton::clicked, this, [] {
        if (DataModule_Debug && DataModule_Debug->qdxDebugBox1)
            DataModule_Debug->qdxDebugBox1->Clear();
    });
    setProperty("HelpContext", HelpContextCalendar);

    // Comes after the default size and the widgets, so that nothing above overwrites what it
    // applies to the window.
    CommonFormPlacement::ReadFormParameters(*this);
    {
        diagnostics::TraceRoutine trace(TraceName("DataSourceAssignment"));
    }
    {
        diagnostics::TraceRoutine trace(TraceName("FormPositioning"));
    }
    // Decided once, at construction: a debug window opened while this dialog is up does not bring
    // the button into view.
    BitBtn_ClearDebugWindow->setVisible(DataModule_Debug && DataModule_Debug->DebugWindowVisible());
}

TForm_ApplicationCalendar::~TForm_ApplicationCalendar()
{
    diagnostics::TraceRoutine t(TraceName("FormDestroy"));
}

void TForm_ApplicationCalendar::Execute()
{
    diagnostics::TraceRoutine t(TraceName("Execute"));
    // The unique_ptr destroys the window when Execute ends, also by an exception. An active window
    // as parent does no harm to that, since a child destroyed first removes itself from its parent
    // and is not deleted twice.
    auto window = std::make_unique<TForm_ApplicationCalendar>(QApplication::activeWindow());
    DialogParts::ExecWithInstance(*window, Form_ApplicationCalendar);
}

QString TForm_ApplicationCalendar::ShownMonth() const
{
    // Pads the month to two digits and the year to four, so March 2024 gives "03/2024".
    return QStringLiteral("%1/%2")
        .arg(PlannerMonthView1->monthShown(), 2, 10, QLatin1Char('0'))
        .arg(PlannerMonthView1->yearShown(), 4, 10, QLatin1Char('0'));
}

void TForm_ApplicationCalendar::StepMonths(int months)
{
    // Counts from day 1, which exists in every month, and lets QDate carry over the year: 01/2024
    // stepped by -1 becomes 1 December 2023, so page 12/2023 is shown. The selected date stays as
    // it was.
    const QDate shown = QDate(PlannerMonthView1->yearShown(), PlannerMonthView1->monthShown(), 1).addMonths(months);
    PlannerMonthView1->setCurrentPage(shown.year(), shown.month());
}

void TForm_ApplicationCalendar::done(int result)
{
    // The flag is set before the parameters are written, so a second call of done neither writes
    // them again nor repeats a write that threw.
    if (!m_closed) {
        m_closed = true;
        diagnostics::TraceRoutine t(TraceName("FormClose"));
        CommonFormPlacement::WriteFormParameters(*this);
    }
    // The base call hides the dialog and ends its modal loop, so it comes last and the parameters
    // are written while the window is still up.
    QDialog::done(result);
}
