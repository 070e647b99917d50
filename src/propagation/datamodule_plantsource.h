#pragma once

#include "data/tablemodule.h"

class IPlantSourceWindow;

// Where and how propagation material of a plant was obtained: collect date,
// region, vendor and kind (cutting, seed, bulb, bare root, other), with
// notes and user-defined fields. The dataset is a detail of the plant
// dataset and shows the current plant's sources; keys come from one counter
// for all plants.
//
// A source cannot be deleted while batches were started from it; deleting
// one removes its user-field rows (briefcase mode here, the database's
// cascade on the server). While it exists, the module answers the plant
// module's question whether a plant has sources.
class TDataModule_PLANTSOURCE : public TTableModule {
public:
    TDataModule_PLANTSOURCE();
    ~TDataModule_PLANTSOURCE() override;

    dataset::FirebirdProvider &DataSetProvider_PlantSource;
    dataset::ClientDataSet &ClientDataSet_PlantSource;
    dataset::DataSource &DataSource_PlantSource;

    // The kinds of material, in the order the type drop-down is given them.
    static QStringList SourceTypes();
    // The kind a source's type text names, as SourceTypes() writes it:
    // letter case and blanks at either end aside; empty when it names none.
    // Every window that shows a source's kind goes by it.
    static QString KindOf(const QString &typeText);

    // The plant has at least one source. The dataset is opened for the
    // look-up when it is closed and closed again afterwards.
    bool CheckForDependants(int plantKey);
    // The region of origin of that source; empty when there is none.
    QString GetSourceRegion(int plantKey, int sourceKey);

    // While the window is open: Detail when the dataset is browsing rows.
    void BtnEnable();
    // Besides the common settings, Detail follows the state.
    void SetCommonSettings(dataset::ClientDataSet &dataSet) override;

    // The open source window, or nullptr.
    IPlantSourceWindow *SourceWindow() const;

protected:
    void ClientDataSetAfterDelete(dataset::ClientDataSet &dataSet) override;

    void CheckBeforeDelete(dataset::ClientDataSet &dataSet) override;
    void SettleDependentCopies(dataset::ClientDataSet &dataSet) override;
    void WriteDependentCopies(dataset::ClientDataSet &dataSet) override;
    void CancelDependentCopies(dataset::ClientDataSet &dataSet) override;
    void RefillDependentCopies(dataset::ClientDataSet &dataSet) override;
};

// The program's one instance, created at start-up.
extern TDataModule_PLANTSOURCE *DataModule_PLANTSOURCE;
