#pragma once

#include "propagation/iplantsourcedetailwindow.h"
#include "tablemodules/fakewindow.h"

#include <optional>

namespace batchestests {

// The open batch window as the batch module sees it, showing one origin
// frame.
class FakeDetailWindow : public tablemodules::FakeWindow, public IPlantSourceDetailWindow {
public:
    using tablemodules::FakeWindow::FakeWindow;

    QString FrameShown() const override { return frame; }
    void EnableGraduate(bool enabled) override { graduate = enabled; }
    void FollowCurrentBatch() override { ++follows; }

    QString frame;
    std::optional<bool> graduate;
    int follows = 0;
};

} // namespace batchestests
