/*
 * Keeps the stratification steps of a batch in two places: the stored table, and an in-memory copy
 * that the user edits in the batch window. Opening the table for the window fills the copy and
 * pads it with empty rows; a change in the copy puts the batch into edit, so the steps are saved
 * or dropped together with it. When the batch is posted, PlantSourceDetailPosting settles the
 * pending row first, and UpdatePhysicalFromProxy later replaces the stored steps by the copy's and
 * refills it. Disabled controls and m_populating tell a fill from the user's typing, and
 * m_keepProxy protects the copy while the table is reopened.
 */
#include "propagation/datamodule_plantsourcedetailstratify.h"

#include "global/applicationglobal.h"
#include "data/datamodule_database.h"
#include "data/ientitywindow.h"
#include "data/traceline.h"
#include "diagnostics/traceroutine.h"
#include "platform/core/exception.h"
#include "data/workscopes.h"
#include "propagation/datamodule_plantsourcedetail.h"
#include "propagation/propagationstrings.h"
#include "ui/textnumberhelpers.h"

#include <QSet>

TDataModule_PLANTSOURCEDETAILSTRATIFY *DataModule_PLANTSOURCEDETAILSTRATIFY = nullptr;

namespace {

QString KeyField() { return QStringLiteral("plant_src_det_strat_key"); }
QString StoredDaysField() { return QStringLiteral("plant_src_det_strat_days"); }
QString StoredTempField() { return QStringLiteral("plant_src_det_strat_temper"); }
// Links the steps to their batch and also leads the primary index, where the step number follows.
QString BatchKeyFields() { return QStringLiteral("plant_key;plant_src_key;plant_src_det_key"); }
QString TwoDecimals() { return QStringLiteral("0.00"); }

// What a step can hold: up to three digits of days and sequence, and a
// temperature of three digits with two decimals, below zero too.
constexpr int MaxDays = 999;
constexpr double MaxTemperature = 999.99;

// These are the two states with a pending row, the ones in which a post or cancel has something to
// act on.
bool Editing(const dataset::ClientDataSet &dataSet)
{
    return dataSet.state() == dataset::dsEdit || dataSet.state() == dataset::dsInsert;
}

QString OutOfRange(const QString &caption, const QString &min, const QString &max)
{
    // The three-argument form fills the markers in one pass, so a percent sign inside the caption
    // is not taken for a marker.
    return PropagationStrings::ValueOutOfRange().arg(caption, min, max);
}

QString TemperatureOutOfRange()
{
    // Built from the constant, so the message shows -999.99 and 999.99 and follows a change of the
    // limit.
    return OutOfRange(PropagationStrings::StratificationTempCaption(), QString::number(-MaxTemperature, 'f', 2),
                      QString::number(MaxTemperature, 'f', 2));
}

QString DaysOutOfRange()
{
    return OutOfRange(PropagationStrings::StratificationDaysCaption(), QStringLiteral("0"), QString::number(MaxDays));
}

bool TemperatureFits(double value)
{
    // Both limits are included. A value that is not a number fails both comparisons and is refused
    // too.
    return value >= -MaxTemperature && value <= MaxTemperature;
}

} // namespace

