#include "orders/datamodule_customerorderaddress.h"

TDataModule_CUSTOMERORDERADDRESS *DataModule_CUSTOMERORDERADDRESS = nullptr;

TDataModule_CUSTOMERORDERADDRESS::TDataModule_CUSTOMERORDERADDRESS()
    : TTableModule({.table = QStringLiteral("CUSTOMER_ORDER_ADDRESS"),
                    .keyFields = QStringLiteral("cstmr_key;cstmr_ord_key"),
                    .masterTable = QStringLiteral("CUSTOMER_ORDER"),
                    .masterFields = QStringLiteral("cstmr_key;cstmr_ord_key")})
{
}
