#pragma once

#include "platform/dataset/clientdataset.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// The window that shows a change the server refused: the error, the kind
// of update and, per field, the value the user gave, the value the server
// holds and the value the row was loaded with. Its buttons choose the
// action: Skip, Cancel, Correct (the edited "Modified Value" cells become
// the change's new values), Refresh, Merge, Abort. Closing it otherwise is
// Abort.
class TReconcileErrorForm : public QDialog {
    Q_OBJECT
public:
    TReconcileErrorForm(dataset::ReconcileError &error, dataset::UpdateKind kind, QWidget *parent = nullptr);
    ~TReconcileErrorForm() override;

    dataset::ReconcileAction Action() const { return m_action; }

    // Components, named as the window names them.
    QLabel *Label_UpdateType = nullptr;
    QPlainTextEdit *Memo_ErrorMessage = nullptr;
    QTableWidget *Grid_Values = nullptr;
    QCheckBox *CheckBox_ConflictsOnly = nullptr;
    QPushButton *Button_Skip = nullptr;
    QPushButton *Button_Cancel = nullptr;
    QPushButton *Button_Correct = nullptr;
    QPushButton *Button_Refresh = nullptr;
    QPushButton *Button_Merge = nullptr;
    QPushButton *Button_Abort = nullptr;

    // Column order of Grid_Values.
    enum Column { ColumnField, ColumnModified, ColumnConflicting, ColumnOriginal };

    void FormCreate();
    void ButtonClick(dataset::ReconcileAction action);
    void CheckBox_ConflictsOnlyClick();

    static QString UpdateKindText(dataset::UpdateKind kind);

private:
    void FillGrid();
    // Puts the edited cells into the change; false (after saying why) when
    // a value does not suit its field.
    bool TakeCorrections();
    QString ValueText(const QVariant &value, dataset::FieldType type) const;

    dataset::ReconcileError &m_error;
    dataset::UpdateKind m_kind;
    dataset::ReconcileAction m_action = dataset::ReconcileAction::Abort;
};
