#include "settings/datamodule_customeruser.h"

TDataModule_CUSTOMERUSER *DataModule_CUSTOMERUSER = nullptr;

TDataModule_CUSTOMERUSER::TDataModule_CUSTOMERUSER()
    : TTableModule({.table = QStringLiteral("CUSTOMER_USER"),
                    .keyColumn = QStringLiteral("cstmr_user_id_key"),
                    .keyFields = QStringLiteral("cstmr_key;cstmr_user_id_key"),
                    .masterTable = QStringLiteral("CUSTOMER"),
                    .masterFields = QStringLiteral("cstmr_key")})
{
}
