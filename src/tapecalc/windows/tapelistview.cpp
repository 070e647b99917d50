/*
 * A list view that leaves drawing to its tape line delegate, scrolls to the end when its model
 * gains rows, and handles right and Ctrl clicks itself.
 */
#include "tapecalc/windows/tapelistview.h"

#include "tapecalc/windows/tapelinedelegate.h"

#include <QMouseEvent>

TTapeListView::TTapeListView(QWidget *parent) : QListView(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new TTapeLineDelegate(this));
}

void TTapeListView::setModel(QAbstractItemModel *model)
{
    QListView::setModel(model);
    // Connected after the base class has made its own connections, so the view has taken in the
    // new rows before it scrolls.
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] { scrollToBottom(); });
}

void TTapeListView::SetTapeFont(const QFont &font)
{
    setFont(font);
    // Uniform item sizes are cached; measure again.
    setUniformItemSizes(false);
    setUniformItemSizes(true);
    doItemsLayout();
    viewport()->update();
}

void TTapeListView::mousePressEvent(QMouseEvent *event)
{
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    if (event->button() == Qt::RightButton || (event->button() == Qt::LeftButton && control)) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid()) {
            // A right-click inside a selection moves only the current line, so several selected
            // lines stay selected.
            const bool only = control || !selectionModel()->isSelected(index);
            selectionModel()->setCurrentIndex(index, only ? QItemSelectionModel::ClearAndSelect
                                                          : QItemSelectionModel::NoUpdate);
        }
        // Returning here keeps the base class from toggling the line on a Ctrl-click.
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
}
