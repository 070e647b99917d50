/*
 * Picks the batch with the best result for each combination of Latin name, source region and type,
 * and lists when to stratify or plant it. The constructor runs BuildSelection, which walks plants,
 * sources, batches and steps as nested cursors and hands each new best batch to ProcessLineType.
 * Once all batches are read, EvaluatePlantedFromStratify adds a planting row for each stratify
 * row. PopulatePlantingListOutput then serves the user's choice: it copies the chosen rows from
 * the selection table to an output table with the same columns.
 */
#include "reports/datamodule_reportplantinglist.h"

#include "global/applicationglobal.h"
#include "data/traceline.h"
#include "data/workscopes.h"
#include "diagnostics/traceroutine.h"
#include "platform/core/exception.h"
#include "platform/dataset/field.h"
#include "plants/datamodule_plant.h"
#include "propagation/datamodule_plantsource.h"
#include "propagation/datamodule_plantsourcedetail.h"
#include "propagation/datamodule_plantsourcedetailstratify.h"
#include "ui/textnumberhelpers.h"

#include <QSet>
#include <algorithm>

// Neither the constructor nor the destructor touches this pointer, so whoever creates or deletes
// the module has to keep it in step.
TDataModule_REPORTPLANTINGLIST *DataModule_REPORTPLANTINGLIST = nullptr;

namespace {

QString traceName(const char *routine)
{
    return QStringLiteral("TDataModule_REPORTPLANTINGLIST.") + QLatin1String(routine);
}

// The global widths come from the data store; before that the columns take
// the widths of their tables.
int widthOr(int global, int columnWidth)
{
    // With a column width of 61, a global of 0 gives 61 and a global of 80 gives 80.
    return global > 0 ? global : columnWidth;
}

const QString Latin = QStringLiteral("plant_latin_name");
const QString Region = QStringLiteral("plant_src_source_region");
const QString Type = QStringLiteral("plant_src_type");
const QString Result = QStringLiteral("plant_src_det_tray_result");
const QString ActionDate = QStringLiteral("action_date");
const QString ActionType = QStringLiteral("action_type");
const QString StratifyDays = QStringLiteral("action_stratify_days");

// A region that was never entered and an empty one are the same region.
QString regionKey(const QVariant &region)
{
    return region.isNull() ? QString() : region.toString();
}

// Joins the parts with character U+0001, so that "ab" and "c" do not give the same key as "a" and
// "bc". Without a date the last part is empty, which makes the key one of name, region and type.
// Comparison of keys is case-sensitive.
QString keyOf(const QString &latin, const QVariant &region, const QString &type, const QDate &date = {})
{
    return latin + QChar(1) + regionKey(region) + QChar(1) + type + QChar(1) + date.toString(Qt::ISODate);
}

} // namespace

// The values of one batch, copied out of the cursors. The region stays a QVariant so that a null
// region can be written on as null, and stratifyDays is the sum over all steps.
struct TDataModule_REPORTPLANTINGLIST::Batch {
    QString latin;
    QVariant region;
    QString type;
    QDate planted;
    int stratifyDays = 0;
};

TDataModule_REPORTPLANTINGLIST::TDataModule_REPORTPLANTINGLIST()
    : ClientDataSet_ReportSelection(QStringLiteral("ClientDataSet_ReportSelection")),
      DataSource_ReportSelection(&ClientDataSet_ReportSelection),
      ClientDataSet_ReportOutput(QStringLiteral("ClientDataSet_ReportOutput")),
      DataSource_ReportOutput(&ClientDataSet_ReportOutput), ClientDataSet_TmpKey(QStringLiteral("ClientDataSet_TmpKey")),
      DataSource_TmpKey(&ClientDataSet_TmpKey)
{
    diagnostics::TraceRoutine t(traceName("DataModuleCreate"));
    // Throws when one of the four source modules is missing; construction then fails and the
    // destructor does not run.
    BuildSelection();
}

TDataModule_REPORTPLANTINGLIST::~TDataModule_REPORTPLANTINGLIST()
{
    ClientDataSet_TmpKey.close();
    ClientDataSet_ReportOutput.close();
    ClientDataSet_ReportSelection.close();
}

