#include "plants/datamodule_plant.h"

#include "app/global/applicationglobal.h"

TDataModule_PLANT *DataModule_PLANT = nullptr;

TDataModule_PLANT::TDataModule_PLANT()
    : TTableModule({.table = QStringLiteral("PLANT"),
                    .keyColumn = QStringLiteral("plant_key"),
                    .screenCode = ApplicationGlobal::ScreenCodePlant,
                    .counter = QStringLiteral("PLANT"),
                    .cascades = {
                        QStringLiteral("PLANT_ALIAS"),
                        QStringLiteral("PLANT_PROPERTIES"),
                        QStringLiteral("PLANT_USER")}})
{
}
