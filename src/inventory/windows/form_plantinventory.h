#pragma once

#include "data/windows/entityform.h"
#include "inventory/iinventorywindow.h"
#include "inventory/windows/form_plantinventory_instance.h"

#include <QString>
#include <functional>
#include <memory>

class QToolButton;

// The inventory of one plant: the class summary (one row per item class
// with its total count) and, under the expand button of the current class,
// that class's rows (batch, date planted, location, count) with a search
// box under each column. Rows are not entered here: graduation, promotion
// and shrinkage change them, and the detail grid only shows them. Promote
// and Shrink act on the current row while the detail is expanded.
//
// One sort state serves both grids: a title click on the column already
// sorted reverses the direction, on another column keeps it.
class TForm_PlantInventory : public TEntityForm, public IInventoryWindow {
    Q_OBJECT
public:
    // The window owned by `owner` for the plant module's current plant,
    // named `plantName` in the caption.
    TForm_PlantInventory(QWidget *owner, const QString &plantName);
    ~TForm_PlantInventory() override;

    static std::unique_ptr<TForm_PlantInventory> CreateWithExtraParms(QWidget *owner, const QString &plantName);
    // Creates the window, shows it modally with Form_PlantInventory pointing
    // at it and releases it afterwards, also when it fails.
    static void Execute(QWidget *owner, const QString &plantName);
    // Makes the plant window's Inventory button open this window.
    static void RegisterWithPlantWindow();

    // What Promote and Shrink open, given this window as owner and the
    // plant's name; their folders register them. Not registered: the button
    // says the window is not there yet.
    using InventoryWindowOpener = std::function<void(QWidget *owner, const QString &plantName)>;
    static void RegisterPromoteOpener(InventoryWindowOpener opener);
    static void RegisterShrinkOpener(InventoryWindowOpener opener);

    const QString &PlantName() const { return m_plantName; }
    // The sort state both grids share: the column in capitals and 1 or -1.
    const QString &InventorySortColumn() const { return m_sortColumn; }
    int InventorySortDirection() const { return m_sortDirection; }

    QGroupBox *GroupBox_Inventory = nullptr;
    widgets::DBGrid *wwDBGrid_MasterInventory = nullptr;
    widgets::DBGrid *wwDBGrid_Inventory = nullptr;
    QToolButton *wwExpandButton_Detail = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_SourceKey = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_SourceDetailKey = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_DatePlant = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_Location = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_Count = nullptr;
    QPushButton *BitBtn_Promote = nullptr;
    QPushButton *BitBtn_Shrink = nullptr;
    QPushButton *HelpBtn = nullptr;
    QPushButton *CloseBtn = nullptr;

    // Handlers, traced as "TForm_PlantInventory.<name>".
    void BitBtn_PromoteClick();
    void BitBtn_ShrinkClick();
    void wwDBGrid_MasterInventoryTitleButtonClick(dataset::Field &field);
    void wwDBGrid_MasterInventoryCalcTitleImage();
    void wwDBGrid_InventoryTitleButtonClick(dataset::Field &field);
    void wwDBGrid_InventoryCalcTitleImage();
    void wwDBGrid_InventoryDblClick() {}
    void wwExpandButton_DetailAfterExpand();
    void wwExpandButton_DetailAfterCollapse();
    void NotePad1Click();
    void Calendar1Click();

    // ---- IInventoryWindow
    void EnableInventoryButtons(bool enabled) override;
    bool DetailExpanded() const override;
    void ExpandDetail() override;

    // ---- IEntityWindow
    void FormButtonEvaluation() override;

protected:
    void OpenDataSets() override;
    void CloseDataSets() override;
    void DataSourceAssignment() override;
    void FormPositioning() override;
    void FormActivate() override;
    void FormResize() override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
    void LayoutInventoryBox();
    void PlaceExpandButton();
    // The shared sort state after a title click on `field`, and the index it
    // names selected on `dataSet` when it has one.
    void SortByTitle(dataset::ClientDataSet &dataSet, const dataset::Field &field);
    void OpenInventoryWindow(const InventoryWindowOpener &opener, const QString &window);

    QString m_plantName;
    QString m_sortColumn;
    int m_sortDirection = 1;
    bool m_layingOut = false;
};
