#pragma once

#include "data/copybaseline.h"
#include "data/tablemodule.h"
#include "orders/iorderdetailwindow.h"
#include "pricing/itempricematrix.h"
#include "pricing/orderlineprice.h"

#include <QHash>

#include <memory>

#include <optional>

// The plant class of one order line: what the counts remaining compare.
struct TTmpRec {
    QString trItem;
    int trPlantKey = 0;      // 0: no plant
    QString trSize;
    QString trSourceRegion;
    QString trGrade;
    QString trAge;
    int trCount = 0;
    friend bool operator==(const TTmpRec &, const TTmpRec &) = default;
};

// The stored lines of the customer orders (CUSTOMER_ORDER_DETAIL, a detail
// of the order module's current order) and, while the order window is open
// (DataSetOpen(0)), the lines of the current order in memory:
//
// - the line copy ClientDataSet_CustomerOrderDetailProxy, which the window
//   shows and the user edits; a line's amount is count x price through the
//   one money rule (Currency::lineAmount), summed in two maintained
//   aggregates. The live subtotal (GetAggregateExtendedValue) and the live
//   base subtotal (GetAggregateExtendedBaseValue) include the line being
//   edited or inserted as it stands now, without walking the lines.
// - the item price matrix (every level of every item on the order, with
//   its price and the count and amount from which it applies), which the
//   price engine of pricing/orderlineprice.h reads through this module;
//   only a new line (or one whose price is empty) takes the price found.
// - the count matrix (per item: what inventory holds of its class and what
//   other orders request; the order's own saved requests never count), and
//   the plant-count table (the lines as last posted) the counts remaining
//   read.
//
// Saving an order replaces its stored lines and plant requests by the copy
// as one unit of work (the order module's save, through IOrderLines): a
// refusal part-way leaves the store exactly as it was.
//
// How the order module and the order window use it:
// - the window opens it with DataSetOpen(OrderWindowMode) after the orders,
//   registers itself with SetOrderWindow, calls PopulateLookupItemList once,
//   shows ClientDataSet_CustomerOrderDetailProxy through
//   DataSource_CustomerOrderDetailProxy and the item drop-down through
//   ClientDataSet_ItemListLookup; an item chosen in the grid goes through
//   SetMatrixItemValue + SetItemChange, the count cell's key release through
//   EvaluatePriceValue, the Delete button through ProcessLineItemDelete;
//   cells are coloured with GetCountForColorComparisonDifference and
//   GetPriceForColorComparisonDifference;
// - the order module calls PopulateProxy after its scroll and its cancel,
//   PriceMatrixEmpty when a new order is inserted, EvaluateProxyState in
//   its before-post (a line the rules refuse refuses the order's post) and
//   LinesInSaveOrder (the copy in its sort order) when it saves; a line change
//   puts a browsing order into edit (EvaluateMasterState). The order total
//   reads GetAggregateExtendedValue, the live subtotal of the lines.
class TDataModule_CUSTOMERORDERDETAIL : public TTableModule, public pricing::IOrderPriceSource {
public:
    TDataModule_CUSTOMERORDERDETAIL();
    ~TDataModule_CUSTOMERORDERDETAIL() override;

    enum Mode { OrderWindowMode = 0, TableMode = 1 };

    dataset::FirebirdProvider &DataSetProvider_CustomerOrderDetail;
    dataset::ClientDataSet &ClientDataSet_CustomerOrderDetail;
    dataset::DataSource &DataSource_CustomerOrderDetail;
    // The line copy and its data source (the window's items grid).
    dataset::ClientDataSet ClientDataSet_CustomerOrderDetailProxy;
    dataset::DataSource DataSource_CustomerOrderDetailProxy;
    // The items the window's item drop-down offers.
    dataset::ClientDataSet ClientDataSet_ItemListLookup;
    dataset::DataSource DataSource_ItemListLookup;
    // One row per line as last posted: item, plant key, class, count.
    dataset::ClientDataSet kbmMemTable_PlantCount;
    dataset::DataSource DataSource_PlantCount;

