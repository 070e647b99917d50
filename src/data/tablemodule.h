#pragma once

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasource.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

class IEntityWindow;
class TDataModule_Database;

namespace dataset {
class FirebirdProvider;
}

// A grid column the entity window shows: caption, display width in
// characters (0 keeps the field's) and, for numbers, the decimals shown
// (requiredDecimals < 0: no number format).
struct GridColumn {
    QString field{};
    QString caption{};
    int width = 0;
    int requiredDecimals = -1;
    int optionalDecimals = 0;
};

// A text that may not be blank, with the caption the message names.
struct RequiredText {
    QString field{};
    QString caption{};
};

// What distinguishes one table module from another. Everything not named
// here follows the common contract of TTableModule; a module whose rules
// need code overrides the hooks instead.
struct TableModuleRules {
    // The table in capitals ("VENDOR_ADDRESS"). The class name
    // ("TDataModule_VENDORADDRESS") and the component names
    // ("ClientDataSet_VendorAddress") follow from it.
    QString table{};

    // The key column: the one the key counter fills on insert and whose
    // sort pair is unique. keyFields: the fields of that pair when more than
    // the column (a detail's "plant_key;plant_src_key"); empty: the column.
    QString keyColumn{};
    QString keyFields{};
    // Columns the list grid sorts by, each with an ascending and a
    // descending index "X1"/"X-1" + the column in capitals. When the key
    // column is among them, its ascending index is the initial one.
    // sortLeadingFields stand in front of every other sort column (the
    // master's key of a detail, so sorting stays within the master's rows).
    QStringList sortColumns{};
    QString sortLeadingFields{};
    // The index selected at open when it is not the key's sort pair.
    QString initialIndex{};

    // The code of the entity's window (ApplicationGlobal); -1: no window.
    int screenCode = -1;
    // The key counter of new rows; empty: the table takes no counter key.
    QString counter{};
    QVector<GridColumn> gridColumns{};
    QVector<RequiredText> requiredTexts{};

    // Questions of the entity (OK and Cancel); empty: none is asked.
    QString deleteQuestion{};     // "Delete Vendor?"
    QString navigateQuestion{};   // "Do you want to navigate to another vendor without posting?"
    // Replaces the text of a duplicate-key refusal; empty: the text stays.
    QString duplicateMessage{};

    // A detail shows only its master's current rows: the master's table
    // (its module must exist first) and the link fields.
    QString masterTable{};
    QString masterFields{};
    // Detail tables whose rows go with a deleted row in briefcase mode (the
    // server's foreign keys do it when connected).
    QStringList cascades{};

    // Framework tables (counters, application fields, system use, notes):
    // "Key violation" is recognised as written, blank texts raise whether or
    // not a window is open, and editing focuses keyTextField instead of the
    // grid.
    bool framework = false;
    QString keyTextField{};
};

// The common contract of every table module: a provider over the program's
// connection with the command "select * from <table>", the client dataset
// that holds the rows and carries the handlers, its data source, the flags
// of the window protocol, and the operations windows and other modules use.
// Handlers are virtual so a module can add to them; the hooks at the end
// carry the rules the common contract leaves to each entity.
//
// The module registers in the TableRegistry for its lifetime. It holds no
// widget: an open window is reached through IEntityWindow and questions
// through the installed Prompt.
class TTableModule {
public:
    // `database` defaults to the program's DataModule_Database, which must
    // exist.
    explicit TTableModule(TableModuleRules rules, TDataModule_Database *database = nullptr);
    virtual ~TTableModule();
    TTableModule(const TTableModule &) = delete;
    TTableModule &operator=(const TTableModule &) = delete;

    const QString &TableName() const { return m_rules.table; }
    const QString &ClassName() const { return m_className; }
    // The mixed-case component suffix ("VendorAddress").
    const QString &ComponentName() const { return m_componentName; }
    const TableModuleRules &Rules() const { return m_rules; }
    TDataModule_Database &Database() const { return *m_database; }
    // The program's connection is open (server mode).
    bool Connected() const;

    // The SQL dataset's command text lives in the provider.
    dataset::FirebirdProvider &DataSetProvider() { return *m_provider; }
    dataset::ClientDataSet &ClientDataSet() { return m_clientDataSet; }
    dataset::DataSource &DataSource() { return m_dataSource; }

