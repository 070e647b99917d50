#pragma once

#include <QStyledItemDelegate>

// Draws a tape line: the number right-aligned before the operator column
// (shortened at its start when it does not fit), the label in the operator
// column, changeable numbers and operators in green, total and error lines
// underlined.
class TTapeLineDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Measured from the tape font: the text height of "Ay" plus 3, and the
    // width of "sqrtW".
    static int LineHeight(const QFont &font);
    static int OperatorColumnWidth(const QFont &font);
};
