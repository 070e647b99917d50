#pragma once

#include <QHash>
#include <QStyledItemDelegate>
#include <exception>

namespace dataset {
class Field;
}

namespace widgets {

class DBGridModel;

// The in-cell editor of a grid column by its field's type: a line edit for
// text (at most the field's size) and numbers (with the column's picture
// mask when it has one), a date edit with a calendar for dates. The first
// change typed or made with the mouse in an editor puts the dataset into
// edit; closing the
// editor, or the dataset asking for pending changes (before it posts,
// scrolls or closes), writes the value through the field only when the user
// changed it. An editor writes only into the record it was opened on: when
// the dataset is on another record by then (moved while its controls were
// disabled), the change is dropped rather than written there, and the
// dataset stays where it is. Subclasses make other editors (pick lists,
// lookups) on the same rules: they create the editor, show the cell's value
// in it (showValue) and say what it holds (editorValue).
class DBGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit DBGridDelegate(QObject *parent = nullptr);

    void setPictureMask(const QString &fieldName, const QString &mask);   // "" removes it
    QString pictureMask(const QString &fieldName) const;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    // Shows the cell's value (showValue) unless the editor holds a change
    // not written yet, and remembers the record the editor is on.
    void setEditorData(QWidget *editor, const QModelIndex &index) const final;
    // Writes a change (editorValue) into the editor's own record.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const final;

    // The refusal of the last write into the dataset, taken once; the view
    // that asked for the write raises it when it has finished.
    static std::exception_ptr takeCommitFailure();

    // Marks an editor as changed by the user, so that closing it writes.
    static void markChanged(QWidget *editor);
    static bool isChanged(const QWidget *editor);

signals:
    // An editor wrote the user's change into its record; `before` is what
    // the cell showed until then. A refusal raised by a receiver is kept
    // and raised by the grid like the field's own.
    void cellWritten(const QModelIndex &index, const QString &before);

protected:
    static std::exception_ptr &commitFailure();
    static const DBGridModel *gridModel(const QModelIndex &index);
    // The field of a cell of the dataset's current record; nullptr for
    // another row (then the model's value is the editor's start).
    static dataset::Field *currentField(const QModelIndex &index);
    // Puts the cell's value into the editor.
    virtual void showValue(QWidget *editor, const QModelIndex &index) const;
    // The value the editor holds for the field; false when it holds none to
    // write.
    virtual bool editorValue(QWidget *editor, QVariant &value) const;
    // The title of the column an editor was opened in.
    static QString editorFieldLabel(const QWidget *editor);
    // Writes at once, for editors that take a whole choice in one step.
    void commitNow(QWidget *editor) const;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    QHash<QString, QString> m_masks;   // upper-case field name -> picture mask
};

} // namespace widgets
