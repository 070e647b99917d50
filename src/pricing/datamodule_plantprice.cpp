/*
 * Keeps the priced items of a plant and shows them in an in-memory grid, the proxy, with a row per
 * combination of item classes and a price column per level. Opening the module on a screen with
 * the grid builds the proxy's structure; PopulateProxy() then fills it for a whole plant and
 * PopulateLineItemProxy() for one item. A row the user posts goes through ProxyAfterPost() to
 * UpdatePhysicalFromProxy(), which writes the item and its level prices together. The module's own
 * posts to the proxy run with m_suppressWriteBack set, so they are not written back. Code that
 * reads the items of the current plant first needs ChangeToTablePrimaryIndex().
 */
#include "pricing/datamodule_plantprice.h"

#include "global/applicationglobal.h"
#include "data/datamodule_applicationfields.h"
#include "data/datamodule_autoincrement.h"
#include "data/datamodule_database.h"
#include "data/ientitywindow.h"
#include "data/prompt.h"
#include "data/tableregistry.h"
#include "data/tablestrings.h"
#include "data/traceline.h"
#include "data/workscopes.h"
#include "diagnostics/traceroutine.h"
#include "platform/core/currency.h"
#include "platform/core/exception.h"
#include "plants/datamodule_plant.h"
#include "pricing/datamodule_plantpricelevel.h"
#include "pricing/datamodule_pricecategory.h"
#include "pricing/datamodule_pricecategorylevel.h"
#include "pricing/pricingstrings.h"
#include "ui/textnumberhelpers.h"

#include <QScopedValueRollback>

TDataModule_PLANTPRICE *DataModule_PLANTPRICE = nullptr;

namespace {

QString PlantKeyField() { return QStringLiteral("plant_key"); }
QString ItemNumberField() { return QStringLiteral("plant_prc_item"); }
QString ItemKeyFields() { return QStringLiteral("plant_key;plant_prc_item"); }
QString PlantNameField() { return QStringLiteral("plant_name"); }
// The position in this list is the class kind: it indexes m_lists, the value lists given to
// InsertProxy() and the kind of a grid column.
const QStringList &ItemClassFields()
{
    // In the order region, grade, age, size, as the grid's class kinds.
    static const QStringList fields = {QStringLiteral("plant_prc_source_region"), QStringLiteral("plant_prc_grade"),
                                       QStringLiteral("plant_prc_age"), QStringLiteral("plant_prc_size")};
    return fields;
}
// Runs parallel to ItemClassFields(): section k supplies the pick list for class field k.
// Reordering one list alone would offer, say, grades in the age column.
const QStringList &Sections()
{
    static const QStringList sections = {PricingStrings::SectionSourceRegion(), PricingStrings::SectionGrade(),
                                         PricingStrings::SectionAge(), PricingStrings::SectionSize()};
    return sections;
}

// Prices up to seven whole digits, as the grid's mask takes them.
constexpr int64_t PriceLimitRaw = int64_t(10000000) * core::Currency::Scale;

bool Editing(int state)
{
    return state == dataset::dsEdit || state == dataset::dsInsert;
}

// On other screens DataSetOpen() opens the tables without building the grid.
bool ShowsGrid()
{
    return ApplicationGlobal::ActiveScreenCode == ApplicationGlobal::ScreenCodePlantPrice
        || ApplicationGlobal::ActiveScreenCode == ApplicationGlobal::ScreenCodeOrder;
}

// A module that has not been created becomes an exception the caller can handle instead of a null
// dereference. Plants() does the same.
TDataModule_PLANTPRICELEVEL &Levels()
{
    if (!DataModule_PLANTPRICELEVEL)
        throw core::Exception(QStringLiteral("The level price module does not exist"));
    return *DataModule_PLANTPRICELEVEL;
}

TDataModule_PLANT &Plants()
{
    if (!DataModule_PLANT)
        throw core::Exception(QStringLiteral("The plant module does not exist"));
    return *DataModule_PLANT;
}

} // namespace

