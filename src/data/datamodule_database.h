#pragma once

#include "data/navigatorsetting.h"
#include "data/sqlconnection.h"
#include "platform/dataset/clientdataset.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

class IFieldFocus;
class IReconcileErrorDialog;

// The program's one database connection and the services every table
// module and entity window uses. "Connected or not" decides, for every
// service, between server behaviour (apply to the server, open through the
// provider) and briefcase behaviour (merge the change log, open from the
// table's briefcase file). Widget-free: navigator and status-bar services
// return what the window applies, the blank-text check reaches the window
// through IFieldFocus and the reconcile-error window through
// IReconcileErrorDialog.
class TDataModule_Database {
public:
    TDataModule_Database();
    ~TDataModule_Database();
    TDataModule_Database(const TDataModule_Database &) = delete;
    TDataModule_Database &operator=(const TDataModule_Database &) = delete;

    TSQLConnection SQLConnection_Application;
    // Lines the data-store decision collects for the connection window.
    QStringList ConnectionMessages;

    void DataModule_DatabaseCreate();
    void DataModuleDestroy();

    // Closes the connection and rebuilds its 13 parameter lines: the
    // database (the installation's DatabaseLocation, or else DataFolder +
    // `databaseFileName` for the embedded engine) and the credentials from
    // the installation settings, which the trace dump leaves out.
    void SetConnectionParameters(const QString &databaseFileName);

    // Server: applies the pending changes (stopping at the first refusal,
    // which goes to the dataset's reconcile handler) and returns the number
    // of refusals. Briefcase: merges the change log and returns 0.
    // A change that cannot reach the server because the connection is lost
    // is no refusal: it stays in the log and a ProviderError with
    // connectionLost() set says so (DataStrings::ChangesKeptPending).
    int ApplyUpdateToDataset(dataset::ClientDataSet &dataSet);
    // A fault hook: runs before each apply to the server, so that a test can
    // stop the server in the middle of a unit of work. Unset in the program.
    std::function<void(const dataset::ClientDataSet &dataSet)> BeforeServerApply;
    // The dataset holds changes an apply kept because the connection was
    // lost (not ones the server refused), until an apply empties its log.
    bool HoldsChangesKeptByOutage(const dataset::ClientDataSet &dataSet) const
    {
        return m_keptByOutage.contains(dataSet.name());
    }

    // Opens the dataset through its provider (connected; a briefcase file
    // name left from an earlier data store is forgotten) or from the
    // table's briefcase file (not connected). Errors propagate; returns true.
    bool OpenClientDataSet(dataset::ClientDataSet &dataSet, const QString &tableName);

    // ---- A lost connection to the server
    // The program stays in server mode while the connection is lost
    // (Connected() stays true); the next statement outside a unit of work
    // reconnects first. An apply or an open that finds the connection lost
    // (a server restarted since the last statement) tries once more at once.
    bool ConnectionLost() const { return SQLConnection_Application.ConnectionLost(); }
    // While lost: tries to connect again; true when the connection is no
    // longer lost. Changes kept pending are not applied by it.
    bool Reconnect();
    // Called with true when the connection is found lost and with false
    // when it is back. Returns the id RemoveConnectionWatcher takes.
    int AddConnectionWatcher(std::function<void(bool lost)> watcher);
    void RemoveConnectionWatcher(int id);

    // DataFolder + "cds" + the table name as given + ".xml".
    QString SetBriefcaseFileName(const QString &tableName) const;

    void SetFieldDisplayName(dataset::ClientDataSet &dataSet, const QString &fieldName, const QString &caption);
    void SetFieldDisplayWidth(dataset::ClientDataSet &dataSet, const QString &fieldName, int width);
    bool SetFieldVisible(dataset::ClientDataSet &dataSet, bool visible);
    // Display format "0." + n times "0" + m times "#". The format language's
    // decimal point is always '.'; fields show it as the locale's decimal
    // character.
    void FieldDisplayDecimalPlaces(dataset::ClientDataSet &dataSet, const QString &fieldName,
                                   int requiredDecimals, int optionalDecimals);
    static QString DecimalPlacesFormat(int requiredDecimals, int optionalDecimals);

    // What the window's navigator shows for the state, its dataset's row
    // count and the window's navigator mode (NavigatorSetting::For).
    NavigatorSetting CommonSetNavigatorButtons(int state, int rowCount, int mode);
    // The text the status bar's panel "Panel_Status_SecondaryText" takes
    // for the state (it is emptied first): "Database EDIT mode" and so on.
    QString CommonSetStatusMessage(int state);
    // One trace line naming the state.
    void DisplayState(int state);

    // With an open window (`window` given): moves the focus to the field's
    // control and raises "<caption> cannot be blank."; without one it
    // accepts the blank text.
    void BeforePostBlankError(IFieldFocus *window, const QString &fieldName, dataset::ClientDataSet &dataSet,
                              const QString &caption);

    // Briefcase only: deletes every row the detail dataset shows (the
    // server's triggers do this when connected).
    void NonServerVersionCascadeDelete(dataset::ClientDataSet &dataSet);

