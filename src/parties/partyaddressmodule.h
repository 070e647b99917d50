#pragma once

#include "data/copybaseline.h"
#include "data/tablemodule.h"

class TPartyModule;

// What distinguishes the customers' addresses from the vendors'. The
// columns are named by the prefix: <prefix>_key (the party),
// <prefix>_address_id_key (the kind), <prefix>_address_1, _address_2,
// _address_city, _address_state, _address_zip, _address_country and
// _address_use.
struct PartyAddressRules {
    QString table{};          // "CUSTOMER_ADDRESS"
    QString masterTable{};    // "CUSTOMER"
    QString prefix{};         // "cstmr"
    QString proxyName{};      // "kbmMemTable_CustomerAddressProxy"
    // The party's window: while it is in front, opening the table fills the
    // copy.
    int screenCode = -1;
    // DataSetOpen opens the copy, always, before the table, and
    // DataSetClose closes the copy before the table (vendors). Otherwise the
    // table's after-open opens the copy while the window is in front, and
    // DataSetClose closes the table first (customers).
    bool copyOpenedWithModule = false;
    // The routine that moves the copy to the window's address tab, as the
    // trace names it.
    QString synchronizeName{};
};

// The shared address module of the parties: the address table, a detail of
// the party's table, and the three-row in-memory copy
// kbmMemTable_<Party>AddressProxy (proxy_id_key, the six texts,
// proxy_address_use; index "IndexField" on proxy_id_key) that the party's
// window edits, one row per address kind (AddressType).
//
// Any change in the copy puts the party into edit, so the party's navigator
// offers Post and Cancel. The party's before-post settles the copy
// (EvaluateProxyState); once the party's post was applied, its address rows
// are rewritten from the copy (UpdatePhysicalFromProxy) as one unit of work.
// Texts longer than their columns are refused, never cut.
class TPartyAddressModule : public TTableModule {
public:
    enum AddressType { Mailing = 0, Shipping = 1, Other = 2 };
    static constexpr int AddressKinds = 3;

    const PartyAddressRules &AddressRules() const { return m_address; }
    dataset::ClientDataSet &Proxy() { return m_proxy; }
    dataset::DataSource &ProxyDataSource() { return m_proxySource; }

    // The copy's fields, bound to the address frame in this order.
    static QString ProxyKindField() { return QStringLiteral("proxy_id_key"); }
    static QStringList ProxyTextFields();
    static QString ProxyUseField() { return QStringLiteral("proxy_address_use"); }
    // The table's columns of the same order.
    QString PartyKeyField() const;
    QString KindField() const;
    QStringList TextFields() const;
    QString UseField() const;

    bool DataSetOpen() override;
    void DataSetClose() override;

    // Rebuilds the copy for the party's current record: the first stored
    // row of each kind, in the table's order (rows of other kinds carried as
    // well), then an empty row for each of the kinds 0, 1 and 2 the copy
    // lacks; ends on the first row and follows the window's address tab. A
    // pending copy row is discarded.
    void PopulateProxy();
    // Replaces the party's stored address rows by the copy's rows, as one
    // unit of work: either every row reaches the store or none does. A
    // refusal leaves the stored rows as they were (server mode: rolled back
    // and the table read again; briefcase mode: memory untouched), keeps
    // the user's values in the copy and raises core::Exception. The server
    // must still hold the rows the copy was filled from, or nothing is
    // written ("changed by another user"). Does nothing unless the copy was
    // filled since the module was opened, or while the party has no
    // current record.
    void UpdatePhysicalFromProxy();
    // After a refusal: the rows read again from the server and the copy
    // filled anew from them, with only the user's own edits put back on top.
    void RefillKeepingEdits();
    // The party's post could not reach the server: the copy's edits wait
    // with it.
    void KeepPendingIfEdited() { m_writeBack.KeepPendingIfEdited(); }
    int PendingCopyWrites() const override { return m_writeBack.Pending() ? 1 : 0; }
    void WritePendingCopies() override;
    // Posts the copy when it is being edited.
    void EvaluateProxyState();
    // Moves the copy to the row of the kind.
    void NavigateRecord(int kind);
    // While the party's window exists: NavigateRecord with its address tab.
    void SyncronizeFormAddressTab();
    // A browsing party record goes into edit.
    void EvaluateState();
    // Cancels a pending row of the copy (the party was cancelled).
    void CancelProxyEdit();
    bool ProxyOpen() const { return m_proxy.isActive(); }

protected:
    explicit TPartyAddressModule(PartyAddressRules rules);
    ~TPartyAddressModule() override;

    TPartyModule *Party() const;

    void ClientDataSetAfterOpen(dataset::ClientDataSet &dataSet) override;
    void ReloadAfterRefusedUnit() override;

private:
    void OpenProxy();
    void CloseProxy();
    void ProxyAfterEdit(dataset::ClientDataSet &proxy);
    QString ProxyTraceName(const QString &event) const;
    // Appends a copy row; `source` gives its values (nullptr: empty texts,
    // use 0).
    void AppendProxyRow(int kind, const dataset::ClientDataSet *source);
    void ReplaceStoredRows();
    void RefillWith(const CopyBaseline::Edits &edits);

    PartyAddressRules m_address;
    dataset::ClientDataSet m_proxy;
    dataset::DataSource m_proxySource;
    bool m_populating = false;   // PopulateProxy is filling the copy
    bool m_filled = false;       // the copy was filled since the last open
    bool m_keepProxy = false;    // the table is read again under the rewrite: the copy stays
    CopyWriteBack m_writeBack;
};
