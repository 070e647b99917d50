#pragma once

#include "data/tablemodule.h"

// The user-defined field values of a plant source.
class TDataModule_PLANTSOURCEUSER : public TTableModule {
public:
    TDataModule_PLANTSOURCEUSER();
};

// The program's one instance, created at start-up.
extern TDataModule_PLANTSOURCEUSER *DataModule_PLANTSOURCEUSER;