TDataModule_PLANTSOURCEDETAILSTRATIFY::TDataModule_PLANTSOURCEDETAILSTRATIFY()
    : TTableModule({.table = QStringLiteral("PLANT_SOURCE_DETAIL_STRATIFY"),
                    .keyColumn = KeyField(),
                    .initialIndex = PrimaryIndexName(),
                    // The batch window's opening of the table fills the copy.
                    .screenCode = ApplicationGlobal::ScreenCodePlantSourceDetail,
                    .masterTable = QStringLiteral("PLANT_SOURCE_DETAIL"),
                    .masterFields = BatchKeyFields()}),
      DataSetProvider_PlantSourceDetailStratify(DataSetProvider()),
      ClientDataSet_PlantSourceDetailStratify(ClientDataSet()),
      kbmMemTable_PlantSourceDetailStratifyProxy(QStringLiteral("kbmMemTable_PlantSourceDetailStratifyProxy")),
      DataSource_PlantSourceDetailStratifyProxy(&kbmMemTable_PlantSourceDetailStratifyProxy)
{
    // The step number is unique within its batch only, which lets each batch count its steps from
    // 1.
    ClientDataSet_PlantSourceDetailStratify.addIndex(PrimaryIndexName(), BatchKeyFields() + QLatin1Char(';') + KeyField(),
                                                     dataset::ixPrimary | dataset::ixUnique);
    ClientDataSet_PlantSourceDetailStratify.setIndexName(PrimaryIndexName());

    using DS = dataset::ClientDataSet;
    dataset::ClientDataSet &proxy = kbmMemTable_PlantSourceDetailStratifyProxy;
    proxy.afterInsert = [this](DS &) {
        diagnostics::TraceRoutine t(ProxyTraceName(QStringLiteral("AfterInsert")));
        // The fill inserts rows as well. Without this test, showing a batch would already put it
        // into edit.
        if (!m_populating)
            EvaluateState();
    };
    // No test of m_populating is needed here, because the fill inserts rows and edits none.
    proxy.afterEdit = [this](DS &) {
        diagnostics::TraceRoutine t(ProxyTraceName(QStringLiteral("AfterEdit")));
        EvaluateState();
    };
    // Removing a step is a change of the batch like any other, so the batch has to go into edit
    // for it to be saved.
    proxy.afterDelete = [this](DS &) {
        diagnostics::TraceRoutine t(ProxyTraceName(QStringLiteral("AfterDelete")));
        EvaluateState();
    };
    proxy.beforePost = [this](DS &ds) { ProxyBeforePost(ds); };
    proxy.onPostError = [this](DS &ds, core::Exception &error, dataset::DataAction &action) {
        ProxyPostError(ds, error, action);
    };
}

TDataModule_PLANTSOURCEDETAILSTRATIFY::~TDataModule_PLANTSOURCEDETAILSTRATIFY()
{
    // No handler may reach a module that is being destroyed.
    dataset::ClientDataSet &proxy = kbmMemTable_PlantSourceDetailStratifyProxy;
    proxy.afterInsert = nullptr;
    proxy.afterEdit = nullptr;
    proxy.afterDelete = nullptr;
    proxy.beforePost = nullptr;
    proxy.onPostError = nullptr;
    // An exception leaving a destructor ends the program, so whatever the close raises is
    // swallowed.
    try {
        proxy.close();
    } catch (...) {
    }
}

QString TDataModule_PLANTSOURCEDETAILSTRATIFY::ProxyTraceName(const QString &event) const
{
    return TraceName(kbmMemTable_PlantSourceDetailStratifyProxy.name() + event);
}

// ---- opening and closing

void TDataModule_PLANTSOURCEDETAILSTRATIFY::OpenProxy()
{
    dataset::ClientDataSet &proxy = kbmMemTable_PlantSourceDetailStratifyProxy;
    if (proxy.isActive())
        return;
    // The tag records whether the structure exists. The first opening defines fields and index and
    // creates the dataset, which also opens it; later openings reuse that structure.
    if (proxy.tag() == 0) {
        proxy.fieldDefs().clear();
        proxy.fieldDefs().add(SeqField(), dataset::FieldType::Integer, 0, false);
        proxy.fieldDefs().add(DaysField(), dataset::FieldType::Integer, 0, false);
        proxy.fieldDefs().add(TempField(), dataset::FieldType::Float, 0, false);
        proxy.indexDefs().clear();
        // Uniqueness of the sequence number is what raises the duplicate error that ProxyPostError
        // rewords.
        proxy.indexDefs().add(ProxyIndexName(), SeqField(), dataset::ixUnique);
        proxy.setIndexName(ProxyIndexName());
        proxy.createDataSet();
        proxy.setTag(1);
    } else {
        proxy.open();
    }
    const struct {
        QString field;
        QString caption;
        int width;
    } columns[] = {{SeqField(), PropagationStrings::CaptionSeq(), 4},
                   {DaysField(), PropagationStrings::CaptionDays(), 5},
                   {TempField(), PropagationStrings::CaptionTemp(), 6}};
    // Reached from both branches, so a reopened copy gets its captions and widths as well.
    for (const auto &c : columns) {
        dataset::Field *field = proxy.fieldByName(c.field);
        field->setDisplayLabel(c.caption);
        field->setDisplayWidth(c.width);
    }
}

