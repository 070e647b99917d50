/*
 * Looks after the batches started from a plant's source: what may be posted, what may be deleted,
 * how a batch gets its number and how its tray result is stored. A post runs through a fixed chain
 * of checks, from required texts over flagged values and ranges to the dates and the step being
 * typed, and takes a key only at the end; a refusal leaves by exception, which stops the chain.
 * The window's Graduate button is recomputed whenever the common settings are applied or the
 * current row changes. Steps and user fields live in copies held by two other modules, and the
 * hooks at the end pass writes, cancels and refills on to them when those modules exist.
 */
#include "propagation/datamodule_plantsourcedetail.h"

#include "global/applicationglobal.h"
#include "data/datamodule_autoincrement.h"
#include "data/datamodule_database.h"
#include "data/ientitywindow.h"
#include "data/prompt.h"
#include "diagnostics/traceroutine.h"
#include "inventory/datamodule_plantinventory.h"
#include "platform/core/exception.h"
#include "platform/core/keepfailure.h"
#include "data/tablerows.h"
#include "data/workscopes.h"
#include "propagation/datamodule_plantsourcedetailstratify.h"
#include "propagation/iplantsourcedetailwindow.h"
#include "propagation/propagationstrings.h"
#include "settings/datamodule_plantsourcedetailuser.h"
#include "ui/textnumberhelpers.h"

#include <QDate>
#include <cmath>
#include <exception>

// Null until the creator of the module assigns it; the constructor does not.
TDataModule_PLANTSOURCEDETAIL *DataModule_PLANTSOURCEDETAIL = nullptr;

namespace {

QString PlantKeyField() { return QStringLiteral("plant_key"); }
QString SourceKeyField() { return QStringLiteral("plant_src_key"); }
QString KeyField() { return QStringLiteral("plant_src_det_key"); }
QString LocationField() { return QStringLiteral("plant_src_det_location"); }
QString DatePlantedField() { return QStringLiteral("plant_src_det_date_planted"); }
QString TrayCountField() { return QStringLiteral("plant_src_det_tray_count"); }
QString TrayConfigField() { return QStringLiteral("plant_src_det_tray_config"); }
QString TrayResultField() { return QStringLiteral("plant_src_det_tray_result"); }
QString GrowCountField() { return QStringLiteral("plant_src_det_grow_count"); }
QString BottomHeatField() { return QStringLiteral("plant_src_det_btm_heat"); }
QString BottomTemperatureField() { return QStringLiteral("plant_src_det_btm_temper"); }
QString SeedDepthField() { return QStringLiteral("plant_src_det_sd_depth"); }
QString GerminationDateField() { return QStringLiteral("plant_src_det_sd_germ_date"); }
QString RootHormoneField() { return QStringLiteral("plant_src_det_ct_rt_hrm"); }
QString HormoneFormulaField() { return QStringLiteral("plant_src_det_ct_rt_hrm_frmula"); }
QString MistField() { return QStringLiteral("plant_src_det_ct_mist"); }
QString MistPerDayField() { return QStringLiteral("plant_src_det_ct_mist_per_day"); }
QString MistDurationField() { return QStringLiteral("plant_src_det_ct_mist_dur"); }
QString RootDateField() { return QStringLiteral("plant_src_det_ct_rt_date"); }
QString SweatField() { return QStringLiteral("plant_src_det_br_sweat"); }
// The order matters: CheckBeforeDelete passes its values as plant, source, batch, and each value
// is matched to the field at the same position.
QString BatchKeyFields() { return QStringLiteral("plant_key;plant_src_key;plant_src_det_key"); }
// Compared with what the window's FrameShown() returns, so this name and the one below must stay
// equal to the names the window reports, or the date check in CheckOriginDates silently stops
// applying.
QString FrameCut() { return QStringLiteral("Frame_PlantSourceDetailCut"); }
QString FrameSeed() { return QStringLiteral("Frame_PlantSourceDetailSeed"); }
QString TwoDecimals() { return QStringLiteral("0.00"); }

// The largest values the columns hold: three digits with two decimals,
// three digits, the nine digits of the count masks, and the tray result's
// sixteen digits before its two decimals.
constexpr double MaxSmallDecimal = 999.99;
constexpr qint64 MaxSmallInteger = 999;
constexpr qint64 MaxCount = 999999999;
constexpr double MaxTrayResult = 9999999999999999.99;

// True while a row is pending, whether new or changed; only then is there something to cancel.
bool Editing(const dataset::ClientDataSet &dataSet)
{
    return dataSet.state() == dataset::dsEdit || dataSet.state() == dataset::dsInsert;
}

// A function-local static is created at first use, so the check can be installed whatever the
// order of start-up, and it does not depend on a module instance. It starts empty, which
// CheckBeforeDelete takes as a sign to look in the table itself.
TDataModule_PLANTSOURCEDETAIL::BatchCheck &InstalledGraduateCheck()
{
    static TDataModule_PLANTSOURCEDETAIL::BatchCheck check;
    return check;
}

} // namespace

