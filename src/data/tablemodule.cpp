/*
 * Gives each table module its common behaviour: the constructor chains provider, client dataset
 * and data source, routes the dataset's events to virtual handlers and registers the module. A
 * post passes the blank check and the key counter, lands in the change log, and the after-post
 * handler sends it on through the database module at once; a delete is applied the same way.
 * WriteRowsAsOneUnit suspends those applies with m_writingUnit and sends the logs together at its
 * end. Flags such as Closing, ClosingWithoutPosting and m_cascading carry context from the method
 * that starts an action to the handlers it fires. The database module, and a detail's master
 * module, must exist before the module is constructed.
 */
#include "data/tablemodule.h"

#include <algorithm>

#include "global/applicationglobal.h"
#include "data/datamodule_autoincrement.h"
#include "data/datamodule_database.h"
#include "data/datastrings.h"
#include "data/ientitywindow.h"
#include "data/prompt.h"
#include "data/tableregistry.h"
#include "data/tablestrings.h"
#include "data/traceline.h"
#include "diagnostics/traceroutine.h"
#include "platform/core/exception.h"
#include "platform/dataset/firebirdprovider.h"

#include <exception>

namespace {

// "VENDOR_ADDRESS" -> "VendorAddress".
QString MixedCase(const QString &table)
{
    QString out;
    // Empty parts are skipped, so a doubled or trailing underscore adds nothing: "SYSTEM__USE_"
    // gives "SystemUse".
    for (const QString &word : table.split(QLatin1Char('_'), Qt::SkipEmptyParts))
        out += word.left(1).toUpper() + word.mid(1).toLower();
    return out;
}

TDataModule_Database *Required(TDataModule_Database *database)
{
    if (!database)
        database = DataModule_Database;
    // Checked while the constructor still initialises its members, before the provider asks the
    // database for its connection.
    if (!database)
        throw core::Exception(QStringLiteral("The database module must exist before the table modules"));
    return database;
}

bool Editing(int state)
{
    // An insert counts as editing, so a new unposted record is protected and asked about like a
    // changed one.
    return state == dataset::dsEdit || state == dataset::dsInsert;
}

} // namespace

// Members initialise in the order the class declares them. The rules are moved into m_rules first,
// so every later initialiser has to read m_rules, not the emptied parameter, and the provider
// needs both m_rules and m_database. Destruction runs the other way round, so the provider
// outlives the dataset that points to it.
TTableModule::TTableModule(TableModuleRules rules, TDataModule_Database *database)
    : m_rules(std::move(rules)),
      m_className(QStringLiteral("TDataModule_") + QString(m_rules.table).remove(QLatin1Char('_'))),
      m_componentName(MixedCase(m_rules.table)),
      m_database(Required(database)),
      m_provider(std::make_unique<dataset::FirebirdProvider>(
          m_database->Connection(), QStringLiteral("select * from ") + m_rules.table.toLower(), m_rules.table))
{
    m_clientDataSet.setName(QStringLiteral("ClientDataSet_") + m_componentName);
    m_clientDataSet.setProvider(m_provider.get());
    m_dataSource.setDataSet(&m_clientDataSet);

    using DS = dataset::ClientDataSet;
    // The lambdas call virtual methods, so a derived module's override is reached once that module
    // is constructed; during this constructor and the destructor the base versions run. They
    // capture this, which is one reason the class cannot be copied.
    m_clientDataSet.afterOpen = [this](DS &ds) { ClientDataSetAfterOpen(ds); };
    m_clientDataSet.afterInsert = [this](DS &ds) { ClientDataSetAfterInsert(ds); };
    m_clientDataSet.afterEdit = [this](DS &ds) { ClientDataSetAfterEdit(ds); };
    m_clientDataSet.beforePost = [this](DS &ds) { ClientDataSetBeforePost(ds); };
    m_clientDataSet.afterPost = [this](DS &ds) { ClientDataSetAfterPost(ds); };
    m_clientDataSet.beforeDelete = [this](DS &ds) { ClientDataSetBeforeDelete(ds); };
    m_clientDataSet.afterDelete = [this](DS &ds) { ClientDataSetAfterDelete(ds); };
    m_clientDataSet.beforeCancel = [this](DS &ds) { ClientDataSetBeforeCancel(ds); };
    m_clientDataSet.afterCancel = [this](DS &ds) { ClientDataSetAfterCancel(ds); };
    m_clientDataSet.beforeScroll = [this](DS &ds) { ClientDataSetBeforeScroll(ds); };
    m_clientDataSet.afterScroll = [this](DS &ds) { ClientDataSetAfterScroll(ds); };
    m_clientDataSet.onPostError = [this](DS &ds, core::Exception &error, dataset::DataAction &action) {
        ClientDataSetPostError(ds, error, action);
    };
    m_clientDataSet.onReconcileError = [this](DS &ds, dataset::ReconcileError &error, dataset::UpdateKind kind,
                                              dataset::ReconcileAction &action) {
        ClientDataSetReconcileError(ds, error, kind, action);
    };
    m_dataSource.onStateChange = [this](dataset::DataSource &source) { DataSourceStateChange(source); };

    AddSortIndexes();
    LinkToMaster();
    const QString initial = InitialIndex();
    if (!initial.isEmpty())
        m_clientDataSet.setIndexName(initial);
    // Registered last, so an exception in the steps above leaves no pointer to a half-built module
    // in the registry.
    TableRegistry::Register(this);
}

