/*
 * Drives the table of one kind of party, customer or vendor, from a rules record: column names
 * come from its prefix, and windows and sibling modules are looked up when needed instead of being
 * held. The handlers trim and check the names before a post, label the fields after an open and
 * turn a delete refused by a foreign key into the party's own warning. The hooks on dependent
 * copies pass each stage of a party's edit on to the user-field module first and the address
 * module second, skipping whichever does not exist. A refused delete spans two handlers, which
 * share m_refusedDeleteKey.
 */
#include "parties/partymodule.h"

#include "data/datamodule_database.h"
#include "data/ientitywindow.h"
#include "data/prompt.h"
#include "data/tableregistry.h"
#include "data/traceline.h"
#include "diagnostics/traceroutine.h"
#include "parties/ipartywindow.h"
#include "parties/partiesstrings.h"
#include "parties/partyaddressmodule.h"
#include "platform/core/exception.h"
#include "settings/userfieldmodule.h"


namespace {

// Translates the party's rules into those of the base module. With the prefix "cstmr" the key
// column becomes "cstmr_key", and the same four columns serve for both sorting and the grid. The
// address and user-field tables are named as cascades, so their rows go with a deleted party in
// briefcase mode.
TableModuleRules TableRules(const PartyRules &party)
{
    const QString key = party.prefix + QStringLiteral("_key");
    const QString business = party.prefix + QStringLiteral("_business_name");
    const QString last = party.prefix + QStringLiteral("_last_name");
    const QString first = party.prefix + QStringLiteral("_first_name");
    return {.table = party.table,
            .keyColumn = key,
            .sortColumns = {key, business, last, first},
            .screenCode = party.screenCode,
            .counter = party.counter,
            .gridColumns = {{.field = key, .caption = party.idCaption, .width = 10},
                            {.field = business, .caption = PartiesStrings::CaptionBusinessName(), .width = 24},
                            {.field = last, .caption = PartiesStrings::CaptionLastName(), .width = 18},
                            {.field = first, .caption = PartiesStrings::CaptionFirstName(), .width = 11}},
            .deleteQuestion = party.deleteQuestion,
            .navigateQuestion = party.navigateQuestion,
            .duplicateMessage = PartiesStrings::DuplicateName(),
            .cascades = {party.addressTable, party.userTable}};
}

} // namespace

// The base class is initialised before m_party, so TableRules reads the rules while they are still
// whole; the move empties the parameter afterwards.
TPartyModule::TPartyModule(PartyRules rules) : TTableModule(TableRules(rules)), m_party(std::move(rules))
{
    // A name longer than its column is refused, never cut.
    ClientDataSet().setRefuseLongTexts(true);
}

IPartyWindow *TPartyModule::PartyWindow() const
{
    // Gives nullptr both when no window is open and when the open one is not a party window, so
    // callers need a single test.
    return dynamic_cast<IPartyWindow *>(Window());
}

TUserFieldModule *TPartyModule::UserFields() const
{
    // Looked up anew at each call, so no pointer outlives the module. A missing module and one of
    // another type both give nullptr, which the callers test.
    return dynamic_cast<TUserFieldModule *>(TableRegistry::Find(m_party.userTable));
}

TPartyAddressModule *TPartyModule::Addresses() const
{
    return dynamic_cast<TPartyAddressModule *>(TableRegistry::Find(m_party.addressTable));
}

QString TPartyModule::EntityWord() const
{
    // Works on a copy because replace() changes the string in place. "Customer Id" gives
    // "Customer"; a caption without the suffix comes back unchanged.
    return QString(m_party.idCaption).replace(PartiesStrings::IdSuffix(), QString(), Qt::CaseInsensitive);
}

bool TPartyModule::DataSetEvaluate() const
{
    // The cast is there because the dataset is reached through a non-const accessor; the function
    // itself just reads its state.
    const dataset::ClientDataSet &rows = const_cast<TPartyModule *>(this)->ClientDataSet();
    return rows.isActive() && !rows.isEmpty() && rows.state() == dataset::dsBrowse;
}

void TPartyModule::GridSetFocus()
{
    if (Window())
        Window()->FocusGrid();
}

// ---- handlers

