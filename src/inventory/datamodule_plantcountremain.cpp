/*
 * Builds an in-memory table with one row per class, that is per combination of plant, size, source
 * region, grade and age, holding the actual count, the requested count and their difference.
 * PopulatePlantCountRemainMaster drives it: it empties the table, then the Process methods add
 * inventory, saved requests and the lines of an order on screen. They all go through AddToClass,
 * which merges equal classes into one row. Two tallies of filled ages and grades, reset at the
 * start of each fill, decide afterwards whether those columns are shown.
 */
#include "inventory/datamodule_plantcountremain.h"

#include "global/applicationglobal.h"
#include "data/datamodule_database.h"
#include "data/traceline.h"
#include "data/workscopes.h"
#include "diagnostics/traceroutine.h"
#include "inventory/datamodule_plantinventory.h"
#include "inventory/inventoryclass.h"
#include "inventory/inventorystrings.h"
#include "platform/dataset/field.h"
#include "plants/datamodule_plantrequest.h"

#include <algorithm>

// The constructor and destructor leave this pointer alone, so it does not follow the object's
// lifetime by itself.
TDataModule_PLANTCOUNTREMAIN *DataModule_PLANTCOUNTREMAIN = nullptr;

namespace {

using dataset::FieldDef;
using dataset::FieldType;

QString PlantKeyField() { return QStringLiteral("plant_key"); }
QString SizeField() { return QStringLiteral("pcr_size"); }
QString RegionField() { return QStringLiteral("pcr_source_region"); }
QString GradeField() { return QStringLiteral("pcr_grade"); }
QString AgeField() { return QStringLiteral("pcr_age"); }
QString ActualField() { return QStringLiteral("pcr_actual_count"); }
QString RequestedField() { return QStringLiteral("pcr_requested_count"); }
QString RemainField() { return QStringLiteral("pcr_remain_count"); }
// The order is binding: it is the key of the primary index, and the value lists given to locate in
// AddToClass and PlaceFocusOnCurrentLineItem must follow it.
QString ClassFields() { return QStringLiteral("plant_key;pcr_size;pcr_source_region;pcr_grade;pcr_age"); }

// A class text's room: the measured width, or the pick-list width when the
// widths were not measured.
int TextWidth(int measured)
{
    return measured > 0 ? measured : 41;
}

QString TraceName(const QString &routine)
{
    return QStringLiteral("TDataModule_PLANTCOUNTREMAIN.") + routine;
}

} // namespace

TDataModule_PLANTCOUNTREMAIN::TDataModule_PLANTCOUNTREMAIN()
    : kbmMemTable_PlantCountRemainMaster(QStringLiteral("kbmMemTable_PlantCountRemainMaster"))
{
    DataSource_PlantCountRemainMaster.setDataSet(&kbmMemTable_PlantCountRemainMaster);
    kbmMemTable_PlantCountRemainMaster.onCalcFields = [](dataset::ClientDataSet &ds) {
        // The field is declared InternalCalc, so it is written in that state only. The result may
        // be negative: 5 actual less 8 requested is -3.
        if (ds.state() != dataset::dsInternalCalc)
            return;
        // An empty count counts as none.
        ds.fieldByName(RemainField())->setAsLargeInt(ds.fieldByName(ActualField())->asLargeInt()
                                                     - ds.fieldByName(RequestedField())->asLargeInt());
    };
}

TDataModule_PLANTCOUNTREMAIN::~TDataModule_PLANTCOUNTREMAIN()
{
    // An exception leaving a destructor would end the program, so a failing close is swallowed.
    try {
        kbmMemTable_PlantCountRemainMaster.close();
    } catch (...) {
    }
}

