/*
 * Each load puts the field's display text into the label, or empties it without a field.
 */
#include "platform/widgets/dbtext.h"

#include "platform/dataset/field.h"

namespace widgets {

DBText::DBText(QWidget *parent) : BoundControl<QLabel>(parent)
{
    m_link->setReadOnly(true);
    m_link->onLoad = [this] {
        const dataset::Field *f = m_link->field();
        setText(f ? f->displayText() : QString());
    };
}

} // namespace widgets
