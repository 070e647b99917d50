#pragma once

#include "data/tablemodule.h"

#include <QStringList>

// The price levels of the current price category, in sequence order. A
// level's name is unique among the levels of every category, without
// regard to letter case, and may not contain " to " nor begin or end with
// the word "to" (the break between two levels is named "<lower> to
// <higher>", which must split one way only). Renaming a level renames the
// breaks of its category that name it, so their thresholds stay with it.
class TDataModule_PRICECATEGORYLEVEL : public TTableModule {
public:
    TDataModule_PRICECATEGORYLEVEL();

    dataset::FirebirdProvider &DataSetProvider_PriceCategoryLevel;
    dataset::ClientDataSet &ClientDataSet_PriceCategoryLevel;
    dataset::DataSource &DataSource_PriceCategoryLevel;
    // Filled by PopulateList.
    QStringList LevelList;

    static QString PrimaryIndexName() { return QStringLiteral("CDSPrimaryIndx"); }
    static QString UniqueIndexName() { return QStringLiteral("CDSUniqueIndx"); }

    // The level names of the current category in sequence order. Opens the
    // dataset and leaves it closed, whatever its state before.
    void PopulateList();

protected:
    void ClientDataSetBeforePost(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetPostError(dataset::ClientDataSet &dataSet, core::Exception &error,
                                dataset::DataAction &action) override;
    void WriteDependentCopies(dataset::ClientDataSet &dataSet) override;

private:
    // The name the level had before the post now running, when it changed.
    QString m_renamedFrom;
    int m_renamedCategory = 0;
};

// The program's one instance, created at start-up.
extern TDataModule_PRICECATEGORYLEVEL *DataModule_PRICECATEGORYLEVEL;
