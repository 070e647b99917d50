#pragma once

#include "data/tablemodule.h"

class IPlantWindow;

// The plants: latin name, price category and notes, listed in latin-name
// order. Besides the table-module contract it keeps the plant window's
// in-memory copies (common names, user fields, properties) in step with the
// current plant, drives that window's buttons and caption while it is open,
// and offers the plant lookups of orders, prices and reports.
//
// Latin names are unique without regard to letter case (the lookups ignore
// case, so two spellings of one name would make them ambiguous). A plant
// cannot be deleted while sources, inventory or plant requests name it;
// deleting one removes its common names, properties, user fields, price
// items and level prices (briefcase mode here, the database's cascades on
// the server).
class TDataModule_PLANT : public TTableModule {
public:
    TDataModule_PLANT();

    dataset::FirebirdProvider &DataSetProvider_Plant;
    dataset::ClientDataSet &ClientDataSet_Plant;
    dataset::DataSource &DataSource_Plant;

    static QString PrimaryIndexName() { return QStringLiteral("CDSPlantIndex"); }
    static QString LatinNameIndexName() { return QStringLiteral("CDSPlantLatinNameIndex"); }

    // Positions the dataset on the plant whose latin name equals `name` as a
    // whole, without regard to letter case; unchanged when none does.
    bool SetCurrentPlantRecordByPlantName(const QString &name);
    // Positions the dataset on the plant with the key; unchanged when none.
    bool SetCurrentPlantRecordByPlantKey(int plantKey);
    // Of the current row; 0 or empty when the dataset has no rows.
    int GetCurrentPlantId();
    QString GetCurrentPlantName();
    QString GetCurrentPlantPriceCategory();
    // The latin name of the plant with the key (the dataset stays on it),
    // empty when none has it; the active index is the same afterwards.
    QString GetPlantNameByPlantKey(int plantKey);

    // Some plant names the price category (compared without regard to
    // letter case).
    bool PriceCategoryInUse(const QString &category);

    // While the plant window is open: Source and Price when the dataset is
    // browsing rows, Inventory when besides the current plant has
    // inventory.
    void BtnEnable();
    void SetCommonSettings(dataset::ClientDataSet &dataSet) override;

    // The open plant window, or nullptr.
    IPlantWindow *PlantWindow() const;
    // "Plant" and, when the current plant has a latin name, " - " and it.
    QString PlantWindowCaption();

protected:
    void ClientDataSetAfterOpen(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetAfterDelete(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetAfterScroll(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetAfterPost(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetAfterCancel(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetPostError(dataset::ClientDataSet &dataSet, core::Exception &error,
                                dataset::DataAction &action) override;

    void CheckBeforeDelete(dataset::ClientDataSet &dataSet) override;
    void SettleDependentCopies(dataset::ClientDataSet &dataSet) override;
    void WriteDependentCopies(dataset::ClientDataSet &dataSet) override;
    void CancelDependentCopies(dataset::ClientDataSet &dataSet) override;
    void RefillDependentCopies(dataset::ClientDataSet &dataSet) override;
    void RefreshDependentCopies(dataset::ClientDataSet &dataSet) override;
    void KeepDependentCopiesPending(dataset::ClientDataSet &dataSet) override;
    QString DuplicateKeyMessage(dataset::ClientDataSet &dataSet) const override;

private:
    bool HasRows() const;
    void ShowCaption();
};

// The program's one instance, created at start-up.
extern TDataModule_PLANT *DataModule_PLANT;
