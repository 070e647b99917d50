#pragma once

#include "data/tablemodule.h"

// The product categories.
class TDataModule_PRODUCTCATEGORY : public TTableModule {
public:
    TDataModule_PRODUCTCATEGORY();
};

// The program's one instance, created at start-up.
extern TDataModule_PRODUCTCATEGORY *DataModule_PRODUCTCATEGORY;