TTableModule::~TTableModule()
{
    TableRegistry::Unregister(this);
    // No handler may reach a module that is being destroyed.
    m_dataSource.onStateChange = nullptr;
    // A briefcase dataset still open writes its changes as it closes; a
    // failure to write cannot be reported from here any more.
    try {
        // The derived part is already destroyed here, so any handler this close fires is the base
        // version.
        m_clientDataSet.close();
        m_clientDataSet.setMasterSource(nullptr);
    } catch (...) {
    }
}

bool TTableModule::Connected() const
{
    return m_database->Connected();
}

QString TTableModule::TraceName(const QString &routine) const
{
    return m_className + QLatin1Char('.') + routine;
}

QString TTableModule::HandlerTraceName(const QString &event) const
{
    // For VENDOR_ADDRESS and the event "AfterPost" this gives
    // "TDataModule_VENDORADDRESS.ClientDataSet_VendorAddressAfterPost".
    return TraceName(QStringLiteral("ClientDataSet_") + m_componentName + event);
}

QString TTableModule::SortIndexName(const QString &column, int direction)
{
    // The sign of the direction is part of the name: with the prefix "X", the column "vendor_name"
    // and direction -1 give "X-1VENDOR_NAME". The result must match what AddSortIndexes
    // registered, so both go through this method.
    return TableStrings::SortIndexPrefix() + QString::number(direction) + column.toUpper();
}

void TTableModule::AddSortIndexes()
{
    for (const QString &column : m_rules.sortColumns) {
        const bool key = column.compare(m_rules.keyColumn, Qt::CaseInsensitive) == 0;
        QString fields = column;
        // With keyFields "plant_key;plant_src_key" the key column's pair sorts on both fields.
        // With sortLeadingFields "plant_key" the plain column "name" sorts on "plant_key;name",
        // which keeps the rows of one master together.
        if (key && !m_rules.keyFields.isEmpty())
            fields = m_rules.keyFields;
        else if (!key && !m_rules.sortLeadingFields.isEmpty())
            fields = m_rules.sortLeadingFields + QLatin1Char(';') + column;
        // Only the key's pair is unique; other columns may repeat values, and a unique index would
        // refuse such rows.
        const unsigned unique = key ? dataset::ixUnique : dataset::ixNone;
        m_clientDataSet.addIndex(SortIndexName(column, 1), fields, unique);
        m_clientDataSet.addIndex(SortIndexName(column, -1), fields, unique | dataset::ixDescending);
    }
}

QString TTableModule::InitialIndex() const
{
    // A name given in the rules wins over the key's ascending index. With neither, the result is
    // empty: the callers then select no index, and LinkToMaster orders a detail by its link
    // fields.
    if (!m_rules.initialIndex.isEmpty())
        return m_rules.initialIndex;
    for (const QString &column : m_rules.sortColumns)
        if (column.compare(m_rules.keyColumn, Qt::CaseInsensitive) == 0)
            return SortIndexName(column, 1);
    return QString();
}

void TTableModule::LinkToMaster()
{
    if (m_rules.masterTable.isEmpty())
        return;
    TTableModule &master = TableRegistry::Get(m_rules.masterTable);
    // Without an index of its own the detail orders by the link fields, so
    // the master's rows form one range.
    if (InitialIndex().isEmpty())
        m_clientDataSet.setIndexFieldNames(m_rules.masterFields);
    m_clientDataSet.setMasterFields(m_rules.masterFields);
    // The detail follows the master through this pointer into the master module; the destructor
    // removes the link again.
    m_clientDataSet.setMasterSource(&master.DataSource());
}