TDataModule_PLANTPRICE::TDataModule_PLANTPRICE()
    : TTableModule({.table = QStringLiteral("PLANT_PRICE"),
                    .keyColumn = ItemNumberField(),
                    .keyFields = ItemKeyFields(),
                    .initialIndex = PrimaryIndexName(),
                    .masterTable = QStringLiteral("PLANT"),
                    .masterFields = PlantKeyField(),
                    .cascades = {QStringLiteral("PLANT_PRICE_LEVEL")}}),
      DataSetProvider_PlantPrice(DataSetProvider()),
      ClientDataSet_PlantPrice(ClientDataSet()),
      DataSource_PlantPrice(DataSource()),
      kbmMemTable_PlantPriceProxy(QStringLiteral("kbmMemTable_PlantPriceProxy")),
      ClientDataSet_PlantPriceLookupClone(QStringLiteral("ClientDataSet_PlantPriceLookupClone"))
{
    // The primary index leads with the plant key, which lets the items follow the current plant as
    // its details. The secondary one has the item number alone, for finding an item whose plant is
    // not known.
    ClientDataSet_PlantPrice.addIndex(PrimaryIndexName(), ItemKeyFields(), dataset::ixPrimary | dataset::ixUnique);
    ClientDataSet_PlantPrice.addIndex(SecondaryIndexName(), ItemNumberField());
    ClientDataSet_PlantPrice.setIndexName(PrimaryIndexName());
    // Item classes are stored as written, never cut.
    ClientDataSet_PlantPrice.setRefuseLongTexts(true);

    dataset::ClientDataSet &proxy = kbmMemTable_PlantPriceProxy;
    proxy.setRefuseLongTexts(true);
    DataSource_PlantPriceProxy.setDataSet(&proxy);
    using DS = dataset::ClientDataSet;
    proxy.afterPost = [this](DS &ds) { ProxyAfterPost(ds); };
    proxy.onPostError = [this](DS &ds, core::Exception &error, dataset::DataAction &action) {
        ProxyPostError(ds, error, action);
    };
    DataSource_PlantPriceProxy.onStateChange = [this](dataset::DataSource &source) { ProxyStateChange(source); };
    // Fills the plant name in the clone that ClonePlantPriceDataSet() sets up. The name stays
    // empty while the plant table is closed.
    ClientDataSet_PlantPriceLookupClone.onCalcFields = [](DS &ds) {
        const QVariant key = ds.fieldByName(PlantKeyField())->value();
        QString name;
        if (DataModule_PLANT && DataModule_PLANT->ClientDataSet_Plant.isActive())
            name = DataModule_PLANT->ClientDataSet_Plant
                       .lookup(PlantKeyField(), {key}, QStringLiteral("plant_latin_name"))
                       .toString();
        ds.fieldByName(PlantNameField())->setAsString(name);
    };
}

// ---- opening and closing

bool TDataModule_PLANTPRICE::DataSetOpen()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("DataSetOpen")));
    // A flag left over from an earlier close would make ProxyStateChange() swallow the first state
    // change of the newly opened grid.
    m_proxyClosing = false;
    const bool opened = TTableModule::DataSetOpen();
    ChangeToTablePrimaryIndex();
    // The grid's class columns are as wide as the table stores the classes,
    // so the table must be open when the grid is built.
    if (ShowsGrid())
        CreatePlantPriceProxyStructure();
    // The clone is made from the item table's cursor, so this comes after the table has been
    // opened.
    if (ApplicationGlobal::ActiveScreenCode == ApplicationGlobal::ScreenCodeOrder)
        ClonePlantPriceDataSet();
    return opened;
}

void TDataModule_PLANTPRICE::DataSetClose()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("DataSetClose")));
    if (kbmMemTable_PlantPriceProxy.isActive()) {
        // Makes ProxyStateChange() skip the change caused by closing. It is set only when the
        // proxy is open, since otherwise no closing change would follow to clear it.
        m_proxyClosing = true;
        kbmMemTable_PlantPriceProxy.close();
    }
    if (ClientDataSet_PlantPriceLookupClone.isActive())
        ClientDataSet_PlantPriceLookupClone.close();
    TTableModule::DataSetClose();
}

void TDataModule_PLANTPRICE::ReloadAfterRefusedUnit()
{
    // Only the items are read again: the grid keeps the user's entries.
    TTableModule::DataSetClose();
    // The calls name the base class on purpose: this class's own DataSetClose() would close the
    // proxy, and its DataSetOpen() would build the grid's structure again.
    TTableModule::DataSetOpen();
    ChangeToTablePrimaryIndex();
}

// Makes the item table a detail of the plant table, so that it shows the current plant's items
// only. The master source is set last, when the index and the master fields already match;
// ChangeToTableSecondaryIndex() undoes the link first for the same reason.
void TDataModule_PLANTPRICE::ChangeToTablePrimaryIndex()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("ChangeToTablePrimaryIndex")));
    dataset::ClientDataSet &items = ClientDataSet_PlantPrice;
    if (items.indexName() == PrimaryIndexName() && items.masterSource())
        return;
    items.setIndexName(PrimaryIndexName());
    items.setMasterFields(PlantKeyField());
    items.setMasterSource(&Plants().DataSource_Plant);
}

// Frees the item table from the current plant, so that a search by item number reaches the items
// of every plant. Whoever calls this must go back to the primary index afterwards, also after an
// exception, because the other methods count on the link to the plant.
void TDataModule_PLANTPRICE::ChangeToTableSecondaryIndex()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("ChangeToTableSecondaryIndex")));
    dataset::ClientDataSet &items = ClientDataSet_PlantPrice;
    if (items.indexName() == SecondaryIndexName() && !items.masterSource())
        return;
    items.setMasterSource(nullptr);
    items.setMasterFields(QString());
    items.setIndexName(SecondaryIndexName());
}

// ---- the grid's structure