// A batch is identified by plant, source and batch key together, and the link to the master uses
// the first two. No counter is named in this description, because the counter differs from source
// to source; CounterName supplies it for the row at hand.
TDataModule_PLANTSOURCEDETAIL::TDataModule_PLANTSOURCEDETAIL()
    : TTableModule({.table = QStringLiteral("PLANT_SOURCE_DETAIL"),
                    .keyColumn = KeyField(),
                    .keyFields = BatchKeyFields(),
                    .sortColumns = {KeyField(), LocationField(), DatePlantedField(), TrayCountField(),
                                    TrayConfigField(), TrayResultField(), GrowCountField()},
                    .sortLeadingFields = PlantKeyField() + QLatin1Char(';') + SourceKeyField(),
                    .screenCode = ApplicationGlobal::ScreenCodePlantSourceDetail,
                    .gridColumns = {{KeyField(), PropagationStrings::CaptionBatchId(), 10},
                                    {TrayResultField(), PropagationStrings::CaptionResult(), 6, 2},
                                    {LocationField(), PropagationStrings::CaptionGrowLocation(), 18},
                                    {DatePlantedField(), PropagationStrings::CaptionDatePlanted(), 14},
                                    {TrayCountField(), PropagationStrings::CaptionTrayCnt(), 5},
                                    {TrayConfigField(), PropagationStrings::CaptionTrayConfiguration(), 20},
                                    {GrowCountField(), PropagationStrings::CaptionGrowCnt(), 5}},
                    .requiredTexts = {{LocationField(), PropagationStrings::CaptionGrowLocation()},
                                      {DatePlantedField(), PropagationStrings::CaptionDatePlanted()},
                                      {TrayCountField(), PropagationStrings::CaptionTrayCount()},
                                      {TrayConfigField(), PropagationStrings::CaptionTrayConfiguration()},
                                      {GrowCountField(), PropagationStrings::CaptionGrowCount()}},
                    .deleteQuestion = PropagationStrings::DeleteBatch(),
                    .navigateQuestion = PropagationStrings::NavigateBatchWithoutPosting(),
                    .masterTable = QStringLiteral("PLANT_SOURCE"),
                    .masterFields = PlantKeyField() + QLatin1Char(';') + SourceKeyField(),
                    // The batch's steps and user-field rows go with it.
                    .cascades = {QStringLiteral("PLANT_SOURCE_DETAIL_STRATIFY"),
                                 QStringLiteral("PLANT_SOURCE_DETAIL_USER")}}),
      DataSetProvider_PlantSourceDetail(DataSetProvider()),
      ClientDataSet_PlantSourceDetail(ClientDataSet()),
      DataSource_PlantSourceDetail(DataSource())
{
}

