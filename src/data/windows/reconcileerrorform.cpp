/*
 * Shows a refused change in a grid of one row per field and turns the button pressed into a
 * reconcile action. The constructor builds the widgets and ends in FormCreate, which fills them
 * from the error through FillGrid. Edits in the modified column are only marked on their cells at
 * first. TakeCorrections writes the marked cells into the error when Correct is pressed, and
 * ButtonClick closes the form once that has succeeded. The error belongs to the caller and must
 * outlive the form.
 */
#include "data/windows/reconcileerrorform.h"

#include "data/datastrings.h"
#include "data/prompt.h"
#include "diagnostics/traceroutine.h"
#include "platform/dataset/fieldvalue.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

using dataset::ReconcileAction;
using dataset::UpdateKind;

namespace {
// The field's name is kept on the row's first cell.
constexpr int FieldNameRole = Qt::UserRole + 1;
// Set on a modified-value cell once the user has changed it; TakeCorrections skips cells without
// it.
constexpr int EditedRole = Qt::UserRole + 2;
} // namespace

TReconcileErrorForm::TReconcileErrorForm(dataset::ReconcileError &error, UpdateKind kind, QWidget *parent)
    : QDialog(parent), m_error(error), m_kind(kind)
{
    diagnostics::TraceRoutine t(QStringLiteral("TReconcileErrorForm.Create"));
    setObjectName(QStringLiteral("ReconcileErrorForm"));
    setWindowTitle(DataStrings::ReconcileCaption());
    setModal(true);

    Label_UpdateType = new QLabel(this);
    Memo_ErrorMessage = new QPlainTextEdit(this);
    Memo_ErrorMessage->setReadOnly(true);
    Memo_ErrorMessage->setMaximumHeight(80);
    Grid_Values = new QTableWidget(0, 4, this);
    Grid_Values->setHorizontalHeaderLabels({DataStrings::ColumnField(), DataStrings::ColumnModified(),
                                            DataStrings::ColumnConflicting(), DataStrings::ColumnOriginal()});
    // The value columns share the width, so the server's value stays in
    // sight beside the user's however long a note is. A long value is shown
    // whole, wrapped in a row as tall as it needs, and the grid scrolls
    // through it: the difference may be in its last words.
    Grid_Values->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Must follow the call for all sections, which would overwrite this column's own mode.
    Grid_Values->horizontalHeader()->setSectionResizeMode(ColumnField, QHeaderView::ResizeToContents);
    Grid_Values->verticalHeader()->hide();
    Grid_Values->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Grid_Values->setWordWrap(true);
    Grid_Values->setTextElideMode(Qt::ElideNone);
    Grid_Values->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    CheckBox_ConflictsOnly = new QCheckBox(DataStrings::ShowConflictsOnly(), this);

    auto *form = new QFormLayout;
    form->addRow(DataStrings::ReconcileUpdateType(), Label_UpdateType);
    form->addRow(DataStrings::ReconcileErrorMessage(), Memo_ErrorMessage);

    auto *buttons = new QHBoxLayout;
    const struct {
        QPushButton **button;
        QString text;
        QString name;
        ReconcileAction action;
    } actions[] = {
        {&Button_Skip, DataStrings::ActionSkip(), QStringLiteral("Button_Skip"), ReconcileAction::Skip},
        {&Button_Cancel, DataStrings::ActionCancel(), QStringLiteral("Button_Cancel"), ReconcileAction::Cancel},
        {&Button_Correct, DataStrings::ActionCorrect(), QStringLiteral("Button_Correct"), ReconcileAction::Correct},
        {&Button_Refresh, DataStrings::ActionRefresh(), QStringLiteral("Button_Refresh"), ReconcileAction::Refresh},
        {&Button_Merge, DataStrings::ActionMerge(), QStringLiteral("Button_Merge"), ReconcileAction::Merge},
        {&Button_Abort, DataStrings::ActionAbort(), QStringLiteral("Button_Abort"), ReconcileAction::Abort},
    };
    // With autoDefault left on, Enter could press one of these buttons and settle the conflict by
    // accident.
    for (const auto &a : actions) {
        *a.button = new QPushButton(a.text, this);
        (*a.button)->setObjectName(a.name);
        (*a.button)->setAutoDefault(false);
        // The lambda outlives the local table, so it captures its own copy of the action.
        const ReconcileAction action = a.action;
        connect(*a.button, &QPushButton::clicked, this, [this, action] { ButtonClick(action); });
        buttons->addWidget(*a.button);
    }
    connect(CheckBox_ConflictsOnly, &QCheckBox::toggled, this, [this] { CheckBox_ConflictsOnlyClick(); });
    // Storing the mark emits itemChanged once more, but the second setData finds the same value
    // and stays silent, so the recursion ends there.
    connect(Grid_Values, &QTableWidget::itemChanged, this, [](QTableWidgetItem *item) {
        if (item->column() == ColumnModified)
            item->setData(EditedRole, true);
    });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Grid_Values, 1);
    layout->addWidget(CheckBox_ConflictsOnly);
    layout->addLayout(buttons);
    resize(720, 400);
    // Comes last because it fills the label, memo and grid created above.
    FormCreate();
}

