#pragma once

#include "data/tablemodule.h"

// The vendors.
class TDataModule_VENDOR : public TTableModule {
public:
    TDataModule_VENDOR();
};

// The program's one instance, created at start-up.
extern TDataModule_VENDOR *DataModule_VENDOR;
