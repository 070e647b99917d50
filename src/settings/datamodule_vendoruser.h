#pragma once

#include "settings/userfieldmodule.h"

// The user-defined field values of a vendor, shown in the vendor window.
class TDataModule_VENDORUSER : public TUserFieldModule {
public:
    TDataModule_VENDORUSER();

    using TUserFieldModule::EvaluateProxyState;
};

// The program's one instance, created at start-up.
extern TDataModule_VENDORUSER *DataModule_VENDORUSER;
