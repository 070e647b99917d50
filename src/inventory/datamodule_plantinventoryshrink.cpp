/*
 * Keeps the shrink adjustments of the current inventory row and carries their counts into that
 * row. A post works out one adjustment's pending count, and UpdateGridFooter then refreshes the
 * sums and the Apply button from the shown rows. ApplyToInventory reads the pending sum and the
 * count to give back, changes the inventory row, then marks the adjustments applied, with three
 * modules in one unit of work. A delete runs in two steps joined by m_giveBack: the handler before
 * it notes the applied count, and the handler after it hands that count to the shrink-delete
 * module.
 */
#include "inventory/datamodule_plantinventoryshrink.h"

#include "global/applicationglobal.h"
#include "data/datamodule_database.h"
#include "data/ientitywindow.h"
#include "data/prompt.h"
#include "data/traceline.h"
#include "data/unitofwork.h"
#include "data/workscopes.h"
#include "diagnostics/traceroutine.h"
#include "inventory/datamodule_plantinventory.h"
#include "inventory/datamodule_plantinventoryshrinkdelete.h"
#include "inventory/iinventoryapplywindow.h"
#include "inventory/inventorystrings.h"
#include "platform/core/exception.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/field.h"

TDataModule_PLANTINVENTORYSHRINK *DataModule_PLANTINVENTORYSHRINK = nullptr;

namespace {

// The same four names link the detail to its master, lead the sort and begin the table's key, so
// their order must stay the same in all three uses.
QString RowKeys() { return QStringLiteral("plant_key;plant_inv_key;plant_src_key;plant_src_det_key"); }
QString DateField() { return QStringLiteral("plant_inv_shrnk_date"); }
QString ReasonField() { return QStringLiteral("plant_inv_shrnk_reason"); }
QString CountField() { return QStringLiteral("plant_inv_shrnk_count"); }
QString PriceField() { return QStringLiteral("plant_inv_shrnk_price"); }
// The part of the count already taken out of the inventory row. It is 0 on a new adjustment and is
// raised or lowered to the count by CalibrateInventoryShrink.
QString FinalizedField() { return QStringLiteral("plant_inv_shrnk_finalized"); }
// The pending count: written by each post that runs the rules, set back to 0 by
// CalibrateInventoryShrink. It may be negative.
QString DirtyField() { return QStringLiteral("plant_inv_shrnk_dirty_count"); }
QString AmountField() { return QStringLiteral("plant_inv_shrnk_calc_extend"); }
QString AppliedField() { return QStringLiteral("plant_inv_shrnk_calc_finalized"); }

TDataModule_PLANTINVENTORYSHRINKDELETE &ShrinkDelete()
{
    // Both modules are tested although one is returned, because ApplyToInventory dereferences the
    // inventory module right after this call.
    if (!DataModule_PLANTINVENTORYSHRINKDELETE || !DataModule_PLANTINVENTORY)
        throw core::Exception(QStringLiteral("The inventory and shrink-delete modules do not exist"));
    return *DataModule_PLANTINVENTORYSHRINKDELETE;
}

} // namespace

