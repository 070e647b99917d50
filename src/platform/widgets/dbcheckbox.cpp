/*
 * Shows a field as a three-state check box and writes clicks back as one of two values. The link
 * gets showValue and writeValue as callbacks, and a click reaches it through takeChoice. Boolean
 * fields bypass the two value texts.
 */
#include "platform/widgets/dbcheckbox.h"

#include "platform/dataset/field.h"

namespace widgets {

DBCheckBox::DBCheckBox(QWidget *parent) : DBCheckBox(QString(), parent)
{
}

DBCheckBox::DBCheckBox(const QString &text, QWidget *parent) : BoundControl(text, parent)
{
    setTristate(true);   // partly checked shows a value that is neither
    m_link->onLoad = [this] { showValue(); };
    m_link->onWrite = [this] { writeValue(); };
    m_link->watch(this, InputKind::Buttons, false);
    // Qt emits clicked for user action but not for setCheckState, so showing a value does not
    // count as a choice.
    connect(this, &QCheckBox::clicked, m_link, &FieldDataLink::takeChoice);
}

void DBCheckBox::setValueChecked(const QString &value)
{
    m_checked = value;
    m_link->reset();
}

void DBCheckBox::setValueUnchecked(const QString &value)
{
    m_unchecked = value;
    m_link->reset();
}

void DBCheckBox::nextCheckState()
{
    // Qt's own tristate cycle would let a click stop at partly checked; here partly checked goes
    // to checked, then clicks alternate between the two.
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void DBCheckBox::showValue()
{
    const dataset::Field *f = m_link->field();
    Qt::CheckState state = Qt::PartiallyChecked;
    if (!f) {
        state = Qt::Unchecked;
    } else if (!f->isNull()) {
        if (f->dataType() == dataset::FieldType::Boolean) {
            state = f->asBoolean() ? Qt::Checked : Qt::Unchecked;
        } else {
            const QString value = f->asString();
            // The checked text is tried first, so it wins if both texts are the same.
            if (value.compare(m_checked, Qt::CaseInsensitive) == 0)
                state = Qt::Checked;
            else if (value.compare(m_unchecked, Qt::CaseInsensitive) == 0)
                state = Qt::Unchecked;
        }
    }
    setCheckState(state);
}

void DBCheckBox::writeValue()
{
    dataset::Field *f = m_link->field();
    const bool on = checkState() == Qt::Checked;
    if (f->dataType() == dataset::FieldType::Boolean)
        f->setAsBoolean(on);
    else
        f->setAsString(on ? m_checked : m_unchecked);
}

} // namespace widgets
