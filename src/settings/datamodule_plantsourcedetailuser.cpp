/*
 * Describes PLANT_SOURCE_DETAIL_USER, the name/value rows under a batch, to TUserFieldModule,
 * which does the work.
 */
#include "settings/datamodule_plantsourcedetailuser.h"

#include "global/applicationglobal.h"

TDataModule_PLANTSOURCEDETAILUSER *DataModule_PLANTSOURCEDETAILUSER = nullptr;

// Three keys tie a row to its batch, and the index repeats them ahead of the name, so one batch's
// rows lie together in name order. No emptyValue is given: clearing a stored value writes the row
// back with empty text.
TDataModule_PLANTSOURCEDETAILUSER::TDataModule_PLANTSOURCEDETAILUSER()
    : TUserFieldModule({.table = QStringLiteral("PLANT_SOURCE_DETAIL_USER"),
                        .masterTable = QStringLiteral("PLANT_SOURCE_DETAIL"),
                        .masterFields = QStringLiteral("plant_key;plant_src_key;plant_src_det_key"),
                        .nameColumn = QStringLiteral("plant_src_det_user_id_key"),
                        .valueColumn = QStringLiteral("plant_src_det_user_value_key"),
                        .section = QStringLiteral("UserPlantSourceDetail"),
                        .screenCode = ApplicationGlobal::ScreenCodePlantSourceDetail,
                        .primaryIndexName = QStringLiteral("CDSPSDUPrimaryIndex"),
                        .indexFields = QStringLiteral("plant_key;plant_src_key;plant_src_det_key;"
                                                      "plant_src_det_user_id_key"),
                        .nameWidth = 28,
                        .valueWidth = 60})
{
}
