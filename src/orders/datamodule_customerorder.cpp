/*
 * Keeps a customer's orders, calculates their totals and saves a posted order with its lines,
 * plant requests and user fields as one unit of work. BeforePost confirms, settles the edited
 * copies, refuses bad figures and assigns the key; AfterPost then calls SaveOrder, which rewrites
 * the dependent rows. If the store refuses, the user's values return to the screen unposted. Flags
 * stop the events raised by these steps from asking, calculating or saving again. After a lost
 * connection the values are remembered, and ApplyPendingChanges posts the order once more.
 */
#include "orders/datamodule_customerorder.h"

#include "global/applicationglobal.h"
#include "data/copybaseline.h"
#include "data/datamodule_autoincrement.h"
#include "data/datamodule_database.h"
#include "data/datastrings.h"
#include "data/ientitywindow.h"
#include "data/prompt.h"
#include "data/tableregistry.h"
#include "data/tablerows.h"
#include "data/traceline.h"
#include "data/workscopes.h"
#include "diagnostics/traceroutine.h"
#include "orders/iorderlines.h"
#include "orders/ordersstrings.h"
#include "platform/core/exception.h"
#include "platform/dataset/field.h"
#include "platform/dataset/firebirdquery.h"
#include "plants/datamodule_plant.h"
#include "plants/datamodule_plantrequest.h"
#include "settings/datamodule_customerorderuser.h"

#include <QDateTime>
#include <QHash>

TDataModule_CUSTOMERORDER *DataModule_CUSTOMERORDER = nullptr;

namespace {

using core::Currency;

QString DetailTable() { return QStringLiteral("CUSTOMER_ORDER_DETAIL"); }
QString BusinessTable() { return QStringLiteral("BUSINESS"); }
QString PlantCategory() { return QStringLiteral("Plant"); }

bool Editing(int state)
{
    return state == dataset::dsEdit || state == dataset::dsInsert;
}

TDataModule_CUSTOMERORDER::SalesTaxDefault &SalesTaxSource()
{
    static TDataModule_CUSTOMERORDER::SalesTaxDefault source;
    return source;
}

// Keeps an empty field apart from a zero: no value means nothing was entered, while 0.00 is a
// figure the user gave. A text of blanks counts as empty.
std::optional<Currency> MoneyOf(dataset::Field *field)
{
    if (field->isNull() || field->asString().trimmed().isEmpty())
        return std::nullopt;
    return field->asCurrency();
}

// The columns of a stored line, each with the line's value.
void WriteStoredLine(dataset::ClientDataSet &stored, const OrderLine &line, int position)
{
    const auto set = [&stored](const char *column, const QVariant &value) {
        stored.fieldByName(QLatin1String(column))->setValue(value);
    };
    set("cstmr_ord_det_key", position);
    set("cstmr_ord_det_item", line.item);
    set("cstmr_ord_det_item_category", line.category);
    set("cstmr_ord_det_item_desc", line.description);
    stored.fieldByName(QStringLiteral("cstmr_ord_det_price"))->setAsCurrency(line.price);
    stored.fieldByName(QStringLiteral("cstmr_ord_det_hidden_price"))->setAsCurrency(line.basePrice);
    set("cstmr_ord_det_count", line.count);
    set("cstmr_ord_det_plant_name", line.plantName);
    set("cstmr_ord_det_plant_source", line.plantSourceRegion);
    set("cstmr_ord_det_plant_grade", line.plantGrade);
    set("cstmr_ord_det_plant_age", line.plantAge);
    set("cstmr_ord_det_plant_size", line.plantSize);
    set("cstmr_ord_det_plant_other", line.plantOther);
    set("cstmr_ord_det_nonplant_name", line.nonPlantName);
    set("cstmr_ord_det_nonplant_size", line.nonPlantSize);
    set("cstmr_ord_det_nonplant_other", line.nonPlantOther);
}

// The order key and the item tie the request to its line. The line's plantOther is not carried
// over; the request's own column is set to an empty text.
void WriteRequest(dataset::ClientDataSet &requests, const OrderLine &line, const QVariant &orderKey, int plantKey)
{
    const auto set = [&requests](const char *column, const QVariant &value) {
        requests.fieldByName(QLatin1String(column))->setValue(value);
    };
    set("cstmr_ord_key", orderKey);
    set("cstmr_ord_det_item", line.item);
    set("plant_key", plantKey);
    set("plant_req_size", line.plantSize);
    set("plant_req_source_region", line.plantSourceRegion);
    set("plant_req_grade", line.plantGrade);
    set("plant_req_age", line.plantAge);
    set("plant_req_other", QString());
    set("plant_req_count", line.count);
}

// Deletes whatever the data set shows at the moment and tests no keys itself, so the caller must
// have the view limited to the rows of one order.
void DeleteAllShown(dataset::ClientDataSet &rows)
{
    while (!rows.isEmpty()) {
        rows.last();
        rows.deleteRecord();
    }
}

} // namespace

