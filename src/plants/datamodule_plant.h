#pragma once

#include "data/tablemodule.h"

// The plants: latin name, price category and notes.
class TDataModule_PLANT : public TTableModule {
public:
    TDataModule_PLANT();
};

// The program's one instance, created at start-up.
extern TDataModule_PLANT *DataModule_PLANT;
