/*
 * Holds the wording propagation shows, such as captions, hints, questions and refusals, together
 * with log prefixes, window names and the section names used to look up list entries. Each
 * function builds its text from a literal and keeps no state, so nothing depends on the order of
 * calls. Texts with %1, %2 or %3 are templates: the caller fills them with arg(), which makes the
 * number and meaning of the placeholders a contract with that caller. Some texts are also compared
 * or used as keys, so a change of wording can change behaviour.
 */
#pragma once

#include <QString>
#include <QStringList>

// The texts of propagation: plant sources and their window.
namespace PropagationStrings {

// Plant sources.
inline QString CaptionSourceId() { return QStringLiteral("Source Id"); }
inline QString CaptionCollectDate() { return QStringLiteral("Collect Date"); }
inline QString CaptionSourceRegion() { return QStringLiteral("Source Region"); }
inline QString CaptionSourceVendor() { return QStringLiteral("Source Vendor"); }
inline QString CaptionType() { return QStringLiteral("Type"); }
// The questions put to the user call a source a lot, as the object names of the source list and
// its first search box do.
inline QString DeleteLot() { return QStringLiteral("Delete Lot?"); }
inline QString NavigateWithoutPosting()
{
    return QStringLiteral("Do you want to navigate to another Lot without posting?");
}
// Complete as it stands. The quoted word is the caption of the button that leads to a source's
// batches, so the two should change together.
inline QString SourceHasBatches()
{
    return QStringLiteral("Plant Source cannot be deleted because \"Detail\" records are based on it.");
}
// The kinds of material a source can be, as the type drop-down lists them.
inline QString TypeCutting() { return QStringLiteral("Cutting"); }
// Not only shown: TForm_PlantSource::DetailCaption compares a source's kind with this text and the
// ones for cutting, bulb and bare root, so a new wording must still agree with what
// TDataModule_PLANTSOURCE::KindOf returns.
inline QString TypeSeed() { return QStringLiteral("Seed"); }
inline QString TypeBulb() { return QStringLiteral("Bulb"); }
inline QString TypeBareRoot() { return QStringLiteral("Bare Root"); }
inline QString TypeOther() { return QStringLiteral("Other"); }
// The section of the application fields listing the regions of origin.
inline QString RegionSection() { return QStringLiteral("PricePlantSourceRegion"); }
// Brings its own blanks, so callers join the parts directly: "Plant Source", this and "Acer
// rubrum" give "Plant Source - Acer rubrum".
inline QString CaptionJoin() { return QStringLiteral(" - "); }
// The blanks at both ends are part of the text; the kind of material follows directly, as in "
// from Seed".
inline QString FromSuffix() { return QStringLiteral(" from "); }

// Graduation classes.
inline QString CaptionCount() { return QStringLiteral("Count"); }
inline QString CaptionProductSize() { return QStringLiteral("Product Size"); }
inline QString CaptionDatePlanted() { return QStringLiteral("Date Planted"); }
inline QString CaptionProductLocation() { return QStringLiteral("Product Location"); }
inline QString CaptionDateReady() { return QStringLiteral("Date Ready"); }
inline QString DeleteClass() { return QStringLiteral("Delete Class?"); }
// Same question as NavigateWithoutPosting and NavigateBatchWithoutPosting but for the noun; a
// change of tone has to be made in all three.
inline QString NavigateClassWithoutPosting()
{
    return QStringLiteral("Do you want to navigate to another Class without posting?");
}
inline QString DuplicateRecord() { return QStringLiteral("This is a duplicate of a previously entered record"); }
inline QString PostErrorLine() { return QStringLiteral("e.message ******************"); }
// The names of this group give the state that is refused, while the texts give the rule the user
// has to meet. The three ClassBefore texts measure a class's planting date against a date of its
// batch. Whether the same day passes is decided where the dates are compared, not here.
inline QString ClassBeforeBatchPlanted()
{
    return QStringLiteral("Date Planted must be later than Date Planted the displays on Plant Detail screen.");
}
inline QString ClassBeforeRootDate() { return QStringLiteral("Date Planted must be later than Root Date."); }
inline QString ClassBeforeGermination() { return QStringLiteral("Date Planted must be later than Germination Date."); }
inline QString ReadyBeforePlanted() { return QStringLiteral("Date Ready must be later than Date Planted."); }
// A class counts plants: never fewer than none.
inline QString ClassCountNegative() { return QStringLiteral("Count cannot be negative."); }
// %1 the caption ("Date Ready").
inline QString ClassDateOutOfRange() { return QStringLiteral("%1 must lie between the years 1 and 9999."); }
inline QString CountSumRule() { return QStringLiteral("------------------------------------------------"); }
// Ends in a blank after the equals sign so that the number can be appended as it is: a total of 12
// gives "------- CountSum = 12".
inline QString CountSumLine() { return QStringLiteral("------- CountSum = "); }
// The Apply question: grow count, class total, tray result percent; "\n\r"
// is line feed then carriage return.
inline QString GraduateQuestion()
{
    // The two adjacent literals become one string at compile time, so all three placeholders can
    // be filled by chained arg() calls, each taking the lowest number left. The order of the calls
    // therefore decides which figure lands on which line: grow count first, class total second,
    // percentage last.
    return QStringLiteral("Are you sure you want to graduate this class to inventory?\n\r   Grow count is %1\n\r"
                          "   Class count is %2\n\r   Tray result percent is %3");
}
inline QString NoGrowCount()
{
    // The closing sentence states as a fact that nothing happened, so this text only fits a
    // refusal made before anything of the graduation is written.
    return QStringLiteral("The grow count must be a whole number greater than 0 to compute the tray result "
                          "percent. Nothing was graduated.");
}
inline QString TrayResultNotStored() { return QStringLiteral("The tray result %1 could not be stored."); }
// %1 what the data store answered.
inline QString NotGraduated() { return QStringLiteral("Nothing was graduated:\n\r%1"); }

// The graduation window.
inline QString FormGraduateName() { return QStringLiteral("Form_PlantSourceDetailGraduate"); }
inline QString GraduateCaption() { return QStringLiteral("Plant Source Detail Graduate"); }
inline QString BoxBatch() { return QStringLiteral("Batch"); }
inline QString BoxClass() { return QStringLiteral("Class"); }
inline QString LabelBatchId() { return QStringLiteral("Id."); }
inline QString LabelLocation() { return QStringLiteral("Location"); }
inline QString LabelDateStruck() { return QStringLiteral("Date Struck"); }
inline QString LabelDateType() { return QStringLiteral("Date Type"); }
inline QString LabelRootDate() { return QStringLiteral("Root Date"); }
inline QString LabelGerminationDate() { return QStringLiteral("Germination Date"); }
inline QString LabelTrayCount() { return QStringLiteral("Tray Count"); }
inline QString LabelTrayConfiguration() { return QStringLiteral("Tray Configuration"); }
inline QString LabelGrowCount() { return QStringLiteral("Grow Count"); }
// The date-type value of a batch that is neither cutting nor seed.
inline QString DateTypeNotApplicable() { return QStringLiteral("N/A"); }
// In a button's text Qt takes the letter after "&" as the keyboard shortcut, here Alt+A. Put into
// a sentence, such a caption needs the sign removed first.
inline QString ApplyCaption() { return QStringLiteral("&Apply"); }
inline QString ApplyHint() { return QStringLiteral("Apply graduated plants to inventory"); }
inline QString CountSearchHint() { return QStringLiteral("Number of Plants Lookup - type here to search"); }
inline QString ContainerSearchHint() { return QStringLiteral("Container Lookup - type here to search"); }
// DatePlantedSearchHint, for the batch window, carries the same text; a new wording has to be
// entered in both.
inline QString DatePlantSearchHint() { return QStringLiteral("Date Planted Lookup - type here to search"); }
inline QString LocationSearchHint() { return QStringLiteral("Location Lookup - type here to search"); }
inline QString DateReadySearchHint() { return QStringLiteral("Date Ready Lookup - type here to search"); }
// The application-field sections of the two drop-downs.
inline QString ProductLocationSection() { return QStringLiteral("ControlLocationProduct"); }
// A lookup key and not wording. It has to equal the section name the application fields use;
// translated or respelled, it would name a different section and the drop-down would lose its
// entries.
inline QString ProductSizeSection() { return QStringLiteral("PricePlantSize"); }
inline QString ClickedFieldLine() { return QStringLiteral("Clicked field = "); }

// The plant source window.
inline QString FormPlantSourceName() { return QStringLiteral("Form_PlantSource"); }
// Only the fixed part of the window's title: TForm_PlantSource::Execute appends CaptionJoin and
// the Latin name.
inline QString PlantSourceCaption() { return QStringLiteral("Plant Source"); }
inline QString BoxOrigin() { return QStringLiteral("Origin"); }
inline QString BoxUserDefinedFields() { return QStringLiteral("User Defined Fields"); }
inline QString BoxNotes() { return QStringLiteral("Notes"); }
// Belongs to the search box over plant_src_key, the number the program gives each source.
inline QString LotSearchHint() { return QStringLiteral("Source Identification Lookup - type here to search"); }
inline QString CollectDateSearchHint() { return QStringLiteral("Collect Date Lookup - type here to search"); }
inline QString SourceRegionSearchHint() { return QStringLiteral("Source Region Lookup - type here to search"); }
inline QString SourceVendorSearchHint() { return QStringLiteral("Source Vendor Lookup - type here to search"); }
// Used twice by the plant source window: as the button's text, and with the "&" removed as the
// window name in WindowNotAvailable.
inline QString DetailCaption() { return QStringLiteral("&Detail"); }
inline QString DetailHint() { return QStringLiteral("Detail information for origin of plant"); }
// %1 the window's caption without its accelerator.
inline QString WindowNotAvailable() { return QStringLiteral("The %1 window is not part of the program yet."); }

// Batches.
inline QString CaptionBatchId() { return QStringLiteral("Batch Id"); }
inline QString CaptionGrowLocation() { return QStringLiteral("Grow Location"); }
// The short form of "Tray Count", as CaptionGrowCnt is of "Grow Count". The long forms further
// down are separate texts, so renaming the value means changing both.
inline QString CaptionTrayCnt() { return QStringLiteral("Tray Cnt"); }
inline QString CaptionTrayConfiguration() { return QStringLiteral("Tray Configuration"); }
// The percent sign has no digit after it, so arg() does not mistake it for a placeholder when this
// caption is put into a message.
inline QString CaptionResult() { return QStringLiteral("Result %"); }
inline QString CaptionGrowCnt() { return QStringLiteral("Grow Cnt"); }
// The captions the blank-field message names.
inline QString CaptionTrayCount() { return QStringLiteral("Tray Count"); }
inline QString CaptionGrowCount() { return QStringLiteral("Grow Count"); }
inline QString CaptionBottomTemperature() { return QStringLiteral("Bottom Temperature"); }
inline QString CaptionHormoneFormula() { return QStringLiteral("Hormone Formula"); }
inline QString CaptionMistPerDay() { return QStringLiteral("Mist Per Day"); }
inline QString CaptionMistDuration() { return QStringLiteral("Mist Duration"); }
inline QString CaptionSeedDepth() { return QStringLiteral("Seed Depth"); }
inline QString CaptionRootDate() { return QStringLiteral("Root Date"); }
inline QString CaptionGerminationDate() { return QStringLiteral("Germination Date"); }
inline QString CaptionTrayResult() { return QStringLiteral("Tray Result"); }
inline QString DeleteBatch() { return QStringLiteral("Delete Batch?"); }
inline QString NavigateBatchWithoutPosting()
{
    return QStringLiteral("Do you want to navigate to another Batch without posting?");
}
// This text and the next concern the batch's own dates, each measured against the batch's own
// planting date. The ClassBefore texts concern the planting date of a graduation class instead.
inline QString RootDateBeforePlanted() { return QStringLiteral("Root Date must be later than Date Planted."); }
inline QString GerminationDateBeforePlanted()
{
    return QStringLiteral("Germination Date must be later than Date Planted.");
}
// %1 the kind of records ("Graduate", "Inventory", "Promote", "Shrink").
inline QString BatchHasDependants()
{
    // One template serves four kinds of dependent records. Filled with PromoteRecords it reads:
    // Plant Batch cannot be deleted because "Promote" records are based on it.
    return QStringLiteral("Plant Batch cannot be deleted because \"%1\" records are based on it.");
}
// This word and the three after it are made to stand inside the quotation marks of
// BatchHasDependants, so they carry no punctuation or blanks of their own.
inline QString GraduateRecords() { return QStringLiteral("Graduate"); }
inline QString InventoryRecords() { return QStringLiteral("Inventory"); }
inline QString PromoteRecords() { return QStringLiteral("Promote"); }
inline QString ShrinkRecords() { return QStringLiteral("Shrink"); }
// Values the columns cannot hold. %1 the caption, %2 and %3 the bounds.
inline QString ValueOutOfRange() { return QStringLiteral("%1 must lie between %2 and %3."); }
// Unlike ValueOutOfRange, the bounds are written into the text, so the check that leads to this
// message has to use the same years. They are the years a Firebird date can hold.
// ClassDateOutOfRange repeats the wording for graduation classes.
inline QString DateOutOfRange() { return QStringLiteral("%1 must lie between the years 1 and 9999."); }

// Stratification steps.
inline QString CaptionSeq() { return QStringLiteral("Seq."); }
inline QString CaptionDays() { return QStringLiteral("Days"); }
inline QString CaptionTemp() { return QStringLiteral("Temp."); }
// %1 the caption ("Days").
inline QString StratificationNeedsValue()
{
    // The word "Stratification" is already in the sentence, so %1 takes the short caption:
    // CaptionDays gives "Stratification Days must contain a value if there is a temperature." With
    // StratificationDaysCaption the word would appear twice.
    return QStringLiteral("Stratification %1 must contain a value if there is a temperature.");
}
// %1 the sequence number.
inline QString StratificationDuplicate() { return QStringLiteral("Stratification sequence %1 cannot be duplicate."); }
// The long captions name a step's value in full, for messages such as ValueOutOfRange that do not
// mention stratification themselves.
inline QString StratificationDaysCaption() { return QStringLiteral("Stratification Days"); }
inline QString StratificationTempCaption() { return QStringLiteral("Stratification Temp."); }
inline QString StratificationSeqCaption() { return QStringLiteral("Stratification Seq."); }
// %1 the reason.
inline QString StratificationNotSaved() { return QStringLiteral("The stratification steps were not saved: %1"); }
inline QString ProxyUserLine() { return QStringLiteral("------ User -----"); }
// DeleteLine, InsertLine and ErrorLine are prefixes that end in a blank; the value or message is
// appended without a separator.
inline QString DeleteLine() { return QStringLiteral("Delete = "); }
inline QString InsertLine() { return QStringLiteral("Insert = "); }
inline QString ErrorLine() { return QStringLiteral("*** ERROR *** "); }

// The batch window.
inline QString FormPlantSourceDetailName() { return QStringLiteral("Form_PlantSourceDetail"); }
inline QString PlantSourceDetailCaption() { return QStringLiteral("Plant Source Detail"); }
inline QString BoxContainer() { return QStringLiteral("Container"); }
inline QString BoxProperties() { return QStringLiteral("Properties"); }
inline QString BoxStratification() { return QStringLiteral("Stratification"); }
// The "&" makes Alt+G the shortcut of the button.
inline QString GraduateButtonCaption() { return QStringLiteral("&Graduate"); }
inline QString GraduateHint() { return QStringLiteral("Graduate batch to next container"); }
inline QString BatchSearchHint() { return QStringLiteral("Batch Lookup - type here to search"); }
inline QString TrayResultSearchHint() { return QStringLiteral("Tray Result Lookup - type here to search"); }
inline QString DatePlantedSearchHint() { return QStringLiteral("Date Planted Lookup - type here to search"); }
inline QString TrayCountSearchHint() { return QStringLiteral("Tray Count Lookup - type here to search"); }
inline QString TrayConfigurationSearchHint()
{
    return QStringLiteral("Tray Configuration Lookup - type here to search");
}
inline QString GrowCountSearchHint() { return QStringLiteral("Grow Count Lookup - type here to search"); }
// The same text as DateTypeNotApplicable, but a separate function: changing one leaves the other
// window's text as it was.
inline QString NotApplicable() { return QStringLiteral("N/A"); }
// Sections of the application fields the batch's lists come from.
inline QString GrowLocationSection() { return QStringLiteral("ControlLocationGrow"); }
inline QString TrayConfigurationSection() { return QStringLiteral("ControlTrayConfiguration"); }
inline QString MediaSection() { return QStringLiteral("ControlMedia"); }
inline QString HormoneFormulaSection() { return QStringLiteral("ControlHormoneFormula"); }
inline QString ScarificationSection() { return QStringLiteral("ControlScarification"); }
// The section is found by this exact spelling, "Multch" included. It is independent of the label
// LabelSurfaceMulch, which can be reworded without touching the lookup.
inline QString MulchSection() { return QStringLiteral("ControlMultch"); }
// Labels of the origin frames.
inline QString LabelBottomHeat() { return QStringLiteral("Bottom Heat"); }
inline QString LabelTemp() { return QStringLiteral("Temp."); }
inline QString LabelMedia() { return QStringLiteral("Media"); }
inline QString LabelHormone() { return QStringLiteral("Hormone"); }
inline QString LabelFormula() { return QStringLiteral("Formula"); }
inline QString LabelMist() { return QStringLiteral("Mist"); }
inline QString LabelPerDay() { return QStringLiteral("Per Day"); }
inline QString LabelSecPerMist() { return QStringLiteral("Sec/Mist"); }
inline QString LabelScarification() { return QStringLiteral("Scarification"); }
inline QString LabelSurfaceMulch() { return QStringLiteral("Surface Multch"); }
inline QString LabelSeedDepth() { return QStringLiteral("Seed Depth"); }
inline QString LabelUnits() { return QStringLiteral("Units"); }
inline QString LabelSweat() { return QStringLiteral("Sweat"); }
// Each call builds a new list in this fixed order. Code that works by position relies on the
// order, and code that compares a unit relies on the exact spelling.
inline QStringList DepthUnits() { return {QStringLiteral("cm"), QStringLiteral("mm"), QStringLiteral("inch")}; }

} // namespace PropagationStrings
