/*
 * Supplies the wording of the inventory windows, their questions, refusals and trace lines as
 * inline functions, so that modules and windows share one text for one purpose. Each call returns
 * a ready QString and no state is kept. Texts with %1, %2 and so on are patterns whose caller must
 * fill in the values. Some texts are meant to be joined to others, and their blanks or line breaks
 * at the ends matter.
 */
#pragma once

#include <QString>

// The texts of the inventory: its rows, the class summary and their windows.
namespace InventoryStrings {

// Captions of the inventory rows.
inline QString CaptionSourceId() { return QStringLiteral("Source Id"); }
inline QString CaptionBatchId() { return QStringLiteral("Batch Id"); }
// The shrink module uses this both as a column title and as the name of the required count field,
// so a new wording changes both.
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
    // Has no placeholder and can be shown as it is.
    return QStringLiteral("Do you want to navigate to other Inventory without posting?");
}
inline QString PromoteRecordsExist()
{
    return QStringLiteral("Plant Inventory cannot be deleted because \"Promote\" records are based on it.");
}
// %1 the count waiting to be returned.
inline QString GiveBackPending()
{
    // The two literals are joined by the compiler into one text; the blank after "deleted" keeps
    // the words apart. The break before the last sentence puts the way out on its own line.
    return QStringLiteral("Plant Inventory cannot be deleted while %1 plants wait to be returned to it from deleted "
                          "shrinkage adjustments.\n\rApply them in the Shrink window first.");
}
// A row counts plants: never fewer than none.
inline QString CountNegative() { return QStringLiteral("Count cannot be negative."); }
// %1 the caption ("Date Planted").
inline QString DateOutOfRange() { return QStringLiteral("%1 must lie between the years 1 and 9999."); }

// Trace lines of the summary fill.
inline QString SummaryFound() { return QStringLiteral("------- FOUND "); }
// The wide gap between the words is part of the text; a search through the trace has to match it
// exactly.
inline QString SummaryNotFound() { return QStringLiteral("------- NOT   FOUND "); }

// The window.
inline QString FormPlantInventoryName() { return QStringLiteral("Form_PlantInventory"); }
inline QString PlantInventoryCaption() { return QStringLiteral("Plant Inventory"); }
// Carries its own blanks on both sides, so the parts it joins need none.
inline QString CaptionJoin() { return QStringLiteral(" - "); }
inline QString BoxInventory() { return QStringLiteral("Inventory"); }
// In a Qt button caption the ampersand is not shown; it makes the next letter the shortcut key,
// here P.
inline QString PromoteCaption() { return QStringLiteral("&Promote"); }
inline QString PromoteHint() { return QStringLiteral("Promote inventory to next size"); }
// The shortcut letter is S, so it does not clash with the P of the Promote caption.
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
// Has no ampersand, unlike PromoteCaption, because it is put into the middle of a sentence where
// the sign would be shown.
inline QString PromoteWindow() { return QStringLiteral("Promote"); }
inline QString ShrinkWindow() { return QStringLiteral("Shrink"); }

// The common status frame of the promotion and shrinkage windows.
inline QString BoxStatus() { return QStringLiteral("Status"); }
// The status frame's labels for the two ids end in a full stop, unlike the grid captions
// CaptionSourceId and CaptionBatchId, so the two sets cannot be exchanged without changing what is
// shown.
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