    // Reconcile handling: shows the installed reconcile-error window (none:
    // the change is skipped) and, in server mode, makes sure a refused
    // change is not left pending: a corrected change is retried, a merged
    // one applied again at once, and any other answer puts the row back to
    // what the server holds (removed when the server has no such row).
    void HandleReconcileError(dataset::ClientDataSet &dataSet, dataset::ReconcileError &error,
                              dataset::UpdateKind kind, dataset::ReconcileAction &action);
    // The handler a table module puts on its client dataset's onReconcileError.
    static void ReconcileErrorHandler(dataset::ClientDataSet &dataSet, dataset::ReconcileError &error,
                                      dataset::UpdateKind kind, dataset::ReconcileAction &action);
    // Not owned; nullptr: no window.
    void SetReconcileErrorDialog(IReconcileErrorDialog *dialog) { m_reconcileErrorDialog = dialog; }
    IReconcileErrorDialog *ReconcileErrorDialog() const { return m_reconcileErrorDialog; }

    // A unit of work that every apply inside it joins (server mode); in
    // briefcase mode these do nothing, and the callers write their files
    // only after every step succeeded.
    void BeginWork();
    void CommitWork();
    void RollbackWork();

    // A held dataset keeps its posts and deletes in its change log:
    // ApplyUpdateToDataset leaves them there and reports no refusal, so the
    // unit of work that holds it (TUnitOfWork) can apply them with its other
    // tables, or cancel them, at its end.
    void HoldApplies(const dataset::ClientDataSet &dataSet);
    void ReleaseApplies(const dataset::ClientDataSet &dataSet);
    bool AppliesHeld(const dataset::ClientDataSet &dataSet) const { return m_heldApplies.contains(&dataSet); }

    // ---- Field/value copies (datamodule_database_copies.cpp)
    // A field/value copy is an in-memory table of one master record's
    // user-defined fields: "fieldid" (required text, ApplicationGlobal
    // width dbpwUserFieldId) and "fieldvalue" (text, dbpwUserFieldValue),
    // held in fieldid order by the index "IndexField".

    // Builds the copy's structure once: only while its tag is 0, which then
    // becomes 1. Later calls keep the structure and the rows. Meant for the
    // copy's before-open handler; the widths must have been measured.
    void CreateProxyStructure(dataset::ClientDataSet &proxy);
    // Adds the row (fieldName, value) unless the copy has a row whose
    // fieldid equals fieldName without regard to letter case. `kind`
    // ("User" or "Control") names the caller's purpose and changes nothing.
    void PopulateProxyPropertiesByKey(dataset::ClientDataSet &proxy, const QString &kind, const QString &fieldName,
                                      const QString &value);
    // Rebuilds the copy for the master record that `userValues` shows (its
    // master link or filter decides which rows): first every stored row
    // whose value is not blank, the first spelling of a name winning, the
    // value kept as stored; then an empty row for every name configured in
    // APPLICATION_FIELDS under `section`, in sequence order, that the copy
    // lacks. A pending row of the copy is discarded. The copy's controls
    // stay disabled while it is rebuilt; it ends on its first row.
    void CommonPopulateProxy(dataset::ClientDataSet &proxy, dataset::ClientDataSet &userValues,
                             const QString &idColumn, const QString &valueColumn, const QString &section);

    // ---- Reporting copies (datamodule_database_copies.cpp)
    // Gives `table`, which must have no field definitions, one field per
    // field of `source` in the same order, with its name, type and required
    // flag: text fields take the source's data size (declared size + 1),
    // all others size 0; money fields keep four decimals. No indexes. The
    // table is created (and open) afterwards. A name defined twice raises.
    void CreateIdenticalkbmProxyStructure(dataset::ClientDataSet &table, dataset::ClientDataSet &source);
    // The same for a client dataset without provider or file.
    void CreateIdenticalcdsProxyStructure(dataset::ClientDataSet &target, dataset::ClientDataSet &source);
    // Closes the table, drops it with its rows and clears its field and
    // index definitions, so the next CreateIdentical... starts clean.
    void RemovekbmProxyStructure(dataset::ClientDataSet &table);
    // Appends to `table` one row per row `source` shows, from its first to
    // its last (its range, filter or master link decide which), every field
    // copied to the table's field of the same name; a source field the
    // table lacks raises "Field '<name>' not found". The source ends past
    // its last row.
    void WriteRptRecords(dataset::ClientDataSet &source, dataset::ClientDataSet &table);
    // CreateIdenticalkbmProxyStructure, open, WriteRptRecords with the
    // source's controls disabled; the source returns to the row it was on
    // and its controls are enabled again, also when the copy fails. The
    // table ends on its first row.
    void ReportProxyClone(dataset::ClientDataSet &source, dataset::ClientDataSet &table);

    bool Connected() const { return SQLConnection_Application.Connected(); }
    dataset::FirebirdConnection &Connection() { return SQLConnection_Application.Connection(); }

    void SQLConnection_ApplicationAfterConnect();
    void SQLConnection_ApplicationAfterDisconnect();

private:
    int ApplyWithMerges(dataset::ClientDataSet &dataSet);
    // Runs `step`; when it finds the connection lost (it was not lost
    // before) and no unit of work is open, runs it once more, which
    // reconnects first.
    void RetryWhenFoundLost(const std::function<void()> &step);
    void NotifyConnectionWatchers(bool lost);

    IReconcileErrorDialog *m_reconcileErrorDialog = nullptr;
    QSet<QString> m_keptByOutage;   // names of datasets, see HoldsChangesKeptByOutage
    bool m_mergePending = false;   // a refused change was merged during the running apply
    QSet<const dataset::ClientDataSet *> m_heldApplies;
    std::map<int, std::function<void(bool)>> m_connectionWatchers;
    int m_nextWatcherId = 1;
};

// The program's one instance; created second at start-up.
extern TDataModule_Database *DataModule_Database;