// PLANT_REQUEST is not among the cascades; ClientDataSetBeforeDelete takes care of it separately.
TDataModule_CUSTOMERORDER::TDataModule_CUSTOMERORDER()
    : TTableModule({.table = QStringLiteral("CUSTOMER_ORDER"),
                    .keyColumn = KeyField(),
                    .keyFields = QStringLiteral("cstmr_key;cstmr_ord_key"),
                    .sortColumns = {KeyField()},
                    .screenCode = ApplicationGlobal::ScreenCodeOrder,
                    .counter = QStringLiteral("CUSTOMER_ORDER"),
                    .gridColumns = {{.field = KeyField(), .caption = OrdersStrings::CaptionOrderId()}},
                    .masterTable = QStringLiteral("CUSTOMER"),
                    .masterFields = CustomerKeyField(),
                    .cascades = {
                        QStringLiteral("CUSTOMER_ORDER_USER"),
                        DetailTable(),
                        QStringLiteral("CUSTOMER_ORDER_ADDRESS"),
                        QStringLiteral("CUSTOMER_ORDER_ADDRESS_USER")}}),
      kbmMemTable_CustomerOrderRpt(QStringLiteral("kbmMemTable_CustomerOrderRpt")),
      DataSource_CustomerOrderRpt(&kbmMemTable_CustomerOrderRpt)
{
    // One order-number sequence for all customers.
    ClientDataSet().addIndex(QStringLiteral("CDSUniqueIndx"), KeyField(), dataset::ixUnique);
}

// ---------------------------------------------------------------- totals

OrderMoneyFields TDataModule_CUSTOMERORDER::MoneyFields()
{
    dataset::ClientDataSet &ds = ClientDataSet();
    // Filled by position, and the five values have the same type, so their order must match the
    // members of OrderMoneyFields; a swap would compile.
    return {MoneyOf(ds.fieldByName(DiscountPercentField())), MoneyOf(ds.fieldByName(DiscountAmountField())),
            MoneyOf(ds.fieldByName(ShippingAmountField())), MoneyOf(ds.fieldByName(SalesTaxPercentField())),
            MoneyOf(ds.fieldByName(SalesTaxAmountField()))};
}

Currency TDataModule_CUSTOMERORDER::Subtotal() const
{
    IOrderLines *lines = OrderLines();
    // Without order lines the subtotal is zero, and the totals are calculated from that.
    return lines ? lines->GetAggregateExtendedValue() : Currency();
}

void TDataModule_CUSTOMERORDER::WriteMoney(dataset::ClientDataSet &dataSet, const QString &field, Currency value)
{
    dataset::Field *f = dataSet.fieldByName(field);
    // An equal value is not written again, which spares a needless change of the field. An empty
    // field is always written, so it becomes 0.00 when the calculation gives zero.
    if (f->isNull() || f->asCurrency() != value)
        f->setAsCurrency(value);
}

void TDataModule_CUSTOMERORDER::SetOrderTotal()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("SetOrderTotal")));
    dataset::ClientDataSet &ds = ClientDataSet();
    // Calculated fields can be written only while the record is being edited or inserted; in any
    // other state the call is traced and does nothing.
    if (!ds.isActive() || !Editing(ds.state())) {
        TraceLine(OrdersStrings::NotCalculating());
        TraceLine(dataset::dataSetStateName(ds.state()));
        return;
    }
    TraceLine(OrdersStrings::Calculating());
    // Only the call that raised the flag lowers it. If it was already up, as in PutBackUnsaved, it
    // must stay up when this method ends. While it is up, the writes below do not start another
    // calculation through VisibleFieldOnChange.
    const bool outer = !m_totalInProgress;
    m_totalInProgress = true;
    try {
        const Currency subtotal = Subtotal();
        const OrderMoneyFields fields = MoneyFields();
        const OrderTotal total = ComputeOrderTotal(subtotal, fields);
        // The same check that BeforePost makes, used here only to decide what may be shown.
        const bool storable = OrderMoneyRefusal(subtotal, fields).isEmpty();
        WriteMoney(ds, DiscountAmountField(), total.discountAmount);
        // With figures that will be refused, a negative tax is held back: a calculated -3.00
        // leaves the old tax amount standing, while 3.00 is written even so.
        if (storable || total.salesTaxAmount >= Currency())
            WriteMoney(ds, SalesTaxAmountField(), total.salesTaxAmount);
        WriteMoney(ds, ShippingAmountField(), total.shippingAmount);
        // The post refuses such figures and says why; until then no
        // negative total is shown.
        if (storable)
            WriteMoney(ds, TotalAmountField(), total.total);
        else if (!ds.fieldByName(TotalAmountField())->isNull())
            ds.fieldByName(TotalAmountField())->clear();
    } catch (...) {
        // The flag must come down on failure too, or no later change of a field would recalculate
        // the total.
        if (outer)
            m_totalInProgress = false;
        throw;
    }
    if (outer)
        m_totalInProgress = false;
}

