#include "platform/widgets/dbgridpicklistdelegate.h"

#include "platform/dataset/field.h"

#include <QCollator>
#include <QComboBox>

namespace widgets {

DBGridPickListDelegate::DBGridPickListDelegate(const QStringList &items, QObject *parent)
    : DBGridDelegate(parent), m_items(items)
{
}

void DBGridPickListDelegate::setItems(const QStringList &items)
{
    m_items = items;
}

void DBGridPickListDelegate::setSorted(bool sorted)
{
    m_sorted = sorted;
}

QStringList DBGridPickListDelegate::shownItems() const
{
    QStringList items = m_items;
    if (m_sorted) {
        QCollator collator;
        std::sort(items.begin(), items.end(), collator);
    }
    return items;
}

QWidget *DBGridPickListDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                              const QModelIndex &index) const
{
    auto *combo = new QComboBox(parent);
    combo->setEditable(false);
    combo->addItems(shownItems());
    combo->setMaxVisibleItems(m_dropDownRows);
    combo->setAutoFillBackground(true);
    connect(combo, &QComboBox::activated, combo, [this, combo] {
        markChanged(combo);
        commitNow(combo);
    });
    Q_UNUSED(option);
    Q_UNUSED(index);
    return combo;
}

void DBGridPickListDelegate::showValue(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo)
        return;
    const dataset::Field *f = currentField(index);
    const QString value = f ? f->asString() : index.data(Qt::EditRole).toString();
    combo->setCurrentIndex(combo->findText(value));
    // A value that is not in the list shows as a hint, not as a choice.
    combo->setPlaceholderText(combo->currentIndex() < 0 ? value : QString());
}

bool DBGridPickListDelegate::editorValue(QWidget *editor, QVariant &value) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo || combo->currentIndex() < 0)
        return false;
    value = combo->currentText();
    return true;
}

} // namespace widgets