// Describes the table to the base class, then binds the three public references to the base's own
// provider, dataset and data source. They are other names for those objects, not copies.
TDataModule_PLANTINVENTORYSHRINK::TDataModule_PLANTINVENTORYSHRINK()
    : TTableModule({.table = QStringLiteral("PLANT_INVENTORY_SHRINK"),
                    .keyFields = RowKeys() + QStringLiteral(";plant_inv_shrnk_date;plant_inv_shrnk_reason"),
                    // The applied count is calculated for display only: an
                    // index cannot hold it, so its title does not sort.
                    .sortColumns = {DateField(), ReasonField(), CountField(), PriceField(), AmountField()},
                    .sortLeadingFields = RowKeys(),
                    .initialIndex = DateIndexName(),
                    .screenCode = ApplicationGlobal::ScreenCodeShrink,
                    .gridColumns = {{.field = DateField(), .caption = InventoryStrings::CaptionDate(), .width = 14},
                                    {.field = ReasonField(), .caption = InventoryStrings::CaptionReason(), .width = 58},
                                    {.field = CountField(), .caption = InventoryStrings::CaptionCount(), .width = 10},
                                    {.field = PriceField(), .caption = InventoryStrings::CaptionPrice(), .width = 9},
                                    {.field = AmountField(), .caption = InventoryStrings::CaptionAmount(), .width = 10,
                                     .requiredDecimals = 2, .optionalDecimals = 2},
                                    {.field = AppliedField(), .caption = InventoryStrings::CaptionAppliedCount(),
                                     .width = 10}},
                    .requiredTexts = {{CountField(), InventoryStrings::CaptionCount()},
                                      {ReasonField(), InventoryStrings::CaptionReason()},
                                      {PriceField(), InventoryStrings::CaptionPrice()},
                                      {DateField(), InventoryStrings::CaptionDate()}},
                    .deleteQuestion = InventoryStrings::DeleteAdjustment(),
                    .navigateQuestion = InventoryStrings::NavigateAdjustmentWithoutPosting(),
                    .duplicateMessage = InventoryStrings::DuplicateRecord(),
                    .masterTable = QStringLiteral("PLANT_INVENTORY"),
                    .masterFields = RowKeys()}),
      DataSetProvider_PlantInventoryShrink(DataSetProvider()),
      ClientDataSet_PlantInventoryShrink(ClientDataSet()),
      DataSource_PlantInventoryShrink(DataSource())
{
    dataset::ClientDataSet &ds = ClientDataSet_PlantInventoryShrink;
    dataset::FieldDef amount;
    amount.name = AmountField();
    amount.type = dataset::FieldType::Currency;
    // An internally calculated field is held in the row, so an index can sort on it; the Amount
    // column is listed among the sort columns for that reason.
    ds.addField(amount, dataset::FieldKind::InternalCalc);
    dataset::FieldDef applied;
    applied.name = AppliedField();
    applied.type = dataset::FieldType::Integer;
    ds.addField(applied, dataset::FieldKind::Calculated);
    // One handler serves both added fields; CalcFields tells the two kinds of call apart by the
    // dataset's state.
    ds.onCalcFields = [this](dataset::ClientDataSet &d) { CalcFields(d); };
}

core::Currency TDataModule_PLANTINVENTORYSHRINK::Amount(qint64 count, core::Currency price)
{
    return core::Currency::lineAmount(count, price);
}

void TDataModule_PLANTINVENTORYSHRINK::CalcFields(dataset::ClientDataSet &dataSet)
{
    // In this state only the stored Amount is worked out. The display copy of the applied count
    // belongs to the other kind of call, hence the return at the end of the block.
    if (dataSet.state() == dataset::dsInternalCalc) {
        const dataset::Field *count = dataSet.fieldByName(CountField());
        const dataset::Field *price = dataSet.fieldByName(PriceField());
        dataset::Field *amount = dataSet.fieldByName(AmountField());
        // Without a count or a price the Amount is left null, not 0, and GetAggregateExtendedValue
        // passes over it.
        if (count->isNull() || price->isNull())
            amount->clear();
        else
            amount->setAsCurrency(Amount(count->asLargeInt(), price->asCurrency()));
        return;
    }
    dataSet.fieldByName(AppliedField())->setValue(dataSet.fieldByName(FinalizedField())->value());
}

// ---- sums

qint64 TDataModule_PLANTINVENTORYSHRINK::SumOfShown(const QString &field, int skipRow) const
{
    // Adds up one count column over the rows of the view. The default skipRow of -1 matches no
    // row, as rows are numbered from 0; the post check passes the edited row's number to leave it
    // out.
    const dataset::ClientDataSet &ds = ClientDataSet_PlantInventoryShrink;
    if (!ds.isActive())
        return 0;
    const int column = ds.fieldByName(field)->index();
    // The view holds a row being inserted too; only posted rows count.
    const bool inserting = ds.state() == dataset::dsInsert;
    qint64 sum = 0;
    for (int row = 0; row < ds.viewRowCount(); ++row) {
        if (row == skipRow || (inserting && row == ds.viewRow()))
            continue;
        // A null value converts to 0 and so adds nothing. Pending counts of 5, 0 and -2 give 3.
        sum += ds.viewValue(row, column).toLongLong();
    }
    return sum;
}

qint64 TDataModule_PLANTINVENTORYSHRINK::GetAggregateCountValue() const { return SumOfShown(CountField()); }
// This is the net pending count, so it is below zero when lowered counts outweigh new shrinkage.
qint64 TDataModule_PLANTINVENTORYSHRINK::GetAggregateDirtyCountValue() const { return SumOfShown(DirtyField()); }
qint64 TDataModule_PLANTINVENTORYSHRINK::GetAggregateFinalizedValue() const { return SumOfShown(FinalizedField()); }

