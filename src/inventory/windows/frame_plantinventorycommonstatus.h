#pragma once

#include <QGroupBox>
#include <functional>

class QLabel;
class QLineEdit;

// The "Status" box at the top of the promotion and shrinkage windows: the
// current inventory row's batch, date planted, location, count and class
// as texts, and, when deleted shrink adjustments wait to be given back,
// that count. The boxes are not bound to the data: they keep what
// PopulateFields put there.
class TFrame_PlantInventoryCommonStatus : public QGroupBox {
    Q_OBJECT
public:
    explicit TFrame_PlantInventoryCommonStatus(QWidget *parent = nullptr);

    // The count still to be given back to the inventory row with these
    // keys (plant, inventory row, source, batch); the shrinkage folder
    // installs it. None installed: nothing waits.
    using ReApplyCount = std::function<int(int plantKey, int inventoryKey, int sourceKey, int batchKey)>;
    static void SetReApplyCount(ReApplyCount count);

    // Copies the current inventory row into the nine boxes.
    void PopulateFields();
    // Shows Return to Inventory with the pending count, or hides it at 0.
    void EnableReturnToInventory();

    QLineEdit *wwDBEdit_SourceId = nullptr;
    QLineEdit *wwDBEdit_BatchId = nullptr;
    QLineEdit *wwDBEdit_Date = nullptr;
    QLineEdit *wwDBEdit_Location = nullptr;
    QLineEdit *wwDBEdit_Count = nullptr;
    QLineEdit *wwDBEdit_Container = nullptr;
    QLineEdit *wwDBEdit_SourceRegion = nullptr;
    QLineEdit *wwDBEdit_Grade = nullptr;
    QLineEdit *wwDBEdit_Age = nullptr;
    QLabel *Label_ReturnToInventory = nullptr;
    QLineEdit *wwDBEdit_ReturnToInventory = nullptr;
};