// Tells whether a text still being typed would be acceptable, without storing it: the typed value
// takes the field's place in a copy of the order's figures, and the copy is checked. An empty
// answer means no objection, also for a field that is not one of the five. Names are matched with
// their exact case.
QString TDataModule_CUSTOMERORDER::MoneyFieldRefusal(const QString &field, const QString &text)
{
    const QHash<QString, OrderMoneyField> fields = {{DiscountPercentField(), OrderMoneyField::DiscountPercent},
                                                    {SalesTaxPercentField(), OrderMoneyField::SalesTaxPercent},
                                                    {DiscountAmountField(), OrderMoneyField::DiscountAmount},
                                                    {SalesTaxAmountField(), OrderMoneyField::SalesTaxAmount},
                                                    {ShippingAmountField(), OrderMoneyField::ShippingAmount}};
    const auto which = fields.constFind(field);
    if (which == fields.constEnd() || !ClientDataSet().isActive())
        return QString();
    // Stays without a value for an empty text, so clearing a box is checked as no entry and not as
    // zero.
    std::optional<Currency> typed;
    if (!text.trimmed().isEmpty()) {
        Currency value;
        // A text that is no number is the field's own to refuse.
        if (!Currency::fromString(text, &value))
            return QString();
        typed = value;
    }
    OrderMoneyFields money = MoneyFields();
    switch (*which) {
    case OrderMoneyField::DiscountPercent: money.discountPercent = typed; break;
    case OrderMoneyField::SalesTaxPercent: money.salesTaxPercent = typed; break;
    case OrderMoneyField::DiscountAmount: money.discountAmount = typed; break;
    case OrderMoneyField::SalesTaxAmount: money.salesTaxAmount = typed; break;
    case OrderMoneyField::ShippingAmount: money.shippingAmount = typed; break;
    }
    return OrderMoneyFieldRefusal(*which, Subtotal(), money);
}

void TDataModule_CUSTOMERORDER::VisibleFieldOnChange()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("VisibleFieldOnChange")));
    // The change came from the calculation or from values being put back, not from the user.
    if (m_totalInProgress)
        return;
    SetOrderTotal();
}

bool TDataModule_CUSTOMERORDER::PrintButtonEnabled()
{
    dataset::ClientDataSet &ds = ClientDataSet();
    // Only a stored order can be printed, so an order being edited or inserted does not qualify.
    return ds.isActive() && !ds.isEmpty() && ds.state() == dataset::dsBrowse;
}

void TDataModule_CUSTOMERORDER::SetSalesTaxDefault(SalesTaxDefault source)
{
    SalesTaxSource() = std::move(source);
}

