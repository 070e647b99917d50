#pragma once

#include "settings/userfieldmodule.h"

#include <QString>

// The user-defined field values of a customer, with the customer's pricing
// text and a reporting copy for the sales order report and the planting
// list.
class TDataModule_CUSTOMERUSER : public TUserFieldModule {
public:
    TDataModule_CUSTOMERUSER();

    // The table alone: the width measurement opens this member before the
    // copies' widths exist. PopulateProxy opens the copy.
    bool DataSetOpen() override;
    // The table first, then the copy when it is open.
    void DataSetClose() override;

    using TUserFieldModule::EvaluateProxyState;
    // kbmMemTable_CustomerUserRpt: the current customer's rows.
    using TUserFieldModule::PopulateReportingProxy;
    using TUserFieldModule::EmptyReportingProxy;
    using TUserFieldModule::ReportingProxy;
    using TUserFieldModule::ReportingProxyDataSource;

    // The stored value of the current customer's last row named PRICING or
    // DISCOUNT (in any letter case) whose value is not blank; empty when
    // there is none or no customer is current. It names the price level
    // tried first for the customer's plant lines.
    QString SearchForPricing();
};

// The program's one instance, created at start-up.
extern TDataModule_CUSTOMERUSER *DataModule_CUSTOMERUSER;
