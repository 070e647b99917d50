/*
 * Presents an open dataset's rows to Qt views and turns the dataset's notifications into model
 * signals. Cell contents are read from the dataset on each request; the model keeps only what it
 * last announced: row count, state, indicator row and the row being edited. Each narrower
 * notification compares these with the dataset and sends an insert, remove, move or repaint,
 * falling back to a full reset when the counts disagree. Edits travel the other way, from setData
 * through the field into the dataset, whose notifications then update the views.
 */
#include "platform/widgets/dbgridmodel.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasource.h"
#include "platform/widgets/drawnicons.h"

#include <QBrush>
#include <QScopedValueRollback>

namespace widgets {

using dataset::ClientDataSet;
using dataset::DataSetState;
using dataset::Field;
using dataset::FieldType;

namespace {

bool isNumeric(FieldType type)
{
    switch (type) {
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Largeint:
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::BCD:
    case FieldType::FmtBCD:
        return true;
    default:
        return false;
    }
}

bool isEditingState(int state)
{
    return state == dataset::dsEdit || state == dataset::dsInsert;
}

const QColor editingTitleGround(0x3b, 0x5f, 0x86);

} // namespace

DBGridModel::DBGridModel(QObject *parent) : QAbstractTableModel(parent), m_titleImages(defaultTitleImages())
{
}

DBGridModel::~DBGridModel() = default;

void DBGridModel::setDataSource(dataset::DataSource *source)
{
    if (m_source.attach(source))
        resetAll();
}

// The other methods reach the dataset through here, so a closed or absent source looks the same to
// them: no rows, no columns and invalid values.
ClientDataSet *DBGridModel::activeDataSet() const
{
    if (!m_source || m_source->state() == dataset::dsInactive)
        return nullptr;
    return m_source->dataSet();
}

int DBGridModel::sourceState() const
{
    return m_source ? int(m_source->state()) : int(dataset::dsInactive);
}

int DBGridModel::viewRowCount() const
{
    const ClientDataSet *ds = activeDataSet();
    return ds ? ds->viewRowCount() : 0;
}

int DBGridModel::currentRow() const
{
    const ClientDataSet *ds = activeDataSet();
    return ds ? ds->viewRow() : -1;
}

void DBGridModel::setColumnFields(const QStringList &names)
{
    m_explicitColumns = names;
    resetAll();
}

// Must run inside a model reset, because it changes the column count. Explicit names the dataset
// lacks are skipped: with fields ID, CODE, NAME and the names ID, X, NAME, m_columns becomes 0, 2
// and NAME is column 1. The names themselves are kept, so they are resolved again at the next
// reset.
void DBGridModel::rebuildColumns()
{
    m_columns.clear();
    const ClientDataSet *ds = activeDataSet();
    if (!ds)
        return;
    if (!m_explicitColumns.isEmpty()) {
        for (const QString &name : std::as_const(m_explicitColumns))
            if (const Field *f = ds->findField(name))
                m_columns.append(f->index());
        return;
    }
    for (int i = 0; i < ds->fieldCount(); ++i)
        if (ds->field(i)->isVisible())
            m_columns.append(i);
}

int DBGridModel::columnOfField(const QString &name) const
{
    const ClientDataSet *ds = activeDataSet();
    if (!ds)
        return -1;
    const Field *f = ds->findField(name);
    return f ? int(m_columns.indexOf(f->index())) : -1;
}

Field *DBGridModel::columnField(int column) const
{
    const ClientDataSet *ds = activeDataSet();
    // The last test covers field positions stored before the dataset's field list became shorter.
    if (!ds || column < 0 || column >= m_columns.size() || m_columns.at(column) >= ds->fieldCount())
        return nullptr;
    return ds->field(m_columns.at(column));
}

// Works for fields without a column too, which lets a lookup read its key field when only other
// fields are listed.
QVariant DBGridModel::viewValue(int row, const QString &fieldName) const
{
    const ClientDataSet *ds = activeDataSet();
    if (!ds || row < 0 || row >= ds->viewRowCount())
        return {};
    const Field *f = ds->findField(fieldName);
    return f ? ds->viewValue(row, f->index()) : QVariant();
}

void DBGridModel::setEditable(bool editable)
{
    if (m_editable == editable)
        return;
    m_editable = editable;
    if (m_rowCount > 0 && !m_columns.isEmpty())
        emit dataChanged(index(0, 0), index(m_rowCount - 1, int(m_columns.size()) - 1), {Qt::EditRole});
}

bool DBGridModel::beginEdit()
{
    if (!m_editable || !activeDataSet())
        return false;
    return m_source->edit();
}

void DBGridModel::setTitleImages(const QList<QIcon> &images)
{
    m_titleImages = images;
    if (!m_columns.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
}

// Stored under the upper-case name even if the field has no column now, so the image appears once
// the field is shown. A negative image removes the entry, and a call that changes nothing sends no
// signal.
void DBGridModel::setTitleImage(const QString &fieldName, int image)
{
    const QString key = fieldName.toUpper();
    if (image < 0) {
        if (m_titleImageOf.remove(key) == 0)
            return;
    } else {
        if (m_titleImageOf.value(key, -1) == image)
            return;
        m_titleImageOf.insert(key, image);
    }
    const int column = columnOfField(fieldName);
    if (column >= 0)
        emit headerDataChanged(Qt::Horizontal, column, column);
}

int DBGridModel::titleImage(const QString &fieldName) const
{
    return m_titleImageOf.value(fieldName.toUpper(), -1);
}

void DBGridModel::clearTitleImages()
{
    m_titleImageOf.clear();
    if (!m_columns.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
}

bool DBGridModel::titlesShowEditing() const
{
    return isEditingState(m_state);
}

int DBGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int DBGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DBGridModel::data(const QModelIndex &index, int role) const
{
    const ClientDataSet *ds = activeDataSet();
    // Tested against the dataset's own count rather than m_rowCount, since the dataset may already
    // have fewer rows than the views were told of.
    if (!ds || !index.isValid() || index.row() >= ds->viewRowCount())
        return {};
    const Field *f = columnField(index.column());
    if (!f)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return ds->viewText(index.row(), f->index());
    case Qt::EditRole:
        return ds->viewValue(index.row(), f->index());
    case Qt::TextAlignmentRole:
        if (f->alignment() != Qt::Alignment())
            return QVariant::fromValue(f->alignment() | Qt::AlignVCenter);
        return QVariant::fromValue((isNumeric(f->dataType()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case Qt::ForegroundRole:
    case Qt::BackgroundRole:
        // The callback runs separately for the foreground and the background role, each time with
        // both colours starting invalid; only the one asked for is used.
        if (onCalcCellColors) {
            QColor foreground, background;
            onCalcCellColors(index.row(), *f, foreground, background);
            const QColor &c = role == Qt::ForegroundRole ? foreground : background;
            if (c.isValid())
                return QBrush(c);
        }
        return {};
    default:
        return {};
    }
}

QVariant DBGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // An indicator row of -1 matches no section, so no icon is drawn.
        if (role == Qt::DecorationRole && section == m_indicatorRow)
            return rowIndicatorIcon(m_state);
        return {};
    }
    const Field *f = columnField(section);
    if (!f)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return f->displayLabel();
    case Qt::DecorationRole: {
        const int image = m_titleImageOf.value(f->fieldName().toUpper(), -1);
        // setTitleImage accepts numbers beyond the list, so the range is checked here and such a
        // title simply has no icon.
        if (image >= 0 && image < m_titleImages.size())
            return m_titleImages.at(image);
        return {};
    }
    case Qt::ForegroundRole:
        return titlesShowEditing() ? QBrush(Qt::white) : QBrush(Qt::black);
    case Qt::BackgroundRole:
        if (titlesShowEditing())
            return QBrush(editingTitleGround);
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ToolTipRole:
        return f->displayLabel();
    default:
        return {};
    }
}

// Sends no signal: flags looks the name up each time it is asked.
void DBGridModel::setColumnReadOnly(const QString &fieldName, bool readOnly)
{
    if (readOnly)
        m_readOnlyFields.insert(fieldName.toUpper());
    else
        m_readOnlyFields.remove(fieldName.toUpper());
}

bool DBGridModel::isColumnReadOnly(const QString &fieldName) const
{
    return m_readOnlyFields.contains(fieldName.toUpper());
}

Qt::ItemFlags DBGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const ClientDataSet *ds = activeDataSet();
    const Field *f = columnField(index.column());
    // In browse state a cell is editable only if the source's AutoEdit is on, since the first
    // change must be able to start the edit. In edit or insert state AutoEdit does not matter.
    if (m_editable && ds && f && ds->canModify() && !f->isReadOnly() && f->fieldKind() == dataset::FieldKind::Data
        && !isColumnReadOnly(f->fieldName())
        && (isEditingState(m_state) || (m_state == dataset::dsBrowse && m_source->autoEdit())))
        result |= Qt::ItemIsEditable;
    return result;
}

bool DBGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // Not tested for null, because flags grants ItemIsEditable only with an open dataset. The
    // dataset must stand on the row before the write, as fields write to the current record.
    ClientDataSet *ds = activeDataSet();
    if (index.row() != ds->viewRow())
        ds->moveToViewRow(index.row());
    // Looked up after the move, since notifications sent during it can rebuild the columns.
    Field *f = columnField(index.column());
    if (!f || !m_source->edit())
        return false;
    if (value.userType() == QMetaType::QString)
        f->setAsString(value.toString());
    else
        f->setValue(value);
    return true;
}

