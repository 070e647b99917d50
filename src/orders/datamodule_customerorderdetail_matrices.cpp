// The price and count matrices of the order on screen, the plant-count
// table, the colour rules and the calls of the price engine.
#include "orders/datamodule_customerorderdetail.h"

#include "data/tableregistry.h"
#include "data/traceline.h"
#include "data/workscopes.h"
#include "diagnostics/traceroutine.h"
#include "inventory/datamodule_plantinventory.h"
#include "orders/orderdetailstrings.h"
#include "platform/core/exception.h"
#include "plants/datamodule_plant.h"
#include "plants/datamodule_plantrequest.h"
#include "pricing/datamodule_plantprice.h"
#include "pricing/datamodule_pricecategorybreak.h"

#include <QSet>

namespace {


// The key of the order on screen; -1 when there is none.
int CurrentOrderKey()
{
    // The order module is looked up by table name at each call, so an unregistered or closed order
    // table gives -1 instead of failing.
    TTableModule *orders = TableRegistry::Find(QStringLiteral("CUSTOMER_ORDER"));
    if (!orders || !orders->ClientDataSet().isActive())
        return -1;
    const dataset::ClientDataSet &ds = orders->ClientDataSet();
    // A new order being inserted may have no stored row yet, but its fields can already be read,
    // so an empty table in insert state goes on.
    if (ds.isEmpty() && ds.state() != dataset::dsInsert)
        return -1;
    const dataset::Field *key = ds.fieldByName(QStringLiteral("cstmr_ord_key"));
    // An order without a key yet also counts as none: CountMatrixItemPopulate then finds no own
    // requests to leave out.
    return key->isNull() ? -1 : key->asInteger();
}

// Walks every row of a module's table whose plant_key is the plant, on a
// cursor of its own (the module's position, index and range stay); the
// table is opened for the walk when it is closed.
void ForEachRowOfPlant(TTableModule &module, const std::function<void()> &openForPlant, int plantKey,
                       const std::function<void(const dataset::ClientDataSet &)> &visit)
{
    // Remembered so that the table is left as it was found: a table the caller had open stays
    // open, one opened here is closed on both ways out.
    const bool wasOpen = module.ClientDataSet().isActive();
    if (!wasOpen)
        openForPlant();
    try {
        dataset::ClientDataSet cursor;
        // Cloning with true starts without the module's own index, filter and range, so the
        // plant_key filter alone decides which rows are visited.
        cursor.cloneCursor(module.ClientDataSet(), true);
        cursor.setFilter(QStringLiteral("plant_key = ") + QString::number(plantKey));
        cursor.setFiltered(true);
        for (cursor.first(); !cursor.eof(); cursor.next())
            visit(cursor);
    } catch (...) {
        // The cursor is local to the try block and therefore already destroyed when its source
        // table is closed, here as well as on the normal way out.
        if (!wasOpen)
            module.DataSetClose();
        throw;
    }
    if (!wasOpen)
        module.DataSetClose();
}

} // namespace

// ---- the price matrix

