#pragma once

#include "data/tablemodule.h"

#include <QDate>
#include <QString>
#include <vector>

// The promotion classes of a batch (PLANT_INVENTORY_PROMOTE): how many
// plants move into which size, grade and age, planted when and where. The
// dataset is a detail of the inventory dataset on the three batch keys, so
// every inventory row of a batch shows the same classes, and a new class
// takes the batch of the current inventory row. A class is identified by its
// batch, size, grade, age, date planted and location; a second class with
// those is refused as a duplicate.
//
// Rules of a post: a count is never negative and a date planted lies in the
// years 1 to 9999; grade and age are trimmed and stored "" when empty; while
// the promotion window is open count, size, date planted and location may
// not be blank, and a class is not planted before the current inventory row.
//
// Moving the classes is the inventory module's InventoryPromote; it sets
// BulkOperation while it deletes them, so no question is asked and the
// footer is not refreshed per row.
class TDataModule_PLANTINVENTORYPROMOTE : public TTableModule {
public:
    TDataModule_PLANTINVENTORYPROMOTE();
    ~TDataModule_PLANTINVENTORYPROMOTE() override;

    dataset::FirebirdProvider &DataSetProvider_PlantInventoryPromote;
    dataset::ClientDataSet &ClientDataSet_PlantInventoryPromote;
    dataset::DataSource &DataSource_PlantInventoryPromote;

    // The index active after creation and every open.
    static QString CountIndexName() { return QStringLiteral("X1PLANT_INV_PRO_COUNT"); }

    // One class as promotion moves it.
    struct PromoteClass {
        int plantKey = 0;
        int sourceKey = 0;
        int batchKey = 0;
        qint64 count = 0;
        QString size;
        QString grade;
        QString age;
        QDate datePlanted;
        QString location;
    };
    // The classes the dataset shows, in its order.
    std::vector<PromoteClass> ShownClasses() const;

    // Whether classes exist for the batch. Reads every stored row through a
    // second cursor, so an open dataset keeps its rows and position.
    bool CheckForDependants(int plantKey, int sourceKey, int batchKey);

    // The sum of the shown classes' counts (0 without rows).
    qint64 GetAggregateCountValue() const;
    QString GetFooterValueCount() const;
    // The total into the footer of the count column (window open only).
    void UpdateGridFooter();
    // Sums follow the shown rows whatever the index: nothing to re-bind.
    void ChangeAggregateIndexName(const QString &) {}

    // ---- window services (nothing while the window is closed)
    // Apply: the dataset browses rows.
    void BtnEnable();
    void SetCommonSettings(dataset::ClientDataSet &dataSet) override;

    // True only while InventoryPromote removes the classes.
    bool BulkOperation = false;

protected:
    void ClientDataSetBeforePost(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetAfterPost(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetBeforeDelete(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetAfterDelete(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetPostError(dataset::ClientDataSet &dataSet, core::Exception &error,
                                dataset::DataAction &action) override;

private:
    [[noreturn]] void Refuse(const QString &fieldName, const QString &text);
};

// The program's one instance, created at start-up.
extern TDataModule_PLANTINVENTORYPROMOTE *DataModule_PLANTINVENTORYPROMOTE;
