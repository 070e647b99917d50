#pragma once

#include "data/tablemodule.h"

// The level prices of a price item.
class TDataModule_PLANTPRICELEVEL : public TTableModule {
public:
    TDataModule_PLANTPRICELEVEL();
};

// The program's one instance, created at start-up.
extern TDataModule_PLANTPRICELEVEL *DataModule_PLANTPRICELEVEL;