void TDataModule_CUSTOMERORDERDETAIL::PriceMatrixItemPopulate()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("PriceMatrixItemPopulate")));
    // SetMatrixItemValue has to come first: the whole routine works on m_matrixItem and does
    // nothing while that is empty.
    if (!DataModule_PLANTPRICE || m_matrixItem.isEmpty())
        return;
    // PopulateFromPlantPrice: the grid holds the item's row when the plant
    // price module found it; a grid left from another item gives nothing.
    dataset::ClientDataSet &grid = DataModule_PLANTPRICE->kbmMemTable_PlantPriceProxy;
    if (!grid.isActive())
        return;
    const QStringList levels = DataModule_PLANTPRICE->LevelList();
    for (grid.first(); !grid.eof(); grid.next()) {
        // compare gives 0 for equal texts, so a non-zero result, a different item, skips the row.
        // Upper and lower case count as the same here.
        if (grid.fieldByName(PlantPriceGridShape::ItemField())->asString().compare(m_matrixItem, Qt::CaseInsensitive))
            continue;
        // The position in the level list also selects the price column, so list and grid columns
        // must stay in step. Three levels are handed over as 2, 1, 0.
        for (int level = int(levels.size()) - 1; level >= 0; --level) {
            const dataset::Field *price = grid.findField(PlantPriceGridShape::PriceField(level));
            if (!price)
                continue;
            // A level with an empty price is still handed over, as nullopt, which keeps "no price"
            // apart from a price of zero.
            m_priceMatrix.AddLevelPrice(m_matrixItem, levels.at(level),
                                        price->isNull() ? std::nullopt : std::optional(price->asCurrency()));
        }
    }
    // PopulateFromPriceCategoryBreak: the thresholds of the current
    // category's break rows, in sequence order.
    if (!DataModule_PRICECATEGORYBREAK)
        return;
    // The break table has to be open before it can be cloned; the scope object holds it open until
    // the thresholds have been copied.
    OpenForWorkScope open(*DataModule_PRICECATEGORYBREAK);
    dataset::ClientDataSet &breaks = DataModule_PRICECATEGORYBREAK->ClientDataSet_PriceCategoryBreak;
    QVector<TItemPriceMatrix::BreakRow> rows;
    dataset::ClientDataSet cursor;
    // Cloning with false takes over the source's order and range, unlike ForEachRowOfPlant; that
    // is what confines the walk to the current category.
    cursor.cloneCursor(breaks, false);
    for (cursor.first(); !cursor.eof(); cursor.next())
        rows.append({cursor.fieldByName(QStringLiteral("price_cat_break"))->asString(),
                     cursor.fieldByName(QStringLiteral("price_cat_break_by_count"))->asInteger(),
                     cursor.fieldByName(QStringLiteral("price_cat_break_by_amount"))->asCurrency()});
    // Thresholds come after the prices: the loop above has by now entered the item's levels, to
    // which the break rows are matched.
    m_priceMatrix.ApplyBreaks(m_matrixItem, rows);
}

// TPrice and TBasePrice are handed *this and read the matrix through this method and the three
// that follow, so an item has to go through PriceMatrixItemPopulate before they can find a price
// for it.
std::optional<core::Currency> TDataModule_CUSTOMERORDERDETAIL::PriceFromItemNumberAndBreakName(
    const QString &item, const QString &level) const
{
    return m_priceMatrix.PriceFromItemNumberAndBreakName(item, level);
}

QString TDataModule_CUSTOMERORDERDETAIL::TravelPriceMatrixForCountBreak(const QString &item, qint64 count) const
{
    return m_priceMatrix.TravelPriceMatrixForCountBreak(item, count);
}

QString TDataModule_CUSTOMERORDERDETAIL::TravelPriceMatrixForAmountBreak(const QString &item,
                                                                         core::Currency amount) const
{
    return m_priceMatrix.TravelPriceMatrixForAmountBreak(item, amount);
}

QString TDataModule_CUSTOMERORDERDETAIL::TravelPriceMatrixForWorstPrice(const QString &item) const
{
    return m_priceMatrix.TravelPriceMatrixForWorstPrice(item);
}

// ---- calling the engine

QString TDataModule_CUSTOMERORDERDETAIL::CustomerLevel() const
{
    // Without a window the level is empty, the same value PlantLineItemPrice passes when the
    // customer's level is not wanted.
    return m_orderWindow ? m_orderWindow->GetUserSuppliedPricingString() : QString();
}

void TDataModule_CUSTOMERORDERDETAIL::SetLineItemPrice(bool useCustomerLevel)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("SetLineItemPrice")));
    // ApplyPricesToOrder sets m_loading during its walk, so the engine cannot overwrite a price
    // that is being set from a chosen level.
    if (m_loading || !ProxyEditing())
        return;
    // The category must match exactly. Any other text, a blank one included, goes to the non-plant
    // routine, which is empty and leaves the price as entered.
    if (LineText(CategoryField()) == PlantCategory())
        PlantLineItemPrice(useCustomerLevel);
    else
        NonPlantLineItemPrice();
}

void TDataModule_CUSTOMERORDERDETAIL::PlantLineItemPrice(bool useCustomerLevel)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("PlantLineItemPrice")));
    // Always the line's own item: after a load the matrix item is the last
    // line's.
    pricing::TPrice price(*this, useCustomerLevel ? CustomerLevel() : QString(), LineText(ItemField()),
                          LineField(CountField())->asInteger());
    // LineFields lets the engine read and write the copy's current line without knowing the
    // dataset; whether a price is written depends on the line being new or its price empty.
    LineFields line(ClientDataSet_CustomerOrderDetailProxy);
    price.SetPrice(useCustomerLevel, &line);
}

