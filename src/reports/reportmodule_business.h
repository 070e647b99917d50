#pragma once

#include "platform/report/dataview.h"

struct SalesOrderSources;

// The business profile for the layouts: every column of the business
// reporting copy, then BUSINESS_ADDRESS, the address block of its first row.
class TReportModule_BUSINESS {
public:
    explicit TReportModule_BUSINESS(const SalesOrderSources &sources);
    ~TReportModule_BUSINESS();

    report::DataSetView RvDataSetConnection_Business;
    void RvDataSetConnection_BusinessGetCols();
    QVariant RvDataSetConnection_BusinessGetRow(dataset::ClientDataSet &rows);

private:
    report::RegisteredView m_registered;
};
extern TReportModule_BUSINESS *ReportModule_BUSINESS;

// The business's user fields: every column of their reporting copy, then
// BUSINESS_USER_DEFINED, the contact lines of all its rows.
class TReportModule_BUSINESSUSER {
public:
    explicit TReportModule_BUSINESSUSER(const SalesOrderSources &sources);
    ~TReportModule_BUSINESSUSER();

    report::DataSetView RvDataSetConnection_BusinessUser;
    void RvDataSetConnection_BusinessUserGetCols();
    QVariant RvDataSetConnection_BusinessUserGetRow(dataset::ClientDataSet &rows);

private:
    report::RegisteredView m_registered;
};
extern TReportModule_BUSINESSUSER *ReportModule_BUSINESSUSER;