core::Currency TDataModule_PLANTINVENTORYSHRINK::GetAggregateExtendedValue() const
{
    const dataset::ClientDataSet &ds = ClientDataSet_PlantInventoryShrink;
    core::Currency sum;
    if (!ds.isActive())
        return sum;
    const int column = ds.fieldByName(AmountField())->index();
    // As in SumOfShown, a row still being inserted is left out until it is posted.
    const bool inserting = ds.state() == dataset::dsInsert;
    for (int row = 0; row < ds.viewRowCount(); ++row) {
        if (inserting && row == ds.viewRow())
            continue;
        const QVariant value = ds.viewValue(row, column);
        if (!value.isNull())
            sum += value.value<core::Currency>();
    }
    return sum;
}

QString TDataModule_PLANTINVENTORYSHRINK::GetFooterValueCount() const
{
    return QString::number(GetAggregateCountValue());
}

QString TDataModule_PLANTINVENTORYSHRINK::GetFooterValueAmount() const
{
    // QString::number writes a point whatever the locale, which is what lets the replacement below
    // find it. With a comma as decimal character, 1234.5 becomes "1234,50"; no thousands
    // separators are added.
    QString text = QString::number(double(GetAggregateExtendedValue().roundTo2().toLongDouble()), 'f', 2);
    // With no decimal character set, the point stays.
    if (!ApplicationGlobal::DecimalCharacter.isEmpty())
        text.replace(QLatin1Char('.'), ApplicationGlobal::DecimalCharacter);
    return text;
}

qint64 TDataModule_PLANTINVENTORYSHRINK::ReApplyCount() const
{
    // A missing shrink-delete module counts as nothing waiting, so the footer and the post check
    // work without it; Apply and the return of a deleted count go through ShrinkDelete, which
    // raises instead.
    return DataModule_PLANTINVENTORYSHRINKDELETE ? DataModule_PLANTINVENTORYSHRINKDELETE->GetReApplyCountValue() : 0;
}

qint64 TDataModule_PLANTINVENTORYSHRINK::RemainingAfterApply() const
{
    // The inventory module must exist when this is called; a closed or empty inventory dataset
    // counts as 0 plants.
    const dataset::ClientDataSet &inventory = DataModule_PLANTINVENTORY->ClientDataSet_PlantInventory;
    const qint64 current = inventory.isActive() && !inventory.isEmpty()
        ? inventory.fieldByName(QStringLiteral("plant_inv_count"))->asLargeInt() : 0;
    // With 100 plants in the row, 10 waiting to be given back and 30 pending, 80 remain. A
    // negative pending sum raises the result.
    return current + ReApplyCount() - GetAggregateDirtyCountValue();
}

void TDataModule_PLANTINVENTORYSHRINK::UpdateGridFooter()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("UpdateGridFooter")));
    // The cast gives null both when no window is registered and when the window lacks these
    // controls; in either case there is nothing to refresh.
    auto *window = dynamic_cast<IInventoryApplyWindow *>(Window());
    if (!window)
        return;
    window->ShowFooter(CountField(), GetFooterValueCount());
    window->ShowFooter(AmountField(), GetFooterValueAmount());
    window->RefreshReturnToInventory();
    // The test is for a sum other than 0, not above it: a negative pending sum has plants to put
    // back into the row and needs Apply too.
    window->EnableApply(GetAggregateDirtyCountValue() != 0 || ReApplyCount() != 0);
}

// ---- apply

void TDataModule_PLANTINVENTORYSHRINK::ApplyToInventory()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("ApplyToInventory")));
    TDataModule_PLANTINVENTORYSHRINKDELETE &shrinkDelete = ShrinkDelete();
    TDataModule_PLANTINVENTORY &inventory = *DataModule_PLANTINVENTORY;
    // Both counts are read before the unit starts, because the two calibrate steps below set the
    // pending counts to 0 and delete the row holding the count to give back.
    const qint64 shrinkage = GetAggregateDirtyCountValue();
    const qint64 reApply = shrinkDelete.GetReApplyCountValue();
    // Checked before anything is written, so this refusal needs no undoing.
    if (RemainingAfterApply() < 0)
        throw core::Exception(InventoryStrings::ShrinkBelowZero());
    // The summary lives in memory: put back by hand when the unit fails.
    dataset::ClientDataSet &summary = inventory.ClientDataSet_PlantInventoryMaster;
    const bool withSummary = summary.isActive() && !summary.isEmpty();
    // Taken before InventoryShrink and InventoryReApply run, so that the handler below has the old
    // count to put back.
    const QVariant summaryBefore = withSummary ? summary.fieldByName(QStringLiteral("plant_inv_count"))->value()
                                               : QVariant();
    try {
        // Declared before the unit and therefore destroyed after it: the shrink-delete dataset
        // stays open until the unit has ended, whether by commit or by an exception.
        OpenForWorkScope shrinkDeleteOpen(shrinkDelete);
        TUnitOfWork unit({&inventory, this, &shrinkDelete});
        inventory.InventoryShrink(shrinkage);
        inventory.InventoryReApply(reApply);
        // Marking comes after the row has changed but before the commit, so the changed row and
        // its applied adjustments are stored together. Otherwise the next Apply could subtract the
        // same plants twice.
        CalibrateInventoryShrink();
        shrinkDelete.CalibrateInventoryDeleted();
        unit.Commit();
    } catch (...) {
        // The unit and the open scope have already been destroyed when this handler runs. Without
        // a summary row at the start there is no count to restore.
        if (withSummary && summary.isActive()) {
            summary.edit();
            summary.fieldByName(QStringLiteral("plant_inv_count"))->setValue(summaryBefore);
            summary.post();
        }
        // Passes the original exception on, so the caller learns why Apply failed.
        throw;
    }
    // Reached only after a commit. The footers and the Apply button then follow the new sums.
    UpdateGridFooter();
}