std::optional<Currency> TDataModule_CUSTOMERORDER::BusinessSalesTaxPercent()
{
    // Find comes before Get, so a program without this table simply gets no default tax.
    if (!TableRegistry::Find(BusinessTable()))
        return std::nullopt;
    TTableModule &business = TableRegistry::Get(BusinessTable());
    // Declared before the cursor and therefore released after it: the table stays open as long as
    // the cursor reads it.
    OpenForWorkScope open(business);
    dataset::ClientDataSet cursor;
    // A cursor of its own reads the first row, so the current row of the business table does not
    // move.
    cursor.cloneCursor(business.ClientDataSet(), true);
    cursor.first();
    if (cursor.eof())
        return std::nullopt;
    const QString option = cursor.fieldByName(QStringLiteral("business_option_sales_tax"))->asString().trimmed();
    // A blank option counts like the explicit choice of no tax; the stored percentage is then
    // ignored, even if one is present.
    if (option.isEmpty() || option.compare(OrdersStrings::SalesTaxNone(), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return MoneyOf(cursor.fieldByName(QStringLiteral("business_sales_tax")));
}

// ---------------------------------------------------------------- handlers

void TDataModule_CUSTOMERORDER::ClientDataSetAfterOpen(dataset::ClientDataSet &dataSet)
{
    TTableModule::ClientDataSetAfterOpen(dataSet);
    // Captions, decimals and change handlers serve the window alone; tables opened only for work
    // go without them, and so do not calculate while their fields are written.
    if (!WindowShowsTable())
        return;
    struct Money {
        QString field;
        QString caption;
        int decimals;
    };
    // The tax percentage gets three decimals where the others get two, so that a rate such as
    // 8.125 is shown in full.
    const Money money[] = {{DiscountPercentField(), OrdersStrings::CaptionDiscountPercent(), 2},
                           {DiscountAmountField(), OrdersStrings::CaptionDiscountAmount(), 2},
                           {ShippingAmountField(), OrdersStrings::CaptionShippingAmount(), 2},
                           {SalesTaxPercentField(), OrdersStrings::CaptionSalesTaxPercent(), 3},
                           {SalesTaxAmountField(), OrdersStrings::CaptionSalesTaxAmount(), 2},
                           {TotalAmountField(), OrdersStrings::CaptionOrderTotal(), 2}};
    for (const Money &m : money) {
        Database().SetFieldDisplayName(dataSet, m.field, m.caption);
        Database().FieldDisplayDecimalPlaces(dataSet, m.field, m.decimals, 0);
        // The total is the result and not an input, so a change of it must not start the
        // calculation.
        if (m.field != TotalAmountField())
            dataSet.fieldByName(m.field)->onChange = [this](dataset::Field &) { VisibleFieldOnChange(); };
    }
    const QPair<QString, QString> captions[] = {{EntryDateField(), OrdersStrings::CaptionEntryDate()},
                                                {ShipDateField(), OrdersStrings::CaptionShipDate()},
                                                {DueDateField(), OrdersStrings::CaptionDueDate()},
                                                {QStringLiteral("cstmr_ord_terms"), OrdersStrings::CaptionTerms()},
                                                {QStringLiteral("cstmr_ord_po"), OrdersStrings::CaptionPo()}};
    for (const auto &caption : captions)
        Database().SetFieldDisplayName(dataSet, caption.first, caption.second);
}

void TDataModule_CUSTOMERORDER::ClientDataSetAfterInsert(dataset::ClientDataSet &dataSet)
{
    TTableModule::ClientDataSetAfterInsert(dataSet);
    // During a save the insert only puts the user's order back: the lines must not be emptied, nor
    // the entered tax replaced by the default.
    if (m_saving)
        return;
    if (IOrderLines *lines = OrderLines()) {
        lines->PriceMatrixEmpty();
        // The new order has no stored lines: the copy starts empty, unless
        // the order was started by the line now being typed.
        if (lines->ProxyBrowsing())
            lines->PopulateProxy();
    }
    const SalesTaxDefault &source = SalesTaxSource();
    // An installed source decides alone: if it answers with no value, the business table is not
    // asked and the field stays empty.
    const std::optional<Currency> tax = source ? source() : BusinessSalesTaxPercent();
    if (tax)
        dataSet.fieldByName(SalesTaxPercentField())->setAsCurrency(*tax);
}

void TDataModule_CUSTOMERORDER::ClientDataSetBeforePost(dataset::ClientDataSet &dataSet)
{
    diagnostics::TraceRoutineAlways t(HandlerTraceName(QStringLiteral("BeforePost")));
    IOrderLines *lines = OrderLines();
    if (m_window && !m_saving) {
        // A retry of an order kept by an outage was confirmed the first time, so the question is
        // left out.
        if (!m_retryingSave && !Prompt::ConfirmOkCancel(OrdersStrings::PostOrder()))
            core::Abort();
        // The copies are settled before the checks, because the lines and the subtotal tested
        // below are read from them.
        if (lines)
            lines->EvaluateProxyState();
        if (DataModule_CUSTOMERORDERUSER)
            DataModule_CUSTOMERORDERUSER->EvaluateProxyState();
    }
    const bool inserting = dataSet.state() == dataset::dsInsert;
    // Only a new order must have lines. An edited order may be posted without its lines open;
    // WriteLinesAndRequests then keeps the stored ones.
    if (inserting && (!lines || lines->LinesInSaveOrder().isEmpty()))
        throw core::Exception(OrdersStrings::OrderWithoutLines());
    // Figures are refused before a key is drawn, so an order refused here uses up no order number.
    const QString refusal = OrderMoneyRefusal(Subtotal(), MoneyFields());
    if (!refusal.isEmpty())
        throw core::Exception(refusal);
    // Calculated once more, since settling the lines may have changed the subtotal after the last
    // change of a field.
    SetOrderTotal();
    const QDateTime now = QDateTime::currentDateTime();
    if (inserting) {
        if (!DataModule_AUTOINCREMENT)
            throw core::Exception(QStringLiteral("The key counter module does not exist"));
        // Every post of an insert draws a new number; an order put back after a failure therefore
        // gets another one when it is posted again.
        dataSet.fieldByName(KeyField())->setAsInteger(DataModule_AUTOINCREMENT->AutoIncrement(1, CounterName(dataSet)));
        dataSet.fieldByName(EntryDateField())->setAsDateTime(now);
    }
    dataSet.fieldByName(ModifyDateField())->setAsDateTime(now);
    // After the post the state no longer tells an insert from an edit, so SaveOrder learns it from
    // here.
    m_postingInsert = inserting;
}

void TDataModule_CUSTOMERORDER::ClientDataSetAfterPost(dataset::ClientDataSet &dataSet)
{
    diagnostics::TraceRoutine t(HandlerTraceName(QStringLiteral("AfterPost")));
    // Posts made inside a unit or by RebaseOnServerRows must not start a second save within the
    // first.
    if (WritingUnit() || m_saving)
        return;
    SaveOrder(dataSet);
    // Not reached when the save fails, because SaveOrder throws.
    m_lastApplyErrors = 0;
    if (m_window) {
        m_window->FocusGrid();
        SetCommonSettings(dataSet);
    }
}

// Stores the posted order and everything that hangs on it. Errors are first turned into a refusal
// text, so that the clean-up below runs in either case; an empty text at the end means success. On
// failure the order is put back into editing and the refusal is thrown.
void TDataModule_CUSTOMERORDER::SaveOrder(dataset::ClientDataSet &dataSet)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("SaveOrder")));
    // What the user entered, to put back should the store refuse: of an
    // edited order only the fields the user changed, so that a retry
    // writes no stale value over another desk's.
    const bool inserting = m_postingInsert;
    // After a lost connection the remembered values are the base and this post's values go over
    // them. A field changed before the outage thus stays in, even if it no longer looks changed
    // now.
    QVariantMap values = m_savePending ? m_valuesOfLostUnit : QVariantMap();
    for (const auto &field : dataSet.fields())
        if (inserting || StoredRows::Canonical(field->value()) != StoredRows::Canonical(field->oldValue()))
            values.insert(field->fieldName(), field->value());
    // Kept because the unit may reload the rows; ReloadAfterRefusedUnit and PutBackUnsaved find
    // the order again by it.
    m_keyBeforeUnit = dataSet.fieldByName(KeyField())->value();

    TTableModule &detail = TableRegistry::Get(DetailTable());
    QList<TTableModule *> modules{this, &detail};
    if (DataModule_PLANTREQUEST)
        modules << DataModule_PLANTREQUEST;
    // The user fields are rewritten only from a copy the window has open.
    const bool userFields = DataModule_CUSTOMERORDERUSER && DataModule_CUSTOMERORDERUSER->ClientDataSet().isActive();
    if (userFields)
        modules << DataModule_CUSTOMERORDERUSER;

    // Stays up until the method returns, so it also covers the put-back after a refusal. Without
    // it, that insert or edit would reset lines and tax, and a post would save again.
    FlagScope saving(m_saving);
    // A detail table that was already open belongs to someone else and is left open at the end.
    const bool detailWasOpen = detail.ClientDataSet().isActive();
    QString refusal;
    bool lost = false;
    try {
        // Must come before the unit, which would otherwise start from rows the server may never
        // have kept.
        if (StaleAfterLostUnit())
            RebaseOnServerRows(dataSet, values, inserting);
        if (!detailWasOpen)
            detail.DataSetOpen();
        if (DataModule_PLANTREQUEST)
            DataModule_PLANTREQUEST->DataSetOpen(TDataModule_PLANTREQUEST::OrderMode);
        // Lines, requests and user fields are written inside the unit, so they succeed or fail
        // together with the order itself.
        WriteRowsAsOneUnit(modules, [this, userFields] {
            WriteLinesAndRequests();
            if (userFields)
                DataModule_CUSTOMERORDERUSER->UpdatePhysicalFromProxy();
        }, this);
    } catch (const core::EAbort &) {
        refusal = OrdersStrings::OrderNotSaved().arg(QString());
    } catch (const core::Exception &e) {
        refusal = OrdersStrings::OrderNotSaved().arg(e.message());
        // Both the error and the connection are asked, since the exception that arrives need not
        // be the one that reported the loss.
        lost = dataset::isConnectionLost(e) || Database().ConnectionLost();
    }
    if (userFields && refusal.isEmpty())
        DataModule_CUSTOMERORDERUSER->CopyWritten();
    IOrderLines *lines = OrderLines();
    if (lines) {
        // The lines as the server holds them now, the user's own line edits
        // on top (a new order has no stored lines to be stale).
        try {
            // Three outcomes: after a success the copy counts as written; after a refused edit
            // with the server present it is refilled with the edits kept; for a new order or a
            // lost connection it stays as the user left it. A failure here is only traced, so it
            // cannot hide the result of the save.
            if (refusal.isEmpty())
                lines->LinesWritten();
            else if (!inserting && !lost && Connected())
                lines->RefillKeepingEdits();
        } catch (const core::Exception &e) {
            TraceLine(e.message());
        }
    }
    // Closing them is harmless also without the server: the next save
    // opens them again.
    try {
        if (DataModule_PLANTREQUEST)
            DataModule_PLANTREQUEST->DataSetClose();
        if (!detailWasOpen)
            detail.DataSetClose();
    } catch (...) {
    }
    // Set by each save, so a success or an ordinary refusal also clears what an earlier outage
    // left behind.
    m_savePending = lost;
    m_valuesOfLostUnit = lost ? values : QVariantMap();
    if (refusal.isEmpty())
        return;
    TraceLine(refusal);
    // Done before the throw, so the user is back in the editor with the entries when the message
    // appears.
    PutBackUnsaved(values, inserting, m_keyBeforeUnit);
    // An outage is raised as a provider error, so callers can tell it from a refusal that needs a
    // correction.
    if (lost)
        throw dataset::ProviderError(refusal, QString(), QString(), true);
    throw core::Exception(refusal);
}

