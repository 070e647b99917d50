#pragma once

#include "platform/widgets/boundcontrol.h"

#include <QGroupBox>
#include <QStringList>
#include <functional>

class QButtonGroup;
class QGridLayout;

namespace widgets {

// A titled group of radio buttons bound to a field: the button whose item
// text equals the field's value is checked (none for any other value);
// choosing a button writes its item text at once.
class DBRadioGroup : public BoundControl<QGroupBox> {
    Q_OBJECT
public:
    explicit DBRadioGroup(QWidget *parent = nullptr);
    explicit DBRadioGroup(const QString &title, QWidget *parent = nullptr);


    const QStringList &items() const { return m_items; }
    void setItems(const QStringList &items);
    // The stored value of each item, in the items' order; empty (the
    // default): an item stores its own text.
    const QStringList &values() const { return m_values; }
    void setValues(const QStringList &values);
    int columns() const { return m_columns; }
    void setColumns(int columns);
    int itemIndex() const;   // the checked item, -1 for none
    // Called when the checked item changes, by a click or a new row.
    std::function<void(int itemIndex)> onChange;

private:
    void rebuild();
    void showValue();

    QButtonGroup *m_group;
    QGridLayout *m_layout;
    QStringList m_items;
    QStringList m_values;
    int m_columns = 1;
};

} // namespace widgets
