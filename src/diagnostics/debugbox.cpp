/*
 * Trace text enters through AddLine, is stamped with the time or has its colour marker rewritten,
 * and is then kept and mirrored to the optional view. A marker also registers a highlight pair
 * whose start and stop keys equal the rewritten lines, so a view can find the range between them.
 * The constructor, the size and position setters and SetVisible share place for the geometry. The
 * view is made in the constructor, so the factory must be installed before that.
 */
#include "diagnostics/debugbox.h"

#include "diagnostics/diagnosticsstrings.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>
#include <QScreen>
#include <QTime>

namespace {

TqdxDebugBox::ViewFactory &factoryStorage()
{
    // Built on first use, so a factory can be installed even during static initialisation.
    static TqdxDebugBox::ViewFactory factory;
    return factory;
}

// Colours of the trace are written as Windows colour values, 0x00BBGGRR.
QColor colourFromBgr(int bgr)
{
    if (bgr < 0)
        return QColor();
    // The lowest byte is red: 0x0000FF gives QColor(255, 0, 0) and 0xFF0000 gives QColor(0, 0,
    // 255).
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

struct ColourMarker {
    QString begin;
    QString end;
    int style;
    int bgr;
};

// In the order the markers are tried.
const QList<ColourMarker> &colourMarkers()
{
    static const QList<ColourMarker> markers = {
        {DiagnosticsStrings::BeginBlock(), DiagnosticsStrings::EndBlock(), TqdxHighlight::BlockStyle, -1},
        {DiagnosticsStrings::BeginGreen(), DiagnosticsStrings::EndGreen(), TqdxHighlight::NoStyle, 0x008000},
        {DiagnosticsStrings::BeginBlue(), DiagnosticsStrings::EndBlue(), TqdxHighlight::NoStyle, 0xFF0000},
        {DiagnosticsStrings::BeginRed(), DiagnosticsStrings::EndRed(), TqdxHighlight::NoStyle, 0x0000FF},
    };
    return markers;
}

// Start and end names are cut at the same length, so the keys of a longer name still match its
// lines.
constexpr int MaxMarkedName = 255;

// Signed overflow is undefined in C++, hence the built-in. Negative results pass: a width of 2000
// on a screen 1920 wide gives -80.
int checkedDifference(int a, int b)
{
    int result;
    if (__builtin_sub_overflow(a, b, &result))
        throw diagnostics::EIntOverflow();
    return result;
}

} // namespace

void TqdxDebugBox::setViewFactory(ViewFactory factory)
{
    factoryStorage() = std::move(factory);
}

const TqdxDebugBox::ViewFactory &TqdxDebugBox::viewFactory()
{
    return factoryStorage();
}

TqdxDebugBox::TqdxDebugBox(QObject *owner)
    : QObject(owner), m_caption(DiagnosticsStrings::DebugBoxCaption())
{
    if (const ViewFactory &factory = factoryStorage())
        m_view = factory(*this);
    // Read after the view is made, because screenSize asks the view first.
    m_height = screenSize().height();
    if (m_view) {
        m_view->SetCaption(m_caption);
        m_view->SetShown(false);
    }
    place(m_position, m_width, m_height);
}

TqdxDebugBox::~TqdxDebugBox() = default;

QSize TqdxDebugBox::screenSize() const
{
    if (m_view)
        return m_view->ScreenSize();
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            return screen->geometry().size();
    return QSize(0, 0);
}

// Nothing changes when a sum overflows.
void TqdxDebugBox::place(TPositions position, int width, int height)
{
    // Both differences are computed before a member is assigned, so a throw keeps the old
    // placement whole. On a screen 1920 wide, a width of 320 at the right gives left 1600.
    const QSize screen = screenSize();
    int left = 0;
    int top = 0;
    if (position == poTopRight || position == poBottomRight)
        left = checkedDifference(screen.width(), width);
    if (position == poBottomLeft || position == poBottomRight)
        top = checkedDifference(screen.height(), height);
    m_position = position;
    m_width = width;
    m_height = height;
    m_left = left;
    m_top = top;
    if (m_view)
        m_view->SetBounds(left, top, width, height);
}

void TqdxDebugBox::SetCaption(const QString &caption)
{
    m_caption = caption;
    if (m_view)
        m_view->SetCaption(caption);
}

void TqdxDebugBox::SetPosition(TPositions position)
{
    place(position, m_width, m_height);
}

void TqdxDebugBox::SetWidth(int width)
{
    place(m_position, width, m_height);
}

void TqdxDebugBox::SetHeight(int height)
{
    place(m_position, m_width, height);
}

void TqdxDebugBox::SetVisible(bool visible)
{
    m_visible = visible;
    // The window is hidden while it moves. Placing it again picks up a screen size that changed
    // since the last call.
    if (m_view)
        m_view->SetShown(false);
    if (visible) {
        place(m_position, m_width, m_height);
        if (m_view)
            m_view->SetShown(true);
    }
}

void TqdxDebugBox::AddLine(const QString &text)
{
    // A line that arrives while hidden or with populating off is dropped, not queued.
    if (!m_visible || !m_populating)
        return;
    QString line;
    if (m_timeStamp) {
        // One clock reading serves all four parts, as in "09:05:03:007 - ". Stamped lines keep
        // their markers as text and register no pair.
        const QTime now = QTime::currentTime();
        line = QString::asprintf("%2.2d:%2.2d:%2.2d:%3.3d - ", now.hour(), now.minute(), now.second(), now.msec())
               + text;
    } else {
        line = ApplyColourMarkers(text);
    }
    m_lines.append(line);
    if (m_view)
        m_view->AppendLine(line);
}

// "BEG    GREENLoad" becomes "BEG    Load" and registers Load in green. Text before the marker is
// dropped; a line without a marker comes back unchanged.
QString TqdxDebugBox::ApplyColourMarkers(const QString &line)
{
    QString result = line;
    for (const ColourMarker &marker : colourMarkers()) {
        const qsizetype at = line.indexOf(marker.begin);
        if (at < 0)
            continue;
        const QString name = line.mid(at + marker.begin.size(), MaxMarkedName);
        result = DiagnosticsStrings::BeginMarker() + name;
        registerPair(name, TqdxHighlight{QString(), QString(), marker.style, colourFromBgr(marker.bgr)});
        break;
    }
    // Searches the original line, not the result, so an end marker wins when a line holds both
    // kinds.
    for (const ColourMarker &marker : colourMarkers()) {
        const qsizetype at = line.indexOf(marker.end);
        if (at < 0)
            continue;
        result = DiagnosticsStrings::EndMarker() + line.mid(at + marker.end.size(), MaxMarkedName);
        break;
    }
    return result;
}

void TqdxDebugBox::registerPair(const QString &name, const TqdxHighlight &look)
{
    TqdxHighlight pair = look;
    pair.StartKey = DiagnosticsStrings::BeginMarker() + name;
    pair.StopKey = DiagnosticsStrings::EndMarker() + name;
    // The first look of a name stays: Load registered in green does not turn red later.
    if (m_registeredKeys.contains(pair.StartKey))
        return;
    // Stored before events are processed below, so a nested trace of the same name returns early.
    m_registeredKeys.insert(pair.StartKey);
    m_highlights.append(pair);
    if (!m_view)
        return;
    m_view->AddHighlight(pair);
    m_view->Refresh();
    // Lets the new colour show at once. User input stays queued: a click
    // handled inside a traced routine would re-enter the program mid-way.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TqdxDebugBox::Clear()
{
    // Registered pairs survive, so names seen before keep their colours.
    m_lines.clear();
    if (m_view)
        m_view->ClearLines();
}

void TqdxDebugBox::SaveToFile(const QString &fileName) const
{
    if (!m_visible)
        return;
    // QSaveFile replaces the target only on commit; after a failed write the former file is still
    // there.
    QSaveFile file(fileName);
    QByteArray text;
    for (const QString &line : m_lines) {
        text += line.toUtf8();
        text += '\n';
    }
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw core::Exception(
            DiagnosticsStrings::CannotWriteLog().arg(QDir::toNativeSeparators(fileName), file.errorString()));
}
