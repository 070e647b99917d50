#pragma once

#include "platform/dataset/clientdataset.h"
#include "platform/report/dataview.h"

struct SalesOrderSources;

// The customer for the layouts: every column of the customer reporting copy,
// then CSTMR_CALCULATED_NAME (the business name, else "last, first").
class TReportModule_CUSTOMER {
public:
    explicit TReportModule_CUSTOMER(const SalesOrderSources &sources);
    ~TReportModule_CUSTOMER();

    report::DataSetView RvDataSetConnection_Customer;
    void RvDataSetConnection_CustomerGetCols();
    QVariant RvDataSetConnection_CustomerGetRow(dataset::ClientDataSet &rows);

private:
    report::RegisteredView m_registered;
};
extern TReportModule_CUSTOMER *ReportModule_CUSTOMER;

// The customer's user fields as they are.
class TReportModule_CUSTOMERUSER {
public:
    explicit TReportModule_CUSTOMERUSER(const SalesOrderSources &sources);
    ~TReportModule_CUSTOMERUSER();

    report::DataSetView RvDataSetConnection_CustomerUser;

private:
    report::RegisteredView m_registered;
};
extern TReportModule_CUSTOMERUSER *ReportModule_CUSTOMERUSER;

// The customer's addresses: all of them, and the mailing (id 0), shipping
// (id 1) and other (id 2) address each in a view of its own.
class TReportModule_CUSTOMERADDRESS {
public:
    explicit TReportModule_CUSTOMERADDRESS(const SalesOrderSources &sources);
    ~TReportModule_CUSTOMERADDRESS();

    report::DataSetView RvDataSetConnection_CustomerAddress;
    report::DataSetView RvDataSetConnection_CustomerAddressMailing;
    report::DataSetView RvDataSetConnection_CustomerAddressShipping;
    report::DataSetView RvDataSetConnection_CustomerAddressOther;
    static bool RvDataSetConnection_CustomerAddressMailingValidateRow(dataset::ClientDataSet &rows);
    static bool RvDataSetConnection_CustomerAddressShippingValidateRow(dataset::ClientDataSet &rows);
    static bool RvDataSetConnection_CustomerAddressOtherValidateRow(dataset::ClientDataSet &rows);

private:
    // The views over one copy walk cursors of their own.
    dataset::ClientDataSet m_mailing, m_shipping, m_other;
    report::RegisteredView m_r1, m_r2, m_r3, m_r4;
};
extern TReportModule_CUSTOMERADDRESS *ReportModule_CUSTOMERADDRESS;