// Replaces all stored lines and plant requests of the order with the current copy instead of
// comparing them one by one. Runs inside SaveOrder's unit, with both tables already open.
void TDataModule_CUSTOMERORDER::WriteLinesAndRequests()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("WriteLinesAndRequests")));
    // Lines are rewritten only from a copy that is open and settled: an
    // order posted without its lines shown keeps the stored ones.
    IOrderLines *lines = OrderLines();
    if (!lines || !lines->ProxyBrowsing())
        return;
    dataset::ClientDataSet &stored = TableRegistry::Get(DetailTable()).ClientDataSet();
    const QVariant orderKey = ClientDataSet().fieldByName(KeyField())->value();
    if (Connected()) {
        // Another desk may have changed the lines since the copy was filled.
        lines->VerifyStoredLines();
        // The server drops the order's old rows with one statement each,
        // inside the unit; the copies in memory follow without a change
        // log (a refused unit reads them again from the server).
        dataset::FirebirdQuery query(Database().Connection());
        query.Execute(QStringLiteral("delete from customer_order_detail where cstmr_key = ? and cstmr_ord_key = ?"),
                      QVariantList{ClientDataSet().fieldByName(CustomerKeyField())->value(), orderKey});
        DeleteAllShown(stored);
        // The statement above has already removed these rows. Merging takes the deletions out of
        // the log, so only the new lines are left to be applied.
        stored.mergeChangeLog();
        if (DataModule_PLANTREQUEST) {
            query.Execute(QStringLiteral("delete from plant_request where cstmr_ord_key = ?"), QVariantList{orderKey});
            DeleteAllShown(DataModule_PLANTREQUEST->ClientDataSet_PlantRequest);
            DataModule_PLANTREQUEST->ClientDataSet_PlantRequest.mergeChangeLog();
        }
    } else {
        // Without the server the deletions stay in the change log, because no statement has
        // removed the stored rows.
        DeleteAllShown(stored);
        if (DataModule_PLANTREQUEST)
            DeleteAllShown(DataModule_PLANTREQUEST->ClientDataSet_PlantRequest);
    }
    // Holds the plant table open for the whole loop and not for each search; leaving the method
    // releases it, also on an error.
    std::optional<OpenForWorkScope> plants;
    if (DataModule_PLANT)
        plants.emplace(*DataModule_PLANT);
    // Remembers the key found for each name, so three lines of the same plant cost one search. A
    // name without a match is remembered as 0 and not searched again.
    QHash<QString, int> plantKeys;
    int position = 0;
    for (const OrderLine &line : lines->LinesInSaveOrder()) {
        stored.append();
        // Lines are numbered from 0 in save order, so three lines get the keys 0, 1 and 2, and
        // gaps left by removed lines disappear.
        WriteStoredLine(stored, line, position++);
        stored.post();
        // Only plants are reserved; for other categories the stored line is all there is.
        if (line.category != PlantCategory() || !DataModule_PLANTREQUEST)
            continue;
        // A plant name that matches no plant reserves against plant 0,
        // never against whichever plant happened to be current.
        auto known = plantKeys.constFind(line.plantName);
        if (known == plantKeys.constEnd()) {
            int plantKey = 0;
            if (DataModule_PLANT && DataModule_PLANT->SetCurrentPlantRecordByPlantName(line.plantName))
                plantKey = DataModule_PLANT->GetCurrentPlantId();
            known = plantKeys.insert(line.plantName, plantKey);
        }
        const int plantKey = known.value();
        dataset::ClientDataSet &requests = DataModule_PLANTREQUEST->ClientDataSet_PlantRequest;
        requests.append();
        WriteRequest(requests, line, orderKey, plantKey);
        requests.post();
    }
}

