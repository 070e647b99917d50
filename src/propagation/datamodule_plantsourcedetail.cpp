#include "propagation/datamodule_plantsourcedetail.h"

#include "app/global/applicationglobal.h"
#include "diagnostics/traceroutine.h"
#include "data/tablerows.h"

TDataModule_PLANTSOURCEDETAIL *DataModule_PLANTSOURCEDETAIL = nullptr;

TDataModule_PLANTSOURCEDETAIL::TDataModule_PLANTSOURCEDETAIL()
    : TTableModule({.table = QStringLiteral("PLANT_SOURCE_DETAIL"),
                    .keyColumn = QStringLiteral("plant_src_det_key"),
                    .keyFields = QStringLiteral("plant_key;plant_src_key;plant_src_det_key"),
                    .sortColumns = {
                        QStringLiteral("plant_src_det_key"),
                        QStringLiteral("plant_src_det_location"),
                        QStringLiteral("plant_src_det_date_planted"),
                        QStringLiteral("plant_src_det_tray_count"),
                        QStringLiteral("plant_src_det_tray_config"),
                        QStringLiteral("plant_src_det_tray_result"),
                        QStringLiteral("plant_src_det_grow_count")},
                    .sortLeadingFields = QStringLiteral("plant_key;plant_src_key"),
                    .screenCode = ApplicationGlobal::ScreenCodePlantSourceDetail,
                    .masterTable = QStringLiteral("PLANT_SOURCE"),
                    .masterFields = QStringLiteral("plant_key;plant_src_key"),
                    .cascades = {
                        QStringLiteral("PLANT_SOURCE_DETAIL_STRATIFY"),
                        QStringLiteral("PLANT_SOURCE_DETAIL_USER")}})
{
}

bool TDataModule_PLANTSOURCEDETAIL::CheckForDependants(int plantKey, int sourceKey)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("CheckForDependants")));
    return TableRows::Exist(TableName(), QStringLiteral("plant_key;plant_src_key"), QVariantList{plantKey, sourceKey});
}
