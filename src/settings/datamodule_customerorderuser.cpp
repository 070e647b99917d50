#include "settings/datamodule_customerorderuser.h"

TDataModule_CUSTOMERORDERUSER *DataModule_CUSTOMERORDERUSER = nullptr;

TDataModule_CUSTOMERORDERUSER::TDataModule_CUSTOMERORDERUSER()
    : TTableModule({.table = QStringLiteral("CUSTOMER_ORDER_USER"),
                    .keyColumn = QStringLiteral("cstmr_ord_user_id_key"),
                    .keyFields = QStringLiteral("cstmr_key;cstmr_ord_key;cstmr_ord_user_id_key"),
                    .masterTable = QStringLiteral("CUSTOMER_ORDER"),
                    .masterFields = QStringLiteral("cstmr_key;cstmr_ord_key")})
{
}
