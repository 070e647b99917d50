#pragma once

#include "platform/widgets/boundcontrol.h"

#include <QComboBox>
#include <QStringList>

namespace widgets {

// A combo box bound to a text field. List-only (the default): the field
// takes one of the items, chosen from the list and written at once; a value
// that is not an item is shown as a grey hint. Otherwise the text can also
// be typed and is written on Enter, focus-out or a choice.
class DBComboBox : public BoundControl<QComboBox> {
    Q_OBJECT
public:
    explicit DBComboBox(QWidget *parent = nullptr);


    const QStringList &items() const { return m_items; }
    void setItems(const QStringList &items);
    bool isSorted() const { return m_sorted; }
    void setSorted(bool sorted);   // items in locale order
    bool isListOnly() const { return m_listOnly; }
    void setListOnly(bool listOnly);

private:
    void fill();
    void showValue();
    void writeChoice();

    QStringList m_items;
    bool m_sorted = false;
    bool m_listOnly = true;
    bool m_loading = false;
};

} // namespace widgets