// DataSetOpen calls this while the tag is 0; the tag set at the end makes later opens reuse the
// structure. The text widths are therefore fixed at the first open, and widths measured afterwards
// do not change the fields.
void TDataModule_PLANTCOUNTREMAIN::CreateStructure()
{
    dataset::ClientDataSet &m = kbmMemTable_PlantCountRemainMaster;
    const auto add = [&m](const QString &name, FieldType type, int size, bool required = false) {
        FieldDef def;
        def.name = name;
        def.type = type;
        def.size = size;
        def.required = required;
        m.fieldDefs().add(def);
    };
    m.fieldDefs().clear();
    add(PlantKeyField(), FieldType::Integer, 0, true);
    add(SizeField(), FieldType::String, TextWidth(ApplicationGlobal::dbpwPlantSize));
    add(RegionField(), FieldType::String, TextWidth(ApplicationGlobal::dbpwPlantSourceRegion));
    add(GradeField(), FieldType::String, TextWidth(ApplicationGlobal::dbpwPlantGrade));
    add(AgeField(), FieldType::String, TextWidth(ApplicationGlobal::dbpwPlantAge));
    add(ActualField(), FieldType::Largeint, 0);
    add(RequestedField(), FieldType::Largeint, 0);
    // Held with the rows, so a title click can sort by it.
    FieldDef remain;
    remain.name = RemainField();
    remain.type = FieldType::Largeint;
    m.addField(remain, dataset::FieldKind::InternalCalc)->setAlignment(Qt::AlignRight);
    m.indexDefs().clear();
    // The five class fields are unique together, so a class must be looked up before a row is
    // appended, as AddToClass does.
    m.addIndex(ClassIndexName(), ClassFields(), dataset::ixPrimary | dataset::ixUnique);
    // Each of these columns gets an ascending and a descending index, for example "X1PCR_SIZE" and
    // "X-1PCR_SIZE". The class fields at the end break ties, so rows with equal counts still have
    // a definite order.
    for (const QString &field : {SizeField(), RegionField(), GradeField(), AgeField(), ActualField(), RequestedField(),
                                 RemainField()}) {
        const QString upper = field.toUpper();
        m.addIndex(QStringLiteral("X1") + upper, field + QLatin1Char(';') + ClassFields());
        m.addIndex(QStringLiteral("X-1") + upper, field + QLatin1Char(';') + ClassFields(), dataset::ixDescending);
    }
    m.createDataSet();
    m.setTag(1);
}

void TDataModule_PLANTCOUNTREMAIN::DataSetOpen()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("DataSetOpen")));
    dataset::ClientDataSet &m = kbmMemTable_PlantCountRemainMaster;
    if (m.tag() == 0)
        CreateStructure();
    else if (!m.isActive())
        m.open();
    // Every open goes back to class order, whatever sort index was set before.
    m.setIndexName(ClassIndexName());
    if (ApplicationGlobal::ActiveScreenCode != ApplicationGlobal::ScreenCodeOrderCountInformation || !DataModule_Database)
        return;
    // The fields are hidden together first, then those listed below are shown again. The plant key
    // is not among them; it only gets a caption.
    DataModule_Database->SetFieldVisible(m, false);
    const struct {
        QString field;
        QString caption;
        int width;
    } columns[] = {{SizeField(), InventoryStrings::CaptionSize(), 20},
                   {RegionField(), InventoryStrings::CaptionSourceRegion(), 20},
                   {GradeField(), InventoryStrings::CaptionGrade(), 20},
                   {AgeField(), InventoryStrings::CaptionAge(), 20},
                   {ActualField(), InventoryStrings::CaptionActual(), 10},
                   {RequestedField(), InventoryStrings::CaptionRequested(), 10},
                   {RemainField(), InventoryStrings::CaptionRemain(), 10}};
    for (const auto &column : columns) {
        m.fieldByName(column.field)->setVisible(true);
        DataModule_Database->SetFieldDisplayName(m, column.field, column.caption);
        DataModule_Database->SetFieldDisplayWidth(m, column.field, column.width);
    }
    DataModule_Database->SetFieldDisplayName(m, PlantKeyField(), InventoryStrings::CaptionPlantId());
}

void TDataModule_PLANTCOUNTREMAIN::DataSetClose()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("DataSetClose")));
    dataset::ClientDataSet &m = kbmMemTable_PlantCountRemainMaster;
    // Emptying comes before closing, and both are skipped on a closed table, so a second call does
    // nothing.
    if (m.isActive()) {
        // Rows are dropped whenever the table closes.
        m.emptyDataSet();
        m.close();
    }
}

