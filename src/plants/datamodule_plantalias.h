#pragma once

#include "data/copybaseline.h"
#include "data/tablemodule.h"

#include <QSet>

// The common names of the plants (PLANT_ALIAS), a detail of the plant
// dataset: normally it shows the current plant's names only.
//
// The plant window edits the current plant's names in the in-memory copy
// kbmMemTable_PlantAliasProxy (one text column "fieldvalue", unique, in name
// order). Any change to the copy makes the plant record pending; the plant's
// before-post settles the copy's pending row (EvaluateProxyState) and, once
// the plant's post was applied, the stored names are replaced by the copy's
// (UpdatePhysicalFromProxy), as one unit of work. Blank names are never
// stored, and filling the copy never raises.
class TDataModule_PLANTALIAS : public TTableModule {
public:
    TDataModule_PLANTALIAS();

    dataset::FirebirdProvider &DataSetProvider_PlantAlias;
    dataset::ClientDataSet &ClientDataSet_PlantAlias;
    dataset::DataSource &DataSource_PlantAlias;
    dataset::ClientDataSet kbmMemTable_PlantAliasProxy;
    dataset::DataSource DataSource_PlantAliasProxy;

    static QString PrimaryIndexName() { return QStringLiteral("CDSPlantAliasPrimaryIndex"); }
    static QString IdIndexName() { return QStringLiteral("CDSPlantAliasIdIndex"); }
    static QString NameIndexName() { return QStringLiteral("CDSPlantAliasNameIndex"); }
    static QString ProxyIndexName() { return QStringLiteral("IndexField"); }
    static QString ProxyField() { return QStringLiteral("fieldvalue"); }
    static QString NameField() { return QStringLiteral("plant_alias_key"); }

    // Opens the copy (building its structure the first time), then the
    // table; returns the table's open result.
    bool DataSetOpen() override;
    // Closes the copy, then the table.
    void DataSetClose() override;

    // Rebuilds the copy from the current plant's stored names that are not
    // blank, then adds one empty row to type into when the section
    // "PlantCommonName" names a word the copy lacks; ends on the first row.
    // A pending copy row is discarded.
    void PopulateProxy();
    // Before the plant posts: a new copy row is trimmed and posted, or
    // dropped when blank; an edited row is trimmed and posted, or removed
    // from the copy when it became blank.
    void EvaluateProxyState();
    // Replaces the current plant's stored names by the copy's names,
    // trimmed, blank ones left out, as one unit: either every change
    // reaches the store or none does, and only while the server still
    // holds the names the copy was filled from. A refusal leaves the stored
    // names as they were (the table is re-read from the server, or its rows
    // in memory are put back), refills the copy keeping only the user's
    // edits (RefillKeepingEdits) and raises core::Exception with the
    // reason. Does nothing unless the copy was filled since the module was
    // opened.
    void UpdatePhysicalFromProxy();
    // After a refusal: the names read again from the server and the copy
    // filled anew from them, with only the names the user added or removed
    // put back on top.
    void RefillKeepingEdits();
    // The plant's post could not reach the server: the names the user
    // added or removed wait with it.
    void KeepPendingIfEdited() { m_writeBack.KeepPendingIfEdited(); }
    int PendingCopyWrites() const override { return m_writeBack.Pending() ? 1 : 0; }
    void WritePendingCopies() override;
    // Briefcase mode only: deletes the current plant's stored names.
    void NonServerVersionCascadeDelete();
    // A browsing plant record goes into edit, so a change of its names
    // makes it pending.
    void EvaluateState();
    // While the copy and the plant window are open: the window's Delete
    // button is enabled exactly when the copy has rows.
    void AliasDeleteButtonEnabler();
    // Adds `value` to the copy unless a row equals `searchValue` without
    // regard to letter case or already holds `value`. `source` ("ALIAS" or
    // "Control") only names the caller in the trace. A step of PopulateProxy's fill.
    void PopulateProxyPropertiesByKey(const QString &source, const QString &searchValue, const QString &value);

    // Cancels a pending row of the copy (the plant was cancelled).
    void CancelProxyEdit();
    // The copy is open and holds no pending row.
    bool ProxyBrowsing() const;

    // For the common-name search: the table shows the names of every plant
    // in name order (no master link), and back to the current plant's names
    // in key order under the plant dataset.
    void ShowAllPlants();
    void ShowCurrentPlant();

protected:
    void ClientDataSetAfterOpen(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetAfterPost(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetAfterDelete(dataset::ClientDataSet &dataSet) override;

private:
    void OpenProxy();
    void ProxyAfterInsert(dataset::ClientDataSet &proxy);
    void ProxyAfterEdit(dataset::ClientDataSet &proxy);
    void ProxyAfterPost(dataset::ClientDataSet &proxy);
    void ProxyAfterDelete(dataset::ClientDataSet &proxy);
    void ProxyPostError(dataset::ClientDataSet &proxy, core::Exception &error, dataset::DataAction &action);
    QString ProxyTraceName(const QString &event) const;
    // The deletes and inserts of the write-back, applied together.
    void ReplaceStoredNames();
    void ReloadAfterRefusedUnit() override;
    void RefillWith(const CopyBaseline::Edits &edits);

    bool m_populating = false;   // PopulateProxy is filling the copy
    // While PopulateProxy fills the copy: the names it holds, as stored
    // and case-folded.
    QSet<QString> m_filledNames;
    QSet<QString> m_filledNamesFolded;
    bool m_filled = false;       // the copy was filled since the last open
    bool m_writingBack = false;  // the write-back applies its rows together at its end
    bool m_keepProxy = false;    // the table is re-read under the write-back: the copy stays
    CopyWriteBack m_writeBack;
};

// The program's one instance, created at start-up.
extern TDataModule_PLANTALIAS *DataModule_PLANTALIAS;
