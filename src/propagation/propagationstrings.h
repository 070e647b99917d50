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
