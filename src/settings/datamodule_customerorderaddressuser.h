#pragma once

#include "settings/userfieldmodule.h"

#include <functional>

// The user-defined field values of an order's alternate shipping address.
// Their master is the order (not the order address); the alternate
// shipping window writes them back with its Apply button.
class TDataModule_CUSTOMERORDERADDRESSUSER : public TUserFieldModule {
public:
    TDataModule_CUSTOMERORDERADDRESSUSER();

    using TUserFieldModule::EvaluateProxyState;

    // Set by the alternate shipping window while it exists: enables its
    // Apply button (BitBtn_Apply). Called when the user edits or adds a
    // copy row.
    std::function<void()> EnableApplyButton;

protected:
    // Editing a value makes the window's changes applicable; the order
    // itself is left as it is.
    void ProxyAfterEdit() override { ApplyAvailable(); }
    void ProxyAfterInsert() override { ApplyAvailable(); }
    // No trace lines.
    void TraceDeleteRow(dataset::ClientDataSet &) override {}
    void TraceInsertRow(dataset::ClientDataSet &) override {}

private:
    void ApplyAvailable();
};

// The program's one instance, created at start-up.
extern TDataModule_CUSTOMERORDERADDRESSUSER *DataModule_CUSTOMERORDERADDRESSUSER;
