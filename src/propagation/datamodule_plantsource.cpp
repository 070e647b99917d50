#include "propagation/datamodule_plantsource.h"

#include "app/global/applicationglobal.h"

TDataModule_PLANTSOURCE *DataModule_PLANTSOURCE = nullptr;

TDataModule_PLANTSOURCE::TDataModule_PLANTSOURCE()
    : TTableModule({.table = QStringLiteral("PLANT_SOURCE"),
                    .keyColumn = QStringLiteral("plant_src_key"),
                    .keyFields = QStringLiteral("plant_key;plant_src_key"),
                    .sortColumns = {
                        QStringLiteral("plant_src_key"),
                        QStringLiteral("plant_src_date_collect"),
                        QStringLiteral("plant_src_source_region"),
                        QStringLiteral("plant_src_source_vendor"),
                        QStringLiteral("plant_src_type")},
                    .sortLeadingFields = QStringLiteral("plant_key"),
                    .screenCode = ApplicationGlobal::ScreenCodePlantSource,
                    .counter = QStringLiteral("PLANT_SOURCE"),
                    .masterTable = QStringLiteral("PLANT"),
                    .masterFields = QStringLiteral("plant_key"),
                    .cascades = {QStringLiteral("PLANT_SOURCE_USER")}})
{
}
