#pragma once

#include "data/tablemodule.h"

// The vendors.
class TDataModule_VENDOR : public TTableModule {
public:
    TDataModule_VENDOR();

    // Every vendor's business name, empty ones included, in vndr_key order,
    // filled by PopulateList: the vendor drop-down of the plant sources.
    QStringList StringList_Vendor;
    // Opens the table, lists it and closes it again, whether or not it was
    // open before.
    void PopulateList();
};

// The program's one instance, created at start-up.
extern TDataModule_VENDOR *DataModule_VENDOR;
