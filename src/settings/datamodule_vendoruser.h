#pragma once

#include "data/tablemodule.h"

// The user-defined field values of a vendor.
class TDataModule_VENDORUSER : public TTableModule {
public:
    TDataModule_VENDORUSER();
};

// The program's one instance, created at start-up.
extern TDataModule_VENDORUSER *DataModule_VENDORUSER;
