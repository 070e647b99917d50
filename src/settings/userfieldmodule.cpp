/*
 * Shows the name/value rows of a master record as an editable in-memory copy and writes that copy
 * back to the table. Opening the table in its window fills the copy; the user edits the copy;
 * UpdatePhysicalFromProxy then replaces the master's stored rows with it. m_writeBack tracks what
 * was read and what has been written, so that edits can survive a re-read. Two flags steer the
 * events: m_populating silences the edit handlers while code fills the copy, and m_keepProxy stops
 * a table opening from refilling it.
 */
#include "settings/userfieldmodule.h"

#include "global/applicationglobal.h"
#include "data/datamodule_database.h"
#include "data/tableregistry.h"
#include "data/traceline.h"
#include "diagnostics/traceroutine.h"
#include "platform/core/exception.h"
#include "settings/settingsstrings.h"

#include <QSet>
#include <exception>

namespace {

bool Pending(const dataset::ClientDataSet &dataSet)
{
    return dataSet.state() == dataset::dsEdit || dataSet.state() == dataset::dsInsert;
}

QString FieldIdName() { return QStringLiteral("fieldid"); }
QString FieldValueName() { return QStringLiteral("fieldvalue"); }

// The name column serves as the key column, and the master settings make the table a detail of the
// current master record.
TableModuleRules TableRules(const UserFieldRules &rules)
{
    return {.table = rules.table,
            .keyColumn = rules.nameColumn,
            .screenCode = rules.screenCode,
            .masterTable = rules.masterTable,
            .masterFields = rules.masterFields};
}

// Runs `step` and keeps only the first failure, so the cleanup after an
// error never hides the error that caused it.
template <typename Step>
void Keeping(std::exception_ptr &failure, Step step)
{
    try {
        step();
    } catch (...) {
        // Later failures are dropped, so a step can be followed by cleanup steps that may fail
        // too, and the caller rethrows the one that came first.
        if (!failure)
            failure = std::current_exception();
    }
}

} // namespace

// The base is initialised first, from a copy of what it needs, and only then is `rules` moved into
// m_userRules. From there on the body must use the member.
TUserFieldModule::TUserFieldModule(UserFieldRules rules, TDataModule_Database *database)
    : TTableModule(TableRules(rules), database), m_userRules(std::move(rules)),
      m_writeBack(*this, m_proxy, {FieldIdName()})
{
    dataset::ClientDataSet &table = ClientDataSet();
    // A named index is created and selected when the rules name one; otherwise the field list
    // alone sets the order, and with neither the table keeps its default order.
    if (!m_userRules.primaryIndexName.isEmpty()) {
        table.addIndex(m_userRules.primaryIndexName, m_userRules.indexFields, dataset::ixPrimary);
        table.setIndexName(m_userRules.primaryIndexName);
    } else if (!m_userRules.indexFields.isEmpty()) {
        table.setIndexFieldNames(m_userRules.indexFields);
    }

    m_proxy.setName(QStringLiteral("kbmMemTable_") + ComponentName() + QStringLiteral("Proxy"));
    m_proxySource.setDataSet(&m_proxy);
    m_proxy.beforeOpen = [this](dataset::ClientDataSet &proxy) { ProxyBeforeOpen(proxy); };
    m_proxy.afterOpen = [this](dataset::ClientDataSet &proxy) { ProxyAfterOpen(proxy); };
    m_proxy.afterEdit = [this](dataset::ClientDataSet &) {
        diagnostics::TraceRoutine t(ProxyTraceName(QStringLiteral("AfterEdit")));
        // Rows put in by PopulateProxy and Reapply raise the same events as typing does. Without
        // this test, filling the copy would be treated as an edit by the user.
        if (!m_populating)
            ProxyAfterEdit();
    };
    m_proxy.afterInsert = [this](dataset::ClientDataSet &) {
        diagnostics::TraceRoutine t(ProxyTraceName(QStringLiteral("AfterInsert")));
        if (!m_populating)
            ProxyAfterInsert();
    };

    // The reporting pair is created together or not at all, which ReportingProxyDataSource relies
    // on.
    if (m_userRules.reportingCopy) {
        m_reportProxy = std::make_unique<dataset::ClientDataSet>(QStringLiteral("kbmMemTable_") + ComponentName()
                                                        + QStringLiteral("Rpt"));
        m_reportSource = std::make_unique<dataset::DataSource>(m_reportProxy.get());
    }
}

TUserFieldModule::~TUserFieldModule()
{
    // No handler may reach a module that is being destroyed.
    m_proxy.beforeOpen = nullptr;
    m_proxy.afterOpen = nullptr;
    m_proxy.afterEdit = nullptr;
    m_proxy.afterInsert = nullptr;
    // An exception leaving a destructor ends the program, so a failed close is swallowed.
    try {
        m_proxy.close();
        if (m_reportProxy)
            m_reportProxy->close();
    } catch (...) {
    }
}