// ---- notifications

void DBGridModel::resetAll()
{
    // Columns, state and rows are all replaced between begin and end, so the views do not see new
    // columns with an old row count. The two signals follow the end, when listeners can already
    // query the new rows.
    beginResetModel();
    rebuildColumns();
    m_state = sourceState();
    m_rowCount = viewRowCount();
    m_indicatorRow = currentRow();
    m_editRow = isEditingState(m_state) ? m_indicatorRow : -1;
    endResetModel();
    emit dataSetStateChanged(m_state);
    emit currentRowChanged(m_indicatorRow);
}

// Every notification first checks that the rows announced to the views are
// still the dataset's; when a change arrived that none of the narrower
// notifications describe, the views start again from the dataset.
bool DBGridModel::resetWhenOutOfStep()
{
    // Of the state only open against closed is compared; a change between browse, edit and insert
    // is left to stateChanged.
    if (m_rowCount == viewRowCount() && (m_state == dataset::dsInactive) == (sourceState() == dataset::dsInactive))
        return false;
    resetAll();
    return true;
}

void DBGridModel::activeChanged()
{
    resetAll();
}

void DBGridModel::layoutChanged()
{
    resetAll();
}

void DBGridModel::dataSetChanged()
{
    resetAll();
}

void DBGridModel::dataSourceDestroyed()
{
    // Dropped first, so that the reset finds no source and empties the model instead of asking an
    // object that is going away.
    m_source.forget();
    resetAll();
}

