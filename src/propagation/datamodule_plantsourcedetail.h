#pragma once

#include "data/tablemodule.h"

// The batches of a plant source.
class TDataModule_PLANTSOURCEDETAIL : public TTableModule {
public:
    TDataModule_PLANTSOURCEDETAIL();

    // Batches were started from the source (plant_key, plant_src_key): the
    // source module asks before deleting it. Read from every stored row,
    // whichever source is current; the dataset is opened for the look-up
    // when it is closed and closed again afterwards.
    bool CheckForDependants(int plantKey, int sourceKey);
};

// The program's one instance, created at start-up.
extern TDataModule_PLANTSOURCEDETAIL *DataModule_PLANTSOURCEDETAIL;
