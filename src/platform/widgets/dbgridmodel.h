#pragma once

#include "platform/dataset/datalink.h"
#include "platform/widgets/linkedsource.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QSet>
#include <QStringList>
#include <functional>

namespace dataset {
class ClientDataSet;
class DataSource;
class Field;
} // namespace dataset

namespace widgets {

// The rows of a dataset as a table model: row r is the dataset's view row r
// (current index order, range and filter, plus the record being inserted),
// read through the dataset on demand, so nothing is copied and a row maps
// in constant time. Columns are the visible fields in field order, or the
// fields named by setColumnFields.
//
// The model follows the data source: a reset only when the rows or columns
// were replaced (dataSetChanged, layoutChanged, open, close); an inserted
// row appears and a cancelled insert disappears as single rows; a post that
// moves the record to its sorted place moves that one row; a field change
// repaints the current row.
class DBGridModel : public QAbstractTableModel, public dataset::DataLink {
    Q_OBJECT
public:
    explicit DBGridModel(QObject *parent = nullptr);
    ~DBGridModel() override;

    dataset::DataSource *dataSource() const { return m_source; }
    void setDataSource(dataset::DataSource *source);
    // The source's dataset while it is open, else nullptr.
    dataset::ClientDataSet *activeDataSet() const;
    int dataSetState() const { return m_state; }

    // Explicit columns (fields by name, in this order, visible or not); an
    // empty list returns to the visible fields.
    void setColumnFields(const QStringList &names);
    const QStringList &columnFieldNames() const { return m_explicitColumns; }
    int columnOfField(const QString &name) const;      // -1 when not shown
    dataset::Field *columnField(int column) const;      // nullptr when inactive or out of range
    QVariant viewValue(int row, const QString &fieldName) const;

    // Cells are editable only when this is on and the field and dataset
    // allow changes.
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable);
    // A column the user reads but never types into, whatever its field
    // allows (the program still writes the field).
    void setColumnReadOnly(const QString &fieldName, bool readOnly);
    bool isColumnReadOnly(const QString &fieldName) const;
    // For the first change typed into a cell: puts a browsing dataset into
    // edit (when the source's AutoEdit allows); false when the dataset does
    // not take changes now.
    bool beginEdit();

    // Title images: an image list and, per field, the image shown (-1 none).
    void setTitleImages(const QList<QIcon> &images);
    const QList<QIcon> &titleImages() const { return m_titleImages; }
    void setTitleImage(const QString &fieldName, int image);
    int titleImage(const QString &fieldName) const;
    void clearTitleImages();
    // White titles on a dark ground while the dataset is in edit or insert,
    // the style's title colours otherwise.
    bool titlesShowEditing() const;

    // Colours of one cell: called for every painted cell with the view row
    // and its field; leave a colour invalid to keep the default.
    std::function<void(int row, const dataset::Field &field, QColor &foreground, QColor &background)>
        onCalcCellColors;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Writes through the field (setAsString for text, setValue otherwise)
    // after moving the dataset to the row and putting it in edit; errors of
    // the dataset propagate.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The dataset's current record as a view row; -1 when none.
    int currentRow() const;
    // While the model drops the row of a cancelled insert: a view's current
    // index then moves to a neighbour by itself, which is no move of the
    // dataset (currentRowChanged follows with the dataset's row).
    bool removingRow() const { return m_removingRow; }

signals:
    // The dataset's current record may be at another view row.
    void currentRowChanged(int row);
    // The dataset asks for pending changes (it is about to post, scroll or
    // close, or its rows are read): an open cell editor must write now.
    void updateDataRequested();
    void dataSetStateChanged(int state);

private:
    // DataLink
    void activeChanged() override;
    void stateChanged() override;
    void dataSetChanged() override;
    void dataSetScrolled(int distance) override;
    void recordChanged(dataset::Field *field) override;
    void layoutChanged() override;
    void updateData() override;
    void dataSourceDestroyed() override;

    int sourceState() const;
    int viewRowCount() const;
    void resetAll();
    void rebuildColumns();
    bool resetWhenOutOfStep();
    void moveRowTo(int from, int to);
    void emitRowChanged(int row);
    void indicatorMoved();

    LinkedSource m_source{this};
    QStringList m_explicitColumns;
    QVector<int> m_columns;          // field positions in the dataset's fields()
    int m_rowCount = 0;              // rows announced to the views
    int m_state = 0;                 // dataset state as last seen
    int m_editRow = -1;              // view row of the record in edit/insert as last seen
    bool m_removingRow = false;
    int m_indicatorRow = -1;         // view row the indicator shows
    bool m_editable = false;
    QSet<QString> m_readOnlyFields;   // upper-case field names
    QList<QIcon> m_titleImages;
    QHash<QString, int> m_titleImageOf;   // upper-case field name -> image
};

} // namespace widgets
