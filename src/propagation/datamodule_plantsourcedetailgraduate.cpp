/*
 * Keeps the graduation classes of the current batch, checks them before they are posted, and turns
 * the sum of their counts into the batch's tray result. A post runs the required-text, value and
 * batch-date checks, then the base applies it, and the class total is recomputed and passed to the
 * window's footer. That total is the state the queries, the footer and the percentage share. The
 * batch itself is reached through the table registry, for its dates as well as for storing the
 * tray result. While BulkOperation is set, deletes skip both the question and the recount.
 */
#include "propagation/datamodule_plantsourcedetailgraduate.h"

#include "global/applicationglobal.h"
#include "data/datamodule_database.h"
#include "data/ientitywindow.h"
#include "data/prompt.h"
#include "data/tableregistry.h"
#include "data/traceline.h"
#include "diagnostics/traceroutine.h"
#include "platform/core/exception.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/field.h"
#include "data/tablerows.h"
#include "propagation/igraduatewindow.h"
#include "propagation/propagationstrings.h"
#include "ui/textnumberhelpers.h"

#include <QDate>
#include <cmath>

TDataModule_PLANTSOURCEDETAILGRADUATE *DataModule_PLANTSOURCEDETAILGRADUATE = nullptr;

namespace {

// One list serves the sort prefix, the master link and the dependants look-up. The look-up passes
// its values as plant, source, batch, so the order here has to stay the same.
QString BatchKeys() { return QStringLiteral("plant_key;plant_src_key;plant_src_det_key"); }
QString CountField() { return QStringLiteral("plant_src_det_grd_count"); }
QString SizeField() { return QStringLiteral("plant_src_det_grd_size"); }
QString DatePlantField() { return QStringLiteral("plant_src_det_grd_date_plant"); }
QString LocationField() { return QStringLiteral("plant_src_det_grd_location"); }
QString DateReadyField() { return QStringLiteral("plant_src_det_grd_date_ready"); }

// The batch's columns the class rules and the tray result use.
QString BatchTable() { return QStringLiteral("PLANT_SOURCE_DETAIL"); }
QString BatchDatePlantedField() { return QStringLiteral("plant_src_det_date_planted"); }
QString BatchRootDateField() { return QStringLiteral("plant_src_det_ct_rt_date"); }
QString BatchGerminationField() { return QStringLiteral("plant_src_det_sd_germ_date"); }
QString BatchTrayResultField() { return QStringLiteral("plant_src_det_tray_result"); }

QString TrayResultFormat() { return QStringLiteral("0.00"); }

// Text made of spaces alone counts as blank, as does an empty value.
bool Blank(const dataset::Field &field)
{
    return field.asString().trimmed().isEmpty();
}

// Both ends are included: 31 December 9999 passes and 1 January 10000 does not.
bool InStoredRange(const QDate &date)
{
    return date >= QDate(1, 1, 1) && date <= QDate(9999, 12, 31);
}

} // namespace

// The named members are references to the base's provider, dataset and data source, so work on
// either name reaches the same object. Date ready is missing from the required texts on purpose of
// the rules below: a class may be posted without it.
TDataModule_PLANTSOURCEDETAILGRADUATE::TDataModule_PLANTSOURCEDETAILGRADUATE()
    : TTableModule({.table = QStringLiteral("PLANT_SOURCE_DETAIL_GRADUATE"),
                    .sortColumns = {CountField(), SizeField(), DatePlantField(), LocationField(), DateReadyField()},
                    .sortLeadingFields = BatchKeys(),
                    .initialIndex = CountIndexName(),
                    .screenCode = ApplicationGlobal::ScreenCodeGraduate,
                    .gridColumns = {{.field = CountField(), .caption = PropagationStrings::CaptionCount(), .width = 10},
                                    {.field = SizeField(), .caption = PropagationStrings::CaptionProductSize(),
                                     .width = 20},
                                    {.field = DatePlantField(), .caption = PropagationStrings::CaptionDatePlanted(),
                                     .width = 14},
                                    {.field = LocationField(), .caption = PropagationStrings::CaptionProductLocation(),
                                     .width = 20},
                                    {.field = DateReadyField(), .caption = PropagationStrings::CaptionDateReady(),
                                     .width = 14}},
                    .requiredTexts = {{CountField(), PropagationStrings::CaptionCount()},
                                      {SizeField(), PropagationStrings::CaptionProductSize()},
                                      {DatePlantField(), PropagationStrings::CaptionDatePlanted()},
                                      {LocationField(), PropagationStrings::CaptionProductLocation()}},
                    .deleteQuestion = PropagationStrings::DeleteClass(),
                    .navigateQuestion = PropagationStrings::NavigateClassWithoutPosting(),
                    .duplicateMessage = PropagationStrings::DuplicateRecord(),
                    .masterTable = BatchTable(),
                    .masterFields = BatchKeys()}),
      DataSetProvider_PlantSourceDetailGraduate(DataSetProvider()),
      ClientDataSet_PlantSourceDetailGraduate(ClientDataSet()),
      DataSource_PlantSourceDetailGraduate(DataSource())
{
}

