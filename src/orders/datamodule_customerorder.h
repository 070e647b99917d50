#pragma once

#include "data/tablemodule.h"

// The orders of a customer.
class TDataModule_CUSTOMERORDER : public TTableModule {
public:
    TDataModule_CUSTOMERORDER();
};

// The program's one instance, created at start-up.
extern TDataModule_CUSTOMERORDER *DataModule_CUSTOMERORDER;
