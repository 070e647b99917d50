/*
 * Keeps an editable in-memory list of one plant's common names and carries it to and from the
 * PLANT_ALIAS table. PopulateProxy fills the list from the table's rows while m_populating mutes
 * the list's handlers; afterwards a user's insert, edit or delete puts the plant record into edit
 * through EvaluateState. UpdatePhysicalFromProxy goes the other way, deleting the stored rows and
 * inserting the list's names as one unit under m_writingBack. The flag m_filled joins the two
 * directions: no write-back runs until a fill has finished since the module was opened. After a
 * refusal, RefillWith re-reads the rows and lays the user's edits on top.
 */
#include "plants/datamodule_plantalias.h"

#include "global/applicationglobal.h"
#include "data/datamodule_applicationfields.h"
#include "data/datamodule_database.h"
#include "data/ientitywindow.h"
#include "data/tableregistry.h"
#include "data/traceline.h"
#include "diagnostics/traceroutine.h"
#include "platform/core/exception.h"
#include "plants/datamodule_plant.h"
#include "plants/iplantwindow.h"
#include "plants/plantsstrings.h"
#include "data/workscopes.h"

TDataModule_PLANTALIAS *DataModule_PLANTALIAS = nullptr;

namespace {

QString KeyField() { return QStringLiteral("plant_key"); }

// True while a row is pending, new or changed. Callers test it before cancel or post, which make
// sense for a pending row alone.
bool Editing(const dataset::ClientDataSet &dataSet)
{
    return dataSet.state() == dataset::dsEdit || dataSet.state() == dataset::dsInsert;
}

} // namespace

TDataModule_PLANTALIAS::TDataModule_PLANTALIAS()
    : TTableModule({.table = QStringLiteral("PLANT_ALIAS"),
                    .keyColumn = NameField(),
                    .initialIndex = PrimaryIndexName(),
                    // The search window lists the names of every plant.
                    .screenCode = ApplicationGlobal::ScreenCodePlantSearch,
                    .gridColumns = {{.field = NameField(), .caption = PlantsStrings::CaptionAlias(), .width = 50}},
                    .masterTable = QStringLiteral("PLANT"),
                    .masterFields = KeyField()}),
      DataSetProvider_PlantAlias(DataSetProvider()),
      ClientDataSet_PlantAlias(ClientDataSet()),
      DataSource_PlantAlias(DataSource()),
      kbmMemTable_PlantAliasProxy(QStringLiteral("kbmMemTable_PlantAliasProxy")),
      DataSource_PlantAliasProxy(&kbmMemTable_PlantAliasProxy),
      m_writeBack(*this, kbmMemTable_PlantAliasProxy, {ProxyField()})
{
    // The plant key leads because the master link selects rows by it. The pair is unique, not the
    // name: plants 1 and 2 may both have "Daisy", but plant 1 cannot have it twice.
    ClientDataSet_PlantAlias.addIndex(PrimaryIndexName(), KeyField() + QLatin1Char(';') + NameField(),
                                      dataset::ixPrimary | dataset::ixUnique);
    ClientDataSet_PlantAlias.addIndex(IdIndexName(), KeyField());
    // Not unique, since the same common name may belong to several plants.
    ClientDataSet_PlantAlias.addIndex(NameIndexName(), NameField());

    using DS = dataset::ClientDataSet;
    dataset::ClientDataSet &proxy = kbmMemTable_PlantAliasProxy;
    proxy.afterInsert = [this](DS &ds) { ProxyAfterInsert(ds); };
    proxy.afterEdit = [this](DS &ds) { ProxyAfterEdit(ds); };
    // A name is stored without blanks at either end: so the list shows it.
    proxy.beforePost = [](DS &ds) {
        dataset::Field *value = ds.fieldByName(ProxyField());
        if (!value->isNull() && value->asString().trimmed() != value->asString())
            value->setAsString(value->asString().trimmed());
    };
    proxy.afterPost = [this](DS &ds) { ProxyAfterPost(ds); };
    proxy.afterDelete = [this](DS &ds) { ProxyAfterDelete(ds); };
    proxy.onPostError = [this](DS &ds, core::Exception &error, dataset::DataAction &action) {
        ProxyPostError(ds, error, action);
    };
}

QString TDataModule_PLANTALIAS::ProxyTraceName(const QString &event) const
{
    return TraceName(kbmMemTable_PlantAliasProxy.name() + event);
}

// ---- opening and closing