// The result is nullptr when no window is open and also when the open window does not implement
// IGraduateWindow, so callers test this one pointer.
IGraduateWindow *TDataModule_PLANTSOURCEDETAILGRADUATE::GraduateWindow() const
{
    return dynamic_cast<IGraduateWindow *>(Window());
}

// ---- queries

bool TDataModule_PLANTSOURCEDETAILGRADUATE::CheckForDependants(int plantKey, int sourceKey, int batchKey)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("CheckForDependants")));
    // The values are matched to the key names by position.
    return TableRows::Exist(TableName(), BatchKeys(), QVariantList{plantKey, sourceKey, batchKey});
}

void TDataModule_PLANTSOURCEDETAILGRADUATE::ComputeCountSum()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("ComputeCountSum")));
    TraceLine(PropagationStrings::CountSumRule());
    // The reset comes before the test for an open dataset, so a closed dataset yields a total of 0
    // and not the sum of the rows shown before.
    m_classTotal = 0;
    // Read from the view, so the current row and the window's search boxes
    // stay as they are.
    const dataset::ClientDataSet &ds = ClientDataSet_PlantSourceDetailGraduate;
    if (ds.isActive()) {
        const int count = ds.fieldByName(CountField())->index();
        for (int row = 0; row < ds.viewRowCount(); ++row) {
            // An empty count adds 0. Counts of 40, 25 and 10 are traced as 40, 65 and 75; the sum
            // is 64 bits wide, so it can grow past what an int holds.
            m_classTotal += ds.viewValue(row, count).toLongLong();
            TraceLine(PropagationStrings::CountSumLine() + QString::number(m_classTotal));
        }
    }
    // Runs for a closed or empty dataset too, so the footer shows 0 then.
    UpdateGridFooter();
}

// ---- window services

void TDataModule_PLANTSOURCEDETAILGRADUATE::BtnEnable()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("BtnEnable")));
    IGraduateWindow *window = GraduateWindow();
    if (!window)
        return;
    const dataset::ClientDataSet &ds = ClientDataSet_PlantSourceDetailGraduate;
    // A row being edited or inserted keeps Apply off: the total is recomputed after a post, so it
    // would not yet stand for what the user is typing.
    window->EnableApply(ds.isActive() && ds.state() == dataset::dsBrowse && !ds.isEmpty());
}

void TDataModule_PLANTSOURCEDETAILGRADUATE::SetCommonSettings(dataset::ClientDataSet &dataSet)
{
    TTableModule::SetCommonSettings(dataSet);
    BtnEnable();
}

void TDataModule_PLANTSOURCEDETAILGRADUATE::UpdateGridFooter()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("UpdateGridFooter")));
    // Without a window the total is still kept; ClassTotal returns it whether or not a footer
    // exists.
    if (IGraduateWindow *window = GraduateWindow())
        window->ShowClassTotal(m_classTotal);
}

// ---- the tray result

bool TDataModule_PLANTSOURCEDETAILGRADUATE::TrayResultPercentage(qint64 classTotal, int growCount, float &percentage)
{
    // Guards the division. On false the caller's percentage is left untouched, so the result has
    // to be tested before it is used. A total of 45 from a grow count of 72 gives 62.5; the value
    // is not capped, so 90 from 72 gives 125.
    if (growCount < 1)
        return false;
    // The quotient in extended precision, kept as a single-precision value.
    percentage = float(static_cast<long double>(classTotal) / growCount * 100);
    return true;
}

double TDataModule_PLANTSOURCEDETAILGRADUATE::RoundedTrayResult(float percentage)
{
    // This is the one place the percentage is rounded, shared by the stored value and the
    // displayed text so that the two agree. 2 of 3 plants arrive as about 66.66666 and leave as
    // 66.67.
    return RoundToFormat(TrayResultFormat(), double(percentage));
}