void TDataModule_PLANTPRICE::PopulateLists()
{
    // m_lists ends up with exactly four lists, empty ones if there is no field module, so
    // PreLoadProxy() can index kinds 0 to 3 without checking.
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("PopulateLists")));
    m_lists.clear();
    for (const QString &section : Sections()) {
        QStringList list;
        if (DataModule_APPLICATIONFIELDS) {
            DataModule_APPLICATIONFIELDS->PopulateList(section);
            // Taken over before the next section, since all sections are delivered through this
            // one list.
            list = DataModule_APPLICATIONFIELDS->StringList_ApplicationFields;
        }
        m_lists.append(list);
    }
}

void TDataModule_PLANTPRICE::CreatePlantPriceProxyStructure()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("CreatePlantPriceProxyStructure")));
    // The levels of the plant's own category; a plant whose category names
    // none gets no price columns rather than another category's.
    QStringList levels;
    // Stays empty unless the category is found below. PopulateLineItemProxy() compares it with the
    // plant's category, so a category that was not found is looked up again at the next call.
    m_gridCategory.clear();
    const QString category = Plants().GetCurrentPlantPriceCategory();
    if (DataModule_PRICECATEGORY && DataModule_PRICECATEGORYLEVEL) {
        OpenForWorkScope open(*DataModule_PRICECATEGORY);
        if (!category.isEmpty() && DataModule_PRICECATEGORY->SetPriceCatagoryByCatagoryName(category)) {
            DataModule_PRICECATEGORYLEVEL->PopulateList();
            levels = DataModule_PRICECATEGORYLEVEL->LevelList;
            m_gridCategory = category;
        }
    }
    PopulateLists();
    QVector<int> widths;
    for (const QString &field : ItemClassFields())
        widths << ClientDataSet_PlantPrice.fieldByName(field)->def().size;
    m_shape = PlantPriceGridShape::For(m_lists, widths, levels,
                                       ClientDataSet_PlantPrice.fieldByName(ItemNumberField())->def().size);
    // Rebuilding an open proxy makes the next state change one to ignore. With a closed proxy the
    // flag must be off, or the grid would miss its common settings when it opens.
    m_proxyClosing = kbmMemTable_PlantPriceProxy.isActive();
    m_shape.Build(kbmMemTable_PlantPriceProxy);
    PrepareGrid();
}

void TDataModule_PLANTPRICE::PrepareGrid()
{
    dataset::ClientDataSet &proxy = kbmMemTable_PlantPriceProxy;
    for (int i = 0; i < m_shape.levels.size(); ++i) {
        // A price column is identified by its position in m_shape.levels, and the level's name
        // serves only as its label. PrepareGrid(), SetPriceValue() and UpdatePhysicalFromProxy()
        // all depend on this pairing.
        dataset::Field *price = proxy.fieldByName(PlantPriceGridShape::PriceField(i));
        price->setDisplayLabel(m_shape.levels.at(i));
        price->setDisplayWidth(8);
        Database().FieldDisplayDecimalPlaces(proxy, price->fieldName(), 2, 2);
        price->onValidate = [this](dataset::Field &field) { ValidatePrice(field); };
    }
    // The user edits prices, not classes: the classes identify the row. Code that fills the grid
    // lifts this for as long as it writes and then puts it back.
    SetClassColumnsReadOnly(true);
    if (ApplicationGlobal::ActiveScreenCode == ApplicationGlobal::ScreenCodePlantPrice)
        PrepareForDisplay();
}

void TDataModule_PLANTPRICE::PrepareForDisplay()
{
    dataset::ClientDataSet &proxy = kbmMemTable_PlantPriceProxy;
    // The item number is hidden but still needed: UpdatePhysicalFromProxy() reads it to find the
    // stored item that belongs to the row.
    proxy.fieldByName(PlantPriceGridShape::ItemField())->setVisible(false);
    for (const PlantPriceGridShape::ClassColumn &column : std::as_const(m_shape.classColumns)) {
        dataset::Field *field = proxy.fieldByName(column.field);
        field->setDisplayLabel(column.caption);
        field->setDisplayWidth(column.displayWidth);
    }
}

// Does nothing on a closed proxy, so callers can use it in their error paths without checking
// first.
void TDataModule_PLANTPRICE::SetClassColumnsReadOnly(bool readOnly)
{
    dataset::ClientDataSet &proxy = kbmMemTable_PlantPriceProxy;
    if (!proxy.isActive())
        return;
    for (const PlantPriceGridShape::ClassColumn &column : std::as_const(m_shape.classColumns))
        proxy.fieldByName(column.field)->setReadOnly(readOnly);
}

// An empty cell passes, because it means no price for that level, which is not the same as a price
// of 0. Zero and 9999999.99 are accepted, -0.01 and 10000000 are refused. The exception names the
// column by its label, the level.
void TDataModule_PLANTPRICE::ValidatePrice(dataset::Field &field)
{
    if (field.isNull())
        return;
    const core::Currency price = field.asCurrency();
    if (price.raw() < 0)
        throw core::Exception(PricingStrings::PriceNegative().arg(field.displayLabel()));
    if (price.raw() >= PriceLimitRaw)
        throw core::Exception(PricingStrings::PriceTooLarge().arg(field.displayLabel()));
}