bool TTableModule::DataSetOpen()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("DataSetOpen")));
    // DataSetClose sets this flag even when the dataset is already closed, and then no state
    // change comes to clear it. Left set, it would make DataSourceStateChange swallow the change
    // this open causes.
    Closing = false;
    const QString initial = InitialIndex();
    if (!initial.isEmpty() && !m_clientDataSet.isActive())
        m_clientDataSet.setIndexName(initial);
    const bool opened = Database().OpenClientDataSet(m_clientDataSet, TableName());
    // Selected again whatever the open returned, so a dataset that was already open under another
    // sort also goes back to its initial order.
    if (!initial.isEmpty())
        m_clientDataSet.setIndexName(initial);
    return opened;
}

void TTableModule::DataSetClose()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("DataSetClose")));
    // Must be set before the close, because the state change it suppresses arrives while the close
    // is running.
    Closing = true;
    if (m_clientDataSet.isActive())
        m_clientDataSet.close();
    // The next open reads the server's rows.
    m_staleAfterLostUnit = false;
}

void TTableModule::DataSetSaveLocal()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("DataSetSaveLocal")));
    // Open and close are the virtual methods, so a module that overrides them also decides what is
    // saved here.
    DataSetOpen();
    m_clientDataSet.saveToFile(GetXMLTableName());
    DataSetClose();
}

QString TTableModule::GetXMLTableName() const
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("GetXMLTableName")));
    return Database().SetBriefcaseFileName(TableName().toUpper());
}

void TTableModule::OpenKeyed(const QString &column, const QString &value, const QString &serverSelect,
                             const QString &indexFields, const QString &commandTraceLine)
{
    // Closed first, since the file name, filter, order and command set below decide what the next
    // open loads.
    m_clientDataSet.close();
    if (Database().Connected()) {
        // A file name, filter or order left from briefcase mode would shadow
        // the server's rows.
        m_clientDataSet.setFileName(QString());
        m_clientDataSet.setFiltered(false);
        m_clientDataSet.setFilter(QString());
        m_clientDataSet.setIndexFieldNames(QString());
        // An earlier call may have left a bound value behind, so the whole-table command also
        // clears the parameters.
        if (value.isEmpty()) {
            m_provider->setCommandText(QStringLiteral("select * from ") + TableName().toLower());
            m_provider->clearParams();
        } else {
            m_provider->setCommandText(serverSelect);
            m_provider->setParams({value});
        }
        TraceLine(commandTraceLine + m_provider->commandText());
    } else {
        QString quoted = value;
        // The filter is text, not a bound parameter, so quotes in the value are doubled: the value
        // 12'A in the column code gives code = '12''A'. Undoubled, the quote would end the literal
        // early.
        quoted.replace(QLatin1Char('\''), QLatin1String("''"));
        m_clientDataSet.setFilter(column + QStringLiteral(" = '") + quoted + QLatin1Char('\''));
        // An empty value stands for every row, as on the server.
        m_clientDataSet.setFiltered(!value.isEmpty());
        m_clientDataSet.setIndexFieldNames(indexFields);
        m_clientDataSet.setFileName(GetXMLTableName());
    }
    m_clientDataSet.open();
}

void TTableModule::WriteRowsAsOneUnit(const std::function<void()> &writeRows)
{
    WriteRowsAsOneUnit(QList<TTableModule *>{this}, writeRows);
}

