/*
 * Holds the program's one server connection and the shared routines for opening datasets, sending
 * their changes and reporting refusals. SetConnectionParameters prepares the connection; from then
 * on Connected() decides whether a dataset opens from the server or its briefcase file, and
 * whether changes are sent or merged locally. Server steps run through RetryWhenFoundLost, which
 * allows one more attempt when a loss is first noticed. A row refused during an apply comes back
 * through HandleReconcileError, which may set m_mergePending to make ApplyWithMerges send again.
 */
#include "data/datamodule_database.h"

#include "global/applicationglobal.h"
#include "data/datastrings.h"
#include "data/ifieldfocus.h"
#include "data/installationsettings.h"
#include "data/ireconcileerrordialog.h"
#include "diagnostics/datamodule_debug.h"
#include "diagnostics/debugbox.h"
#include "diagnostics/traceroutine.h"
#include "platform/core/exception.h"
#include "platform/dataset/field.h"
#include "platform/dataset/xmlpacketformat.h"

#include <memory>

TDataModule_Database *DataModule_Database = nullptr;

namespace {

// Drops the line when the debug module or its box does not exist, so routines here can trace
// during start-up and shutdown without checking first.
void AddLine(const QString &text)
{
    if (DataModule_Debug && DataModule_Debug->qdxDebugBox1)
        DataModule_Debug->qdxDebugBox1->AddLine(text);
}

// Tests for the same key texts with which SetConnectionParameters builds its credential lines, so
// the two stay in step if those texts change.
bool HoldsCredential(const QString &line)
{
    return line.contains(DataStrings::CredentialPassword()) || line.contains(DataStrings::CredentialUserName());
}

QString ActionName(dataset::ReconcileAction action)
{
    using A = dataset::ReconcileAction;
    switch (action) {
    case A::Skip: return DataStrings::ActionSkip();
    case A::Abort: return DataStrings::ActionAbort();
    case A::Merge: return DataStrings::ActionMerge();
    case A::Correct: return DataStrings::ActionCorrect();
    case A::Cancel: return DataStrings::ActionCancel();
    case A::Refresh: return DataStrings::ActionRefresh();
    }
    return QString();
}

} // namespace

TDataModule_Database::TDataModule_Database()
{
    // These handlers capture `this`, which is why DataModuleDestroy has to clear them before the
    // module goes. A loss tells the watchers true, a reconnect tells them false.
    SQLConnection_Application.AfterConnect = [this] { SQLConnection_ApplicationAfterConnect(); };
    SQLConnection_Application.AfterDisconnect = [this] { SQLConnection_ApplicationAfterDisconnect(); };
    SQLConnection_Application.AfterConnectionLost = [this] {
        AddLine(DataStrings::ServerConnectionLost());
        NotifyConnectionWatchers(true);
    };
    SQLConnection_Application.AfterReconnect = [this] {
        AddLine(DataStrings::ServerReconnected());
        NotifyConnectionWatchers(false);
    };
}

TDataModule_Database::~TDataModule_Database()
{
    DataModuleDestroy();
}

void TDataModule_Database::DataModule_DatabaseCreate()
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_Database.DataModule_DatabaseCreate"));
    ConnectionMessages.clear();
    // The briefcase files are XML data packets; the format must be known
    // before the first table opens from its file.
    const QString xml = dataset::XmlPacketFormat().name();
    // Looked up first so that running this routine again does not register the format twice.
    if (!dataset::packetformats::find(xml))
        dataset::packetformats::add(std::make_shared<dataset::XmlPacketFormat>());
}

void TDataModule_Database::DataModuleDestroy()
{
    // The connection closes with the module (its disconnect line still
    // written); afterwards no event may reach the module.
    SQLConnection_Application.Close();
    SQLConnection_Application.AfterConnect = nullptr;
    SQLConnection_Application.AfterDisconnect = nullptr;
    SQLConnection_Application.AfterConnectionLost = nullptr;
    SQLConnection_Application.AfterReconnect = nullptr;
    m_connectionWatchers.clear();
    ConnectionMessages.clear();
}

