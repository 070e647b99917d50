/*
 * Runs the line items of an order on an in-memory copy that the order window edits, beside the
 * stored lines that the base module opens. Opening in order window mode resets the caches and
 * prepares the copy, the item lookup and the plant count table before the stored lines open. From
 * then on the copy's event handlers do the work: an edit remembers the old line and puts the order
 * itself into edit, a typed count sets the price, a post is checked first and then updates the
 * cached amounts and plant counts. Subtotals combine the sum over the copy with those cached
 * amounts, keyed by item. While m_loading is set most handlers stand back, so filling the copy
 * does not look like typing.
 */
#include "orders/datamodule_customerorderdetail.h"

#include "global/applicationglobal.h"
#include "data/datamodule_database.h"
#include "data/datastrings.h"
#include "data/prompt.h"
#include "data/tableregistry.h"
#include "data/traceline.h"
#include "data/workscopes.h"
#include "diagnostics/traceroutine.h"
#include "orders/orderdetailstrings.h"
#include "platform/core/exception.h"
#include "platform/dataset/displayformat.h"
#include "plants/datamodule_plant.h"
#include "pricing/datamodule_plantprice.h"
#include "pricing/datamodule_pricecategory.h"
#include "ui/textnumberhelpers.h"

TDataModule_CUSTOMERORDERDETAIL *DataModule_CUSTOMERORDERDETAIL = nullptr;

namespace {

using dataset::FieldType;

QString AggExtended() { return QStringLiteral("proxy_agg_extended"); }
QString AggExtendedBase() { return QStringLiteral("proxy_agg_extended_base"); }
QString TablePrimaryIndex() { return QStringLiteral("CDSPrimaryIndex"); }
QString LookupIndex() { return QStringLiteral("cdsPrimary"); }

// A text column as wide as the store's column: the measured width is the
// declared size + 1; before measuring, the schema's size.
int TextSize(int measured, int schemaSize)
{
    // A measured 21 gives 20; a measured 0 or 1 means no usable width, and the schema's size is
    // taken instead.
    return measured > 1 ? measured - 1 : schemaSize;
}

bool Editing(const dataset::ClientDataSet &dataSet)
{
    return dataSet.state() == dataset::dsEdit || dataSet.state() == dataset::dsInsert;
}

// A missing aggregate and a sum without a value both come back as zero, so callers can add and
// subtract without testing.
core::Currency AggregateValue(const dataset::ClientDataSet &dataSet, const QString &name)
{
    const dataset::Aggregate *aggregate = dataSet.findAggregate(name);
    const QVariant value = aggregate ? aggregate->value() : QVariant();
    return value.isNull() ? core::Currency() : value.value<core::Currency>();
}

// The columns the twelve sort indexes are made for.
const QStringList &SortColumns()
{
    // Six columns, each sorted both ways in CreateSortIndexes, give the twelve. The description
    // and the amount are calculated fields, which is why the copy keeps them as internal ones.
    static const QStringList columns = {
        TDataModule_CUSTOMERORDERDETAIL::ItemField(),  TDataModule_CUSTOMERORDERDETAIL::CategoryField(),
        TDataModule_CUSTOMERORDERDETAIL::CalcDescriptionField(), TDataModule_CUSTOMERORDERDETAIL::CountField(),
        TDataModule_CUSTOMERORDERDETAIL::PriceField(), TDataModule_CUSTOMERORDERDETAIL::CalcExtendedField()};
    return columns;
}

} // namespace

std::optional<core::Currency> TDataModule_CUSTOMERORDERDETAIL::LineFields::Read(const QString &name) const
{
    const dataset::Field *field = m_proxy.fieldByName(name);
    return field->isNull() ? std::nullopt : std::optional(field->asCurrency());
}

TDataModule_CUSTOMERORDERDETAIL::TDataModule_CUSTOMERORDERDETAIL()
    : TTableModule({.table = QStringLiteral("CUSTOMER_ORDER_DETAIL"),
                    .keyColumn = QStringLiteral("cstmr_ord_det_key"),
                    .keyFields = QStringLiteral("cstmr_key;cstmr_ord_key;cstmr_ord_det_key"),
                    .initialIndex = TablePrimaryIndex(),
                    .screenCode = ApplicationGlobal::ScreenCodeOrder,
                    .masterTable = QStringLiteral("CUSTOMER_ORDER"),
                    .masterFields = QStringLiteral("cstmr_key;cstmr_ord_key")}),
      DataSetProvider_CustomerOrderDetail(DataSetProvider()),
      ClientDataSet_CustomerOrderDetail(ClientDataSet()),
      DataSource_CustomerOrderDetail(DataSource()),
      ClientDataSet_CustomerOrderDetailProxy(QStringLiteral("ClientDataSet_CustomerOrderDetailProxy")),
      DataSource_CustomerOrderDetailProxy(&ClientDataSet_CustomerOrderDetailProxy),
      ClientDataSet_ItemListLookup(QStringLiteral("ClientDataSet_ItemListLookup")),
      DataSource_ItemListLookup(&ClientDataSet_ItemListLookup),
      kbmMemTable_PlantCount(QStringLiteral("kbmMemTable_PlantCount")),
      DataSource_PlantCount(&kbmMemTable_PlantCount),
      m_writeBack(*this, ClientDataSet_CustomerOrderDetailProxy, {ItemField()})
{
    // The rules passed to the base name this index as the initial one, so it has to exist before
    // the stored lines are opened. It allows one row per customer, order and line key.
    ClientDataSet_CustomerOrderDetail.addIndex(TablePrimaryIndex(), Rules().keyFields,
                                               dataset::ixPrimary | dataset::ixUnique);
    ClientDataSet_CustomerOrderDetail.setIndexName(TablePrimaryIndex());

    dataset::ClientDataSet &proxy = ClientDataSet_CustomerOrderDetailProxy;
    // The index is chosen before the open, so the lines appear in item order from the start,
    // whatever sort the user had picked the last time.
    proxy.beforeOpen = [this](dataset::ClientDataSet &) {
        diagnostics::TraceRoutine t(TraceName(QStringLiteral("ClientDataSet_CustomerOrderDetailProxyBeforeOpen")));
        SetCustomerOrderDetailProxyIndexName(ItemIndexName());
    };
    // Each open lays out the visible columns again and rebuilds the amount cache from the lines
    // that are there.
    proxy.afterOpen = [this](dataset::ClientDataSet &) {
        diagnostics::TraceRoutine t(TraceName(QStringLiteral("ClientDataSet_CustomerOrderDetailProxyAfterOpen")));
        ShowProxyColumns();
        SetInitialAmounts();
    };
    proxy.beforeEdit = [this](dataset::ClientDataSet &ds) { ProxyBeforeEdit(ds); };
    proxy.afterInsert = [this](dataset::ClientDataSet &ds) {
        // Loading inserts lines too; without this test it would put the order into edit although
        // the user changed nothing.
        if (!m_loading)
            ProxyAfterInsertOrEdit(ds);
    };
    proxy.afterEdit = [this](dataset::ClientDataSet &ds) {
        if (!m_loading)
            ProxyAfterInsertOrEdit(ds);
    };
    proxy.beforePost = [this](dataset::ClientDataSet &ds) { ProxyBeforePost(ds); };
    proxy.afterPost = [this](dataset::ClientDataSet &ds) { ProxyAfterPost(ds); };
    proxy.onPostError = [this](dataset::ClientDataSet &ds, core::Exception &error, dataset::DataAction &action) {
        ProxyPostError(ds, error, action);
    };
    proxy.afterCancel = [this](dataset::ClientDataSet &ds) { ProxyAfterCancel(ds); };
    proxy.beforeDelete = [this](dataset::ClientDataSet &ds) { ProxyBeforeDelete(ds); };
    proxy.afterDelete = [this](dataset::ClientDataSet &ds) { ProxyAfterDelete(ds); };
    proxy.beforeScroll = [this](dataset::ClientDataSet &ds) { ProxyBeforeScroll(ds); };
    proxy.onCalcFields = [this](dataset::ClientDataSet &ds) { ProxyCalcFields(ds); };
    // Changes are heard through the data source because it names the field that changed, which the
    // pricing of a typed count depends on.
    DataSource_CustomerOrderDetailProxy.onDataChange = [this](dataset::DataSource &source, dataset::Field *field) {
        ProxyDataChange(source, field);
    };
    DataSource_CustomerOrderDetailProxy.onStateChange = [this](dataset::DataSource &source) {
        ProxyStateChange(source);
    };
}

