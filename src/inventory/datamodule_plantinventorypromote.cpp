/*
 * Configures the table of promotion classes and guards its rows: a post is normalised and checked
 * first, then applied by the base module, and after a successful apply the footer total is shown
 * anew. The total and the list of classes come from the same walk over the shown rows, so the two
 * agree. A refused value raises an exception, which ends the post, and the window, when open, gets
 * the focus on the field at fault. While the bulk flag is set, deletes skip the question and the
 * footer. The constructor also lends the inventory module a check for existing classes, and the
 * destructor takes it back.
 */
#include "inventory/datamodule_plantinventorypromote.h"

#include "global/applicationglobal.h"
#include "data/datamodule_database.h"
#include "data/ientitywindow.h"
#include "data/tablerows.h"
#include "data/tableregistry.h"
#include "data/traceline.h"
#include "diagnostics/traceroutine.h"
#include "inventory/datamodule_plantinventory.h"
#include "inventory/iinventoryapplywindow.h"
#include "inventory/inventorystrings.h"
#include "platform/core/exception.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/field.h"

TDataModule_PLANTINVENTORYPROMOTE *DataModule_PLANTINVENTORYPROMOTE = nullptr;

namespace {

// The order matters: this one list leads the table key and the sort indexes, links the dataset to
// its master, and pairs by position with the values given in CheckForDependants.
QString BatchKeys() { return QStringLiteral("plant_key;plant_src_key;plant_src_det_key"); }
QString CountField() { return QStringLiteral("plant_inv_pro_count"); }
QString SizeField() { return QStringLiteral("plant_inv_pro_size"); }
QString GradeField() { return QStringLiteral("plant_inv_pro_grade"); }
QString AgeField() { return QStringLiteral("plant_inv_pro_age"); }
QString DatePlantField() { return QStringLiteral("plant_inv_pro_date_plant"); }
QString LocationField() { return QStringLiteral("plant_inv_pro_location"); }

// Both ends are inclusive, so 31 December 9999 passes. An invalid QDate sorts below valid dates
// and therefore fails the first comparison.
bool InStoredRange(const QDate &date)
{
    return date >= QDate(1, 1, 1) && date <= QDate(9999, 12, 31);
}

} // namespace

// The key is the three batch fields plus size, grade, age, date planted and location. The count is
// left out, so two classes that differ in nothing but their count collide. Grade and age are
// missing from the required texts because they may stay empty. The three reference members are
// names for objects the base module owns, which exist by then because the base is constructed
// first.
TDataModule_PLANTINVENTORYPROMOTE::TDataModule_PLANTINVENTORYPROMOTE()
    : TTableModule({.table = QStringLiteral("PLANT_INVENTORY_PROMOTE"),
                    .keyFields = BatchKeys() + QStringLiteral(";plant_inv_pro_size;plant_inv_pro_grade;"
                                                              "plant_inv_pro_age;plant_inv_pro_date_plant;"
                                                              "plant_inv_pro_location"),
                    .sortColumns = {CountField(), SizeField(), GradeField(), AgeField(), DatePlantField(),
                                    LocationField()},
                    .sortLeadingFields = BatchKeys(),
                    .initialIndex = CountIndexName(),
                    .screenCode = ApplicationGlobal::ScreenCodePromote,
                    .gridColumns = {{.field = CountField(), .caption = InventoryStrings::CaptionCount(), .width = 10},
                                    {.field = SizeField(), .caption = InventoryStrings::CaptionSize(), .width = 20},
                                    {.field = GradeField(), .caption = InventoryStrings::CaptionGrade(), .width = 20},
                                    {.field = AgeField(), .caption = InventoryStrings::CaptionAge(), .width = 12},
                                    {.field = DatePlantField(), .caption = InventoryStrings::CaptionDatePlanted(),
                                     .width = 14},
                                    {.field = LocationField(), .caption = InventoryStrings::CaptionLocation(),
                                     .width = 20}},
                    .requiredTexts = {{CountField(), InventoryStrings::CaptionCount()},
                                      {SizeField(), InventoryStrings::CaptionSize()},
                                      {DatePlantField(), InventoryStrings::CaptionDatePlanted()},
                                      {LocationField(), InventoryStrings::CaptionLocation()}},
                    .deleteQuestion = InventoryStrings::DeleteClass(),
                    .navigateQuestion = InventoryStrings::NavigateClassWithoutPosting(),
                    .duplicateMessage = InventoryStrings::DuplicateRecord(),
                    .masterTable = QStringLiteral("PLANT_INVENTORY"),
                    .masterFields = BatchKeys()}),
      DataSetProvider_PlantInventoryPromote(DataSetProvider()),
      ClientDataSet_PlantInventoryPromote(ClientDataSet()),
      DataSource_PlantInventoryPromote(DataSource())
{
    // The inventory delete guard asks here while this module exists.
    TDataModule_PLANTINVENTORY::SetPromotionCheck(
        [this](int plant, int source, int batch) { return CheckForDependants(plant, source, batch); });
}