// m_writingUnit is the switch for the whole procedure: while it is set, the after-post and
// after-delete handlers return before applying, and the reconcile handler records a refusal
// instead of asking. The logs are then applied in list order, checked for refusals and leftovers,
// and committed.
void TTableModule::WriteRowsAsOneUnit(const QList<TTableModule *> &modules, const std::function<void()> &writeRows,
                                      const TTableModule *pending)
{
    if (modules.isEmpty())
        return;
    // Rows written inside a larger unit that holds these modules too are
    // applied by that unit, in its order of tables: applied here, a row
    // could reach the server before the row it belongs to (a new order's
    // user fields before the order).
    if (std::all_of(modules.begin(), modules.end(), [](const TTableModule *m) { return m->m_writingUnit; })) {
        // The outer call's apply, commit and rollback cover these rows; an exception from
        // writeRows passes straight up to it.
        writeRows();
        return;
    }
    // The first module answers for all of them, so the list must share one database. The
    // connection is read once, so that the merge before the unit and the reload after a failure
    // follow the same mode even if the connection drops in between.
    TDataModule_Database &database = modules.first()->Database();
    const bool connected = modules.first()->Connected();
    for (TTableModule *module : modules) {
        // Reloading the pending module would close the dataset whose post is under way, so it is
        // left out. This runs before a flag is set or work has begun, so a failed reload can
        // simply propagate.
        if (module != pending && module->m_staleAfterLostUnit)
            module->ReloadStaleRows();
    }
    for (TTableModule *module : modules) {
        dataset::ClientDataSet &rows = module->m_clientDataSet;
        // Merging accepts the earlier briefcase changes as they stand, so that undoing the log
        // after a failure cannot take them away. The pending module is skipped because its logged
        // change is part of this unit.
        if (!connected && module != pending && rows.changeCount() > 0)
            rows.mergeChangeLog();
        // A refusal left from an earlier unit would otherwise fail this one.
        module->m_unitRefusal.clear();
        module->m_writingUnit = true;
    }
    try {
        // Begun inside the try, so that a failure to begin also clears the writing flags.
        database.BeginWork();
        writeRows();
        for (TTableModule *module : modules)
            database.ApplyUpdateToDataset(module->m_clientDataSet);
        // A refusal is recorded by the reconcile handler, not thrown there, so it has to be looked
        // for after the applies. If several modules were refused, the first in list order supplies
        // the message.
        for (TTableModule *module : modules) {
            if (!module->m_unitRefusal.isEmpty())
                throw core::Exception(module->m_unitRefusal);
            // Changes still in the log without a recorded refusal were not taken by the store
            // either, so they fail the unit as well.
            if (module->m_clientDataSet.changeCount() > 0)
                throw core::Exception(DataStrings::ChangesNotApplied());
        }
        for (TTableModule *module : modules)
            module->m_writingUnit = false;
        // The commit stays inside the try, so one that fails goes through the same rollback and
        // undo as a refused row.
        database.CommitWork();
    } catch (...) {
        for (TTableModule *module : modules)
            module->m_writingUnit = false;
        // The cleanup never hides the failure that caused it.
        for (TTableModule *module : modules) {
            // Each module has its own try, so a cancel that fails for one does not keep the others
            // from being cleaned up.
            try {
                if (Editing(module->m_clientDataSet.state()))
                    module->m_clientDataSet.cancel();
            } catch (...) {
            }
        }
        try {
            database.RollbackWork();
        } catch (...) {
        }
        // What is still in the log never reached the store.
        for (TTableModule *module : modules) {
            try {
                if (module->m_clientDataSet.isActive())
                    module->m_clientDataSet.cancelUpdates();
            } catch (...) {
            }
        }
        // The server rolled back rows the apply had already taken out of
        // the log. Without the server they cannot be read: closing them
        // would empty the windows, so they stay as they are until the next
        // unit.
        if (connected) {
            const bool lost = database.ConnectionLost();
            for (TTableModule *module : modules) {
                if (lost) {
                    module->m_staleAfterLostUnit = true;
                    continue;
                }
                try {
                    module->ReloadAfterRefusedUnit();
                } catch (...) {
                }
            }
        }
        // The inner catch blocks have ended by now, so this raises the failure that broke the
        // unit, not one from the cleanup.
        throw;
    }
}

