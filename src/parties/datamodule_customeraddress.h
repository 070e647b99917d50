#pragma once

#include "data/tablemodule.h"

// The addresses of a customer, one per kind.
class TDataModule_CUSTOMERADDRESS : public TTableModule {
public:
    TDataModule_CUSTOMERADDRESS();
};

// The program's one instance, created at start-up.
extern TDataModule_CUSTOMERADDRESS *DataModule_CUSTOMERADDRESS;
