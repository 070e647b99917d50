#pragma once

#include "data/tablemodule.h"

// The nursery's own business profile.
class TDataModule_BUSINESS : public TTableModule {
public:
    TDataModule_BUSINESS();
};

// The program's one instance, created at start-up.
extern TDataModule_BUSINESS *DataModule_BUSINESS;
