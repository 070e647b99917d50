/*
 * Moves a window's size, position and centring flag between the window and its INI section. The
 * flag has no variable of its own: it is the presence of a child event filter on the window, which
 * SetScreenCentred creates or deletes and IsScreenCentred looks up. Reading applies size and
 * position first and the centring last.
 */
#include "ui/windows/commonformplacement.h"

#include "diagnostics/traceroutine.h"
#include "platform/ini/inifile.h"
#include "ui/formplacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

const char *const CentringName = "ScreenCentredPlacement";

void CentreOnScreen(QWidget &window)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The area leaves out panels and docks, and its origin need not be 0: with x 1920, width 1920
    // and a frame 800 wide, the left edge becomes 1920 + 560 = 2480.
    const QRect area = screen->availableGeometry();
    const QSize size = window.frameGeometry().size();
    window.move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

// Present as a child of a window while it is set to be centred; centres it
// each time it is shown.
class ScreenCentring : public QObject {
public:
    explicit ScreenCentring(QWidget &window) : QObject(&window), m_window(window)
    {
        setObjectName(QString::fromLatin1(CentringName));
        window.installEventFilter(this);
    }
    ~ScreenCentring() override { m_window.removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window && event->type() == QEvent::Show)
            CentreOnScreen(m_window);
        return false;
    }

private:
    QWidget &m_window;
};

ScreenCentring *FindCentring(const QWidget &window)
{
    // The name alone could belong to a foreign child, so the cast must succeed as well.
    for (QObject *child : window.children())
        if (child->objectName() == QLatin1String(CentringName))
            if (auto *centring = dynamic_cast<ScreenCentring *>(child))
                return centring;
    return nullptr;
}

} // namespace

namespace CommonFormPlacement {

bool IsScreenCentred(const QWidget &window)
{
    return FindCentring(window) != nullptr;
}

void SetScreenCentred(QWidget &window, bool centred)
{
    ScreenCentring *present = FindCentring(window);
    if (centred && !present) {
        new ScreenCentring(window);
        // A window already on screen gets no show event from this call, so it is centred here at
        // once.
        if (window.isVisible())
            CentreOnScreen(window);
    } else if (!centred && present) {
        delete present;
    }
}

void ReadFormParameters(QWidget &window)
{
    diagnostics::TraceRoutine t(QStringLiteral("CommonFormPlacement.ReadFormParameters"));
    const ini::IniFile file(ProgramIniFileName());
    const FormPlacement designed{window.height(), window.width(), window.x(), window.y(), true};
    const FormPlacement placement = FormPlacement::Read(file, window.objectName(), designed);
    window.resize(placement.Width, placement.Height);
    window.move(placement.Left, placement.Top);
    SetScreenCentred(window, placement.Position);
}

void WriteFormParameters(QWidget &window)
{
    diagnostics::TraceRoutine t(QStringLiteral("CommonFormPlacement.WriteFormParameters"));
    ini::IniFile file(ProgramIniFileName());
    // x() and y() give the frame's corner, which move() takes back; width() and height() leave the
    // frame out, as resize() does.
    const FormPlacement placement{window.height(), window.width(), window.x(), window.y(), IsScreenCentred(window)};
    placement.Write(file, window.objectName());
    file.updateFile();
}

} // namespace CommonFormPlacement