void TTableModule::RunEachRaisingFirstFailure(const QList<std::function<void()>> &steps)
{
    // Held back until the loop is done. If the first and third of three steps fail, all three have
    // run and the first one's exception is raised; the third's is dropped.
    std::exception_ptr first;
    for (const std::function<void()> &step : steps) {
        try {
            step();
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

void TTableModule::ReloadStaleRows()
{
    ReloadAfterRefusedUnit();
    // The default reload already clears this through DataSetClose; the line serves overrides that
    // reload without it. If the reload throws, it is not reached.
    m_staleAfterLostUnit = false;
}

int TTableModule::PendingChangeCount()
{
    // A closed dataset counts as having no changes, without being asked.
    return m_clientDataSet.isActive() ? m_clientDataSet.changeCount() : 0;
}

bool TTableModule::KeptByOutage()
{
    return Database().HoldsChangesKeptByOutage(m_clientDataSet);
}

void TTableModule::ApplyPendingChanges()
{
    // The number of refusals is not stored, so LastApplyErrors still speaks of the last post or
    // delete.
    if (m_clientDataSet.isActive() && m_clientDataSet.changeCount() > 0)
        Database().ApplyUpdateToDataset(m_clientDataSet);
}

QStringList TTableModule::MasterFieldNames() const
{
    QStringList names;
    // "plant_key; plant_src_key;" gives the two names without blanks: each part is trimmed, and
    // the empty one after the last semicolon is skipped.
    for (const QString &name : m_rules.masterFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        names << name.trimmed();
    return names;
}

QVariantList TTableModule::MasterKeyValues() const
{
    QVariantList values;
    if (m_rules.masterTable.isEmpty())
        return values;
    dataset::ClientDataSet &master = TableRegistry::Get(m_rules.masterTable).ClientDataSet();
    // Without a current master record the list stays empty, which RunOnMasterRecord takes as no
    // record to work on or to return to.
    if (!master.isActive() || master.isEmpty())
        return values;
    for (const QString &name : MasterFieldNames())
        values << master.fieldByName(name)->value();
    return values;
}

bool TTableModule::RunOnMasterRecord(const QVariantList &masterKey, const std::function<void()> &redo)
{
    if (m_rules.masterTable.isEmpty() || masterKey.isEmpty())
        return false;
    dataset::ClientDataSet &master = TableRegistry::Get(m_rules.masterTable).ClientDataSet();
    // Moving a master that is in edit or insert would disturb the user's unposted record, so redo
    // waits for another time.
    if (!master.isActive() || Editing(master.state()))
        return false;
    const QVariantList before = MasterKeyValues();
    const QString fields = MasterFieldNames().join(QLatin1Char(';'));
    // The locate is skipped when the master already stands on the record; a record that cannot be
    // found ends the call before redo runs.
    if (before != masterKey && !master.locate(fields, masterKey))
        return false;
    // Kept aside so that the master is moved back before the failure goes on to the caller.
    std::exception_ptr failure;
    try {
        redo();
    } catch (...) {
        failure = std::current_exception();
    }
    // Returns only when the master was moved, had a record before, and was not put into edit by
    // redo.
    if (before != masterKey && !before.isEmpty() && !Editing(master.state()))
        master.locate(fields, before);
    if (failure)
        std::rethrow_exception(failure);
    return true;
}

void TTableModule::ReloadAfterRefusedUnit()
{
    DataSetClose();
    DataSetOpen();
}

void TTableModule::SetCommonSettings(dataset::ClientDataSet &dataSet)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("SetCommonSettings")));
    if (!m_window)
        return;
    const int state = dataSet.state();
    // A closed dataset is not asked for its count; the navigator is then set up for zero rows.
    const int rows = dataSet.isActive() ? dataSet.recordCount() : 0;
    m_window->ApplyNavigator(Database().CommonSetNavigatorButtons(state, rows, m_window->NavigatorMode()));
    m_window->ShowStatusText(Database().CommonSetStatusMessage(state));
    SearchActivate(state);
}

bool TTableModule::EvaluateFormClose()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("EvaluateFormClose")));
    // Nothing unposted means nothing to lose, so the window may close without a question.
    if (!Editing(m_clientDataSet.state()))
        return true;
    if (!Prompt::ConfirmOkCancel(TableStrings::CloseWithoutPosting()))
        return false;
    // Tells the cancel handlers that the user has already agreed: before-cancel asks no second
    // question and after-cancel does not refill the dependent copies.
    ClosingWithoutPosting = true;
    try {
        m_clientDataSet.cancel();
    } catch (...) {
        // Left set after a failed cancel, the flag would silence the question of later cancels.
        ClosingWithoutPosting = false;
        throw;
    }
    ClosingWithoutPosting = false;
    return true;
}

void TTableModule::SearchActivate(int state)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("SearchActivate")));
    if (m_window)
        m_window->SetSearchBoxesEnabled(state == dataset::dsBrowse);
}

void TTableModule::SearchClearoutEvaluation()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("SearchClearoutEvaluation")));
    // Scrolling calls this, so a box the user is typing in keeps its text while the rows move.
    if (m_window && !m_window->SearchBoxHasFocus())
        m_window->ClearSearchBoxes();
}

void TTableModule::GridSetFocus()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("GridSetFocus")));
    if (m_window)
        m_window->FocusGrid();
}

void TTableModule::SelectSortIndex(const QString &column, int direction)
{
    const QString name = SortIndexName(column, direction);
    if (m_clientDataSet.indexName().compare(name, Qt::CaseInsensitive) != 0)
        m_clientDataSet.setIndexName(name);
}

