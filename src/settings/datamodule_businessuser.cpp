#include "settings/datamodule_businessuser.h"

TDataModule_BUSINESSUSER *DataModule_BUSINESSUSER = nullptr;

TDataModule_BUSINESSUSER::TDataModule_BUSINESSUSER()
    : TTableModule({.table = QStringLiteral("BUSINESS_USER"),
                    .keyColumn = QStringLiteral("business_user_id_key"),
                    .keyFields = QStringLiteral("business_key;business_user_id_key"),
                    .masterTable = QStringLiteral("BUSINESS"),
                    .masterFields = QStringLiteral("business_key")})
{
}