void DBGridModel::updateData()
{
    emit updateDataRequested();
}

void DBGridModel::moveRowTo(int from, int to)
{
    // Row 2 moving to 5 passes 6 as the destination, while row 5 moving to 2 passes 2. Equal rows
    // must be left out, as Qt does not accept a move onto itself.
    if (from == to || from < 0 || to < 0 || from >= m_rowCount || to >= m_rowCount)
        return;
    // beginMoveRows takes the destination before the move.
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
    // Nothing is moved in between: the rows are read from the dataset, which already has the new
    // order.
    endMoveRows();
}

void DBGridModel::emitRowChanged(int row)
{
    if (row >= 0 && row < m_rowCount && !m_columns.isEmpty())
        emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
}

void DBGridModel::indicatorMoved()
{
    const int old = m_indicatorRow;
    m_indicatorRow = currentRow();
    // The old row may lie beyond the end after rows went away. stateChanged sets it to -1 when it
    // inserts or removes a row, because the numbers below have shifted.
    if (old >= 0 && old < m_rowCount)
        emit headerDataChanged(Qt::Vertical, old, old);
    if (m_indicatorRow >= 0 && m_indicatorRow != old)
        emit headerDataChanged(Qt::Vertical, m_indicatorRow, m_indicatorRow);
    emit currentRowChanged(m_indicatorRow);
}

