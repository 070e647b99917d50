#pragma once

#include <QPushButton>
#include <QString>

// Small parts the program's dialogs share.
namespace DialogParts {

// Shows the window modally with `instance` pointing at it while it is
// shown, however the showing ends.
template <typename Window>
void ExecWithInstance(Window &window, Window *&instance)
{
    instance = &window;
    try {
        window.exec();
    } catch (...) {
        instance = nullptr;
        throw;
    }
    instance = nullptr;
}

// A push button with its object name and hint.
inline QPushButton *NewButton(const QString &name, const QString &text, const QString &hint, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    return button;
}

} // namespace DialogParts