TDataModule_CUSTOMERORDERDETAIL::~TDataModule_CUSTOMERORDERDETAIL()
{
    // The registration goes first, before the datasets and handlers it relates to are taken apart.
    RegisterOrderLines(false);
    // No handler may reach a module that is being destroyed.
    dataset::ClientDataSet &proxy = ClientDataSet_CustomerOrderDetailProxy;
    proxy.beforeOpen = proxy.afterOpen = proxy.beforeEdit = proxy.afterInsert = proxy.afterEdit = nullptr;
    proxy.beforePost = proxy.afterPost = proxy.afterCancel = proxy.beforeDelete = proxy.afterDelete = nullptr;
    proxy.beforeScroll = proxy.onCalcFields = nullptr;
    proxy.onPostError = nullptr;
    DataSource_CustomerOrderDetailProxy.onDataChange = nullptr;
    DataSource_CustomerOrderDetailProxy.onStateChange = nullptr;
    for (dataset::ClientDataSet *ds : {&proxy, &ClientDataSet_ItemListLookup, &kbmMemTable_PlantCount}) {
        // An exception leaving a destructor would end the program, so a failing close is swallowed
        // and the next dataset is still closed.
        try {
            ds->close();
        } catch (...) {
        }
    }
}

// ---- opening and closing

bool TDataModule_CUSTOMERORDERDETAIL::DataSetOpen(int mode)
{
    // In order window mode the order of steps matters: caches are emptied, the in-memory tables
    // are made ready, and the stored lines open last. In another mode the stored lines open
    // without touching the copy or the caches.
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("DataSetOpen")));
    if (mode == OrderWindowMode) {
        m_loading = false;
        m_allowCategoryChange = false;
        m_editStartItem.clear();
        m_deletedItem.clear();
        m_priceMatrix.Clear();
        m_countMatrix.clear();
        m_itemAmounts.clear();
        // Price items may have been edited since the window was last open. PlantOfItem keeps its
        // answers for as long as this map stands, so they are dropped at each opening.
        m_itemPlants.clear();
        CreatePlantCountStructure();
        CreateProxyStructure();
        TraceLine(OrderDetailStrings::LookupBeginLine());
        CreateLookupStructure();
        TraceLine(OrderDetailStrings::LookupEndLine());
        RegisterOrderLines(true);
    }
    return TTableModule::DataSetOpen();
}

// Closes the in-memory tables before the stored lines. The base close runs even when the tables
// were never opened, as inactive ones are skipped.
void TDataModule_CUSTOMERORDERDETAIL::DataSetClose()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("DataSetClose")));
    RegisterOrderLines(false);
    m_priceMatrix.Clear();
    m_countMatrix.clear();
    m_itemAmounts.clear();
    for (dataset::ClientDataSet *ds : {&kbmMemTable_PlantCount, &ClientDataSet_CustomerOrderDetailProxy,
                              &ClientDataSet_ItemListLookup}) {
        if (!ds->isActive())
            continue;
        // A line still being typed is dropped, not posted; a caller who wants to keep it has to
        // run EvaluateProxyState before closing.
        if (Editing(*ds))
            ds->cancel();
        ds->close();
    }
    TTableModule::DataSetClose();
}

// Three cases: an open copy is left as it is, a copy built earlier is reopened and emptied, and
// the first call defines fields, indexes and sums. The structure is built once because
// m_proxyCreated stays set over later closes.
void TDataModule_CUSTOMERORDERDETAIL::CreateProxyStructure()
{
    dataset::ClientDataSet &proxy = ClientDataSet_CustomerOrderDetailProxy;
    if (proxy.isActive())
        return;
    if (m_proxyCreated) {
        // Emptied straight after the reopen so that lines of an order shown before cannot turn up
        // under this one.
        proxy.open();
        proxy.emptyDataSet();
        return;
    }
    using namespace ApplicationGlobal;
    proxy.fieldDefs().clear();
    proxy.clearFields();
    proxy.indexDefs().clear();
    const auto add = [&proxy](const QString &name, FieldType type, int size = 0) {
        proxy.fieldDefs().add(name, type, size);
    };
    // The text widths follow the measured store columns. They matter because the copy refuses
    // longer texts, so a width that is too small here would reject text the store could hold.
    add(ItemField(), FieldType::String, TextSize(dbpwItemNumber, 20));
    add(CategoryField(), FieldType::String, TextSize(dbpwProductCategory, 40));
    add(ItemDescField(), FieldType::String, TextSize(dbpwProductDescription, 254));
    add(PriceField(), FieldType::Currency);
    add(BasePriceField(), FieldType::Currency);
    add(CountField(), FieldType::Integer);
    add(PlantNameField(), FieldType::String, TextSize(dbpwPlantName, 60));
    add(SourceRegionField(), FieldType::String, TextSize(dbpwPlantSourceRegion, 40));
    add(GradeField(), FieldType::String, TextSize(dbpwPlantGrade, 40));
    add(AgeField(), FieldType::String, TextSize(dbpwPlantAge, 40));
    add(SizeField(), FieldType::String, TextSize(dbpwPlantSize, 40));
    add(PlantOtherField(), FieldType::String, TextSize(dbpwPlantOther, 40));
    add(NonPlantNameField(), FieldType::String, TextSize(dbpwPlantName, 60));
    add(NonPlantSizeField(), FieldType::String, TextSize(dbpwPlantName, 60));
    add(NonPlantOtherField(), FieldType::String, TextSize(dbpwPlantName, 60));
    // Internal calculated fields are kept with the record, so the sort indexes and the sums below
    // can work on them. The 254 of the description is also the length ProxyCalcFields cuts its
    // text to, since a longer one would be refused.
    for (const dataset::FieldDef &def : {dataset::FieldDef{CalcDescriptionField(), FieldType::String, 254},
                                         dataset::FieldDef{CalcExtendedField(), FieldType::Currency},
                                         dataset::FieldDef{CalcExtendedBaseField(), FieldType::Currency}})
        proxy.addField(def, dataset::FieldKind::InternalCalc);
    // The unique index is what allows an item once per order. The amount cache relies on it, being
    // keyed by item alone, and ProxyPostError turns its violation into a message for the user.
    proxy.indexDefs().add(ItemIndexName(), ItemField(), dataset::ixUnique);
    // The descending item index is unique as well. CreateSortIndexes skips names that exist, so it
    // does not replace this one with a plain index.
    proxy.indexDefs().add(SortIndexName(ItemField(), -1), ItemField(), dataset::ixUnique | dataset::ixDescending);
    // The sums cover the price the customer pays and the base price separately; the line being
    // edited is corrected for in the two methods that read them.
    proxy.addAggregate(AggExtended(), QStringLiteral("SUM(") + CalcExtendedField() + QLatin1Char(')'));
    proxy.addAggregate(AggExtendedBase(), QStringLiteral("SUM(") + CalcExtendedBaseField() + QLatin1Char(')'));
    proxy.setAggregatesActive(true);
    // A text longer than the store's column is refused, never cut.
    proxy.setRefuseLongTexts(true);
    proxy.createDataSet();
    m_proxyCreated = true;
}