TDataModule_PLANTSOURCEDETAIL::~TDataModule_PLANTSOURCEDETAIL() = default;

IPlantSourceDetailWindow *TDataModule_PLANTSOURCEDETAIL::DetailWindow() const
{
    return dynamic_cast<IPlantSourceDetailWindow *>(Window());
}

// Each source has a counter of its own: source 12 uses "PLANT_SOURCE_DETAIL12". Batch numbers
// therefore repeat between sources, and a batch key means nothing without its source key. Changing
// how the name is built would start the numbering on a different counter.
QString TDataModule_PLANTSOURCEDETAIL::CounterNameOf(int sourceKey)
{
    return QStringLiteral("PLANT_SOURCE_DETAIL") + QString::number(sourceKey);
}

// Replaces the check installed before; passing an empty one brings back the table look-up in
// CheckBeforeDelete.
void TDataModule_PLANTSOURCEDETAIL::SetGraduateCheck(BatchCheck check)
{
    InstalledGraduateCheck() = std::move(check);
}

// ---- services for other modules

bool TDataModule_PLANTSOURCEDETAIL::CheckForDependants(int plantKey, int sourceKey)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("CheckForDependants")));
    // Declared before the cursor so that it is destroyed after it, and the clone is gone before
    // the dataset may be closed again.
    OpenForWorkScope open(*this);
    // A cursor of its own over every row: the answer is the source's
    // whichever source is current, and the window's position stays.
    dataset::ClientDataSet cursor;
    cursor.cloneCursor(ClientDataSet_PlantSourceDetail, true);
    // Finding one batch with both keys is enough; the number of batches does not matter.
    return cursor.locate(PlantKeyField() + QLatin1Char(';') + SourceKeyField(), QVariantList{plantKey, sourceKey});
}

// Writes the result into the current batch and posts it at once. The post passes through the same
// checks as one made by the user, so a batch with some other unacceptable value is refused here
// too.
void TDataModule_PLANTSOURCEDETAIL::PopulateTrayResult(float percentage)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("PopulateTrayResult")));
    dataset::ClientDataSet &batches = ClientDataSet_PlantSourceDetail;
    // The finite test is needed on its own: NaN is neither below zero nor above the maximum, so
    // the two comparisons would let it through.
    if (!std::isfinite(percentage) || percentage < 0 || percentage > MaxTrayResult)
        throw core::Exception(PropagationStrings::ValueOutOfRange().arg(PropagationStrings::CaptionTrayResult(),
                                                                        QStringLiteral("0"),
                                                                        QStringLiteral("9999999999999999.99")));
    // The result belongs on an existing row, so a closed or empty dataset is an error and nothing
    // is inserted.
    if (!batches.isActive() || batches.isEmpty())
        throw core::Exception(QStringLiteral("No batch is current to take the tray result"));
    // Stands outside the try block, because when edit() itself fails no value has been written
    // yet.
    batches.edit();
    try {
        // Widening a float to double exposes its binary error: 33.3 arrives as about 33.2999992.
        // Rounding to two decimals turns it back into 33.30 before it is stored.
        batches.fieldByName(TrayResultField())->setAsFloat(RoundToFormat(TwoDecimals(), double(percentage)));
        batches.post();
    } catch (...) {
        // The batch stays as it was; the cancel asks nothing.
        if (Editing(batches)) {
            // The flag is raised for the cancel alone and lowered before the exception goes on, so
            // later navigation is treated as usual.
            NavigatorAction = true;
            // Holds the reason for the failed post while the cancel runs, so that it can be thrown
            // again once the row has been restored.
            std::exception_ptr failure = std::current_exception();
            core::KeepFirstFailure(failure, [&] { batches.cancel(); });
            NavigatorAction = false;
            std::rethrow_exception(failure);
        }
        // No row is pending any more, so there is nothing to cancel and the exception goes on
        // unchanged.
        throw;
    }
}

// ---- the batch window