    // ---- field names of the line copy
    static QString ItemField() { return QStringLiteral("proxy_item"); }
    static QString CategoryField() { return QStringLiteral("proxy_item_category"); }
    static QString ItemDescField() { return QStringLiteral("proxy_item_desc"); }
    static QString PriceField() { return QStringLiteral("proxy_price"); }
    static QString BasePriceField() { return QStringLiteral("proxy_base_price"); }
    static QString CountField() { return QStringLiteral("proxy_count"); }
    static QString PlantNameField() { return QStringLiteral("proxy_plant_name"); }
    static QString SourceRegionField() { return QStringLiteral("proxy_plant_source_region"); }
    static QString GradeField() { return QStringLiteral("proxy_plant_grade"); }
    static QString AgeField() { return QStringLiteral("proxy_plant_age"); }
    static QString SizeField() { return QStringLiteral("proxy_plant_size"); }
    static QString PlantOtherField() { return QStringLiteral("proxy_plant_other"); }
    static QString NonPlantNameField() { return QStringLiteral("proxy_nonplant_name"); }
    static QString NonPlantSizeField() { return QStringLiteral("proxy_nonplant_size"); }
    static QString NonPlantOtherField() { return QStringLiteral("proxy_nonplant_other"); }
    static QString CalcDescriptionField() { return QStringLiteral("proxy_calc_description"); }
    static QString CalcExtendedField() { return QStringLiteral("proxy_calc_extended"); }
    static QString CalcExtendedBaseField() { return QStringLiteral("proxy_calc_extended_base"); }
    static QString PlantCategory() { return QStringLiteral("Plant"); }
    static QString NonPlantCategory() { return QStringLiteral("Non-Plant"); }
    // "X1PROXY_ITEM": the copy's initial, unique index.
    static QString ItemIndexName() { return SortIndexName(ItemField(), 1); }

    // ---- opening and closing
    // Mode 0 (the order window): prepares the copy, the matrices, the
    // plant-count table and the lookup list, all empty. Every mode then
    // opens the stored lines and returns that result.
    bool DataSetOpen(int mode);
    bool DataSetOpen() override { return DataSetOpen(TableMode); }
    // Closes everything that is open.
    void DataSetClose() override;
    // The open order window (nullptr: none). Not owned.
    void SetOrderWindow(IOrderDetailWindow *window) { m_orderWindow = window; }
    IOrderDetailWindow *OrderWindow() const { return m_orderWindow; }

    // ---- loading and saving the current order's lines
    // The copy holds the stored lines of the order module's current order in
    // line order, with their price rows and count rows; ends on the first
    // line. Nothing while the copy is closed.
    void PopulateProxy();
    // See IOrderLines.
    void VerifyStoredLines() { m_writeBack.Verify(); }
    void RefillKeepingEdits();
    void LinesWritten();
    // Replaces the current order's stored lines and plant requests by the
    // copy, in the copy's sort order (line keys 0, 1, 2, ...), one request
    // per plant line (plant key 0 when its plant name names no plant), as
    // one unit of work. A pending line is posted first under the line
    // rules. A refusal leaves lines and requests as the store held them and
    // raises core::Exception saying why; the copy keeps the user's lines.

    // ---- the item lookup list
    void PopulateLookupItemList();
    QString GetLookupPlantNameWidth() const { return QString::number(m_lookupWidths[0]); }
    QString GetLookupD1Width() const { return QString::number(std::max(1, m_lookupWidths[1])); }
    QString GetLookupD2Width() const { return QString::number(std::max(1, m_lookupWidths[2])); }
    QString GetLookupD3Width() const { return QString::number(std::max(1, m_lookupWidths[3])); }
    QString GetLookupD4Width() const { return QString::number(std::max(1, m_lookupWidths[4])); }

    // ---- choosing an item, category and description
    void SetMatrixItemValue(const QString &item) { m_matrixItem = item; }
    const QString &MatrixItem() const { return m_matrixItem; }
    // The current line (in edit or insert) takes the matrix item: its other
    // fields are emptied, category, plant name, class, base price (and, on a
    // line that is not new, the emptied price once a count is typed) follow
    // from the item.
    void SetItemChange();
    // The item of the current plant line whose description equals the
    // line's (empty when none does); a non-plant line's NonPlantItem.
    QString GetItemFromDescription();
    // The rows of the description inspector for the current line; with
    // `fill` on a line in edit or insert its class fields take the item's
    // class. Shown in the open window.
    void SetRecordInspectorProperties(bool fill);
    QVector<OrderDescriptionRow> DescriptionInspectorRows() const;
    // The inspector's events: any value changed empties the item; expanding
    // needs a category (false and the message when blank); collapsing a
    // line in edit applies the item its description gives, or tells that
    // none could be developed.
    void InspectorValueChanged();
    bool InspectorExpanding();
    void InspectorCollapsed();
    // The category drop-down: a change is taken only when the text changed
    // between drop-down and close-up.
    void SetAllowCategoryChange(bool allow) { m_allowCategoryChange = allow; }
    void SetCategoryChange(const QString &category);
    // While the copy is in edit or insert, every field but the named one
    // becomes empty.
    void ClearRecordExceptForPassedField(const QString &fieldName);
    // The line's description: a plant line's plant name and class, a
    // non-plant line's name, size and other text, joined by blanks.
    QString PopulateDescription() const;
    QString PopulatePlantBasedDescription() const;
    QString PopulateNonPlantBasedDescription() const;
    // The item a non-plant line is stored and printed under: its name and
    // size in capitals; empty while it has no name.
    QString NonPlantItem() const;

