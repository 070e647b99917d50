#include "platform/widgets/dbgridlookupdelegate.h"

#include "platform/dataset/field.h"
#include "platform/widgets/dbgridmodel.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>

namespace widgets {

namespace {

const char emptiedProperty[] = "widgets_emptied";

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
    combo->setModelColumn(qMax(0, model->columnOfField(m_keyField)));
    combo->setMaxVisibleItems(m_rows);
    view->resizeColumnsToContents();
    int width = 0;
    for (int c = 0; c < model->columnCount(); ++c)
        width += view->columnWidth(c);
    view->setMinimumWidth(width + view->verticalScrollBar()->sizeHint().width() + 4);
    combo->setAutoFillBackground(true);
    combo->installEventFilter(const_cast<DBGridLookupDelegate *>(this));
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
        for (int row = 0; row < model->rowCount() && found < 0; ++row)
            if (model->viewValue(row, m_keyField) == value)
                found = row;
    }
    combo->setCurrentIndex(found);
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
            combo->setProperty(emptiedProperty, true);
            markChanged(combo);
            commitNow(combo);
            return true;
        }
    }
    return DBGridDelegate::eventFilter(object, event);
}

} // namespace widgets
