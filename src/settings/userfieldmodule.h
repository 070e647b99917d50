#pragma once

#include "data/copybaseline.h"
#include "data/tablemodule.h"

#include <QString>
#include <memory>

// What distinguishes one member of the user-defined-field family. Table
// rows are (master key columns, name column, value column); one row per
// master record and name.
struct UserFieldRules {
    QString table{};          // "CUSTOMER_USER"
    // The master's table (its module must exist first) and the link fields:
    // the table shows only the rows of the master's current record, and a
    // new row takes the master's key values.
    QString masterTable{};    // "CUSTOMER"
    QString masterFields{};   // "cstmr_key"
    QString nameColumn{};     // "cstmr_user_id_key"
    QString valueColumn{};    // "cstmr_user_value_key"
    // The APPLICATION_FIELDS section holding the configured names.
    QString section{};        // "UserCustomer"
    // The window whose opening of the table fills the copy.
    int screenCode = -1;
    // The table's order: the primary index of that name on indexFields, or,
    // without a name, the ad hoc index on indexFields.
    QString primaryIndexName{};
    QString indexFields{};
    // Display widths in characters of the copy's "Field" and "Value" columns.
    int nameWidth = 0;
    int valueWidth = 0;
    // The write-back appends its rows instead of inserting them.
    bool appendRows = false;
    // DataSetClose cancels a pending edit or insert of the copy and of the
    // table before it closes them.
    bool cancelPendingOnClose = false;
    // The member fills a reporting copy kbmMemTable_<Name>Rpt.
    bool reportingCopy = false;
    // Stored for a value left empty (a check box never ticked: "0");
    // empty: stored as it is.
    QString emptyValue{};
};

// The shared base of the nine user-defined-field modules. Each holds its
// table (filtered to the master's current record) and a field/value copy,
// kbmMemTable_<Name>Proxy with DataSource_<Name>Proxy, that the master's
// window shows in a grid: "fieldid" (required) and "fieldvalue", in name
// order.
//
// How a master module uses its member (the hooks of TTableModule):
//   before post, SettleDependentCopies, while the master's window exists:
//       member.EvaluateProxyState();          (members that offer it)
//   after post, WriteDependentCopies (called only when the apply of the
//   master's post returned no error):
//       member.UpdatePhysicalFromProxy();
//   after cancel, CancelDependentCopies:     member.CancelProxyEdit();
//   after cancel and after scroll, RefillDependentCopies, while the
//   master's window exists:
//       if (member.ProxyBrowsing()) member.PopulateProxy();
//   before the master is deleted in briefcase mode: the master's cascade
//   list names the member's table (or calls NonServerVersionCascadeDelete
//   of the members that offer it).
// The window that shows the master opens the member with DataSetOpen after
// the master, and closes it with DataSetClose before the master.
class TUserFieldModule : public TTableModule {
public:
    explicit TUserFieldModule(UserFieldRules rules, TDataModule_Database *database = nullptr);
    ~TUserFieldModule() override;

    const UserFieldRules &UserRules() const { return m_userRules; }
    // kbmMemTable_<Name>Proxy and DataSource_<Name>Proxy.
    dataset::ClientDataSet &Proxy() { return m_proxy; }
    dataset::DataSource &ProxyDataSource() { return m_proxySource; }

    // Opens the copy (its structure is built at its first open, from the
    // measured widths), then the table; returns the table's open result.
    bool DataSetOpen() override;
    // Closes the copy, then the table.
    void DataSetClose() override;

