#pragma once

#include <QtGlobal>

// The promotion and shrinkage windows' own controls as their modules see
// them while one is open (the window registered with the module as its
// IEntityWindow also implements this).
class IInventoryApplyWindow {
public:
    virtual ~IInventoryApplyWindow() = default;
    virtual void EnableApply(bool enabled) = 0;
    // The footer text under a column.
    virtual void ShowFooter(const QString &fieldName, const QString &text) = 0;
    // The status frame's Return to Inventory box.
    virtual void RefreshReturnToInventory() {}
};
