#pragma once

#include "data/tablemodule.h"

#include <QStringList>

// The price breaks of the current price category: one row per pair of
// consecutive levels, named "<lower> to <higher>", holding the line count
// and the order amount from which the higher level applies (0: no break).
// The rows are not typed in but generated from the levels; a row belongs
// to its level pair, so its thresholds stay with that pair whatever
// happens to the other levels.
//
// While the Preferences window is open (its window code is in front) an
// open generates the current category's rows before the captions are set.
// The Price Split page registers as the module's window; its navigator
// offers Delete and Edit (navigator mode 1).
class TDataModule_PRICECATEGORYBREAK : public TTableModule {
public:
    TDataModule_PRICECATEGORYBREAK();

    dataset::FirebirdProvider &DataSetProvider_PriceCategoryBreak;
    dataset::ClientDataSet &ClientDataSet_PriceCategoryBreak;
    dataset::DataSource &DataSource_PriceCategoryBreak;

    // Generates the current category's rows from its levels (the level
    // module's PopulateList).
    void AttemptPopulate();
    // For the levels `levels` (in sequence order) of the category `categoryKey`
    // (the current one): row i is named levels[i] + " to " + levels[i + 1]
    // and has the sequence i. A row whose name is one of these keeps its
    // thresholds and takes its sequence; a missing one is inserted with
    // thresholds 0; a row whose name is none of these is deleted. Each
    // change is applied at once. The break dataset must be open.
    void CarryOutPopulation(const QStringList &levels, int categoryKey);
    // A level of the category was renamed: the rows naming it take the new
    // name and keep their thresholds. The dataset is opened for it when
    // closed (without generating) and closed again.
    void RenameLevel(int categoryKey, const QString &oldName, const QString &newName);

protected:
    void ClientDataSetAfterOpen(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetAfterInsert(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetAfterEdit(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetPostError(dataset::ClientDataSet &dataSet, core::Exception &error,
                                dataset::DataAction &action) override;

private:
    // Deletes the current row without the question.
    void DeleteGenerated();
    bool m_renaming = false;   // opened for a rename: no generation
};

// The program's one instance, created at start-up.
extern TDataModule_PRICECATEGORYBREAK *DataModule_PRICECATEGORYBREAK;