void TDataModule_PLANTINVENTORYSHRINK::CalibrateInventoryShrink()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("CalibrateInventoryShrink")));
    dataset::ClientDataSet &ds = ClientDataSet_PlantInventoryShrink;
    // The rules of a post do not apply: the limit would now count against
    // the reduced row.
    FlagScope bulk(BulkOperation);
    ControlsDisabledScope disabled(ds);
    for (ds.first(); !ds.eof(); ds.next()) {
        // Adjustments with nothing pending already have applied equal to count, so they are not
        // written again.
        if (ds.fieldByName(DirtyField())->asLargeInt() == 0)
            continue;
        ds.edit();
        // An adjustment of 12 with 8 applied had 4 pending; it leaves here with 12 applied and 0
        // pending. BeforePost returns early under BulkOperation and does not work the pending
        // count out again.
        ds.fieldByName(FinalizedField())->setValue(ds.fieldByName(CountField())->value());
        ds.fieldByName(DirtyField())->setAsLargeInt(0);
        ds.post();
    }
}

// ---- handlers

void TDataModule_PLANTINVENTORYSHRINK::Refuse(const QString &fieldName, const QString &text)
{
    // The focus moves before the exception is raised, since nothing after the throw runs. With no
    // window open only the exception is left.
    if (Window())
        Window()->FocusField(fieldName);
    throw core::Exception(text);
}

void TDataModule_PLANTINVENTORYSHRINK::ClientDataSetAfterInsert(dataset::ClientDataSet &dataSet)
{
    // Starting from 0 applied makes the first post treat the whole count as pending.
    dataSet.fieldByName(FinalizedField())->setAsInteger(0);
    TTableModule::ClientDataSetAfterInsert(dataSet);
}

