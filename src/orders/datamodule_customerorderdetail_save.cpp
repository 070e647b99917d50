// Loading the current order's stored lines into the line copy; the order
// module saves the copy back with the order (one unit of work).
#include "orders/datamodule_customerorderdetail.h"

#include "global/applicationglobal.h"
#include "data/tableregistry.h"
#include "data/traceline.h"
#include "data/workscopes.h"
#include "diagnostics/traceroutine.h"
#include "orders/orderdetailstrings.h"
#include "platform/core/exception.h"
#include "inventory/datamodule_plantinventory.h"
#include "plants/datamodule_plant.h"
#include "plants/datamodule_plantrequest.h"
#include "pricing/datamodule_plantprice.h"

#include <QScopedValueRollback>

#include <optional>

namespace {


// Stored column and copy field, for both directions.
struct ColumnPair {
    const char *stored;
    QString (*copy)();
};

// Built once, on the first call. The item description isn't in the table; LoadLineFromTable copies
// it separately.
const QVector<ColumnPair> &Columns()
{
    using M = TDataModule_CUSTOMERORDERDETAIL;
    static const QVector<ColumnPair> columns = {
        {"cstmr_ord_det_item", &M::ItemField},
        {"cstmr_ord_det_item_category", &M::CategoryField},
        {"cstmr_ord_det_price", &M::PriceField},
        {"cstmr_ord_det_hidden_price", &M::BasePriceField},
        {"cstmr_ord_det_count", &M::CountField},
        {"cstmr_ord_det_plant_name", &M::PlantNameField},
        {"cstmr_ord_det_plant_source", &M::SourceRegionField},
        {"cstmr_ord_det_plant_grade", &M::GradeField},
        {"cstmr_ord_det_plant_age", &M::AgeField},
        {"cstmr_ord_det_plant_size", &M::SizeField},
        {"cstmr_ord_det_plant_other", &M::PlantOtherField},
        {"cstmr_ord_det_nonplant_name", &M::NonPlantNameField},
        {"cstmr_ord_det_nonplant_size", &M::NonPlantSizeField},
        {"cstmr_ord_det_nonplant_other", &M::NonPlantOtherField}};
    return columns;
}

// True only if the order module is found, its data set is open and not empty, and the current
// record isn't being inserted. An existing order under edit still counts as having a record.
bool OrderHasRecord()
{
    TTableModule *orders = TableRegistry::Find(QStringLiteral("CUSTOMER_ORDER"));
    if (!orders)
        return false;
    const dataset::ClientDataSet &ds = orders->ClientDataSet();
    // A new order has no key in the store yet: its lines follow its post.
    return ds.isActive() && !ds.isEmpty() && ds.state() != dataset::dsInsert;
}

} // namespace

// Refills the copy whenever the stored lines are opened while the order screen is active. With
// m_saving set it leaves the copy alone; ReloadAfterRefusedUnit relies on this to keep the user's
// lines through a reopen.
void TDataModule_CUSTOMERORDERDETAIL::ClientDataSetAfterOpen(dataset::ClientDataSet &dataSet)
{
    TTableModule::ClientDataSetAfterOpen(dataSet);
    if (ApplicationGlobal::ActiveScreenCode == ApplicationGlobal::ScreenCodeOrder && !m_saving)
        PopulateProxy();
}

// Replaces the whole copy: a pending line is dropped, the copy and the plant counts are emptied,
// then each stored row is loaded. The amounts are set and the write-back baseline is taken last,
// once the rows are in. An order without a record still gets its copy emptied, so no lines of the
// previous order remain.
void TDataModule_CUSTOMERORDERDETAIL::PopulateProxy()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("PopulateProxy")));
    dataset::ClientDataSet &proxy = ClientDataSet_CustomerOrderDetailProxy;
    dataset::ClientDataSet &stored = ClientDataSet_CustomerOrderDetail;
    if (!proxy.isActive())
        return;
    {
        // Inventory and requests are read for every plant line: opened once
        // for the whole load.
        std::optional<OpenForWorkScope> inventory, requests;
        // An optional leaves the scope unopened when the module doesn't exist. Both scopes close
        // at the end of the block, after the last line is loaded.
        if (DataModule_PLANTINVENTORY)
            inventory.emplace(*DataModule_PLANTINVENTORY);
        if (DataModule_PLANTREQUEST)
            requests.emplace(*DataModule_PLANTREQUEST);
        FlagScope loading(m_loading);
        ControlsDisabledScope disabled(proxy);
        // Cancelled, not posted: the pending line belongs to the contents about to be thrown away.
        if (ProxyEditing())
            proxy.cancel();
        proxy.emptyDataSet();
        if (kbmMemTable_PlantCount.isActive())
            kbmMemTable_PlantCount.emptyDataSet();
        // Decided once, so that loading the rows and choosing the baseline below can't disagree.
        const bool storedLines = stored.isActive() && OrderHasRecord();
        if (storedLines) {
            for (stored.first(); !stored.eof(); stored.next())
                LoadLineFromTable();
        }
        proxy.first();
        SetInitialAmounts();
        if (storedLines)
            m_writeBack.Read();
        else
            m_writeBack.ReadNoStoredRows();
    }
    // These run after the block, with the loading flag and the disabled controls released.
    SetRecordInspectorProperties(true);
    DeleteButtonEnabler();
    SearchClearoutEvaluation();
    InitializePlantRequestRecord();
}