// ---- filling

void TDataModule_PLANTCOUNTREMAIN::AddToClass(int plantKey, const QString &size, const QString &sourceRegion,
                                              const QString &grade, const QString &age, const QString &field,
                                              qint64 count)
{
    // Stock of 10 and then 5 for one class appends a row with 10 and then edits it to 15. A
    // request of 4 for the same class goes into the requested count of that row, which leaves 11.
    dataset::ClientDataSet &m = kbmMemTable_PlantCountRemainMaster;
    if (m.locate(ClassFields(), QVariantList{plantKey, size, sourceRegion, grade, age})) {
        TraceLine(field == ActualField() ? InventoryStrings::LocatedActualLine()
                                         : InventoryStrings::LocatedRequestLine());
        // This relies on locate having moved the table to the matching row.
        m.edit();
        m.fieldByName(field)->setAsLargeInt(m.fieldByName(field)->asLargeInt() + count);
    } else {
        TraceLine(InventoryStrings::NotLocatedLine());
        m.append();
        m.fieldByName(PlantKeyField())->setAsInteger(plantKey);
        m.fieldByName(SizeField())->setAsString(size);
        m.fieldByName(RegionField())->setAsString(sourceRegion);
        m.fieldByName(GradeField())->setAsString(grade);
        m.fieldByName(AgeField())->setAsString(age);
        // Only one of the two counts is set in a new row. A class that is requested 4 times but
        // has no stock therefore remains at -4.
        m.fieldByName(field)->setAsLargeInt(count);
        // Called for new rows only, so the tallies count classes, not source rows. That is enough,
        // because later only zero or more than zero matters.
        CheckColumnsForContent(age, grade);
    }
    m.post();
}

void TDataModule_PLANTCOUNTREMAIN::TraceRowCount()
{
    TraceLine(InventoryStrings::RemainRowCountLine() + QString::number(kbmMemTable_PlantCountRemainMaster.recordCount()));
}

void TDataModule_PLANTCOUNTREMAIN::ProcessPlantInventoryCount(int plantKey)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("ProcessPlantInventoryCount")));
    TraceLine(InventoryStrings::DesiredPlantKeyLine() + QString::number(plantKey));
    if (DataModule_PLANTINVENTORY) {
        // Declared before the cloned cursor and so destroyed after it: the clone is gone before
        // this scope ends.
        OpenForWorkScope open(*DataModule_PLANTINVENTORY);
        // A second cursor over every row: whatever the inventory window
        // shows stays as it is.
        dataset::ClientDataSet rows;
        rows.cloneCursor(DataModule_PLANTINVENTORY->ClientDataSet_PlantInventory, true);
        // Column positions are looked up once, before the loop, and not by name for each row.
        const auto column = [&rows](const char *field) { return rows.fieldByName(QLatin1String(field))->index(); };
        const int plant = column("plant_key");
        const int size = column("plant_inv_size");
        const int region = column("plant_inv_source_region");
        const int grade = column("plant_inv_grade");
        const int age = column("plant_inv_age");
        const int count = column("plant_inv_count");
        for (int row = 0; row < rows.viewRowCount(); ++row) {
            // An empty key converts to 0, so a plantKey of 0 would match rows that have no plant.
            if (rows.viewValue(row, plant).toInt() != plantKey)
                continue;
            // Class values pass through InventoryClass::Text here and in ProcessPlantRequestCount
            // alike. Both sources must give the same text for a class, or stock and requests would
            // land in separate rows.
            AddToClass(plantKey, InventoryClass::Text(rows.viewValue(row, size)),
                       InventoryClass::Text(rows.viewValue(row, region)), InventoryClass::Text(rows.viewValue(row, grade)),
                       InventoryClass::Text(rows.viewValue(row, age)), ActualField(),
                       rows.viewValue(row, count).toLongLong());
        }
    }
    TraceRowCount();
}