void TDataModule_CUSTOMERORDERDETAIL::SetLineItemBasePrice(bool write)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("SetLineItemBasePrice")));
    // Unlike SetLineItemPrice this tests neither m_loading nor the category, so a base price can
    // also be set during a load.
    if (!ProxyEditing())
        return;
    pricing::TBasePrice basePrice(*this, LineText(ItemField()));
    LineFields line(ClientDataSet_CustomerOrderDetailProxy);
    basePrice.SetBasePrice(write, &line);
}

void TDataModule_CUSTOMERORDERDETAIL::EvaluatePriceValue()
{
    // The window is required because the customer's level comes from it; without one the line
    // would be priced with an empty level.
    if (m_orderWindow && ProxyEditing())
        SetLineItemPrice(true);
}

std::optional<core::Currency> TDataModule_CUSTOMERORDERDETAIL::GetPriceThatSystemThinksItShouldBe()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("GetPriceThatSystemThinksItShouldBe")));
    pricing::TPrice price(*this, CustomerLevel(), LineText(ItemField()), LineField(CountField())->asInteger());
    // No line is passed, so the result stays inside the price object and is fetched with GetPrice.
    // That is also why this works on a line that is not in edit.
    price.SetPrice(false);
    return price.GetPrice();
}

bool TDataModule_CUSTOMERORDERDETAIL::CountDeterminationPossable() const
{
    return !LineText(ItemField()).isEmpty();
}

bool TDataModule_CUSTOMERORDERDETAIL::PriceDeterminationPossable() const
{
    // Blank and zero are tested separately: an empty count and "0" both give false, while 3 gives
    // true if the line has an item.
    return !LineText(ItemField()).isEmpty() && !LineText(CountField()).isEmpty()
           && LineField(CountField())->asInteger() != 0;
}

void TDataModule_CUSTOMERORDERDETAIL::ApplyPriceToItem(core::Currency price)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("ApplyPriceToItem")));
    dataset::ClientDataSet &proxy = ClientDataSet_CustomerOrderDetailProxy;
    // An empty copy is accepted only with a line in edit or insert, which is the first line of an
    // order before its post; otherwise there is no line to take the price.
    if (!proxy.isActive() || (proxy.isEmpty() && !ProxyEditing()))
        return;
    dataset::Field *field = LineField(PriceField());
    // An unchanged price returns before edit(), so choosing it again does not make the line
    // pending. An empty price is not equal to zero, so 0.00 is still written into it.
    if (!field->isNull() && field->asCurrency() == price)
        return;
    // A browsing line is put into edit and left there: posting, and with it the line rules, comes
    // later. A line already in edit or insert takes the price directly.
    if (proxy.state() == dataset::dsBrowse)
        proxy.edit();
    field->setAsCurrency(price);
    UpdateGridFooter();
}

