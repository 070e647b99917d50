/*
 * Draws a status strip and keeps it current from three replaceable sources: clock, memory and lock
 * keys. The timer and the show event both end in UpdateStatus, which reads the sources, sets the
 * texts and the gauge and, if the layout is marked dirty, sizes the panels. The setters for the
 * parts and a font change only set that mark, so several changes cost one measuring. The sources
 * are called without a test and must therefore hold a function at all times.
 */
#include "diagnostics/windows/qdxstatus.h"

#include "global/applicationglobal.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QTimer>

namespace {

constexpr int PanelHeight = 19;
constexpr int RefreshMs = 500;

// Never shown: it only gives the date panel a width until the first refresh measures the real
// text.
const QString InitialDateTimeText = QStringLiteral("  00/00/00 00:00:00 am  ");
const QString CapsText = QStringLiteral("  Cap  ");
const QString NumText = QStringLiteral("  Num  ");
const QString InsertText = QStringLiteral("  Ins  ");
// The gauge has no text of its own, so the width of twenty blanks in the strip's font stands for
// its size.
const QString ResourceBlanks = QString(20, QLatin1Char(' '));

QLabel *childPanel(QWidget *parent, Qt::Alignment alignment)
{
    auto *panel = new QLabel(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);
    panel->setAlignment(alignment | Qt::AlignVCenter);
    panel->setFocusPolicy(Qt::NoFocus);
    return panel;
}

QString gaugeStyle(const char *chunkColour)
{
    return QStringLiteral("QProgressBar { border: none; background: palette(window); }"
                          "QProgressBar::chunk { background: %1; }")
        .arg(QLatin1String(chunkColour));
}

// The locale's short time format with seconds: a clock that refreshes
// twice a second shows them.
QString timeFormat()
{
    // A format without seconds gets them after the minutes: in "h:mm AP" the "mm" is at 2, so
    // ":ss" goes in at 4 and gives "h:mm:ss AP". A format without "mm" stays as it is.
    QString format = QLocale::system().timeFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1Char('s'))) {
        const qsizetype minutes = format.indexOf(QStringLiteral("mm"));
        if (minutes >= 0)
            format.insert(minutes + 2, QStringLiteral(":ss"));
    }
    return format;
}

QString dateFormat()
{
    // The program's own format wins when it is set; the system locale's is the fallback.
    return ApplicationGlobal::ShortDateFormat.isEmpty() ? QLocale::system().dateFormat(QLocale::ShortFormat)
                                                        : ApplicationGlobal::ShortDateFormat;
}

} // namespace