void TDataModule_REPORTPLANTINGLIST::CreateAndOpenCDS()
{
    dataset::ClientDataSet &s = ClientDataSet_ReportSelection;
    auto &defs = s.fieldDefs();
    defs.clear();
    defs.add(Latin, dataset::FieldType::String, widthOr(ApplicationGlobal::dbpwPlantName, 61), true);
    defs.add(Region, dataset::FieldType::String, widthOr(ApplicationGlobal::dbpwPlantSourceRegion, 41));
    defs.add(Type, dataset::FieldType::String, widthOr(ApplicationGlobal::dbpwPlantType, 21), true);
    defs.add(Result, dataset::FieldType::Float, 0, true);
    defs.add(ActionDate, dataset::FieldType::Date, 0, true);
    defs.add(ActionType, dataset::FieldType::String, 16, true);
    defs.add(StratifyDays, dataset::FieldType::Integer, 0, true);
    // The action belongs to the unique key because stratified seed has two rows with the same
    // name, region and type: the stratify row and the planting row that follows it.
    s.addIndex(QStringLiteral("SelectionPrimaryIndx"), Latin + ';' + Region + ';' + Type + ';' + ActionType,
               dataset::ixPrimary | dataset::ixUnique);
    // Gives each visible column one index per direction, for example X1ACTION_DATE and
    // X-1ACTION_DATE. Code that picks a sort order has to build the name the same way, with the
    // field in upper case.
    for (const QString &field : {Latin, Region, Type, Result, ActionDate, ActionType}) {
        s.addIndex(QStringLiteral("X1") + field.toUpper(), field);
        s.addIndex(QStringLiteral("X-1") + field.toUpper(), field, dataset::ixDescending);
    }
    s.createDataSet();
    s.setIndexName(QStringLiteral("SelectionPrimaryIndx"));
    SetDisplay(s);

    // The same columns, without the selection's indexes.
    ClientDataSet_ReportOutput.fieldDefs().assign(defs.list());
    ClientDataSet_ReportOutput.createDataSet();
    SetDisplay(ClientDataSet_ReportOutput);
}

void TDataModule_REPORTPLANTINGLIST::CreateAndOpenTmpTbl()
{
    dataset::ClientDataSet &k = ClientDataSet_TmpKey;
    auto &defs = k.fieldDefs();
    defs.clear();
    defs.add(Latin, dataset::FieldType::String, widthOr(ApplicationGlobal::dbpwPlantName, 61), true);
    defs.add(Region, dataset::FieldType::String, widthOr(ApplicationGlobal::dbpwPlantSourceRegion, 41));
    defs.add(Type, dataset::FieldType::String, widthOr(ApplicationGlobal::dbpwPlantType, 21), true);
    defs.add(ActionDate, dataset::FieldType::Date, 0, true);
    // Here the date takes the place of the action in the unique key.
    k.addIndex(QStringLiteral("SelectionPrimaryIndx"), Latin + ';' + Region + ';' + Type + ';' + ActionDate,
               dataset::ixPrimary | dataset::ixUnique);
    k.createDataSet();
    k.setIndexName(QStringLiteral("SelectionPrimaryIndx"));
}

void TDataModule_REPORTPLANTINGLIST::SetDisplay(dataset::ClientDataSet &table)
{
    // Hidden because it is a working value: EvaluatePlantedFromStratify uses it to find the
    // stratify rows and to count forward to their planting dates.
    table.fieldByName(StratifyDays)->setVisible(false);
    const std::pair<QString, QString> labels[] = {{Latin, QStringLiteral("Latin Name")},
                                                  {Region, QStringLiteral("Source Region")},
                                                  {Result, QStringLiteral("Result %")},
                                                  {Type, QStringLiteral("Type")},
                                                  {ActionDate, QStringLiteral("Action Date")},
                                                  {ActionType, QStringLiteral("Action")}};
    for (const auto &[field, label] : labels)
        table.fieldByName(field)->setDisplayLabel(label);
    table.fieldByName(Latin)->setDisplayWidth(50);
    table.fieldByName(Region)->setDisplayWidth(25);
    table.fieldByName(Result)->setDisplayWidth(6);
    // As wide as the longest action the list shows.
    int action = 0;
    for (const QString &name : {ActionPlant(), ActionStratify(), ActionPlantStratified()})
        action = std::max(action, int(name.size()));
    table.fieldByName(ActionType)->setDisplayWidth(action);
}