// Brings the user's values back into an unposted record: a new one for an insert, otherwise the
// order found by its key. Answers false when the data set is closed or the order is gone, and then
// changes nothing.
bool TDataModule_CUSTOMERORDER::PutBackUnsaved(const QVariantMap &values, bool inserting, const QVariant &key)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("PutBackUnsaved")));
    dataset::ClientDataSet &ds = ClientDataSet();
    if (!ds.isActive())
        return false;
    if (inserting) {
        ds.insert();
    } else {
        if (!ds.locate(KeyField(), key))
            return false;
        ds.edit();
    }
    // The fields return one at a time. A calculation in between would mix restored with old
    // figures and could overwrite amounts the user had entered.
    const FlagScope total(m_totalInProgress);
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        // A new order takes a key again when it is posted again.
        if (inserting && it.key().compare(KeyField(), Qt::CaseInsensitive) == 0)
            continue;
        ds.fieldByName(it.key())->setValue(it.value());
    }
    return true;
}

void TDataModule_CUSTOMERORDER::RebaseOnServerRows(dataset::ClientDataSet &dataSet, const QVariantMap &values,
                                                   bool inserting)
{
    // The unit a lost connection cut off may have applied the order before
    // the server rolled it back: the row in memory then holds values the
    // server never kept, and the update would be refused as another desk's
    // change. The server's rows first (never closed while it is away), then
    // the user's order on them again, posted without the handlers' save.
    if (Database().ConnectionLost() && !Database().Reconnect()) {
        // Still away: the post leaves the log again, as after the cut-off
        // unit, and the user's order goes back on screen unposted.
        dataSet.cancelUpdates();
        throw dataset::ProviderError(DataStrings::ChangesKeptPending(), QString(), QString(), true);
    }
    // From here on the rows are the server's, so the user's values have to be laid over them
    // again.
    ReloadStaleRows();
    if (!PutBackUnsaved(values, inserting, m_keyBeforeUnit))
        throw core::Exception(OrdersStrings::OrderGoneMeanwhile());
    // BeforePost runs for this post as well and calculates the total anew, but asks nothing
    // because m_saving is up; AfterPost returns at once.
    dataSet.post();
    // A repeated insert has just drawn a new key. With the old one, a later reload would look for
    // an order that does not exist.
    m_keyBeforeUnit = dataSet.fieldByName(KeyField())->value();
}

