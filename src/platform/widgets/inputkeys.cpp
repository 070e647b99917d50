/*
 * Decides whether an input event could change a control's value, judged by its InputKind, for keys
 * in isEditingKey and for mouse, wheel and drop events in isEditingEvent.
 */
#include "platform/widgets/inputkeys.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace widgets {

bool isEditingKey(const QKeyEvent &event, InputKind kind)
{
    if (kind == InputKind::Buttons) {
        switch (event.key()) {
        case Qt::Key_Space:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
            return true;
        default:
            return false;
        }
    }
    // Tested before the modifiers below, which would otherwise turn away shortcuts such as Ctrl+V.
    if (event.matches(QKeySequence::Paste) || event.matches(QKeySequence::Cut) || event.matches(QKeySequence::Undo)
        || event.matches(QKeySequence::Redo) || event.matches(QKeySequence::DeleteEndOfWord)
        || event.matches(QKeySequence::DeleteStartOfWord) || event.matches(QKeySequence::DeleteEndOfLine))
        return true;
    switch (event.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Space:
    case Qt::Key_F4:   // opens the list to choose from
        if (kind == InputKind::Choice)
            return true;
        // For Text, Space goes on to count as a printable character, while the arrows carry no
        // text and do not edit.
        break;
    default:
        break;
    }
    // Shift is not in the mask, so capitals still count as typing.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event.text();
    // Enter gives a control character, so it is not an edit here.
    return !text.isEmpty() && text.at(0).isPrint();
}

bool isEditingEvent(const QEvent &event, InputKind kind)
{
    switch (event.type()) {
    case QEvent::KeyPress:
        return isEditingKey(static_cast<const QKeyEvent &>(event), kind);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        // In a text a click only places the caret or selects.
        return kind != InputKind::Text;
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace widgets
