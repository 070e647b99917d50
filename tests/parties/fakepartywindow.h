#pragma once

#include "parties/ipartywindow.h"
#include "tablemodules/fakewindow.h"

#include <QList>

namespace partiestests {

// The open customer or vendor window as the party modules see it.
class FakePartyWindow : public tablemodules::FakeWindow, public IPartyWindow {
public:
    using tablemodules::FakeWindow::FakeWindow;

    int AddressTabIndex() const override { return tab; }
    void SelectAddressTab(int kind) override
    {
        tab = kind;
        selected << kind;
    }

    int tab = 0;
    QList<int> selected;
};

} // namespace partiestests
