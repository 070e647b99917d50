#pragma once

#include "data/tablemodule.h"

#include <QDate>

// The stratification steps of a seed batch: days at a temperature, numbered
// 1, 2, ... within the batch. The dataset is a detail of the batch dataset
// and shows the current batch's steps.
//
// The batch window edits them in the copy kbmMemTable_PlantSourceDetail-
// StratifyProxy: ten numbered rows ("fieldseq", "fielddays", "fieldtemp"),
// the stored steps first and empty rows after them. A change to the copy
// makes the batch pending; the batch's post settles the copy's pending row
// (PlantSourceDetailPosting) and, once the store took the batch, replaces
// the stored steps by the copy's (UpdatePhysicalFromProxy) as one unit of
// work: every row with days above 0 becomes a step, renumbered in sequence
// order, whatever its temperature.
class TDataModule_PLANTSOURCEDETAILSTRATIFY : public TTableModule {
public:
    TDataModule_PLANTSOURCEDETAILSTRATIFY();
    ~TDataModule_PLANTSOURCEDETAILSTRATIFY() override;

    dataset::FirebirdProvider &DataSetProvider_PlantSourceDetailStratify;
    dataset::ClientDataSet &ClientDataSet_PlantSourceDetailStratify;
    dataset::ClientDataSet kbmMemTable_PlantSourceDetailStratifyProxy;
    dataset::DataSource DataSource_PlantSourceDetailStratifyProxy;

    static QString PrimaryIndexName() { return QStringLiteral("cdsPrimaryIndex"); }
    static QString ProxyIndexName() { return QStringLiteral("IndexField"); }
    static QString SeqField() { return QStringLiteral("fieldseq"); }
    static QString DaysField() { return QStringLiteral("fielddays"); }
    static QString TempField() { return QStringLiteral("fieldtemp"); }
    // The rows the copy shows at least.
    static constexpr int ProxyRows = 10;

    // Opens the copy (building its structure the first time), then the
    // table; returns the table's open result.
    bool DataSetOpen() override;
    // Closes the copy, then the table.
    void DataSetClose() override;

    // Refills the copy for the current batch: its stored steps in step
    // order, then empty rows up to ten; ends on the first row. A pending
    // copy row is discarded. Nothing while the copy or the table is closed.
    void PopulateProxy();
    // Adds one row to the copy (insert, set, post).
    void PopulateProxyPropertiesByKey(const QVariant &seq, const QVariant &days, const QVariant &temp);
    // Before the batch posts: a new copy row is posted when it holds days
    // or a temperature and dropped otherwise; an edited row is posted (the
    // copy's rules apply, so a temperature without days refuses the batch's
    // post).
    void PlantSourceDetailPosting();
    // Replaces the current batch's stored steps by the copy's rows with
    // days above 0, renumbered from 1 in sequence order, as one unit:
    // either every change reaches the store or none does. A refusal leaves
    // the stored steps as they were (server: rolled back and the table
    // re-read; briefcase: the rows in memory put back), keeps the user's
    // rows in the copy and raises core::Exception saying why. Nothing while
    // the copy or the table is closed or the batch has no record.
    void UpdatePhysicalFromProxy();
    // A browsing batch goes into edit, so a change of its steps makes it
    // pending.
    void EvaluateState();
    // Cancels a pending row of the copy (the batch was cancelled).
    void CancelProxyEdit();
    // The copy is open and holds no pending row.
    bool ProxyBrowsing() const;

    // The days of the current batch's stored steps together.
    int StratificationDays();
    // The day stratification starts so that it ends on `planted`, `days`
    // calendar days later, whatever clock changes lie between.
    static QDate StratificationStart(const QDate &planted, int days);

protected:
    void ClientDataSetAfterOpen(dataset::ClientDataSet &dataSet) override;
    // The batch's steps as the server holds them, the copy left as the user
    // made it.
    void ReloadAfterRefusedUnit() override;

private:
    void OpenProxy();
    bool BatchHasRecord() const;
    bool BatchWindowOpen() const;
    void ProxyBeforePost(dataset::ClientDataSet &proxy);
    void ProxyPostError(dataset::ClientDataSet &proxy, core::Exception &error, dataset::DataAction &action);
    QString ProxyTraceName(const QString &event) const;
    // The deletes and inserts of the write-back, applied as one unit.
    void ReplaceStoredSteps();

    bool m_populating = false;   // PopulateProxy is filling the copy
    bool m_keepProxy = false;    // the table is re-read under the write-back: the copy stays
};

// The program's one instance, created at start-up.
extern TDataModule_PLANTSOURCEDETAILSTRATIFY *DataModule_PLANTSOURCEDETAILSTRATIFY;
