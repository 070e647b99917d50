#pragma once

#include "platform/widgets/dbgriddelegate.h"

#include <QStringList>

namespace widgets {

// A pick list in a grid cell: a combo box of the given items; choosing an
// item writes it into the field at once, a typed entry is written when the
// editor closes if the list has it (in any case of letters) and refused
// otherwise, an emptied one means none.
class DBGridPickListDelegate : public DBGridDelegate {
    Q_OBJECT
public:
    explicit DBGridPickListDelegate(const QStringList &items, QObject *parent = nullptr);

    const QStringList &items() const { return m_items; }
    void setItems(const QStringList &items);
    // Items in locale order.
    bool isSorted() const { return m_sorted; }
    void setSorted(bool sorted);
    // Items the open list shows before it scrolls.
    int dropDownRows() const { return m_dropDownRows; }
    void setDropDownRows(int rows) { m_dropDownRows = rows; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;

protected:
    void showValue(QWidget *editor, const QModelIndex &index) const override;
    bool editorValue(QWidget *editor, QVariant &value) const override;

private:
    QStringList shownItems() const;

    QStringList m_items;
    bool m_sorted = false;
    int m_dropDownRows = 10;
};

} // namespace widgets
