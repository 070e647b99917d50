#pragma once

#include "data/tablemodule.h"

#include <QString>
#include <QStringList>

// The table APPLICATION_FIELDS, read one section at a time: the pick lists
// of the windows (sections whose name contains "CONTROL": values) and the
// names of the user-defined fields and plant properties (all other
// sections: fields). The preferences window edits it.
class TDataModule_APPLICATIONFIELDS : public TTableModule {
public:
    explicit TDataModule_APPLICATIONFIELDS(TDataModule_Database *database = nullptr);

    dataset::FirebirdProvider &DataSetProvider_ApplicationFields;
    dataset::ClientDataSet &ClientDataSet_ApplicationFields;
    dataset::DataSource &DataSource_ApplicationFields;
    // Filled by PopulateList; callers copy it into their drop-downs.
    QStringList StringList_ApplicationFields;

    // Opens the rows of one section (empty: every row) and remembers the
    // section; a failed open is not an error: the result is false.
    bool DataSetOpen(const QString &section);
    bool DataSetOpen() override { return DataSetOpen(QString()); }
    // The section's entries in the section's order.
    void PopulateList(const QString &section);
    // The conversion copy: every row of the briefcase file into the
    // server's table, unchanged, as one unit of work.
    void DataSetSaveServer();
    void SetCommonSettings(dataset::ClientDataSet &dataSet) override;

    const QString &Section() const { return m_section; }
    // A section of values (its name contains "CONTROL" in any case).
    static bool IsControlSection(const QString &section);
    // "Value" or "Field" for the section.
    static QString EntryCaption(const QString &section);

protected:
    void ClientDataSetAfterOpen(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetBeforePost(dataset::ClientDataSet &dataSet) override;
    QString DuplicateKeyMessage(dataset::ClientDataSet &dataSet) const override;
    bool WindowShowsTable() const override { return m_window != nullptr; }

private:
    QString m_section;
    bool m_copying = false;   // the conversion copy keeps every value as it is
};

// The program's one instance; created sixth at start-up.
extern TDataModule_APPLICATIONFIELDS *DataModule_APPLICATIONFIELDS;
