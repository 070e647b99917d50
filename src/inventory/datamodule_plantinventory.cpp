#include "inventory/datamodule_plantinventory.h"

#include "app/global/applicationglobal.h"

TDataModule_PLANTINVENTORY *DataModule_PLANTINVENTORY = nullptr;

TDataModule_PLANTINVENTORY::TDataModule_PLANTINVENTORY()
    : TTableModule({.table = QStringLiteral("PLANT_INVENTORY"),
                    .keyColumn = QStringLiteral("plant_inv_key"),
                    .screenCode = ApplicationGlobal::ScreenCodeInventory,
                    .counter = QStringLiteral("PLANT_INVENTORY")})
{
}
