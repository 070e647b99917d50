#pragma once

#include "data/tablemodule.h"

class IPartyWindow;
class TPartyAddressModule;
class TUserFieldModule;

// What distinguishes customers from vendors in their table module. The
// columns are named by the prefix: <prefix>_key, <prefix>_business_name,
// <prefix>_last_name, <prefix>_first_name, <prefix>_date_entry,
// <prefix>_date_modify, <prefix>_blob, <prefix>_balance_outstanding.
struct PartyRules {
    QString table{};            // "CUSTOMER"
    QString prefix{};           // "cstmr"
    int screenCode = -1;        // the party's window
    QString counter{};          // key counter of new rows
    QString idCaption{};        // caption of the key column ("Customer Id")
    QString deleteQuestion{};
    QString navigateQuestion{};
    // The warning that replaces the reconcile window when a delete is
    // refused by a foreign key.
    QString foreignKeyWarning{};
    // The user-field and address tables, whose rows go with a deleted party
    // in briefcase mode and whose copies the party's window edits.
    QString userTable{};
    QString addressTable{};
    // The table's fields are hidden after every open (otherwise only while
    // the party's window is in front).
    bool hideFieldsAtEveryOpen = false;
};

// The shared table module of the parties, customers and vendors: three
// names (trimmed; one that is not blank is enough), notes, user-defined
// fields and three addresses (mailing, shipping, other) that the party's
// window edits in in-memory copies kept in step with the current party.
//
// After a party post the store took, the user fields and then the addresses
// are rewritten from their copies, each as one unit of work; a refused
// rewrite keeps the user's values in its copy. Deleting asks first; in
// briefcase mode the party's addresses and user fields go with it (the
// server's cascades do it when connected). A delete the server refuses by a
// foreign key shows the party's own warning and the party stays.
class TPartyModule : public TTableModule {
public:
    const PartyRules &Party() const { return m_party; }

    QString KeyField() const { return m_party.prefix + QStringLiteral("_key"); }
    QString BusinessNameField() const { return m_party.prefix + QStringLiteral("_business_name"); }
    QString LastNameField() const { return m_party.prefix + QStringLiteral("_last_name"); }
    QString FirstNameField() const { return m_party.prefix + QStringLiteral("_first_name"); }
    QString NotesField() const { return m_party.prefix + QStringLiteral("_blob"); }

    // The caption of the key column.
    const QString &IdCaption() const { return m_party.idCaption; }

    // A row is current and the dataset browses it.
    bool DataSetEvaluate() const;
    void GridSetFocus();

    // The open party window, or nullptr.
    IPartyWindow *PartyWindow() const;
    // The modules of the party's copies; nullptr when they do not exist.
    TUserFieldModule *UserFields() const;
    TPartyAddressModule *Addresses() const;
    // "Customer" + " List" and the like: the entity word is the key
    // column's caption without " Id".
    QString EntityWord() const;

protected:
    explicit TPartyModule(PartyRules rules);

    void ClientDataSetAfterOpen(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetBeforePost(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetAfterDelete(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetPostError(dataset::ClientDataSet &dataSet, core::Exception &error,
                                dataset::DataAction &action) override;

    void SettleDependentCopies(dataset::ClientDataSet &dataSet) override;
    void WriteDependentCopies(dataset::ClientDataSet &dataSet) override;
    void CancelDependentCopies(dataset::ClientDataSet &dataSet) override;
    void RefillDependentCopies(dataset::ClientDataSet &dataSet) override;
    void RefreshDependentCopies(dataset::ClientDataSet &dataSet) override;
    void KeepDependentCopiesPending(dataset::ClientDataSet &dataSet) override;
    bool HandleOwnReconcileError(dataset::ClientDataSet &dataSet, dataset::ReconcileError &error,
                                 dataset::UpdateKind kind, dataset::ReconcileAction &action) override;

    // Posts a pending row of the user-field copy (each side's member
    // publishes the operation itself).
    virtual void SettleUserFieldCopy() = 0;
    // Refuses the delete with the party's foreign-key warning.
    [[noreturn]] void RefuseDeleteForForeignKey();

private:
    PartyRules m_party;
    QVariant m_refusedDeleteKey;   // the party whose delete the server refused in the running apply
};
