#pragma once

#include "data/windows/entityform.h"
#include "inventory/iinventoryapplywindow.h"

class TFrame_PlantInventoryCommonStatus;

namespace widgets {
class DBGridFooter;
class DBGridPickListDelegate;
} // namespace widgets

// What the promotion and shrinkage windows share: the inventory row's
// status frame at the top, the "Class" box with the list grid (edited in
// place, with a footer and the search boxes under it), Apply beside the
// navigator, and the window's fixed width. Each window names its module,
// columns and texts in its declaration and acts on Apply itself.
class TForm_PlantInventoryApply : public TEntityForm, public IInventoryApplyWindow {
    Q_OBJECT
public:
    TFrame_PlantInventoryCommonStatus *TFrame_PlantInventoryCommonStatus1 = nullptr;
    QGroupBox *GroupBox_Class = nullptr;
    widgets::DBGridFooter *GridFooter = nullptr;
    QPushButton *BitBtn_Apply = nullptr;
    QPushButton *HelpBtn = nullptr;
    QPushButton *CloseBtn = nullptr;

    virtual void BitBtn_ApplyClick() = 0;
    // After a refused Apply: the status box shows the inventory row as the
    // store holds it now (another desk may have changed its count), then the
    // reason is told.
    void ShowApplyRefused(const QString &message);
    void NotePad1Click();
    void Calendar1Click();

    // ---- IInventoryApplyWindow
    void EnableApply(bool enabled) override;
    void ShowFooter(const QString &fieldName, const QString &text) override;
    void RefreshReturnToInventory() override;

    // ---- IEntityWindow
    void FocusField(const QString &fieldName) override;

protected:
    // `plantName` follows the caption after " - "; `applyHint` is Apply's
    // hint. The derived constructor calls FormCreate() last.
    TForm_PlantInventoryApply(TTableModule &module, EntityFormDeclaration declaration, const QString &plantName,
                              const QString &applyHint, QWidget *owner);

    // A drop-down list of the application-field section for a grid column.
    widgets::DBGridPickListDelegate *NewPickList(const QString &name, const QString &section);

    void FormPositioning() override;
    void FormResize() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Grid, footer and search boxes in the class box.
    void LayoutClassBox();
};