QString TUserFieldModule::ProxyTraceName(const QString &event) const
{
    return TraceName(m_proxy.name() + event);
}

// ---------------------------------------------------------------- open and close

void TUserFieldModule::OpenProxy()
{
    if (!m_proxy.isActive())
        m_proxy.open();
}

void TUserFieldModule::CloseProxy()
{
    if (m_proxy.isActive())
        m_proxy.close();
}

bool TUserFieldModule::OpenTable()
{
    return TTableModule::DataSetOpen();
}

bool TUserFieldModule::OpenTableOnly()
{
    // ClientDataSetAfterOpen reads the flag during the open, so it must be set before and cleared
    // on both ways out. Left set, it would keep the window's copy from being filled at the next
    // opening.
    m_keepProxy = true;
    bool opened = false;
    try {
        opened = OpenTable();
    } catch (...) {
        m_keepProxy = false;
        throw;
    }
    m_keepProxy = false;
    return opened;
}

void TUserFieldModule::CloseTable()
{
    TTableModule::DataSetClose();
}

bool TUserFieldModule::DataSetOpen()
{
    // The copy is opened whether or not the window is showing; the table's AfterOpen fills it only
    // if it is.
    OpenProxy();
    return OpenTable();
}

void TUserFieldModule::DataSetClose()
{
    // Cancelling comes first, while both datasets are still open and a half-typed row can be
    // dropped rather than left to the close.
    if (m_userRules.cancelPendingOnClose)
        CancelPending();
    CloseProxy();
    CloseTable();
}

void TUserFieldModule::CancelPending()
{
    if (Pending(m_proxy))
        m_proxy.cancel();
    if (Pending(ClientDataSet()))
        ClientDataSet().cancel();
}

void TUserFieldModule::ProxyBeforeOpen(dataset::ClientDataSet &proxy)
{
    diagnostics::TraceRoutine t(ProxyTraceName(QStringLiteral("BeforeOpen")));
    // The copy has no table behind it, so its fields must be laid out before each opening.
    Database().CreateProxyStructure(proxy);
}

void TUserFieldModule::ProxyAfterOpen(dataset::ClientDataSet &proxy)
{
    diagnostics::TraceRoutine t(ProxyTraceName(QStringLiteral("AfterOpen")));
    Database().SetFieldDisplayName(proxy, FieldIdName(), SettingsStrings::CaptionField());
    Database().SetFieldDisplayWidth(proxy, FieldIdName(), m_userRules.nameWidth);
    Database().SetFieldDisplayName(proxy, FieldValueName(), SettingsStrings::CaptionValue());
    Database().SetFieldDisplayWidth(proxy, FieldValueName(), m_userRules.valueWidth);
}

void TUserFieldModule::ClientDataSetAfterOpen(dataset::ClientDataSet &dataSet)
{
    TTableModule::ClientDataSetAfterOpen(dataSet);
    // Opened for anything else (briefcase files, width measurement,
    // reports, a re-read after a failed write-back) the copy stays as it is.
    if (WindowShowsTable() && !m_keepProxy)
        PopulateProxy();
}

// ---------------------------------------------------------------- the copy

bool TUserFieldModule::MasterHasRecord() const
{
    TTableModule *master = TableRegistry::Find(m_userRules.masterTable);
    // A master that is not registered counts as having no record, so callers do nothing instead of
    // failing.
    if (!master)
        return false;
    dataset::ClientDataSet &rows = master->ClientDataSet();
    // An inactive master filters nothing: the table would show every
    // record's rows. A new, unposted master record has no key yet.
    return rows.isActive() && !rows.isEmpty() && rows.state() != dataset::dsInsert;
}

QString TUserFieldModule::StoredName(dataset::ClientDataSet &table) const
{
    return table.fieldByName(m_userRules.nameColumn)->asString();
}

QString TUserFieldModule::StoredValue(dataset::ClientDataSet &table) const
{
    return table.fieldByName(m_userRules.valueColumn)->asString();
}

void TUserFieldModule::PopulateProxy()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("PopulateProxy")));
    OpenProxy();
    // Set after OpenProxy and cleared on failure as well; left set, it would make the edit
    // handlers ignore the user's typing from then on.
    m_populating = true;
    try {
        Database().CommonPopulateProxy(m_proxy, ClientDataSet(), m_userRules.nameColumn, m_userRules.valueColumn,
                                       m_userRules.section);
        // Read straight after the fill, while the copy still holds no edits of the user.
        m_writeBack.Read();
    } catch (...) {
        m_populating = false;
        throw;
    }
    m_populating = false;
}

