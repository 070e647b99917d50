#pragma once

#include "data/tablemodule.h"

// The product categories, in key order: the kinds of things the nursery
// sells. The makeup of a category (TDataModule_PRODUCTMAKEUP) is a detail
// and goes with a deleted category in both data stores. The makeup
// attributes a category may have follow from its name, so a category that
// has makeup cannot be renamed.
//
// The Preferences window edits the table: while it is open (its window
// code is in front) the dataset shows its captions and blank names are
// refused; the page showing this table registers as the module's window.
class TDataModule_PRODUCTCATEGORY : public TTableModule {
public:
    TDataModule_PRODUCTCATEGORY();

    dataset::FirebirdProvider &DataSetProvider_ProductCategory;
    dataset::ClientDataSet &ClientDataSet_ProductCategory;
    dataset::DataSource &DataSource_ProductCategory;

    static QString KeyField() { return QStringLiteral("product_cat_key"); }
    static QString NameField() { return QStringLiteral("product_cat"); }

protected:
    void ClientDataSetBeforePost(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetAfterScroll(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetPostError(dataset::ClientDataSet &dataSet, core::Exception &error,
                                dataset::DataAction &action) override;
};

// The program's one instance, created at start-up.
extern TDataModule_PRODUCTCATEGORY *DataModule_PRODUCTCATEGORY;
