#pragma once

#include "data/tablemodule.h"

// The addresses of a vendor, one per kind.
class TDataModule_VENDORADDRESS : public TTableModule {
public:
    TDataModule_VENDORADDRESS();
};

// The program's one instance, created at start-up.
extern TDataModule_VENDORADDRESS *DataModule_VENDORADDRESS;
