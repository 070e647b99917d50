#pragma once

#include "data/tablemodule.h"

// The promotion classes of an inventory row.
class TDataModule_PLANTINVENTORYPROMOTE : public TTableModule {
public:
    TDataModule_PLANTINVENTORYPROMOTE();
};

// The program's one instance, created at start-up.
extern TDataModule_PLANTINVENTORYPROMOTE *DataModule_PLANTINVENTORYPROMOTE;
