/*
 * Describes the PLANT_SOURCE table to the shared table module and adds the rules peculiar to a
 * plant's sources. The constructor hands the base class one description of keys, grid, required
 * texts and master link; the overridden hooks then add the batch check before a delete and pass
 * edits on to the user-field module. Other modules ask their questions through look-ups that run
 * on a cloned cursor, so the row shown in the window does not move. The module also registers
 * itself as the answer to whether a plant has sources, from construction until destruction.
 */
#include "propagation/datamodule_plantsource.h"

#include "global/applicationglobal.h"
#include "data/ientitywindow.h"
#include "data/prompt.h"
#include "diagnostics/traceroutine.h"
#include "platform/core/exception.h"
#include "plants/plantdependants.h"
#include "data/workscopes.h"
#include "propagation/datamodule_plantsourcedetail.h"
#include "propagation/iplantsourcewindow.h"
#include "propagation/propagationstrings.h"
#include "settings/datamodule_plantsourceuser.h"

// Null until the creator of the module assigns it; neither the constructor nor the destructor here
// touches it.
TDataModule_PLANTSOURCE *DataModule_PLANTSOURCE = nullptr;

namespace {

QString PlantKeyField() { return QStringLiteral("plant_key"); }
QString KeyField() { return QStringLiteral("plant_src_key"); }
QString CollectDateField() { return QStringLiteral("plant_src_date_collect"); }
QString RegionField() { return QStringLiteral("plant_src_source_region"); }
QString VendorField() { return QStringLiteral("plant_src_source_vendor"); }
QString TypeField() { return QStringLiteral("plant_src_type"); }

} // namespace

// A row is identified by "plant_key;plant_src_key", while the master link uses plant_key alone, so
// all sources of one plant belong to the current plant row. The three reference members are
// aliases of objects obtained from the base class, which is constructed first; they must not
// outlive it.
TDataModule_PLANTSOURCE::TDataModule_PLANTSOURCE()
    : TTableModule({.table = QStringLiteral("PLANT_SOURCE"),
                    .keyColumn = KeyField(),
                    .keyFields = PlantKeyField() + QLatin1Char(';') + KeyField(),
                    .sortColumns = {KeyField(), CollectDateField(), RegionField(), VendorField(), TypeField()},
                    .sortLeadingFields = PlantKeyField(),
                    .screenCode = ApplicationGlobal::ScreenCodePlantSource,
                    .counter = QStringLiteral("PLANT_SOURCE"),
                    .gridColumns = {{.field = KeyField(), .caption = PropagationStrings::CaptionSourceId(), .width = 10},
                                    {.field = CollectDateField(), .caption = PropagationStrings::CaptionCollectDate(),
                                     .width = 14},
                                    {.field = RegionField(), .caption = PropagationStrings::CaptionSourceRegion(),
                                     .width = 25},
                                    {.field = VendorField(), .caption = PropagationStrings::CaptionSourceVendor(),
                                     .width = 25},
                                    {.field = TypeField(), .caption = PropagationStrings::CaptionType()}},
                    .requiredTexts = {{CollectDateField(), PropagationStrings::CaptionCollectDate()},
                                      {TypeField(), PropagationStrings::CaptionType()}},
                    .deleteQuestion = PropagationStrings::DeleteLot(),
                    .navigateQuestion = PropagationStrings::NavigateWithoutPosting(),
                    .masterTable = QStringLiteral("PLANT"),
                    .masterFields = PlantKeyField(),
                    // The source's user-field rows go with it.
                    .cascades = {QStringLiteral("PLANT_SOURCE_USER")}}),
      DataSetProvider_PlantSource(DataSetProvider()),
      ClientDataSet_PlantSource(ClientDataSet()),
      DataSource_PlantSource(DataSource())
{
    // The callback captures this, so it may stay installed only as long as the module lives.
    PlantDependants::SetSourceCheck([this](int plantKey) { return CheckForDependants(plantKey); });
}

TDataModule_PLANTSOURCE::~TDataModule_PLANTSOURCE()
{
    // Replaces the callback with an empty one; otherwise a later question about a plant's sources
    // would call into a destroyed module.
    PlantDependants::SetSourceCheck({});
}

QStringList TDataModule_PLANTSOURCE::SourceTypes()
{
    return {PropagationStrings::TypeCutting(), PropagationStrings::TypeSeed(), PropagationStrings::TypeBulb(),
            PropagationStrings::TypeBareRoot(), PropagationStrings::TypeOther()};
}

// Returns the spelling from SourceTypes(), not the text passed in. If the list holds "Seed", then
// " SEED " gives "Seed", while "Seeds" matches nothing and gives an empty string.
QString TDataModule_PLANTSOURCE::KindOf(const QString &typeText)
{
    const QString text = typeText.trimmed();
    for (const QString &kind : SourceTypes())
        if (kind.compare(text, Qt::CaseInsensitive) == 0)
            return kind;
    return QString();
}