int TDataModule_CUSTOMERORDERDETAIL::ApplyPricesToOrder(const QString &level)
{
    diagnostics::TraceRoutine t(QStringLiteral("BLUE") + TraceName(QStringLiteral("ApplyPricesToOrder")));
    dataset::ClientDataSet &proxy = ClientDataSet_CustomerOrderDetailProxy;
    if (!proxy.isActive())
        return 0;
    // The line in edit is settled first, so no line is changed by two hands.
    EvaluateProxyState();
    // Counts lines really changed, not lines visited. A pending line that the rules refuse has
    // already raised above, before any price was touched.
    int changes = 0;
    {
        // Both scopes end with this block, so the new amounts, the repaint and the footer below
        // run with the controls enabled and m_loading restored.
        ControlsDisabledScope disabled(proxy);
        FlagScope quiet(m_loading);
        // Item and sort index are noted before the walk, because posting new prices can move lines
        // and leave the copy on another one.
        const QString currentItem = LineText(ItemField());
        const QString activeIndex = proxy.indexName();
        // The lines are walked on a cursor of their own in the order they
        // were entered: a repriced line moves under a sort by price or
        // amount, and a walk in the sorted order would pass over the line
        // that moved into its place.
        dataset::ClientDataSet cursor;
        cursor.cloneCursor(proxy, true);
        const dataset::Field *item = cursor.fieldByName(ItemField());
        dataset::Field *field = cursor.fieldByName(PriceField());
        const auto reprice = [&] {
            // A line is left alone when its item has no price at this level or already has that
            // price. With 3.50 at the level, a line at 4.00 is changed and counted once.
            const auto price = PriceFromItemNumberAndBreakName(item->asString(), level);
            if (!price || (!field->isNull() && field->asCurrency() == *price))
                return;
            cursor.edit();
            field->setAsCurrency(*price);
            cursor.post();
            ++changes;
        };
        TraceLine(OrderDetailStrings::ApplyStageLine().arg(1));
        for (cursor.first(); !cursor.eof(); cursor.next())
            reprice();
        TraceLine(OrderDetailStrings::ApplyStageLine().arg(2));
        // The backward walk visits the same lines again; those repriced by the first walk now hold
        // the level's price, so reprice returns early and they are not counted twice.
        for (cursor.last(); !cursor.bof(); cursor.prior())
            reprice();
        cursor.close();
        TraceLine(OrderDetailStrings::ApplyStageLine().arg(3));
        // findKey searches the active index, so the copy is switched to the item index, placed on
        // the remembered item and then switched back to the user's sort order.
        if (!currentItem.isEmpty() && LineText(ItemField()) != currentItem) {
            TraceLine(OrderDetailStrings::ApplyRepositionLine());
            SetCustomerOrderDetailProxyIndexName(ItemIndexName());
            proxy.findKey({currentItem});
            SetCustomerOrderDetailProxyIndexName(activeIndex);
        }
    }
    TraceLine(OrderDetailStrings::ApplyStageLine().arg(4));
    // Without a changed line the order is not put into edit. Otherwise the posted amounts are
    // taken afresh first, since GetOriginalItemValue would still give those of the old prices.
    if (changes > 0) {
        SetInitialAmounts();
        if (m_orderWindow)
            m_orderWindow->RepaintItems();
        EvaluateMasterState();
        TraceLine(OrderDetailStrings::ApplyStageLine().arg(5));
        UpdateGridFooter();
    }
    return changes;
}

// ---- the count matrix

void TDataModule_CUSTOMERORDERDETAIL::CountMatrixItemPopulate()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("CountMatrixItemPopulate")));
    // The old row goes first, so each early return below leaves the item without a count row,
    // which the colour rule reports as -1, and not with outdated numbers.
    m_countMatrix.remove(m_matrixItem);
    if (m_matrixItem.isEmpty() || !DataModule_PLANT || !DataModule_PLANTPRICE)
        return;
    // The plant module must stand on the item's plant: this key selects the inventory and request
    // rows, and ItemClassOfPlant reads the items of the current plant.
    const int plantKey = DataModule_PLANT->GetCurrentPlantId();
    if (plantKey <= 0)
        return;
    std::optional<CountRow> row;
    // PopulateFromPlantInventory: the rows of the plant whose class gives
    // the item, that is the class of the item when it is the plant's first
    // item with that class (as SearchForItemByGivenComponents finds items).
    const auto itemClass = ItemClassOfPlant(m_matrixItem);
    // An item that shares its class with an earlier item of the plant has no itemClass here, so
    // inventory is skipped and the stock is credited to the earlier item alone.
    if (DataModule_PLANTINVENTORY && itemClass) {
        TDataModule_PLANTINVENTORY &inventory = *DataModule_PLANTINVENTORY;
        ForEachRowOfPlant(
            inventory, [&inventory] { inventory.DataSetOpen(TDataModule_PLANTINVENTORY::PlantMode); }, plantKey,
            [&](const dataset::ClientDataSet &rows) {
                // The lists are compared position by position, so region, grade, age and size must
                // stand in the same order as in ItemClassOfPlant.
                const QStringList rowClass = {rows.fieldByName(QStringLiteral("plant_inv_source_region"))->asString(),
                                              rows.fieldByName(QStringLiteral("plant_inv_grade"))->asString(),
                                              rows.fieldByName(QStringLiteral("plant_inv_age"))->asString(),
                                              rows.fieldByName(QStringLiteral("plant_inv_size"))->asString()};
                if (rowClass != *itemClass)
                    return;
                // The row is created at the first match, which keeps "nothing found" apart from a
                // sum of zero. Inventory rows of 30 and 20 give 50 available.
                if (!row)
                    row = CountRow();
                row->available += rows.fieldByName(QStringLiteral("plant_inv_count"))->asInteger();
            });
    }
    // PopulateFromPlantRequest: what other orders reserve of the item; the
    // order's own saved requests never count.
    if (DataModule_PLANTREQUEST) {
        const int orderKey = CurrentOrderKey();
        TDataModule_PLANTREQUEST &requests = *DataModule_PLANTREQUEST;
        ForEachRowOfPlant(
            requests, [&requests] { requests.DataSetOpen(TDataModule_PLANTREQUEST::PlantMode); }, plantKey,
            [&](const dataset::ClientDataSet &rows) {
                // The request must carry exactly this item and belong to another order. If other
                // orders ask for 10 and 5 and this one for 8, requested becomes 15.
                if (rows.fieldByName(QStringLiteral("cstmr_ord_key"))->asInteger() == orderKey
                    || rows.fieldByName(QStringLiteral("cstmr_ord_det_item"))->asString() != m_matrixItem)
                    return;
                if (!row)
                    row = CountRow();
                row->requested += rows.fieldByName(QStringLiteral("plant_req_count"))->asInteger();
            });
    }
    if (row)
        m_countMatrix.insert(m_matrixItem, *row);
}