QString TDataModule_PLANTSOURCEDETAILGRADUATE::TrayResultText(float percentage)
{
    // The question shows what the batch will store.
    QString text = QString::asprintf("%3.2f", RoundedTrayResult(percentage));
    // asprintf writes a point whatever the locale, so the point is exchanged afterwards: 66.67
    // becomes 66,67 where the decimal character is a comma. With no character set the point stays.
    if (!ApplicationGlobal::DecimalCharacter.isEmpty())
        text.replace(QLatin1Char('.'), ApplicationGlobal::DecimalCharacter);
    return text;
}

QString TDataModule_PLANTSOURCEDETAILGRADUATE::GraduateQuestion(int growCount, qint64 classTotal, float percentage)
{
    // Chained arg calls fill the lowest-numbered marker first, so the message has to number its
    // markers as grow count, class total, percentage.
    return PropagationStrings::GraduateQuestion().arg(growCount).arg(classTotal).arg(TrayResultText(percentage));
}

void TDataModule_PLANTSOURCEDETAILGRADUATE::PopulateTrayResult(float percentage)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("PopulateTrayResult")));
    TTableModule &batches = TableRegistry::Get(BatchTable());
    dataset::ClientDataSet &batch = batches.ClientDataSet();
    // Without a current batch there is no row to take the value, and the caller has to learn that
    // the result was not stored.
    if (!batch.isActive() || batch.isEmpty())
        throw core::Exception(PropagationStrings::TrayResultNotStored().arg(TrayResultText(percentage)));
    batch.edit();
    try {
        batch.fieldByName(BatchTrayResultField())->setAsFloat(RoundedTrayResult(percentage));
    } catch (const core::Exception &error) {
        // A value the field refuses is reported with the percentage first and the field's own
        // reason on the next line.
        throw core::Exception(PropagationStrings::TrayResultNotStored().arg(TrayResultText(percentage))
                              + QStringLiteral("\n\r") + error.message());
    }
    // Stands outside the try block, so a refusal raised by the batch's own post rules reaches the
    // caller with its own text.
    batch.post();
    // A failed apply is counted by the module and need not be thrown by the post, so the count is
    // checked here. Without this the caller would go on as if the result were stored.
    if (batches.LastApplyErrors() > 0)
        throw core::Exception(PropagationStrings::TrayResultNotStored().arg(TrayResultText(percentage)));
}

// ---- handlers

void TDataModule_PLANTSOURCEDETAILGRADUATE::ClientDataSetAfterOpen(dataset::ClientDataSet &dataSet)
{
    TTableModule::ClientDataSetAfterOpen(dataSet);
    // An opening that does not serve the window, such as a look-up, leaves the total as it was.
    if (WindowShowsTable())
        ComputeCountSum();
}

void TDataModule_PLANTSOURCEDETAILGRADUATE::Refuse(const QString &fieldName, const QString &text)
{
    // The focus has to move before the throw. The checks below count on this method not returning:
    // they have no return of their own after calling it.
    if (Window())
        Window()->FocusField(fieldName);
    throw core::Exception(text);
}

void TDataModule_PLANTSOURCEDETAILGRADUATE::CheckClassValues(dataset::ClientDataSet &dataSet)
{
    const dataset::Field *count = dataSet.fieldByName(CountField());
    // An empty count passes here because blanks are the business of the required-text check. Zero
    // is accepted.
    if (!count->isNull() && count->asLargeInt() < 0)
        Refuse(CountField(), PropagationStrings::ClassCountNegative());
    // The store keeps dates of the years 1 to 9999.
    const struct {
        QString field;
        QString caption;
    } dates[] = {{DatePlantField(), PropagationStrings::CaptionDatePlanted()},
                 {DateReadyField(), PropagationStrings::CaptionDateReady()}};
    for (const auto &date : dates) {
        const dataset::Field *field = dataSet.fieldByName(date.field);
        if (!field->isNull() && !InStoredRange(field->asDate()))
            Refuse(date.field, PropagationStrings::ClassDateOutOfRange().arg(date.caption));
    }
}

