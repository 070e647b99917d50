/*
 * Binds a combo box to a field's text, either as a fixed list or with free typing. Picks go
 * through writeChoice and typing through markModified, while showValue brings the field's text
 * back into the box. m_loading marks changes made by the code itself.
 */
#include "platform/widgets/dbcombobox.h"

#include "platform/dataset/field.h"

#include <QCollator>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace widgets {

DBComboBox::DBComboBox(QWidget *parent) : BoundControl(parent)
{
    setEditable(false);
    m_link->onLoad = [this] { showValue(); };
    m_link->onWrite = [this] { m_link->field()->setAsString(currentText()); };
    m_link->onEditableChanged = [this] {
        // A list-only box has no line edit, hence the test.
        if (lineEdit())
            lineEdit()->setReadOnly(!m_link->canModify());
    };
    m_link->watch(this, InputKind::Choice, true);
    connect(this, &QComboBox::activated, this, &DBComboBox::writeChoice);
}

void DBComboBox::setItems(const QStringList &items)
{
    m_items = items;
    fill();
}

void DBComboBox::setSorted(bool sorted)
{
    m_sorted = sorted;
    fill();
}

void DBComboBox::setListOnly(bool listOnly)
{
    m_listOnly = listOnly;
    setEditable(!listOnly);
    // Leaving list-only mode creates a new line edit, so it has to be watched and connected here,
    // and given its read-only state below.
    if (QLineEdit *edit = lineEdit()) {
        m_link->watch(edit, InputKind::Text, true);
        connect(edit, &QLineEdit::textEdited, this, [this] { m_link->markModified(); });
    }
    m_link->reset();
    if (m_link->onEditableChanged)
        m_link->onEditableChanged();
}

void DBComboBox::fill()
{
    QStringList items = m_items;
    if (m_sorted) {
        QCollator collator;
        std::sort(items.begin(), items.end(), collator);
    }
    {
        QScopedValueRollback<bool> loading(m_loading, true);
        clear();
        addItems(items);
    }
    m_link->reset();
}

void DBComboBox::showValue()
{
    QScopedValueRollback<bool> loading(m_loading, true);
    const dataset::Field *f = m_link->field();
    const QString value = f ? f->asString() : QString();
    const int index = findText(value);
    setCurrentIndex(index);
    // A value missing from the list gives index -1; the placeholder keeps it visible in a
    // list-only box, where no text can be set.
    if (m_listOnly)
        setPlaceholderText(index < 0 ? value : QString());
    else
        setEditText(value);
}

void DBComboBox::writeChoice()
{
    if (!m_loading)
        m_link->takeChoice();
}

} // namespace widgets
