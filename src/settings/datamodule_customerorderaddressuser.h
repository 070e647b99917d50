#pragma once

#include "data/tablemodule.h"

// The user-defined field values of an order's alternate address.
class TDataModule_CUSTOMERORDERADDRESSUSER : public TTableModule {
public:
    TDataModule_CUSTOMERORDERADDRESSUSER();
};

// The program's one instance, created at start-up.
extern TDataModule_CUSTOMERORDERADDRESSUSER *DataModule_CUSTOMERORDERADDRESSUSER;