int TDataModule_CUSTOMERORDER::PendingChangeCount()
{
    const int logged = TTableModule::PendingChangeCount();
    // The order waiting on screen was never left in the change log, so it is added by hand: 2
    // logged changes and one waiting order give 3.
    return m_savePending && Editing(ClientDataSet().state()) ? logged + 1 : logged;
}

bool TDataModule_CUSTOMERORDER::KeptByOutage()
{
    return m_savePending || TTableModule::KeptByOutage();
}

void TDataModule_CUSTOMERORDER::ApplyPendingChanges()
{
    // Without a waiting order in the editor there are only logged changes, which the base class
    // applies.
    if (!m_savePending || !Editing(ClientDataSet().state())) {
        TTableModule::ApplyPendingChanges();
        return;
    }
    const FlagScope retrying(m_retryingSave);
    // Goes the normal way through BeforePost, AfterPost and SaveOrder, which finds m_savePending
    // set and starts from the remembered values.
    ClientDataSet().post();
}

void TDataModule_CUSTOMERORDER::ReloadAfterRefusedUnit()
{
    // The server's rows again, on the order that was being saved (only
    // under SaveOrder, so the copies stay as they are).
    TTableModule::ReloadAfterRefusedUnit();
    // Reloading can leave another row current, and the put-back that follows expects the order
    // being saved.
    if (ClientDataSet().isActive() && m_keyBeforeUnit.isValid())
        ClientDataSet().locate(KeyField(), m_keyBeforeUnit);
}

void TDataModule_CUSTOMERORDER::ClientDataSetBeforeDelete(dataset::ClientDataSet &dataSet)
{
    diagnostics::TraceRoutine t(HandlerTraceName(QStringLiteral("BeforeDelete")));
    const QVariant key = dataSet.fieldByName(KeyField())->value();
    // A delete that comes down from the customer was decided there and does not ask again for each
    // order. The question precedes all deletions, so refusing it leaves everything in place.
    if (!m_cascading
        && !Prompt::ConfirmOkCancel(QString(OrdersStrings::DeleteOrder()).replace(QStringLiteral("%s"), key.toString())))
        core::Abort();
    // Without the server nothing else removes what the order owns: its
    // lines, user fields, alternate address and, above all, its plant
    // requests, which would keep the plants reserved for ever.
    TTableModule::ClientDataSetBeforeDelete(dataSet);
    if (!Connected())
        TableRows::Delete(QStringLiteral("PLANT_REQUEST"), KeyField(), key);
}

