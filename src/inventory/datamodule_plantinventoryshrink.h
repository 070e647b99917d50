#pragma once

#include "data/tablemodule.h"
#include "platform/core/currency.h"

#include <QString>

// The shrink adjustments of inventory rows (PLANT_INVENTORY_SHRINK): plants
// lost from one row, each with its date, reason, count and unit price, its
// Amount (count x price to two decimals, held with the row) and the count
// already subtracted from the row (applied). The dataset is a detail of the
// inventory dataset on the row's four keys, so it shows the current
// inventory row's adjustments, and a new adjustment takes that row's keys.
//
// An adjustment takes effect on Apply: its pending count is what the next
// Apply subtracts (the count while nothing was applied, afterwards the
// count less what was applied, negative when the count was lowered).
// Deleting an adjustment gives back exactly what it had subtracted, on the
// next Apply (the shrink-delete module keeps that count).
//
// Rules of a post (none while CalibrateInventoryShrink marks adjustments
// applied): count, reason, price and date may not be blank and a count is
// never negative; while the shrinkage window is open an adjustment is not
// dated before the row was planted, and it is refused when the row's count
// with what waits to be given back, less every pending count, would fall
// below zero.
class TDataModule_PLANTINVENTORYSHRINK : public TTableModule {
public:
    TDataModule_PLANTINVENTORYSHRINK();

    dataset::FirebirdProvider &DataSetProvider_PlantInventoryShrink;
    dataset::ClientDataSet &ClientDataSet_PlantInventoryShrink;
    dataset::DataSource &DataSource_PlantInventoryShrink;

    static QString DateIndexName() { return QStringLiteral("X1PLANT_INV_SHRNK_DATE"); }

    // Sums over the shown adjustments (0 without rows).
    qint64 GetAggregateCountValue() const;
    qint64 GetAggregateDirtyCountValue() const;
    qint64 GetAggregateFinalizedValue() const;
    core::Currency GetAggregateExtendedValue() const;
    QString GetFooterValueCount() const;
    // "0.00" with the locale's decimal character.
    QString GetFooterValueAmount() const;
    // Sums follow the shown rows whatever the index: nothing to re-bind.
    void ChangeAggregateIndexName(const QString &) {}

    // Footers, the status frame's Return to Inventory, and Apply: enabled
    // while a pending count or a count to give back waits (window open
    // only).
    void UpdateGridFooter();
    // The remaining count Apply would leave: the row's count, plus what
    // waits to be given back, less the pending sum.
    qint64 RemainingAfterApply() const;

    // Apply: the current inventory row (and its summary class) loses the
    // pending sum and gains what waits to be given back, every adjustment
    // becomes applied and the count to give back goes, as one unit of work.
    // Raises, changing nothing, when the remaining count would fall below
    // zero or the store refuses any step.
    void ApplyToInventory();
    // Marks every shown pending adjustment applied: applied = count,
    // pending = 0, without the post rules.
    void CalibrateInventoryShrink();

    // The money of one adjustment: count x price to two decimals.
    static core::Currency Amount(qint64 count, core::Currency price);

    // True only while CalibrateInventoryShrink runs.
    bool BulkOperation = false;

protected:
    void ClientDataSetAfterInsert(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetBeforePost(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetAfterPost(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetBeforeDelete(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetAfterDelete(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetPostError(dataset::ClientDataSet &dataSet, core::Exception &error,
                                dataset::DataAction &action) override;

private:
    [[noreturn]] void Refuse(const QString &fieldName, const QString &text);
    void CalcFields(dataset::ClientDataSet &dataSet);
    qint64 SumOfShown(const QString &field, int skipRow = -1) const;
    // The count waiting to be given back to the current inventory row.
    qint64 ReApplyCount() const;

    // What the adjustment being deleted had subtracted, given back once its
    // delete reached the store.
    qint64 m_giveBack = 0;
};

// The program's one instance, created at start-up.
extern TDataModule_PLANTINVENTORYSHRINK *DataModule_PLANTINVENTORYSHRINK;
