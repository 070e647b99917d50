#pragma once

#include "data/tablemodule.h"

// The free rich-text notes (APPLICATION_NOTES), each under a unique
// identification; the note itself is HTML. The table is not one of the
// briefcase tables the data-store selection probes; in briefcase mode it
// still opens from its own file, and without that file it starts as an
// empty table that the file is written from.
//
// While the notes window is open (its window code is in front) the dataset
// shows the identification only, blank identifications are refused and a
// repeated one is named as such.
class TDataModule_APPLICATIONNOTES : public TTableModule {
public:
    TDataModule_APPLICATIONNOTES();

    dataset::FirebirdProvider &DataSetProvider_ApplicationNotes;
    dataset::ClientDataSet &ClientDataSet_ApplicationNotes;
    dataset::DataSource &DataSource_ApplicationNotes;

    static QString KeyField() { return QStringLiteral("note_key"); }
    static QString NoteField() { return QStringLiteral("note_blob"); }

    bool DataSetOpen() override;

protected:
    void ShowGridColumns(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetAfterInsert(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetAfterEdit(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetPostError(dataset::ClientDataSet &dataSet, core::Exception &error,
                                dataset::DataAction &action) override;
};

// The program's one instance; created fifth at start-up.
extern TDataModule_APPLICATIONNOTES *DataModule_APPLICATIONNOTES;
