#pragma once

#include "settings/userfieldmodule.h"

// The user-defined field values of a plant, shown in the plant window.
class TDataModule_PLANTUSER : public TUserFieldModule {
public:
    TDataModule_PLANTUSER();

    using TUserFieldModule::EvaluateProxyState;
    using TUserFieldModule::NonServerVersionCascadeDelete;
};

// The program's one instance, created at start-up.
extern TDataModule_PLANTUSER *DataModule_PLANTUSER;
