#pragma once

// The inventory window's own controls as the inventory module sees them
// while it is open (the window registered with the module as its
// IEntityWindow also implements this).
class IInventoryWindow {
public:
    virtual ~IInventoryWindow() = default;
    // Promote and Shrink may act on the current row (they still stay
    // disabled while the detail is collapsed).
    virtual void EnableInventoryButtons(bool enabled) = 0;
    virtual bool DetailExpanded() const = 0;
    virtual void ExpandDetail() = 0;
};
