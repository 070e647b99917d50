#pragma once

#include "data/tablemodule.h"

// The graduation classes of a batch.
class TDataModule_PLANTSOURCEDETAILGRADUATE : public TTableModule {
public:
    TDataModule_PLANTSOURCEDETAILGRADUATE();
};

// The program's one instance, created at start-up.
extern TDataModule_PLANTSOURCEDETAILGRADUATE *DataModule_PLANTSOURCEDETAILGRADUATE;
