#pragma once

#include <QString>

// The batch window's own controls as the batch module sees them while it is
// open (the window registered with the module as its IEntityWindow also
// implements this).
class IPlantSourceDetailWindow {
public:
    virtual ~IPlantSourceDetailWindow() = default;
    // The name of the origin frame shown ("Frame_PlantSourceDetailSeed"),
    // empty when none is.
    virtual QString FrameShown() const = 0;
    virtual void EnableGraduate(bool enabled) = 0;
    // The frame's dependent controls follow the current batch's check boxes.
    virtual void FollowCurrentBatch() = 0;
};