void TDataModule_PLANTCOUNTREMAIN::ProcessPlantRequestCount(qint64 skipOrderKey, int plantKey)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("ProcessPlantRequestCount")));
    TraceLine(InventoryStrings::DesiredPlantKeyLine() + QString::number(plantKey));
    TraceLine(InventoryStrings::SkipOrderIdLine() + QString::number(skipOrderKey));
    if (DataModule_PLANTREQUEST) {
        OpenForWorkScope open(*DataModule_PLANTREQUEST);
        dataset::ClientDataSet rows;
        rows.cloneCursor(DataModule_PLANTREQUEST->ClientDataSet_PlantRequest, true);
        const auto column = [&rows](const char *field) { return rows.fieldByName(QLatin1String(field))->index(); };
        const int plant = column("plant_key");
        const int order = column("cstmr_ord_key");
        const int size = column("plant_req_size");
        const int region = column("plant_req_source_region");
        const int grade = column("plant_req_grade");
        const int age = column("plant_req_age");
        const int count = column("plant_req_count");
        for (int row = 0; row < rows.viewRowCount(); ++row) {
            // A missing order key converts to 0, so a skipOrderKey of 0 leaves out the requests
            // that have no order key.
            if (rows.viewValue(row, plant).toInt() != plantKey || rows.viewValue(row, order).toLongLong() == skipOrderKey)
                continue;
            AddToClass(plantKey, InventoryClass::Text(rows.viewValue(row, size)),
                       InventoryClass::Text(rows.viewValue(row, region)), InventoryClass::Text(rows.viewValue(row, grade)),
                       InventoryClass::Text(rows.viewValue(row, age)), RequestedField(),
                       rows.viewValue(row, count).toLongLong());
        }
    }
    TraceRowCount();
}

void TDataModule_PLANTCOUNTREMAIN::ProcessPlantCurrentOrderCount(int plantKey, const OrderOnScreenCounts &order)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("ProcessPlantCurrentOrderCount")));
    TraceLine(InventoryStrings::DesiredPlantKeyLine() + QString::number(plantKey));
    // With lines of 3 and 4 plants where the 4 is being edited to 6, this loop adds 3 and
    // ProcessPlantCurrentLineCount adds 6, so the order counts 9. Without a lineBeforeEdit no line
    // is left out.
    for (const OrderOnScreenCounts::Line &line : order.lines) {
        // The line being edited counts with its new values below.
        if (line.plantKey != plantKey || (order.lineBeforeEdit && line == *order.lineBeforeEdit))
            continue;
        // The texts of an order line are used as they are, so they must already have the form
        // stored in the table to meet the stock row of their class.
        AddToClass(plantKey, line.size, line.sourceRegion, line.grade, line.age, RequestedField(), line.count);
    }
    TraceRowCount();
}

void TDataModule_PLANTCOUNTREMAIN::ProcessPlantCurrentLineCount(int plantKey, const OrderOnScreenCounts &order)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("ProcessPlantCurrentLineCount")));
    TraceLine(InventoryStrings::DesiredPlantKeyLine() + QString::number(plantKey));
    // A line with plant key 0 is not counted, even when plantKey is 0. If the edit moved the line
    // to another plant, its old values were skipped before and its new ones do not match here, so
    // it no longer counts for this plant.
    if (order.currentLine && order.currentLine->plantKey != 0 && order.currentLine->plantKey == plantKey) {
        const OrderOnScreenCounts::Line &line = *order.currentLine;
        AddToClass(plantKey, line.size, line.sourceRegion, line.grade, line.age, RequestedField(), line.count);
    }
    TraceRowCount();
}