// Hides every field first and then shows six, so a field added to the copy stays out of the grid
// until it is listed here.
void TDataModule_CUSTOMERORDERDETAIL::ShowProxyColumns()
{
    dataset::ClientDataSet &proxy = ClientDataSet_CustomerOrderDetailProxy;
    for (const auto &field : proxy.fields())
        field->setVisible(false);
    const struct {
        QString field;
        QString caption;
        int width;
    } columns[] = {{ItemField(), OrderDetailStrings::CaptionItem(), 11},
                   {CategoryField(), OrderDetailStrings::CaptionCategory(), 11},
                   {CalcDescriptionField(), OrderDetailStrings::CaptionDescription(), 47},
                   {CountField(), OrderDetailStrings::CaptionCount(), 8},
                   {PriceField(), OrderDetailStrings::CaptionPrice(), 9},
                   {CalcExtendedField(), OrderDetailStrings::CaptionAmount(), 9}};
    // Positions are handed out from 0 upward in table order, which puts the item first and the
    // amount last. The loop walks its own table and not the field list, so moving fields does not
    // disturb it.
    int position = 0;
    for (const auto &c : columns) {
        dataset::Field *field = proxy.fieldByName(c.field);
        field->setVisible(true);
        field->setDisplayLabel(c.caption);
        field->setDisplayWidth(c.width);
        field->setIndex(position++);
    }
    Database().FieldDisplayDecimalPlaces(proxy, PriceField(), 2, 2);
    Database().FieldDisplayDecimalPlaces(proxy, CalcExtendedField(), 2, 2);
}

// Leaves the lookup open and empty in each of its three cases: already open, defined but closed,
// or not yet defined.
void TDataModule_CUSTOMERORDERDETAIL::CreateLookupStructure()
{
    dataset::ClientDataSet &lookup = ClientDataSet_ItemListLookup;
    if (lookup.isActive()) {
        lookup.emptyDataSet();
        return;
    }
    // Existing field definitions show that an earlier opening built the table; adding them a
    // second time would double the columns.
    if (lookup.fieldDefs().count() > 0) {
        lookup.open();
        lookup.emptyDataSet();
        return;
    }
    using namespace ApplicationGlobal;
    lookup.fieldDefs().add(QStringLiteral("lookup_item"), FieldType::String, TextSize(dbpwItemNumber, 20));
    lookup.fieldDefs().add(QStringLiteral("lookup_name"), FieldType::String, TextSize(dbpwPlantName, 60));
    lookup.fieldDefs().add(QStringLiteral("lookup_descript_1"), FieldType::String, TextSize(dbpwPlantSize, 40));
    lookup.fieldDefs().add(QStringLiteral("lookup_descript_2"), FieldType::String,
                           TextSize(dbpwPlantSourceRegion, 40));
    lookup.fieldDefs().add(QStringLiteral("lookup_descript_3"), FieldType::String, TextSize(dbpwPlantGrade, 40));
    lookup.fieldDefs().add(QStringLiteral("lookup_descript_4"), FieldType::String, TextSize(dbpwPlantAge, 40));
    // The list is ordered by plant name through this index, so PopulateLookupItemList can append
    // the rows in whatever order the price items come.
    lookup.indexDefs().add(LookupIndex(), QStringLiteral("lookup_name"));
    lookup.setIndexName(LookupIndex());
    lookup.createDataSet();
    // The item drop-down titles its columns with the field names in capitals.
    for (const auto &field : lookup.fields())
        field->setDisplayLabel(field->fieldName().toUpper());
}

// Holds what is asked of each item's plant: its class and count. The table's tag tells whether it
// has been built, 0 for not yet and 1 afterwards, so the definitions are added once.
void TDataModule_CUSTOMERORDERDETAIL::CreatePlantCountStructure()
{
    dataset::ClientDataSet &counts = kbmMemTable_PlantCount;
    if (counts.tag() == 0) {
        using namespace ApplicationGlobal;
        counts.fieldDefs().add(QStringLiteral("item_number"), FieldType::String, TextSize(dbpwItemNumber, 20));
        counts.fieldDefs().add(QStringLiteral("plant_key"), FieldType::Integer);
        counts.fieldDefs().add(QStringLiteral("plant_req_size"), FieldType::String, TextSize(dbpwPlantSize, 40));
        counts.fieldDefs().add(QStringLiteral("plant_req_source_region"), FieldType::String,
                               TextSize(dbpwPlantSourceRegion, 40));
        counts.fieldDefs().add(QStringLiteral("plant_req_grade"), FieldType::String, TextSize(dbpwPlantGrade, 40));
        counts.fieldDefs().add(QStringLiteral("plant_req_age"), FieldType::String, TextSize(dbpwPlantAge, 40));
        counts.fieldDefs().add(QStringLiteral("plant_req_count"), FieldType::Integer);
        counts.indexDefs().add(QStringLiteral("kbmIndex"), QStringLiteral("item_number"), dataset::ixPrimary);
        counts.setIndexName(QStringLiteral("kbmIndex"));
        counts.createDataSet();
        counts.setTag(1);
    } else if (!counts.isActive()) {
        counts.open();
    }
    // Reached in every case, so counts of a previous order never carry over, even if the table was
    // still open.
    counts.emptyDataSet();
}

// ---- the lookup list