TReconcileErrorForm::~TReconcileErrorForm() = default;

QString TReconcileErrorForm::UpdateKindText(UpdateKind kind)
{
    switch (kind) {
    case UpdateKind::Modify: return DataStrings::UpdateKindModified();
    case UpdateKind::Insert: return DataStrings::UpdateKindInserted();
    case UpdateKind::Delete: return DataStrings::UpdateKindDeleted();
    }
    // Reached only by a value outside the enumeration; the label is then blank.
    return QString();
}

void TReconcileErrorForm::FormCreate()
{
    diagnostics::TraceRoutine t(QStringLiteral("TReconcileErrorForm.FormCreate"));
    Label_UpdateType->setText(UpdateKindText(m_kind));
    Memo_ErrorMessage->setPlainText(m_error.message());
    // Nothing of a deleted row can be corrected.
    Button_Correct->setEnabled(m_kind != UpdateKind::Delete);
    FillGrid();
}

// Null is tested before any conversion, so it gets its own marker and can't be confused with empty
// text. TakeCorrections recognises the same marker when a cell is read back.
QString TReconcileErrorForm::ValueText(const QVariant &value, dataset::FieldType type) const
{
    if (value.isNull())
        return DataStrings::ValueNull();
    const QString text = dataset::fieldvalue::toText(value, type);
    // Notes are kept as HTML documents; the user compares their words.
    if (type == dataset::FieldType::Memo && Qt::mightBeRichText(text))
        return QTextDocumentFragment::fromHtml(text).toPlainText();
    return text;
}