void TUserFieldModule::RefillKeepingEdits()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("RefillKeepingEdits")));
    if (!m_proxy.isActive())
        return;
    // The value still being typed is posted first, so that it is among the edits collected below
    // and outlives the refill.
    if (Pending(m_proxy))
        m_proxy.post();
    RefillWith(m_writeBack.Edits());
}

void TUserFieldModule::WritePendingCopies()
{
    // Two steps are handed over for the write-back to call: one refills the copy and puts given
    // edits back, the other stores it.
    m_writeBack.WritePending([this](const CopyBaseline::Edits &edits) { RefillWith(edits); },
                             [this] { UpdatePhysicalFromProxy(); });
}

void TUserFieldModule::RefillWith(const CopyBaseline::Edits &edits)
{
    // Without the server the copy stays as the user left it.
    if (!m_proxy.isActive() || Database().ConnectionLost())
        return;
    // Closing and reopening makes the table read its rows afresh. OpenTableOnly leaves the copy
    // alone, so it is filled once, by the call that follows, whichever window is in front.
    CloseTable();
    OpenTableOnly();
    PopulateProxy();
    // PopulateProxy has cleared the flag by now, and putting the edits back must be silent too.
    m_populating = true;
    try {
        m_writeBack.Reapply(edits);
    } catch (...) {
        m_populating = false;
        throw;
    }
    m_populating = false;
}

void TUserFieldModule::CancelProxyEdit()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("CancelProxyEdit")));
    if (Pending(m_proxy))
        m_proxy.cancel();
}

bool TUserFieldModule::ProxyBrowsing() const
{
    // False for a closed copy as well as for one with a pending edit.
    return m_proxy.state() == dataset::dsBrowse;
}

void TUserFieldModule::EvaluateProxyState()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("EvaluateProxyState")));
    // Keeps the value being typed, where CancelProxyEdit throws it away.
    if (Pending(m_proxy))
        m_proxy.post();
}

void TUserFieldModule::EvaluateState()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("EvaluateState")));
    TTableModule *master = TableRegistry::Find(m_userRules.masterTable);
    if (!master)
        return;
    dataset::ClientDataSet &rows = master->ClientDataSet();
    // Puts the master into edit state, so that a change to a user field alone still leads to a
    // post of the master. A master already in edit or insert is left as it is.
    if (rows.isActive() && rows.state() == dataset::dsBrowse)
        rows.edit();
}

void TUserFieldModule::NonServerVersionCascadeDelete()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("NonServerVersionCascadeDelete")));
    CascadeDeleteForMaster();
}

// ---------------------------------------------------------------- write-back

void TUserFieldModule::TraceDeleteRow(dataset::ClientDataSet &table)
{
    TraceLine(SettingsStrings::DeleteLine() + StoredName(table));
}

void TUserFieldModule::TraceInsertRow(dataset::ClientDataSet &table)
{
    TraceLine(SettingsStrings::InsertLine() + StoredName(table));
}

void TUserFieldModule::UpdatePhysicalFromProxy()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("UpdatePhysicalFromProxy")));
    // Beyond sparing useless work, this protects other records: ReplaceStoredRows empties the
    // table as it stands, and without a current master that would be every record's rows.
    if (!m_proxy.isActive() || !MasterHasRecord())
        return;
    dataset::ClientDataSet &table = ClientDataSet();

    // The copy as the user left it, before its cursor moves.
    m_proxy.updateRecord();
    // From here no exception may leave before enableControls, which is why the steps run inside
    // Keeping.
    m_proxy.disableControls();
    // Inside a larger unit (an order's save) the rows count as written
    // only once that unit is committed (CopyWritten).
    const bool ownUnit = !WritingUnit();
    std::exception_ptr failure;
    Keeping(failure, [&] {
        // An unchanged copy leaves the stored rows alone; the return ends only this step, and the
        // cursor and controls are still restored.
        if (m_writeBack.SkipUnchanged())
            return;
        // Settled before anything is deleted: a row the copy refuses (no
        // name) stops the write-back while the stored rows are untouched.
        m_proxy.first();
        const bool wasOpen = table.isActive();
        if (!wasOpen)
            OpenTableOnly();
        // A failure of its own lets the table be closed after a failed write without losing the
        // write's error, which is then passed to the outer Keeping.
        std::exception_ptr writeFailure;
        Keeping(writeFailure, [&] {
            ReplaceStoredRows(table);
            if (ownUnit)
                m_writeBack.Written();
        });
        if (!wasOpen)
            Keeping(writeFailure, [&] { CloseTable(); });
        if (writeFailure)
            std::rethrow_exception(writeFailure);
    });
    // The write loop leaves the cursor at the end of the copy, so it is taken back to the first
    // row on success and failure alike.
    Keeping(failure, [&] { m_proxy.first(); });
    m_proxy.enableControls();
    if (!failure)
        return;
    try {
        // EAbort is caught ahead of the general case and goes on unchanged. Other core exceptions
        // are wrapped in the message that the entered values are kept, and exceptions of foreign
        // types pass through as they are.
        std::rethrow_exception(failure);
    } catch (const core::EAbort &) {
        throw;
    } catch (const core::Exception &error) {
        m_writeBack.KeepPendingIfLost();
        throw core::Exception(SettingsStrings::UserFieldsNotSaved().arg(error.message()));
    }
}

