#include "orders/datamodule_customerorderdetail.h"

TDataModule_CUSTOMERORDERDETAIL *DataModule_CUSTOMERORDERDETAIL = nullptr;

TDataModule_CUSTOMERORDERDETAIL::TDataModule_CUSTOMERORDERDETAIL()
    : TTableModule({.table = QStringLiteral("CUSTOMER_ORDER_DETAIL"),
                    .keyColumn = QStringLiteral("cstmr_ord_det_key"),
                    .keyFields = QStringLiteral("cstmr_key;cstmr_ord_key;cstmr_ord_det_key"),
                    .masterTable = QStringLiteral("CUSTOMER_ORDER"),
                    .masterFields = QStringLiteral("cstmr_key;cstmr_ord_key")})
{
}
