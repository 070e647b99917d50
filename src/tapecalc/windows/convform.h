#pragma once

#include "tapecalc/conversion.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TConvertList;

// "Convert options": a tree of categories and their units to convert from,
// the units of that category to convert to, what the conversion does, and
// OK (make it the Convert button's conversion), Apply (convert once now),
// Invert and Cancel. Modeless; keeps its placement in the settings file.
class TConvForm : public QDialog {
    Q_OBJECT
public:
    explicit TConvForm(QWidget *parent = nullptr);
    ~TConvForm() override;

    // Fills the tree and the list and selects the current units (names
    // compared without regard to case).
    void Setup(const TConvertList &list, const QString &category, const QString &toUnit, const QString &fromUnit);
    // The chosen conversion; valid only while HasConversion().
    TConversion GetConversion() const;
    bool HasConversion() const;
    void InvertUnits();

    QTreeWidget *FromTree() const { return m_from; }
    QListWidget *ToList() const { return m_to; }
    QString FromToText() const;
    QString FactorText() const;

signals:
    void ConversionChosen(const TConversion &conversion);
    void ConversionApplied(const TConversion &conversion);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    void FromChanged();
    void ToChanged();
    int CategoryOf(const QTreeWidgetItem *item) const;
    void SavePlacement();

    const TConvertList *m_list = nullptr;
    QTreeWidget *m_from;
    QListWidget *m_to;
    QLabel *m_fromTo;
    QLabel *m_factor;
    QPushButton *m_ok;
    QPushButton *m_apply;
    QPushButton *m_invert;
    int m_listCategory = -1;
    bool m_placementSaved = false;
};