void TDataModule_CUSTOMERORDERDETAIL::PopulateLookupItemList()
{
    // Copies the price items into the drop-down's own table and measures the texts on the way.
    // Without an open lookup or an open clone it leaves the list as it is. The clone's cursor ends
    // behind its last row.
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("PopulateLookupItemList")));
    dataset::ClientDataSet &lookup = ClientDataSet_ItemListLookup;
    if (!lookup.isActive() || !DataModule_PLANTPRICE)
        return;
    dataset::ClientDataSet &clone = DataModule_PLANTPRICE->ClientDataSet_PlantPriceLookupClone;
    if (!clone.isActive())
        return;
    // Holds back the attached controls while the list is emptied and refilled, which would
    // otherwise redraw row by row.
    ControlsDisabledScope disabled(lookup);
    lookup.emptyDataSet();
    // The widths only grow during the loop, so they must start at 0 or a long name from an earlier
    // filling would keep its column wide.
    std::fill(std::begin(m_lookupWidths), std::end(m_lookupWidths), 0);
    // This list and the next are paired by position; a column added to one needs its partner at
    // the same place in the other.
    const QStringList from = {QStringLiteral("plant_prc_item"), QStringLiteral("plant_name"),
                              QStringLiteral("plant_prc_size"), QStringLiteral("plant_prc_source_region"),
                              QStringLiteral("plant_prc_grade"), QStringLiteral("plant_prc_age")};
    const QStringList to = {QStringLiteral("lookup_item"), QStringLiteral("lookup_name"),
                            QStringLiteral("lookup_descript_1"), QStringLiteral("lookup_descript_2"),
                            QStringLiteral("lookup_descript_3"), QStringLiteral("lookup_descript_4")};
    for (clone.first(); !clone.eof(); clone.next()) {
        lookup.append();
        for (int i = 0; i < from.size(); ++i) {
            const QString value = clone.fieldByName(from[i])->asString();
            lookup.fieldByName(to[i])->setAsString(value);
            // The item column at index 0 is not measured, so widths are shifted by one:
            // m_lookupWidths[0] belongs to lookup_name. A trimmed name of 11 characters raises it
            // to at least 11.
            if (i > 0)
                m_lookupWidths[i - 1] = std::max(m_lookupWidths[i - 1], int(value.trimmed().size()));
        }
        lookup.post();
    }
    lookup.first();
}

// ---- the current line

bool TDataModule_CUSTOMERORDERDETAIL::ProxyEditing() const
{
    return Editing(ClientDataSet_CustomerOrderDetailProxy);
}

// Does not test whether the copy is open or has a line; LineText does that for callers who cannot
// be sure.
dataset::Field *TDataModule_CUSTOMERORDERDETAIL::LineField(const QString &field) const
{
    return ClientDataSet_CustomerOrderDetailProxy.fieldByName(field);
}

QString TDataModule_CUSTOMERORDERDETAIL::LineText(const QString &field) const
{
    const dataset::ClientDataSet &proxy = ClientDataSet_CustomerOrderDetailProxy;
    // The first line of an order is being typed while the copy may still count as empty, so an
    // empty copy is refused only when nothing is being edited.
    if (!proxy.isActive() || (proxy.isEmpty() && !ProxyEditing()))
        return QString();
    return LineField(field)->asString();
}

// Writes only a value that differs, so the change handlers are not set off for nothing. A null
// field reads as empty text and therefore stays null when empty text is passed. The copy must be
// in edit or insert.
void TDataModule_CUSTOMERORDERDETAIL::SetLineText(const QString &field, const QString &value)
{
    dataset::Field *f = LineField(field);
    if (f->asString() != value)
        f->setAsString(value);
}

// Wipes the line for a new item. The count and the prices go as well as the description, so
// callers must not run it on a line whose item has not changed.
void TDataModule_CUSTOMERORDERDETAIL::ClearRecordExceptForPassedField(const QString &fieldName)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("ClearRecordExceptForPassedField")));
    if (!ProxyEditing())
        return;
    for (const auto &field : ClientDataSet_CustomerOrderDetailProxy.fields()) {
        // Calculated fields are skipped because they follow from the others; the kept field is
        // matched without regard to case.
        if (field->fieldKind() != dataset::FieldKind::Data
            || field->fieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            continue;
        if (!field->isNull())
            field->setAsString(QString());
    }
}

// The parts and their order matter beyond display: GetItemFromDescription passes this text to the
// search for a price item. PlantOtherField is left out of it.
QString TDataModule_CUSTOMERORDERDETAIL::PopulatePlantBasedDescription() const
{
    QString text;
    for (const QString &field : {PlantNameField(), SourceRegionField(), GradeField(), AgeField(), SizeField()})
        text = AppendWord(text, LineField(field)->asString().trimmed());
    return text;
}

QString TDataModule_CUSTOMERORDERDETAIL::PopulateNonPlantBasedDescription() const
{
    QString text;
    for (const QString &field : {NonPlantNameField(), NonPlantSizeField(), NonPlantOtherField()})
        text = AppendWord(text, LineField(field)->asString().trimmed());
    return text;
}

// Runs from the calculation handler, so it only reads fields. A line without a known category gets
// an empty description.
QString TDataModule_CUSTOMERORDERDETAIL::PopulateDescription() const
{
    const QString category = LineField(CategoryField())->asString();
    if (category == PlantCategory())
        return PopulatePlantBasedDescription();
    return category == NonPlantCategory() ? PopulateNonPlantBasedDescription() : QString();
}

QString TDataModule_CUSTOMERORDERDETAIL::NonPlantItem() const
{
    // Pots, soil or labour have no price item: the line's item is its name
    // and size in capitals, as long as an item may be, so one order holds
    // each kind once.
    const QString name = LineText(NonPlantNameField()).trimmed();
    // A size alone names nothing, so without a name there is no item and the caller reports that
    // none was found.
    if (name.isEmpty())
        return QString();
    // The remaining part, NonPlantOtherField, does not enter the item: two lines that differ only
    // there count as the same item.
    const QString item = AppendWord(name, LineText(NonPlantSizeField()).trimmed()).toUpper();
    // Cut because the copy refuses texts longer than the field. With a width of 20, characters
    // from the 21st on do not tell items apart. The second trim removes a space the cut may have
    // left at the end.
    return item.left(LineField(ItemField())->size()).trimmed();
}

// Rebuilds the line around the item in m_matrixItem, so SetMatrixItemValue has to be called first.
// Whatever the user had typed on the line, the count included, is cleared before the new values go
// in.
void TDataModule_CUSTOMERORDERDETAIL::SetItemChange()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("SetItemChange")));
    if (!ProxyEditing())
        return;
    const QString item = m_matrixItem;
    ClearRecordExceptForPassedField(ItemField());
    // A key above 0 makes it a plant line; an item that no plant's price items hold becomes a
    // non-plant line.
    const int plantKey = PlantOfItem(item);
    const QString category = plantKey > 0 ? PlantCategory() : NonPlantCategory();
    QString latinName;
    // The plant module has to stand on the item's plant before its name is read and
    // PositionForItem is called. If the plant cannot be found, the Latin name stays empty and the
    // matrices are not repositioned.
    if (plantKey > 0 && DataModule_PLANT && DataModule_PLANT->SetCurrentPlantRecordByPlantKey(plantKey)) {
        latinName = DataModule_PLANT->GetCurrentPlantName();
        PositionForItem(item, plantKey);
    }
    SetLineText(ItemField(), item);
    SetLineText(CategoryField(), category);
    SetLineText(PlantNameField(), plantKey > 0 ? latinName : QString());
    // Base prices belong to plant lines; a non-plant line keeps its base price blank and so adds
    // nothing to the base subtotal.
    if (plantKey > 0)
        SetLineItemBasePrice(true);
    // Comes last because it reads the category just written, and for a plant line it copies the
    // class from the price grid that PositionForItem has filled.
    SetRecordInspectorProperties(true);
}

// Expects DataModule_PLANT to exist and to stand on the item's plant, as SetItemChange makes sure
// before the call.
void TDataModule_CUSTOMERORDERDETAIL::PositionForItem(const QString &item, int plantKey)
{
    // The plant module is on the item's plant: its category gives the break
    // rows, the plant price module the item's level prices.
    Q_UNUSED(plantKey);
    if (DataModule_PRICECATEGORY)
        DataModule_PRICECATEGORY->SetPriceCatagoryByCatagoryName(DataModule_PLANT->GetCurrentPlantPriceCategory());
    if (DataModule_PLANTPRICE)
        DataModule_PLANTPRICE->PopulateLineItemProxy(item);
    // The matrices are filled after both modules have moved, since they depend on this item's
    // break rows and level prices; filled earlier they would describe the item before it.
    PriceMatrixItemPopulate();
    CountMatrixItemPopulate();
}

