#pragma once

#include "plants/iplantwindow.h"
#include "tablemodules/fakewindow.h"

#include <optional>

namespace plantstests {

// The open plant window as the plant and common-name modules see it.
class FakePlantWindow : public tablemodules::FakeWindow, public IPlantWindow {
public:
    using tablemodules::FakeWindow::FakeWindow;

    void EnablePlantButtons(bool s, bool i, bool p) override
    {
        source = s;
        inventory = i;
        price = p;
    }
    void ShowPlantCaption(const QString &text) override { caption = text; }
    void EnableCommonNameDelete(bool enabled) override { aliasDelete = enabled; }

    std::optional<bool> source, inventory, price, aliasDelete;
    QString caption;
};

} // namespace plantstests
