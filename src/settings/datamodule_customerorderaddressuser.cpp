#include "settings/datamodule_customerorderaddressuser.h"

TDataModule_CUSTOMERORDERADDRESSUSER *DataModule_CUSTOMERORDERADDRESSUSER = nullptr;

TDataModule_CUSTOMERORDERADDRESSUSER::TDataModule_CUSTOMERORDERADDRESSUSER()
    : TTableModule({.table = QStringLiteral("CUSTOMER_ORDER_ADDRESS_USER"),
                    .keyColumn = QStringLiteral("cstmr_ord_add_user_id_key"),
                    .keyFields = QStringLiteral("cstmr_key;cstmr_ord_key;cstmr_ord_add_user_id_key"),
                    .masterTable = QStringLiteral("CUSTOMER_ORDER"),
                    .masterFields = QStringLiteral("cstmr_key;cstmr_ord_key")})
{
}