TqdxStatus::TqdxStatus(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("qdxStatus"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setFixedHeight(PanelHeight);
    setFocusPolicy(Qt::NoFocus);
    setFont(QFont(QStringLiteral("Arial"), 8));

    Panel_Caption = childPanel(this, Qt::AlignLeft);
    Panel_Insert = childPanel(this, Qt::AlignHCenter);
    Panel_Num = childPanel(this, Qt::AlignHCenter);
    Panel_Caps = childPanel(this, Qt::AlignHCenter);
    Panel_Resources = childPanel(this, Qt::AlignHCenter);
    Gauge_Resources = new QProgressBar(Panel_Resources);
    Gauge_Resources->setRange(0, 100);
    Gauge_Resources->setTextVisible(false);
    // Must agree with the initial m_gaugeLow of false, because a refresh changes the colour only
    // when that flag changes.
    Gauge_Resources->setStyleSheet(gaugeStyle("lime"));
    auto *gaugeLayout = new QHBoxLayout(Panel_Resources);
    gaugeLayout->setContentsMargins(1, 1, 1, 1);
    gaugeLayout->addWidget(Gauge_Resources);
    Panel_DateTime = childPanel(this, Qt::AlignHCenter);

    // Right-aligned panels in creation order from the right edge: date and
    // time outermost, then the gauge, Caps, Num and Insert.
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(1);
    // The caption alone has a stretch factor, so it takes the width the fixed panels leave and
    // pushes them to the right edge.
    layout->addWidget(Panel_Caption, 1);
    layout->addWidget(Panel_Insert);
    layout->addWidget(Panel_Num);
    layout->addWidget(Panel_Caps);
    layout->addWidget(Panel_Resources);
    layout->addWidget(Panel_DateTime);

    setPanelWidth(Panel_DateTime, textWidth(InitialDateTimeText));
    setPanelWidth(Panel_Resources, textWidth(ResourceBlanks));
    setPanelWidth(Panel_Caps, textWidth(CapsText));
    setPanelWidth(Panel_Num, textWidth(NumText));
    setPanelWidth(Panel_Insert, textWidth(InsertText));

    // Set before the timer starts and before the strip can be shown, as both lead to calls of
    // these functions.
    m_sources.Now = [] { return QDateTime::currentDateTime(); };
    m_sources.Memory = [] { return diagnostics::ReadMemoryStatus(); };
    m_sources.Keys = [] { return diagnostics::ReadLockKeys(); };

    Timer_Refresh = new QTimer(this);
    Timer_Refresh->setInterval(RefreshMs);
    connect(Timer_Refresh, &QTimer::timeout, this, &TqdxStatus::UpdateStatus);
    // Ticks arrive through the event loop, so none can come before the constructor has ended. The
    // timer also runs while the strip is hidden.
    Timer_Refresh->start();
    // The font change above came before any panel existed; the first
    // refresh works the widths out in any case.
    m_layoutDirty = true;
}

TqdxStatus::~TqdxStatus() = default;

// As with the other three setters, nothing changes on screen until the next refresh; call
// UpdateStatus to see it at once.
void TqdxStatus::SetShowDate(bool show)
{
    m_showDate = show;
    m_layoutDirty = true;
}

void TqdxStatus::SetShowTime(bool show)
{
    m_showTime = show;
    m_layoutDirty = true;
}

void TqdxStatus::SetShowKeys(bool show)
{
    m_showKeys = show;
    m_layoutDirty = true;
}

void TqdxStatus::SetShowResources(bool show)
{
    m_showResources = show;
    m_layoutDirty = true;
}

QString TqdxStatus::Caption() const
{
    return Panel_Caption->text();
}

void TqdxStatus::SetCaption(const QString &text)
{
    // The blank keeps the text off the bevel and stays in what Caption returns, so writing a
    // caption that was read back adds another blank.
    Panel_Caption->setText(QLatin1Char(' ') + text);
}

void TqdxStatus::SetSources(Sources sources)
{
    // An empty function means "keep the present one", so a caller can replace the clock alone and
    // the others stay callable.
    if (sources.Now)
        m_sources.Now = std::move(sources.Now);
    if (sources.Memory)
        m_sources.Memory = std::move(sources.Memory);
    if (sources.Keys)
        m_sources.Keys = std::move(sources.Keys);
}

QString TqdxStatus::DateTimeText(const QDateTime &now, bool showDate, bool showTime)
{
    // With "dd.MM.yy" and "HH:mm" the joined format is "dd.MM.yy HH:mm:ss". With both parts off
    // the result is empty, which UpdateStatus turns into a hidden panel.
    if (showDate && showTime)
        return now.toString(dateFormat() + QLatin1Char(' ') + timeFormat());
    if (showDate)
        return now.toString(dateFormat());
    if (showTime)
        return now.toString(timeFormat());
    return QString();
}

void TqdxStatus::UpdateStatus()
{
    const QString dateTime = DateTimeText(m_sources.Now(), m_showDate, m_showTime);
    Panel_DateTime->setText(dateTime);
    if (m_layoutDirty)
        setPanelWidth(Panel_DateTime, dateTime.isEmpty() ? 0 : textWidth(QStringLiteral("  ") + dateTime + QStringLiteral("  ")));

    // A hidden gauge does not read the memory source at all.
    if (m_showResources) {
        const std::optional<diagnostics::MemoryStatus> memory = m_sources.Memory();
        const int percent = memory ? diagnostics::FreePhysicalPercent(*memory) : 0;
        // The percentage can come out above 100 through its rounding, and a progress bar ignores
        // values outside its range, so it is bounded first.
        Gauge_Resources->setValue(qBound(0, percent, 100));
        // An unknown memory state shows an empty gauge but does not count as low. With a reading,
        // 19 is low and 20 is not.
        const bool low = memory && diagnostics::MemoryIsLow(percent);
        // Setting a style sheet makes Qt restyle the widget, so it is done on a change of colour
        // and not twice a second.
        if (low != m_gaugeLow) {
            m_gaugeLow = low;
            Gauge_Resources->setStyleSheet(gaugeStyle(low ? "red" : "lime"));
        }
    }
    // Stands outside the block above so that switching the gauge off also reaches the panel and
    // hides it.
    if (m_layoutDirty)
        setPanelWidth(Panel_Resources, m_showResources ? textWidth(ResourceBlanks) : 0);

    const diagnostics::LockKeys keys = m_showKeys ? m_sources.Keys() : diagnostics::LockKeys{};
    Panel_Num->setText(keys.NumLock ? NumText : QString());
    Panel_Caps->setText(keys.CapsLock ? CapsText : QString());
    Panel_Insert->setText(keys.Insert ? InsertText : QString());
    if (m_layoutDirty) {
        setPanelWidth(Panel_Num, m_showKeys ? textWidth(QStringLiteral(" Num ")) : 0);
        setPanelWidth(Panel_Insert, m_showKeys ? textWidth(QStringLiteral(" Ins ")) : 0);
        setPanelWidth(Panel_Caps, m_showKeys ? textWidth(QStringLiteral(" Cap ")) : 0);
    }
    // Cleared last, because each panel's sizing above tests the flag.
    m_layoutDirty = false;
}

void TqdxStatus::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        m_layoutDirty = true;
}

void TqdxStatus::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    // Filled at once rather than half a second after the window appears.
    UpdateStatus();
}

int TqdxStatus::textWidth(const QString &text) const
{
    // Measures with the strip's own font, which the labels inherit; a label given a font of its
    // own would be sized wrongly.
    return QFontMetrics(font()).horizontalAdvance(text);
}

void TqdxStatus::setPanelWidth(QWidget *panel, int width)
{
    // A width of 0 takes the panel out of sight; otherwise the text area
    // gets the width and the bevel comes on top.
    if (width <= 0) {
        panel->setFixedWidth(0);
        panel->hide();
        return;
    }
    const auto *frame = qobject_cast<QFrame *>(panel);
    // The frame takes its width on both sides: a text of 40 pixels in a frame of 1 needs 42.
    panel->setFixedWidth(width + (frame ? 2 * frame->frameWidth() : 0));
    panel->show();
}