// ---- promotion
inline QString FormPromoteName() { return QStringLiteral("Form_PlantInventoryPromote"); }
inline QString PromoteWindowCaption() { return QStringLiteral("Plant Inventory Promote"); }
inline QString BoxClass() { return QStringLiteral("Class"); }
inline QString DeleteClass() { return QStringLiteral("Delete Class?"); }
inline QString NavigateClassWithoutPosting()
{
    return QStringLiteral("Do you want to navigate to another Class without posting?");
}
// The shrink module gives this as its message for a duplicate key: the same inventory row, date
// and reason entered twice.
inline QString DuplicateRecord() { return QStringLiteral("This is a duplicate of a previously entered record"); }
// Written to the trace as a heading; the shrink module writes the error's own message on the next
// line.
inline QString PostErrorLine() { return QStringLiteral("e.message ******************"); }
inline QString ClassBeforePlantDate() { return QStringLiteral("Date Planted must be later than Current Plant Date."); }
inline QString ClassCountTooLarge()
{
    // The limit includes equality: a class count equal to the growing count does not match this
    // refusal.
    return QStringLiteral("Class count cannot be greater than the currently growing count");
}
// %1 the current count, %2 the class total.
inline QString PromoteQuestion()
{
    // With 120 and 50 filled in, the second line reads "Current count is 120" and the third "Class
    // count is 50". The leading blanks indent both under the question.
    return QStringLiteral("Are you sure you want to apply this class in inventory?\n\r   Current count is %1\n\r"
                          "   Class count is %2");
}
// %1 the current count, %2 the count returned first, %3 the class total.
inline QString PromoteQuestionWithGiveBack()
{
    // The class total is %3 here but %2 in PromoteQuestion, because the returned count comes
    // between them. A caller that changes from one text to the other must change its list of
    // values as well.
    return QStringLiteral("Are you sure you want to apply this class in inventory?\n\r   Current count is %1\n\r"
                          "   Re-apply(add) count is: %2\n\r   Class count is %3");
}
inline QString NothingToPromote() { return QStringLiteral("There is no inventory row to work on."); }
// %1 the store's refusal.
inline QString NotPromoted() { return QStringLiteral("Nothing was promoted:\n\r%1"); }
// Ends in an equals sign, so the value can be added directly behind it.
inline QString PromoteTraceLine() { return QStringLiteral("    Promote="); }
inline QString MergeCountLine() { return QStringLiteral("    FieldByName(mstrc).AsInteger = "); }
// The caption is worded without naming the window; the hints differ, with PromoteApplyHint for a
// class and ShrinkApplyHint for the adjustments.
inline QString ApplyCaption() { return QStringLiteral("&Apply"); }
inline QString PromoteApplyHint() { return QStringLiteral("Apply class to inventory"); }
inline QString ProductLocationSection() { return QStringLiteral("ControlLocationProduct"); }
inline QString ProductSizeSection() { return QStringLiteral("PricePlantSize"); }
inline QString ClickedFieldLine() { return QStringLiteral("Clicked field = "); }
inline QString PromoteCountHint() { return QStringLiteral("Number of Plants Lookup - type here to search"); }
inline QString PromoteSizeHint() { return QStringLiteral("Size Lookup - type here to search"); }
inline QString PromoteGradeHint() { return QStringLiteral("Grade Lookup - type here to search"); }
inline QString PromoteAgeHint() { return QStringLiteral("Age Lookup - type here to search"); }
inline QString PromoteDatePlantHint() { return QStringLiteral("Date Planted Lookup - type here to search"); }
inline QString PromoteLocationHint() { return QStringLiteral("Location Lookup - type here to search"); }

