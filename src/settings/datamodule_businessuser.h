#pragma once

#include "data/tablemodule.h"

// The user-defined field values of the business.
class TDataModule_BUSINESSUSER : public TTableModule {
public:
    TDataModule_BUSINESSUSER();
};

// The program's one instance, created at start-up.
extern TDataModule_BUSINESSUSER *DataModule_BUSINESSUSER;
