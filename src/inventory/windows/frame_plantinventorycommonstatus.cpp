/*
 * Shows one inventory row as labelled, read-only texts and, when there is one, the count still to
 * be given back to it. The constructor lays out the boxes, PopulateFields copies the current row
 * into them, and EnableReturnToInventory asks a callback for the pending count. That callback is
 * shared by every instance of the frame. Nothing here follows the data by itself, so the owner has
 * to call both methods again when the row changes.
 */
#include "inventory/windows/frame_plantinventorycommonstatus.h"

#include "diagnostics/traceroutine.h"
#include "inventory/datamodule_plantinventory.h"
#include "inventory/inventorystrings.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/field.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// A static inside a function is constructed at first use, so the callback can be installed at any
// time during start-up. Returning a reference lets the setter replace it and the reader see the
// replacement.
TFrame_PlantInventoryCommonStatus::ReApplyCount &InstalledReApplyCount()
{
    static TFrame_PlantInventoryCommonStatus::ReApplyCount count;
    return count;
}

// Money green, as the count to give back is shown.
const QColor MoneyGreen(0xC0, 0xDC, 0xC0);

} // namespace

TFrame_PlantInventoryCommonStatus::TFrame_PlantInventoryCommonStatus(QWidget *parent)
    : QGroupBox(InventoryStrings::BoxStatus(), parent)
{
    setObjectName(QStringLiteral("TFrame_PlantInventoryCommonStatus1"));
    auto *grid = new QGridLayout(this);
    // Builds one caption and box pair. Each logical column takes two grid columns, so column 2
    // puts its caption in grid column 4 and its box in 5. Both widgets are returned, though only
    // the last caller needs the caption.
    const auto box = [this, grid](const QString &name, const QString &label, int row, int column,
                                  const QColor &ground) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setReadOnly(true);
        // The palette is changed as a copy and set back, so only this box gets the ground colour;
        // Base is the role a line edit paints its background with.
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, ground);
        edit->setPalette(palette);
        auto *caption = new QLabel(label, this);
        caption->setBuddy(edit);
        grid->addWidget(caption, row, column * 2);
        grid->addWidget(edit, row, column * 2 + 1);
        return std::pair{caption, edit};
    };
    const QColor face = QApplication::palette().color(QPalette::Button);
    wwDBEdit_SourceId = box(QStringLiteral("wwDBEdit_SourceId"), InventoryStrings::LabelSourceId(), 0, 0, face).second;
    wwDBEdit_BatchId = box(QStringLiteral("wwDBEdit_BatchId"), InventoryStrings::LabelBatchId(), 0, 1, face).second;
    wwDBEdit_Date = box(QStringLiteral("wwDBEdit_Date"), InventoryStrings::LabelPlantDate(), 0, 2, face).second;
    wwDBEdit_Location = box(QStringLiteral("wwDBEdit_Location"), InventoryStrings::LabelLocation(), 1, 0, face).second;
    wwDBEdit_Count = box(QStringLiteral("wwDBEdit_Count"), InventoryStrings::LabelCount(), 1, 1, face).second;
    wwDBEdit_Container = box(QStringLiteral("wwDBEdit_Container"), InventoryStrings::LabelSize(), 1, 2, face).second;
    wwDBEdit_SourceRegion =
        box(QStringLiteral("wwDBEdit_SourceRegion"), InventoryStrings::LabelSourceRegion(), 2, 0, face).second;
    wwDBEdit_Grade = box(QStringLiteral("wwDBEdit_Grade"), InventoryStrings::LabelGrade(), 2, 1, face).second;
    wwDBEdit_Age = box(QStringLiteral("wwDBEdit_Age"), InventoryStrings::LabelAge(), 2, 2, face).second;
    const auto [label, back] =
        box(QStringLiteral("wwDBEdit_ReturnToInventory"), InventoryStrings::LabelReturnToInventory(), 3, 0, MoneyGreen);
    Label_ReturnToInventory = label;
    Label_ReturnToInventory->setObjectName(QStringLiteral("Label_ReturnToInventory"));
    wwDBEdit_ReturnToInventory = back;
    // Both stay hidden until EnableReturnToInventory finds a count; the caption is hidden too, or
    // it would stand alone beside an empty cell.
    Label_ReturnToInventory->setVisible(false);
    wwDBEdit_ReturnToInventory->setVisible(false);
}

void TFrame_PlantInventoryCommonStatus::SetReApplyCount(ReApplyCount count)
{
    // Replaces what was installed before, for frames that already exist as well. An empty function
    // uninstalls it.
    InstalledReApplyCount() = std::move(count);
}

void TFrame_PlantInventoryCommonStatus::PopulateFields()
{
    diagnostics::TraceRoutine t(QStringLiteral("TFrame_PlantInventoryCommonStatus.PopulateFields"));
    // Without the inventory module the boxes keep their former texts.
    if (!DataModule_PLANTINVENTORY)
        return;
    const dataset::ClientDataSet &ds = DataModule_PLANTINVENTORY->ClientDataSet_PlantInventory;
    const auto text = [&ds](const char *field) { return ds.fieldByName(QLatin1String(field))->asString(); };
    wwDBEdit_SourceId->setText(text("plant_src_key"));
    wwDBEdit_BatchId->setText(text("plant_src_det_key"));
    // The date as the grids show it, in the program's short date format.
    wwDBEdit_Date->setText(ds.fieldByName(QStringLiteral("plant_inv_date_plant"))->displayText());
    wwDBEdit_Location->setText(text("plant_inv_location"));
    wwDBEdit_Count->setText(text("plant_inv_count"));
    wwDBEdit_Container->setText(text("plant_inv_size"));
    wwDBEdit_SourceRegion->setText(text("plant_inv_source_region"));
    wwDBEdit_Grade->setText(text("plant_inv_grade"));
    wwDBEdit_Age->setText(text("plant_inv_age"));
}

void TFrame_PlantInventoryCommonStatus::EnableReturnToInventory()
{
    diagnostics::TraceRoutine t(QStringLiteral("TFrame_PlantInventoryCommonStatus.EnableReturnToInventory"));
    int pending = 0;
    // An empty std::function would throw when called, so it is tested together with the module; if
    // either is missing, pending stays 0 and the box is hidden.
    if (const ReApplyCount &count = InstalledReApplyCount(); count && DataModule_PLANTINVENTORY) {
        const dataset::ClientDataSet &ds = DataModule_PLANTINVENTORY->ClientDataSet_PlantInventory;
        const auto key = [&ds](const char *field) { return ds.fieldByName(QLatin1String(field))->asInteger(); };
        // Four plain integers: the order must be plant, inventory row, source, batch, because the
        // compiler would accept them swapped.
        pending = count(key("plant_key"), key("plant_inv_key"), key("plant_src_key"), key("plant_src_det_key"));
    }
    wwDBEdit_ReturnToInventory->setText(QString::number(pending));
    // The test is for a difference from zero, so a count of 12 shows the pair and 0 hides it. The
    // text is set in both cases, so no old number reappears later.
    Label_ReturnToInventory->setVisible(pending != 0);
    wwDBEdit_ReturnToInventory->setVisible(pending != 0);
}
