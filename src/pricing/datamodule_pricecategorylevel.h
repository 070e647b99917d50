#pragma once

#include "data/tablemodule.h"

// The price levels of a price category.
class TDataModule_PRICECATEGORYLEVEL : public TTableModule {
public:
    TDataModule_PRICECATEGORYLEVEL();
};

// The program's one instance, created at start-up.
extern TDataModule_PRICECATEGORYLEVEL *DataModule_PRICECATEGORYLEVEL;