// ---- filling the grid

void TDataModule_PLANTPRICE::PopulateProxy()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("PopulateProxy")));
    dataset::ClientDataSet &proxy = kbmMemTable_PlantPriceProxy;
    dataset::ClientDataSet &items = ClientDataSet_PlantPrice;
    // Each row filled in below is posted and so reaches ProxyAfterPost(). Without this the fill
    // would write every row back to the tables. The old value returns on any way out, including an
    // exception.
    QScopedValueRollback<bool> suppress(m_suppressWriteBack, true);
    // Besides keeping attached controls quiet during the fill, this tells ProxyPostError() that an
    // error does not come from the user's input.
    ControlsDisabledScope disabled(proxy);
    SetClassColumnsReadOnly(false);
    try {
        TraceLine(QStringLiteral("1  ") + PricingStrings::HashRow());
        // An unfinished edit is dropped first, so that it is not carried into the emptied grid.
        if (Editing(proxy.state()))
            proxy.cancel();
        proxy.emptyDataSet();
        TraceLine(QStringLiteral("2  ") + PricingStrings::HashRow());
        // The order matters: the empty combinations come first, and the stored items are then laid
        // over the rows that match them.
        PreLoadProxy();
        TraceLine(QStringLiteral("3  ") + PricingStrings::HashRow());
        // The loop below has no plant condition of its own; the master link is what limits it to
        // the current plant.
        ChangeToTablePrimaryIndex();
        TraceLine(PricingStrings::MasterFieldsLine() + items.masterFields());
        TraceLine(PricingStrings::RecordCountLine() + QString::number(items.recordCount()));
        for (items.first(); !items.eof(); items.next())
            OverlayLevelPrices(items.fieldByName(ItemNumberField())->asString());
        TraceLine(QStringLiteral("4  ") + PricingStrings::HashRow());
        proxy.first();
    } catch (...) {
        SetClassColumnsReadOnly(true);
        throw;
    }
    SetClassColumnsReadOnly(true);
    TraceLine(QStringLiteral("5  ") + PricingStrings::HashRow());
}

// Inserts one unpriced row for each combination of class values. With two regions, one grade, one
// age and three sizes, the added empty value makes 3 regions, 2 grades and 2 ages, so 3 * 2 * 2 *
// 3 = 36 rows. The blanks go into a copy, and m_lists keeps the pick lists as they were read.
void TDataModule_PLANTPRICE::PreLoadProxy()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("PreLoadProxy")));
    // Region, grade and age may also stay empty; an empty list is the one
    // empty value. Without sizes there is no row.
    QVector<QStringList> lists = m_lists;
    for (int kind = 0; kind < 3; ++kind) {
        if (lists[kind].isEmpty())
            lists[kind] = QStringList{QString()};
        else if (!lists[kind].contains(QString()))
            lists[kind].append(QString());
    }
    // The nesting sets the order of insertion, with size changing slowest and grade fastest. The
    // values are nevertheless handed over in class kind order.
    for (const QString &size : std::as_const(lists[3]))
        for (const QString &region : std::as_const(lists[0]))
            for (const QString &age : std::as_const(lists[2]))
                for (const QString &grade : std::as_const(lists[1]))
                    InsertProxy({region, grade, age, size});
}

// Adds one row without item number or prices. A refused row is traced and dropped and the fill
// goes on with the next combination, so one bad pick-list value does not cost the whole grid.
void TDataModule_PLANTPRICE::InsertProxy(const QStringList &values)
{
    dataset::ClientDataSet &proxy = kbmMemTable_PlantPriceProxy;
    proxy.insert();
    try {
        for (const PlantPriceGridShape::ClassColumn &column : std::as_const(m_shape.classColumns))
            proxy.fieldByName(column.field)->setAsString(values.at(column.kind));
        proxy.post();
    } catch (const core::Exception &error) {
        // A pick-list value the item table could not store is not offered.
        TraceLine(PricingStrings::ClassValueSkippedLine() + error.message());
        if (Editing(proxy.state()))
            proxy.cancel();
    }
}

// Carries the prices of the current item into its grid row, one call per level row: an item with
// three levels finds or creates its row once and then edits it twice more. The level rows are read
// without a condition here, so the level table must already be showing those of the current item.
void TDataModule_PLANTPRICE::OverlayLevelPrices(const QString &itemNumber)
{
    dataset::ClientDataSet &items = ClientDataSet_PlantPrice;
    dataset::ClientDataSet &levels = Levels().ClientDataSet_PlantPriceLevel;
    const auto value = [&](int kind) { return items.fieldByName(ItemClassFields().at(kind))->asString(); };
    for (levels.first(); !levels.eof(); levels.next())
        PopulateProxyPropertiesByKey(value(0), value(1), itemNumber,
                                     levels.fieldByName(TDataModule_PLANTPRICELEVEL::PriceField())->value(),
                                     levels.fieldByName(TDataModule_PLANTPRICELEVEL::LevelField())->asString(),
                                     value(3), value(2));
    // An item without any level price still shows as priced nowhere.
    if (levels.isEmpty())
        PopulateProxyPropertiesByKey(value(0), value(1), itemNumber, QVariant(), QString(), value(3), value(2));
}

