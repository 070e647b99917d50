#pragma once

#include "settings/userfieldmodule.h"

// The property values of a plant, shown in the plant window. A value still
// being typed when the plant posts is settled by the write-back itself.
class TDataModule_PLANTPROPERTIES : public TUserFieldModule {
public:
    TDataModule_PLANTPROPERTIES();

    using TUserFieldModule::NonServerVersionCascadeDelete;
};

// The program's one instance, created at start-up.
extern TDataModule_PLANTPROPERTIES *DataModule_PLANTPROPERTIES;