// ---- shrinkage
inline QString FormShrinkName() { return QStringLiteral("Form_PlantInventoryShrink"); }
inline QString ShrinkWindowCaption() { return QStringLiteral("Plant Inventory Shrink"); }
// Like the reason, price and count captions, this is both a column title and the name the shrink
// module gives to a required field.
inline QString CaptionDate() { return QStringLiteral("Date"); }
inline QString CaptionReason() { return QStringLiteral("Reason"); }
inline QString CaptionPrice() { return QStringLiteral("Price"); }
// Heads a column that can be sorted, since its value is held in the row.
inline QString CaptionAmount() { return QStringLiteral("Amount"); }
// Heads a column calculated for display, which is left out of the sort columns.
inline QString CaptionAppliedCount() { return QStringLiteral("Applied Count"); }
// The shrink module passes this as its delete question; refusing it stops the delete before any
// count is given back.
inline QString DeleteAdjustment() { return QStringLiteral("Delete Adjustment?"); }
inline QString NavigateAdjustmentWithoutPosting()
{
    return QStringLiteral("Do you want to navigate to another adjustment without posting?");
}
// Raised by the shrink module's post check when the adjustment is dated before the row's plant
// date, with the focus moved to the date.
inline QString AdjustmentBeforePlantDate() { return QStringLiteral("Date must be later than Current Plant Date."); }
inline QString ShrinkLimit()
{
    // Refuses a single post, while ShrinkBelowZero refuses the whole Apply. Both rest on the same
    // sum, but the post check uses the new pending count of the adjustment being edited.
    return QStringLiteral("Attempting to add this record will make the shrinkage count more than the actual count.");
}
// %1 current, %2 re-apply, %3 shrinkage, %4 remaining.
inline QString ShrinkDetail()
{
    // The four values follow the sum made by RemainingAfterApply: current 100, re-apply 10 and
    // shrinkage 30 leave 80. They must be filled in this order, since each line names its own
    // part.
    return QStringLiteral("   Current count is: %1\n\r   Re-apply(add) count is: %2\n\r   Shrinkage(subtract) count is: "
                          "%3\n\r   Remaining count at completion of apply is: %4");
}
inline QString ShrinkBelowZero()
{
    // Ends in a line break, so anything added behind it starts on a new line. ApplyToInventory
    // raises it with nothing added.
    return QStringLiteral("This request cannot be completed since remaining count can not be less than zero.\n\r");
}
// The closing line break leaves room for further text under the question, such as the four lines
// of ShrinkDetail.
inline QString ShrinkQuestion() { return QStringLiteral("Apply this to inventory?\n\r"); }
// %1 the store's refusal.
inline QString NotShrunk() { return QStringLiteral("Nothing was applied to inventory:\n\r%1"); }
inline QString ShrinkTraceLine() { return QStringLiteral("    Shrink="); }
// Pairs with ShrinkTraceLine: one for the count subtracted, one for the count added back, both
// ending where the value goes.
inline QString ReApplyTraceLine() { return QStringLiteral("    Re-Applying="); }
inline QString ShrinkApplyHint() { return QStringLiteral("Apply class changes to inventory"); }
// The bar divides the text into a longer part with the search prompt and a short part with the
// plain name.
inline QString ReasonSearchHint() { return QStringLiteral("Shrinkage reason - type here to search|Shrinkage reason"); }
// One digit before the point and two after it, the same shape GetFooterValueAmount gives a sum of
// zero when the decimal character is a point.
inline QString AmountFooterFormat() { return QStringLiteral("0.00"); }

// ---- counts remaining and the count information window
inline QString CaptionPlantId() { return QStringLiteral("Plant Id"); }
inline QString CaptionActual() { return QStringLiteral("Actual"); }
inline QString CaptionRequested() { return QStringLiteral("Requested"); }
inline QString CaptionRemain() { return QStringLiteral("Remain"); }
inline QString DesiredPlantKeyLine() { return QStringLiteral("DesiredPlantKey = "); }
inline QString SkipOrderIdLine() { return QStringLiteral("SkipOrderId = "); }
inline QString LocatedActualLine() { return QStringLiteral("------- Located - updating prxypcractual"); }
// Differs from LocatedActualLine only in its last word, which is what tells the two updates apart
// in the trace.
inline QString LocatedRequestLine() { return QStringLiteral("------- Located - updating prxypcrrequest"); }
inline QString NotLocatedLine() { return QStringLiteral("------- NOT Located"); }
inline QString RemainRowCountLine()
{
    // The leading blanks indent the line in the trace, and the number of rows belongs after the
    // equals sign.
    return QStringLiteral("      ------- kbmMemTable_PlantCountRemainMaster.RecordCount = ");
}
inline QString ResultLine() { return QStringLiteral("       Result="); }
inline QString FormCountInformationName() { return QStringLiteral("Form_OrderCountInformation"); }
inline QString CountInformationCaption() { return QStringLiteral("Plant Count Information"); }
// The blanks on both sides belong to the text; without them the words it joins would run together.
inline QString CaptionFor() { return QStringLiteral(" for "); }
inline QString BoxInformation() { return QStringLiteral("Information"); }
inline QString CountSizeHint() { return QStringLiteral("Plant Size Lookup - type here to search"); }
inline QString CountSourceRegionHint() { return QStringLiteral("Plant Source Region Lookup - type here to search"); }
inline QString CountGradeHint() { return QStringLiteral("Plant Grade Lookup - type here to search"); }
inline QString CountAgeHint() { return QStringLiteral("Plant Age Lookup - type here to search"); }
// Has no ampersand, so the caption sets no shortcut letter, unlike HelpCaption with its H.
inline QString CloseCaption() { return QStringLiteral("Close"); }
inline QString CloseHint() { return QStringLiteral("Close this screen"); }
inline QString HelpCaption() { return QStringLiteral("&Help"); }
inline QString ClearDebugHint() { return QStringLiteral("Clear Debug Window"); }

} // namespace InventoryStrings
