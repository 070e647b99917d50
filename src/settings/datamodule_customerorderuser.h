#pragma once

#include "settings/userfieldmodule.h"

// The user-defined field values of a customer order, shown in the order
// window.
class TDataModule_CUSTOMERORDERUSER : public TUserFieldModule {
public:
    TDataModule_CUSTOMERORDERUSER();

    using TUserFieldModule::EvaluateProxyState;
    using TUserFieldModule::NonServerVersionCascadeDelete;

protected:
    // No delete lines; the inserted row's keys, name and value.
    void TraceDeleteRow(dataset::ClientDataSet &) override {}
    void TraceInsertRow(dataset::ClientDataSet &table) override;
};

// The program's one instance, created at start-up.
extern TDataModule_CUSTOMERORDERUSER *DataModule_CUSTOMERORDERUSER;