    // Clears closing, opens from the server or the briefcase file with the
    // initial index selected; errors propagate.
    virtual bool DataSetOpen();
    // Sets closing (so the close is not shown) and closes an open dataset;
    // a briefcase dataset with changes writes its file.
    virtual void DataSetClose();
    // Open, write the whole table to its briefcase file, close.
    virtual void DataSetSaveLocal();
    QString GetXMLTableName() const;
    // While the window is open: navigator buttons, status text, search boxes.
    virtual void SetCommonSettings(dataset::ClientDataSet &dataSet);
    // True when the window may close; an unposted record is discarded only
    // when the user confirms.
    virtual bool EvaluateFormClose();
    void SearchActivate(int state);
    void SearchClearoutEvaluation();
    // Focus to the open window's list grid.
    void GridSetFocus();

    // "X" + direction + column in capitals.
    static QString SortIndexName(const QString &column, int direction);
    // Selects the column's index for the direction unless it is current.
    void SelectSortIndex(const QString &column, int direction);

    // The window showing this module's data while it is open; nullptr when
    // none is.
    void SetWindow(IEntityWindow *window) { m_window = window; }
    IEntityWindow *Window() const { return m_window; }

    // Deletes, in briefcase mode, the rows this detail shows for its
    // master's current row (opening the dataset for it when closed).
    void CascadeDeleteForMaster();

    // Refusals of the last apply of a post or delete.
    int LastApplyErrors() const { return m_lastApplyErrors; }

    // The changes this module holds for the server and has not got there
    // yet (by default its change log), and the apply that tries again. A
    // module whose save spans several tables keeps its own.
    virtual int PendingChangeCount();
    virtual void ApplyPendingChanges();
    // Some of them wait because the connection was lost, not because the
    // server refused them.
    virtual bool KeptByOutage();

    // A detail: its master link fields and their values on the master's
    // current record (both empty without a master).
    QStringList MasterFieldNames() const;
    QVariantList MasterKeyValues() const;
    // Runs `redo` with the master positioned on the record whose link
    // values are `masterKey`, then returns the master to the record it was
    // on. Does nothing while the master is being edited or has no such
    // record; returns whether `redo` ran.
    bool RunOnMasterRecord(const QVariantList &masterKey, const std::function<void()> &redo);

    // Copy write-backs kept because the server could not be reached; they
    // count as changes not saved (PendingChanges), and WritePendingCopies
    // writes them once it answers again, each on its own master record.
    virtual int PendingCopyWrites() const { return 0; }
    virtual void WritePendingCopies() {}

    // The window protocol's flags.
    bool Closing = false;                // the next state change is the close's: not shown
    bool NavigatorAction = false;        // the window's navigator is acting
    bool ClosingWithoutPosting = false;  // EvaluateFormClose is discarding the record
    bool WasEditing = false;             // the dataset was in edit when the cancel began

protected:
    // Handlers, each traced as <class>.ClientDataSet_<Name><Event>.
    virtual void ClientDataSetAfterOpen(dataset::ClientDataSet &dataSet);
    virtual void ClientDataSetAfterInsert(dataset::ClientDataSet &dataSet);
    virtual void ClientDataSetAfterEdit(dataset::ClientDataSet &dataSet);
    virtual void ClientDataSetBeforePost(dataset::ClientDataSet &dataSet);
    virtual void ClientDataSetAfterPost(dataset::ClientDataSet &dataSet);
    virtual void ClientDataSetBeforeDelete(dataset::ClientDataSet &dataSet);
    virtual void ClientDataSetAfterDelete(dataset::ClientDataSet &dataSet);
    virtual void ClientDataSetBeforeCancel(dataset::ClientDataSet &dataSet);
    virtual void ClientDataSetAfterCancel(dataset::ClientDataSet &dataSet);
    virtual void ClientDataSetBeforeScroll(dataset::ClientDataSet &dataSet);
    virtual void ClientDataSetAfterScroll(dataset::ClientDataSet &dataSet);
    virtual void ClientDataSetPostError(dataset::ClientDataSet &dataSet, core::Exception &error,
                                        dataset::DataAction &action);
    virtual void ClientDataSetReconcileError(dataset::ClientDataSet &dataSet, dataset::ReconcileError &error,
                                             dataset::UpdateKind kind, dataset::ReconcileAction &action);
    virtual void DataSourceStateChange(dataset::DataSource &source);