void TDataModule_PLANTCOUNTREMAIN::PopulatePlantCountRemainMaster(qint64 skipOrderKey, int plantKey,
                                                                  const OrderOnScreenCounts *order)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("PopulatePlantCountRemainMaster GREEN")));
    // AddToClass only ever raises these tallies; values left from the previous plant would keep an
    // empty age or grade column visible.
    m_ageCount = 0;
    m_gradeCount = 0;
    dataset::ClientDataSet &m = kbmMemTable_PlantCountRemainMaster;
    // The table must be open before it is tested, emptied and filled.
    if (!m.isActive())
        DataSetOpen();
    // Lives until the method returns, so the filling, the column changes and the move to the first
    // row all happen within it.
    ControlsDisabledScope disabled(m);
    if (!m.isEmpty())
        m.emptyDataSet();
    // With 20 in stock, 6 requested by other orders and this order's saved 5 now changed to 8 on
    // screen, the saved 5 is skipped and the class remains at 20 - 6 - 8 = 6.
    ProcessPlantInventoryCount(plantKey);
    ProcessPlantRequestCount(skipOrderKey, plantKey);
    // The order on screen counts from the window's own lines, unsaved
    // changes included, in place of its saved requests skipped above.
    // (Its window code is shared with another window, so the order is
    // passed, not guessed from the code.)
    if (order) {
        ProcessPlantCurrentOrderCount(plantKey, *order);
        ProcessPlantCurrentLineCount(plantKey, *order);
    }
    // Must follow the filling, because it reads the tallies gathered there.
    ShowColumns();
    m.first();
}

void TDataModule_PLANTCOUNTREMAIN::ShowColumns()
{
    dataset::ClientDataSet &m = kbmMemTable_PlantCountRemainMaster;
    if (ApplicationGlobal::ActiveScreenCode != ApplicationGlobal::ScreenCodeOrderCountInformation)
        return;
    // A hidden grade or age column gives up its width of 20: 5 go to size and 15 to region. With
    // one hidden they are 25 and 35 wide, with both hidden 30 and 50, so the total stays 80.
    int sizeWidth = 20;
    int regionWidth = 20;
    const bool grades = EvaluateColumnGradeValues();
    const bool ages = EvaluateColumnAgeValues();
    for (bool shown : {grades, ages}) {
        if (!shown) {
            sizeWidth += 5;
            regionWidth += 15;
        }
    }
    // Set in both directions, so a column hidden for one plant comes back for the next one that
    // needs it.
    m.fieldByName(GradeField())->setVisible(grades);
    m.fieldByName(AgeField())->setVisible(ages);
    if (DataModule_Database) {
        DataModule_Database->SetFieldDisplayWidth(m, SizeField(), sizeWidth);
        DataModule_Database->SetFieldDisplayWidth(m, RegionField(), regionWidth);
    }
}

bool TDataModule_PLANTCOUNTREMAIN::EvaluateColumnAgeValues() const
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("EvaluateColumnAgeValues")));
    // True when at least one class added since the last reset has an age;
    // EvaluateColumnGradeValues does the same for the grade.
    const bool result = m_ageCount > 0;
    TraceLine(InventoryStrings::ResultLine() + (result ? QStringLiteral("True") : QStringLiteral("False")));
    return result;
}

bool TDataModule_PLANTCOUNTREMAIN::EvaluateColumnGradeValues() const
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("EvaluateColumnGradeValues")));
    const bool result = m_gradeCount > 0;
    TraceLine(InventoryStrings::ResultLine() + (result ? QStringLiteral("True") : QStringLiteral("False")));
    return result;
}

void TDataModule_PLANTCOUNTREMAIN::PlaceFocusOnCurrentLineItem(int plantKey, const QString &size,
                                                               const QString &sourceRegion, const QString &grade,
                                                               const QString &age)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("PlaceFocusOnCurrentLineItem")));
    // Call this after PopulatePlantCountRemainMaster, which ends by moving to the first row. The
    // result of locate is not passed on, so the caller does not learn whether the class has a row.
    kbmMemTable_PlantCountRemainMaster.locate(ClassFields(), QVariantList{plantKey, size, sourceRegion, grade, age});
}

// Age comes before grade here, the reverse of the class order used elsewhere. Both are QStrings,
// so swapped arguments would compile and show or hide the wrong column.
void TDataModule_PLANTCOUNTREMAIN::CheckColumnsForContent(const QString &age, const QString &grade)
{
    if (!age.isEmpty())
        ++m_ageCount;
    if (!grade.isEmpty())
        ++m_gradeCount;
}
