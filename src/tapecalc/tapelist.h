#pragma once

#include "tapecalc/calcstate.h"

#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <vector>

// The paper tape: the list of tape lines, each owning its copy of the
// calculator state, with the selection the tape window shows. Views use it
// as a list model (the display role is the number in the current display
// mode) and share its selection model.
class TTapeList : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        LabelRole = Qt::UserRole + 1, // the operator label ("+", "T", "ERR")
        LineOperatorRole,
        StateRole,
        KeyLogIndexRole,
        NumberChangeableRole,   // not the last line, and typed in state 0, 3 or 6
        OperatorChangeableRole, // not the last line, and a binary operator
        TotalOrErrorRole        // total and error lines are underlined
    };

    explicit TTapeList(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    int Count() const { return static_cast<int>(m_lines.size()); }
    const TCalcState &Line(int index) const { return m_lines.at(static_cast<size_t>(index)); }

    // Appends a copy of `state` with this line value and key-log index; with
    // `select` the new line becomes the only selected, current line.
    void AddLine(const TCalcState &state, tc_consts::Extended lineValue, int keyLogIndex, bool select);
    // Replaces the last line's operator when it is a binary operator or none
    // (10 to 15); false when there is no such line.
    bool ChangeLastOperator(int code);
    // Deletes the lines from `index` to the end and forgets the last error.
    void DeleteFrom(int index);
    void ClearTape() { DeleteFrom(0); }
    // Redraws every line, after the display mode changed.
    void Redraw();

    QItemSelectionModel *SelectionModel() { return &m_selection; }
    void SelectOnly(int index);
    // The selected block as [first, last]; every line when nothing is
    // selected; false when the selection is not one contiguous block or the
    // tape is empty.
    bool GetSelectedLines(int &first, int &last) const;

    // One line as the text file has it: number (display mode applied), TAB, label.
    QString LineText(int index) const;
    // Lines first to last, each ending in CR LF.
    QString TapeText(int first, int last) const;

    // The error text of the last "ERR" line; while it is set, further errors
    // add no line. Leaving the error state and cutting the tape clear it.
    const QString &LastErrorText() const { return m_lastErrorText; }
    void SetLastErrorText(const QString &text) { m_lastErrorText = text; }

private:
    std::vector<TCalcState> m_lines;
    QItemSelectionModel m_selection;
    QString m_lastErrorText;
};
