#pragma once

#include "data/windows/entityform.h"
#include "propagation/igraduatewindow.h"
#include "propagation/windows/form_plantsourcedetailgraduate_instance.h"

class QLabel;
class QLineEdit;

namespace widgets {
class DBGridFooter;
class DBGridPickListDelegate;
} // namespace widgets

// Graduation of one batch: the batch's header (read-only) above the list of
// its classes, which the user enters in the list itself (size and location
// through drop-downs) with the class total in the count column's footer.
// Apply asks with the grow count, the class total and the tray result, then
// moves every class into inventory and writes the batch's tray result as one
// unit of work, and closes the window.
class TForm_PlantSourceDetailGraduate : public TEntityForm, public IGraduateWindow {
    Q_OBJECT
public:
    explicit TForm_PlantSourceDetailGraduate(QWidget *owner = nullptr);
    ~TForm_PlantSourceDetailGraduate() override;

    // Opens the window, owned by `owner`, for the batch current in the batch
    // module (PopulateBatchHeader), shows it modally with
    // Form_PlantSourceDetailGraduate pointing at it and releases it
    // afterwards, also when it fails.
    static void Execute(QWidget *owner);

    // The caption (own caption, " - ", the plant's latin name and the origin
    // suffix of the source's kind) and the read-only header from the batch
    // module's current batch: id, grow location, date planted, the date-type
    // value (root date for a cutting, germination date for seed, "N/A"
    // otherwise, the label following), tray count and configuration, grow
    // count.
    void PopulateBatchHeader();

    QGroupBox *GroupBox_Batch = nullptr;
    QGroupBox *GroupBox_Class = nullptr;
    QLineEdit *wwDBEdit_BatchId = nullptr;
    QLineEdit *wwDBEdit_Location = nullptr;
    QLineEdit *wwDBEdit_DateStruck = nullptr;
    QLabel *oxLabel_Type = nullptr;
    QLineEdit *wwDBEdit_DateType = nullptr;
    QLineEdit *wwDBEdit_TrayCount = nullptr;
    QLineEdit *wwDBEdit_TrayConfiguration = nullptr;
    QLineEdit *wwDBEdit_GrowCount = nullptr;
    widgets::DBGrid *&wwDBGrid_Graduate = wwDBGrid;
    widgets::DBGridFooter *wwDBGrid_GraduateFooter = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_Count = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_Container = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_DatePlant = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_Location = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_DateReady = nullptr;
    widgets::DBGridPickListDelegate *wwDBComboBox_ProductLocation = nullptr;
    widgets::DBGridPickListDelegate *wwDBComboBox_ProductContainer = nullptr;
    QPushButton *BitBtn_Apply = nullptr;
    QPushButton *HelpBtn = nullptr;
    QPushButton *CloseBtn = nullptr;

    // Handlers, traced as "TForm_PlantSourceDetailGraduate.<name>".
    void BitBtn_ApplyClick();
    void wwDBGrid_GraduateTitleButtonClick(dataset::Field &field);
    void NotePad1Click();
    void Calendar1Click();

    // ---- IGraduateWindow
    void EnableApply(bool enabled) override;
    void ShowClassTotal(qint64 total) override;

    // ---- IEntityWindow
    void FocusField(const QString &fieldName) override;
    void FormButtonEvaluation() override;

protected:
    void OpenDataSets() override;
    void DataSourceAssignment() override;
    void FormPositioning() override;
    void FormActivate() override;
    void FormResize() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
    void BuildBatchBox();
    QLineEdit *AddBatchBox(const QString &name, const QString &label, int column, int row, int width,
                           QLabel **labelOut = nullptr);
    // Grid, footer and search boxes in the class box.
    void LayoutClassBox();
};
