#pragma once

#include "platform/widgets/dbgriddelegate.h"

#include <QStringList>

class QComboBox;

namespace dataset {
class DataSource;
}

namespace widgets {

// A lookup in a grid cell: a drop-down table of another dataset's rows
// (its list fields as columns); choosing a row writes that row's key field
// into the cell's field. The lookup dataset is read through its own view,
// never moved. With allowEmpty, Delete or Backspace empties the field.
class DBGridLookupDelegate : public DBGridDelegate {
    Q_OBJECT
public:
    DBGridLookupDelegate(dataset::DataSource *lookupSource, const QString &keyField, const QStringList &listFields,
                         QObject *parent = nullptr);

    dataset::DataSource *lookupSource() const { return m_source; }
    const QString &keyField() const { return m_keyField; }
    const QStringList &listFields() const { return m_listFields; }
    bool allowEmpty() const { return m_allowEmpty; }
    void setAllowEmpty(bool allow) { m_allowEmpty = allow; }
    int dropDownRows() const { return m_rows; }
    void setDropDownRows(int rows) { m_rows = rows; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;

protected:
    void showValue(QWidget *editor, const QModelIndex &index) const override;
    bool editorValue(QWidget *editor, QVariant &value) const override;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void typeInto(QComboBox *combo, const QString &text) const;

    dataset::DataSource *m_source;
    QString m_keyField;
    QStringList m_listFields;
    bool m_allowEmpty = false;
    int m_rows = 12;
};

} // namespace widgets
