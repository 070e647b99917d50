#pragma once

#include "data/tablemodule.h"

// The level prices of the price items (PLANT_PRICE_LEVEL): one price per
// item and level name, a detail of the item dataset, so it shows the
// current item's prices. An empty price is no price (NULL), never 0. The
// rows are written only by the item module's grid write-back, together with
// their item as one unit of work.
class TDataModule_PLANTPRICELEVEL : public TTableModule {
public:
    TDataModule_PLANTPRICELEVEL();

    dataset::FirebirdProvider &DataSetProvider_PlantPriceLevel;
    dataset::ClientDataSet &ClientDataSet_PlantPriceLevel;
    dataset::DataSource &DataSource_PlantPriceLevel;

    static QString PrimaryIndexName() { return QStringLiteral("CDSPrimaryIndex"); }
    static QString LevelField() { return QStringLiteral("plant_prc_level"); }
    static QString PriceField() { return QStringLiteral("plant_prc_price"); }

protected:
    void ClientDataSetPostError(dataset::ClientDataSet &dataSet, core::Exception &error,
                                dataset::DataAction &action) override;
};

// The program's one instance, created at start-up.
extern TDataModule_PLANTPRICELEVEL *DataModule_PLANTPRICELEVEL;
