#pragma once

#include <QString>

// The plant window's own controls as the plant and common-name modules see
// them while it is open (the window registered with the plant module as its
// IEntityWindow also implements this).
class IPlantWindow {
public:
    virtual ~IPlantWindow() = default;
    // Source, Inventory and Price.
    virtual void EnablePlantButtons(bool source, bool inventory, bool price) = 0;
    virtual void ShowPlantCaption(const QString &caption) = 0;
    // The common-name Delete button.
    virtual void EnableCommonNameDelete(bool enabled) = 0;
};