// Finds the row for the given classes, or inserts it, and stores the price and the item number
// there. After PreLoadProxy() the row is usually present; an item whose class is no longer in the
// pick lists gets a row of its own, and so does the single item of ProcessLineItemProxy(), which
// starts from an empty grid.
void TDataModule_PLANTPRICE::PopulateProxyPropertiesByKey(const QString &region, const QString &grade,
                                                          const QString &itemNumber, const QVariant &price,
                                                          const QString &level, const QString &size,
                                                          const QString &age)
{
    dataset::ClientDataSet &proxy = kbmMemTable_PlantPriceProxy;
    // Put in class kind order, so that column.kind can index it. Kinds without a column in the
    // grid are left out of the search.
    const QStringList values = {region, grade, age, size};
    QVariantList keys;
    for (const PlantPriceGridShape::ClassColumn &column : std::as_const(m_shape.classColumns))
        keys << values.at(column.kind);
    bool found = false;
    if (keys.isEmpty()) {
        // Without class columns every item shares the one row.
        if (!proxy.isEmpty()) {
            proxy.first();
            found = true;
        }
    } else {
        found = proxy.locate(m_shape.KeyFieldText(), keys, {.caseInsensitive = true});
    }
    if (found) {
        proxy.edit();
    } else {
        proxy.insert();
        for (const PlantPriceGridShape::ClassColumn &column : std::as_const(m_shape.classColumns))
            proxy.fieldByName(column.field)->setAsString(values.at(column.kind));
    }
    try {
        SetPriceValue(level, price);
        dataset::Field *item = proxy.fieldByName(PlantPriceGridShape::ItemField());
        if (item->asString() != itemNumber)
            item->setAsString(itemNumber);
        proxy.post();
    } catch (...) {
        // The row must not stay in edit state, or the next attempt to fill or close the grid would
        // meet a half-written record.
        if (Editing(proxy.state()))
            proxy.cancel();
        throw;
    }
}

// Writes the price into the column of the given level. A level the grid has no column for changes
// nothing, and neither does an empty level, which OverlayLevelPrices() passes for an item without
// prices. A null price empties the cell rather than storing 0.
void TDataModule_PLANTPRICE::SetPriceValue(const QString &level, const QVariant &price)
{
    if (level.isEmpty())
        return;
    dataset::ClientDataSet &proxy = kbmMemTable_PlantPriceProxy;
    for (int i = 0; i < m_shape.levels.size(); ++i) {
        if (m_shape.levels.at(i) != level)
            continue;
        dataset::Field *field = proxy.fieldByName(PlantPriceGridShape::PriceField(i));
        if (price.isNull())
            field->clear();
        else
            // Stored prices have four decimals; the money type rounds any
            // other to them.
            field->setValue(price);
    }
}

// Shows a single item of the current plant. The structure is rebuilt only when the proxy is closed
// or was built for another price category, since the category decides which price columns there
// are; upper and lower case do not count as a difference.
void TDataModule_PLANTPRICE::PopulateLineItemProxy(const QString &itemNumber)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("PopulateLineItemProxy")));
    const QString category = Plants().GetCurrentPlantPriceCategory();
    if (!kbmMemTable_PlantPriceProxy.isActive() || category.compare(m_gridCategory, Qt::CaseInsensitive) != 0)
        CreatePlantPriceProxyStructure();
    const int plantKey = Plants().GetCurrentPlantId();
    TraceLine(PricingStrings::PlantKeyLine() + QString::number(plantKey));
    TraceLine(PricingStrings::PlantItemLine() + itemNumber);
    TraceLine(PricingStrings::MasterFieldsArrowLine() + ClientDataSet_PlantPrice.masterFields());
    TraceLine(PricingStrings::IndexNameArrowLine() + ClientDataSet_PlantPrice.indexName());
    ChangeToTablePrimaryIndex();
    // Finding the item also moves the item table to it, and ProcessLineItemProxy() reads its
    // classes and number from that position.
    if (LocateItem(plantKey, itemNumber))
        ProcessLineItemProxy();
}

// Fills the grid with the item the table stands on. Unlike PopulateProxy() it loads no empty
// combinations, so the row comes from OverlayLevelPrices() alone. Write-back is off and the class
// columns are writable for as long as this takes.
void TDataModule_PLANTPRICE::ProcessLineItemProxy()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("ProcessLineItemProxy")));
    dataset::ClientDataSet &proxy = kbmMemTable_PlantPriceProxy;
    QScopedValueRollback<bool> suppress(m_suppressWriteBack, true);
    TraceLine(proxy.isActive() ? PricingStrings::ProxyAlreadyOpenLine() : PricingStrings::ProxyOpenedLine());
    if (!proxy.isActive())
        proxy.open();
    SetClassColumnsReadOnly(false);
    try {
        if (Editing(proxy.state()))
            proxy.cancel();
        proxy.emptyDataSet();
        OverlayLevelPrices(ClientDataSet_PlantPrice.fieldByName(ItemNumberField())->asString());
        proxy.first();
    } catch (...) {
        SetClassColumnsReadOnly(true);
        throw;
    }
    SetClassColumnsReadOnly(true);
}

