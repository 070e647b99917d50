#pragma once

#include "parties/partymodule.h"

// The vendors: the parties plants are bought from. The plant sources name
// their vendor by business name, from the list PopulateList fills; deleting
// a vendor leaves those names as they are.
class TDataModule_VENDOR : public TPartyModule {
public:
    TDataModule_VENDOR();

    // Every vendor's business name, empty ones included, in vndr_key order,
    // filled by PopulateList: the vendor drop-down of the plant sources.
    QStringList StringList_Vendor;
    // Opens the table, lists it and closes it again, whether or not it was
    // open before.
    void PopulateList();

    void VendorGridSetFocus() { GridSetFocus(); }

protected:
    void SettleUserFieldCopy() override;
};

// The program's one instance, created at start-up.
extern TDataModule_VENDOR *DataModule_VENDOR;