// The installed check captures `this`, so it has to be withdrawn here; left in place, the
// inventory module would call into a destroyed object.
TDataModule_PLANTINVENTORYPROMOTE::~TDataModule_PLANTINVENTORYPROMOTE()
{
    TDataModule_PLANTINVENTORY::SetPromotionCheck({});
}

// ---- queries

bool TDataModule_PLANTINVENTORYPROMOTE::CheckForDependants(int plantKey, int sourceKey, int batchKey)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("CheckForDependants")));
    return TableRows::Exist(TableName(), BatchKeys(), QVariantList{plantKey, sourceKey, batchKey});
}

// Returns copies that do not depend on the dataset, so the list stays usable after the classes it
// describes are deleted.
std::vector<TDataModule_PLANTINVENTORYPROMOTE::PromoteClass> TDataModule_PLANTINVENTORYPROMOTE::ShownClasses() const
{
    std::vector<PromoteClass> classes;
    const dataset::ClientDataSet &ds = ClientDataSet_PlantInventoryPromote;
    // A closed dataset gives an empty list, which makes the total 0, and the field look-ups below
    // are not reached.
    if (!ds.isActive())
        return classes;
    // Column numbers are looked up once before the loop, because viewValue addresses a cell by row
    // and column number.
    const auto column = [&ds](const QString &field) { return ds.fieldByName(field)->index(); };
    const int plant = column(QStringLiteral("plant_key"));
    const int source = column(QStringLiteral("plant_src_key"));
    const int batch = column(QStringLiteral("plant_src_det_key"));
    const int count = column(CountField());
    const int size = column(SizeField());
    const int grade = column(GradeField());
    const int age = column(AgeField());
    const int date = column(DatePlantField());
    const int location = column(LocationField());
    // A NULL text is returned as an empty one, so a later comparison of classes sees no difference
    // between the two.
    const auto text = [](const QVariant &value) { return value.isNull() ? QString() : value.toString(); };
    // Rows are read by number and the current row is not moved. The values must follow the member
    // order of PromoteClass. A NULL count becomes 0 and a NULL date an invalid QDate.
    for (int row = 0; row < ds.viewRowCount(); ++row)
        classes.push_back({ds.viewValue(row, plant).toInt(), ds.viewValue(row, source).toInt(),
                           ds.viewValue(row, batch).toInt(), ds.viewValue(row, count).toLongLong(),
                           text(ds.viewValue(row, size)), text(ds.viewValue(row, grade)),
                           text(ds.viewValue(row, age)), ds.viewValue(row, date).toDate(),
                           text(ds.viewValue(row, location))});
    return classes;
}

qint64 TDataModule_PLANTINVENTORYPROMOTE::GetAggregateCountValue() const
{
    // Summed in 64 bits; counts of 10, 25 and NULL give 35.
    qint64 total = 0;
    for (const PromoteClass &promoted : ShownClasses())
        total += promoted.count;
    return total;
}

QString TDataModule_PLANTINVENTORYPROMOTE::GetFooterValueCount() const
{
    return QString::number(GetAggregateCountValue());
}

void TDataModule_PLANTINVENTORYPROMOTE::UpdateGridFooter()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("UpdateGridFooter")));
    // The cast yields null both for a closed window and for one without the apply interface, so
    // either case does nothing.
    if (auto *window = dynamic_cast<IInventoryApplyWindow *>(Window())) {
        window->ShowFooter(CountField(), GetFooterValueCount());
        // The plants waiting to be returned take part in the promotion.
        window->RefreshReturnToInventory();
    }
}

// ---- window services

void TDataModule_PLANTINVENTORYPROMOTE::BtnEnable()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("BtnEnable")));
    auto *window = dynamic_cast<IInventoryApplyWindow *>(Window());
    if (!window)
        return;
    const dataset::ClientDataSet &ds = ClientDataSet_PlantInventoryPromote;
    // Apply stays off while a class is being inserted or edited, since the state is then not
    // dsBrowse, and also when no class is shown.
    window->EnableApply(ds.isActive() && ds.state() == dataset::dsBrowse && !ds.isEmpty());
}

void TDataModule_PLANTINVENTORYPROMOTE::SetCommonSettings(dataset::ClientDataSet &dataSet)
{
    TTableModule::SetCommonSettings(dataSet);
    BtnEnable();
}

// ---- handlers