void TTableModule::CascadeDeleteForMaster()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("CascadeDeleteForMaster")));
    if (Database().Connected())
        return;
    // Remembered so that the dataset is left as it was found: closed again only if it was opened
    // here.
    const bool wasOpen = m_clientDataSet.isActive();
    if (!wasOpen)
        DataSetOpen();
    // Each row deleted below passes through before-delete. The flag skips its check and question
    // there, but the module's own cascades still run, so the deletion goes on down through details
    // of details.
    m_cascading = true;
    try {
        Database().NonServerVersionCascadeDelete(m_clientDataSet);
    } catch (...) {
        m_cascading = false;
        throw;
    }
    m_cascading = false;
    if (!wasOpen)
        DataSetClose();
}

bool TTableModule::WindowShowsTable() const
{
    // The test for a negative code keeps a module without a window from matching an active screen
    // code that happens to be -1.
    return m_rules.screenCode >= 0 && ApplicationGlobal::ActiveScreenCode == m_rules.screenCode;
}

void TTableModule::ShowGridColumns(dataset::ClientDataSet &dataSet)
{
    for (const GridColumn &column : m_rules.gridColumns) {
        // After-open has just hidden the fields, so only the listed columns come back. A column
        // with no caption, width 12 and requiredDecimals -1 is shown 12 wide, with no display name
        // or number format set here.
        dataSet.fieldByName(column.field)->setVisible(true);
        if (!column.caption.isEmpty())
            Database().SetFieldDisplayName(dataSet, column.field, column.caption);
        if (column.width > 0)
            Database().SetFieldDisplayWidth(dataSet, column.field, column.width);
        if (column.requiredDecimals >= 0)
            Database().FieldDisplayDecimalPlaces(dataSet, column.field, column.requiredDecimals,
                                                 column.optionalDecimals);
    }
}

QString TTableModule::CounterName(dataset::ClientDataSet &) const
{
    return m_rules.counter;
}

QString TTableModule::DuplicateKeyMessage(dataset::ClientDataSet &) const
{
    return m_rules.duplicateMessage;
}

bool TTableModule::IsDuplicateKeyError(const QString &text) const
{
    // Framework tables need the exact casing; for the others the error text is put in capitals
    // first, so its casing does not matter.
    return m_rules.framework ? text.contains(TableStrings::KeyViolation())
                             : text.toUpper().contains(TableStrings::KeyViolationUpper());
}

void TTableModule::CheckRequiredTexts(dataset::ClientDataSet &dataSet)
{
    // All texts are trimmed before the first is checked, so a blank one cannot leave later fields
    // untrimmed. A value of spaces becomes empty here and is caught below. Null fields are left
    // alone, and a field is written only when trimming changes it.
    for (const RequiredText &required : m_rules.requiredTexts) {
        dataset::Field *field = dataSet.fieldByName(required.field);
        if (!field->isNull()) {
            const QString trimmed = field->asString().trimmed();
            if (trimmed != field->asString())
                field->setAsString(trimmed);
        }
    }
    for (const RequiredText &required : m_rules.requiredTexts) {
        if (!dataSet.fieldByName(required.field)->asString().isEmpty())
            continue;
        if (m_rules.framework) {
            if (m_window)
                m_window->FocusField(required.field);
            throw core::Exception(DataStrings::CannotBeBlank().arg(required.caption));
        }
        // The window may be null here. If this call returns instead of raising, the loop goes on
        // to the next required text.
        Database().BeforePostBlankError(m_window, required.field, dataSet, required.caption);
    }
}

void TTableModule::ClientDataSetAfterOpen(dataset::ClientDataSet &dataSet)
{
    diagnostics::TraceRoutine t(HandlerTraceName(QStringLiteral("AfterOpen")));
    // Hidden first, so that the columns named in the rules are the only ones turned on again when
    // the window shows this table.
    Database().SetFieldVisible(dataSet, false);
    if (WindowShowsTable())
        ShowGridColumns(dataSet);
}

void TTableModule::ClientDataSetAfterInsert(dataset::ClientDataSet &)
{
    diagnostics::TraceRoutine t(HandlerTraceName(QStringLiteral("AfterInsert")));
    if (!m_window)
        return;
    if (m_rules.framework) {
        if (!m_rules.keyTextField.isEmpty())
            m_window->FocusField(m_rules.keyTextField);
    } else if (NavigatorAction) {
        // The grid takes the focus only when the window's navigator started the insert or edit;
        // one started elsewhere leaves the focus where it is.
        m_window->FocusGrid();
    }
}

void TTableModule::ClientDataSetAfterEdit(dataset::ClientDataSet &dataSet)
{
    // The same focus rule as after insert, under its own trace name.
    diagnostics::TraceRoutine t(HandlerTraceName(QStringLiteral("AfterEdit")));
    // The qualified call goes past any override of the after-insert handler, so rules a derived
    // module adds for new rows do not run on an edit.
    TTableModule::ClientDataSetAfterInsert(dataSet);
}