void TDataModule_PLANTALIAS::OpenProxy()
{
    dataset::ClientDataSet &proxy = kbmMemTable_PlantAliasProxy;
    if (proxy.isActive())
        return;
    // The tag records whether the structure exists: 0 means not built yet, 1 means a plain open is
    // enough.
    if (proxy.tag() == 0) {
        proxy.fieldDefs().clear();
        // As long as the latin name: the column of the common names has the
        // latin name's declared size (the measured width is one more).
        const int size = ApplicationGlobal::dbpwPlantName > 1 ? ApplicationGlobal::dbpwPlantName - 1 : 0;
        // A measured width of 51 gives a column of 50 characters; a width of 1 or less gives size
        // 0.
        proxy.fieldDefs().add(ProxyField(), dataset::FieldType::String, size, false);
        proxy.indexDefs().clear();
        proxy.indexDefs().add(ProxyIndexName(), ProxyField(), dataset::ixUnique);
        proxy.setIndexName(ProxyIndexName());
        proxy.createDataSet();
        proxy.setTag(1);
    } else {
        proxy.open();
    }
    dataset::Field *value = proxy.fieldByName(ProxyField());
    value->setDisplayLabel(PlantsStrings::CaptionValue());
    value->setDisplayWidth(50);
}

bool TDataModule_PLANTALIAS::DataSetOpen()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("DataSetOpen")));
    // Cleared before the table opens, not after: the after-open handler may run PopulateProxy,
    // which sets the flag, and a later reset would make the write-back ignore that fill.
    m_filled = false;
    OpenProxy();
    const bool opened = TTableModule::DataSetOpen();
    // Every plant's names are listed by name.
    if (!ClientDataSet_PlantAlias.masterSource())
        ClientDataSet_PlantAlias.setIndexName(NameIndexName());
    return opened;
}

void TDataModule_PLANTALIAS::DataSetClose()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("DataSetClose")));
    // With the flag down, a copy left over from this session cannot be written back after the
    // module is closed.
    m_filled = false;
    kbmMemTable_PlantAliasProxy.close();
    TTableModule::DataSetClose();
}

void TDataModule_PLANTALIAS::ShowAllPlants()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("ShowAllPlants")));
    // The link is removed before the index changes, because the name index does not begin with
    // plant_key, the field the link works on. ShowCurrentPlant goes in the opposite order, index
    // first and link last.
    ClientDataSet_PlantAlias.setMasterSource(nullptr);
    ClientDataSet_PlantAlias.setMasterFields(QString());
    ClientDataSet_PlantAlias.setIndexName(NameIndexName());
}

void TDataModule_PLANTALIAS::ShowCurrentPlant()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("ShowCurrentPlant")));
    ClientDataSet_PlantAlias.setIndexName(PrimaryIndexName());
    ClientDataSet_PlantAlias.setMasterFields(KeyField());
    ClientDataSet_PlantAlias.setMasterSource(&TableRegistry::Get(QStringLiteral("PLANT")).DataSource());
}

// ---- the copy

void TDataModule_PLANTALIAS::PopulateProxyPropertiesByKey(const QString &source, const QString &searchValue,
                                                          const QString &value)
{
    // Two tests decide whether a row is added. Stored names come with an empty searchValue, so the
    // exact test on value decides for them. Control words come with an empty value: if the copy
    // holds "Daisy", the word "daisy" stops at the case-folded test, "Rose" adds an empty row, and
    // a further missing word "Lily" stops at the exact test because the empty text is already
    // there.
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("PopulateProxyPropertiesByKey")));
    dataset::ClientDataSet &proxy = kbmMemTable_PlantAliasProxy;
    // The fill keeps the names it added in hash sets, so a plant with many
    // names fills in linear time instead of scanning the copy per name.
    if (m_filledNamesFolded.contains(searchValue.toCaseFolded()))
        return;
    // The copy holds each name once: a second row of it would be refused.
    if (m_filledNames.contains(value))
        return;
    TraceLine(PlantsStrings::PassSource() + source);
    TraceLine(PlantsStrings::PassField() + searchValue);
    TraceLine(PlantsStrings::PassValue() + value);
    proxy.insert();
    try {
        proxy.fieldByName(ProxyField())->setAsString(value);
        proxy.post();
        // As stored (a text longer than the column is cut).
        const QString stored = proxy.fieldByName(ProxyField())->asString();
        m_filledNames.insert(stored);
        m_filledNamesFolded.insert(stored.toCaseFolded());
    } catch (...) {
        // A failed post can leave the row pending; it is dropped before the error goes on, so the
        // copy is not left in insert state.
        if (Editing(proxy))
            proxy.cancel();
        throw;
    }
}

