/*
 * Edits a grid cell through a drop-down table of another dataset's rows. createEditor backs the
 * combo with its own DBGridModel on the lookup source, showValue selects the row whose key equals
 * the cell's value, and editorValue reads the key back from the selected row. A choice from the
 * list or an emptying key commits at once, while typed letters only move the selection and mark
 * the editor changed. Two dynamic properties on the combo carry the emptied flag and the typed
 * text from one call to the next.
 */
#include "platform/widgets/dbgridlookupdelegate.h"

#include "platform/dataset/field.h"
#include "platform/widgets/dbgridmodel.h"

#include <QApplication>
#include <QComboBox>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>

namespace widgets {

namespace {

// Tells a deliberately emptied editor from one with nothing chosen, since the current index is -1
// in both. eventFilter sets it and editorValue clears it on reading.
const char emptiedProperty[] = "widgets_emptied";
const char typedProperty[] = "widgets_typed";

DBGridModel *listModel(QComboBox *combo)
{
    return qobject_cast<DBGridModel *>(combo->model());
}

} // namespace

DBGridLookupDelegate::DBGridLookupDelegate(dataset::DataSource *lookupSource, const QString &keyField,
                                           const QStringList &listFields, QObject *parent)
    : DBGridDelegate(parent), m_source(lookupSource), m_keyField(keyField), m_listFields(listFields)
{
}

QWidget *DBGridLookupDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                            const QModelIndex &) const
{
    auto *combo = new QComboBox(parent);
    auto *model = new DBGridModel(combo);
    model->setColumnFields(m_listFields.isEmpty() ? QStringList{m_keyField} : m_listFields);
    model->setDataSource(m_source);
    auto *view = new QTableView(combo);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->setShowGrid(false);
    combo->setModel(model);
    combo->setView(view);
    // The closed combo and typeInto use the text of this column. With key CODE and list fields
    // NAME, CODE it is column 1; a key outside the list fields gives -1, which becomes the first
    // column. The source must be set before this, as the model has no columns without an open
    // dataset.
    combo->setModelColumn(qMax(0, model->columnOfField(m_keyField)));
    combo->setMaxVisibleItems(m_rows);
    view->resizeColumnsToContents();
    int width = 0;
    for (int c = 0; c < model->columnCount(); ++c)
        width += view->columnWidth(c);
    // Columns of 80 and 120 with a scroll bar 16 wide give 80 + 120 + 16 + 4 = 220, which leaves
    // room for the bar beside the last column.
    view->setMinimumWidth(width + view->verticalScrollBar()->sizeHint().width() + 4);
    combo->setAutoFillBackground(true);
    combo->installEventFilter(const_cast<DBGridLookupDelegate *>(this));
    // This signal comes from a user's choice only, so the setCurrentIndex calls in showValue and
    // typeInto commit nothing.
    connect(combo, &QComboBox::activated, combo, [this, combo] {
        markChanged(combo);
        commitNow(combo);
    });
    return combo;
}

void DBGridLookupDelegate::showValue(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo)
        return;
    const dataset::Field *f = currentField(index);
    const QVariant value = f ? f->value() : index.data(Qt::EditRole);
    const DBGridModel *model = listModel(combo);
    int found = -1;
    if (model && value.isValid()) {
        // Stops at the first match, so of duplicate keys the topmost row is selected.
        for (int row = 0; row < model->rowCount() && found < 0; ++row)
            if (model->viewValue(row, m_keyField) == value)
                found = row;
    }
    combo->setCurrentIndex(found);
    combo->setProperty(typedProperty, QString());
    // A value 7 without a lookup row leaves index -1 and shows "7" as the placeholder, so the cell
    // does not look empty.
    combo->setPlaceholderText(found < 0 && value.isValid() ? value.toString() : QString());
}

bool DBGridLookupDelegate::editorValue(QWidget *editor, QVariant &value) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo)
        return false;
    if (combo->property(emptiedProperty).toBool()) {
        combo->setProperty(emptiedProperty, false);
        value = QVariant();
        return true;
    }
    const DBGridModel *list = listModel(combo);
    if (!list || combo->currentIndex() < 0)
        return false;
    value = list->viewValue(combo->currentIndex(), m_keyField);
    return true;
}

bool DBGridLookupDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *combo = qobject_cast<QComboBox *>(object);
    if (combo && m_allowEmpty && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            combo->setCurrentIndex(-1);
            combo->setPlaceholderText(QString());
            // Set before the commit, because index -1 without this flag makes editorValue report
            // that there is no value.
            combo->setProperty(emptiedProperty, true);
            markChanged(combo);
            commitNow(combo);
            return true;
        }
    }
    if (combo && event->type() == QEvent::KeyPress && !combo->view()->isVisible()) {
        const auto *key = static_cast<const QKeyEvent *>(event);
        // A list has nothing to select: Ctrl+A before typing leaves the entry
        // as it is instead of being read as a letter to search for.
        if (key->matches(QKeySequence::SelectAll))
            return true;
        const bool shortcut = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        const QString text = key->text();
        if (!shortcut && !text.isEmpty() && text.at(0).isPrint()) {
            if (DBGridDelegate::eventFilter(object, event))   // the record cannot be edited
                return true;
            typeInto(combo, text);
            return true;
        }
    }
    return DBGridDelegate::eventFilter(object, event);
}

// What is typed since the editor opened names the entry, however fast or
// slowly it is typed (the combo's own search starts again after a pause and
// took a leading stray key for part of the name): the first entry it begins
// is chosen, and a key that leaves no entry named is refused.
void DBGridLookupDelegate::typeInto(QComboBox *combo, const QString &text) const
{
    const QString typed = combo->property(typedProperty).toString() + text;
    for (int row = 0; row < combo->count(); ++row) {
        if (combo->itemText(row).startsWith(typed, Qt::CaseInsensitive)) {
            // Only a matching key extends the stored text: with Berlin and Bern, "ber" selects
            // Berlin, "bern" selects Bern, and a following "x" beeps and leaves "bern" stored.
            combo->setProperty(typedProperty, typed);
            combo->setCurrentIndex(row);
            markChanged(combo);
            return;
        }
    }
    QApplication::beep();
}

} // namespace widgets
