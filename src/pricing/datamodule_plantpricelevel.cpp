/*
 * Sets up the level prices as a detail table whose rows follow the current price item through the
 * two shared key fields, and traces refused posts.
 */
#include "pricing/datamodule_plantpricelevel.h"

#include "data/traceline.h"
#include "platform/core/exception.h"
#include "pricing/pricingstrings.h"

TDataModule_PLANTPRICELEVEL *DataModule_PLANTPRICELEVEL = nullptr;

namespace {

// The first two fields are the link to the item and the third tells its levels apart, so the link
// fields lead the key.
QString KeyFields() { return QStringLiteral("plant_key;plant_prc_item;plant_prc_level"); }

} // namespace

TDataModule_PLANTPRICELEVEL::TDataModule_PLANTPRICELEVEL()
    : TTableModule({.table = QStringLiteral("PLANT_PRICE_LEVEL"),
                    .keyColumn = LevelField(),
                    .keyFields = KeyFields(),
                    .initialIndex = PrimaryIndexName(),
                    .masterTable = QStringLiteral("PLANT_PRICE"),
                    .masterFields = QStringLiteral("plant_key;plant_prc_item")}),
      DataSetProvider_PlantPriceLevel(DataSetProvider()),
      ClientDataSet_PlantPriceLevel(ClientDataSet()),
      DataSource_PlantPriceLevel(DataSource())
{
    // Unique over all three fields: an item can hold a second price only under another level name.
    ClientDataSet_PlantPriceLevel.addIndex(PrimaryIndexName(), KeyFields(), dataset::ixPrimary | dataset::ixUnique);
    ClientDataSet_PlantPriceLevel.setIndexName(PrimaryIndexName());
}

void TDataModule_PLANTPRICELEVEL::ClientDataSetPostError(dataset::ClientDataSet &dataSet, core::Exception &error,
                                                         dataset::DataAction &action)
{
    // Traced before the base handling, so the message is logged whatever that does with the error.
    TraceLine(PricingStrings::PostErrorLine() + error.message());
    TTableModule::ClientDataSetPostError(dataSet, error, action);
}
