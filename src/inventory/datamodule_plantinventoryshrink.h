#pragma once

#include "data/tablemodule.h"

// The shrink adjustments of an inventory row.
class TDataModule_PLANTINVENTORYSHRINK : public TTableModule {
public:
    TDataModule_PLANTINVENTORYSHRINK();
};

// The program's one instance, created at start-up.
extern TDataModule_PLANTINVENTORYSHRINK *DataModule_PLANTINVENTORYSHRINK;
