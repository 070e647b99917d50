#pragma once

#include "data/windows/entityform.h"
#include "plants/iplantwindow.h"
#include "plants/windows/form_plant_instance.h"

#include <QString>
#include <functional>

class QGroupBox;
class TUserFieldModule;

namespace widgets {
class DBComboBox;
class DBRichEdit;
} // namespace widgets

// The plant catalogue: the plants by latin name with an incremental search
// and, for the current plant, its common names, price category, user-defined
// fields, properties and notes. From it the user reaches the plant's
// sources, inventory and prices, and the search by common name.
//
// The latin name is typed into the list itself. Common names are edited in
// the Common Name grid (Add and Delete act on it); any change there makes
// the plant pending, and the names reach the table when the plant is posted.
// The user-field and property grids work the same way through their
// modules' copies.
class TForm_Plant : public TEntityForm, public IPlantWindow {
    Q_OBJECT
public:
    explicit TForm_Plant(QWidget *parent = nullptr);
    ~TForm_Plant() override;

    // Creates the window, shows it modally with Form_Plant pointing at it and
    // releases it afterwards, also when it fails.
    static void Execute(QWidget *owner);

    // What the Source, Inventory and Price buttons open: the windows of the
    // plant's sources, inventory and prices, given the current plant's latin
    // name and price category. Their folders register them at start-up; a
    // button whose window is not registered says so.
    using PlantWindowOpener = std::function<void(QWidget *owner, const QString &latinName,
                                                 const QString &priceCategory)>;
    static void RegisterSourceOpener(PlantWindowOpener opener);
    static void RegisterInventoryOpener(PlantWindowOpener opener);
    static void RegisterPriceOpener(PlantWindowOpener opener);

    // The controls besides the entity window's (the list's box is the
    // "Botanical Name" box with wwDBGrid_Plant).
    QGroupBox *GroupBox_CommonName = nullptr;
    QGroupBox *GroupBox_PriceCategory = nullptr;
    QGroupBox *GroupBox_UserDefinedFields = nullptr;
    QGroupBox *GroupBox_Properties = nullptr;
    QGroupBox *GroupBox_Notes = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_BotanicalName = nullptr;
    widgets::DBGrid *wwDBGrid_PlantCommonName = nullptr;
    QPushButton *BitBtn_CommonNameSearch = nullptr;
    QPushButton *BitBtn_Add = nullptr;
    QPushButton *BitBtn_Delete = nullptr;
    widgets::DBComboBox *wwDBComboBox_PriceCategory = nullptr;
    widgets::DBGrid *wwDBGrid_PlantUserFields = nullptr;
    widgets::DBGrid *wwDBGrid_PlantProperties = nullptr;
    widgets::DBRichEdit *wwDBRichEdit_Note = nullptr;
    QPushButton *BitBtn_Source = nullptr;
    QPushButton *BitBtn_Inventory = nullptr;
    QPushButton *BitBtn_Price = nullptr;

    // Handlers, traced as "TForm_Plant.<name>".
    void BitBtn_SourceClick();
    void BitBtn_InventoryClick();
    void BitBtn_PriceClick();
    void BitBtn_CommonNameSearchClick();
    void BitBtn_AddClick();
    void BitBtn_DeleteClick();
    // Moves the plant list to SelectedPlantKey.
    void LocatePlantMaster();

    // ---- IPlantWindow
    void EnablePlantButtons(bool source, bool inventory, bool price) override;
    void ShowPlantCaption(const QString &caption) override;
    void EnableCommonNameDelete(bool enabled) override;

    // ---- IEntityWindow: the common-name Search button goes with the
    // search box; the latin name and the common names are edited in grids.
    void SetSearchBoxesEnabled(bool enabled) override;
    void FocusField(const QString &fieldName) override;
    void FormButtonEvaluation() override;

protected:
    void OpenDataSets() override;
    void DataSourceAssignment() override;
    void FormPositioning() override;
    void FormActivate() override;
    void BindEditFields() override;
    void FormResize() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
    void LayoutBox(QGroupBox *box);
    void OpenPlantWindow(const PlantWindowOpener &opener, const QString &caption);
    static TUserFieldModule *UserFields();
    static TUserFieldModule *Properties();
};