// Rewrites the parameter list and leaves the connection closed; the caller opens it.
// `databaseFileName` counts only for an embedded database, since otherwise the installation
// settings give the whole location.
void TDataModule_Database::SetConnectionParameters(const QString &databaseFileName)
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_Database.SetConnectionParameters"));
    // Closed first, so that an open connection never stands beside parameters describing another
    // database.
    SQLConnection_Application.Close();

    const InstallationSettings settings = InstallationSettings::read(ApplicationGlobal::ApplicationFolder);
    // Folder and file name are joined without a separator, so DataFolder must already end with
    // one.
    const QString database = settings.usesEmbeddedDatabase()
        ? ApplicationGlobal::DataFolder + databaseFileName
        : settings.databaseLocation();

    QStringList &params = SQLConnection_Application.Params;
    params.clear();
    // One KEY=value entry per line. The credential texts are joined directly to their values,
    // without the '=' added for the database entry, so they must bring their own separator.
    params << QStringLiteral("BLOBSIZE=32")
           << QStringLiteral("COMMITRETAIN=True")
           << QStringLiteral("SQLDIALECT=3")
           << DataStrings::ParamDatabase() + QLatin1Char('=') + database
           << QStringLiteral("DRIVERNAME=") + DataStrings::DriverName()
           << DataStrings::CredentialPassword() + settings.databasePassword()
           << DataStrings::CredentialUserName() + settings.databaseUser()
           << QStringLiteral("OPEN MODE=READ/WRITE")
           << QStringLiteral("SCHEMA CACHE SIZE=8")
           << QStringLiteral("LANGDRIVER=")
           << QStringLiteral("SQLQRYMODE=")
           << QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT")
           << QStringLiteral("SCHEMA CACHE TIME=-1");

    AddLine(QStringLiteral(" "));
    AddLine(DataStrings::ParameterRule());
    AddLine(DataStrings::DatabaseParameters());
    AddLine(QStringLiteral(" "));
    AddLine(DataStrings::DriverNameLine() + SQLConnection_Application.DriverName);
    // Credentials are withheld from the debug window by key. A new parameter that holds a secret
    // under another key must be added to HoldsCredential as well, or it is printed here.
    for (const QString &line : params)
        if (!HoldsCredential(line))
            AddLine(line);
    AddLine(DataStrings::ParameterRule());
    AddLine(QStringLiteral(" "));
}

// Returns the errors of all rounds added up, so the result may be above zero although nothing is
// left pending: one refusal, merged and then accepted, gives 1 + 0 = 1.
int TDataModule_Database::ApplyWithMerges(dataset::ClientDataSet &dataSet)
{
    // Clears a flag that an earlier apply may have left behind by ending in an exception.
    m_mergePending = false;
    int errors = dataSet.applyUpdates(0);
    // A merged change is the user's edit over the server's row, logged
    // anew; it goes to the server now rather than staying pending. A
    // refusal of it comes back to the reconcile window.
    for (int round = 0; m_mergePending && round < 16; ++round) {
        // Cleared before each round, so only a merge chosen in this round asks for another. The
        // limit of 16 ends the loop when a row is refused and merged again each time; with the
        // first apply that makes 17 at most.
        m_mergePending = false;
        errors += dataSet.applyUpdates(0);
    }
    m_mergePending = false;
    return errors;
}

// Sends the dataset's changes to the server, or makes them permanent locally when there is no
// connection. A result of 0 does not prove that anything was sent, because held and local datasets
// return it too.
int TDataModule_Database::ApplyUpdateToDataset(dataset::ClientDataSet &dataSet)
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_Database.ApplyUpdateToDataset"));
    AddLine(DataStrings::ApplyingToDataset() + dataSet.name());
    // While applies are held, the changes stay in the log for a later call.
    if (AppliesHeld(dataSet)) {
        AddLine(DataStrings::AppliesHeld());
        return 0;
    }
    if (Connected()) {
        // Called once per apply, outside the retry, so a second attempt does not run the hook
        // again.
        if (BeforeServerApply)
            BeforeServerApply(dataSet);
        int errors = 0;
        try {
            // `errors` is assigned and not added to, so a repeated attempt replaces whatever the
            // first one counted.
            RetryWhenFoundLost([&] { errors = ApplyWithMerges(dataSet); });
        } catch (const dataset::ProviderError &e) {
            if (!e.connectionLost())
                throw;
            // Never shown as saved: the log keeps the change for the next
            // apply once the server answers again.
            AddLine(DataStrings::ChangesKeptLine() + QString::number(dataSet.changeCount()));
            if (dataSet.changeCount() > 0)
                m_keptByOutage.insert(dataSet.name());
            // Replaces the message with one saying that the changes are kept, while the original
            // store text and native code travel along for the caller.
            throw dataset::ProviderError(DataStrings::ChangesKeptPending(), e.storeText(), e.nativeCode(), true);
        }
        AddLine(DataStrings::ApplyResult() + QString::number(errors));
        // The mark goes only when the log is empty. An apply that leaves some changes behind keeps
        // the dataset marked.
        if (dataSet.changeCount() == 0)
            m_keptByOutage.remove(dataSet.name());
        return errors;
    }
    // Without a server the log is folded into the data, so these edits no longer count as pending
    // changes.
    dataSet.mergeChangeLog();
    AddLine(DataStrings::ChangeLogMerged());
    return 0;
}

