#pragma once

#include "data/tablemodule.h"

// The common names of a plant.
class TDataModule_PLANTALIAS : public TTableModule {
public:
    TDataModule_PLANTALIAS();
};

// The program's one instance, created at start-up.
extern TDataModule_PLANTALIAS *DataModule_PLANTALIAS;
