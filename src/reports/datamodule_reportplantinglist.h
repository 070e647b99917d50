#pragma once

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasource.h"

#include <QDate>

// The planting list: for every plant, source region and source type with a
// batch whose tray result (to the cent) is above zero, the action the best
// such batch asks for - "Plant" on its planted date, or for seed with
// stratification steps "Stratify" that many days earlier followed by "Plant
// Stratified" on the planted date. Among equal results the first batch met
// wins. Built once when created, from the plants, their sources, batches and
// stratification steps; the rows chosen for printing go to the output table.
class TDataModule_REPORTPLANTINGLIST {
public:
    TDataModule_REPORTPLANTINGLIST();
    ~TDataModule_REPORTPLANTINGLIST();

    static QString ActionPlant() { return QStringLiteral("Plant"); }
    static QString ActionStratify() { return QStringLiteral("Stratify"); }
    static QString ActionPlantStratified() { return QStringLiteral("Plant Stratified"); }

    dataset::ClientDataSet ClientDataSet_ReportSelection;
    dataset::DataSource DataSource_ReportSelection;
    dataset::ClientDataSet ClientDataSet_ReportOutput;
    dataset::DataSource DataSource_ReportOutput;
    dataset::ClientDataSet ClientDataSet_TmpKey;
    dataset::DataSource DataSource_TmpKey;

    void CreateAndOpenCDS();
    void CreateAndOpenTmpTbl();
    // Whether the current selection row belongs to month `month` (1 to 12):
    // the month of the action date the row shows, whatever its action.
    bool ValidActionDate(int month);
    // Refills the output table with the selection rows shown at the view
    // rows `selectedRows`, in the selection table's current order.
    void PopulatePlantingListOutput(const QList<int> &selectedRows);

private:
    struct Batch;
    void BuildSelection();
    void ProcessLineType(double result, const Batch &batch);
    void EvaluatePlantedFromStratify();
    void SetDisplay(dataset::ClientDataSet &table);
};
extern TDataModule_REPORTPLANTINGLIST *DataModule_REPORTPLANTINGLIST;
