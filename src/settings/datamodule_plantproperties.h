#pragma once

#include "data/tablemodule.h"

// The property values of a plant.
class TDataModule_PLANTPROPERTIES : public TTableModule {
public:
    TDataModule_PLANTPROPERTIES();
};

// The program's one instance, created at start-up.
extern TDataModule_PLANTPROPERTIES *DataModule_PLANTPROPERTIES;