    // Rebuilds the copy for the master's current record: its stored rows
    // with a non-blank value (first spelling of a name wins), then an empty
    // row for every configured name the copy lacks; ends on the first row.
    // Opens the copy when it is closed; a pending copy row is discarded.
    void PopulateProxy();
    // Replaces the stored rows of the master's current record by the copy's
    // rows as one unit of work: a pending copy row is settled first (a
    // changed row posted, an unchanged new row dropped); a copy the user
    // left as it was read writes nothing; otherwise every stored row of the
    // record is deleted and every copy row that holds a value or had a row
    // inserted, and the store takes all of it or none. The server must
    // still hold the rows this replaces as the copy was filled from them,
    // or nothing is written ("changed by another user"). When a row
    // is refused (a duplicate name, a refusal of the server) the stored rows
    // stay as they were (server mode: rolled back and the table re-read;
    // briefcase mode: memory untouched, so the file written at close is the
    // old one), the copy keeps the user's rows for another try, and
    // core::Exception reports why with the refusal's text (the reconcile
    // window is not shown: no answer could save part of the unit). Does
    // nothing while the copy is closed or the master has no current record.
    void UpdatePhysicalFromProxy();
    // Inside a larger unit, UpdatePhysicalFromProxy leaves the copy's rows
    // as read until the unit's owner, once the unit is committed, says so.
    void CopyWritten();
    // After a refusal: the table read again from the server and the copy
    // filled anew from it, with only the user's own edits put back on top.
    void RefillKeepingEdits();
    // The master's post could not reach the server: the copy's edits wait
    // with it.
    void KeepPendingIfEdited() { m_writeBack.KeepPendingIfEdited(); }
    int PendingCopyWrites() const override { return m_writeBack.Pending() ? 1 : 0; }
    void WritePendingCopies() override;
    // Cancels a pending row of the copy (the master was cancelled).
    void CancelProxyEdit();
    // The copy is open and holds no pending row.
    bool ProxyBrowsing() const;

protected:
    // ---- operations that not every member offers; members publish theirs
    // with `using`.
    // Settles a pending copy row before the master posts: posts it.
    virtual void EvaluateProxyState();
    // The copy's row is being edited: a browsing master goes into edit, so
    // the master record becomes pending.
    void EvaluateState();
    // Briefcase mode only: deletes the rows of the master's current record
    // (the server's foreign keys do it when connected).
    void NonServerVersionCascadeDelete();
    // kbmMemTable_<Name>Rpt: every row the table shows, with the table's
    // structure; the table keeps its position and is opened for it (and
    // closed again) when it was closed; the field/value copy is left alone.
    // EmptyReportingProxy drops the rows and the structure after the
    // report.
    void PopulateReportingProxy();
    void EmptyReportingProxy();
    dataset::ClientDataSet &ReportingProxy();
    dataset::DataSource &ReportingProxyDataSource();

    // ---- hooks of the members
    // Trace lines of the write-back for the row about to be deleted and the
    // row about to be posted.
    virtual void TraceDeleteRow(dataset::ClientDataSet &table);
    virtual void TraceInsertRow(dataset::ClientDataSet &table);
    // The copy's after-edit and after-insert (not while it is being filled).
    virtual void ProxyAfterEdit() { EvaluateState(); }
    virtual void ProxyAfterInsert() {}

    // The copy alone and the table alone. OpenTable fills the copy when the
    // member's window code is in front; OpenTableOnly never touches it.
    void OpenProxy();
    void CloseProxy();
    bool OpenTable();
    bool OpenTableOnly();
    void CloseTable();
    // The master is open on a record the table's rows can belong to.
    bool MasterHasRecord() const;
    QString StoredName(dataset::ClientDataSet &table) const;
    QString StoredValue(dataset::ClientDataSet &table) const;

    void ClientDataSetAfterOpen(dataset::ClientDataSet &dataSet) override;
    void ReloadAfterRefusedUnit() override;

private:
    // Cancels a pending edit or insert of the copy and of the table.
    void CancelPending();
    void ProxyBeforeOpen(dataset::ClientDataSet &proxy);
    void ProxyAfterOpen(dataset::ClientDataSet &proxy);
    QString ProxyTraceName(const QString &event) const;
    // The deletes and inserts of the write-back, applied as one unit.
    void ReplaceStoredRows(dataset::ClientDataSet &table);
    void RefillWith(const CopyBaseline::Edits &edits);

    UserFieldRules m_userRules;
    dataset::ClientDataSet m_proxy;
    CopyWriteBack m_writeBack;
    dataset::DataSource m_proxySource;
    std::unique_ptr<dataset::ClientDataSet> m_reportProxy;
    std::unique_ptr<dataset::DataSource> m_reportSource;
    bool m_populating = false;    // the copy is being filled: its insert events are not the user's
    bool m_keepProxy = false;     // the table is (re)opened under the write-back: the copy stays
};