void TDataModule_PLANTINVENTORYPROMOTE::Refuse(const QString &fieldName, const QString &text)
{
    // The focus has to move before the throw, as nothing after it runs. Callers rely on this
    // method not returning: they have no return of their own after a refusal.
    if (Window())
        Window()->FocusField(fieldName);
    throw core::Exception(text);
}

void TDataModule_PLANTINVENTORYPROMOTE::ClientDataSetBeforePost(dataset::ClientDataSet &dataSet)
{
    diagnostics::TraceRoutineAlways t(HandlerTraceName(QStringLiteral("BeforePost")));
    // Trims and blank tests (only while the window is open).
    CheckRequiredTexts(dataSet);
    // Grade and age may stay empty; they are part of the class's identity,
    // so empty is "", never NULL.
    for (const QString &field : {GradeField(), AgeField()}) {
        // The field is written only when its value would change: " A " becomes "A", while "A" is
        // left alone. NULL is tested separately because it could compare equal to the empty text
        // and would then stay NULL.
        dataset::Field *text = dataSet.fieldByName(field);
        const QString trimmed = text->isNull() ? QString() : text->asString().trimmed();
        if (text->isNull() || trimmed != text->asString())
            text->setAsString(trimmed);
    }
    // A negative class would raise the row it comes from and make a row of
    // negative plants.
    const dataset::Field *count = dataSet.fieldByName(CountField());
    // 0 passes and -1 is refused. A NULL count is passed over here; blanks are the business of the
    // required texts check above.
    if (!count->isNull() && count->asLargeInt() < 0)
        Refuse(CountField(), InventoryStrings::CountNegative());
    const dataset::Field *planted = dataSet.fieldByName(DatePlantField());
    if (!planted->isNull() && !InStoredRange(planted->asDate()))
        Refuse(DatePlantField(), InventoryStrings::DateOutOfRange().arg(InventoryStrings::CaptionDatePlanted()));
    // The rules above hold for every post; the comparison below needs an open window and the
    // inventory module.
    if (!Window() || !DataModule_PLANTINVENTORY)
        return;
    // Plants are not promoted to before they were planted; the same day
    // passes.
    const dataset::ClientDataSet &inventory = DataModule_PLANTINVENTORY->ClientDataSet_PlantInventory;
    // With no current inventory row, or with either date NULL, there is nothing to compare and the
    // post goes on.
    if (inventory.isActive() && !inventory.isEmpty() && !planted->isNull()) {
        const dataset::Field *rowPlanted = inventory.fieldByName(QStringLiteral("plant_inv_date_plant"));
        // For a row planted on 10 May, a class dated 9 May is refused and one dated 10 May passes.
        if (!rowPlanted->isNull() && rowPlanted->asDate() > planted->asDate())
            Refuse(DatePlantField(), InventoryStrings::ClassBeforePlantDate());
    }
}

void TDataModule_PLANTINVENTORYPROMOTE::ClientDataSetAfterPost(dataset::ClientDataSet &dataSet)
{
    // Applied at once, the grid focused.
    TTableModule::ClientDataSetAfterPost(dataSet);
    // When the apply reported errors the footer keeps its former total.
    if (LastApplyErrors() == 0)
        UpdateGridFooter();
}

void TDataModule_PLANTINVENTORYPROMOTE::ClientDataSetBeforeDelete(dataset::ClientDataSet &dataSet)
{
    // Returning before the base handler is reached is what leaves out its question.
    if (BulkOperation) {
        // Promotion removes every class without asking.
        diagnostics::TraceRoutine t(HandlerTraceName(QStringLiteral("BeforeDelete")));
        return;
    }
    TTableModule::ClientDataSetBeforeDelete(dataSet);
}

void TDataModule_PLANTINVENTORYPROMOTE::ClientDataSetAfterDelete(dataset::ClientDataSet &dataSet)
{
    // The base handler runs for bulk deletes too; just the footer and the focus are left out. Each
    // footer update walks the remaining rows, so deleting five classes would otherwise read
    // 4+3+2+1+0 = 10 rows for totals nobody needs.
    TTableModule::ClientDataSetAfterDelete(dataSet);
    if (BulkOperation)
        return;
    UpdateGridFooter();
    GridSetFocus();
}

void TDataModule_PLANTINVENTORYPROMOTE::ClientDataSetPostError(dataset::ClientDataSet &dataSet, core::Exception &error,
                                                              dataset::DataAction &action)
{
    TraceLine(InventoryStrings::PostErrorLine());
    TraceLine(error.message());
    // Decided before the base handler runs, because that handler receives the error by reference
    // and may change it or raise.
    const bool duplicate = IsDuplicateKeyError(error.message());
    TTableModule::ClientDataSetPostError(dataSet, error, action);
    // Reached only when the base handler returns normally; after a duplicate the user is put back
    // on the count column.
    if (duplicate && Window())
        Window()->FocusField(CountField());
}