// Finds the item that fits the described line, or returns empty text when the category is missing,
// the plant is unknown or a needed module is absent. For a plant line it also moves the plant
// module to the named plant.
QString TDataModule_CUSTOMERORDERDETAIL::GetItemFromDescription()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("GetItemFromDescription")));
    if (LineText(CategoryField()) == NonPlantCategory())
        return NonPlantItem();
    if (LineText(CategoryField()) != PlantCategory() || !DataModule_PLANT || !DataModule_PLANTPRICE)
        return QString();
    // The plant is selected first, as the description search that follows concerns this plant.
    if (!DataModule_PLANT->SetCurrentPlantRecordByPlantName(LineText(PlantNameField())))
        return QString();
    return DataModule_PLANTPRICE->SearchForItemByDescription(LineText(CalcDescriptionField()));
}

// Chooses the rows by category. A line without a category gets none, and InspectorExpanding asks
// for the category before the rows are opened.
QVector<OrderDescriptionRow> TDataModule_CUSTOMERORDERDETAIL::DescriptionInspectorRows() const
{
    QVector<OrderDescriptionRow> rows;
    if (LineText(CategoryField()) == NonPlantCategory()) {
        // Typed freely: nothing in the program lists them.
        rows.append({NonPlantNameField(), OrderDetailStrings::CaptionName(), {}, false});
        rows.append({NonPlantSizeField(), OrderDetailStrings::CaptionSize(), {}, false});
        rows.append({NonPlantOtherField(), OrderDetailStrings::CaptionOther(), {}, false});
        return rows;
    }
    if (LineText(CategoryField()) != PlantCategory())
        return rows;
    // The Latin name is the one row marked as a plant lookup; SetRecordInspectorProperties relies
    // on that mark to leave the name out when it copies the class.
    rows.append({PlantNameField(), OrderDetailStrings::CaptionLatinName(), {}, true});
    if (!DataModule_PLANTPRICE)
        return rows;
    // The class columns the item grid has, in its order.
    const QHash<QString, QPair<QString, QString>> lineFields = {
        {QStringLiteral("proxy_source_region"), {SourceRegionField(), OrderDetailStrings::CaptionSourceRegion()}},
        {QStringLiteral("proxy_grade"), {GradeField(), OrderDetailStrings::CaptionGrade()}},
        {QStringLiteral("proxy_age"), {AgeField(), OrderDetailStrings::CaptionAge()}},
        {QStringLiteral("proxy_size"), {SizeField(), OrderDetailStrings::CaptionSize()}}};
    // A row appears only for a class column the price grid shows and the map above knows, so the
    // inspector follows the grid's present shape.
    for (const auto &column : DataModule_PLANTPRICE->GridShape().classColumns) {
        const auto target = lineFields.value(column.field);
        // An unknown column yields an empty pair from the hash, and its empty field name marks it
        // as one to skip.
        if (!target.first.isEmpty())
            rows.append({target.first, target.second, DataModule_PLANTPRICE->ClassList(column.kind), false});
    }
    return rows;
}

// Shows the rows in the order window, and with fill set first copies the class of the item into
// the line. SetCategoryChange passes false because its line has just lost its item.
void TDataModule_CUSTOMERORDERDETAIL::SetRecordInspectorProperties(bool fill)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("SetRecordInspectorProperties")));
    const QVector<OrderDescriptionRow> rows = DescriptionInspectorRows();
    if (fill && ProxyEditing() && DataModule_PLANTPRICE && LineText(CategoryField()) == PlantCategory()) {
        // The line's class from the item's row of the price grid
        // (MaybeFillCustOrdDetail).
        dataset::ClientDataSet &grid = DataModule_PLANTPRICE->kbmMemTable_PlantPriceProxy;
        if (grid.isActive() && !grid.isEmpty()) {
            // Grid columns and inspector rows are matched by caption, so the captions on both
            // sides have to stay equal; a pair that differs leaves its line field unfilled.
            for (const auto &column : DataModule_PLANTPRICE->GridShape().classColumns) {
                for (const OrderDescriptionRow &row : rows) {
                    if (!row.plantLookup && row.caption == column.caption)
                        SetLineText(row.field, grid.fieldByName(column.field)->asString());
                }
            }
        }
    }
    if (m_orderWindow)
        m_orderWindow->ShowDescriptionInspector(rows);
}

// Emptying the item marks the description as changed. InspectorCollapsed looks for exactly that
// before it searches for a new item.
void TDataModule_CUSTOMERORDERDETAIL::InspectorValueChanged()
{
    if (ProxyEditing() && !LineField(ItemField())->isNull())
        LineField(ItemField())->setAsString(QString());
}

// Returns whether the inspector may open: the category decides which rows there are, so without
// one the user is sent to that field and told why.
bool TDataModule_CUSTOMERORDERDETAIL::InspectorExpanding()
{
    if (!LineText(CategoryField()).trimmed().isEmpty())
        return true;
    if (m_orderWindow)
        m_orderWindow->FocusLineField(CategoryField());
    Prompt::Information(OrderDetailStrings::CategoryRequired());
    return false;
}

void TDataModule_CUSTOMERORDERDETAIL::InspectorCollapsed()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("InspectorCollapsed")));
    // Every change of a part empties the item: an item still there means
    // nothing was changed, and applying it again would wipe the count.
    if (!ProxyEditing() || !LineText(ItemField()).isEmpty())
        return;
    // The search runs once when the inspector closes, not after each part, because a half-typed
    // description would match nothing.
    const QString item = GetItemFromDescription();
    // The typed parts stay on the line so the user can correct them; with its item empty, the line
    // cannot be posted meanwhile.
    if (item.isEmpty()) {
        Prompt::Information(OrderDetailStrings::NoItemFromDescription());
        return;
    }
    // A non-plant line keeps the parts it was given: its item names them.
    if (LineText(CategoryField()) == NonPlantCategory()) {
        // SetItemChange is avoided here, since it would clear the name, size and other text this
        // item was made from.
        SetLineText(ItemField(), item);
        return;
    }
    // This order is required: SetItemChange takes its item from the value set here.
    SetMatrixItemValue(item);
    SetItemChange();
}

// Acts once for each time m_allowCategoryChange has been set, so a category written by the program
// itself, as in SetItemChange, does not wipe the line.
void TDataModule_CUSTOMERORDERDETAIL::SetCategoryChange(const QString &category)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("SetCategoryChange")));
    if (!m_allowCategoryChange)
        return;
    // Lowered before the first write, so a call coming back through the change handlers returns at
    // once.
    m_allowCategoryChange = false;
    // Choosing a category on a browsed line starts the edit, which also puts the order into edit
    // through the copy's handlers.
    if (!ProxyEditing())
        ClientDataSet_CustomerOrderDetailProxy.edit();
    SetLineText(CategoryField(), category);
    // The item, the count and whatever described or priced the line under
    // the other category go: a pot must not keep a plant's name, class or
    // base price (which would count towards the plants' amount breaks).
    QStringList cleared = {ItemField(), CountField(), PriceField(), BasePriceField()};
    if (category == NonPlantCategory())
        cleared << PlantNameField() << SourceRegionField() << GradeField() << AgeField() << SizeField()
                << PlantOtherField();
    else
        cleared << NonPlantNameField() << NonPlantSizeField() << NonPlantOtherField();
    // Fields already null are left alone, which spares the handlers changes that change nothing.
    for (const QString &field : cleared)
        if (!LineField(field)->isNull())
            LineField(field)->clear();
    SetRecordInspectorProperties(false);
}