void TTableModule::ClientDataSetBeforePost(dataset::ClientDataSet &dataSet)
{
    diagnostics::TraceRoutineAlways t(HandlerTraceName(QStringLiteral("BeforePost")));
    // Checked before the key is drawn, so a post refused for a blank text uses up no counter
    // number.
    CheckRequiredTexts(dataSet);
    // Only a new row draws a key; an edited row keeps its own. The drawn number replaces whatever
    // the key field held, and a post tried again while still inserting draws another one.
    if (dataSet.state() == dataset::dsInsert && !m_rules.keyColumn.isEmpty()) {
        const QString counter = CounterName(dataSet);
        if (!counter.isEmpty()) {
            if (!DataModule_AUTOINCREMENT)
                throw core::Exception(QStringLiteral("The key counter module does not exist"));
            dataSet.fieldByName(m_rules.keyColumn)->setAsInteger(DataModule_AUTOINCREMENT->AutoIncrement(1, counter));
        }
    }
    // Runs after the key is set, so dependent rows can already refer to the new row's key.
    SettleDependentCopies(dataSet);
}

void TTableModule::ClientDataSetAfterPost(dataset::ClientDataSet &dataSet)
{
    diagnostics::TraceRoutine t(HandlerTraceName(QStringLiteral("AfterPost")));
    if (m_writingUnit)
        return;
    try {
        m_lastApplyErrors = Database().ApplyUpdateToDataset(dataSet);
    } catch (const dataset::ProviderError &error) {
        // Only a lost connection keeps the dependent copies pending; with any other provider error
        // they are not touched. The error is raised again in both cases.
        if (error.connectionLost())
            KeepDependentCopiesPending(dataSet);
        throw;
    }
    // Dependent copies are written only after the row itself was taken without a refusal.
    if (m_lastApplyErrors == 0) {
        try {
            WriteDependentCopies(dataSet);
        } catch (const core::EAbort &) {
            // An abort passes on as it is, without the refresh and the return to edit that follow
            // a refused copy.
            throw;
        } catch (const core::Exception &) {
            // One copy was refused: every copy the window shows takes what
            // the server holds, with the user's own edits on top, so the
            // retry writes nothing stale.
            const bool lost = Database().ConnectionLost();
            if (Connected() && !lost) {
                try {
                    RefreshDependentCopies(dataSet);
                } catch (const core::Exception &) {
                }
            }
            // The refused edits of the copy are the user's, unsaved: the
            // record stays in edit, so Post tries them again and closing
            // the window asks first. (A lost connection keeps them pending
            // for Reconnect instead.)
            if (!lost && dataSet.state() == dataset::dsBrowse && !dataSet.isEmpty())
                dataSet.edit();
            throw;
        }
    } else if (Connected()) {
        RefreshDependentCopies(dataSet);
    }
    // Reached only when nothing was raised above; a framework table skips the grid but still gets
    // its navigator and status brought up to date.
    if (m_window) {
        if (!m_rules.framework)
            m_window->FocusGrid();
        SetCommonSettings(dataSet);
    }
}

void TTableModule::ClientDataSetBeforeDelete(dataset::ClientDataSet &dataSet)
{
    diagnostics::TraceRoutine t(HandlerTraceName(QStringLiteral("BeforeDelete")));
    // The entity's check comes before the question, so a user is not asked about a delete that
    // would be refused anyway.
    if (!m_cascading) {
        CheckBeforeDelete(dataSet);
        if (!m_rules.deleteQuestion.isEmpty() && !Prompt::ConfirmOkCancel(m_rules.deleteQuestion))
            core::Abort();
    }
    // The details go while the master row is still current, because each detail deletes the rows
    // it shows for that row. An abort above ends the delete before any of them is touched.
    for (const QString &detail : m_rules.cascades)
        TableRegistry::Get(detail).CascadeDeleteForMaster();
}

void TTableModule::ClientDataSetAfterDelete(dataset::ClientDataSet &dataSet)
{
    diagnostics::TraceRoutine t(HandlerTraceName(QStringLiteral("AfterDelete")));
    // Inside a unit the deleted row stays in the log until WriteRowsAsOneUnit applies it.
    if (m_writingUnit)
        return;
    m_lastApplyErrors = Database().ApplyUpdateToDataset(dataSet);
    SetCommonSettings(dataSet);
    if (m_window)
        m_window->FormButtonEvaluation();
}

