#pragma once

#include <QPointer>
#include <QWidget>

namespace widgets {

class DBGrid;
class DBSearchEdit;

// A row of incremental-search boxes that sits above or below a grid (in the
// same layout column) with each box under its field's column: the boxes
// follow the column widths, the grid's horizontal scroll and changes of the
// columns (searchBoxPlaces). A box whose field is not shown is hidden.
class DBSearchBar : public QWidget {
    Q_OBJECT
public:
    explicit DBSearchBar(DBGrid *grid, QWidget *parent = nullptr);

    DBGrid *grid() const { return m_grid; }
    // A box searching the field, on the grid's data source.
    DBSearchEdit *addSearch(const QString &fieldName);
    // One box per column the grid shows now.
    void addSearchesForAllColumns();
    const QList<DBSearchEdit *> &searches() const { return m_boxes; }
    DBSearchEdit *search(const QString &fieldName) const;
    void clearAll();

    // Pixels between columns besides their widths (0 for the grid here,
    // whose column widths include the grid line).
    int separation() const { return m_separation; }
    void setSeparation(int pixels);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void relayout();

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QPointer<DBGrid> m_grid;
    QList<DBSearchEdit *> m_boxes;
    int m_separation = 0;
    int m_boxHeight;
};

} // namespace widgets
