#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

namespace widgets {

class DBGrid;

// The footer row of a grid: a text per column (a column's total) in cells
// as wide as the grid's columns, which follow the column widths, the grid's
// horizontal scroll and changes of the columns. It sits directly under the
// grid (in the same layout column); a column whose field is not shown has
// no cell.
class DBGridFooter : public QWidget {
    Q_OBJECT
public:
    explicit DBGridFooter(DBGrid *grid, QWidget *parent = nullptr);

    DBGrid *grid() const { return m_grid; }
    // The footer text of the field's column (field names without regard to
    // letter case).
    void setText(const QString &fieldName, const QString &text);
    QString text(const QString &fieldName) const;
    // The cell of the field's column in this widget's coordinates; empty
    // when the grid does not show the field.
    QRect cellRect(const QString &fieldName) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Where the grid's cell area starts, in this widget's coordinates.
    int origin() const;
    QRect columnRect(int column) const;

    QPointer<DBGrid> m_grid;
    QHash<QString, QString> m_texts;   // upper-case field name
};

} // namespace widgets
