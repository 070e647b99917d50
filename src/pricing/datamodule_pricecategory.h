#pragma once

#include "data/tablemodule.h"

#include <QStringList>

// The price categories, in key order. Their levels and breaks are details
// (TDataModule_PRICECATEGORYLEVEL, TDataModule_PRICECATEGORYBREAK) and go
// with a deleted category. Plants name their category by its text, so a
// category that plants name can be neither deleted nor renamed.
//
// The Preferences window edits the table: while it is open (its window
// code is in front) the dataset shows its captions and blank names are
// refused; the page showing this table registers as the module's window.
class TDataModule_PRICECATEGORY : public TTableModule {
public:
    TDataModule_PRICECATEGORY();

    dataset::FirebirdProvider &DataSetProvider_PriceCategory;
    dataset::ClientDataSet &ClientDataSet_PriceCategory;
    dataset::DataSource &DataSource_PriceCategory;
    // Filled by PopulateList.
    QStringList CategoryList;

    // Every category name in key order; the dataset is opened for it when
    // closed and then closed again.
    void PopulateList();
    // Moves to the category whose name equals `name` without regard to
    // letter case; stays where it was when none does. Returns whether one
    // was found.
    bool SetPriceCatagoryByCatagoryName(const QString &name);

protected:
    void ClientDataSetAfterScroll(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetPostError(dataset::ClientDataSet &dataSet, core::Exception &error,
                                dataset::DataAction &action) override;
    void ClientDataSetBeforePost(dataset::ClientDataSet &dataSet) override;
    void CheckBeforeDelete(dataset::ClientDataSet &dataSet) override;
};

// The program's one instance, created at start-up.
extern TDataModule_PRICECATEGORY *DataModule_PRICECATEGORY;
