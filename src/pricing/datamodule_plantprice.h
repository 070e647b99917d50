#pragma once

#include "data/tablemodule.h"
#include "pricing/plantpricegrid.h"

#include <QStringList>

// The price items of the plants (PLANT_PRICE): one item per combination of
// item-class values that has prices, with an item number of the plant's
// name prefix and a counter shared by every plant of that prefix. Normally
// a detail of the plant dataset (the current plant's items, primary
// state); for searching every plant's items by number (secondary state).
//
// The price grid kbmMemTable_PlantPriceProxy holds one row per class
// combination and one price column per level of the plant's price
// category; the plant price window (code 3310) edits it. Posting a grid
// row writes the row's item (created with a new number when the row has
// none) and every one of its level prices as one unit of work: the store
// takes all of them or none, and a refused write leaves the stored rows as
// they were while the grid keeps the user's entries. An empty price cell
// is no price (stored as NULL), never 0; a negative price or one of more
// than seven whole digits is refused; money keeps four decimals, rounded
// half to even by the money type.
class TDataModule_PLANTPRICE : public TTableModule {
public:
    TDataModule_PLANTPRICE();

    dataset::FirebirdProvider &DataSetProvider_PlantPrice;
    dataset::ClientDataSet &ClientDataSet_PlantPrice;
    dataset::DataSource &DataSource_PlantPrice;
    dataset::ClientDataSet kbmMemTable_PlantPriceProxy;
    dataset::DataSource DataSource_PlantPriceProxy;
    // The order window's copy of every item with its plant's latin name.
    dataset::ClientDataSet ClientDataSet_PlantPriceLookupClone;

    static QString PrimaryIndexName() { return QStringLiteral("CDSPrimaryIndex"); }
    static QString SecondaryIndexName() { return QStringLiteral("CDSSecondaryIndex"); }

    // With the plant price or order window in front the grid is built for
    // the current plant's category and opened first; the order window also
    // gets the lookup copy. Ends in the primary state.
    bool DataSetOpen() override;
    void DataSetClose() override;

    void ChangeToTablePrimaryIndex();
    void ChangeToTableSecondaryIndex();

    // The grid for the current plant: every combination of the pick lists,
    // overlaid with the plant's stored items and prices.
    void PopulateProxy();
    // The order window: the grid holds the one item of the current plant
    // with that number (columns rebuilt first when the plant's category is
    // not the one they were built for); left as it was when there is none.
    void PopulateLineItemProxy(const QString &itemNumber);
    // Writes the current grid row back (after every grid post the module
    // does not make itself).
    void UpdatePhysicalFromProxy();

    // The plant key of the item with that number, among every plant's
    // items; 0 when none has it.
    int PlantCategoryFromItemNumber(const QString &itemNumber);
    // The current plant's first item whose description (latin name, region,
    // grade, age, size) equals the text; empty when none.
    QString SearchForItemByDescription(const QString &description);
    // The current plant's first item with exactly these class values.
    QString SearchForItemByGivenComponents(const QString &size, const QString &sourceRegion, const QString &grade,
                                           const QString &age);

    int GetFixedColumnCount() const { return int(m_shape.classColumns.size()); }
    const PlantPriceGridShape &GridShape() const { return m_shape; }
    // The category whose levels the grid's price columns are; empty when
    // the plant's category names no category.
    const QString &GridCategory() const { return m_gridCategory; }
    // The level names of the grid's price columns, in order.
    const QStringList &LevelList() const { return m_shape.levels; }
    QStringList ColumnList() const { return m_shape.ColumnNames(); }
    QString KeyFieldText() const { return m_shape.KeyFieldText(); }
    // The pick list of an item class as the grid was last built with it
    // (kind 0 source region, 1 grade, 2 age, 3 size); empty before.
    QStringList ClassList(int kind) const { return kind >= 0 && kind < m_lists.size() ? m_lists.at(kind) : QStringList(); }

    // Asks before discarding an unposted grid edit.
    bool EvaluateFormClose() override;

    // A new item's number: the first four characters of the current plant's
    // latin name, trimmed, and the next value of the counter "PLANT_PRICE" +
    // that prefix in at least five digits. Kept until the next write-back.
    QString BuildItemNumber();

protected:
    void ClientDataSetBeforePost(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetPostError(dataset::ClientDataSet &dataSet, core::Exception &error,
                                dataset::DataAction &action) override;
    void ReloadAfterRefusedUnit() override;

private:
    void PopulateLists();
    void CreatePlantPriceProxyStructure();
    void PrepareGrid();
    void PrepareForDisplay();
    void PreLoadProxy();
    void InsertProxy(const QStringList &values);
    void PopulateProxyPropertiesByKey(const QString &region, const QString &grade, const QString &itemNumber,
                                      const QVariant &price, const QString &level, const QString &size,
                                      const QString &age);
    void OverlayLevelPrices(const QString &itemNumber);
    void SetPriceValue(const QString &level, const QVariant &price);
    void EvaluateBasePriceLevel(int plantKey, const QString &itemNumber, const QString &level, const QVariant &price);
    QString AddPlantPrice(int plantKey);
    bool LocateItem(int plantKey, const QString &itemNumber);
    void ClonePlantPriceDataSet();
    void ProcessLineItemProxy();
    void ValidatePrice(dataset::Field &field);
    void ProxyAfterPost(dataset::ClientDataSet &proxy);
    void ProxyPostError(dataset::ClientDataSet &proxy, core::Exception &error, dataset::DataAction &action);
    void ProxyStateChange(dataset::DataSource &source);
    // The grid's class columns take writes of the module only.
    void SetClassColumnsReadOnly(bool readOnly);

    PlantPriceGridShape m_shape;
    QVector<QStringList> m_lists;   // region, grade, age, size
    QString m_gridCategory;
    QString m_cachedItemNumber;
    bool m_suppressWriteBack = false;
    bool m_proxyClosing = false;
};

// The program's one instance, created at start-up.
extern TDataModule_PLANTPRICE *DataModule_PLANTPRICE;
