#pragma once

// The open customer or vendor window as its modules see it: the address
// tabs, whose index is the address kind the copy shows.
class IPartyWindow {
public:
    virtual ~IPartyWindow() = default;
    virtual int AddressTabIndex() const = 0;
    virtual void SelectAddressTab(int kind) = 0;
};
