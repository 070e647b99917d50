#pragma once

#include "settings/userfieldmodule.h"

// The user-defined field values of a plant source, shown in the plant
// source window.
class TDataModule_PLANTSOURCEUSER : public TUserFieldModule {
public:
    TDataModule_PLANTSOURCEUSER();

    using TUserFieldModule::EvaluateProxyState;
};

// The program's one instance, created at start-up.
extern TDataModule_PLANTSOURCEUSER *DataModule_PLANTSOURCEUSER;
