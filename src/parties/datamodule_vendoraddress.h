#pragma once

#include "parties/partyaddressmodule.h"

// The addresses of the vendors, with the copy the vendor window edits.
class TDataModule_VENDORADDRESS : public TPartyAddressModule {
public:
    TDataModule_VENDORADDRESS();

    dataset::ClientDataSet &kbmMemTable_VendorAddressProxy;
    dataset::DataSource &DataSource_VendorAddressProxy;
};

// The program's one instance, created at start-up.
extern TDataModule_VENDORADDRESS *DataModule_VENDORADDRESS;