void TReconcileErrorForm::FillGrid()
{
    // Placing items emits itemChanged too. Unblocked, the handler would mark each filled cell as
    // edited and TakeCorrections would send display texts back as values. The view still repaints,
    // since the model's own signals are not blocked.
    const QSignalBlocker block(Grid_Values);
    Grid_Values->setRowCount(0);
    const bool conflictsOnly = CheckBox_ConflictsOnly->isChecked();
    for (const dataset::FieldDef &field : m_error.fields()) {
        // A deletion has no new values and an insertion no old ones, so a null stands in and the
        // error is not asked.
        const QVariant newValue = m_kind == UpdateKind::Delete ? QVariant() : m_error.newValue(field.name);
        const QVariant oldValue = m_kind == UpdateKind::Insert ? QVariant() : m_error.oldValue(field.name);
        const QVariant serverValue = m_error.curValue(field.name);
        const bool changed = m_kind != UpdateKind::Delete && m_error.isChanged(field.name);
        // A conflict means the server's value differs from the one the user started from. Loaded
        // 5, server 7, user 6: 7 against 5 is a conflict. With the server still at 5 there is
        // none, though the field counts as changed. An insertion has no loaded value, so its new
        // value is compared instead. Without a current server row nothing conflicts.
        const bool conflicting = m_error.hasCurrentRow()
            && dataset::fieldvalue::compare(serverValue, m_kind == UpdateKind::Insert ? newValue : oldValue,
                                            field.type) != 0;
        // The filter also keeps fields the user changed; a row is dropped only when it is neither
        // changed nor conflicting. For a deletion only conflicts remain.
        if (conflictsOnly && !conflicting && !changed)
            continue;

        const int row = Grid_Values->rowCount();
        Grid_Values->insertRow(row);
        auto *name = new QTableWidgetItem(field.name);
        name->setData(FieldNameRole, field.name);
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        Grid_Values->setItem(row, ColumnField, name);

        // An untouched field of a modification shows a marker instead of a value. An insertion
        // shows its values whether or not they count as changed.
        QString modifiedText;
        if (m_kind == UpdateKind::Delete)
            modifiedText = QString();
        else if (m_kind == UpdateKind::Modify && !changed)
            modifiedText = DataStrings::ValueUnchanged();
        else
            modifiedText = ValueText(newValue, field.type);
        auto *modified = new QTableWidgetItem(modifiedText);
        modified->setToolTip(modifiedText);
        // Corrections leave the grid as text or null, so a Blob cell is kept read-only.
        if (m_kind == UpdateKind::Delete || field.type == dataset::FieldType::Blob)
            modified->setFlags(modified->flags() & ~Qt::ItemIsEditable);
        Grid_Values->setItem(row, ColumnModified, modified);

        // A missing server record gets a text of its own, distinct from a record whose field is
        // null.
        auto *server = new QTableWidgetItem(m_error.hasCurrentRow() ? ValueText(serverValue, field.type)
                                                                    : DataStrings::ValueNoRecord());
        server->setFlags(server->flags() & ~Qt::ItemIsEditable);
        server->setToolTip(server->text());
        Grid_Values->setItem(row, ColumnConflicting, server);

        // Blank for an insertion, where the null marker would suggest a row that had been loaded.
        auto *original = new QTableWidgetItem(m_kind == UpdateKind::Insert ? QString()
                                                                           : ValueText(oldValue, field.type));
        original->setFlags(original->flags() & ~Qt::ItemIsEditable);
        original->setToolTip(original->text());
        Grid_Values->setItem(row, ColumnOriginal, original);
    }
}

bool TReconcileErrorForm::TakeCorrections()
{
    for (int row = 0; row < Grid_Values->rowCount(); ++row) {
        QTableWidgetItem *item = Grid_Values->item(row, ColumnModified);
        // Unmarked cells may hold the unchanged marker or a memo stripped of its HTML, which must
        // not be written back as values.
        if (!item || !item->data(EditedRole).toBool())
            continue;
        const QString field = Grid_Values->item(row, ColumnField)->data(FieldNameRole).toString();
        const QString text = item->text();
        try {
            // Typing the null marker sets the field to null; other text, empty text included, is
            // passed as a string, and setNewValue throws if it refuses it.
            m_error.setNewValue(field, text == DataStrings::ValueNull() ? QVariant() : QVariant(text));
        } catch (const core::Exception &e) {
            // Stops at the first refused value and selects its cell. Earlier rows are already in
            // the error; their marks remain, so the next attempt simply sets them again.
            Prompt::Warning(e.message());
            Grid_Values->setCurrentItem(item);
            return false;
        }
    }
    return true;
}

void TReconcileErrorForm::ButtonClick(ReconcileAction action)
{
    diagnostics::TraceRoutine t(QStringLiteral("TReconcileErrorForm.ButtonClick"));
    // A refused correction leaves the form open with m_action untouched, so closing it afterwards
    // still means Abort.
    if (action == ReconcileAction::Correct && !TakeCorrections())
        return;
    // Stored before accept(), which ends exec() and lets the caller read Action().
    m_action = action;
    accept();
}

void TReconcileErrorForm::CheckBox_ConflictsOnlyClick()
{
    diagnostics::TraceRoutine t(QStringLiteral("TReconcileErrorForm.CheckBox_ConflictsOnlyClick"));
    FillGrid();
}
