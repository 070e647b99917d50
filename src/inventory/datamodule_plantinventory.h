#pragma once

#include "data/tablemodule.h"
#include "inventory/datamodule_plantinventorypromote.h"
#include "inventory/inventoryclass.h"

#include <functional>

class IInventoryWindow;

// The inventory rows: one per batch, date planted, location and item class,
// with its count of plants. The dataset opens in plant mode (the plant
// module's current plant) or class mode (the class of the current row of
// the class summary); the summary, one row per class of the plant with the
// summed count, lives in memory while the inventory window is open.
//
// Classes compare exactly, letter case and blanks included, and a NULL
// class text is the empty text (new rows store ""). So class mode is the
// plant's range on the index with a filter on the four class texts, which
// also finds the rows whose texts are NULL.
//
// Rules of every post: a count is never negative and a date planted lies in
// the years 1 to 9999; while the window is open count, size, date planted
// and location may not be blank.
class TDataModule_PLANTINVENTORY : public TTableModule {
public:
    TDataModule_PLANTINVENTORY();
    ~TDataModule_PLANTINVENTORY() override;

    enum Mode { PlantMode = 0, ClassMode = 1, AllRows = 2 };

    dataset::FirebirdProvider &DataSetProvider_PlantInventory;
    dataset::ClientDataSet &ClientDataSet_PlantInventory;
    dataset::DataSource &DataSource_PlantInventory;
    // The class summary (no provider, never stored).
    dataset::ClientDataSet ClientDataSet_PlantInventoryMaster;
    dataset::DataSource DataSource_PlantInventoryMaster;
    // A second dataset on the same provider, the target promotion merges
    // into: a new row takes its key and times, and every post and delete is
    // applied at once. Opened by its user with OpenClientDataSet.
    dataset::ClientDataSet ClientDataSet_PlantInventoryClone;
    dataset::DataSource DataSource_PlantInventoryClone;

    static QString PlantIndexName() { return QStringLiteral("CDSPlantIndex"); }
    static QString ClassIndexName() { return QStringLiteral("CDSIndex"); }
    static QString SummaryIndexName() { return QStringLiteral("IndexField"); }
    // The merge cursor's index: batch, date planted, location and class.
    static QString PromotionIndexName() { return QStringLiteral("CDSInventoryPromotionIndex"); }
    // plant_key;plant_inv_size;plant_inv_source_region;plant_inv_grade;plant_inv_age
    static QString ClassKeyFields();

    // Mode 0: the rows of the plant module's current plant; 1: the rows of
    // the summary's current class; any other: every row. The sort indexes
    // are defined in every mode. Errors propagate.
    bool DataSetOpen(int mode);
    // Every row: what the data services (width measurement, briefcase
    // files, row look-ups) open.
    bool DataSetOpen() override { return DataSetOpen(AllRows); }
    int Mode() const { return m_mode; }
    // Open in plant mode, write the whole table (whatever the range), close.
    void DataSetSaveLocal() override;

    // Whether a row names the plant. Reads the rows an open dataset holds
    // (its range untouched), or else the store: the server with one keyed
    // query, the briefcase file otherwise.
    bool CheckForDependants(int plantKey);
    // Whether a row came from the batch (plant, source, batch), read the
    // same way: a batch with inventory cannot be deleted.
    bool CheckForBatchDependants(int plantKey, int sourceKey, int batchKey);

    // Builds the summary the first time, empties it later, and fills it
    // from the rows the dataset shows (plant mode): one row per class, in
    // the order the classes are first met, then on its first row in class
    // order.
    void OpenAndPopulateMasterProxy();
    void CloseMasterProxy();
    // When the window is open with the detail collapsed, expands it.
    void ExpandDetailAfterMasterPost();

    // ---- window services (nothing while the window is closed)
    // Promote and Shrink: the dataset browses rows.
    void BtnEnable();
    void SetCommonSettings(dataset::ClientDataSet &dataSet) override;
    void GridSetFocus();
    // The open inventory window, or nullptr.
    IInventoryWindow *InventoryWindow() const;

