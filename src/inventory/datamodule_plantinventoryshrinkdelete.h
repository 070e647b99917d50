#pragma once

#include "data/tablemodule.h"

// The counts of deleted shrink adjustments still to be given back.
class TDataModule_PLANTINVENTORYSHRINKDELETE : public TTableModule {
public:
    TDataModule_PLANTINVENTORYSHRINKDELETE();
};

// The program's one instance, created at start-up.
extern TDataModule_PLANTINVENTORYSHRINKDELETE *DataModule_PLANTINVENTORYSHRINKDELETE;
