#pragma once

#include "data/tablemodule.h"

// The free rich-text notes (APPLICATION_NOTES), each under a unique
// identification. The table is not one of the briefcase tables the
// data-store selection probes; in briefcase mode it still opens from its own
// file, and without that file it starts as an empty table that the file is
// written from.
class TDataModule_APPLICATIONNOTES : public TTableModule {
public:
    TDataModule_APPLICATIONNOTES();

    bool DataSetOpen() override;
};

// The program's one instance; created fifth at start-up.
extern TDataModule_APPLICATIONNOTES *DataModule_APPLICATIONNOTES;