void TDataModule_REPORTPLANTINGLIST::BuildSelection()
{
    if (!DataModule_PLANT || !DataModule_PLANTSOURCE || !DataModule_PLANTSOURCEDETAIL
        || !DataModule_PLANTSOURCEDETAILSTRATIFY)
        throw core::Exception(QStringLiteral("The plant, source, batch and stratification modules do not exist"));
    // These four are local objects that last until the function ends, so they cover all the loops
    // below, and they are destroyed even if something throws.
    OpenForWorkScope plants(*DataModule_PLANT);
    OpenForWorkScope sources(*DataModule_PLANTSOURCE);
    OpenForWorkScope batches(*DataModule_PLANTSOURCEDETAIL);
    OpenForWorkScope steps(*DataModule_PLANTSOURCEDETAILSTRATIFY);
    // Both tables are created before the loops because ProcessLineType scans and appends to the
    // selection from the first batch on.
    CreateAndOpenCDS();
    CreateAndOpenTmpTbl();

    dataset::ClientDataSet &plant = DataModule_PLANT->ClientDataSet();
    dataset::ClientDataSet &source = DataModule_PLANTSOURCE->ClientDataSet_PlantSource;
    dataset::ClientDataSet &batch = DataModule_PLANTSOURCEDETAIL->ClientDataSet_PlantSourceDetail;
    dataset::ClientDataSet &step = DataModule_PLANTSOURCEDETAILSTRATIFY->ClientDataSet_PlantSourceDetailStratify;
    // The best result so far of each (latin name, region, type).
    QHash<QString, double> best;
    // The nesting relies on each inner dataset showing just the rows that belong to the current
    // outer row. Nothing here filters sources by plant, batches by source or steps by batch.
    for (plant.first(); !plant.eof(); plant.next()) {
        for (source.first(); !source.eof(); source.next()) {
            for (batch.first(); !batch.eof(); batch.next()) {
                // Rounded before it is compared, so that results equal to two decimals count as a
                // tie.
                const double r = RoundToFormat(QStringLiteral("0.00"), batch.fieldByName(Result)->asFloat());
                // Written as a negation so that NaN is skipped too, along with zero and negative
                // results.
                if (!(r > 0))
                    continue;
                Batch b;
                b.latin = plant.fieldByName(Latin)->asString();
                b.region = source.fieldByName(Region)->value();
                b.type = source.fieldByName(Type)->asString();
                b.planted = batch.fieldByName(QStringLiteral("plant_src_det_date_planted"))->asDate();
                // Steps of 10 and 20 days make 30.
                for (step.first(); !step.eof(); step.next())
                    b.stratifyDays += step.fieldByName(QStringLiteral("plant_src_det_strat_days"))->asInteger();
                const QString key = keyOf(b.latin, b.region, b.type);
                const auto found = best.constFind(key);
                // On a tie the batch read first stays: with 80 stored, another 80 or a 75 is
                // skipped, while 85 goes on to replace it.
                if (found != best.constEnd() && !(found.value() < r))
                    continue;
                best.insert(key, r);
                ProcessLineType(r, b);
            }
        }
    }
    // Has to wait until all batches are read. ProcessLineType deletes one row per key, so if
    // planting rows were added earlier, replacing a stratified batch would leave one of its two
    // rows behind.
    EvaluatePlantedFromStratify();
    ClientDataSet_ReportSelection.first();
}

void TDataModule_REPORTPLANTINGLIST::ProcessLineType(double result, const Batch &batch)
{
    dataset::ClientDataSet &s = ClientDataSet_ReportSelection;
    // A better batch replaces the row of its (latin name, region, type).
    const QString key = keyOf(batch.latin, batch.region, batch.type);
    // Comparing through keyOf treats a null and an empty region as equal, just as the map of best
    // results does. The scan can stop at the first match because a key has at most one row at this
    // stage.
    for (s.first(); !s.eof(); s.next()) {
        if (keyOf(s.fieldByName(Latin)->asString(), s.fieldByName(Region)->value(), s.fieldByName(Type)->asString()) == key) {
            s.deleteRecord();
            break;
        }
    }
    // Only seed with at least one day of steps starts with stratification. Seed planted on 31 May
    // after 30 days gets a stratify row dated 1 May; any other type, or seed with 0 days, gets a
    // plant row dated 31 May.
    const bool stratify = batch.type == QStringLiteral("Seed") && batch.stratifyDays >= 1;
    s.append();
    s.fieldByName(Latin)->setValue(batch.latin);
    s.fieldByName(Region)->setValue(batch.region);
    s.fieldByName(Type)->setValue(batch.type);
    s.fieldByName(Result)->setValue(result);
    // Calendar days: a daylight-saving change in between moves nothing.
    s.fieldByName(ActionDate)->setValue(stratify ? batch.planted.addDays(-batch.stratifyDays) : batch.planted);
    s.fieldByName(ActionType)->setValue(stratify ? ActionStratify() : ActionPlant());
    // The 0 keeps a plant row out of the follow-up pass, which takes rows with more than 0 days.
    s.fieldByName(StratifyDays)->setValue(stratify ? batch.stratifyDays : 0);
    s.post();
}