void TDataModule_PLANTSOURCEDETAILGRADUATE::CheckDatesAgainstBatch(dataset::ClientDataSet &dataSet)
{
    const dataset::ClientDataSet &batch = TableRegistry::Get(BatchTable()).ClientDataSet();
    const dataset::Field *planted = dataSet.fieldByName(DatePlantField());
    // Without an open batch, or with no planting date in the class, the comparisons with the batch
    // are skipped; the test of the ready date further down still runs.
    if (batch.isActive() && !batch.isEmpty() && !planted->isNull()) {
        const QDate date = planted->asDate();
        // A root or germination date takes the place of the batch's planting date. For a batch
        // planted on 1 March with neither date, a class of 28 February is refused and one of 1
        // March passes; once a root date of 20 March is filled in, a class of 10 March is refused
        // as well.
        const dataset::Field *root = batch.fieldByName(BatchRootDateField());
        const dataset::Field *germination = batch.fieldByName(BatchGerminationField());
        const dataset::Field *batchPlanted = batch.fieldByName(BatchDatePlantedField());
        // Equal dates pass every rule.
        if (Blank(*root) && Blank(*germination) && !batchPlanted->isNull() && batchPlanted->asDate() > date)
            Refuse(DatePlantField(), PropagationStrings::ClassBeforeBatchPlanted());
        if (!Blank(*root) && root->asDate() > date)
            Refuse(DatePlantField(), PropagationStrings::ClassBeforeRootDate());
        // With both dates filled in, both tests run, so the later date decides: rooted on 10 March
        // and germinated on 15 March, a class of 12 March passes the first and fails this one.
        if (!Blank(*germination) && germination->asDate() > date)
            Refuse(DatePlantField(), PropagationStrings::ClassBeforeGermination());
    }
    const dataset::Field *ready = dataSet.fieldByName(DateReadyField());
    // An empty ready date passes, and so does one equal to the date planted. The focus goes to the
    // ready date, not to the planting date.
    if (!Blank(*ready) && !planted->isNull() && planted->asDate() > ready->asDate())
        Refuse(DateReadyField(), PropagationStrings::ReadyBeforePlanted());
}

void TDataModule_PLANTSOURCEDETAILGRADUATE::ClientDataSetBeforePost(dataset::ClientDataSet &dataSet)
{
    diagnostics::TraceRoutineAlways t(HandlerTraceName(QStringLiteral("BeforePost")));
    // Trims and blank tests (only while the window is open).
    CheckRequiredTexts(dataSet);
    // Follows the trimming above, so these checks see the values as they will be stored. They run
    // with or without a window, which also covers posts made by code.
    CheckClassValues(dataSet);
    if (Window())
        CheckDatesAgainstBatch(dataSet);
}

void TDataModule_PLANTSOURCEDETAILGRADUATE::ClientDataSetAfterPost(dataset::ClientDataSet &dataSet)
{
    // Applied at once, the grid focused.
    TTableModule::ClientDataSetAfterPost(dataSet);
    // After a failed apply the total and the footer keep their last value, so they do not count a
    // row the store refused.
    if (LastApplyErrors() == 0)
        ComputeCountSum();
}

void TDataModule_PLANTSOURCEDETAILGRADUATE::ClientDataSetBeforeDelete(dataset::ClientDataSet &dataSet)
{
    // Returns before the base handler, which is where the delete question comes from.
    if (BulkOperation) {
        // Graduation deletes every class without asking.
        diagnostics::TraceRoutine t(HandlerTraceName(QStringLiteral("BeforeDelete")));
        return;
    }
    TTableModule::ClientDataSetBeforeDelete(dataSet);
}

void TDataModule_PLANTSOURCEDETAILGRADUATE::ClientDataSetAfterDelete(dataset::ClientDataSet &dataSet)
{
    TTableModule::ClientDataSetAfterDelete(dataSet);
    // The base's own work after a delete has been done by now, even in bulk. The total keeps its
    // value from before the deletes, and the focus does not jump with each row removed.
    if (BulkOperation)
        return;
    ComputeCountSum();
    GridSetFocus();
}

void TDataModule_PLANTSOURCEDETAILGRADUATE::ClientDataSetPostError(dataset::ClientDataSet &dataSet,
                                                                  core::Exception &error, dataset::DataAction &action)
{
    TraceLine(PropagationStrings::PostErrorLine());
    TraceLine(error.message());
    // Decided before the base handler runs: it receives the error by reference and may change the
    // message this test reads.
    const bool duplicate = IsDuplicateKeyError(error.message());
    TTableModule::ClientDataSetPostError(dataSet, error, action);
    // The focus goes to the count, the first column of the grid, from where the user can walk
    // through the row.
    if (duplicate && Window())
        Window()->FocusField(CountField());
}
