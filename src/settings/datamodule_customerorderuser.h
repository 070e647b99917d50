#pragma once

#include "data/tablemodule.h"

// The user-defined field values of an order.
class TDataModule_CUSTOMERORDERUSER : public TTableModule {
public:
    TDataModule_CUSTOMERORDERUSER();
};

// The program's one instance, created at start-up.
extern TDataModule_CUSTOMERORDERUSER *DataModule_CUSTOMERORDERUSER;
