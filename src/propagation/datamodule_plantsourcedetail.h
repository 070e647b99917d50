#pragma once

#include "data/tablemodule.h"

#include <functional>

class IPlantSourceDetailWindow;

// The batches of a plant source: where and when material of the source was
// planted, in how many trays, how many plants grow, and the care data of
// its origin (cutting, seed, bulb, bare root). The dataset is a detail of
// the source dataset and shows the current source's batches; a new batch is
// numbered from a counter of its own source, so every source counts from 1.
//
// A post refuses blank required values, the values the columns cannot hold
// and, while the batch window shows the cutting or seed frame, a root or
// germination date before the date planted; then the pending stratification
// step is settled and, for a new batch, the key drawn (so a refused post
// draws none). Once the store took the post, the stratification steps and
// the user fields are written back from their copies.
//
// A batch cannot be deleted while graduation classes, inventory rows,
// promotion classes or shrink adjustments are based on it; deleting one
// removes its stratification steps and user-field rows (briefcase mode
// here, the database's cascade on the server).
class TDataModule_PLANTSOURCEDETAIL : public TTableModule {
public:
    TDataModule_PLANTSOURCEDETAIL();
    ~TDataModule_PLANTSOURCEDETAIL() override;

    dataset::FirebirdProvider &DataSetProvider_PlantSourceDetail;
    dataset::ClientDataSet &ClientDataSet_PlantSourceDetail;
    dataset::DataSource &DataSource_PlantSourceDetail;

    // Batches were started from the source (plant_key, plant_src_key): the
    // source module asks before deleting it. Every stored batch counts,
    // whichever source is current; the dataset is opened for the look-up
    // when it is closed and closed again afterwards.
    bool CheckForDependants(int plantKey, int sourceKey);

    // Stores the graduation result of the current batch, in percent rounded
    // to two decimals, and posts it (every rule of a post applies). A value
    // that is not a number, negative or beyond the column is refused with
    // the batch unchanged; so is a post the rules refuse.
    void PopulateTrayResult(float percentage);

    // Whether graduation classes are based on a batch (plant, source,
    // batch). The graduation module installs its check; none installed: the
    // stored PLANT_SOURCE_DETAIL_GRADUATE rows are read.
    using BatchCheck = std::function<bool(int plantKey, int sourceKey, int batchKey)>;
    static void SetGraduateCheck(BatchCheck check);

    // While the window is open: Graduate for a browsed batch without a tray
    // result, then the frame's dependent controls.
    void BtnEnable();
    void SetCommonSettings(dataset::ClientDataSet &dataSet) override;

    // The open batch window, or nullptr.
    IPlantSourceDetailWindow *DetailWindow() const;

    // The counter of the source's batch numbers.
    static QString CounterNameOf(int sourceKey);

protected:
    void ClientDataSetAfterInsert(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetBeforePost(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetAfterDelete(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetAfterScroll(dataset::ClientDataSet &dataSet) override;

    void CheckBeforeDelete(dataset::ClientDataSet &dataSet) override;
    QString CounterName(dataset::ClientDataSet &dataSet) const override;
    void WriteDependentCopies(dataset::ClientDataSet &dataSet) override;
    void CancelDependentCopies(dataset::ClientDataSet &dataSet) override;
    void RefillDependentCopies(dataset::ClientDataSet &dataSet) override;

private:
    // The values required only with their flag set.
    void CheckFlaggedValues(dataset::ClientDataSet &dataSet);
    // Counts, numbers and dates the columns can hold.
    void CheckRanges(dataset::ClientDataSet &dataSet);
    // Root and germination dates not before the date planted.
    void CheckOriginDates(dataset::ClientDataSet &dataSet);
    // Refuses with the message, the field focused in the open window.
    [[noreturn]] void Refuse(const QString &fieldName, const QString &message);
    void RefuseBlank(dataset::ClientDataSet &dataSet, const QString &fieldName, const QString &caption);
};

// The program's one instance, created at start-up.
extern TDataModule_PLANTSOURCEDETAIL *DataModule_PLANTSOURCEDETAIL;
