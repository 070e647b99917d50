#pragma once

#include <QFrame>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QGridLayout;
class QGroupBox;
class QLabel;

namespace dataset {
class DataSource;
}

namespace widgets {
class DBCheckBox;
class DBComboBox;
class DBDateEdit;
class DBEdit;
} // namespace widgets

// The part every batch-origin frame shares: the group box "Properties" with
// the batch's controls in rows of label and control, the "Media" list that
// every origin has, and the binding of every control to the batch dataset.
// A derived frame adds its rows in its constructor; the batch window binds
// the frame once it has created it (BindBatch).
class TFrame_PlantSourceDetailOrigin : public QFrame {
    Q_OBJECT
public:
    QGroupBox *GroupBox_Properties = nullptr;
    widgets::DBComboBox *DBComboBox_Media = nullptr;

    // Binds every control to its field of the batch dataset and fills the
    // pick lists from their sections of the application fields.
    void BindBatch(dataset::DataSource *batches);
    // The controls that depend on a check box follow the current batch.
    virtual void FollowCurrentBatch() {}

    // The entries of a section of the application fields.
    static QStringList SectionItems(const QString &section);

    // The label that names the temperature, when the frame has one.
    virtual QLabel *TemperatureLabel() const { return nullptr; }

protected:
    explicit TFrame_PlantSourceDetailOrigin(QWidget *parent);

    // Controls bound to a field of the batch when the frame is bound; each
    // goes into the Properties box at (row, column) of its grid.
    widgets::DBCheckBox *AddFlag(const QString &name, const QString &text, const QString &field, int row, int column);
    widgets::DBComboBox *AddList(const QString &name, const QString &field, const QString &section, int row,
                                 int column);
    // `mask` names a mask that lives as long as the program (ApplicationGlobal).
    widgets::DBEdit *AddEdit(const QString &name, const QString &field, const QString &mask, int row, int column);
    widgets::DBDateEdit *AddDate(const QString &name, const QString &field, int row, int column);
    QLabel *AddLabel(const QString &name, const QString &text, QWidget *buddy, int row, int column);
    // The Media row every origin has.
    void AddMedia(int row);
    // The first row of cuttings and seed: Bottom Heat, and its "Temp."
    // label and edit.
    void AddBottomHeat(widgets::DBCheckBox *&box, QLabel *&label, widgets::DBEdit *&edit);
    QGridLayout *PropertiesGrid() const { return m_grid; }
    // The batch's flag field holds "1".
    bool FlagSet(const QString &field) const;
    // The controls named follow the check box: enabled exactly while its
    // field holds "1".
    void Follow(const QString &flagField, std::initializer_list<QWidget *> controls) const;

private:
    QGridLayout *m_grid = nullptr;
    dataset::DataSource *m_batches = nullptr;
    std::vector<std::function<void(dataset::DataSource *)>> m_bindings;
};
