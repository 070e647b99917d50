#pragma once

#include "data/tablemodule.h"

// The user-defined field values of a plant.
class TDataModule_PLANTUSER : public TTableModule {
public:
    TDataModule_PLANTUSER();
};

// The program's one instance, created at start-up.
extern TDataModule_PLANTUSER *DataModule_PLANTUSER;
