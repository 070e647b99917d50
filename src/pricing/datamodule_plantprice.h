#pragma once

#include "data/tablemodule.h"

// The price items of a plant.
class TDataModule_PLANTPRICE : public TTableModule {
public:
    TDataModule_PLANTPRICE();
};

// The program's one instance, created at start-up.
extern TDataModule_PLANTPRICE *DataModule_PLANTPRICE;