// ---- writing a grid row back

void TDataModule_PLANTPRICE::ProxyAfterPost(dataset::ClientDataSet &)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("kbmMemTable_PlantPriceProxyAfterPost")));
    // Fills, and the item number stored at the end of UpdatePhysicalFromProxy(), are posts as
    // well. Only posts made outside them are to reach the tables.
    if (!m_suppressWriteBack)
        UpdatePhysicalFromProxy();
}

// Moves the item table to the plant's item and tells whether there is one. A preloaded row has no
// item number yet; it counts as not found without a search.
bool TDataModule_PLANTPRICE::LocateItem(int plantKey, const QString &itemNumber)
{
    if (itemNumber.isEmpty())
        return false;
    return ClientDataSet_PlantPrice.locate(ItemKeyFields(), QVariantList{plantKey, itemNumber},
                                           {.caseInsensitive = true});
}

// Stores the grid's current row. For a row without item number, with 12.50 for the first level and
// nothing for the second, it creates an item, inserts a level row with 12.50, writes nothing for
// the second level and finally puts the new item number into the grid row. Without an open table,
// a grid row or a current plant it does nothing.
void TDataModule_PLANTPRICE::UpdatePhysicalFromProxy()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("UpdatePhysicalFromProxy")));
    // A number kept from an earlier row must not be given to a new item.
    m_cachedItemNumber.clear();
    dataset::ClientDataSet &proxy = kbmMemTable_PlantPriceProxy;
    if (!proxy.isActive() || proxy.isEmpty() || !ClientDataSet_PlantPrice.isActive())
        return;
    const int plantKey = Plants().GetCurrentPlantId();
    if (plantKey == 0)
        return;
    ChangeToTablePrimaryIndex();
    QString itemNumber = proxy.fieldByName(PlantPriceGridShape::ItemField())->asString();
    QVector<QVariant> prices;
    bool anyPrice = false;
    for (int i = 0; i < m_shape.levels.size(); ++i) {
        const dataset::Field *cell = proxy.fieldByName(PlantPriceGridShape::PriceField(i));
        // An empty cell becomes a null variant and any other a Currency, the two forms
        // EvaluateBasePriceLevel() tells apart.
        prices << (cell->isNull() ? QVariant() : QVariant::fromValue(cell->asCurrency()));
        anyPrice = anyPrice || !cell->isNull();
    }
    // A row without item and without any price has nothing to store.
    if (itemNumber.isEmpty() && !anyPrice)
        return;

    QString created;
    // The item and its level prices belong together, so they are written as one unit over both
    // modules. The item comes first because new level rows carry its number.
    WriteRowsAsOneUnit({this, &Levels()}, [&] {
        if (LocateItem(plantKey, itemNumber)) {
            TraceLine(PricingStrings::LocatedLine() + PricingStrings::HashRow());
        } else {
            TraceLine(PricingStrings::NotLocatedLine() + PricingStrings::HashRow());
            // Also reached when the row has a number but the plant has no such item any more; the
            // item then gets a new number, which the level rows below use.
            created = AddPlantPrice(plantKey);
            itemNumber = created;
        }
        for (int i = 0; i < m_shape.levels.size(); ++i) {
            TraceLine(PricingStrings::ItemNumberLine() + itemNumber + PricingStrings::LineEnd());
            TraceLine(PricingStrings::PriceLevelLine() + m_shape.levels.at(i) + PricingStrings::LineEnd());
            TraceLine(PricingStrings::PriceLine() + prices.at(i).toString() + PricingStrings::LineEnd());
            EvaluateBasePriceLevel(plantKey, itemNumber, m_shape.levels.at(i), prices.at(i));
        }
    });
    // An item that existed already has its number in the grid, so there is nothing to bring back.
    if (created.isEmpty())
        return;
    // This post only records the new number. Without the flag it would start the whole write again
    // from ProxyAfterPost().
    QScopedValueRollback<bool> suppress(m_suppressWriteBack, true);
    proxy.edit();
    try {
        proxy.fieldByName(PlantPriceGridShape::ItemField())->setAsString(created);
        proxy.post();
    } catch (...) {
        if (Editing(proxy.state()))
            proxy.cancel();
        throw;
    }
}