void TDataModule_PLANTSOURCEDETAIL::BtnEnable()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("BtnEnable")));
    IPlantSourceDetailWindow *window = DetailWindow();
    if (!window)
        return;
    // The tray result is read only after the dataset proves to be open and to have a row, since
    // there is no current batch otherwise.
    const dataset::ClientDataSet &ds = ClientDataSet_PlantSourceDetail;
    // A batch graduates once: its tray result says it has.
    const bool graduated =
        ds.isActive() && !ds.isEmpty() && !ds.fieldByName(TrayResultField())->asString().trimmed().isEmpty();
    // Graduating needs a stored row, so an edit or insert in progress turns the button off, as
    // does a tray result already present. A result of 0 counts as present too, because the test is
    // for blank text and not for the amount.
    window->EnableGraduate(ds.isActive() && ds.state() == dataset::dsBrowse && !ds.isEmpty() && !graduated);
    // Called whatever the button's state, so the window is told about an empty or closed dataset
    // as well.
    window->FollowCurrentBatch();
}

void TDataModule_PLANTSOURCEDETAIL::SetCommonSettings(dataset::ClientDataSet &dataSet)
{
    // The base settings come first, so BtnEnable judges the state they leave behind.
    TTableModule::SetCommonSettings(dataSet);
    BtnEnable();
}

// ---- handlers

void TDataModule_PLANTSOURCEDETAIL::ClientDataSetAfterInsert(dataset::ClientDataSet &dataSet)
{
    // A new batch starts with its four flags at 0, not null. CheckFlaggedValues therefore asks for
    // no temperature, formula or mist values until a flag is set to 1.
    for (const QString &flag : {SweatField(), BottomHeatField(), RootHormoneField(), MistField()})
        dataSet.fieldByName(flag)->setAsInteger(0);
    TTableModule::ClientDataSetAfterInsert(dataSet);
}

// Does not call the base class's handler, so the required texts are checked here by an explicit
// call. The order counts: CheckOriginDates compares dates that CheckRanges has already found
// valid, and each check may throw and so keep the later ones from running.
void TDataModule_PLANTSOURCEDETAIL::ClientDataSetBeforePost(dataset::ClientDataSet &dataSet)
{
    diagnostics::TraceRoutineAlways t(HandlerTraceName(QStringLiteral("BeforePost")));
    CheckRequiredTexts(dataSet);
    CheckFlaggedValues(dataSet);
    CheckRanges(dataSet);
    // Both steps below depend on the window: the date rule goes by the frame it shows, and a step
    // can only be half typed while it is open. A post without a window skips them.
    if (Window()) {
        CheckOriginDates(dataSet);
        // A step still being typed belongs to the batch being posted.
        if (DataModule_PLANTSOURCEDETAILSTRATIFY)
            DataModule_PLANTSOURCEDETAILSTRATIFY->PlantSourceDetailPosting();
    }
    // Last, so a refused post takes no number from the counter.
    if (dataSet.state() == dataset::dsInsert) {
        // A new batch must not be stored without a key, so a missing counter module is an error.
        // Changed batches never get here and keep the number they have.
        if (!DataModule_AUTOINCREMENT)
            throw core::Exception(QStringLiteral("The key counter module does not exist"));
        // Draws the next number from the counter of the row's own source, so the source key must
        // already be filled in at this point.
        dataSet.fieldByName(KeyField())->setAsInteger(DataModule_AUTOINCREMENT->AutoIncrement(1, CounterName(dataSet)));
    }
}

void TDataModule_PLANTSOURCEDETAIL::ClientDataSetAfterDelete(dataset::ClientDataSet &dataSet)
{
    TTableModule::ClientDataSetAfterDelete(dataSet);
    GridSetFocus();
}

void TDataModule_PLANTSOURCEDETAIL::ClientDataSetAfterScroll(dataset::ClientDataSet &dataSet)
{
    // Whether a batch has graduated differs from row to row, so the button has to be worked out
    // again after each move.
    TTableModule::ClientDataSetAfterScroll(dataSet);
    BtnEnable();
}