void TDataModule_CUSTOMERORDER::ClientDataSetBeforeCancel(dataset::ClientDataSet &dataSet)
{
    diagnostics::TraceRoutine t(HandlerTraceName(QStringLiteral("BeforeCancel")));
    // Recorded before the early returns, because the state is lost once the cancel has gone
    // through.
    WasEditing = dataSet.state() == dataset::dsEdit;
    // No question when the window closes without posting, when a save cancels for its own
    // purposes, when there is no window, or when nothing is being edited.
    if (ClosingWithoutPosting || m_saving || !m_window || !Editing(dataSet.state()))
        return;
    if (!Prompt::ConfirmOkCancel(OrdersStrings::CancelOrder()))
        core::Abort();
}

void TDataModule_CUSTOMERORDER::CancelDependentCopies(dataset::ClientDataSet &)
{
    // A cancel inside a save is a step of that save; the copies and the remembered values are
    // still needed to restore the order.
    if (m_saving)
        return;
    // Cancelled by the user: nothing of it waits for the server any more.
    m_savePending = false;
    m_valuesOfLostUnit.clear();
    if (IOrderLines *lines = OrderLines())
        lines->CancelProxyEdit();
    if (DataModule_CUSTOMERORDERUSER)
        DataModule_CUSTOMERORDERUSER->CancelProxyEdit();
}

void TDataModule_CUSTOMERORDER::RefillDependentCopies(dataset::ClientDataSet &)
{
    if (m_saving)
        return;
    IOrderLines *lines = OrderLines();
    // Only a copy at rest is refilled, so a line still being typed is not lost.
    if (lines && lines->ProxyBrowsing())
        lines->PopulateProxy();
    if (DataModule_CUSTOMERORDERUSER && DataModule_CUSTOMERORDERUSER->ProxyBrowsing())
        DataModule_CUSTOMERORDERUSER->PopulateProxy();
}

QString TDataModule_CUSTOMERORDER::DuplicateKeyMessage(dataset::ClientDataSet &dataSet) const
{
    TraceLine(OrdersStrings::PostErrorLine());
    if (m_window)
        m_window->FocusGrid();
    QString text = OrdersStrings::AlreadyExists();
    // The first placeholder takes the caption; the search then finds the second, which takes the
    // order number. The message text must therefore contain %s twice.
    text.replace(text.indexOf(QStringLiteral("%s")), 2, OrdersStrings::CaptionOrderId());
    text.replace(text.indexOf(QStringLiteral("%s")), 2, dataSet.fieldByName(KeyField())->asString());
    return text;
}

// ---------------------------------------------------------------- reporting

void TDataModule_CUSTOMERORDER::PopulateReportingProxy(int mode)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("PopulateReportingProxy")));
    OpenForWorkScope open(*this);
    dataset::ClientDataSet &rows = ClientDataSet();
    // The structure of an earlier report is removed first, so the copy has the fields the order
    // table has now.
    if (!kbmMemTable_CustomerOrderRpt.fieldDefs().isEmpty())
        Database().RemovekbmProxyStructure(kbmMemTable_CustomerOrderRpt);
    Database().CreateIdenticalkbmProxyStructure(kbmMemTable_CustomerOrderRpt, rows);
    if (!kbmMemTable_CustomerOrderRpt.isActive())
        kbmMemTable_CustomerOrderRpt.open();
    // With no orders the copy stays open and empty, so a report can still be run on it.
    if (!rows.isEmpty()) {
        // A second cursor, so the order list keeps its row and its handlers
        // stay quiet.
        dataset::ClientDataSet cursor;
        cursor.cloneCursor(rows);
        // Copying starts at the list's current order. Single mode stops after that one row; any
        // other mode goes on to the last row, without the orders that stand before it.
        cursor.locate(KeyField(), rows.fieldByName(KeyField())->value());
        for (; !cursor.eof(); cursor.next()) {
            kbmMemTable_CustomerOrderRpt.append();
            for (const auto &field : cursor.fields())
                kbmMemTable_CustomerOrderRpt.fieldByName(field->fieldName())->setValue(field->value());
            kbmMemTable_CustomerOrderRpt.post();
            if (mode == WriteRptRecordSingle)
                break;
        }
    }
    kbmMemTable_CustomerOrderRpt.first();
}

void TDataModule_CUSTOMERORDER::EmptyReportingProxy()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("EmptyReportingProxy")));
    // Removes the fields together with the rows; PopulateReportingProxy creates them again for the
    // next report.
    Database().RemovekbmProxyStructure(kbmMemTable_CustomerOrderRpt);
}
