#pragma once

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

// The program's windows as a user opens them from a menu or a button: each
// modal window run, acted on and closed again, for the window tests.
namespace testsupport {

// Closes a window as its user would: its Close button, or the window's own
// close when it has none.
inline void CloseWindow(QWidget &w)
{
    for (const char *name : {"BitBtn_Close", "CloseBtn", "BitBtn1"}) {
        auto *button = w.findChild<QPushButton *>(QLatin1String(name));
        if (button && button->isVisible() && button->isEnabled() && button->window() == &w) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    w.close();
}

// Runs `show`, which opens a modal window and returns when it is closed, and
// meanwhile `act` on that window once it is the active modal window; a
// window `act` left open is closed (and hidden when it refuses, so a failed
// check does not leave the test waiting). Returns the class name of the
// window that was shown (empty when none was).
inline QString WithNextModal(const std::function<void()> &show, const std::function<void(QWidget &)> &act = {})
{
    QWidget *before = QApplication::activeModalWidget();
    QString shown;
    QTimer timer;
    timer.setInterval(20);
    int tries = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || w == before) {
            if (++tries > 500)
                timer.stop();
            return;
        }
        timer.stop();
        shown = QString::fromLatin1(w->metaObject()->className());
        QApplication::setActiveWindow(w);
        QCoreApplication::processEvents();
        if (act)
            act(*w);
        if (w->isVisible())
            CloseWindow(*w);
        if (w->isVisible())
            w->hide();
    });
    timer.start();
    show();
    timer.stop();
    return shown;
}

} // namespace testsupport
