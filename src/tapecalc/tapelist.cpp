/*
 * Keeps the tape lines in a vector and presents them to views as a one-column list model. Each
 * change to the vector is announced through the model's signals, which keep the views and the
 * shared selection model in step with the rows. Whether a line can be changed depends on its being
 * the last, so adding or deleting lines also refreshes the neighbouring row.
 */
#include "tapecalc/tapelist.h"

#include "tapecalc/tc_consts.h"

#include <algorithm>

TTapeList::TTapeList(QObject *parent) : QAbstractListModel(parent), m_selection(this) {}

int TTapeList::rowCount(const QModelIndex &parent) const
{
    // Lines have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : Count();
}

QVariant TTapeList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= Count())
        return {};
    const TCalcState &line = Line(index.row());
    const bool last = index.row() == Count() - 1;
    switch (role) {
    case Qt::DisplayRole:
        // Formatted on each request, so a new display mode needs only Redraw() and no change to
        // the stored lines.
        return tc_consts::FormatDisplayNumber(line.LineValue);
    case LabelRole:
        return tc_consts::LineLabel(line.LineOperator);
    case LineOperatorRole:
        return line.LineOperator;
    case StateRole:
        return line.State;
    case KeyLogIndexRole:
        return line.KeyLogIndex;
    case NumberChangeableRole:
        return !last && (line.State == tc_consts::Entering || line.State == tc_consts::PointTyped
                         || line.State == tc_consts::ExponentTyped);
    case OperatorChangeableRole:
        return !last && tc_consts::IsBinaryOperator(line.LineOperator);
    case TotalOrErrorRole:
        return line.LineOperator == tc_consts::TotalLine || line.LineOperator == tc_consts::ErrorLine;
    default:
        return {};
    }
}

void TTapeList::AddLine(const TCalcState &state, tc_consts::Extended lineValue, int keyLogIndex, bool select)
{
    const int row = Count();
    // The line before becomes changeable once it is no longer the last.
    beginInsertRows(QModelIndex(), row, row);
    TCalcState &line = m_lines.emplace_back(state, lineValue);
    // Set before endInsertRows(), since views may read the new row as soon as that call signals
    // it.
    line.KeyLogIndex = keyLogIndex;
    endInsertRows();
    if (row > 0)
        emit dataChanged(index(row - 1), index(row - 1));
    // Comes after endInsertRows(), when the selection model knows the row.
    if (select)
        SelectOnly(row);
}

// Changes only the operator stored with the tape line; its number and state stay. The check covers
// the present operator, while `code` is stored as given.
bool TTapeList::ChangeLastOperator(int code)
{
    if (m_lines.empty())
        return false;
    TCalcState &last = m_lines.back();
    if (last.LineOperator < tc_consts::Divide || last.LineOperator > tc_consts::NoOperator)
        return false;
    last.LineOperator = code;
    emit dataChanged(index(Count() - 1), index(Count() - 1));
    return true;
}

void TTapeList::DeleteFrom(int first)
{
    first = std::max(first, 0);
    // Cleared before the early return, so the error is forgotten even when no line is deleted.
    m_lastErrorText.clear();
    if (first >= Count())
        return;
    beginRemoveRows(QModelIndex(), first, Count() - 1);
    m_lines.erase(m_lines.begin() + first, m_lines.end());
    endRemoveRows();
    // The row before the cut is now the last and stops being changeable. With five lines,
    // DeleteFrom(3) removes rows 3 and 4 and refreshes row 2.
    if (first > 0)
        emit dataChanged(index(first - 1), index(first - 1));
}

void TTapeList::Redraw()
{
    // An empty tape has no valid index to report.
    if (Count() > 0)
        emit dataChanged(index(0), index(Count() - 1));
}

void TTapeList::SelectOnly(int row)
{
    if (row < 0 || row >= Count())
        return;
    m_selection.setCurrentIndex(index(row), QItemSelectionModel::ClearAndSelect);
}

bool TTapeList::GetSelectedLines(int &first, int &last) const
{
    if (m_lines.empty())
        return false;
    QList<int> rows;
    for (const QModelIndex &selected : m_selection.selectedIndexes())
        rows.append(selected.row());
    if (rows.isEmpty()) {
        first = 0;
        last = Count() - 1;
        return true;
    }
    std::sort(rows.begin(), rows.end());
    // With one column no row occurs twice, so a block without gaps spans as many rows as it has
    // entries: 2, 3, 4 passes, while 2, 4 spans three rows with two entries and fails.
    if (rows.back() - rows.front() + 1 != rows.size())
        return false;
    first = rows.front();
    last = rows.back();
    return true;
}

QString TTapeList::LineText(int row) const
{
    const TCalcState &line = Line(row);
    return tc_consts::FormatDisplayNumber(line.LineValue) + u'\t' + tc_consts::LineLabel(line.LineOperator);
}

QString TTapeList::TapeText(int first, int last) const
{
    QString text;
    // Bounds outside the tape are cut to it, and `first` beyond `last` gives an empty text.
    for (int row = std::max(first, 0); row <= last && row < Count(); ++row)
        text += LineText(row) + QStringLiteral("\r\n");
    return text;
}