// ---- rules

[[noreturn]] void TDataModule_PLANTSOURCEDETAIL::Refuse(const QString &fieldName, const QString &message)
{
    // The focus moves before the throw, since nothing after it would run. Without a window the
    // exception alone reports the refusal. Callers rely on this method not returning.
    if (Window())
        Window()->FocusField(fieldName);
    throw core::Exception(message);
}

// Trims the value in the row itself, so what gets posted has no blanks at its ends: " 20 " becomes
// "20", and a value of blanks alone becomes empty and is reported as missing.
void TDataModule_PLANTSOURCEDETAIL::RefuseBlank(dataset::ClientDataSet &dataSet, const QString &fieldName,
                                                const QString &caption)
{
    dataset::Field *field = dataSet.fieldByName(fieldName);
    // A null field is left alone, and the write-back below happens only when trimming changed
    // something, so an already tidy value is not assigned again.
    if (!field->isNull()) {
        const QString trimmed = field->asString().trimmed();
        if (trimmed != field->asString())
            field->setAsString(trimmed);
    }
    if (field->asString().isEmpty())
        Database().BeforePostBlankError(Window(), fieldName, dataSet, caption);
}

// A flag demands its values only when it reads as "1"; 0 and null demand nothing. Values left
// behind a cleared flag are neither required nor erased here, but CheckRanges still tests the
// numeric ones. The sweat flag has no value tied to it.
void TDataModule_PLANTSOURCEDETAIL::CheckFlaggedValues(dataset::ClientDataSet &dataSet)
{
    const auto set = [&dataSet](const QString &flag) { return dataSet.fieldByName(flag)->asString() == "1"; };
    if (set(BottomHeatField()))
        RefuseBlank(dataSet, BottomTemperatureField(), PropagationStrings::CaptionBottomTemperature());
    if (set(RootHormoneField()))
        RefuseBlank(dataSet, HormoneFormulaField(), PropagationStrings::CaptionHormoneFormula());
    // Mist is the one flag that needs two values, and they are tested in the order per day, then
    // duration.
    if (set(MistField())) {
        RefuseBlank(dataSet, MistPerDayField(), PropagationStrings::CaptionMistPerDay());
        RefuseBlank(dataSet, MistDurationField(), PropagationStrings::CaptionMistDuration());
    }
}

