/*
 * Paints a row of header-style cells, one under each visible grid column, showing texts kept by
 * field name. No geometry is stored: painting and cellRect both work out a column's place from the
 * grid's title header at that moment. The grid's layout and scroll signals therefore only have to
 * ask for a repaint.
 */
#include "platform/widgets/dbgridfooter.h"

#include "platform/dataset/field.h"
#include "platform/widgets/dbgrid.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>

namespace widgets {

DBGridFooter::DBGridFooter(DBGrid *grid, QWidget *parent) : QWidget(parent), m_grid(grid)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    const auto repaint = [this] { update(); };
    connect(grid, &DBGrid::columnsLaidOut, this, repaint);
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(grid->horizontalHeader(), &QHeaderView::geometriesChanged, this, repaint);
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, repaint);
}

void DBGridFooter::setText(const QString &fieldName, const QString &text)
{
    // The upper-case key makes lookups ignore case; a text whose field has no column is kept but
    // not painted.
    m_texts.insert(fieldName.toUpper(), text);
    update();
}

QString DBGridFooter::text(const QString &fieldName) const
{
    return m_texts.value(fieldName.toUpper());
}

QSize DBGridFooter::sizeHint() const
{
    return QSize(m_grid ? m_grid->sizeHint().width() : 100, fontMetrics().height() + 6);
}

QSize DBGridFooter::minimumSizeHint() const
{
    // Zero width lets a layout make the footer narrower than the grid's hint.
    return QSize(0, sizeHint().height());
}

// The x of the grid's cell area in footer coordinates, taken through the window both must share.
// With the cells at 30 and the footer at 10 it is 20. Callers check m_grid first.
int DBGridFooter::origin() const
{
    return m_grid->viewport()->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
}

QRect DBGridFooter::columnRect(int column) const
{
    const QHeaderView *titles = m_grid->horizontalHeader();
    // The section position already allows for scrolling, so it can be negative: origin 20 and
    // position -50 give x = -30, which the clip in paintEvent cuts off.
    return QRect(origin() + titles->sectionViewportPosition(column), 0, titles->sectionSize(column), height());
}

QRect DBGridFooter::cellRect(const QString &fieldName) const
{
    if (!m_grid)
        return QRect();
    const int column = m_grid->columnOfField(fieldName);
    return column < 0 ? QRect() : columnRect(column);
}

void DBGridFooter::paintEvent(QPaintEvent *)
{
    if (!m_grid)
        return;
    QPainter painter(this);
    // Cells outside the grid's cell area are not shown, as the grid's are not.
    const int left = origin();
    painter.setClipRect(QRect(left, 0, m_grid->viewport()->width(), height()));
    for (int column = 0; column < m_grid->model()->columnCount(); ++column) {
        const dataset::Field *field = m_grid->columnField(column);
        if (!field || m_grid->horizontalHeader()->isSectionHidden(column))
            continue;
        QStyleOptionHeader cell;
        cell.initFrom(this);
        cell.rect = columnRect(column);
        cell.text = text(field->fieldName());
        // Numbers to the right, as the column shows them.
        cell.textAlignment = field->alignment() | Qt::AlignVCenter;
        style()->drawControl(QStyle::CE_Header, &cell, &painter, this);
    }
}

} // namespace widgets
