#pragma once

#include "inventory/datamodule_plantcountremain.h"

#include <QDialog>
#include <QString>
#include <memory>

class QGroupBox;
class QPushButton;
class TqdxStatus;

namespace dataset {
class Field;
}
namespace widgets {
class DBGrid;
class DBSearchBar;
class DBSearchEdit;
} // namespace widgets

class TForm_OrderCountInformation;
// The count information window while it is shown; nullptr otherwise.
extern TForm_OrderCountInformation *Form_OrderCountInformation;

// What the order window gives for the line whose count's "..." was clicked:
// the line's own plant and class, the order on screen (its key, whose saved
// requests are not counted, and its plant lines as they stand).
struct CountInformationLine {
    int plantKey = 0;
    QString latinName;
    QString size;
    QString sourceRegion;
    QString grade;
    QString age;
    qint64 orderKeyToSkip = 0;
    OrderOnScreenCounts order;
};

// The read-only, modal count information of an order line's plant: per
// class the plants in inventory, requested and remaining, the line's own
// class on money green, a remaining count below zero in red. Title clicks
// sort (again: the other way). The grade and age columns and their search
// boxes show only when a class has one.
class TForm_OrderCountInformation : public QDialog {
    Q_OBJECT
public:
    TForm_OrderCountInformation(QWidget *owner, const CountInformationLine &line);
    ~TForm_OrderCountInformation() override;

    static std::unique_ptr<TForm_OrderCountInformation> CreateWithExtraParms(QWidget *owner,
                                                                            const CountInformationLine &line);
    // The order window's entry point: creates the window for the line,
    // shows it modally with Form_OrderCountInformation pointing at it and
    // releases it afterwards, also when it fails.
    static void Execute(QWidget *owner, const CountInformationLine &line);

    QGroupBox *GroupBox_Inventory = nullptr;
    widgets::DBGrid *wwDBGrid_Inventory = nullptr;
    widgets::DBSearchBar *SearchBar = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_Size = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_SourceRegion = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_Grade = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_Age = nullptr;
    TqdxStatus *qdxStatus1 = nullptr;
    QPushButton *HelpBtn = nullptr;
    QPushButton *BitBtn_ClearDebugWindow = nullptr;
    QPushButton *CloseBtn = nullptr;
    // The name every window's Close button has.
    QPushButton *&BitBtn_Close = CloseBtn;

    // The sort state: the field in capitals and 1 or -1.
    const QString &SortField() const { return m_sortField; }
    int SortDirection() const { return m_sortDirection; }

    // Handlers, traced as "TForm_OrderCountInformation.<name>".
    void wwDBGrid_InventoryTitleButtonClick(dataset::Field &field);
    void SetIndx(const QString &fieldInCapitals);
    void FormPositioning();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void BuildControls();
    void CalcTitleImages();
    void CalcCellColors(int row, const dataset::Field &field, QColor &foreground, QColor &background);

    CountInformationLine m_line;
    bool m_gradesShown = false;
    bool m_agesShown = false;
    QString m_sortField;
    int m_sortDirection = 1;
    bool m_created = false;
    bool m_activated = false;
    int m_savedScreenCode = 0;
};