    // ---- sorting, deleting, state
    // Selects one of the copy's sort indexes ("X1PROXY_COUNT", "X-1..."),
    // creating the twelve on first use; the aggregates follow it. An
    // unknown name changes nothing.
    void SetCustomerOrderDetailProxyIndexName(const QString &name);
    QString GetCustomerOrderDetailProxyIndexName() const;
    void ProcessLineItemDelete();
    // Posts a pending line (the order's before-post); a line the rules
    // refuse raises.
    void EvaluateProxyState();
    // Drops a pending line (the order's edit was cancelled).
    void CancelProxyEdit();
    // The copy is open and holds no pending line.
    bool ProxyBrowsing() const;
    // The window's Add: a pending line is posted, then a new one appended.
    void AddLine();
    // The window's Delete (ProcessLineItemDelete).
    void DeleteLine() { ProcessLineItemDelete(); }
    // A browsing order goes into edit: a line change makes it pending. A
    // customer without orders gets a new one, which the line starts.
    void EvaluateMasterState();

    // ---- amounts and subtotals
    void DeleteButtonEnabler();
    void UpdateGridFooter();
    // The live subtotal formatted "0.00".
    QString GetFooterValueAmount() const;
    // The order's subtotal (at line prices, at base prices) with the line in
    // edit or insert at its current values.
    core::Currency GetAggregateExtendedValue() const;
    core::Currency GetAggregateExtendedBaseValue() const override;
    // The posted amounts of an item's line; 0 when it has none.
    core::Currency GetOriginalItemValue(const QString &item) const;
    core::Currency GetOriginalItemBaseValue(const QString &item) const;
    // Takes every line's posted amounts afresh.
    void SetInitialAmounts();

    // ---- the line records
    void PopulateCleanRec();
    TTmpRec GetCleanRec() const { return m_cleanRec; }
    const TTmpRec &LineBeforeEdit() const { return m_lineBeforeEdit; }
    void InitializePlantRequestRecord();
    void SearchClearoutEvaluation();

    // ---- the price matrix and the engine
    void PriceMatrixItemPopulate();
    void PriceMatrixItemRemove(const QString &item) { m_priceMatrix.RemoveItem(item); }
    void PriceMatrixEmpty() { m_priceMatrix.Clear(); }
    const TItemPriceMatrix &ItemPriceMatrix() const { return m_priceMatrix; }
    std::optional<core::Currency> PriceFromItemNumberAndBreakName(const QString &item,
                                                                  const QString &level) const override;
    QString TravelPriceMatrixForCountBreak(const QString &item, qint64 count) const override;
    QString TravelPriceMatrixForAmountBreak(const QString &item, core::Currency amount) const override;
    QString TravelPriceMatrixForWorstPrice(const QString &item) const override;
    // Prices the current line (plant lines only): with the customer's level
    // when `useCustomerLevel`, written only into a new line or an emptied
    // price.
    void SetLineItemPrice(bool useCustomerLevel);
    void SetLineItemBasePrice(bool write);
    // The count cell's key release: prices the line while the window is
    // open and the line in edit or insert.
    void EvaluatePriceValue();
    // "System Recommended": the price the engine gives the current line,
    // written nowhere; empty when it finds none.
    std::optional<core::Currency> GetPriceThatSystemThinksItShouldBe();
    // The price selection's choices: a price for the current line, a level
    // for every line that has it (returns the number of lines changed).
    void ApplyPriceToItem(core::Currency price);
    int ApplyPricesToOrder(const QString &level);
    bool CountDeterminationPossable() const;
    bool PriceDeterminationPossable() const;

    // ---- the count matrix, plant counts and colours
    struct CountRow {
        qint64 available = 0;
        qint64 requested = 0;
    };
    void CountMatrixItemPopulate();
    void CountMatrixItemRemove(const QString &item) { m_countMatrix.remove(item); }
    std::optional<CountRow> CountMatrixRow(const QString &item) const;
    void UpdatePlantCount();
    void PlantCountProxyDelete(const QString &item);
    // False exactly when the plant-count table's current row is the line
    // as it was before its edit.
    bool EvaluatePlantCountAsCleanRecord() const;
    // available - requested - count (negative: paint red); 0 when a text is
    // blank, -1 when the item has no count row.
    qint64 GetCountForColorComparisonDifference(const QString &item, const QString &countText) const;
    // The entered price less the item's price at the highest amount
    // threshold the live base subtotal reaches (negative: pink, positive:
    // sky blue); 0 when a text is blank or no row has a price.
    core::Currency GetPriceForColorComparisonDifference(const QString &item, const QString &priceText) const;