    // ---- bulk operations
    // Moves every class of the graduation module's current batch into
    // inventory, from the last class to the first: each becomes a row of its
    // own (never merged with another) with the class's batch keys, count,
    // date planted, location and size, the source region of its plant source
    // ("" when there is none) and an empty grade and age; it takes its key
    // and times as every new row does, and the class is deleted without a
    // question. `finish` runs after the last class (the batch's tray result).
    // The rows, the deleted classes and whatever `finish` writes are one unit
    // of work: a refusal anywhere leaves inventory, the classes and the batch
    // as they were and raises. The dataset is open in plant mode while it
    // works (every row when the plant module is on another plant) and closed
    // afterwards.
    void InventoryGraduate(const std::function<void()> &finish = {});

    // Promotes the current row: the plants waiting to be returned to it
    // (deleted shrinkage adjustments) are returned first, so an emptied row
    // leaves none of them behind; every class of its batch is removed, the
    // row loses `classTotal` plants (deleted without a question when none
    // are left) and each class's count goes to the row of the same batch,
    // date planted, location, size, grade and age with the current row's
    // source region (ProcessPromoteClone), found among every stored row and
    // made when there is none. All of it is one unit of work: a refusal
    // anywhere leaves classes and inventory as they were and raises. Then
    // the class summary follows (the promoted class loses the total, each
    // target class gains its count, found by class whatever the summary's
    // sort), the dataset is read again and the window's detail expanded.
    void InventoryPromote(qint64 classTotal);
    // The plants waiting to be returned to the current row from deleted
    // shrinkage adjustments; 0 when none wait or there is no row.
    qint64 PendingGiveBack() const;

    // The current row, and its summary class, lose `count` plants (gain them
    // when negative); posted even for 0.
    void InventoryShrink(qint64 count);
    // The current row, and its summary class, gain `count` plants given back
    // by deleted shrink adjustments; the window's detail is expanded.
    void InventoryReApply(qint64 count);

    // Whether promotion classes are based on a batch (plant, source,
    // batch); the promotion module installs its check. None installed: none
    // exist.
    using PromotionCheck = std::function<bool(int plantKey, int sourceKey, int batchKey)>;
    static void SetPromotionCheck(PromotionCheck check);

    // True while promotion deletes a row whose plants were all promoted: no
    // delete question.
    bool PromotionDelete = false;

protected:
    void ClientDataSetBeforePost(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetAfterDelete(dataset::ClientDataSet &dataSet) override;
    void CheckBeforeDelete(dataset::ClientDataSet &dataSet) override;
    bool WindowShowsTable() const override;

private:
    // A row holds `values` in `fields`: in the rows an open dataset holds,
    // or else with `query` on the server or in the briefcase file.
    bool RowsExist(const QString &fields, const QVariantList &values, const QString &query);
    void CreateMasterStructure();
    // The filter that keeps the summary's current class in class mode.
    QString ClassFilter() const;
    void ClientDataSet_PlantInventoryMasterAfterScroll(dataset::ClientDataSet &dataSet);
    void CheckRowRules(dataset::ClientDataSet &dataSet);
    // Key of a new row, entry and modify times: what every post of a row
    // needs, the clone's included.
    void StampRow(dataset::ClientDataSet &dataSet);
    void ClientDataSet_PlantInventoryCloneBeforePost(dataset::ClientDataSet &dataSet);
    void ClientDataSet_PlantInventoryCloneAfterApply(dataset::ClientDataSet &dataSet);
    // The merge of promotion inside its unit of work: a second cursor over
    // every row the dataset holds takes each class's count into its target
    // row (exact texts, NULL as "").
    void ProcessPromoteClone(const std::vector<TDataModule_PLANTINVENTORYPROMOTE::PromoteClass> &work,
                             const QString &sourceRegion);
    // The summary after a promotion: the promoted class loses the total and
    // each target class gains its count.
    void PromoteSummary(const InventoryClass &promoted, qint64 classTotal,
                        const std::vector<TDataModule_PLANTINVENTORYPROMOTE::PromoteClass> &work,
                        const QString &sourceRegion);
    // Adds `count` to the summary row of the class, appending it when
    // missing; the summary's current row moves to it.
    void AddToSummary(const InventoryClass &itemClass, qint64 count);
    // Adds `count` to the current row and its summary class.
    void AddToCurrentRow(qint64 count);
    // The class of the dataset's current row.
    InventoryClass CurrentRowClass() const;
    // A new row from the graduation class the dataset is on, posted.
    void AppendGraduatedRow(const dataset::ClientDataSet &classes);

    int m_mode = PlantMode;
    InventoryClassTotals m_totals;
};

// The program's one instance, created at start-up.
extern TDataModule_PLANTINVENTORY *DataModule_PLANTINVENTORY;