bool TDataModule_PLANTSOURCEDETAILSTRATIFY::DataSetOpen()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("DataSetOpen")));
    // The copy has to be open before the table: the table's AfterOpen fills it, and PopulateProxy
    // does nothing while the copy is closed.
    OpenProxy();
    return TTableModule::DataSetOpen();
}

void TDataModule_PLANTSOURCEDETAILSTRATIFY::DataSetClose()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("DataSetClose")));
    // Nothing is written back here. Changes meant to be kept must have gone through
    // UpdatePhysicalFromProxy before.
    kbmMemTable_PlantSourceDetailStratifyProxy.close();
    TTableModule::DataSetClose();
}

bool TDataModule_PLANTSOURCEDETAILSTRATIFY::BatchHasRecord() const
{
    if (!DataModule_PLANTSOURCEDETAIL)
        return false;
    // A batch in edit counts as having a record, since its keys are already there.
    const dataset::ClientDataSet &batches = DataModule_PLANTSOURCEDETAIL->ClientDataSet();
    // A new batch has no key yet: its steps are written once it has.
    return batches.isActive() && !batches.isEmpty() && batches.state() != dataset::dsInsert;
}

bool TDataModule_PLANTSOURCEDETAILSTRATIFY::BatchWindowOpen() const
{
    return DataModule_PLANTSOURCEDETAIL && DataModule_PLANTSOURCEDETAIL->Window();
}

// ---- the copy

void TDataModule_PLANTSOURCEDETAILSTRATIFY::PopulateProxyPropertiesByKey(const QVariant &seq, const QVariant &days,
                                                                         const QVariant &temp)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("PopulateProxyPropertiesByKey")));
    dataset::ClientDataSet &proxy = kbmMemTable_PlantSourceDetailStratifyProxy;
    proxy.insert();
    try {
        proxy.fieldByName(SeqField())->setValue(seq);
        proxy.fieldByName(DaysField())->setValue(days);
        proxy.fieldByName(TempField())->setValue(temp);
        proxy.post();
    } catch (...) {
        // Brings the copy back to browsing before the error goes on, so the failed row does not
        // stay pending. The test covers an insert that failed before a row existed.
        if (Editing(proxy))
            proxy.cancel();
        throw;
    }
}

void TDataModule_PLANTSOURCEDETAILSTRATIFY::PopulateProxy()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("PopulateProxy")));
    dataset::ClientDataSet &proxy = kbmMemTable_PlantSourceDetailStratifyProxy;
    dataset::ClientDataSet &steps = ClientDataSet_PlantSourceDetailStratify;
    if (!proxy.isActive() || !steps.isActive())
        return;
    // Both guards are needed. The flag keeps AfterInsert from putting the batch into edit, and the
    // disabled controls make ProxyBeforePost return early, so the padding rows keep empty days and
    // temperature instead of zeros.
    FlagScope populating(m_populating);
    ControlsDisabledScope disabled(proxy);
    // A row still pending belongs to the old content and is dropped, not posted.
    if (Editing(proxy))
        proxy.cancel();
    proxy.emptyDataSet();
    TraceLine(PropagationStrings::ProxyUserLine());

    // With steps stored as 1, 2 and 5 the set has three entries, so the padding starts at 4, adds
    // 4, skips 5 and goes on from 6 to ProxyRows. Once there are ProxyRows steps or more, no empty
    // row is added.
    QSet<int> taken;
    const dataset::Field *key = steps.fieldByName(KeyField());
    const dataset::Field *days = steps.fieldByName(StoredDaysField());
    const dataset::Field *temp = steps.fieldByName(StoredTempField());
    for (steps.first(); !steps.eof(); steps.next()) {
        // An empty stored temperature stays empty in the copy and does not turn into 0 degrees; a
        // filled one is shown with two decimals, 4.126 as 4.13.
        const QVariant rounded = temp->isNull() ? QVariant() : QVariant(RoundToFormat(TwoDecimals(), temp->asFloat()));
        PopulateProxyPropertiesByKey(key->asInteger(), days->value(), rounded);
        taken.insert(key->asInteger());
    }
    // Empty rows after the steps, up to ten rows; a number stored already
    // (steps stored with gaps) is not added twice.
    for (int seq = int(taken.size()) + 1; seq <= ProxyRows; ++seq)
        if (!taken.contains(seq))
            PopulateProxyPropertiesByKey(seq, QVariant(), QVariant());
    // The fill leaves the cursor on its last row, so it is moved back for the user.
    proxy.first();
}

