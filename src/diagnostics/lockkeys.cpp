#include "diagnostics/lockkeys.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLibrary>
#include <QWindow>

namespace diagnostics {

namespace {

bool g_insert = false;

// The two Xlib entry points the indicator query needs, loaded when first
// asked so that the program neither links nor needs Xlib off X.
struct XkbIndicators {
    using InternAtom = unsigned long (*)(void *display, const char *name, int onlyIfExists);
    using GetNamedIndicator = int (*)(void *display, unsigned long name, int *index, int *state, void *map,
                                      int *real);
    InternAtom internAtom = nullptr;
    GetNamedIndicator getNamedIndicator = nullptr;

    XkbIndicators()
    {
        QLibrary xlib(QStringLiteral("X11"), 6);
        if (!xlib.load())
            return;
        internAtom = reinterpret_cast<InternAtom>(xlib.resolve("XInternAtom"));
        getNamedIndicator = reinterpret_cast<GetNamedIndicator>(xlib.resolve("XkbGetNamedIndicator"));
    }

    bool lit(void *display, const char *indicator) const
    {
        if (!internAtom || !getNamedIndicator)
            return false;
        const unsigned long atom = internAtom(display, indicator, 1);
        if (atom == 0)
            return false;
        int state = 0;
        if (!getNamedIndicator(display, atom, nullptr, &state, nullptr, nullptr))
            return false;
        return state != 0;
    }
};

void *x11Display()
{
#if QT_CONFIG(xcb)
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        if (auto *x11 = app->nativeInterface<QNativeInterface::QX11Application>())
            return x11->display();
#endif
    return nullptr;
}

} // namespace

LockKeys ReadLockKeys()
{
    LockKeys keys;
    keys.Insert = g_insert;
    if (void *display = x11Display()) {
        static const XkbIndicators indicators;
        keys.CapsLock = indicators.lit(display, "Caps Lock");
        keys.NumLock = indicators.lit(display, "Num Lock");
    }
    return keys;
}

bool InsertToggled()
{
    return g_insert;
}

void SetInsertToggled(bool on)
{
    g_insert = on;
}

bool InsertKeyWatcher::eventFilter(QObject *watched, QEvent *event)
{
    // A key press reaches the window first and then, maybe several times
    // on its way up, the widgets; the window sees each press exactly once.
    if (event->type() == QEvent::KeyPress && watched->isWindowType()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Insert && !key->isAutoRepeat())
            g_insert = !g_insert;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace diagnostics
