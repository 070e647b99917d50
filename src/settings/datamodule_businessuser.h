#pragma once

#include "settings/userfieldmodule.h"

// The user-defined field values of the business, shown on the Preferences
// window's business page, with a reporting copy for the reports.
class TDataModule_BUSINESSUSER : public TUserFieldModule {
public:
    TDataModule_BUSINESSUSER();

    // A new copy row is kept only with a value that is not blank (the value
    // is trimmed); an edited row is posted as it is.
    void EvaluateProxyState() override;
    // kbmMemTable_BusinessUserRpt: the rows the table shows (every business
    // row while BUSINESS is closed, as at print time).
    using TUserFieldModule::PopulateReportingProxy;
    using TUserFieldModule::EmptyReportingProxy;
    using TUserFieldModule::ReportingProxy;
    using TUserFieldModule::ReportingProxyDataSource;

protected:
    void TraceInsertRow(dataset::ClientDataSet &table) override;
};

// The program's one instance, created at start-up.
extern TDataModule_BUSINESSUSER *DataModule_BUSINESSUSER;
