#include "parties/datamodule_customeraddress.h"

TDataModule_CUSTOMERADDRESS *DataModule_CUSTOMERADDRESS = nullptr;

TDataModule_CUSTOMERADDRESS::TDataModule_CUSTOMERADDRESS()
    : TTableModule({.table = QStringLiteral("CUSTOMER_ADDRESS"),
                    .keyColumn = QStringLiteral("cstmr_address_id_key"),
                    .keyFields = QStringLiteral("cstmr_key;cstmr_address_id_key"),
                    .masterTable = QStringLiteral("CUSTOMER"),
                    .masterFields = QStringLiteral("cstmr_key")})
{
}