// Appends one row from wherever the stored data set stands; the caller moves that cursor.
void TDataModule_CUSTOMERORDERDETAIL::LoadLineFromTable()
{
    dataset::ClientDataSet &proxy = ClientDataSet_CustomerOrderDetailProxy;
    const dataset::ClientDataSet &stored = ClientDataSet_CustomerOrderDetail;
    proxy.append();
    try {
        for (const ColumnPair &c : Columns())
            proxy.fieldByName(c.copy())->setValue(stored.fieldByName(QLatin1String(c.stored))->value());
        proxy.fieldByName(ItemDescField())->setValue(stored.fieldByName(QStringLiteral("cstmr_ord_det_item_desc"))->value());
        proxy.post();
    } catch (...) {
        // A failure before the post completes would leave a half-filled row pending, so it is
        // cancelled first. The rethrow then ends the whole load.
        if (ProxyEditing())
            proxy.cancel();
        throw;
    }
    const QString item = proxy.fieldByName(ItemField())->asString();
    if (kbmMemTable_PlantCount.isActive())
        AppendPlantCount(item, PlantKeyByName(proxy.fieldByName(PlantNameField())->asString()),
                         proxy.fieldByName(SizeField())->asString(), proxy.fieldByName(SourceRegionField())->asString(),
                         proxy.fieldByName(GradeField())->asString(), proxy.fieldByName(AgeField())->asString(),
                         proxy.fieldByName(CountField())->asInteger());
    // Set anew for each row, before the positioning below.
    m_matrixItem = item;
    const int plantKey = PlantOfItem(item);
    // A key of 0 or less means no plant to position on. The tests run left to right, so a null
    // plant module is never dereferenced.
    if (plantKey > 0 && DataModule_PLANT && DataModule_PLANT->SetCurrentPlantRecordByPlantKey(plantKey))
        PositionForItem(item, plantKey);
}

// Works in a fixed order: post, collect the edits, refill, reapply. Say the copy was filled with
// lines A and B, the user changed A, and the server now holds a different B: afterwards B is the
// server's and A carries the user's change.
void TDataModule_CUSTOMERORDERDETAIL::RefillKeepingEdits()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("RefillKeepingEdits")));
    dataset::ClientDataSet &proxy = ClientDataSet_CustomerOrderDetailProxy;
    if (!proxy.isActive() || !ClientDataSet_CustomerOrderDetail.isActive() || !OrderHasRecord())
        return;
    // PopulateProxy cancels a pending line, so it has to be posted here to be among the edits.
    if (ProxyEditing())
        proxy.post();
    // Must come before PopulateProxy, which replaces the baseline the edits are measured against.
    const CopyBaseline::Edits edits = m_writeBack.Edits();
    PopulateProxy();
    {
        // The scopes inside PopulateProxy have already ended, so reapplying needs its own.
        FlagScope loading(m_loading);
        ControlsDisabledScope disabled(proxy);
        m_writeBack.Reapply(edits);
        // Repeated because the edits were put back after PopulateProxy had set the amounts.
        SetInitialAmounts();
    }
    UpdateGridFooter();
}

// Moves only the baseline and leaves the copy untouched, so lines just saved no longer count as
// edits.
void TDataModule_CUSTOMERORDERDETAIL::LinesWritten()
{
    if (ClientDataSet_CustomerOrderDetail.isActive() && OrderHasRecord())
        m_writeBack.Read();
}

void TDataModule_CUSTOMERORDERDETAIL::ReloadAfterRefusedUnit()
{
    // The stored lines as the server holds them; the copy keeps the user's.
    QScopedValueRollback<bool> keep(m_saving, true);
    Closing = true;
    ClientDataSet_CustomerOrderDetail.close();
    TTableModule::DataSetOpen();
}
