#pragma once

#include "data/tablemodule.h"

// The stratification steps of a batch.
class TDataModule_PLANTSOURCEDETAILSTRATIFY : public TTableModule {
public:
    TDataModule_PLANTSOURCEDETAILSTRATIFY();
};

// The program's one instance, created at start-up.
extern TDataModule_PLANTSOURCEDETAILSTRATIFY *DataModule_PLANTSOURCEDETAILSTRATIFY;
