/*
 * Keeps a row of search boxes lined up with the columns of a grid. Each box is tied to a field by
 * name, and relayout finds that field's column and places the box over it, or hides it. Signals
 * for column layout, scrolling and header geometry, events of the grid and its viewport, and the
 * bar's own resizing and showing all lead to relayout, so no positions are stored.
 */
#include "platform/widgets/dbsearchbar.h"

#include "platform/dataset/field.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbsearchedit.h"
#include "platform/widgets/searchboxlayout.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>

namespace widgets {

// A temporary search box is built just to learn the height, which sizeHint needs before any box
// has been added.
DBSearchBar::DBSearchBar(DBGrid *grid, QWidget *parent)
    : QWidget(parent), m_grid(grid), m_boxHeight(DBSearchEdit().sizeHint().height())
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(grid, &DBGrid::columnsLaidOut, this, &DBSearchBar::relayout);
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, &DBSearchBar::relayout);
    connect(grid->horizontalHeader(), &QHeaderView::geometriesChanged, this, &DBSearchBar::relayout);
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
}

DBSearchEdit *DBSearchBar::addSearch(const QString &fieldName)
{
    auto *box = new DBSearchEdit(this);
    // The source is read from the grid at this moment, so the grid should have its data source
    // before boxes are added.
    box->setDataSource(m_grid->dataSource());
    box->setSearchField(fieldName);
    box->setToolTip(tr("Type here to search"));
    m_boxes.append(box);
    relayout();
    return box;
}

void DBSearchBar::addSearchesForAllColumns()
{
    // Each column must have a field here, since its name is read without a check.
    for (int c = 0; c < m_grid->model()->columnCount(); ++c)
        addSearch(m_grid->columnField(c)->fieldName());
}

DBSearchEdit *DBSearchBar::search(const QString &fieldName) const
{
    for (DBSearchEdit *box : m_boxes)
        if (box->searchField().compare(fieldName, Qt::CaseInsensitive) == 0)
            return box;
    return nullptr;
}

void DBSearchBar::clearAll()
{
    for (DBSearchEdit *box : std::as_const(m_boxes))
        box->clear();
}

void DBSearchBar::setSeparation(int pixels)
{
    m_separation = pixels;
    relayout();
}

QSize DBSearchBar::sizeHint() const
{
    return QSize(m_grid ? m_grid->sizeHint().width() : 100, m_boxHeight);
}

QSize DBSearchBar::minimumSizeHint() const
{
    // No minimum width, so the bar never stops the window from getting narrower.
    return QSize(0, sizeHint().height());
}

void DBSearchBar::relayout()
{
    if (!m_grid)
        return;
    // The grid's cell area, in this bar's coordinates.
    const QWidget *cells = m_grid->viewport();
    // The bar and the grid need not be parent and child, so both are measured in their common
    // window: cells at 42 and a bar at 10 give an origin of 32.
    const int origin = cells->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
    SearchBoxColumns columns;
    columns.origin = origin;
    columns.separation = m_separation;
    columns.scroll = m_grid->horizontalHeader()->offset();
    columns.clipLeft = origin;
    // With an origin of 32 and cells 300 wide, boxes are confined to 32 to 332, which keeps them
    // off the grid's row header and scroll bar.
    columns.clipRight = origin + cells->width();
    for (int c = 0; c < m_grid->model()->columnCount(); ++c)
        columns.widths.append(m_grid->columnWidth(c));
    const QVector<SearchBoxPlace> places = searchBoxPlaces(columns);
    const int height = this->height();
    for (DBSearchEdit *box : std::as_const(m_boxes)) {
        const int column = m_grid->columnOfField(box->searchField());
        // A box without a column stays in m_boxes and is shown again once its field has a visible
        // one.
        if (column < 0 || column >= places.size() || !places.at(column).visible) {
            box->hide();
            continue;
        }
        box->setGeometry(places.at(column).left, 0, places.at(column).width, height);
        box->show();
    }
}

bool DBSearchBar::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::Show
        || event->type() == QEvent::LayoutRequest)
        relayout();
    // The events are only watched; the grid still gets them unless the base class says otherwise.
    return QWidget::eventFilter(object, event);
}

void DBSearchBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void DBSearchBar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
}

} // namespace widgets
