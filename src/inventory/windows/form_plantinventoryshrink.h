#pragma once

#include "inventory/windows/form_plantinventoryapply.h"

#include <memory>

class TForm_PlantInventoryShrink;
// The shrinkage window while it is shown; nullptr otherwise.
extern TForm_PlantInventoryShrink *Form_PlantInventoryShrink;

// Shrinkage of the inventory window's current row: the row's status (with
// what deleted adjustments give back) above its adjustments, entered in the
// list, with the count and amount sums in the footer. Fully applied
// adjustments show on money green. Apply refuses what would leave the row
// below zero, asks with the counts, applies every change as one unit of
// work and closes the window.
class TForm_PlantInventoryShrink : public TForm_PlantInventoryApply {
    Q_OBJECT
public:
    TForm_PlantInventoryShrink(QWidget *owner, const QString &plantName);
    ~TForm_PlantInventoryShrink() override;

    static std::unique_ptr<TForm_PlantInventoryShrink> CreateWithExtraParms(QWidget *owner, const QString &plantName);
    // Creates the window, shows it modally with Form_PlantInventoryShrink
    // pointing at it and releases it afterwards, also when it fails.
    static void Execute(QWidget *owner, const QString &plantName);
    // Makes the inventory window's Shrink button open this window, and the
    // status frame show the count to give back.
    static void RegisterWithInventoryWindow();

    widgets::DBGrid *&wwDBGrid_Shrink = wwDBGrid;
    widgets::DBSearchEdit *wwIncrementalSearch_Reason = nullptr;

    // Handlers, traced as "TForm_PlantInventoryShrink.<name>".
    void BitBtn_ApplyClick() override;
    void wwDBGrid_ShrinkTitleButtonClick(dataset::Field &field);
    void wwDBGrid_ShrinkCalcCellColors(int row, const dataset::Field &field, QColor &foreground, QColor &background);

    // ---- IEntityWindow
    void FormButtonEvaluation() override;

protected:
    void FormActivate() override;
};
