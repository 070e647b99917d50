#pragma once

#include "data/tablemodule.h"

// The user-defined field values of a batch.
class TDataModule_PLANTSOURCEDETAILUSER : public TTableModule {
public:
    TDataModule_PLANTSOURCEDETAILUSER();
};

// The program's one instance, created at start-up.
extern TDataModule_PLANTSOURCEDETAILUSER *DataModule_PLANTSOURCEDETAILUSER;
