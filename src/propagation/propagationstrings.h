#pragma once

#include <QString>

// The texts of propagation: plant sources and their window.
namespace PropagationStrings {

// Plant sources.
inline QString CaptionSourceId() { return QStringLiteral("Source Id"); }
inline QString CaptionCollectDate() { return QStringLiteral("Collect Date"); }
inline QString CaptionSourceRegion() { return QStringLiteral("Source Region"); }
inline QString CaptionSourceVendor() { return QStringLiteral("Source Vendor"); }
inline QString CaptionType() { return QStringLiteral("Type"); }
inline QString DeleteLot() { return QStringLiteral("Delete Lot?"); }
inline QString NavigateWithoutPosting()
{
    return QStringLiteral("Do you want to navigate to another Lot without posting?");
}
inline QString SourceHasBatches()
{
    return QStringLiteral("Plant Source cannot be deleted because \"Detail\" records are based on it.");
}
// The kinds of material a source can be, as the type drop-down lists them.
inline QString TypeCutting() { return QStringLiteral("Cutting"); }
inline QString TypeSeed() { return QStringLiteral("Seed"); }
inline QString TypeBulb() { return QStringLiteral("Bulb"); }
inline QString TypeBareRoot() { return QStringLiteral("Bare Root"); }
inline QString TypeOther() { return QStringLiteral("Other"); }
// The section of the application fields listing the regions of origin.
inline QString RegionSection() { return QStringLiteral("PricePlantSourceRegion"); }
inline QString CaptionJoin() { return QStringLiteral(" - "); }
inline QString FromSuffix() { return QStringLiteral(" from "); }

// Graduation classes.
inline QString CaptionCount() { return QStringLiteral("Count"); }
inline QString CaptionProductSize() { return QStringLiteral("Product Size"); }
inline QString CaptionDatePlanted() { return QStringLiteral("Date Planted"); }
inline QString CaptionProductLocation() { return QStringLiteral("Product Location"); }
inline QString CaptionDateReady() { return QStringLiteral("Date Ready"); }
inline QString DeleteClass() { return QStringLiteral("Delete Class?"); }
inline QString NavigateClassWithoutPosting()
{
    return QStringLiteral("Do you want to navigate to another Class without posting?");
}
inline QString DuplicateRecord() { return QStringLiteral("This is a duplicate of a previously entered record"); }
inline QString PostErrorLine() { return QStringLiteral("e.message ******************"); }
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
inline QString CountSumLine() { return QStringLiteral("------- CountSum = "); }
// The Apply question: grow count, class total, tray result percent; "\n\r"
// is line feed then carriage return.
inline QString GraduateQuestion()
{
    return QStringLiteral("Are you sure you want to graduate this class to inventory?\n\r   Grow count is %1\n\r"
                          "   Class count is %2\n\r   Tray result percent is %3");
}
inline QString NoGrowCount()
{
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
inline QString ApplyCaption() { return QStringLiteral("&Apply"); }
inline QString ApplyHint() { return QStringLiteral("Apply graduated plants to inventory"); }
inline QString CountSearchHint() { return QStringLiteral("Number of Plants Lookup - type here to search"); }
inline QString ContainerSearchHint() { return QStringLiteral("Container Lookup - type here to search"); }
inline QString DatePlantSearchHint() { return QStringLiteral("Date Planted Lookup - type here to search"); }
inline QString LocationSearchHint() { return QStringLiteral("Location Lookup - type here to search"); }
inline QString DateReadySearchHint() { return QStringLiteral("Date Ready Lookup - type here to search"); }
// The application-field sections of the two drop-downs.
inline QString ProductLocationSection() { return QStringLiteral("ControlLocationProduct"); }
inline QString ProductSizeSection() { return QStringLiteral("PricePlantSize"); }
inline QString ClickedFieldLine() { return QStringLiteral("Clicked field = "); }

// The plant source window.
inline QString FormPlantSourceName() { return QStringLiteral("Form_PlantSource"); }
inline QString PlantSourceCaption() { return QStringLiteral("Plant Source"); }
inline QString BoxOrigin() { return QStringLiteral("Origin"); }
inline QString BoxUserDefinedFields() { return QStringLiteral("User Defined Fields"); }
inline QString BoxNotes() { return QStringLiteral("Notes"); }
inline QString LotSearchHint() { return QStringLiteral("Source Identification Lookup - type here to search"); }
inline QString CollectDateSearchHint() { return QStringLiteral("Collect Date Lookup - type here to search"); }
inline QString SourceRegionSearchHint() { return QStringLiteral("Source Region Lookup - type here to search"); }
inline QString SourceVendorSearchHint() { return QStringLiteral("Source Vendor Lookup - type here to search"); }
inline QString DetailCaption() { return QStringLiteral("&Detail"); }
inline QString DetailHint() { return QStringLiteral("Detail information for origin of plant"); }
// %1 the window's caption without its accelerator.
inline QString WindowNotAvailable() { return QStringLiteral("The %1 window is not part of the program yet."); }

} // namespace PropagationStrings