void DBGridModel::stateChanged()
{
    const int old = m_state;
    const int now = sourceState();
    if ((old == dataset::dsInactive) != (now == dataset::dsInactive)) {
        resetAll();
        return;
    }
    const int rows = viewRowCount();
    const int current = currentRow();
    // Set before the signals below, as views answer them by calling flags and headerData, which
    // read it.
    m_state = now;
    // With 10 rows announced and a record inserted at view row 3, the dataset reports 11, so row 3
    // alone is announced as new. The count has to change between begin and end, as Qt expects.
    if (now == dataset::dsInsert && old != dataset::dsInsert && rows == m_rowCount + 1 && current >= 0) {
        beginInsertRows(QModelIndex(), current, current);
        m_rowCount = rows;
        m_indicatorRow = -1;
        endInsertRows();
        m_editRow = current;
    } else if (old == dataset::dsInsert && now != dataset::dsInsert && rows == m_rowCount - 1
               && m_editRow >= 0 && m_editRow < m_rowCount) {
        // Restored at the end of this branch, so the flag is already off when currentRowChanged is
        // sent.
        QScopedValueRollback<bool> removing(m_removingRow, true);
        beginRemoveRows(QModelIndex(), m_editRow, m_editRow);
        m_rowCount = rows;
        m_indicatorRow = -1;
        endRemoveRows();
        m_editRow = -1;
    } else if (isEditingState(old) && !isEditingState(now) && rows == m_rowCount) {
        // A post puts the record at its place in the index; a cancel of an
        // edit shows the old values again.
        if (m_editRow >= 0) {
            // A record edited at row 7 that sorts to row 2 is moved there and then repainted. A
            // posted insert comes here too, as its row was counted when the insert began.
            moveRowTo(m_editRow, current);
            emitRowChanged(current);
        } else if (m_rowCount > 0 && !m_columns.isEmpty()) {
            emit dataChanged(index(0, 0), index(m_rowCount - 1, int(m_columns.size()) - 1));
        }
        m_editRow = -1;
    } else if (now == dataset::dsEdit && old != dataset::dsEdit) {
        // Remembered so that the later post or cancel knows which row the record came from.
        m_editRow = current;
    }
    // Catches what no branch described: a posted edit that leaves 9 rows where 10 were announced
    // ends in a reset, which sends its own signals.
    if (resetWhenOutOfStep())
        return;
    // All titles are repainted, since their colours depend on the state.
    if (!m_columns.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
    if (current >= 0 && current < m_rowCount)
        emit headerDataChanged(Qt::Vertical, current, current);
    emit dataSetStateChanged(m_state);
    indicatorMoved();
}

// The distance is not needed, because the indicator takes its row from the dataset.
void DBGridModel::dataSetScrolled(int)
{
    if (resetWhenOutOfStep())
        return;
    indicatorMoved();
}

void DBGridModel::recordChanged(Field *field)
{
    if (resetWhenOutOfStep())
        return;
    const int row = currentRow();
    if (row < 0 || m_columns.isEmpty())
        return;
    // A null field stands for the whole record and always repaints the row; a field without a
    // column repaints nothing.
    const int column = field ? int(m_columns.indexOf(field->index())) : -1;
    if (field && column < 0)
        return;
    // The whole row, even for one field: a single-cell change would make
    // the view reload an open cell editor from the field.
    emitRowChanged(row);
}

} // namespace widgets
