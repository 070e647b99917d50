#pragma once

#include "data/tablemodule.h"

// The alternate shipping address of an order.
class TDataModule_CUSTOMERORDERADDRESS : public TTableModule {
public:
    TDataModule_CUSTOMERORDERADDRESS();
};

// The program's one instance, created at start-up.
extern TDataModule_CUSTOMERORDERADDRESS *DataModule_CUSTOMERORDERADDRESS;
