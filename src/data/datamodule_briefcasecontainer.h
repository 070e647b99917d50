#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class TDataModule_Database;

namespace dataset {
class ClientDataSet;
}

// The routines that walk all briefcase tables: the choice of the data store
// at start-up, the probe of the briefcase files, the emptiness test of the
// server's master tables, "Generate XML", the conversion copy and the
// measurement of the column widths. The tables are reached through their
// modules in the TableRegistry, so every table module must exist before
// these run. TDataModule_Database's entry points of the same names forward
// here.
class TDataModule_BRIEFCASECONTAINER {
public:
    // `database` defaults to the program's DataModule_Database.
    explicit TDataModule_BRIEFCASECONTAINER(TDataModule_Database *database = nullptr);

    // The 38 briefcase tables in the order they are probed and generated.
    static const QStringList &BriefcaseTables();
    // The master tables of the emptiness test, in the order tested.
    static const QStringList &MasterTables();

    // Decides DataStoreMode (none, server, briefcase, conversion offered)
    // from the briefcase probe and the server, fills ConnectionMessages and
    // returns whether a data store was found. The connection stays open in
    // server mode and when the conversion is offered, closed otherwise.
    bool SetDataStoreConnection();

    // True when every briefcase file exists and opens; each failure (for a
    // file that does not open, followed by the engine's message, which
    // names the file and where it is damaged) and the counts go to
    // ConnectionMessages.
    bool LocalDataSetsAccessible();
    void EvaluateCDSIntegrity(int &attempts, int &complete, dataset::ClientDataSet &scratch, const QString &fileName);
    // True when the server's master tables are all empty.
    bool EvaluateServerContent();

    // "Generate XML": every briefcase file written from the server; without
    // a connection nothing happens.
    void LocalDataSetGenerate();
    // The conversion copy: the application fields of the briefcase go to the
    // server (no other table, no file removed).
    void LocalDataSetSaveToServer();
    // The 21 column widths of ApplicationGlobal from the open tables'
    // column definitions (server or files).
    void SetPhysicalSizeVariables();

    // The conversion offered (mode 3), asked once at the main window's first
    // activation: OK copies and gives server mode, Cancel gives briefcase
    // mode with the connection closed.
    void EvaluateConversionOffer();

    // The two server checks written to ConnectionMessages when the server
    // cannot be reached. By default: the Firebird client library can be
    // loaded; the engine runs (embedded database: in this program, so the
    // same as installed; a server name: unknown, false).
    std::function<bool()> InterBaseInstalled;
    std::function<bool()> InterBaseRunning;

private:
    TDataModule_Database &m_database;
};

// The program's one instance; created eighth at start-up.
extern TDataModule_BRIEFCASECONTAINER *DataModule_BRIEFCASECONTAINER;
