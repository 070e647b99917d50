#pragma once

#include <QStyledItemDelegate>

// A grid column whose text field shows as a check box: checked when the
// field holds `checkedValue`. A click on the cell, or Space on it, writes
// the other value through the grid's model (which puts the dataset into
// edit when it may); a cell the model does not let edit stays as it is.
class TCheckBoxColumnDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TCheckBoxColumnDelegate(QString checkedValue, QString uncheckedValue, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    bool isChecked(const QModelIndex &index) const;

private:
    QRect checkRect(const QStyleOptionViewItem &option) const;

    QString m_checked;
    QString m_unchecked;
};