// The result is always true; a failed open reaches the caller as an exception. Steps 2 and 3 are
// traced only when opening from a file, so a trace showing 1, 4, 5 means the server was used.
bool TDataModule_Database::OpenClientDataSet(dataset::ClientDataSet &dataSet, const QString &tableName)
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_Database.OpenClientDataSet"));
    AddLine(DataStrings::OpenStep(1));
    AddLine(DataStrings::OpenDataSetName() + dataSet.name() + DataStrings::OpenDataSetNameEnd());
    if (!Connected()) {
        AddLine(DataStrings::OpenStep(2));
        dataSet.setFileName(SetBriefcaseFileName(tableName));
        AddLine(DataStrings::OpenStep(3));
    } else if (!dataSet.isActive()) {
        // A file name from an earlier briefcase session would shadow the
        // server: the engine opens an existing file before its provider.
        dataSet.setFileName(QString());
    }
    AddLine(DataStrings::OpenStep(4));
    if (Connected())
        RetryWhenFoundLost([&] { dataSet.open(); });
    else
        dataSet.open();
    AddLine(DataStrings::OpenStep(5));
    return true;
}

// Runs `step` once, and a second time only if the first run discovered that the connection was
// lost. A step passed in here must therefore bear being repeated from its beginning.
void TDataModule_Database::RetryWhenFoundLost(const std::function<void()> &step)
{
    // Taken before the step, because MarkLost below changes the answer. If the loss was already
    // known, the failure is nothing new and is not retried.
    const bool wasLost = ConnectionLost();
    try {
        step();
        return;
    } catch (const dataset::ProviderError &e) {
        if (!e.connectionLost())
            throw;
        // Whoever raised it, the connection is lost from now on.
        Connection().MarkLost();
        // Inside a transaction the earlier statements went down with the connection. Repeating
        // only this step would save part of the unit without the rest, so the whole unit has to
        // fail.
        if (wasLost || Connection().InTransaction())
            throw;
        AddLine(DataStrings::RetryAfterConnectionLost() + e.storeText());
    }
    try {
        step();
    } catch (const dataset::ProviderError &e) {
        // The second failure is final: a loss is recorded again and the error goes to the caller.
        if (e.connectionLost())
            Connection().MarkLost();
        throw;
    }
}

bool TDataModule_Database::Reconnect()
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_Database.Reconnect"));
    return SQLConnection_Application.Reconnect();
}

// Returns the number needed for removal. Numbers only go up and are not reused, so an outdated one
// cannot remove somebody else's watcher.
int TDataModule_Database::AddConnectionWatcher(std::function<void(bool lost)> watcher)
{
    const int id = m_nextWatcherId++;
    m_connectionWatchers.emplace(id, std::move(watcher));
    return id;
}

void TDataModule_Database::RemoveConnectionWatcher(int id)
{
    m_connectionWatchers.erase(id);
}

void TDataModule_Database::NotifyConnectionWatchers(bool lost)
{
    // A watcher may remove itself (or another) while being told.
    const auto watchers = m_connectionWatchers;
    // Walks the copy but checks the live list, so a watcher removed earlier in the same round is
    // skipped. One added during the round first hears of the next change.
    for (const auto &[id, watcher] : watchers)
        if (m_connectionWatchers.count(id) && watcher)
            watcher(lost);
}

