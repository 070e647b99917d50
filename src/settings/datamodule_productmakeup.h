#pragma once

#include "data/tablemodule.h"

#include <QStringList>
#include <functional>

// The makeup of the current product category: its ordered describing
// attributes, each from the fixed vocabulary of the category ("Plant": Age,
// Botanical Name, Grade, Size, Source Region; "Item": Name; any other
// category none). A pair of category and sequence is held once, and an
// attribute belongs to one category only.
class TDataModule_PRODUCTMAKEUP : public TTableModule {
public:
    TDataModule_PRODUCTMAKEUP();

    dataset::FirebirdProvider &DataSetProvider_ProductMakeup;
    dataset::ClientDataSet &ClientDataSet_ProductMakeup;
    dataset::DataSource &DataSource_ProductMakeup;

    static QString CategoryField() { return QStringLiteral("product_cat_key"); }
    static QString SequenceField() { return QStringLiteral("product_makeup_sequence_key"); }
    static QString NameField() { return QStringLiteral("product_makeup"); }
    static QString PrimaryIndexName() { return QStringLiteral("CDSPrimaryIndx"); }
    static QString UniqueIndexName() { return QStringLiteral("CDSUniqueIndx"); }

    // The attributes a category of that name may have, in the order they
    // are offered (the name compared exactly).
    static QStringList Vocabulary(const QString &category);

    // The drop-down list of the makeup page, filled by AttemptPopulate.
    QStringList MakeupList;
    // Told the new list while the makeup page exists (it sets and clears it).
    std::function<void(const QStringList &)> MakeupListChanged;
    // While the makeup table is open and the page shows it: the list for
    // the current category.
    void AttemptPopulate();

protected:
    void ClientDataSetBeforePost(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetPostError(dataset::ClientDataSet &dataSet, core::Exception &error,
                                dataset::DataAction &action) override;
};

// The program's one instance, created at start-up.
extern TDataModule_PRODUCTMAKEUP *DataModule_PRODUCTMAKEUP;
