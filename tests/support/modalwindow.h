#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>

namespace testsupport {

// Runs `show`, which shows a modal window of type Window (an entity window)
// and returns when it closes, and meanwhile `act` on that window, made the
// active window first (the offscreen platform does not activate a dialog
// shown from a click on its own). A window `act` left open is closed with
// its Close button. Returns whether the window was shown.
template <typename Window>
bool WithModalWindow(const std::function<void()> &show, const std::function<void(Window &)> &act)
{
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<Window *>(QApplication::activeModalWidget());
        if (!w)
            return;
        ran = true;
        QApplication::setActiveWindow(w);
        if (!QTest::qWaitForWindowActive(w))
            qWarning("the window %s did not become active", qPrintable(w->objectName()));
        act(*w);
        if (w->isVisible())
            QTest::mouseClick(w->BitBtn_Close, Qt::LeftButton);
    });
    show();
    return ran;
}

} // namespace testsupport
