#include "plants/datamodule_plantrequest.h"

TDataModule_PLANTREQUEST *DataModule_PLANTREQUEST = nullptr;

TDataModule_PLANTREQUEST::TDataModule_PLANTREQUEST()
    : TTableModule({.table = QStringLiteral("PLANT_REQUEST"),
                    .keyColumn = QStringLiteral("cstmr_ord_det_item"),
                    .keyFields = QStringLiteral("cstmr_ord_key;cstmr_ord_det_item")})
{
}
