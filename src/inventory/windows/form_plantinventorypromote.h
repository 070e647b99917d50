#pragma once

#include "inventory/windows/form_plantinventoryapply.h"

#include <memory>

class TForm_PlantInventoryPromote;
// The promotion window while it is shown; nullptr otherwise.
extern TForm_PlantInventoryPromote *Form_PlantInventoryPromote;

// Promotion of the inventory window's current row: the row's status above
// the classes of its batch, entered in the list (size and location through
// drop-downs) with their total in the count column's footer. Apply refuses
// a total above the row's count, asks with both, moves the plants into
// their classes as one unit of work and closes the window.
class TForm_PlantInventoryPromote : public TForm_PlantInventoryApply {
    Q_OBJECT
public:
    TForm_PlantInventoryPromote(QWidget *owner, const QString &plantName);
    ~TForm_PlantInventoryPromote() override;

    static std::unique_ptr<TForm_PlantInventoryPromote> CreateWithExtraParms(QWidget *owner,
                                                                            const QString &plantName);
    // Creates the window, shows it modally with Form_PlantInventoryPromote
    // pointing at it and releases it afterwards, also when it fails.
    static void Execute(QWidget *owner, const QString &plantName);
    // Makes the inventory window's Promote button open this window.
    static void RegisterWithInventoryWindow();

    widgets::DBGrid *&wwDBGrid_Promote = wwDBGrid;
    widgets::DBSearchEdit *wwIncrementalSearch_Count = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_Size = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_Grade = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_Age = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_DatePlant = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_Location = nullptr;
    widgets::DBGridPickListDelegate *wwDBComboBox_ProductLocation = nullptr;
    widgets::DBGridPickListDelegate *wwDBComboBox_ProductContainer = nullptr;

    // Handlers, traced as "TForm_PlantInventoryPromote.<name>".
    void BitBtn_ApplyClick() override;
    void wwDBGrid_PromoteTitleButtonClick(dataset::Field &field);

    // ---- IEntityWindow
    void FormButtonEvaluation() override;

protected:
    void OpenDataSets() override;
    void DataSourceAssignment() override;
    void FormActivate() override;
};
