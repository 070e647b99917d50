#pragma once

#include "data/tablemodule.h"

// The stored lines of an order.
class TDataModule_CUSTOMERORDERDETAIL : public TTableModule {
public:
    TDataModule_CUSTOMERORDERDETAIL();
};

// The program's one instance, created at start-up.
extern TDataModule_CUSTOMERORDERDETAIL *DataModule_CUSTOMERORDERDETAIL;