void TDataModule_PLANTALIAS::PopulateProxy()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("PopulateProxy")));
    dataset::ClientDataSet &proxy = kbmMemTable_PlantAliasProxy;
    OpenProxy();
    {
        // Without this flag each filled row would put the plant record into edit, and merely
        // showing a plant would make it look changed.
        FlagScope populating(m_populating);
        // Besides keeping the grid still, disabled controls tell ProxyPostError that a failing row
        // comes from a fill and not from the user.
        ControlsDisabledScope disabled(proxy);
        if (Editing(proxy))
            proxy.cancel();
        proxy.emptyDataSet();
        m_filledNames.clear();
        m_filledNamesFolded.clear();

        TraceLine(PlantsStrings::ProxyUserLine());
        dataset::ClientDataSet &names = ClientDataSet_PlantAlias;
        if (names.isActive()) {
            const dataset::Field *name = names.fieldByName(NameField());
            for (names.first(); !names.eof(); names.next())
                if (!name->asString().trimmed().isEmpty())
                    PopulateProxyPropertiesByKey(PlantsStrings::SourceAlias(), QString(), name->asString());
        }

        // This pass must follow the stored names. The empty row it may add puts an empty text into
        // the case-folded set, and stored names are looked up there with an empty searchValue, so
        // in the reverse order they would be skipped.
        TraceLine(PlantsStrings::ProxyControlLine());
        if (DataModule_APPLICATIONFIELDS) {
            DataModule_APPLICATIONFIELDS->PopulateList(PlantsStrings::CommonNameSection());
            for (const QString &word : DataModule_APPLICATIONFIELDS->StringList_ApplicationFields)
                PopulateProxyPropertiesByKey(PlantsStrings::SourceControl(), word, QString());
        }
        proxy.first();
        // Read after both passes, so that the finished fill, with its empty row if there is one,
        // is the state later edits are compared with.
        m_writeBack.Read();
        m_filled = true;
        m_filledNames.clear();
        m_filledNamesFolded.clear();
    }
    // The after-post handler leaves the button alone during a fill, so it is set once here, after
    // the flag has been released.
    AliasDeleteButtonEnabler();
}

void TDataModule_PLANTALIAS::EvaluateProxyState()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("EvaluateProxyState")));
    dataset::ClientDataSet &proxy = kbmMemTable_PlantAliasProxy;
    if (!Editing(proxy))
        return;
    // A name still in the grid's open cell editor is part of the row.
    proxy.updateRecord();
    dataset::Field *value = proxy.fieldByName(ProxyField());
    const QString trimmed = value->asString().trimmed();
    if (!trimmed.isEmpty()) {
        if (trimmed != value->asString())
            value->setAsString(trimmed);
        // A name that another row already holds is refused in this post, and ProxyPostError
        // supplies the text.
        proxy.post();
    } else if (proxy.state() == dataset::dsInsert) {
        proxy.cancel();
    } else {
        // A name cleared in the grid is a name removed.
        proxy.cancel();
        // The cancel above first brings back the old name and ends the edit; the delete then
        // removes that whole row.
        proxy.deleteRecord();
    }
}

void TDataModule_PLANTALIAS::CancelProxyEdit()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("CancelProxyEdit")));
    if (Editing(kbmMemTable_PlantAliasProxy))
        kbmMemTable_PlantAliasProxy.cancel();
}

bool TDataModule_PLANTALIAS::ProxyBrowsing() const
{
    return kbmMemTable_PlantAliasProxy.state() == dataset::dsBrowse;
}

void TDataModule_PLANTALIAS::EvaluateState()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("EvaluateState")));
    TTableModule *plant = TableRegistry::Find(QStringLiteral("PLANT"));
    // A plant already in edit or insert is left as it is, so in a series of name changes the first
    // one starts the edit and the others change nothing here.
    if (plant && plant->ClientDataSet().state() == dataset::dsBrowse)
        plant->ClientDataSet().edit();
}

void TDataModule_PLANTALIAS::AliasDeleteButtonEnabler()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("AliasDeleteButtonEnabler")));
    IPlantWindow *window = DataModule_PLANT ? DataModule_PLANT->PlantWindow() : nullptr;
    if (window && kbmMemTable_PlantAliasProxy.isActive())
        window->EnableCommonNameDelete(!kbmMemTable_PlantAliasProxy.isEmpty());
}

