#pragma once

#include "data/tablemodule.h"

// The batches of a plant source.
class TDataModule_PLANTSOURCEDETAIL : public TTableModule {
public:
    TDataModule_PLANTSOURCEDETAIL();
};

// The program's one instance, created at start-up.
extern TDataModule_PLANTSOURCEDETAIL *DataModule_PLANTSOURCEDETAIL;