void TDataModule_PLANTSOURCEDETAILSTRATIFY::ProxyBeforePost(dataset::ClientDataSet &proxy)
{
    diagnostics::TraceRoutine t(ProxyTraceName(QStringLiteral("BeforePost")));
    // Only the user's rows: the fill posts with the controls disabled.
    if (proxy.controlsDisabled())
        return;
    // Without a window the rules still refuse; just the focus is left out.
    IEntityWindow *window = BatchWindowOpen() ? DataModule_PLANTSOURCEDETAIL->Window() : nullptr;
    const auto refuse = [window](const QString &field, const QString &message) {
        if (window)
            window->FocusField(field);
        throw core::Exception(message);
    };
    dataset::Field *seq = proxy.fieldByName(SeqField());
    dataset::Field *days = proxy.fieldByName(DaysField());
    dataset::Field *temp = proxy.fieldByName(TempField());
    // A blank typed by the user becomes zero, so the range checks below work on numbers. A row of
    // zero days is harmless, because the write-back passes over it.
    if (days->asString().trimmed().isEmpty())
        days->setAsInteger(0);
    if (temp->asString().trimmed().isEmpty())
        temp->setAsFloat(0);
    if (seq->isNull() || seq->asInteger() < 1 || seq->asInteger() > MaxDays)
        refuse(SeqField(), OutOfRange(PropagationStrings::StratificationSeqCaption(), QStringLiteral("1"),
                                      QString::number(MaxDays)));
    if (days->asInteger() < 0 || days->asInteger() > MaxDays)
        refuse(DaysField(), DaysOutOfRange());
    if (!TemperatureFits(temp->asFloat()))
        refuse(TempField(), TemperatureOutOfRange());
    // ReplaceStoredSteps drops rows without days, so a temperature of 4 with 0 days would vanish
    // on saving. With the window open the user is told instead; without it the row is accepted and
    // later dropped.
    if (days->asInteger() == 0 && temp->asFloat() != 0 && window)
        refuse(DaysField(), PropagationStrings::StratificationNeedsValue().arg(PropagationStrings::CaptionDays()));
    // Rounding after the range check cannot leave the range: 999.989 becomes 999.99, while 999.994
    // has already been refused.
    temp->setAsFloat(RoundToFormat(TwoDecimals(), temp->asFloat()));
}

void TDataModule_PLANTSOURCEDETAILSTRATIFY::ProxyPostError(dataset::ClientDataSet &proxy, core::Exception &error,
                                                           dataset::DataAction &action)
{
    diagnostics::TraceRoutine t(ProxyTraceName(QStringLiteral("PostError")));
    TraceLine(PropagationStrings::ErrorLine() + error.className());
    // Set before the early return, so a fill's error fails the post as well.
    action = dataset::DataAction::Fail;
    // Only the user's own row gets the entity's text; a fill keeps the
    // engine's.
    if (!IsDuplicateKeyError(error.message()) || proxy.controlsDisabled())
        return;
    if (BatchWindowOpen())
        DataModule_PLANTSOURCEDETAIL->Window()->FocusField(SeqField());
    // Changes the text in the error object passed in, so the caller goes on with the same error
    // and a message naming the sequence number.
    error.setMessage(PropagationStrings::StratificationDuplicate().arg(proxy.fieldByName(SeqField())->asString()));
}

