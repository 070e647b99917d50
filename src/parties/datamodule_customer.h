#pragma once

#include "data/tablemodule.h"

// The customers.
class TDataModule_CUSTOMER : public TTableModule {
public:
    TDataModule_CUSTOMER();
};

// The program's one instance, created at start-up.
extern TDataModule_CUSTOMER *DataModule_CUSTOMER;