void TPartyModule::ClientDataSetAfterOpen(dataset::ClientDataSet &dataSet)
{
    diagnostics::TraceRoutine t(HandlerTraceName(QStringLiteral("AfterOpen")));
    // The names' captions also name them in the refusal of a text too long.
    Database().SetFieldDisplayName(dataSet, BusinessNameField(), PartiesStrings::CaptionBusinessName());
    Database().SetFieldDisplayName(dataSet, LastNameField(), PartiesStrings::CaptionLastName());
    Database().SetFieldDisplayName(dataSet, FirstNameField(), PartiesStrings::CaptionFirstName());
    const bool shown = WindowShowsTable();
    // Hiding has to come before ShowGridColumns, or the columns just shown would vanish again.
    // With hideFieldsAtEveryOpen set and the window not in front, the fields stay hidden and the
    // handler ends here.
    if (m_party.hideFieldsAtEveryOpen || shown)
        Database().SetFieldVisible(dataSet, false);
    if (!shown)
        return;
    ShowGridColumns(dataSet);
    const QString &p = m_party.prefix;
    Database().SetFieldDisplayName(dataSet, p + QStringLiteral("_date_entry"), PartiesStrings::CaptionEntryDate());
    Database().SetFieldDisplayName(dataSet, p + QStringLiteral("_date_modify"), PartiesStrings::CaptionModifyDate());
    Database().SetFieldDisplayName(dataSet, NotesField(), PartiesStrings::CaptionNotes());
    const QString balance = p + QStringLiteral("_balance_outstanding");
    Database().SetFieldDisplayName(dataSet, balance, PartiesStrings::CaptionOutstandingBalance());
    Database().FieldDisplayDecimalPlaces(dataSet, balance, 2, 0);
}

void TPartyModule::ClientDataSetBeforePost(dataset::ClientDataSet &dataSet)
{
    diagnostics::TraceRoutineAlways t(HandlerTraceName(QStringLiteral("BeforePost")));
    // Stays true until one name has text left after trimming. The loop does not stop there,
    // because the remaining names still have to be trimmed: "  ", " Lee " and "Ann" are stored as
    // "", "Lee" and "Ann" and pass.
    bool allBlank = true;
    for (const QString &name : {BusinessNameField(), LastNameField(), FirstNameField()}) {
        dataset::Field *field = dataSet.fieldByName(name);
        const QString trimmed = field->asString().trimmed();
        // Written when trimming changes something, so a null name stays null and an unchanged one
        // is not assigned again.
        if (!field->isNull() && trimmed != field->asString())
            field->setAsString(trimmed);
        allBlank = allBlank && trimmed.isEmpty();
    }
    // One name that is not blank is enough.
    if (allBlank)
        Database().BeforePostBlankError(Window(), BusinessNameField(), dataSet, PartiesStrings::CaptionAllNames());
    // The base handler runs last and therefore sees the trimmed names.
    TTableModule::ClientDataSetBeforePost(dataSet);
}

void TPartyModule::ClientDataSetAfterDelete(dataset::ClientDataSet &dataSet)
{
    // Cleared before the base handler runs, because HandleOwnReconcileError sets it while the
    // delete is applied. A key left from an earlier refusal would otherwise pass for a refusal of
    // this delete.
    m_refusedDeleteKey.clear();
    TTableModule::ClientDataSetAfterDelete(dataSet);
    if (m_refusedDeleteKey.isValid()) {
        // Back on the party the user chose, its copies filled again, before
        // the warning: a second Delete must target the same party.
        const QVariant key = m_refusedDeleteKey;
        // The key is taken into a local and the member cleared first, so nothing set off by the
        // locate, the refill or the warning finds it still set.
        m_refusedDeleteKey.clear();
        dataSet.locate(KeyField(), key);
        if (Window())
            RefillDependentCopies(dataSet);
        Prompt::Warning(m_party.foreignKeyWarning);
    }
    GridSetFocus();
}

void TPartyModule::ClientDataSetPostError(dataset::ClientDataSet &dataSet, core::Exception &error,
                                          dataset::DataAction &action)
{
    TraceLine(PartiesStrings::PostErrorLine());
    TraceLine(error.message());
    // Decided before the base handler is called: it receives the error by non-const reference and
    // may change the message or raise.
    const bool duplicate = IsDuplicateKeyError(error.message());
    TTableModule::ClientDataSetPostError(dataSet, error, action);
    if (duplicate)
        GridSetFocus();
}