// Creates an item from the classes of the current grid row and returns its number. The number is
// not set here: posting runs ClientDataSetBeforePost(), which assigns it, so it can be read only
// after the post.
QString TDataModule_PLANTPRICE::AddPlantPrice(int plantKey)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("AddPlantPrice")));
    dataset::ClientDataSet &items = ClientDataSet_PlantPrice;
    dataset::ClientDataSet &proxy = kbmMemTable_PlantPriceProxy;
    items.insert();
    items.fieldByName(PlantKeyField())->setAsInteger(plantKey);
    // Classes the grid has no column for are stored empty.
    for (const QString &field : ItemClassFields())
        items.fieldByName(field)->setAsString(QString());
    for (const PlantPriceGridShape::ClassColumn &column : std::as_const(m_shape.classColumns))
        items.fieldByName(column.itemField)->setAsString(proxy.fieldByName(column.field)->asString());
    items.post();
    return items.fieldByName(ItemNumberField())->asString();
}

// Brings one level price of the current item in line with the grid. An equal price is not written.
// A changed one is edited in place, and an emptied one clears the price but keeps the row. Without
// a row a price inserts one, while no price does nothing. For example, 10 against a stored 10
// posts nothing, and 12 against 10 posts an edit.
void TDataModule_PLANTPRICE::EvaluateBasePriceLevel(int plantKey, const QString &itemNumber, const QString &level,
                                                    const QVariant &price)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("EvaluateBasePriceLevel")));
    dataset::ClientDataSet &levels = Levels().ClientDataSet_PlantPriceLevel;
    dataset::Field *priceField = nullptr;
    // The search is by level alone and relies on the level table showing just the current item's
    // rows. The plant key and item number are used only for a new row.
    if (levels.locate(TDataModule_PLANTPRICELEVEL::LevelField(), level, {.caseInsensitive = true})) {
        priceField = levels.fieldByName(TDataModule_PLANTPRICELEVEL::PriceField());
        const bool same = priceField->isNull()
                              ? price.isNull()
                              : !price.isNull() && priceField->asCurrency() == price.value<core::Currency>();
        if (same)
            return;
        levels.edit();
    } else {
        // No row is no price.
        if (price.isNull())
            return;
        levels.insert();
        levels.fieldByName(PlantKeyField())->setAsInteger(plantKey);
        levels.fieldByName(ItemNumberField())->setAsString(itemNumber);
        levels.fieldByName(TDataModule_PLANTPRICELEVEL::LevelField())->setAsString(level);
        priceField = levels.fieldByName(TDataModule_PLANTPRICELEVEL::PriceField());
    }
    if (price.isNull())
        priceField->clear();
    else
        priceField->setAsCurrency(price.value<core::Currency>());
    levels.post();
}

// Makes a number from the first four characters of the plant's name and a counter kept per prefix.
// "Poa annua" gives "Poa " and, trimmed, "Poa"; with counter 7 the number is "Poa00007".
QString TDataModule_PLANTPRICE::BuildItemNumber()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("BuildItemNumber")));
    // Each call to the counter uses up a value, so a post repeated within the same write gets the
    // number already drawn. UpdatePhysicalFromProxy() clears it for the next row.
    if (!m_cachedItemNumber.isEmpty())
        return m_cachedItemNumber;
    if (!DataModule_AUTOINCREMENT)
        throw core::Exception(QStringLiteral("The key counter module does not exist"));
    const QString prefix = Plants().GetCurrentPlantName().left(4).trimmed();
    const int counter = DataModule_AUTOINCREMENT->AutoIncrement(1, PricingStrings::ItemCounterPrefix() + prefix);
    m_cachedItemNumber = prefix + ZeroPadNumber(QString::number(counter), 5);
    return m_cachedItemNumber;
}

void TDataModule_PLANTPRICE::ClientDataSetBeforePost(dataset::ClientDataSet &dataSet)
{
    TTableModule::ClientDataSetBeforePost(dataSet);
    // Only new items are numbered. An edited item keeps its number, which its level rows refer to.
    if (dataSet.state() == dataset::dsInsert)
        dataSet.fieldByName(ItemNumberField())->setAsString(BuildItemNumber());
}

void TDataModule_PLANTPRICE::ClientDataSetPostError(dataset::ClientDataSet &dataSet, core::Exception &error,
                                                    dataset::DataAction &action)
{
    // Traced before the base class handles the error, since it receives the same object and could
    // change the message.
    TraceLine(PricingStrings::PostErrorLine() + error.message());
    TTableModule::ClientDataSetPostError(dataSet, error, action);
}

// Lets the post fail in every case. For a duplicate key in the user's own input it also replaces
// the message with a readable one; during PopulateProxy() the controls are disabled and the
// message stays as it was raised.
void TDataModule_PLANTPRICE::ProxyPostError(dataset::ClientDataSet &proxy, core::Exception &error,
                                            dataset::DataAction &action)
{
    TraceLine(PricingStrings::GridErrorLine() + error.className());
    action = dataset::DataAction::Fail;
    if (!IsDuplicateKeyError(error.message()) || proxy.controlsDisabled())
        return;
    // The cursor goes to the first class column only if that is the region, kind 0.
    if (Window() && !m_shape.classColumns.isEmpty() && m_shape.classColumns.first().kind == 0)
        Window()->FocusField(m_shape.classColumns.first().field);
    error.setMessage(PricingStrings::ItemCannotBeDuplicate());
}

