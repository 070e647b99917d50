#pragma once

#include <QHash>
#include <QStyledItemDelegate>

namespace dataset {
class Field;
}

namespace widgets {

class DBGridModel;

// The in-cell editor of a grid column by its field's type: a line edit for
// text (at most the field's size) and numbers (with the column's picture
// mask when it has one), a date edit with a calendar for dates. The first
// change typed into an editor puts the dataset into edit; closing the
// editor writes the value through the field only when the user changed it.
// Subclasses make other editors (pick lists, lookups) on the same rules.
class DBGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit DBGridDelegate(QObject *parent = nullptr);

    void setPictureMask(const QString &fieldName, const QString &mask);   // "" removes it
    QString pictureMask(const QString &fieldName) const;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    // Marks an editor as changed by the user, so that closing it writes.
    static void markChanged(QWidget *editor);
    static bool isChanged(const QWidget *editor);

protected:
    static const DBGridModel *gridModel(const QModelIndex &index);
    // The field of a cell of the dataset's current record; nullptr for
    // another row (then the model's value is the editor's start).
    static dataset::Field *currentField(const QModelIndex &index);
    // Writes a value through the model and clears the editor's change mark.
    static void write(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index, const QVariant &value);
    // Writes at once, for editors that take a whole choice in one step.
    void commitNow(QWidget *editor) const;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    QHash<QString, QString> m_masks;   // upper-case field name -> picture mask
};

} // namespace widgets
