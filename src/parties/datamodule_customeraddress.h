#pragma once

#include "parties/partyaddressmodule.h"

// The addresses of the customers, with the copy the customer window edits
// and a reporting copy of the current customer's addresses.
class TDataModule_CUSTOMERADDRESS : public TPartyAddressModule {
public:
    TDataModule_CUSTOMERADDRESS();

    dataset::ClientDataSet &kbmMemTable_CustomerAddressProxy;
    dataset::DataSource &DataSource_CustomerAddressProxy;
    dataset::ClientDataSet kbmMemTable_CustomerAddressRpt;
    dataset::DataSource DataSource_CustomerAddressRpt;

    void SyncronizeCustomerFormAddressTab() { SyncronizeFormAddressTab(); }
    // Copies the current customer's stored address rows, with the table's
    // structure, into kbmMemTable_CustomerAddressRpt; the table keeps its
    // position and is opened for it (and closed again) when it was closed.
    void PopulateReportingProxy();
    // Drops the copy's rows and structure after the report.
    void EmptyReportingProxy();
};

// The program's one instance, created at start-up.
extern TDataModule_CUSTOMERADDRESS *DataModule_CUSTOMERADDRESS;
