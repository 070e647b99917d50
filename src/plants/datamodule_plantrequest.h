#pragma once

#include "data/tablemodule.h"

// The plant requests of the customer orders.
class TDataModule_PLANTREQUEST : public TTableModule {
public:
    TDataModule_PLANTREQUEST();
};

// The program's one instance, created at start-up.
extern TDataModule_PLANTREQUEST *DataModule_PLANTREQUEST;