std::optional<TDataModule_CUSTOMERORDERDETAIL::CountRow>
TDataModule_CUSTOMERORDERDETAIL::CountMatrixRow(const QString &item) const
{
    auto it = m_countMatrix.constFind(item);
    return it == m_countMatrix.constEnd() ? std::nullopt : std::optional(*it);
}

std::optional<QStringList> TDataModule_CUSTOMERORDERDETAIL::ItemClassOfPlant(const QString &item) const
{
    // The current plant's items in their order on a cursor of their own, so
    // no detail of the item table follows the walk.
    dataset::ClientDataSet items;
    // The false keeps the source's order and its limit to the current plant; both matter, since
    // which item is the first of its class depends on them.
    items.cloneCursor(DataModule_PLANTPRICE->ClientDataSet_PlantPrice, false);
    const QStringList fields = {QStringLiteral("plant_prc_source_region"), QStringLiteral("plant_prc_grade"),
                                QStringLiteral("plant_prc_age"), QStringLiteral("plant_prc_size")};
    QSet<QStringList> seen;
    for (items.first(); !items.eof(); items.next()) {
        QStringList itemClass;
        for (const QString &field : fields)
            itemClass << items.fieldByName(field)->asString();
        // Tested before the class is added, or each item would look like a repeat. If A and B
        // share a class and A comes first, A gives the class and B gives nullopt.
        const bool first = !seen.contains(itemClass);
        if (items.fieldByName(QStringLiteral("plant_prc_item"))->asString() == item)
            return first ? std::optional(itemClass) : std::nullopt;
        seen.insert(itemClass);
    }
    return std::nullopt;
}

// ---- the plant-count table

int TDataModule_CUSTOMERORDERDETAIL::PlantKeyByName(const QString &name)
{
    if (!DataModule_PLANT || name.trimmed().isEmpty())
        return 0;
    // The search moves the plant module to the named plant and the key is read from there, so
    // callers must not count on its earlier position.
    return DataModule_PLANT->SetCurrentPlantRecordByPlantName(name) ? DataModule_PLANT->GetCurrentPlantId() : 0;
}

void TDataModule_CUSTOMERORDERDETAIL::AppendPlantCount(const QString &item, int plantKey, const QString &size,
                                                       const QString &region, const QString &grade,
                                                       const QString &age, int count)
{
    dataset::ClientDataSet &counts = kbmMemTable_PlantCount;
    // The appended row stays current after the post, which matters to
    // EvaluatePlantCountAsCleanRecord, as it judges the current row.
    counts.append();
    counts.fieldByName(QStringLiteral("item_number"))->setAsString(item);
    counts.fieldByName(QStringLiteral("plant_key"))->setAsInteger(plantKey);
    counts.fieldByName(QStringLiteral("plant_req_size"))->setAsString(size);
    counts.fieldByName(QStringLiteral("plant_req_source_region"))->setAsString(region);
    counts.fieldByName(QStringLiteral("plant_req_grade"))->setAsString(grade);
    counts.fieldByName(QStringLiteral("plant_req_age"))->setAsString(age);
    counts.fieldByName(QStringLiteral("plant_req_count"))->setAsInteger(count);
    counts.post();
}

