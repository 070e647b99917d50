/*
 * Draws a text field as a check box and switches it between two values. The model holds the only
 * state: painting reads the field each time, and a click or key writes the opposite value back
 * through setData, with no editor widget in between.
 */
#include "plants/windows/checkboxcolumndelegate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

TCheckBoxColumnDelegate::TCheckBoxColumnDelegate(QString checkedValue, QString uncheckedValue, QObject *parent)
    : QStyledItemDelegate(parent), m_checked(std::move(checkedValue)), m_unchecked(std::move(uncheckedValue))
{
}

// The comparison is exact, so an empty field or any text other than the checked value counts as
// unchecked.
bool TCheckBoxColumnDelegate::isChecked(const QModelIndex &index) const
{
    return index.data(Qt::EditRole).toString() == m_checked;
}

QRect TCheckBoxColumnDelegate::checkRect(const QStyleOptionViewItem &option) const
{
    // An option without a widget falls back to the application's style.
    const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    QStyleOptionButton button;
    const QRect box = style->subElementRect(QStyle::SE_CheckBoxIndicator, &button, option.widget);
    // Centres the style's own indicator size in the cell.
    return QStyle::alignedRect(option.direction, Qt::AlignCenter, box.size(), option.rect);
}

void TCheckBoxColumnDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    // The cell's ground and focus as any cell, without its text.
    QStyleOptionViewItem cell = option;
    // Fills in the cell's text from the model, which is why the text is cleared after this call
    // and not before.
    initStyleOption(&cell, index);
    cell.text.clear();
    const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, option.widget);

    QStyleOptionButton button;
    button.rect = checkRect(option);
    button.state = QStyle::State_Enabled | (isChecked(index) ? QStyle::State_On : QStyle::State_Off);
    // A cell that cannot be edited gets a greyed box, by the same flag that makes editorEvent
    // refuse it.
    if (!(index.flags() & Qt::ItemIsEditable))
        button.state &= ~QStyle::State_Enabled;
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &button, painter, option.widget);
}

QWidget *TCheckBoxColumnDelegate::createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The cell itself is the control.
    return nullptr;
}

bool TCheckBoxColumnDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                          const QStyleOptionViewItem &option, const QModelIndex &index)
{
    bool toggle = false;
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The whole cell reacts, not just the box, but the button must be released inside it.
        toggle = mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint());
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        // The double-click's second press is not a second toggle.
        return true;
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        toggle = key == Qt::Key_Space || key == Qt::Key_Select;
    }
    if (!toggle || !(index.flags() & Qt::ItemIsEditable))
        return false;
    // With "1" and "0", a cell holding "1" becomes "0"; an empty cell is unchecked and becomes
    // "1". The result tells the view whether the model took the value.
    return model->setData(index, isChecked(index) ? m_unchecked : m_checked, Qt::EditRole);
}