void TDataModule_PLANTALIAS::ProxyAfterInsert(dataset::ClientDataSet &)
{
    diagnostics::TraceRoutine t(ProxyTraceName(QStringLiteral("AfterInsert")));
    if (!m_populating)
        EvaluateState();
}

void TDataModule_PLANTALIAS::ProxyAfterEdit(dataset::ClientDataSet &)
{
    diagnostics::TraceRoutine t(ProxyTraceName(QStringLiteral("AfterEdit")));
    if (!m_populating)
        EvaluateState();
}

// The plant needs no EvaluateState here: a post follows an insert or edit of the copy, whose
// handler has already called it.
void TDataModule_PLANTALIAS::ProxyAfterPost(dataset::ClientDataSet &)
{
    diagnostics::TraceRoutine t(ProxyTraceName(QStringLiteral("AfterPost")));
    if (!m_populating)
        AliasDeleteButtonEnabler();
}

// A delete has no insert or edit event before it, so this handler must make the plant pending
// itself, besides updating the button.
void TDataModule_PLANTALIAS::ProxyAfterDelete(dataset::ClientDataSet &)
{
    diagnostics::TraceRoutine t(ProxyTraceName(QStringLiteral("AfterDelete")));
    if (!m_populating) {
        EvaluateState();
        AliasDeleteButtonEnabler();
    }
}

void TDataModule_PLANTALIAS::ProxyPostError(dataset::ClientDataSet &proxy, core::Exception &error,
                                            dataset::DataAction &action)
{
    diagnostics::TraceRoutine t(ProxyTraceName(QStringLiteral("PostError")));
    TraceLine(PlantsStrings::ErrorLine() + error.className());
    action = dataset::DataAction::Fail;
    // Only the user's own row gets the entity's text; a fill keeps the
    // engine's.
    if (!IsDuplicateKeyError(error.message()) || proxy.controlsDisabled())
        return;
    // The name is read while the refused row is still current, before the focus moves in the
    // window.
    const QString name = proxy.fieldByName(ProxyField())->asString();
    if (IEntityWindow *window = DataModule_PLANT ? DataModule_PLANT->Window() : nullptr)
        window->FocusField(ProxyField());
    error.setMessage(PlantsStrings::AliasDuplicate().arg(name));
}

// ---- the stored names

void TDataModule_PLANTALIAS::ReplaceStoredNames()
{
    dataset::ClientDataSet &names = ClientDataSet_PlantAlias;
    dataset::ClientDataSet &proxy = kbmMemTable_PlantAliasProxy;
    const dataset::Field *name = names.fieldByName(NameField());
    // The loop deletes whatever rows the table shows until none is left. It therefore depends on
    // the master link limiting them to the current plant; with the link removed, as in
    // ShowAllPlants, it would reach the names of other plants.
    names.last();
    while (!names.isEmpty()) {
        TraceLine(PlantsStrings::DeleteLine() + name->asString());
        names.deleteRecord();
    }
    // Names that differ only in blanks at either end are one name.
    QSet<QString> written;
    const dataset::Field *value = proxy.fieldByName(ProxyField());
    for (proxy.first(); !proxy.eof(); proxy.next()) {
        const QString text = value->asString().trimmed();
        if (text.isEmpty() || written.contains(text))
            continue;
        names.insert();
        names.fieldByName(NameField())->setAsString(text);
        TraceLine(PlantsStrings::InsertLine() + text);
        names.post();
        // The comparison is exact, so "Daisy" and "daisy" count as two names and both are stored.
        written.insert(text);
    }
}

void TDataModule_PLANTALIAS::RefillKeepingEdits()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("RefillKeepingEdits")));
    dataset::ClientDataSet &proxy = kbmMemTable_PlantAliasProxy;
    if (!m_filled || !proxy.isActive())
        return;
    // The pending row is settled first so that it counts among the edits, and the edits are taken
    // before RefillWith empties the copy.
    EvaluateProxyState();
    RefillWith(m_writeBack.Edits());
}

void TDataModule_PLANTALIAS::WritePendingCopies()
{
    m_writeBack.WritePending([this](const CopyBaseline::Edits &edits) { RefillWith(edits); },
                             [this] { UpdatePhysicalFromProxy(); });
}

