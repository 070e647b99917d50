/*
 * Keeps a count of open busy scopes beside Qt's stack of override cursors, on which each scope or
 * pause pushes one cursor and later pops it. Scopes and pauses must therefore end in reverse order
 * of their start.
 */
#include "platform/widgets/busycursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace widgets {

namespace {
// Open busy scopes, less those a pause covers.
int g_busy = 0;

bool HaveCursors()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}
} // namespace

BusyCursor::BusyCursor()
{
    ++g_busy;
    if (HaveCursors())
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    --g_busy;
    if (HaveCursors())
        QGuiApplication::restoreOverrideCursor();
}

bool BusyCursor::active()
{
    if (g_busy <= 0 || !HaveCursors())
        return false;
    const QCursor *cursor = QGuiApplication::overrideCursor();
    // A pause leaves g_busy unchanged; it shows here because its arrow is then the top cursor.
    return cursor && cursor->shape() == Qt::WaitCursor;
}

BusyCursor::Pause::Pause()
{
    if (g_busy > 0 && HaveCursors()) {
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        m_paused = true;
    }
}

BusyCursor::Pause::~Pause()
{
    if (m_paused)
        QGuiApplication::restoreOverrideCursor();
}

} // namespace widgets