// Adds the second action of stratified seed and leaves the stratify row in place. A stratify row
// dated 1 May with 30 days gets a planting row dated 31 May, with the same result.
void TDataModule_REPORTPLANTINGLIST::EvaluatePlantedFromStratify()
{
    dataset::ClientDataSet &s = ClientDataSet_ReportSelection;
    struct FollowUp {
        QString latin;
        QVariant region;
        QString type;
        double result;
        QDate planted;
    };
    // The follow-ups are gathered first, because appending inside the loop would move the cursor
    // that the loop is walking.
    QList<FollowUp> rows;
    for (s.first(); !s.eof(); s.next()) {
        const int days = s.fieldByName(StratifyDays)->asInteger();
        if (days > 0)
            rows << FollowUp{s.fieldByName(Latin)->asString(), s.fieldByName(Region)->value(),
                             s.fieldByName(Type)->asString(), s.fieldByName(Result)->asFloat(),
                             s.fieldByName(ActionDate)->asDate().addDays(days)};
    }
    for (const FollowUp &f : rows) {
        s.append();
        s.fieldByName(Latin)->setValue(f.latin);
        s.fieldByName(Region)->setValue(f.region);
        s.fieldByName(Type)->setValue(f.type);
        s.fieldByName(Result)->setValue(f.result);
        s.fieldByName(ActionDate)->setValue(f.planted);
        s.fieldByName(ActionType)->setValue(ActionPlantStratified());
        s.fieldByName(StratifyDays)->setValue(0);
        s.post();
    }
}

// Tests the current row of the selection, so the caller has to position the cursor first. Only the
// month counts: May of one year matches May of another. An invalid QDate has month 0 and so
// matches no month from 1 to 12.
bool TDataModule_REPORTPLANTINGLIST::ValidActionDate(int month)
{
    TraceLine(QStringLiteral("******** passMonth= ") + QString::number(month));
    return ClientDataSet_ReportSelection.fieldByName(ActionDate)->asDate().month() == month;
}

// The numbers in selectedRows are positions in the selection as it is currently shown, so they
// have to be used before its order changes. An empty list leaves the output empty.
void TDataModule_REPORTPLANTINGLIST::PopulatePlantingListOutput(const QList<int> &selectedRows)
{
    diagnostics::TraceRoutine t(traceName("PopulatePlantingListOutput"));
    dataset::ClientDataSet &s = ClientDataSet_ReportSelection;
    dataset::ClientDataSet &out = ClientDataSet_ReportOutput;
    dataset::ClientDataSet &keys = ClientDataSet_TmpKey;
    // Both tables are emptied first, so each call replaces the previous choice instead of adding
    // to it.
    out.emptyDataSet();
    keys.emptyDataSet();
    const auto column = [&s](const QString &name) { return s.fieldByName(name)->index(); };
    QSet<QString> chosen;
    for (const int row : selectedRows) {
        const QString latin = s.viewValue(row, column(Latin)).toString();
        const QVariant region = s.viewValue(row, column(Region));
        const QString type = s.viewValue(row, column(Type)).toString();
        const QDate date = s.viewValue(row, column(ActionDate)).toDate();
        // A row listed twice, or two rows with the same key, must be added once only, since the
        // key table has a unique index on these four columns.
        if (chosen.contains(keyOf(latin, region, type, date)))
            continue;
        chosen.insert(keyOf(latin, region, type, date));
        keys.append();
        keys.fieldByName(Latin)->setValue(latin);
        keys.fieldByName(Region)->setValue(region);
        keys.fieldByName(Type)->setValue(type);
        keys.fieldByName(ActionDate)->setValue(date);
        keys.post();
    }
    // In the order the selection shows, without moving its cursor.
    for (int row = 0; row < s.viewRowCount(); ++row) {
        // The key leaves out the action, but the date still tells a stratify row from its planting
        // row: with valid dates they lie at least one day apart.
        if (!chosen.contains(keyOf(s.viewValue(row, column(Latin)).toString(), s.viewValue(row, column(Region)),
                                   s.viewValue(row, column(Type)).toString(), s.viewValue(row, column(ActionDate)).toDate())))
            continue;
        out.append();
        // Copying by field name works because the output was created from the selection's own
        // field definitions; the hidden day count is copied too.
        for (const auto &field : s.fields())
            out.fieldByName(field->fieldName())->setValue(s.viewValue(row, field->index()));
        out.post();
    }
    out.first();
}