void TTableModule::ClientDataSetBeforeCancel(dataset::ClientDataSet &dataSet)
{
    diagnostics::TraceRoutine t(HandlerTraceName(QStringLiteral("BeforeCancel")));
    // Recorded now, because after the cancel the state no longer tells an edit from an insert.
    WasEditing = dataSet.state() == dataset::dsEdit;
    // The question is for cancels the user has not already decided on: closing has asked its own,
    // the navigator's cancel is deliberate, and without a window or an open edit there is nothing
    // to ask.
    if (ClosingWithoutPosting || NavigatorAction || !m_window || !Editing(dataSet.state()))
        return;
    if (!m_rules.navigateQuestion.isEmpty() && !Prompt::ConfirmOkCancel(m_rules.navigateQuestion))
        core::Abort();
}

void TTableModule::ClientDataSetAfterCancel(dataset::ClientDataSet &dataSet)
{
    diagnostics::TraceRoutine t(HandlerTraceName(QStringLiteral("AfterCancel")));
    CancelDependentCopies(dataSet);
    // When the window is closing, the copies are dropped without being read again.
    if (!ClosingWithoutPosting)
        RefillDependentCopies(dataSet);
}

void TTableModule::ClientDataSetBeforeScroll(dataset::ClientDataSet &)
{
    diagnostics::TraceRoutine t(HandlerTraceName(QStringLiteral("BeforeScroll")));
    if (m_window)
        SearchClearoutEvaluation();
}

void TTableModule::ClientDataSetAfterScroll(dataset::ClientDataSet &dataSet)
{
    diagnostics::TraceRoutine t(HandlerTraceName(QStringLiteral("AfterScroll")));
    if (m_window)
        RefillDependentCopies(dataSet);
}

void TTableModule::ClientDataSetPostError(dataset::ClientDataSet &dataSet, core::Exception &error,
                                          dataset::DataAction &action)
{
    diagnostics::TraceRoutine t(HandlerTraceName(QStringLiteral("PostError")));
    // The post fails whatever the error was; the lines below only change the focus and the text
    // the user sees.
    action = dataset::DataAction::Fail;
    if (!IsDuplicateKeyError(error.message()))
        return;
    const QString message = DuplicateKeyMessage(dataSet);
    if (m_window && m_rules.framework && !m_rules.keyTextField.isEmpty())
        m_window->FocusField(m_rules.keyTextField);
    // The error arrives by reference, so the new text is what the caller raises; an empty one
    // leaves the original.
    if (!message.isEmpty())
        error.setMessage(message);
}

void TTableModule::ClientDataSetReconcileError(dataset::ClientDataSet &dataSet, dataset::ReconcileError &error,
                                               dataset::UpdateKind kind, dataset::ReconcileAction &action)
{
    diagnostics::TraceRoutine t(HandlerTraceName(QStringLiteral("ReconcileError")));
    if (m_writingUnit) {
        // A refusal fails the whole unit of work.
        TraceLine(error.message());
        // A key this unit stores that the unit itself cannot see on the
        // server was stored by another desk after this one read the rows
        // (a key the unit stored twice itself is visible to it).
        const bool storedMeanwhile = kind == dataset::UpdateKind::Insert && Connected()
                                     && IsDuplicateKeyError(error.message()) && !error.hasCurrentRow();
        // Only the first refusal is kept, since later ones may merely follow from it. A refused
        // insert with a duplicate key and no current row on the server reports a change by another
        // user; if the row is visible, the server's own text is used.
        if (m_unitRefusal.isEmpty())
            m_unitRefusal = storedMeanwhile ? DataStrings::ChangedByAnotherUser() : error.message();
        // Skipping lets the apply run on without a question; WriteRowsAsOneUnit then turns the
        // recorded text into the exception that undoes the unit.
        action = dataset::ReconcileAction::Skip;
        return;
    }
    // The entity's hook goes first; when it returns true, the common handling is not called.
    if (!HandleOwnReconcileError(dataSet, error, kind, action))
        Database().HandleReconcileError(dataSet, error, kind, action);
}

void TTableModule::DataSourceStateChange(dataset::DataSource &source)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("DataSource_") + m_componentName + QStringLiteral("StateChange")));
    // The flag covers one state change only and is used up here, so the next change is shown
    // again.
    if (Closing) {
        Closing = false;
        return;
    }
    if (source.dataSet())
        SetCommonSettings(*source.dataSet());
    if (m_window)
        m_window->FormButtonEvaluation();
}
