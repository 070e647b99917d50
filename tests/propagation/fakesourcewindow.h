#pragma once

#include "propagation/iplantsourcewindow.h"
#include "tablemodules/fakewindow.h"

#include <optional>

namespace propagationtests {

// The open plant source window as the source module sees it.
class FakeSourceWindow : public tablemodules::FakeWindow, public IPlantSourceWindow {
public:
    using tablemodules::FakeWindow::FakeWindow;

    void EnableDetail(bool enabled) override { detail = enabled; }

    std::optional<bool> detail;
};

} // namespace propagationtests