// Tests size only. A null field passes everywhere in this method, because whether a value must be
// present is decided by CheckRequiredTexts and CheckFlaggedValues before it.
void TDataModule_PLANTSOURCEDETAIL::CheckRanges(dataset::ClientDataSet &dataSet)
{
    // Whole numbers: counts of trays and plants, mists per day and seconds.
    const struct {
        QString field;
        QString caption;
        qint64 max;
    } counts[] = {{TrayCountField(), PropagationStrings::CaptionTrayCount(), MaxCount},
                  {GrowCountField(), PropagationStrings::CaptionGrowCount(), MaxCount},
                  {MistPerDayField(), PropagationStrings::CaptionMistPerDay(), MaxSmallInteger},
                  {MistDurationField(), PropagationStrings::CaptionMistDuration(), MaxSmallInteger}};
    for (const auto &c : counts) {
        const dataset::Field *field = dataSet.fieldByName(c.field);
        if (field->isNull())
            continue;
        // Read as 64 bits, so the comparison with the limit is not made on a value already cut to
        // a smaller type.
        const qint64 value = field->asLargeInt();
        // Both limits are allowed: 999 mists per day pass, while 1000 or -1 is refused with a
        // message naming the range 0 to 999.
        if (value < 0 || value > c.max)
            Refuse(c.field, PropagationStrings::ValueOutOfRange().arg(c.caption, QStringLiteral("0"),
                                                                      QString::number(c.max)));
    }
    // Decimals of three digits; a temperature may lie below zero.
    const struct {
        QString field;
        QString caption;
        double min;
        double max;
    } decimals[] = {{BottomTemperatureField(), PropagationStrings::CaptionBottomTemperature(), -MaxSmallDecimal,
                     MaxSmallDecimal},
                    {SeedDepthField(), PropagationStrings::CaptionSeedDepth(), 0, MaxSmallDecimal},
                    {TrayResultField(), PropagationStrings::CaptionTrayResult(), 0, MaxTrayResult}};
    for (const auto &d : decimals) {
        const dataset::Field *field = dataSet.fieldByName(d.field);
        if (field->isNull())
            continue;
        const double value = field->asFloat();
        // Written as a negated "inside the range" so that NaN, for which every comparison is
        // false, is refused as well. A bottom temperature of -5.5 passes, whereas a seed depth of
        // -0.1 does not, its lower limit being 0.
        if (!(value >= d.min && value <= d.max))
            Refuse(d.field, PropagationStrings::ValueOutOfRange().arg(d.caption, QString::number(d.min, 'f', 2),
                                                                      QString::number(d.max, 'f', 2)));
    }
    const struct {
        QString field;
        QString caption;
    } dates[] = {{DatePlantedField(), PropagationStrings::CaptionDatePlanted()},
                 {RootDateField(), PropagationStrings::CaptionRootDate()},
                 {GerminationDateField(), PropagationStrings::CaptionGerminationDate()}};
    for (const auto &d : dates) {
        const dataset::Field *field = dataSet.fieldByName(d.field);
        if (field->isNull())
            continue;
        const QDate date = field->asDate();
        // Validity is tested first, as an invalid date has no meaningful place in the order. The
        // bounds keep the year between 1 and 9999, both included.
        if (!date.isValid() || date < QDate(1, 1, 1) || date > QDate(9999, 12, 31))
            Refuse(d.field, PropagationStrings::DateOutOfRange().arg(d.caption));
    }
}

// Makes sure a cutting does not root, and a seed does not germinate, before it was planted. Which
// of the two applies is taken from the frame the window shows, not from a field of the batch.
void TDataModule_PLANTSOURCEDETAIL::CheckOriginDates(dataset::ClientDataSet &dataSet)
{
    IPlantSourceDetailWindow *window = DetailWindow();
    if (!window)
        return;
    const QString frame = window->FrameShown();
    const bool cut = frame == FrameCut();
    // Any other frame has neither a root date nor a germination date to compare, so the batch
    // passes.
    if (!cut && frame != FrameSeed())
        return;
    const QString field = cut ? RootDateField() : GerminationDateField();
    const dataset::Field *later = dataSet.fieldByName(field);
    // A blank date means the event has not been recorded yet, which is no reason to refuse the
    // post.
    if (later->asString().trimmed().isEmpty())
        return;
    // Dates compare as calendar days; equal dates pass.
    if (dataSet.fieldByName(DatePlantedField())->asDate() > later->asDate())
        Refuse(field, cut ? PropagationStrings::RootDateBeforePlanted()
                          : PropagationStrings::GerminationDateBeforePlanted());
}

