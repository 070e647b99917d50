/*
 * Paints one tape line: the number right-aligned, its operator label in a column at the right
 * edge, then a rule for totals or errors and a focus frame. The texts and flags come from
 * TTapeList's roles. Column positions depend only on the font and the item's width, so they line
 * up from row to row.
 */
#include "tapecalc/windows/tapelinedelegate.h"

#include "tapecalc/tapelist.h"

#include <QApplication>
#include <QPainter>

namespace {

const QColor Changeable(0, 128, 0);
const QColor ChangeableSelected(192, 255, 192);

} // namespace

int TTapeLineDelegate::LineHeight(const QFont &font)
{
    // A capital and a descender together span the usual height of a line; 3 pixels are added as
    // spacing.
    return QFontMetrics(font).boundingRect(QStringLiteral("Ay")).height() + 3;
}

int TTapeLineDelegate::OperatorColumnWidth(const QFont &font)
{
    // The width of "sqrt" plus one wide letter, fixed for a font whatever label a row has.
    return QFontMetrics(font).horizontalAdvance(QStringLiteral("sqrtW"));
}

QSize TTapeLineDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return QSize(option.rect.width(), LineHeight(option.font));
}

void TTapeLineDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect item = option.rect;
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const bool enabled = option.state.testFlag(QStyle::State_Enabled);
    const QPalette &palette = option.palette;
    painter->save();
    painter->fillRect(item, selected ? palette.brush(QPalette::Highlight) : palette.brush(QPalette::Base));
    painter->setFont(option.font);
    const QFontMetrics metrics(option.font);

    const QColor normal = !enabled ? palette.color(QPalette::Disabled, QPalette::Text)
                          : selected ? palette.color(QPalette::HighlightedText)
                                     : palette.color(QPalette::Text);
    // Disabled comes first: a changeable part loses its green when the list is disabled. Otherwise
    // a lighter green is used on the highlight.
    auto colour = [&](bool changeable) {
        if (!enabled || !changeable)
            return normal;
        return selected ? ChangeableSelected : Changeable;
    };

    const int column = OperatorColumnWidth(option.font);
    // With an item from 0 to 159 and a column of 40, the number area covers 0 to 102 and the label
    // starts at 115, leaving 12 pixels between them.
    const int numberRight = item.right() - column - 16;
    const QRect numberArea(item.left(), item.top(), std::max(numberRight - item.left(), 0), item.height());
    // Shortening at the left keeps the last digits visible. Both widths are held at zero or more
    // for a very narrow window.
    const QString number = metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideLeft,
                                              std::max(numberArea.width() - 4, 0));
    painter->setPen(colour(index.data(TTapeList::NumberChangeableRole).toBool()));
    painter->drawText(numberArea, Qt::AlignRight | Qt::AlignVCenter, number);

    const QRect labelArea(item.right() - column - 4, item.top(), column + 4, item.height());
    painter->setPen(colour(index.data(TTapeList::OperatorChangeableRole).toBool()));
    painter->drawText(labelArea, Qt::AlignLeft | Qt::AlignVCenter, index.data(TTapeList::LabelRole).toString());

    if (index.data(TTapeList::TotalOrErrorRole).toBool()) {
        painter->setPen(normal);
        const int y = item.bottom() - 2;
        painter->drawLine(item.left(), y, item.right(), y);
    }
    if (option.state.testFlag(QStyle::State_HasFocus)) {
        painter->setPen(QPen(normal, 1, Qt::DotLine));
        // A one-pixel pen draws a rectangle's right and bottom edges just outside it, so shrinking
        // by one keeps the frame within this row.
        painter->drawRect(item.adjusted(0, 0, -1, -1));
    }
    // The view paints its other rows with the same painter, so pen and font must be put back.
    painter->restore();
}