// ---- sorting, deleting, state

void TDataModule_CUSTOMERORDERDETAIL::CreateSortIndexes()
{
    dataset::ClientDataSet &proxy = ClientDataSet_CustomerOrderDetailProxy;
    // Safe to repeat: an index whose name exists is kept, including the unique ones defined with
    // the structure.
    for (const QString &column : SortColumns()) {
        for (int direction : {1, -1}) {
            const QString name = SortIndexName(column, direction);
            if (proxy.indexDefs().indexOf(name) < 0)
                proxy.addIndex(name, column, direction < 0 ? dataset::ixDescending : dataset::ixNone);
        }
    }
}

// Changes the sort order of the lines and keeps the sums working. The indexes are made first so
// that a sort index can be asked for by name; an unknown name leaves the present order in place.
void TDataModule_CUSTOMERORDERDETAIL::SetCustomerOrderDetailProxyIndexName(const QString &name)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("SetCustomerOrderDetailProxyIndexName")));
    dataset::ClientDataSet &proxy = ClientDataSet_CustomerOrderDetailProxy;
    CreateSortIndexes();
    if (proxy.indexDefs().indexOf(name) < 0)
        return;
    proxy.setIndexName(name);
    // ChangeAggregateIndexName: the sums are bound to the active index.
    proxy.setAggregatesActive(false);
    for (const auto &aggregate : proxy.aggregates())
        aggregate->setIndexName(name);
    proxy.setAggregatesActive(true);
}

QString TDataModule_CUSTOMERORDERDETAIL::GetCustomerOrderDetailProxyIndexName() const
{
    return ClientDataSet_CustomerOrderDetailProxy.indexName();
}

// Removes the current line, whether it is new or already in the copy. A line still being inserted
// is not there yet, so cancelling it is the whole delete.
void TDataModule_CUSTOMERORDERDETAIL::ProcessLineItemDelete()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("ProcessLineItemDelete")));
    dataset::ClientDataSet &proxy = ClientDataSet_CustomerOrderDetailProxy;
    if (!proxy.isActive())
        return;
    if (proxy.state() == dataset::dsInsert) {
        proxy.cancel();
        return;
    }
    // Cancelling brings back the item the line was posted under. ProxyBeforeDelete notes the item
    // for clearing the caches, and with a half-changed one the wrong entries would go.
    if (proxy.state() == dataset::dsEdit)
        proxy.cancel();
    if (!proxy.isEmpty())
        proxy.deleteRecord();
}

// Finishes a line that is being typed. A line that fails the checks makes the post raise, so the
// caller's following steps do not run and the line stays in edit.
void TDataModule_CUSTOMERORDERDETAIL::EvaluateProxyState()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("EvaluateProxyState")));
    dataset::ClientDataSet &proxy = ClientDataSet_CustomerOrderDetailProxy;
    if (proxy.isActive() && Editing(proxy)) {
        // Takes over text still sitting in a control; without it the last value typed would be
        // missing from the post.
        proxy.updateRecord();
        proxy.post();
    }
}

void TDataModule_CUSTOMERORDERDETAIL::CancelProxyEdit()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("CancelProxyEdit")));
    if (ProxyEditing())
        ClientDataSet_CustomerOrderDetailProxy.cancel();
}

bool TDataModule_CUSTOMERORDERDETAIL::ProxyBrowsing() const
{
    return ClientDataSet_CustomerOrderDetailProxy.state() == dataset::dsBrowse;
}

void TDataModule_CUSTOMERORDERDETAIL::AddLine()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("AddLine")));
    if (!ClientDataSet_CustomerOrderDetailProxy.isActive())
        return;
    // The present line is posted before a new one is added; if it is refused, the exception leaves
    // here and no line is appended.
    EvaluateProxyState();
    ClientDataSet_CustomerOrderDetailProxy.append();
}

// Puts the order itself into edit when one of its lines changes, so that the change is saved or
// dropped with the order.
void TDataModule_CUSTOMERORDERDETAIL::EvaluateMasterState()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("EvaluateMasterState")));
    TTableModule *orders = TableRegistry::Find(QStringLiteral("CUSTOMER_ORDER"));
    if (!orders)
        return;
    dataset::ClientDataSet &ds = orders->ClientDataSet();
    // An order already in edit or insert is left alone, which makes it harmless to call this for
    // every line touched.
    if (!ds.isActive() || ds.state() != dataset::dsBrowse)
        return;
    // A customer without orders: the first line typed starts the order it
    // belongs to, so it is posted or dropped only on the user's answer.
    if (ds.isEmpty())
        ds.insert();
    else
        ds.edit();
}

// ---- amounts and subtotals

void TDataModule_CUSTOMERORDERDETAIL::DeleteButtonEnabler()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("DeleteButtonEnabler")));
    const dataset::ClientDataSet &proxy = ClientDataSet_CustomerOrderDetailProxy;
    if (!proxy.isActive())
        return;
    // An empty copy has no line to delete, so the button goes off after the last line is removed.
    if (m_orderWindow)
        m_orderWindow->SetDeleteEnabled(!proxy.isEmpty());
    UpdateGridFooter();
}

// Silent while loading, where each line would otherwise send the window another unfinished
// subtotal.
void TDataModule_CUSTOMERORDERDETAIL::UpdateGridFooter()
{
    if (m_orderWindow && !m_loading)
        m_orderWindow->LinesSubtotalChanged(GetFooterValueAmount());
}

QString TDataModule_CUSTOMERORDERDETAIL::GetFooterValueAmount() const
{
    return dataset::displayformat::formatCurrency(QStringLiteral("0.00"), GetAggregateExtendedValue());
}

// The subtotal as the user sees it, with the line being typed included. The sum covers posted
// lines, so an edited line's old amount is taken off and its present one added: with a sum of
// 40.00 and a line going from 25.00 to 30.00, 40.00 - 25.00 + 30.00 gives 45.00. A new line has no
// old amount: a 12.00 line gives 52.00.
core::Currency TDataModule_CUSTOMERORDERDETAIL::GetAggregateExtendedValue() const
{
    const dataset::ClientDataSet &proxy = ClientDataSet_CustomerOrderDetailProxy;
    if (!proxy.isActive())
        return {};
    core::Currency total = AggregateValue(proxy, AggExtended());
    if (proxy.state() == dataset::dsEdit)
        total -= GetOriginalItemValue(m_editStartItem);
    // For an inserted line this is the only step, as the sum does not hold it yet.
    if (Editing(proxy))
        total += LineField(CalcExtendedField())->asCurrency();
    return total;
}