void TUserFieldModule::CopyWritten()
{
    // Completes what UpdatePhysicalFromProxy leaves open inside a larger unit: call it only after
    // that unit's commit, or a rollback would leave edits marked as stored.
    if (m_proxy.isActive() && MasterHasRecord())
        m_writeBack.Written();
}

void TUserFieldModule::ReplaceStoredRows(dataset::ClientDataSet &table)
{
    // Deleting and inserting belong to one unit, so a failure between them cannot leave the record
    // with its old rows gone and the new ones missing.
    WriteRowsAsOneUnit([&] {
        // A field nobody ever filled has no row: writing an empty one for
        // every field at every post only makes two desks clash over rows
        // neither of them touched.
        QSet<QString> stored;
        // The names must be collected before the deletion, which removes the only record of which
        // fields had a row.
        for (table.first(); !table.eof(); table.next())
            stored.insert(table.fieldByName(m_userRules.nameColumn)->asString());
        table.last();
        while (!table.isEmpty()) {
            TraceDeleteRow(table);
            table.deleteRecord();
        }
        const dataset::Field *name = m_proxy.fieldByName(FieldIdName());
        const dataset::Field *value = m_proxy.fieldByName(FieldValueName());
        for (m_proxy.first(); !m_proxy.eof(); m_proxy.next()) {
            // If neither Colour nor Notes has a value and only Notes had a stored row, Colour is
            // skipped and Notes is written again, now blank. That way clearing a value is stored
            // as a change.
            if (value->asString().isEmpty() && !stored.contains(name->asString()))
                continue;
            if (m_userRules.appendRows)
                table.append();
            else
                table.insert();
            table.fieldByName(m_userRules.nameColumn)->setAsString(name->asString());
            const QString text = value->asString();
            // With emptyValue "0" a blank becomes "0"; without one it is stored as empty text. A
            // filled value is stored unchanged.
            table.fieldByName(m_userRules.valueColumn)
                ->setAsString(text.isEmpty() && !m_userRules.emptyValue.isEmpty() ? m_userRules.emptyValue : text);
            TraceInsertRow(table);
            table.post();
        }
        // Another desk may have changed the rows since the copy was filled.
        m_writeBack.VerifyRowsReplaced();
    });
}

void TUserFieldModule::ReloadAfterRefusedUnit()
{
    // The copy shows what the server holds now, and the user's edits;
    // without the server it stays as the user left it.
    if (Database().ConnectionLost())
        return;
    if (m_proxy.isActive() && MasterHasRecord()) {
        RefillKeepingEdits();
        return;
    }
    // With no copy to refill or no master record, reopening the table is enough to drop the
    // refused rows and read the stored ones.
    CloseTable();
    OpenTableOnly();
}

// ---------------------------------------------------------------- reporting copy

dataset::ClientDataSet &TUserFieldModule::ReportingProxy()
{
    if (!m_reportProxy)
        throw core::Exception(ClassName() + QStringLiteral(" has no reporting copy"));
    return *m_reportProxy;
}

dataset::DataSource &TUserFieldModule::ReportingProxyDataSource()
{
    // Called for its check alone: the source exists exactly when the copy does, so the dereference
    // below is covered.
    ReportingProxy();
    return *m_reportSource;
}

void TUserFieldModule::PopulateReportingProxy()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("PopulateReportingProxy")));
    // Asked for first, so that a module without a reporting copy throws before its table is
    // opened.
    dataset::ClientDataSet &report = ReportingProxy();
    dataset::ClientDataSet &table = ClientDataSet();
    const bool wasOpen = table.isActive();
    if (!wasOpen)
        OpenTableOnly();
    std::exception_ptr failure;
    Keeping(failure, [&] { Database().ReportProxyClone(table, report); });
    // A table opened just for this is closed again even if the cloning failed, and the cloning
    // error is the one reported.
    if (!wasOpen)
        Keeping(failure, [&] { CloseTable(); });
    if (failure)
        std::rethrow_exception(failure);
}

void TUserFieldModule::EmptyReportingProxy()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("EmptyReportingProxy")));
    Database().RemovekbmProxyStructure(ReportingProxy());
}
