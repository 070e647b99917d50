#pragma once

#include "orders/iorderdetailwindow.h"

#include <QFrame>
#include <QVector>
#include <functional>

class QGridLayout;

namespace dataset {
class DataSource;
}
namespace widgets {
class DBComboBox;
}

// The description of an order line taken apart: one row per part (the
// plant's name, then its class), each a drop-down bound to the line. It
// drops down under the line's description cell and is gone with the next
// click elsewhere.
class TOrderDescriptionInspector : public QFrame {
    Q_OBJECT
public:
    explicit TOrderDescriptionInspector(QWidget *parent);

    // The rows for the current line; `plantNames` fills the name row.
    void SetRows(const QVector<OrderDescriptionRow> &rows, dataset::DataSource *line, const QStringList &plantNames);
    // Drops down with its top left corner at `at` (global).
    void Expand(const QPoint &at);

    widgets::DBComboBox *Editor(const QString &caption) const;

    std::function<void()> onValueChanged;   // a part was changed by the user
    std::function<void()> onCollapsed;      // closed, every change written

protected:
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    QGridLayout *m_layout;
    QVector<QPair<QString, widgets::DBComboBox *>> m_editors;
};
