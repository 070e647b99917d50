#pragma once

#include "data/tablemodule.h"

// The sources of a plant (collections, purchases).
class TDataModule_PLANTSOURCE : public TTableModule {
public:
    TDataModule_PLANTSOURCE();
};

// The program's one instance, created at start-up.
extern TDataModule_PLANTSOURCE *DataModule_PLANTSOURCE;
