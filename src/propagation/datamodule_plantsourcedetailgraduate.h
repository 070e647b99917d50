#pragma once

#include "data/tablemodule.h"

#include <QString>

class IGraduateWindow;

// The graduation classes of a batch (PLANT_SOURCE_DETAIL_GRADUATE): how many
// plants of which size, planted when and where, ready when, waiting to be
// moved into inventory. The dataset is a detail of the batch dataset on the
// three batch keys, so it shows the batch module's current batch's classes;
// a class has no key of its own beyond its batch, size, date planted and
// location, and a second class with those is refused as a duplicate.
//
// Rules of a post: a count is never negative and the dates lie in the years
// 1 to 9999; while the graduation window is open count, size, date planted
// and location may not be blank, a class is not planted before the batch
// rooted or germinated (or, with neither date, before the batch was
// planted), and it is not ready before it is planted.
//
// The class total (the sum of the shown classes' counts) is kept for the
// window's footer and the tray result. Moving the classes into inventory is
// the inventory module's InventoryGraduate; it sets BulkOperation while it
// deletes them, so no question is asked and the total is not refreshed per
// row.
class TDataModule_PLANTSOURCEDETAILGRADUATE : public TTableModule {
public:
    TDataModule_PLANTSOURCEDETAILGRADUATE();

    dataset::FirebirdProvider &DataSetProvider_PlantSourceDetailGraduate;
    dataset::ClientDataSet &ClientDataSet_PlantSourceDetailGraduate;
    dataset::DataSource &DataSource_PlantSourceDetailGraduate;

    // The index active after creation and every open.
    static QString CountIndexName() { return QStringLiteral("X1PLANT_SRC_DET_GRD_COUNT"); }

    // Whether classes exist for the batch. Reads every stored row, whichever
    // batch is current, without disturbing an open dataset (closed: opened
    // for the look-up and closed again).
    bool CheckForDependants(int plantKey, int sourceKey, int batchKey);

    // Recomputes the class total over the shown rows without moving the
    // current row, and shows it in the footer.
    void ComputeCountSum();
    qint64 ClassTotal() const { return m_classTotal; }

    // ---- window services (nothing while the window is closed)
    // Apply: the dataset browses rows.
    void BtnEnable();
    void SetCommonSettings(dataset::ClientDataSet &dataSet) override;
    void UpdateGridFooter();
    IGraduateWindow *GraduateWindow() const;

    // ---- the tray result
    // The graduated share of the grow count in percent, as a single-precision
    // value; nothing for a grow count below 1.
    static bool TrayResultPercentage(qint64 classTotal, int growCount, float &percentage);
    // The percentage rounded to two decimals as the number format "0.00"
    // shows it (halves away from zero): what the batch stores.
    static double RoundedTrayResult(float percentage);
    // "62.50": the rounded percentage with two decimals and the locale's
    // decimal character, as the confirmation shows it.
    static QString TrayResultText(float percentage);
    // The Apply confirmation for these numbers.
    static QString GraduateQuestion(int growCount, qint64 classTotal, float percentage);
    // Stores RoundedTrayResult in the batch module's current batch and posts
    // it (every rule of the batch's post runs; its apply goes with the unit
    // of work the caller holds open). Raises when the batch refuses.
    void PopulateTrayResult(float percentage);

    // True only while InventoryGraduate moves the classes.
    bool BulkOperation = false;

protected:
    void ClientDataSetAfterOpen(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetBeforePost(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetAfterPost(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetBeforeDelete(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetAfterDelete(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetPostError(dataset::ClientDataSet &dataSet, core::Exception &error,
                                dataset::DataAction &action) override;

private:
    void CheckClassValues(dataset::ClientDataSet &dataSet);
    void CheckDatesAgainstBatch(dataset::ClientDataSet &dataSet);
    // Focuses the field (while the window is open) and raises the text.
    [[noreturn]] void Refuse(const QString &fieldName, const QString &text);

    qint64 m_classTotal = 0;
};

// The program's one instance, created at start-up.
extern TDataModule_PLANTSOURCEDETAILGRADUATE *DataModule_PLANTSOURCEDETAILGRADUATE;