// The same reckoning at base prices; the amount breaks for plants look at this figure. Both the
// sum and the cached old amount must be the base ones, or the edited line would be counted at two
// different prices.
core::Currency TDataModule_CUSTOMERORDERDETAIL::GetAggregateExtendedBaseValue() const
{
    const dataset::ClientDataSet &proxy = ClientDataSet_CustomerOrderDetailProxy;
    if (!proxy.isActive())
        return {};
    core::Currency total = AggregateValue(proxy, AggExtendedBase());
    if (proxy.state() == dataset::dsEdit)
        total -= GetOriginalItemBaseValue(m_editStartItem);
    if (Editing(proxy))
        total += LineField(CalcExtendedBaseField())->asCurrency();
    return total;
}

// An item that is not in the cache gives zero, so a line that had no amount before takes nothing
// off the subtotal.
core::Currency TDataModule_CUSTOMERORDERDETAIL::GetOriginalItemValue(const QString &item) const
{
    return m_itemAmounts.value(item).amount;
}

core::Currency TDataModule_CUSTOMERORDERDETAIL::GetOriginalItemBaseValue(const QString &item) const
{
    return m_itemAmounts.value(item).base;
}

// Rebuilds the cache from all lines of the copy. Later posts and deletes keep it up to date line
// by line, so the full walk is needed only when the copy is opened or refilled.
void TDataModule_CUSTOMERORDERDETAIL::SetInitialAmounts()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("SetInitialAmounts")));
    m_itemAmounts.clear();
    dataset::ClientDataSet &proxy = ClientDataSet_CustomerOrderDetailProxy;
    if (!proxy.isActive())
        return;
    // A cursor of its own: the window's line stays where it is.
    dataset::ClientDataSet cursor;
    cursor.cloneCursor(proxy, true);
    const dataset::Field *item = cursor.fieldByName(ItemField());
    const dataset::Field *amount = cursor.fieldByName(CalcExtendedField());
    const dataset::Field *base = cursor.fieldByName(CalcExtendedBaseField());
    for (cursor.first(); !cursor.eof(); cursor.next())
        m_itemAmounts.insert(item->asString(), {amount->asCurrency(), base->asCurrency()});
}

// Runs for each record whose values change, so the amounts and the description are kept nowhere
// else. A count of 12 at 4.25 gives 51.00, and the base amount is worked out the same way from the
// base price.
void TDataModule_CUSTOMERORDERDETAIL::ProxyCalcFields(dataset::ClientDataSet &proxy)
{
    // The one line amount: count x price to 4 decimals, then to cents. An
    // amount beyond the money range stays empty; the line rules refuse it.
    const dataset::Field *count = proxy.fieldByName(CountField());
    const auto amount = [count](const dataset::Field *price) -> QVariant {
        // A missing count or price counts as 0.00, which lets the subtotals work on a half-typed
        // line; an amount out of range is null instead.
        if (count->isNull() || price->isNull())
            return QVariant::fromValue(core::Currency());
        try {
            return QVariant::fromValue(core::Currency::lineAmount(count->asInteger(), price->asCurrency()));
        } catch (const core::Exception &) {
            return QVariant();
        }
    };
    proxy.fieldByName(CalcExtendedField())->setValue(amount(proxy.fieldByName(PriceField())));
    proxy.fieldByName(CalcExtendedBaseField())->setValue(amount(proxy.fieldByName(BasePriceField())));
    // The fields read the record being calculated.
    proxy.fieldByName(CalcDescriptionField())->setAsString(PopulateDescription().left(254));
}

// ---- the line records

void TDataModule_CUSTOMERORDERDETAIL::PopulateCleanRec()
{
    // Takes a picture of the line as it stands during the edit, the counterpart of
    // m_lineBeforeEdit. When nothing is being edited the record is left empty.
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("PopulateCleanRec")));
    m_cleanRec = TTmpRec();
    if (!ProxyEditing())
        return;
    m_cleanRec.trItem = LineText(ItemField());
    // The line's own plant: the one whose price items hold its item.
    m_cleanRec.trPlantKey = PlantOfItem(m_cleanRec.trItem);
    m_cleanRec.trSize = LineText(SizeField());
    m_cleanRec.trSourceRegion = LineText(SourceRegionField());
    m_cleanRec.trGrade = LineText(GradeField());
    m_cleanRec.trAge = LineText(AgeField());
    m_cleanRec.trCount = LineField(CountField())->asInteger();
}

// Forgets both pictures of the line. It runs after a post and before a move to another line, so
// one line's class and count are not compared with those of the next.
void TDataModule_CUSTOMERORDERDETAIL::InitializePlantRequestRecord()
{
    m_cleanRec = TTmpRec();
    m_lineBeforeEdit = m_cleanRec;
}

void TDataModule_CUSTOMERORDERDETAIL::SearchClearoutEvaluation()
{
    // A move between lines can come from typing in the search box; clearing it then would take
    // away the text being typed.
    if (m_orderWindow && !m_orderWindow->ItemSearchHasFocus())
        m_orderWindow->ClearItemSearch();
}

// Returns 0 for an empty item or without a price module, and callers read anything not above 0 as
// a non-plant item.
int TDataModule_CUSTOMERORDERDETAIL::PlantOfItem(const QString &item)
{
    if (item.isEmpty() || !DataModule_PLANTPRICE)
        return 0;
    // Price items do not change while the order window is open (the plant
    // price window cannot be open with it): an item's plant is looked up once.
    auto it = m_itemPlants.constFind(item);
    if (it != m_itemPlants.constEnd())
        return *it;
    const int plantKey = DataModule_PLANTPRICE->PlantCategoryFromItemNumber(item);
    // The answer is kept even when no plant was found, so typed items without a plant are not
    // searched for again. The two early zeros above are not kept.
    m_itemPlants.insert(item, plantKey);
    return plantKey;
}

// ---- handlers of the copy

void TDataModule_CUSTOMERORDERDETAIL::ProxyBeforeEdit(dataset::ClientDataSet &proxy)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("ClientDataSet_CustomerOrderDetailProxyBeforeEdit")));
    if (m_loading)
        return;
    TTmpRec before;
    before.trItem = proxy.fieldByName(ItemField())->asString();
    before.trPlantKey = PlantOfItem(before.trItem);
    before.trSize = proxy.fieldByName(SizeField())->asString();
    before.trSourceRegion = proxy.fieldByName(SourceRegionField())->asString();
    before.trGrade = proxy.fieldByName(GradeField())->asString();
    before.trAge = proxy.fieldByName(AgeField())->asString();
    before.trCount = proxy.fieldByName(CountField())->asInteger();
    m_lineBeforeEdit = before;
    // Remembers the item the line started with, because the user may change it: the cached amounts
    // remain under this one until the post.
    m_editStartItem = before.trItem;
}

void TDataModule_CUSTOMERORDERDETAIL::ProxyAfterInsertOrEdit(dataset::ClientDataSet &)
{
    EvaluateMasterState();
}