// The briefcase probe and OpenClientDataSet both take the name from here, so the file tested is
// the file later opened. The parts are joined as they are, with no separator added.
QString TDataModule_Database::SetBriefcaseFileName(const QString &tableName) const
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_Database.SetBriefcaseFileName"));
    return ApplicationGlobal::DataFolder + DataStrings::BriefcasePrefix() + tableName
        + DataStrings::BriefcaseExtension();
}

// The field is used without a null test, so `fieldName` must be a column of the dataset; the same
// holds for the other setters that take a field name.
void TDataModule_Database::SetFieldDisplayName(dataset::ClientDataSet &dataSet, const QString &fieldName,
                                               const QString &caption)
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_Database.SetFieldDisplayName"));
    dataSet.fieldByName(fieldName)->setDisplayLabel(caption);
}

void TDataModule_Database::SetFieldDisplayWidth(dataset::ClientDataSet &dataSet, const QString &fieldName, int width)
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_Database.SetFieldDisplayWidth"));
    dataSet.fieldByName(fieldName)->setDisplayWidth(width);
}

// Sets all fields alike, so a caller wanting only some of them shown has to set those afterwards.
bool TDataModule_Database::SetFieldVisible(dataset::ClientDataSet &dataSet, bool visible)
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_Database.SetFieldVisible"));
    for (const auto &field : dataSet.fields())
        field->setVisible(visible);
    return true;
}

// Builds a pattern in which each 0 is a digit always shown and each # one shown only when needed:
// 2 and 1 give "0.00#". Negative counts are taken as 0, and 0 with 0 gives "0.".
QString TDataModule_Database::DecimalPlacesFormat(int requiredDecimals, int optionalDecimals)
{
    return QStringLiteral("0.") + QString(std::max(requiredDecimals, 0), QLatin1Char('0'))
        + QString(std::max(optionalDecimals, 0), QLatin1Char('#'));
}

void TDataModule_Database::FieldDisplayDecimalPlaces(dataset::ClientDataSet &dataSet, const QString &fieldName,
                                                     int requiredDecimals, int optionalDecimals)
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_Database.FieldDisplayDecimalPlaces"));
    dataSet.fieldByName(fieldName)->setDisplayFormat(DecimalPlacesFormat(requiredDecimals, optionalDecimals));
}

NavigatorSetting TDataModule_Database::CommonSetNavigatorButtons(int state, int rowCount, int mode)
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_Database.CommonSetNavigatorButtons"));
    return NavigatorSetting::For(state, rowCount, mode);
}

// States other than edit, insert and browse give an empty text.
QString TDataModule_Database::CommonSetStatusMessage(int state)
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_Database.CommonSetStatusMessage"));
    switch (state) {
    case dataset::dsEdit: return DataStrings::StatusEdit();
    case dataset::dsInsert: return DataStrings::StatusInsert();
    case dataset::dsBrowse: return DataStrings::StatusBrowse();
    default: return QString();
    }
}

void TDataModule_Database::DisplayState(int state)
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_Database.DisplayState"));
    // States without a name (6 to 9) write no line at all.
    const QString name = dataset::dataSetStateName(state);
    if (!name.isEmpty())
        AddLine(DataStrings::StateLine() + name);
}

// Stops a post by throwing, but only when a window is given. Without one it writes its two trace
// lines and returns, so the caller's post goes on.
void TDataModule_Database::BeforePostBlankError(IFieldFocus *window, const QString &fieldName,
                                                dataset::ClientDataSet & /*dataSet*/, const QString &caption)
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_Database.BeforePostBlankError"));
    AddLine(DataStrings::BlankErrorBegin());
    if (window) {
        // The focus moves before the throw, since nothing after the throw runs.
        window->FocusField(fieldName);
        throw core::Exception(DataStrings::CannotBeBlank().arg(caption));
    }
    AddLine(DataStrings::BlankErrorEnd());
}

// Removes every row the dataset currently presents, so it must already be limited to the rows that
// belong to the deleted master. With a connection it leaves the rows alone.
void TDataModule_Database::NonServerVersionCascadeDelete(dataset::ClientDataSet &dataSet)
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_Database.NonServerVersionCascadeDelete"));
    if (Connected())
        return;
    AddLine(DataStrings::CascadeDelete());
    dataSet.last();
    while (!dataSet.isEmpty())
        dataSet.deleteRecord();
}

