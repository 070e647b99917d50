#pragma once

#include <QString>

// The texts of the inventory: its rows, the class summary and their windows.
namespace InventoryStrings {

// Captions of the inventory rows.
inline QString CaptionSourceId() { return QStringLiteral("Source Id"); }
inline QString CaptionBatchId() { return QStringLiteral("Batch Id"); }
inline QString CaptionCount() { return QStringLiteral("Count"); }
inline QString CaptionSize() { return QStringLiteral("Size"); }
inline QString CaptionDatePlanted() { return QStringLiteral("Date Planted"); }
inline QString CaptionLocation() { return QStringLiteral("Location"); }
// Captions of the class summary.
inline QString CaptionExpand() { return QStringLiteral(" "); }
inline QString CaptionSourceRegion() { return QStringLiteral("Source Region"); }
inline QString CaptionGrade() { return QStringLiteral("Grade"); }
inline QString CaptionAge() { return QStringLiteral("Age"); }

// Questions and refusals.
inline QString DeleteInventory() { return QStringLiteral("Delete Inventory?"); }
inline QString NavigateWithoutPosting()
{
    return QStringLiteral("Do you want to navigate to other Inventory without posting?");
}
inline QString PromoteRecordsExist()
{
    return QStringLiteral("Plant Inventory cannot be deleted because \"Promote\" records are based on it.");
}
// A row counts plants: never fewer than none.
inline QString CountNegative() { return QStringLiteral("Count cannot be negative."); }
// %1 the caption ("Date Planted").
inline QString DateOutOfRange() { return QStringLiteral("%1 must lie between the years 1 and 9999."); }

// Trace lines of the summary fill.
inline QString SummaryFound() { return QStringLiteral("------- FOUND "); }
inline QString SummaryNotFound() { return QStringLiteral("------- NOT   FOUND "); }

// The window.
inline QString FormPlantInventoryName() { return QStringLiteral("Form_PlantInventory"); }
inline QString PlantInventoryCaption() { return QStringLiteral("Plant Inventory"); }
inline QString CaptionJoin() { return QStringLiteral(" - "); }
inline QString BoxInventory() { return QStringLiteral("Inventory"); }
inline QString PromoteCaption() { return QStringLiteral("&Promote"); }
inline QString PromoteHint() { return QStringLiteral("Promote inventory to next size"); }
inline QString ShrinkCaption() { return QStringLiteral("&Shrink"); }
inline QString ShrinkHint() { return QStringLiteral("Adjust inventory for any sort of shrinkage"); }
inline QString SourceKeyHint() { return QStringLiteral("Source Identification Lookup - type here to search"); }
inline QString SourceDetailKeyHint() { return QStringLiteral("Batch Identification Lookup - type here to search"); }
inline QString DatePlantHint() { return QStringLiteral("Planted Date Lookup - type here to search"); }
inline QString LocationHint() { return QStringLiteral("Plant Location Lookup - type here to search"); }
inline QString CountHint() { return QStringLiteral("Plant Count Lookup - type here to search"); }
inline QString ExpandHint() { return QStringLiteral("Show the inventory rows of this class"); }
// %1 the window ("Promote").
inline QString WindowNotAvailable() { return QStringLiteral("The %1 window is not part of the program yet."); }
inline QString PromoteWindow() { return QStringLiteral("Promote"); }
inline QString ShrinkWindow() { return QStringLiteral("Shrink"); }

// The common status frame of the promotion and shrinkage windows.
inline QString BoxStatus() { return QStringLiteral("Status"); }
inline QString LabelSourceId() { return QStringLiteral("Source Id."); }
inline QString LabelBatchId() { return QStringLiteral("Batch Id."); }
inline QString LabelPlantDate() { return QStringLiteral("Plant Date"); }
inline QString LabelLocation() { return QStringLiteral("Location"); }
inline QString LabelCount() { return QStringLiteral("Count"); }
inline QString LabelSize() { return QStringLiteral("Size"); }
inline QString LabelSourceRegion() { return QStringLiteral("Source Region"); }
inline QString LabelGrade() { return QStringLiteral("Grade"); }
inline QString LabelAge() { return QStringLiteral("Age"); }
inline QString LabelReturnToInventory() { return QStringLiteral("Return to Inventory"); }

} // namespace InventoryStrings
