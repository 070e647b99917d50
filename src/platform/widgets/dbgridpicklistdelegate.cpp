/*
 * Edits a grid cell through an editable combo holding a fixed list of texts. createEditor fills
 * the combo, showValue puts the field's text in it, and editorValue accepts only text that names
 * an entry, returning the entry's own spelling. Typing marks the editor changed, while choosing
 * from the list also commits at once.
 */
#include "platform/widgets/dbgridpicklistdelegate.h"

#include "platform/dataset/databaseerror.h"
#include "platform/dataset/field.h"

#include <QCollator>
#include <QComboBox>
#include <QLineEdit>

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

// Sorts a copy by the rules of the locale, so m_items keeps its order and turning sorting off
// brings it back. An editor that is already open keeps the entries it was filled with.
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
    // Typed into, the list completes the entry as it is typed; what is
    // written is the entry of the list the text names, never a near one.
    auto *combo = new QComboBox(parent);
    combo->setEditable(true);
    // Otherwise Enter would add unknown text to the combo, and editorValue would then find it
    // there and accept it.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(shownItems());
    // textEdited is sent for the user's typing only, so the text set by showValue does not count
    // as a change.
    connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [combo] { markChanged(combo); });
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
    // The search is exact about letter case and gives -1 when nothing matches; the stored text is
    // then shown as it is.
    combo->setCurrentIndex(combo->findText(value));
    if (combo->currentIndex() < 0)
        combo->setEditText(value);
    combo->lineEdit()->selectAll();   // typing replaces the value
}

bool DBGridPickListDelegate::editorValue(QWidget *editor, QVariant &value) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo)
        return false;
    const QString text = combo->currentText().trimmed();
    if (text.isEmpty()) {
        value = QVariant();   // none: the field's rules judge it
        return true;
    }
    for (int i = 0; i < combo->count(); ++i) {
        // Typing " red " with an entry "Red" writes "Red".
        if (combo->itemText(i).compare(text, Qt::CaseInsensitive) == 0) {
            value = combo->itemText(i);
            return true;
        }
    }
    throw dataset::ConversionError(
        QStringLiteral("'%1' is not in the list for field '%2'").arg(text, editorFieldLabel(editor)));
}

} // namespace widgets