    // Hooks for the entity's own rules.
    // The window shows this table now (after-open captions): by default the
    // window code in front is the entity's.
    virtual bool WindowShowsTable() const;
    virtual void ShowGridColumns(dataset::ClientDataSet &dataSet);
    // The counter name of a new row's key.
    virtual QString CounterName(dataset::ClientDataSet &dataSet) const;
    // Before the delete question (a master that has dependants refuses here).
    virtual void CheckBeforeDelete(dataset::ClientDataSet &) {}
    // End of before post: settle pending copies of dependent rows.
    virtual void SettleDependentCopies(dataset::ClientDataSet &) {}
    // After a post that the store took: write the dependent copies back.
    virtual void WriteDependentCopies(dataset::ClientDataSet &) {}
    // After cancel and scroll: drop or refill the dependent copies.
    virtual void CancelDependentCopies(dataset::ClientDataSet &) {}
    virtual void RefillDependentCopies(dataset::ClientDataSet &) {}
    // After a post the server refused (the row now shows what the server
    // holds): the dependent copies read again from the server, keeping
    // only the user's own edits, so a later post writes no stale value.
    virtual void RefreshDependentCopies(dataset::ClientDataSet &) {}
    // After a post the server could not be reached for: the dependent
    // copies' edits are kept pending with it.
    virtual void KeepDependentCopiesPending(dataset::ClientDataSet &) {}
    // The text replacing a duplicate-key refusal.
    virtual QString DuplicateKeyMessage(dataset::ClientDataSet &dataSet) const;
    // True when the entity answered the refusal itself (its own warning).
    virtual bool HandleOwnReconcileError(dataset::ClientDataSet &, dataset::ReconcileError &, dataset::UpdateKind,
                                         dataset::ReconcileAction &)
    {
        return false;
    }

    // "<class>.<routine>" for the trace.
    QString TraceName(const QString &routine) const;
    // "<class>.ClientDataSet_<Name><event>".
    QString HandlerTraceName(const QString &event) const;
    bool IsDuplicateKeyError(const QString &text) const;
    // Trims each required text, writes it back and refuses a blank one.
    void CheckRequiredTexts(dataset::ClientDataSet &dataSet);

    // Writes rows of this module's dataset as one unit of work: `writeRows`
    // deletes, inserts and posts rows, which stay in the change log (the
    // handlers apply nothing meanwhile); then every change is applied
    // together inside one unit of work, so the store takes all of them or
    // none. Earlier briefcase changes are merged first, so that the log
    // holds only the unit's. On any failure (a post refused in memory, a
    // refusal of the server) the pending edit is cancelled, the unit rolled
    // back, the change log undone and, in server mode, the rows read again
    // (ReloadAfterRefusedUnit); the failure is raised again, a refusal with
    // the server's text. The reconcile window is not shown: no answer could
    // save part of the unit.
    void WriteRowsAsOneUnit(const std::function<void()> &writeRows);
    // The same over the datasets of several modules of one database, applied
    // in the order given (masters before their details): the store takes
    // the rows of every one of them or of none. The change log `pending`
    // holds already (a master's post under way) belongs to the unit too:
    // it is applied with the rest, or undone with it.
    static void WriteRowsAsOneUnit(const QList<TTableModule *> &modules, const std::function<void()> &writeRows,
                                   const TTableModule *pending = nullptr);
    // Runs every step, also after one failed; then raises the first
    // failure. For dependent copies written each as a unit of its own: a
    // refused one does not keep the others from being written.
    static void RunEachRaisingFirstFailure(const QList<std::function<void()>> &steps);
    // Server mode, after a refused unit: the dataset as the server holds it
    // (by default closed and opened again).
    virtual void ReloadAfterRefusedUnit();

    bool WritingUnit() const { return m_writingUnit; }
    // A unit cut off by a lost connection could not read the server's rows
    // again: the dataset stays open as it was, and is read again before it
    // takes part in the next unit (or by the module itself, for the change
    // log it holds then).
    bool StaleAfterLostUnit() const { return m_staleAfterLostUnit; }
    void ReloadStaleRows();

    // Opens the rows of one key value: with the connection, the bound
    // `serverSelect` (the value as its one parameter) or, for an empty value,
    // "select * from <table>"; without it, the briefcase file filtered on
    // `column` = value and ordered by `indexFields`. Either way any setting
    // of the other mode is removed first. Errors propagate.
    void OpenKeyed(const QString &column, const QString &value, const QString &serverSelect,
                   const QString &indexFields, const QString &commandTraceLine);

    IEntityWindow *m_window = nullptr;
    bool m_cascading = false;   // deleting rows for a master: no question
    int m_lastApplyErrors = 0;

private:
    bool m_writingUnit = false;  // WriteRowsAsOneUnit: the rows are applied together at its end
    QString m_unitRefusal;       // the first refusal of that apply
    bool m_staleAfterLostUnit = false;
protected:

private:
    void AddSortIndexes();
    void LinkToMaster();
    QString InitialIndex() const;

    TableModuleRules m_rules;
    QString m_className;
    QString m_componentName;
    TDataModule_Database *m_database;
    std::unique_ptr<dataset::FirebirdProvider> m_provider;
    dataset::ClientDataSet m_clientDataSet;
    dataset::DataSource m_dataSource;
};