// Looks for records that still refer to the batch and stops at the first kind found, so the
// message names one kind even when several exist. The search order is graduate, inventory,
// promote, shrink.
void TDataModule_PLANTSOURCEDETAIL::CheckBeforeDelete(dataset::ClientDataSet &dataSet)
{
    const int plantKey = dataSet.fieldByName(PlantKeyField())->asInteger();
    const int sourceKey = dataSet.fieldByName(SourceKeyField())->asInteger();
    const int batchKey = dataSet.fieldByName(KeyField())->asInteger();
    const QVariantList keys{plantKey, sourceKey, batchKey};
    // Wrapped in a lambda so that a table is queried only when its turn comes in the chain below;
    // a hit saves the remaining look-ups.
    const auto stored = [&keys](const QString &table) { return TableRows::Exist(table, BatchKeyFields(), keys); };

    QString records;
    // An installed check takes the place of the look-up in the graduate table and is not added to
    // it: when it answers false, the table is not consulted and the chain goes on to the
    // inventory.
    const BatchCheck &graduate = InstalledGraduateCheck();
    if (graduate ? graduate(plantKey, sourceKey, batchKey) : stored(QStringLiteral("PLANT_SOURCE_DETAIL_GRADUATE")))
        records = PropagationStrings::GraduateRecords();
    else if (DataModule_PLANTINVENTORY && DataModule_PLANTINVENTORY->CheckForBatchDependants(plantKey, sourceKey, batchKey))
        records = PropagationStrings::InventoryRecords();
    else if (stored(QStringLiteral("PLANT_INVENTORY_PROMOTE")))
        records = PropagationStrings::PromoteRecords();
    else if (stored(QStringLiteral("PLANT_INVENTORY_SHRINK")))
        records = PropagationStrings::ShrinkRecords();
    if (records.isEmpty())
        return;
    Prompt::Information(PropagationStrings::BatchHasDependants().arg(records));
    if (Window())
        Window()->FocusField(KeyField());
    // The user has seen the reason by now, so the delete ends here without a second message.
    core::Abort();
}

QString TDataModule_PLANTSOURCEDETAIL::CounterName(dataset::ClientDataSet &dataSet) const
{
    // Takes the source from the row passed in, so the name fits the batch being posted.
    return CounterNameOf(dataSet.fieldByName(SourceKeyField())->asInteger());
}

// ---- the copies of the steps and the user fields

void TDataModule_PLANTSOURCEDETAIL::WriteDependentCopies(dataset::ClientDataSet &)
{
    // Each copy is its own unit of work: the user fields are saved even
    // when the steps were refused, and the first refusal is reported.
    QList<std::function<void()>> steps;
    // A module that does not exist adds no step. The steps copy comes first, so its failure is the
    // one reported if both fail.
    if (DataModule_PLANTSOURCEDETAILSTRATIFY)
        steps << [] { DataModule_PLANTSOURCEDETAILSTRATIFY->UpdatePhysicalFromProxy(); };
    if (DataModule_PLANTSOURCEDETAILUSER)
        steps << [] { DataModule_PLANTSOURCEDETAILUSER->UpdatePhysicalFromProxy(); };
    // Runs after the list is complete; with neither module present the list is empty and nothing
    // is written.
    RunEachRaisingFirstFailure(steps);
}

void TDataModule_PLANTSOURCEDETAIL::CancelDependentCopies(dataset::ClientDataSet &)
{
    // Both copies drop their pending edits together with the batch, so no half-typed step or user
    // field is left over from a cancelled row.
    if (DataModule_PLANTSOURCEDETAILSTRATIFY)
        DataModule_PLANTSOURCEDETAILSTRATIFY->CancelProxyEdit();
    if (DataModule_PLANTSOURCEDETAILUSER)
        DataModule_PLANTSOURCEDETAILUSER->CancelProxyEdit();
}

void TDataModule_PLANTSOURCEDETAIL::RefillDependentCopies(dataset::ClientDataSet &)
{
    // A closed copy belongs to no window; a copy with a pending row keeps it.
    if (DataModule_PLANTSOURCEDETAILSTRATIFY && DataModule_PLANTSOURCEDETAILSTRATIFY->ProxyBrowsing())
        DataModule_PLANTSOURCEDETAILSTRATIFY->PopulateProxy();
    // Judged apart from the steps: the user fields are refilled even when a step is pending and
    // its copy is left alone.
    if (DataModule_PLANTSOURCEDETAILUSER && DataModule_PLANTSOURCEDETAILUSER->ProxyBrowsing())
        DataModule_PLANTSOURCEDETAILUSER->PopulateProxy();
}