    bool Loading() const { return m_loading; }
    // While the order window has the lines open (mode 0) they serve the
    // order module as its IOrderLines (orders/iorderlines.h), unless other
    // lines are registered already.
    void RegisterOrderLines(bool on);

protected:
    void ClientDataSetAfterOpen(dataset::ClientDataSet &dataSet) override;
    void ReloadAfterRefusedUnit() override;

private:
    // The price fields of the copy's current line, for the engine.
    class OrderLinesView;
    std::shared_ptr<OrderLinesView> m_orderLinesView;   // made where the class is complete

    class LineFields : public pricing::IOrderLinePriceFields {
    public:
        explicit LineFields(dataset::ClientDataSet &proxy) : m_proxy(proxy) {}
        bool LineIsNew() const override { return m_proxy.state() == dataset::dsInsert; }
        std::optional<core::Currency> LinePrice() const override { return Read(PriceField()); }
        void SetLinePrice(core::Currency price) override { m_proxy.fieldByName(PriceField())->setAsCurrency(price); }
        std::optional<core::Currency> LineBasePrice() const override { return Read(BasePriceField()); }
        void SetLineBasePrice(core::Currency price) override
        {
            m_proxy.fieldByName(BasePriceField())->setAsCurrency(price);
        }

    private:
        std::optional<core::Currency> Read(const QString &name) const;
        dataset::ClientDataSet &m_proxy;
    };
    struct ItemAmounts {
        core::Currency amount;
        core::Currency base;
    };

    void CreateProxyStructure();
    void CreateLookupStructure();
    void CreatePlantCountStructure();
    void ShowProxyColumns();
    void CreateSortIndexes();
    bool ProxyEditing() const;
    QString LineText(const QString &field) const;
    dataset::Field *LineField(const QString &field) const;
    void SetLineText(const QString &field, const QString &value);

    // Handlers of the copy.
    void ProxyBeforeEdit(dataset::ClientDataSet &proxy);
    void ProxyAfterInsertOrEdit(dataset::ClientDataSet &proxy);
    void ProxyBeforePost(dataset::ClientDataSet &proxy);
    void ProxyAfterPost(dataset::ClientDataSet &proxy);
    void ProxyPostError(dataset::ClientDataSet &proxy, core::Exception &error, dataset::DataAction &action);
    void ProxyAfterCancel(dataset::ClientDataSet &proxy);
    void ProxyBeforeDelete(dataset::ClientDataSet &proxy);
    void ProxyAfterDelete(dataset::ClientDataSet &proxy);
    void ProxyBeforeScroll(dataset::ClientDataSet &proxy);
    void ProxyCalcFields(dataset::ClientDataSet &proxy);
    void ProxyDataChange(dataset::DataSource &source, dataset::Field *field);
    void ProxyStateChange(dataset::DataSource &source);

    void EmptyFieldTest(dataset::ClientDataSet &proxy);
    void PlantLineItemPrice(bool useCustomerLevel);
    void NonPlantLineItemPrice() {}
    // The plant key of a plant name; 0 when no plant has it.
    int PlantKeyByName(const QString &name);
    void AppendPlantCount(const QString &item, int plantKey, const QString &size, const QString &region,
                          const QString &grade, const QString &age, int count);
    void PositionForItem(const QString &item, int plantKey);
    void LoadLineFromTable();
    QString CustomerLevel() const;
    // The plant whose price items hold the item (PlantCategoryFromItemNumber),
    // remembered while the order window is open; 0 when none does.
    int PlantOfItem(const QString &item);
    // The class (region, grade, age, size) of an item of the current plant
    // when it is the plant's first item of that class; none otherwise.
    std::optional<QStringList> ItemClassOfPlant(const QString &item) const;

    IOrderDetailWindow *m_orderWindow = nullptr;
    TItemPriceMatrix m_priceMatrix;
    QHash<QString, CountRow> m_countMatrix;
    QHash<QString, ItemAmounts> m_itemAmounts;
    QHash<QString, int> m_itemPlants;
    TTmpRec m_lineBeforeEdit;
    TTmpRec m_cleanRec;
    QString m_matrixItem;
    QString m_editStartItem;
    QString m_deletedItem;
    int m_lookupWidths[5] = {0, 0, 0, 0, 0};
    bool m_loading = false;
    bool m_allowCategoryChange = false;
    bool m_proxyCreated = false;
    bool m_saving = false;
    CopyWriteBack m_writeBack;
};

// The program's one instance, created at start-up.
extern TDataModule_CUSTOMERORDERDETAIL *DataModule_CUSTOMERORDERDETAIL;