void TDataModule_Database::HandleReconcileError(dataset::ClientDataSet &dataSet, dataset::ReconcileError &error,
                                                dataset::UpdateKind kind, dataset::ReconcileAction &action)
{
    using A = dataset::ReconcileAction;
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_Database.HandleReconcileError"));
    AddLine(DataStrings::ReconcileErrorLine() + error.message());
    // With no dialog set, the choice is Skip, which server mode turns into Refresh further down.
    action = m_reconcileErrorDialog ? m_reconcileErrorDialog->Execute(dataSet, error, kind) : A::Skip;
    AddLine(DataStrings::ReconcileActionLine() + ActionName(action));
    // In briefcase mode the chosen action stands as it is.
    if (!Connected())
        return;
    // A refused change left in the log would be offered to the server again
    // with every later apply of this dataset; in server mode the row shows
    // what the server holds instead. Correct is retried by the apply itself
    // and Merge by ApplyUpdateToDataset.
    if (action == A::Merge && error.hasCurrentRow() && kind != dataset::UpdateKind::Delete) {
        // Only noted here, because the apply that reported the refusal is still running;
        // ApplyWithMerges sends the merged row once that call has returned.
        m_mergePending = true;
    } else if (action != A::Correct || kind == dataset::UpdateKind::Delete) {
        // Reached by Skip, Abort, Cancel and Refresh, by a Merge that has no server row to merge
        // with, and by Merge or Correct on a delete. The trace line above still shows what was
        // chosen.
        action = A::Refresh;
        AddLine(DataStrings::ReconcileRevertedLine());
    }
}

// Goes through the global instance and uses no member of its own. If there is no instance, the
// refusal becomes an exception and is not lost.
void TDataModule_Database::ReconcileErrorHandler(dataset::ClientDataSet &dataSet, dataset::ReconcileError &error,
                                                 dataset::UpdateKind kind, dataset::ReconcileAction &action)
{
    if (!DataModule_Database)
        throw core::Exception(error.message());
    DataModule_Database->HandleReconcileError(dataSet, error, kind, action);
}

// Like CommitWork and RollbackWork, does nothing without a connection, so callers can bracket
// their work the same way in briefcase mode. A nested call already finds a transaction running and
// is not retried.
void TDataModule_Database::BeginWork()
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_Database.BeginWork"));
    // Starting the outermost unit is the first word with the server: one
    // that restarted meanwhile is reached again at once.
    if (Connected())
        RetryWhenFoundLost([this] { Connection().BeginWork(); });
}

// Not retried, unlike BeginWork: a transaction ends with its connection, so after a loss a second
// attempt would have nothing to commit.
void TDataModule_Database::CommitWork()
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_Database.CommitWork"));
    if (Connected())
        Connection().CommitWork();
}

void TDataModule_Database::RollbackWork()
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_Database.RollbackWork"));
    if (Connected())
        Connection().RollbackWork();
}

// Holds are kept by the dataset's address and are not counted: two holds on one dataset end with a
// single release. Release before the dataset is destroyed, since a new one could come to lie at
// the same address.
void TDataModule_Database::HoldApplies(const dataset::ClientDataSet &dataSet)
{
    m_heldApplies.insert(&dataSet);
}

// Sends nothing itself; changes gathered meanwhile go out with the next ApplyUpdateToDataset.
void TDataModule_Database::ReleaseApplies(const dataset::ClientDataSet &dataSet)
{
    m_heldApplies.remove(&dataSet);
}

// Writes a trace line only. Watchers are told of a loss or a reconnect, not of an ordinary connect
// or disconnect.
void TDataModule_Database::SQLConnection_ApplicationAfterConnect()
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_Database.SQLConnection_ApplicationAfterConnect"));
    AddLine(DataStrings::ServerConnected());
}

void TDataModule_Database::SQLConnection_ApplicationAfterDisconnect()
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_Database.SQLConnection_ApplicationAfterDisconnect"));
    AddLine(DataStrings::ServerDisconnected());
}