void TDataModule_PLANTSOURCEDETAILSTRATIFY::PlantSourceDetailPosting()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("PlantSourceDetailPosting")));
    dataset::ClientDataSet &proxy = kbmMemTable_PlantSourceDetailStratifyProxy;
    if (!proxy.isActive())
        return;
    // A value still in the grid's open cell editor is part of the row.
    if (Editing(proxy))
        proxy.updateRecord();
    // A new row without days and temperature, such as one the grid appended and the user left, is
    // dropped. Posting it could fail on its missing sequence number and so stop the batch's post.
    // A row with a temperature alone is posted, which lets ProxyBeforePost refuse it.
    if (proxy.state() == dataset::dsInsert) {
        const auto zero = [&proxy](const QString &name) {
            const QString text = proxy.fieldByName(name)->asString().trimmed();
            return text.isEmpty() || proxy.fieldByName(name)->asFloat() == 0;
        };
        if (zero(DaysField()) && zero(TempField()))
            proxy.cancel();
        else
            proxy.post();
    }
    // After the branch above the copy no longer inserts, so this reaches a changed existing row.
    // It is posted even with both values at zero, since that is how a user empties a step.
    if (proxy.state() == dataset::dsEdit)
        proxy.post();
}

void TDataModule_PLANTSOURCEDETAILSTRATIFY::EvaluateState()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("EvaluateState")));
    if (!DataModule_PLANTSOURCEDETAIL)
        return;
    // Acts on a browsed batch alone: one already in edit or insert will carry the steps with it,
    // and a second edit call is not needed.
    dataset::ClientDataSet &batches = DataModule_PLANTSOURCEDETAIL->ClientDataSet();
    // With no batch there is nothing the steps could belong to.
    if (batches.isActive() && batches.state() == dataset::dsBrowse && !batches.isEmpty())
        batches.edit();
}

void TDataModule_PLANTSOURCEDETAILSTRATIFY::CancelProxyEdit()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("CancelProxyEdit")));
    // Drops the pending row only. Rows already posted to the copy keep their new values until
    // PopulateProxy fills it again.
    if (Editing(kbmMemTable_PlantSourceDetailStratifyProxy))
        kbmMemTable_PlantSourceDetailStratifyProxy.cancel();
}

bool TDataModule_PLANTSOURCEDETAILSTRATIFY::ProxyBrowsing() const
{
    // A closed copy gives false, just as one with a pending row does.
    return kbmMemTable_PlantSourceDetailStratifyProxy.state() == dataset::dsBrowse;
}

// ---- the stored steps

void TDataModule_PLANTSOURCEDETAILSTRATIFY::ReplaceStoredSteps()
{
    dataset::ClientDataSet &steps = ClientDataSet_PlantSourceDetailStratify;
    dataset::ClientDataSet &proxy = kbmMemTable_PlantSourceDetailStratifyProxy;
    // Deletes and inserts belong in one unit because between them the batch has no steps at all.
    WriteRowsAsOneUnit([&] {
        const dataset::Field *plantKey = steps.fieldByName(QStringLiteral("plant_key"));
        // Starts at the end and deletes until the dataset is empty. The table is a detail of the
        // batch, so the rows it shows are those of the current batch.
        steps.last();
        while (!steps.isEmpty()) {
            TraceLine(PropagationStrings::DeleteLine() + plantKey->asString());
            steps.deleteRecord();
        }
        const dataset::Field *days = proxy.fieldByName(DaysField());
        const dataset::Field *temp = proxy.fieldByName(TempField());
        // Steps are numbered anew in the copy's order. Copy rows 1 with 30 days, 2 without days
        // and 5 with 60 days are stored as steps 1 and 2.
        int step = 0;
        for (proxy.first(); !proxy.eof(); proxy.next()) {
            // Untouched rows and rows without days are no steps; a step
            // at 0 degrees is one.
            if (days->isNull() || days->asInteger() == 0)
                continue;
            // Checked again although ProxyBeforePost has the same limits: rows brought in by the
            // fill skipped those rules, so a stored value outside the range would otherwise be
            // written back.
            if (days->asInteger() < 0 || days->asInteger() > MaxDays)
                throw core::Exception(DaysOutOfRange());
            // An empty temperature is stored as 0 degrees.
            const double temperature = temp->isNull() ? 0 : temp->asFloat();
            if (!TemperatureFits(temperature))
                throw core::Exception(TemperatureOutOfRange());
            ++step;
            steps.insert();
            steps.fieldByName(KeyField())->setAsInteger(step);
            steps.fieldByName(StoredDaysField())->setAsInteger(days->asInteger());
            steps.fieldByName(StoredTempField())->setAsFloat(RoundToFormat(TwoDecimals(), temperature));
            TraceLine(PropagationStrings::InsertLine() + QString::number(step));
            steps.post();
        }
    });
}

