#pragma once

#include "data/tablemodule.h"

// The inventory rows: one per batch, date planted, location and item class.
class TDataModule_PLANTINVENTORY : public TTableModule {
public:
    TDataModule_PLANTINVENTORY();
};

// The program's one instance, created at start-up.
extern TDataModule_PLANTINVENTORY *DataModule_PLANTINVENTORY;
