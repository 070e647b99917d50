#pragma once

#include "parties/partymodule.h"

// The customers: the parties that place orders. Besides the party rules a
// customer has a display name for its orders and reporting copies for the
// sales-order report and the customer list. A customer with orders cannot
// be deleted (the server's foreign key refuses it; in briefcase mode the
// module does).
class TDataModule_CUSTOMER : public TPartyModule {
public:
    TDataModule_CUSTOMER();

    // The reporting copy of the customers, for the report modules.
    dataset::ClientDataSet kbmMemTable_CustomerRpt;
    dataset::DataSource DataSource_CustomerRpt;
    enum ReportingMode { WriteRptRecordSingle = 0, WriteRptRecords = 1 };

    // The current customer's business name when it is not empty; otherwise
    // the last name, ", " and the first name (", " also when both are
    // empty).
    QString GetCustomerName();
    // Gives kbmMemTable_CustomerRpt the customer dataset's structure and
    // fills it: mode 0 the current customer, mode 1 every customer from the
    // current one to the last, in the list's order; ends on the copy's first
    // row. The customer dataset is opened for it (and closed again) when it
    // was closed; it keeps its position.
    void PopulateReportingProxy(int mode);
    // Drops the copy's rows and structure after the report.
    void EmptyReportingProxy();

    void CustomerSearchActivate(int state) { SearchActivate(state); }
    void CustomerSearchClearoutEvaluation() { SearchClearoutEvaluation(); }
    void CustomerGridSetFocus() { GridSetFocus(); }

protected:
    void CheckBeforeDelete(dataset::ClientDataSet &dataSet) override;
    void SettleUserFieldCopy() override;
};

// The program's one instance, created at start-up.
extern TDataModule_CUSTOMER *DataModule_CUSTOMER;