// Refuses a line by raising at the first rule it breaks, after moving the focus to the field
// concerned. The blank tests come before the range tests, so a missing number is reported as
// missing and not as a wrong value.
void TDataModule_CUSTOMERORDERDETAIL::EmptyFieldTest(dataset::ClientDataSet &proxy)
{
    const auto refuse = [this](const QString &field, const QString &message) {
        if (m_orderWindow) {
            m_orderWindow->FocusItemsGrid();
            m_orderWindow->FocusLineField(field);
        }
        throw core::Exception(message);
    };
    if (proxy.fieldByName(ItemField())->asString().trimmed().isEmpty())
        refuse(ItemField(), OrderDetailStrings::ItemRequired());
    // A line without a count or a price is never stored as 0.
    const struct {
        QString field;
        QString caption;
    } numbers[] = {{CountField(), OrderDetailStrings::CaptionCount()},
                   {PriceField(), OrderDetailStrings::CaptionPrice()}};
    for (const auto &n : numbers) {
        // The text is tested, not the number: a typed 0 has the text "0" and passes, while a blank
        // would read as 0 if it were asked for as a number.
        const dataset::Field *field = proxy.fieldByName(n.field);
        if (field->asString().trimmed().isEmpty())
            refuse(n.field, DataStrings::CannotBeBlank().arg(n.caption));
    }
    // A count of 0 is accepted; the test refuses values below it.
    if (proxy.fieldByName(CountField())->asInteger() < 0)
        refuse(CountField(), OrderDetailStrings::NotNegative().arg(OrderDetailStrings::CaptionCount()));
    if (proxy.fieldByName(PriceField())->asCurrency() < core::Currency())
        refuse(PriceField(), OrderDetailStrings::NotNegative().arg(OrderDetailStrings::CaptionPrice()));
    // The product is worked out only to see whether it raises, and the result is dropped. It is
    // the same calculation that leaves the amount empty in ProxyCalcFields, so a line with an
    // empty amount for that reason stops here.
    try {
        const int count = proxy.fieldByName(CountField())->asInteger();
        core::Currency::lineAmount(count, proxy.fieldByName(PriceField())->asCurrency());
        // The base price may be blank, as on non-plant lines, and is tested only when there is
        // one.
        if (!proxy.fieldByName(BasePriceField())->isNull())
            core::Currency::lineAmount(count, proxy.fieldByName(BasePriceField())->asCurrency());
    } catch (const core::Exception &) {
        refuse(CountField(), OrderDetailStrings::AmountTooLarge());
    }
}

void TDataModule_CUSTOMERORDERDETAIL::ProxyBeforePost(dataset::ClientDataSet &proxy)
{
    diagnostics::TraceRoutineAlways t(TraceName(QStringLiteral("ClientDataSet_CustomerOrderDetailProxyBeforePost")));
    // A refusal raises out of this handler, so the post does not take place and the line stays in
    // edit. Lines being loaded are not tested.
    if (!m_loading)
        EmptyFieldTest(proxy);
}

// Brings the caches and the window in line with the posted record; a load skips this and relies on
// SetInitialAmounts instead.
void TDataModule_CUSTOMERORDERDETAIL::ProxyAfterPost(dataset::ClientDataSet &proxy)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("ClientDataSet_CustomerOrderDetailProxyAfterPost")));
    if (m_loading)
        return;
    // The posted amounts of the line replace those it had (SetInitialAmounts
    // for the one line that changed).
    const QString item = proxy.fieldByName(ItemField())->asString();
    // When the item was changed, its amounts move to the new key. An edit from item A to item B
    // removes A here and stores B below; otherwise A would stay in the cache without a line.
    if (!m_editStartItem.isEmpty() && m_editStartItem != item)
        m_itemAmounts.remove(m_editStartItem);
    m_itemAmounts.insert(item, {proxy.fieldByName(CalcExtendedField())->asCurrency(),
                                proxy.fieldByName(CalcExtendedBaseField())->asCurrency()});
    InitializePlantRequestRecord();
    DeleteButtonEnabler();
    UpdatePlantCount();
    // An insert does not set the start item, so one left over from this edit would make the next
    // new line's post remove the amounts of another line.
    m_editStartItem.clear();
    m_deletedItem.clear();
}

void TDataModule_CUSTOMERORDERDETAIL::ProxyPostError(dataset::ClientDataSet &proxy, core::Exception &error,
                                                     dataset::DataAction &action)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("ClientDataSet_CustomerOrderDetailProxyPostError")));
    // The failure is always passed on to whoever posted; this handler changes its wording at most.
    action = dataset::DataAction::Fail;
    if (!IsDuplicateKeyError(error.message()))
        return;
    TraceLine(OrderDetailStrings::ErrorLine() + error.className());
    // With controls disabled the post comes from the program and not from the user, so the focus
    // stays put and the original message reaches the caller.
    if (proxy.controlsDisabled())
        return;
    if (m_orderWindow)
        m_orderWindow->FocusLineField(ItemField());
    error.setMessage(OrderDetailStrings::ItemDuplicate());
}

void TDataModule_CUSTOMERORDERDETAIL::ProxyAfterCancel(dataset::ClientDataSet &)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("ClientDataSet_CustomerOrderDetailProxyAfterCancel")));
    // The edit is over, so its start item must not remain: the post of a following insert would
    // take it for a changed item.
    m_editStartItem.clear();
    if (!m_loading)
        DeleteButtonEnabler();
}

// Noted before the delete, since afterwards the copy stands on another line or on none.
void TDataModule_CUSTOMERORDERDETAIL::ProxyBeforeDelete(dataset::ClientDataSet &proxy)
{
    m_deletedItem = proxy.fieldByName(ItemField())->asString();
}

void TDataModule_CUSTOMERORDERDETAIL::ProxyAfterDelete(dataset::ClientDataSet &)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("ClientDataSet_CustomerOrderDetailProxyAfterDelete")));
    // Copied and cleared at once, so the steps below work on the right item even if one of them
    // sets off further handlers.
    const QString item = m_deletedItem;
    m_deletedItem.clear();
    // Done even while loading, so the cache holds no amounts for a line that is gone.
    m_itemAmounts.remove(item);
    if (m_loading)
        return;
    // Removing a line changes the order, so it goes into edit like any other change and the delete
    // is settled with the order.
    EvaluateMasterState();
    DeleteButtonEnabler();
    // Everything kept per item goes with its line, or adding the same item again later would start
    // from the old matrices and plant counts.
    CountMatrixItemRemove(item);
    PriceMatrixItemRemove(item);
    PlantCountProxyDelete(item);
}

void TDataModule_CUSTOMERORDERDETAIL::ProxyBeforeScroll(dataset::ClientDataSet &)
{
    // A load moves through many lines, and without a window there is no search box to look after.
    if (!m_orderWindow || m_loading)
        return;
    SearchClearoutEvaluation();
    InitializePlantRequestRecord();
}

// Two steps of one chain: a count sets the price, the price changes the calculated amount, and the
// amount's own change refreshes the footer. Writing the price does not lead back to the first
// branch, so the chain ends.
void TDataModule_CUSTOMERORDERDETAIL::ProxyDataChange(dataset::DataSource &, dataset::Field *field)
{
    // A change without a field concerns the whole record, such as a move to another line, and must
    // not set a new price.
    if (!field || m_loading)
        return;
    // An emptied count is not priced; a line cleared for a new item or category passes here
    // without effect.
    if (field->fieldName() == CountField() && !field->asString().isEmpty())
        SetLineItemPrice(true);
    else if (field->fieldName() == CalcExtendedField())
        UpdateGridFooter();
}

// Passes every state of the copy on to the database module's display, during a load as well.
void TDataModule_CUSTOMERORDERDETAIL::ProxyStateChange(dataset::DataSource &source)
{
    Database().DisplayState(source.state());
}
