#include "platform/widgets/dateedit.h"

#include <QKeyEvent>

namespace widgets {

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    const bool digit = text.size() == 1 && text.at(0).isDigit();
    const bool separator = text.size() == 1 && !text.at(0).isLetterOrNumber() && !text.at(0).isSpace()
        && event->modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier) == false;
    if (separator && m_movedOn) {
        m_movedOn = false;
        event->accept();
        return;
    }
    if (digit && m_typedFromStart && !m_keyTyped)
        setSelectedSection(sectionAt(0));
    m_keyTyped = true;
    const int before = currentSectionIndex();
    QDateEdit::keyPressEvent(event);
    m_movedOn = digit && currentSectionIndex() != before;
}

void DateEdit::focusInEvent(QFocusEvent *event)
{
    m_keyTyped = false;
    QDateEdit::focusInEvent(event);
}

} // namespace widgets
