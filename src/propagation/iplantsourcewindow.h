#pragma once

// The plant source window's own controls as the source module sees them
// while it is open (the window registered with the module as its
// IEntityWindow also implements this).
class IPlantSourceWindow {
public:
    virtual ~IPlantSourceWindow() = default;
    virtual void EnableDetail(bool enabled) = 0;
};
