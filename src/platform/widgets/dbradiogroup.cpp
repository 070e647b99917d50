/*
 * Shows a field's value as one checked radio button out of a list and writes the chosen one back.
 * An item's index is also its button id, which ties m_items, m_values and the button group
 * together. setItems and setColumns recreate the buttons through rebuild, while setValues only
 * matches the field again through showValue.
 */
#include "platform/widgets/dbradiogroup.h"

#include "platform/dataset/field.h"
#include "platform/widgets/handlererrors.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace widgets {

DBRadioGroup::DBRadioGroup(QWidget *parent) : DBRadioGroup(QString(), parent)
{
}

DBRadioGroup::DBRadioGroup(const QString &title, QWidget *parent)
    : BoundControl(title, parent), m_group(new QButtonGroup(this)),
      m_layout(new QGridLayout(this))
{
    m_link->onLoad = [this] { showValue(); };
    m_link->onWrite = [this] {
        const int index = itemIndex();
        // With items Yes and No and values Y and N, the second button stores N. With no button
        // checked the field is left alone, and an item beyond the end of m_values stores an empty
        // string.
        if (index >= 0)
            m_link->field()->setAsString(m_values.isEmpty() ? m_items.at(index) : m_values.value(index));
    };
    // idClicked comes from a click and not from setChecked, so showValue does not cause a write.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        if (m_link->takeChoice() && onChange)
            RunReported([&] { onChange(id); });
    });
}

void DBRadioGroup::setItems(const QStringList &items)
{
    m_items = items;
    rebuild();
}

void DBRadioGroup::setValues(const QStringList &values)
{
    m_values = values;
    showValue();
}

void DBRadioGroup::setColumns(int columns)
{
    // rebuild divides by the column count, so it must stay at least 1.
    m_columns = qMax(1, columns);
    rebuild();
}

int DBRadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void DBRadioGroup::rebuild()
{
    const auto old = m_group->buttons();
    for (QAbstractButton *button : old) {
        m_group->removeButton(button);
        delete button;
    }
    // Rounded up, and the columns fill from top to bottom: 5 items in 2 columns give 3 rows, with
    // items 0 to 2 on the left and 3 and 4 on the right.
    const int rows = (int(m_items.size()) + m_columns - 1) / m_columns;
    for (int i = 0; i < m_items.size(); ++i) {
        auto *button = new QRadioButton(m_items.at(i), this);
        m_group->addButton(button, i);
        m_layout->addWidget(button, rows > 0 ? i % rows : 0, rows > 0 ? i / rows : 0);
        m_link->watch(button, InputKind::Buttons, false);
    }
    m_link->reset();
}

void DBRadioGroup::showValue()
{
    const dataset::Field *f = m_link->field();
    const QStringList &stored = m_values.isEmpty() ? m_items : m_values;
    // A null field checks nothing, even when one of the stored values is an empty text.
    const int index = f && !f->isNull() ? int(stored.indexOf(f->asString())) : -1;
    // m_values may be longer than m_items, so a matching value can lack a button.
    if (index >= 0 && m_group->button(index)) {
        m_group->button(index)->setChecked(true);
        if (onChange)
            onChange(index);
        return;
    }
    // An exclusive group keeps one button checked; none is shown by
    // lifting the rule for a moment.
    m_group->setExclusive(false);
    const auto buttons = m_group->buttons();
    for (QAbstractButton *button : buttons)
        button->setChecked(false);
    m_group->setExclusive(true);
    if (onChange)
        onChange(-1);
}

} // namespace widgets