bool TPartyModule::HandleOwnReconcileError(dataset::ClientDataSet &, dataset::ReconcileError &error,
                                           dataset::UpdateKind kind, dataset::ReconcileAction &action)
{
    // Anything but a delete refused for a foreign key returns false and is left to the general
    // handling.
    if (kind != dataset::UpdateKind::Delete || !error.message().contains(PartiesStrings::ForeignKeyViolation()))
        return false;
    // The party is still in the store: the list shows it again rather than
    // offering its delete to the server with every later apply. The warning
    // waits until it does (ClientDataSetAfterDelete).
    action = Connected() ? dataset::ReconcileAction::Refresh : dataset::ReconcileAction::Skip;
    // The old value is used because it identifies the row as the store knows it. When not
    // connected no refresh follows, so the warning is shown at once.
    if (Connected())
        m_refusedDeleteKey = error.oldValue(KeyField());
    else
        Prompt::Warning(m_party.foreignKeyWarning);
    return true;
}

void TPartyModule::RefuseDeleteForForeignKey()
{
    // The abort has to come last: it does not return, and the warning and focus change would be
    // lost after it.
    Prompt::Warning(m_party.foreignKeyWarning);
    GridSetFocus();
    core::Abort();
}

// ---- the copies

void TPartyModule::SettleDependentCopies(dataset::ClientDataSet &)
{
    // The copies are edited through the party's window, so without one there is no pending copy
    // row to settle before the post.
    if (!Window())
        return;
    SettleUserFieldCopy();
    if (TPartyAddressModule *addresses = Addresses())
        addresses->EvaluateProxyState();
}

void TPartyModule::WriteDependentCopies(dataset::ClientDataSet &)
{
    // Each copy is written as a unit of its own; a refused one keeps the
    // user's values in its copy.
    QList<std::function<void()>> steps;
    // The pointer is captured by value, since the variable declared in the condition is gone by
    // the time the steps run.
    if (TUserFieldModule *userFields = UserFields())
        steps << [userFields] { userFields->UpdatePhysicalFromProxy(); };
    if (TPartyAddressModule *addresses = Addresses())
        steps << [addresses] { addresses->UpdatePhysicalFromProxy(); };
    // The steps are handed over together so that a refusal of the user fields does not keep the
    // addresses from being written; the first failure is raised at the end.
    RunEachRaisingFirstFailure(steps);
}

void TPartyModule::RefreshDependentCopies(dataset::ClientDataSet &)
{
    // Unlike RefillDependentCopies, which fills the copies anew for the current party, this puts
    // the user's own edits back on top of the rows read again.
    QList<std::function<void()>> steps;
    if (TUserFieldModule *userFields = UserFields())
        steps << [userFields] { userFields->RefillKeepingEdits(); };
    if (TPartyAddressModule *addresses = Addresses())
        steps << [addresses] { addresses->RefillKeepingEdits(); };
    RunEachRaisingFirstFailure(steps);
}

void TPartyModule::KeepDependentCopiesPending(dataset::ClientDataSet &)
{
    if (TUserFieldModule *userFields = UserFields())
        userFields->KeepPendingIfEdited();
    if (TPartyAddressModule *addresses = Addresses())
        addresses->KeepPendingIfEdited();
}

void TPartyModule::CancelDependentCopies(dataset::ClientDataSet &)
{
    if (TUserFieldModule *userFields = UserFields())
        userFields->CancelProxyEdit();
    if (TPartyAddressModule *addresses = Addresses())
        addresses->CancelProxyEdit();
}

void TPartyModule::RefillDependentCopies(dataset::ClientDataSet &dataSet)
{
    // Copies that are closed belong to no window.
    if (TUserFieldModule *userFields = UserFields(); userFields && userFields->ProxyBrowsing())
        userFields->PopulateProxy();
    // The first party is being inserted: its copies are the empty ones.
    if (dataSet.isEmpty() && dataSet.state() != dataset::dsBrowse)
        return;
    // A new party starts on tab 0, the mailing address. The tab is chosen before PopulateProxy,
    // which finishes by moving the copy to the row of the window's tab; in the other order the
    // copy would follow the tab used for the previous party.
    if (dataSet.state() == dataset::dsInsert)
        if (IPartyWindow *window = PartyWindow())
            window->SelectAddressTab(0);
    if (TPartyAddressModule *addresses = Addresses(); addresses && addresses->ProxyOpen())
        addresses->PopulateProxy();
}