void TDataModule_CUSTOMERORDERDETAIL::UpdatePlantCount()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("UpdatePlantCount")));
    dataset::ClientDataSet &counts = kbmMemTable_PlantCount;
    if (!counts.isActive())
        return;
    const QString item = LineText(ItemField());
    // The edit gave the line another item. For a change from A to B, the row of A is removed here
    // and B is updated or appended below, so the old item is no longer counted.
    if (!m_editStartItem.isEmpty() && m_editStartItem != item)
        PlantCountProxyDelete(m_editStartItem);
    const int count = LineField(CountField())->asInteger();
    // A row found for the item has just its count renewed; plant key and class keep the values
    // stored when it was appended.
    if (counts.findKey({item})) {
        counts.edit();
        counts.fieldByName(QStringLiteral("plant_req_count"))->setAsInteger(count);
        counts.post();
        return;
    }
    // Size comes before region, grade and age here, unlike in the class lists above. All are
    // strings, so a swapped pair would compile and file the count under a wrong class.
    AppendPlantCount(item, PlantKeyByName(LineText(PlantNameField())), LineText(SizeField()),
                     LineText(SourceRegionField()), LineText(GradeField()), LineText(AgeField()), count);
}

void TDataModule_CUSTOMERORDERDETAIL::PlantCountProxyDelete(const QString &item)
{
    dataset::ClientDataSet &counts = kbmMemTable_PlantCount;
    if (counts.isActive() && counts.findKey({item}))
        counts.deleteRecord();
}

bool TDataModule_CUSTOMERORDERDETAIL::EvaluatePlantCountAsCleanRecord() const
{
    const dataset::ClientDataSet &counts = kbmMemTable_PlantCount;
    // With no row to compare, nothing can be the line being edited, so the answer is true.
    if (!counts.isActive() || counts.isEmpty())
        return true;
    // All seven fields take part in the comparison, the count included. A field added to TTmpRec
    // must also be filled here, or the row may no longer match the line before its edit.
    TTmpRec row;
    row.trItem = counts.fieldByName(QStringLiteral("item_number"))->asString();
    row.trPlantKey = counts.fieldByName(QStringLiteral("plant_key"))->asInteger();
    row.trSize = counts.fieldByName(QStringLiteral("plant_req_size"))->asString();
    row.trSourceRegion = counts.fieldByName(QStringLiteral("plant_req_source_region"))->asString();
    row.trGrade = counts.fieldByName(QStringLiteral("plant_req_grade"))->asString();
    row.trAge = counts.fieldByName(QStringLiteral("plant_req_age"))->asString();
    row.trCount = counts.fieldByName(QStringLiteral("plant_req_count"))->asInteger();
    // False marks the row the line in edit replaces: it is not counted.
    return !(row == m_lineBeforeEdit);
}

// ---- colours

qint64 TDataModule_CUSTOMERORDERDETAIL::GetCountForColorComparisonDifference(const QString &item,
                                                                            const QString &countText) const
{
    if (item.trimmed().isEmpty() || countText.trimmed().isEmpty())
        return 0;
    // An item without a row gives -1 whatever count is entered, so it is painted as a shortage
    // even when the count is 0.
    const auto row = CountMatrixRow(item);
    if (!row)
        return -1;
    bool ok = false;
    const qint64 count = countText.trimmed().toLongLong(&ok);
    // With 50 available, 15 requested by others and 40 entered the result is -5; with 35 entered
    // it is 0. A text that is no whole number gives 0 and no colour.
    return ok ? row->available - row->requested - count : 0;
}

core::Currency TDataModule_CUSTOMERORDERDETAIL::GetPriceForColorComparisonDifference(const QString &item,
                                                                                    const QString &priceText) const
{
    core::Currency entered;
    // A price text that cannot be read as an amount is treated like a blank one and gives zero.
    if (item.trimmed().isEmpty() || priceText.trimmed().isEmpty() || !core::Currency::fromString(priceText, &entered))
        return {};
    // Measured by the base subtotal, so the price typed into the line does not shift the threshold
    // it is judged by. With thresholds 0, 100 and 200 and a base subtotal of 120, the row at 100
    // applies.
    const TItemPriceMatrix::Row *row = m_priceMatrix.HighestAmountRowReached(item, GetAggregateExtendedBaseValue());
    // An entered 4.00 against a row price of 4.50 gives -0.50. A row without a price gives zero,
    // as no row does, so the cell stays uncoloured.
    return row && row->price ? entered - *row->price : core::Currency();
}
