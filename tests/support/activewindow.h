#pragma once

#include <QTest>

#include <memory>

namespace testsupport {

// A new window of type Window (default-constructed), shown and made the
// active window as a user's window is, so its first activation has run.
template <typename Window>
std::unique_ptr<Window> OpenActiveWindow()
{
    auto window = std::make_unique<Window>();
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("the window %s did not become active", qPrintable(window->objectName()));
    return window;
}

} // namespace testsupport
