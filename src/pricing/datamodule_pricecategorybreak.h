#pragma once

#include "data/tablemodule.h"

// The price breaks between the levels of a price category.
class TDataModule_PRICECATEGORYBREAK : public TTableModule {
public:
    TDataModule_PRICECATEGORYBREAK();
};

// The program's one instance, created at start-up.
extern TDataModule_PRICECATEGORYBREAK *DataModule_PRICECATEGORYBREAK;