// Applies the common settings whenever the proxy's state changes, apart from the one change
// announced by m_proxyClosing. The flag works once: it is cleared here, so the change after that
// is handled normally.
void TDataModule_PLANTPRICE::ProxyStateChange(dataset::DataSource &source)
{
    if (m_proxyClosing) {
        m_proxyClosing = false;
        return;
    }
    if (source.dataSet())
        SetCommonSettings(*source.dataSet());
}

// True lets the window close. The question is asked only while a grid row is being edited;
// agreeing discards that edit, and refusing leaves it as it is.
bool TDataModule_PLANTPRICE::EvaluateFormClose()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("EvaluateFormClose")));
    dataset::ClientDataSet &proxy = kbmMemTable_PlantPriceProxy;
    if (!proxy.isActive() || !Editing(proxy.state()))
        return true;
    if (!Prompt::ConfirmOkCancel(TableStrings::CloseWithoutPosting()))
        return false;
    proxy.cancel();
    return true;
}

// ---- look-ups

int TDataModule_PLANTPRICE::PlantCategoryFromItemNumber(const QString &itemNumber)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("PlantCategoryFromItemNumber")));
    TraceLine(PricingStrings::ItemOfNumberLine() + itemNumber + PricingStrings::LineEnd());
    OpenForWorkScope open(*this);
    int plantKey = 0;
    ChangeToTableSecondaryIndex();
    try {
        if (ClientDataSet_PlantPrice.locate(ItemNumberField(), itemNumber, {.caseInsensitive = true}))
            plantKey = ClientDataSet_PlantPrice.fieldByName(PlantKeyField())->asInteger();
    } catch (...) {
        ChangeToTablePrimaryIndex();
        throw;
    }
    ChangeToTablePrimaryIndex();
    TraceLine(PricingStrings::PlantOfItemLine() + QString::number(plantKey));
    return plantKey;
}

// Compares the description with the text made of the plant's name and the item's classes. Only the
// current plant's items are looked at, the match must be exact, including upper and lower case,
// and the first one wins. The result is empty if none matches.
QString TDataModule_PLANTPRICE::SearchForItemByDescription(const QString &description)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("SearchForItemByDescription")));
    OpenForWorkScope open(*this);
    ChangeToTablePrimaryIndex();
    dataset::ClientDataSet &items = ClientDataSet_PlantPrice;
    const QString latinName = Plants().GetCurrentPlantName();
    // Region, grade, age, size: the order of the class fields.
    for (items.first(); !items.eof(); items.next()) {
        QString text = latinName;
        for (const QString &field : ItemClassFields())
            text = AppendWord(text, items.fieldByName(field)->asString());
        if (text == description)
            return items.fieldByName(ItemNumberField())->asString();
    }
    return QString();
}

// Finds the current plant's item by its four classes, each compared exactly; an empty argument
// matches only an empty class. Returns an empty text when there is none.
QString TDataModule_PLANTPRICE::SearchForItemByGivenComponents(const QString &size, const QString &sourceRegion,
                                                               const QString &grade, const QString &age)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("SearchForItemByGivenComponents")));
    OpenForWorkScope open(*this);
    ChangeToTablePrimaryIndex();
    dataset::ClientDataSet &items = ClientDataSet_PlantPrice;
    // The parameters start with the size, but this list must follow ItemClassFields(), because
    // both are indexed by kind.
    const QStringList wanted = {sourceRegion, grade, age, size};
    for (items.first(); !items.eof(); items.next()) {
        bool equal = true;
        for (int kind = 0; kind < 4 && equal; ++kind)
            equal = items.fieldByName(ItemClassFields().at(kind))->asString() == wanted.at(kind);
        if (equal)
            return items.fieldByName(ItemNumberField())->asString();
    }
    return QString();
}

// Gives the order screen its own view of the items, with the plant's name beside each. It has its
// own index and no master, so it covers the items of all plants while the item table itself stays
// linked to the current one.
void TDataModule_PLANTPRICE::ClonePlantPriceDataSet()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("ClonePlantPriceDataSet")));
    dataset::ClientDataSet &clone = ClientDataSet_PlantPriceLookupClone;
    // The calculated name is a persistent field, added while the copy is
    // closed; closing a clone ends the cloning, so the clone comes after.
    if (clone.isActive())
        clone.close();
    // The field outlives closing, so it is added the first time only.
    if (!clone.findField(PlantNameField())) {
        dataset::FieldDef def;
        def.name = PlantNameField();
        def.type = dataset::FieldType::String;
        // Keeps the text field at least one character wide even if the configured width is 0.
        def.size = std::max(1, ApplicationGlobal::dbpwPlantName);
        clone.addField(def, dataset::FieldKind::Calculated);
    }
    clone.cloneCursor(ClientDataSet_PlantPrice, true);
    // Leaves the item number index added next as the clone's only one.
    clone.indexDefs().clear();
    clone.addIndex(SecondaryIndexName(), ItemNumberField());
    clone.setIndexName(SecondaryIndexName());
    clone.setMasterSource(nullptr);
}