void TDataModule_PLANTINVENTORYSHRINK::ClientDataSetBeforePost(dataset::ClientDataSet &dataSet)
{
    diagnostics::TraceRoutineAlways t(HandlerTraceName(QStringLiteral("BeforePost")));
    // CalibrateInventoryShrink sets both counts itself; running on from here would test them
    // against an inventory row that has already been reduced.
    if (BulkOperation)
        return;
    // Trims and blank tests (only while the window is open).
    CheckRequiredTexts(dataSet);
    const dataset::Field *count = dataSet.fieldByName(CountField());
    // A count can still be null here, because the blank tests run only while the window is open.
    if (!count->isNull() && count->asLargeInt() < 0)
        Refuse(CountField(), InventoryStrings::CountNegative());
    const qint64 applied = dataSet.fieldByName(FinalizedField())->asLargeInt();
    // With 10 applied, raising the count to 15 leaves 5 pending and lowering it to 7 leaves -3,
    // which the next Apply puts back. With nothing applied the whole count is pending.
    const qint64 pending = applied < 1 ? count->asLargeInt() : count->asLargeInt() - applied;
    const dataset::ClientDataSet &inventory = DataModule_PLANTINVENTORY->ClientDataSet_PlantInventory;
    const bool onRow = inventory.isActive() && !inventory.isEmpty();
    if (Window() && onRow) {
        const dataset::Field *planted = inventory.fieldByName(QStringLiteral("plant_inv_date_plant"));
        const dataset::Field *date = dataSet.fieldByName(DateField());
        // An adjustment dated on the day of planting is accepted; only an earlier date is refused.
        // Either date being null skips the test.
        if (!planted->isNull() && !date->isNull() && planted->asDate() > date->asDate())
            Refuse(DateField(), InventoryStrings::AdjustmentBeforePlantDate());
        // Refused only when Apply would leave the row below zero: applied
        // counts are already out of the row, and the adjustment being
        // edited counts once, with its new pending count.
        const qint64 others = SumOfShown(DirtyField(), dataSet.state() == dataset::dsEdit ? dataSet.viewRow() : -1);
        const qint64 current = inventory.fieldByName(QStringLiteral("plant_inv_count"))->asLargeInt();
        // With 100 in the row, nothing to give back and 60 pending on the other adjustments, a new
        // pending count of 40 passes and 41 is refused.
        if (current + ReApplyCount() - others - pending < 0)
            Refuse(CountField(), InventoryStrings::ShrinkLimit());
    }
    // Written after every refusal above, so a refused post leaves the stored pending count as it
    // was.
    dataSet.fieldByName(DirtyField())->setAsLargeInt(pending);
    if (onRow) {
        // Size, plant date and location are copied from the inventory row at each post that runs
        // the rules, so the adjustment keeps the values the row had at that time.
        dataSet.fieldByName(QStringLiteral("plant_inv_shrnk_size"))
            ->setValue(inventory.fieldByName(QStringLiteral("plant_inv_size"))->value());
        dataSet.fieldByName(QStringLiteral("plant_inv_shrnk_date_plant"))
            ->setValue(inventory.fieldByName(QStringLiteral("plant_inv_date_plant"))->value());
        dataSet.fieldByName(QStringLiteral("plant_inv_shrnk_location"))
            ->setValue(inventory.fieldByName(QStringLiteral("plant_inv_location"))->value());
    }
}

void TDataModule_PLANTINVENTORYSHRINK::ClientDataSetAfterPost(dataset::ClientDataSet &dataSet)
{
    // Applied at once (held by Apply's unit), the grid focused.
    TTableModule::ClientDataSetAfterPost(dataSet);
    // During CalibrateInventoryShrink the footer would be refreshed once per row with half-changed
    // sums; ApplyToInventory refreshes it once at the end instead.
    if (LastApplyErrors() == 0 && !BulkOperation)
        UpdateGridFooter();
}

// The applied count has to be noted here, because the record is gone by the time the handler after
// the delete runs.
void TDataModule_PLANTINVENTORYSHRINK::ClientDataSetBeforeDelete(dataset::ClientDataSet &dataSet)
{
    // The question; Cancel aborts silently.
    TTableModule::ClientDataSetBeforeDelete(dataSet);
    // Exactly what this adjustment took out of the row goes back on the
    // next Apply; a pending change of its count never reached the row.
    m_giveBack = dataSet.fieldByName(FinalizedField())->asLargeInt();
}

void TDataModule_PLANTINVENTORYSHRINK::ClientDataSetAfterDelete(dataset::ClientDataSet &dataSet)
{
    // Read and cleared in one step, so an exception further down cannot leave the count behind for
    // a later delete.
    const qint64 giveBack = std::exchange(m_giveBack, 0);
    // An adjustment that was never applied took nothing out of the row, so the shrink-delete
    // module is not needed for it.
    if (giveBack != 0) {
        // The adjustment goes and its plants wait to be returned, or
        // neither: apart, a refusal of the second would lose the plants.
        TDataModule_PLANTINVENTORYSHRINKDELETE &shrinkDelete = ShrinkDelete();
        OpenForWorkScope open(shrinkDelete);
        WriteRowsAsOneUnit({this, &shrinkDelete}, [&] { shrinkDelete.IncrementDeleteValue(giveBack); }, this);
    }
    TTableModule::ClientDataSetAfterDelete(dataSet);
    // The sums no longer include the deleted adjustment, while a count just given back can keep
    // Apply enabled.
    UpdateGridFooter();
    GridSetFocus();
}

void TDataModule_PLANTINVENTORYSHRINK::ClientDataSetPostError(dataset::ClientDataSet &dataSet, core::Exception &error,
                                                             dataset::DataAction &action)
{
    TraceLine(InventoryStrings::PostErrorLine());
    TraceLine(error.message());
    // Tested before the base handler runs, since that handler gets the error by a reference
    // through which it may change it.
    const bool duplicate = IsDuplicateKeyError(error.message());
    TTableModule::ClientDataSetPostError(dataSet, error, action);
    // The date is part of the key, so the cursor goes to a field whose change can end the clash.
    if (duplicate && Window())
        Window()->FocusField(DateField());
}
