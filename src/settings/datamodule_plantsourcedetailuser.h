#pragma once

#include "settings/userfieldmodule.h"

// The user-defined field values of a batch, shown in the batch window. A
// value still being typed when the batch posts is settled by the
// write-back itself.
class TDataModule_PLANTSOURCEDETAILUSER : public TUserFieldModule {
public:
    TDataModule_PLANTSOURCEDETAILUSER();
};

// The program's one instance, created at start-up.
extern TDataModule_PLANTSOURCEDETAILUSER *DataModule_PLANTSOURCEDETAILUSER;
