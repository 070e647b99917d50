#pragma once

#include "data/tablemodule.h"

#include <QString>

// The table SYS_USE of dated flags, read one key at a time; the program
// uses the key "LastBackup".
class TDataModule_SYSUSE : public TTableModule {
public:
    explicit TDataModule_SYSUSE(TDataModule_Database *database = nullptr);

    dataset::FirebirdProvider &DataSetProvider_SysUse;
    dataset::ClientDataSet &ClientDataSet_SysUse;
    dataset::DataSource &DataSource_SysUse;

    // Opens the row of one key (empty: every row) and remembers the key; a
    // failed open is not an error: the result is false.
    bool DataSetOpen(const QString &key);
    bool DataSetOpen() override { return DataSetOpen(QString()); }
    const QString &Key() const { return m_key; }

protected:
    void ClientDataSetBeforePost(dataset::ClientDataSet &dataSet) override;
    // The state change only consumes the closing flag.
    void DataSourceStateChange(dataset::DataSource &) override { Closing = false; }

private:
    QString m_key;
};

// The program's one instance; created seventh at start-up.
extern TDataModule_SYSUSE *DataModule_SYSUSE;
