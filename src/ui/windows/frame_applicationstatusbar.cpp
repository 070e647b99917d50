/*
 * Runs a window's status bar: the main panel shows a hint, an alert or the main text, and others
 * show the overwrite mark and the clock. The overwrite flag and the list of living frames are
 * shared by the whole program; an application-wide key filter calls SetOverwriteMode, which stores
 * the flag and refreshes the listed frames. Each frame has its own timer, and once shown it
 * filters its top-level window's events to catch status tips.
 */
#include "ui/windows/frame_applicationstatusbar.h"

#include "global/applicationglobal.h"
#include "diagnostics/traceroutine.h"
#include "platform/widgets/statusbar.h"
#include "ui/uistrings.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLocale>
#include <QPointer>
#include <QStatusTipEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

bool g_overwrite = false;
// Frames enter in the constructor and leave in the destructor; SetOverwriteMode reaches exactly
// the frames listed here.
QList<QPointer<TFrame_ApplicationStatusBar>> g_frames;

// Flips the program's overwrite state on the Insert key, whichever window
// has the focus.
class InsertKeyFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Repeats of a held key and combinations such as Shift+Insert, a usual paste shortcut,
            // leave the state alone.
            if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier && !key->isAutoRepeat())
                TFrame_ApplicationStatusBar::SetOverwriteMode(!TFrame_ApplicationStatusBar::OverwriteMode());
        }
        // False passes the key on, so the focused control still receives it.
        return false;
    }
};

void InstallInsertKeyFilter()
{
    // The guarded pointer turns null when the application object deletes the filter; while the
    // filter lives, further frames install no second one.
    static QPointer<InsertKeyFilter> filter;
    if (!filter && qApp) {
        filter = new InsertKeyFilter(qApp);
        qApp->installEventFilter(filter);
    }
}

} // namespace

TFrame_ApplicationStatusBar::TFrame_ApplicationStatusBar(QWidget *parent) : QFrame(parent), m_clock(new QTimer(this))
{
    diagnostics::TraceRoutine t(QStringLiteral("TFrame_ApplicationStatusBar.Create"));
    setObjectName(QStringLiteral("Frame_ApplicationStatusBar"));
    setFixedHeight(20);
    fcStatusBar1 = new widgets::StatusBar(this);
    fcStatusBar1->setObjectName(QStringLiteral("fcStatusBar1"));
    using W = widgets::StatusBar::WidthUnit;
    fcStatusBar1->addPanel(UiStrings::PanelMainText(), 60, W::Percent);
    fcStatusBar1->addPanel(UiStrings::PanelSecondaryText(), 20, W::Percent);
    fcStatusBar1->addPanel(UiStrings::PanelKbdOverWrite(), 30, W::Pixels, Qt::AlignCenter);
    fcStatusBar1->addPanel(UiStrings::PanelDateTime(), 0, W::Rest, Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fcStatusBar1);

    g_frames.append(this);
    InstallInsertKeyFilter();
    connect(m_clock, &QTimer::timeout, this, &TFrame_ApplicationStatusBar::RefreshPanels);
    m_clock->start(1000);
    // Fills the panels now, as the timer first fires after a second.
    RefreshPanels();
}

TFrame_ApplicationStatusBar::~TFrame_ApplicationStatusBar()
{
    g_frames.removeAll(this);
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
}

void TFrame_ApplicationStatusBar::SetMainText(const QString &text)
{
    // Kept even while an alert stands: ShownMainText() prefers the alert, and this text appears
    // once the alert is emptied.
    m_mainText = text;
    fcStatusBar1->setPanelText(UiStrings::PanelMainText(), ShownMainText());
}

void TFrame_ApplicationStatusBar::SetAlertText(const QString &text)
{
    m_alertText = text;
    fcStatusBar1->setPanelText(UiStrings::PanelMainText(), ShownMainText());
    // The colour is set apart from the text, so ending an alert must also bring back the palette's
    // colour, or the main text would stay red.
    fcStatusBar1->setPanelTextColor(UiStrings::PanelMainText(),
                                    text.isEmpty() ? palette().color(QPalette::WindowText) : QColor(Qt::red));
}

bool TFrame_ApplicationStatusBar::OverwriteMode()
{
    return g_overwrite;
}

void TFrame_ApplicationStatusBar::SetOverwriteMode(bool overwrite)
{
    g_overwrite = overwrite;
    for (const auto &frame : std::as_const(g_frames))
        if (frame)
            frame->RefreshPanels();
}

void TFrame_ApplicationStatusBar::RefreshPanels()
{
    fcStatusBar1->setPanelText(UiStrings::PanelKbdOverWrite(), g_overwrite ? UiStrings::KeyInsert() : QString());
    const QDateTime now = QDateTime::currentDateTime();
    // An empty program format falls back to the locale's short date; the time follows the locale
    // in both cases.
    const QString date = ApplicationGlobal::ShortDateFormat.isEmpty()
        ? QLocale().toString(now.date(), QLocale::ShortFormat)
        : now.date().toString(ApplicationGlobal::ShortDateFormat);
    fcStatusBar1->setPanelText(UiStrings::PanelDateTime(),
                               date + QLatin1Char(' ') + QLocale().toString(now.time(), QLocale::ShortFormat));
}

void TFrame_ApplicationStatusBar::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    // Hints of the window's controls show in the main panel.
    QWidget *w = window();
    // The top-level window can differ from the one at construction, when the frame may not have
    // been placed yet. A repeated show in the same window changes nothing; in another window the
    // filter moves over.
    if (w != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = w;
        w->installEventFilter(this);
    }
}

bool TFrame_ApplicationStatusBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent *>(event)->tip();
        // Qt sends an empty tip when the hint ends, and the alert or main text then returns. The
        // hint itself is not stored.
        fcStatusBar1->setPanelText(UiStrings::PanelMainText(), tip.isEmpty() ? ShownMainText() : tip);
        // True ends the event here, so the window does not handle the tip a second time.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}