void TDataModule_PLANTALIAS::RefillWith(const CopyBaseline::Edits &edits)
{
    dataset::ClientDataSet &names = ClientDataSet_PlantAlias;
    // Without the server the copy stays as the user left it.
    if (!m_filled || !kbmMemTable_PlantAliasProxy.isActive() || Database().ConnectionLost())
        return;
    if (Editing(names))
        names.cancel();
    {
        // Reopening the table runs the after-open handler, which on the plant screen would fill
        // the copy as well. The flag holds that back, and the single fill below serves both
        // branches.
        FlagScope keep(m_keepProxy);
        // The server holds the truth. In briefcase mode every earlier change
        // was merged, so the change log holds exactly the write-back's.
        if (Connected()) {
            Closing = true;
            names.close();
            Database().OpenClientDataSet(names, TableName());
        } else {
            names.cancelUpdates();
        }
    }
    // PopulateProxy releases its own flag when it returns, so the flag is raised again for
    // Reapply; otherwise putting the edits back would run the handlers as if the user had typed
    // them.
    PopulateProxy();
    FlagScope populating(m_populating);
    m_writeBack.Reapply(edits);
}

void TDataModule_PLANTALIAS::ReloadAfterRefusedUnit()
{
    RefillKeepingEdits();
}

void TDataModule_PLANTALIAS::UpdatePhysicalFromProxy()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("UpdatePhysicalFromProxy")));
    dataset::ClientDataSet &names = ClientDataSet_PlantAlias;
    dataset::ClientDataSet &proxy = kbmMemTable_PlantAliasProxy;
    // A copy that was never filled is empty, and writing it back would delete all the stored names
    // of the plant.
    if (!m_filled || !proxy.isActive() || !names.isActive())
        return;
    TTableModule *plant = TableRegistry::Find(QStringLiteral("PLANT"));
    if (!plant || !plant->ClientDataSet().isActive() || plant->ClientDataSet().isEmpty())
        return;

    // The copy as the user left it, before its cursor moves.
    proxy.updateRecord();
    ControlsDisabledScope disabled(proxy);
    // An unchanged copy costs no deletes or inserts; the cursor still goes to the first row, as it
    // does after a write.
    if (m_writeBack.SkipUnchanged()) {
        proxy.first();
        return;
    }
    try {
        WriteRowsAsOneUnit([this] {
            {
                // Covers the row changes only. Replacing 3 names by 4 makes 7 changes, and the
                // muted after-post and after-delete handlers would otherwise apply them one by
                // one. The check that follows is still inside the unit, so its failure refuses all
                // of them.
                FlagScope writing(m_writingBack);
                ReplaceStoredNames();
            }
            // Another desk may have changed the names since the copy was filled.
            m_writeBack.VerifyRowsReplaced();
        });
    } catch (const core::EAbort &) {
        // Handled ahead of the general case so that an abort passes on unchanged, without the
        // write-back message and without marking the edits as waiting.
        proxy.first();
        throw;
    } catch (const core::Exception &error) {
        proxy.first();
        m_writeBack.KeepPendingIfLost();
        throw core::Exception(PlantsStrings::WriteBackFailed().arg(error.message()));
    }
    // Reached only when the unit raised nothing, so a refused write is not recorded as done.
    m_writeBack.Written();
    proxy.first();
}

void TDataModule_PLANTALIAS::NonServerVersionCascadeDelete()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("NonServerVersionCascadeDelete")));
    CascadeDeleteForMaster();
}

// ---- handlers of the table

void TDataModule_PLANTALIAS::ClientDataSetAfterOpen(dataset::ClientDataSet &dataSet)
{
    TTableModule::ClientDataSetAfterOpen(dataSet);
    // On other screens this handler leaves the copy unfilled, so a table opened for the search
    // does not build a list from the names of all plants.
    if (ApplicationGlobal::ActiveScreenCode == ApplicationGlobal::ScreenCodePlant && !m_keepProxy)
        PopulateProxy();
}

// During a write-back the base handler is skipped, because it would apply the row at once and
// break up the unit.
void TDataModule_PLANTALIAS::ClientDataSetAfterPost(dataset::ClientDataSet &dataSet)
{
    if (!m_writingBack)
        TTableModule::ClientDataSetAfterPost(dataSet);
}

// Skipped during a write-back for the same reason as the after-post handler: the deletes must
// reach the store together with the inserts.
void TDataModule_PLANTALIAS::ClientDataSetAfterDelete(dataset::ClientDataSet &dataSet)
{
    if (!m_writingBack)
        TTableModule::ClientDataSetAfterDelete(dataSet);
}