IPlantSourceWindow *TDataModule_PLANTSOURCE::SourceWindow() const
{
    // Null both when no window is open and when the open one does not implement the interface, so
    // callers need a single test.
    return dynamic_cast<IPlantSourceWindow *>(Window());
}

// ---- services for other modules

bool TDataModule_PLANTSOURCE::CheckForDependants(int plantKey)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("CheckForDependants")));
    // Declared before the cursor and so destroyed after it: the clone is gone before the scope
    // ends and the dataset may be closed again.
    OpenForWorkScope open(*this);
    // A cursor of its own over every row: the answer is the plant's whichever
    // plant is current, and the window's position stays.
    dataset::ClientDataSet cursor;
    cursor.cloneCursor(ClientDataSet_PlantSource, true);
    // One matching row settles the question, so the search uses the plant key alone.
    return cursor.locate(PlantKeyField(), plantKey);
}

QString TDataModule_PLANTSOURCE::GetSourceRegion(int plantKey, int sourceKey)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("GetSourceRegion")));
    OpenForWorkScope open(*this);
    dataset::ClientDataSet cursor;
    cursor.cloneCursor(ClientDataSet_PlantSource, true);
    // Both keys must match: a source key that exists under a different plant counts as not found.
    if (!cursor.locate(PlantKeyField() + QLatin1Char(';') + KeyField(), QVariantList{plantKey, sourceKey},
                       {.caseInsensitive = true}))
        return QString();
    return cursor.fieldByName(RegionField())->asString();
}

// ---- the source window

void TDataModule_PLANTSOURCE::BtnEnable()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("BtnEnable")));
    IPlantSourceWindow *window = SourceWindow();
    if (!window)
        return;
    const dataset::ClientDataSet &ds = ClientDataSet_PlantSource;
    // Detail needs a stored row to work on, so it is off while the dataset is closed, empty, or
    // has a row in edit or insert state.
    window->EnableDetail(ds.isActive() && ds.state() == dataset::dsBrowse && !ds.isEmpty());
}

void TDataModule_PLANTSOURCE::SetCommonSettings(dataset::ClientDataSet &dataSet)
{
    // The base settings come first, so the button is judged by the state they leave behind.
    TTableModule::SetCommonSettings(dataSet);
    BtnEnable();
}

// ---- handlers

void TDataModule_PLANTSOURCE::ClientDataSetAfterDelete(dataset::ClientDataSet &dataSet)
{
    TTableModule::ClientDataSetAfterDelete(dataSet);
    GridSetFocus();
}

void TDataModule_PLANTSOURCE::CheckBeforeDelete(dataset::ClientDataSet &dataSet)
{
    const int plantKey = dataSet.fieldByName(PlantKeyField())->asInteger();
    const int sourceKey = dataSet.fieldByName(KeyField())->asInteger();
    // Without the batch module nobody can tell whether batches exist, so the delete fails instead
    // of going ahead unchecked.
    if (!DataModule_PLANTSOURCEDETAIL)
        throw core::Exception(QStringLiteral("The batch module does not exist"));
    if (DataModule_PLANTSOURCEDETAIL->CheckForDependants(plantKey, sourceKey)) {
        Prompt::Information(PropagationStrings::SourceHasBatches());
        if (Window())
            Window()->FocusField(KeyField());
        // The user has already been told the reason, so the delete is given up without a further
        // message.
        core::Abort();
    }
}

void TDataModule_PLANTSOURCE::SettleDependentCopies(dataset::ClientDataSet &)
{
    // Needs an open window as well as the user-field module, unlike the write and cancel hooks
    // below, which ask only for the module.
    if (Window() && DataModule_PLANTSOURCEUSER)
        DataModule_PLANTSOURCEUSER->EvaluateProxyState();
}

void TDataModule_PLANTSOURCE::WriteDependentCopies(dataset::ClientDataSet &)
{
    if (DataModule_PLANTSOURCEUSER)
        DataModule_PLANTSOURCEUSER->UpdatePhysicalFromProxy();
}

void TDataModule_PLANTSOURCE::CancelDependentCopies(dataset::ClientDataSet &)
{
    if (DataModule_PLANTSOURCEUSER)
        DataModule_PLANTSOURCEUSER->CancelProxyEdit();
}

void TDataModule_PLANTSOURCE::RefillDependentCopies(dataset::ClientDataSet &)
{
    // A closed copy belongs to no window; a copy with a pending row keeps it.
    if (DataModule_PLANTSOURCEUSER && DataModule_PLANTSOURCEUSER->ProxyBrowsing())
        DataModule_PLANTSOURCEUSER->PopulateProxy();
}