void TDataModule_PLANTSOURCEDETAILSTRATIFY::ReloadAfterRefusedUnit()
{
    // The reopening below triggers AfterOpen, which would refill the copy from the stored steps
    // and lose what the user entered. The flag holds that back until this method ends.
    FlagScope keep(m_keepProxy);
    // Closes the dataset directly, because DataSetClose would close the copy too. For the same
    // reason the base's DataSetOpen is called next.
    ClientDataSet_PlantSourceDetailStratify.close();
    TTableModule::DataSetOpen();
}

void TDataModule_PLANTSOURCEDETAILSTRATIFY::UpdatePhysicalFromProxy()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("UpdatePhysicalFromProxy")));
    dataset::ClientDataSet &proxy = kbmMemTable_PlantSourceDetailStratifyProxy;
    // Without a stored batch there are no keys to write the steps under, so the copy is left as it
    // is.
    if (!proxy.isActive() || !ClientDataSet_PlantSourceDetailStratify.isActive() || !BatchHasRecord())
        return;
    // The copy as the user left it: a pending row is posted under the
    // copy's rules before anything stored is touched.
    if (Editing(proxy)) {
        // Runs before the controls are disabled; otherwise ProxyBeforePost would take the row for
        // part of a fill and skip its checks.
        proxy.updateRecord();
        proxy.post();
    }
    try {
        // Keeps the grid still while the write-back walks through the copy's rows.
        ControlsDisabledScope disabled(proxy);
        ReplaceStoredSteps();
        // The grid shows the steps as stored: renumbered, without the
        // rows that are no steps.
        PopulateProxy();
    } catch (const core::EAbort &) {
        // The write may have stopped in the middle of the copy, so the cursor returns to the first
        // row. An abort is passed on unchanged by this earlier handler and does not get the
        // not-saved text.
        proxy.first();
        throw;
    } catch (const core::Exception &error) {
        proxy.first();
        throw core::Exception(PropagationStrings::StratificationNotSaved().arg(error.message()));
    }
}

int TDataModule_PLANTSOURCEDETAILSTRATIFY::StratificationDays()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("StratificationDays")));
    // Lets the sum be asked for while the table is not open for the window.
    OpenForWorkScope open(*this);
    // A cursor of its own: the window's row stays.
    dataset::ClientDataSet cursor;
    cursor.cloneCursor(ClientDataSet_PlantSourceDetailStratify, false);
    int total = 0;
    // Sums the stored steps, so changes still waiting in the copy do not count. Steps of 30 and 60
    // days give 90.
    for (cursor.first(); !cursor.eof(); cursor.next())
        total += cursor.fieldByName(StoredDaysField())->asInteger();
    return total;
}

// Counts back from the planting date: 90 days before 1 April is 1 January, or 2 January in a leap
// year. With 0 days the result is the planting date itself.
QDate TDataModule_PLANTSOURCEDETAILSTRATIFY::StratificationStart(const QDate &planted, int days)
{
    // Calendar days: a day that is 23 or 25 hours long is still one day.
    return planted.addDays(-qint64(days));
}

// ---- handlers of the table

void TDataModule_PLANTSOURCEDETAILSTRATIFY::ClientDataSetAfterOpen(dataset::ClientDataSet &dataSet)
{
    TTableModule::ClientDataSetAfterOpen(dataSet);
    // An opening for a look-up leaves the copy alone, and so does the reload after a refused unit.
    if (WindowShowsTable() && !m_keepProxy)
        PopulateProxy();
}

