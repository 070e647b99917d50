/*
 * Saves a window's placement to a settings section named after its object name, and reads it back.
 * Saving records the normal position even while the window is minimised or maximised, together
 * with a state number. Restoring reads only the position and, on request, the size, so a window
 * saved maximised is not maximised again by it. The object name must therefore be set, and stay
 * the same, before either call.
 */
#include "tapecalc/windows/tc_formposu.h"

#include "platform/ini/inifile.h"
#include "tapecalc/windows/tapecalcwindowstrings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tc_formposu {

namespace {

QString Section(const QWidget *window)
{
    return tapecalcwindowstrings::PlacementSection().arg(window->objectName());
}

// The state numbers other programs know: 1 normal, 2 minimised, 3 maximised.
int ShowCommand(const QWidget *window)
{
    // Qt keeps window states as flags, so a window minimised from maximised can report both;
    // minimised wins.
    if (window->isMinimized())
        return 2;
    if (window->isMaximized())
        return 3;
    return 1;
}

} // namespace

void RestoreFormPosition(const ini::IniFile &file, QWidget *window, bool withSize)
{
    QRect rect(window->pos(), window->size());
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    // This centred rectangle supplies the fallback for each key on its own, so a section with only
    // Left still gets a centred Top.
    if (screen)
        rect.moveCenter(screen->availableGeometry().center());
    const QString section = Section(window);
    const int left = file.readInteger(section, QStringLiteral("Left"), rect.left());
    const int top = file.readInteger(section, QStringLiteral("Top"), rect.top());
    int width = rect.width();
    int height = rect.height();
    if (withSize) {
        // The fallback is built on the left just read, so a missing Right keeps the width: left
        // 100 and width 400 give 500, less 100 is 400.
        width = file.readInteger(section, QStringLiteral("Right"), left + width) - left;
        height = file.readInteger(section, QStringLiteral("Bottom"), top + height) - top;
    }
    window->move(left, top);
    // A stored Right or Bottom that does not lie beyond Left or Top leaves the size alone; the
    // move has still taken place.
    if (width > 0 && height > 0)
        window->resize(width, height);
}

void SaveFormPosition(ini::IniFile &file, const QWidget *window, bool withSize)
{
    const QString section = Section(window);
    // In the normal state this is an invalid rectangle, which selects the window's own position
    // and size below.
    const QRect normal = window->isMaximized() || window->isMinimized() ? window->normalGeometry() : QRect();
    const QPoint topLeft = normal.isValid() ? normal.topLeft() : window->pos();
    const QSize size = normal.isValid() ? normal.size() : window->size();
    file.writeInteger(section, QStringLiteral("Left"), topLeft.x());
    file.writeInteger(section, QStringLiteral("Top"), topLeft.y());
    if (withSize) {
        // Left plus width, one more than QRect::right() would give, to match the subtraction when
        // restoring.
        file.writeInteger(section, QStringLiteral("Right"), topLeft.x() + size.width());
        file.writeInteger(section, QStringLiteral("Bottom"), topLeft.y() + size.height());
    }
    // No minimised or maximised position of its own: -1, as "not set".
    file.writeInteger(section, QStringLiteral("MinX"), -1);
    file.writeInteger(section, QStringLiteral("MinY"), -1);
    file.writeInteger(section, QStringLiteral("MaxX"), -1);
    file.writeInteger(section, QStringLiteral("MaxY"), -1);
    file.writeInteger(section, QStringLiteral("ShowCmd"), ShowCommand(window));
    file.writeInteger(section, QStringLiteral("flags"), 0);
}

} // namespace tc_formposu
