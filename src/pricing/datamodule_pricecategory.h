#pragma once

#include "data/tablemodule.h"

// The price categories.
class TDataModule_PRICECATEGORY : public TTableModule {
public:
    TDataModule_PRICECATEGORY();
};

// The program's one instance, created at start-up.
extern TDataModule_PRICECATEGORY *DataModule_PRICECATEGORY;
