#pragma once

#include "data/tablemodule.h"

// The user-defined field values of a customer.
class TDataModule_CUSTOMERUSER : public TTableModule {
public:
    TDataModule_CUSTOMERUSER();
};

// The program's one instance, created at start-up.
extern TDataModule_CUSTOMERUSER *DataModule_CUSTOMERUSER;
