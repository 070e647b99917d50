#pragma once

#include "data/tablemodule.h"

// The makeup entries of a product category.
class TDataModule_PRODUCTMAKEUP : public TTableModule {
public:
    TDataModule_PRODUCTMAKEUP();
};

// The program's one instance, created at start-up.
extern TDataModule_PRODUCTMAKEUP *DataModule_PRODUCTMAKEUP;
