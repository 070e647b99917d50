/*
 * Keeps the inventory rows of plants and a summary of them in memory, one row per class of plant,
 * size, source region, grade and age. DataSetOpen chooses which rows the main dataset shows; in
 * class mode the summary's current row sets the filter, and each scroll renews it. Graduation
 * turns batch classes into inventory rows, promotion moves plants from one row to others, and both
 * run as one unit of work that is committed at the end. Promotion merges through a second cursor
 * on the same rows, and the summary is corrected only after the commit. Shrinking and giving back
 * change the current row and its summary row together.
 */
#include "inventory/datamodule_plantinventory.h"

#include "global/applicationglobal.h"
#include "data/datamodule_autoincrement.h"
#include "data/datamodule_database.h"
#include "data/ientitywindow.h"
#include "data/prompt.h"
#include "data/tableregistry.h"
#include "data/traceline.h"
#include "data/unitofwork.h"
#include "diagnostics/traceroutine.h"
#include "inventory/datamodule_plantinventoryshrinkdelete.h"
#include "inventory/iinventorywindow.h"
#include "inventory/inventorystrings.h"
#include "platform/core/exception.h"
#include "platform/dataset/firebirdprovider.h"
#include "platform/dataset/firebirdquery.h"
#include "plants/plantdependants.h"
#include "data/workscopes.h"
#include "propagation/datamodule_plantsource.h"
#include "propagation/datamodule_plantsourcedetailgraduate.h"

#include <QDateTime>
#include <QScopeGuard>

TDataModule_PLANTINVENTORY *DataModule_PLANTINVENTORY = nullptr;

namespace {

using dataset::FieldDef;
using dataset::FieldType;

QString KeyField() { return QStringLiteral("plant_inv_key"); }
QString PlantKeyField() { return QStringLiteral("plant_key"); }
QString SourceKeyField() { return QStringLiteral("plant_src_key"); }
QString BatchKeyField() { return QStringLiteral("plant_src_det_key"); }
QString CountField() { return QStringLiteral("plant_inv_count"); }
QString SizeField() { return QStringLiteral("plant_inv_size"); }
QString SourceRegionField() { return QStringLiteral("plant_inv_source_region"); }
QString GradeField() { return QStringLiteral("plant_inv_grade"); }
QString AgeField() { return QStringLiteral("plant_inv_age"); }
QString DatePlantField() { return QStringLiteral("plant_inv_date_plant"); }
QString LocationField() { return QStringLiteral("plant_inv_location"); }
QString DateEntryField() { return QStringLiteral("plant_inv_date_entry"); }
QString DateModifyField() { return QStringLiteral("plant_inv_date_modify"); }
// Exists only in the summary, as a calculated field that CreateMasterStructure adds; the inventory
// table has no such column.
QString ExpandField() { return QStringLiteral("proxy_calc"); }

// The four texts of a class, in class-key order.
QStringList ClassTextFields() { return {SizeField(), SourceRegionField(), GradeField(), AgeField()}; }

// A static inside the function is made at its first use, so the check can be installed whether or
// not a module object exists, and it outlives one. While it is empty, CheckBeforeDelete skips the
// promotion test.
TDataModule_PLANTINVENTORY::PromotionCheck &InstalledPromotionCheck()
{
    static TDataModule_PLANTINVENTORY::PromotionCheck check;
    return check;
}

// Makes a text literal for a dataset filter. An apostrophe inside the text is doubled, or it would
// end the literal early: 6' tall becomes '6'' tall'.
QString Quoted(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

} // namespace

// Yields plant_key first, then size, source region, grade and age, joined by semicolons.
// AddToSummary lists its search values in this same order, so a change in ClassTextFields has to
// be made there too.
QString TDataModule_PLANTINVENTORY::ClassKeyFields()
{
    return PlantKeyField() + QLatin1Char(';') + ClassTextFields().join(QLatin1Char(';'));
}

TDataModule_PLANTINVENTORY::TDataModule_PLANTINVENTORY()
    : TTableModule({.table = QStringLiteral("PLANT_INVENTORY"),
                    .keyColumn = KeyField(),
                    .sortColumns = {SourceKeyField(), BatchKeyField(), DatePlantField(), LocationField(), CountField()},
                    // Class mode is the plant's range with a filter on the
                    // class texts, so the plant leads every sort: a class
                    // key in front would part NULL texts from "" ones.
                    .sortLeadingFields = PlantKeyField(),
                    .screenCode = ApplicationGlobal::ScreenCodeInventory,
                    .counter = QStringLiteral("PLANT_INVENTORY"),
                    .gridColumns = {{.field = SourceKeyField(), .caption = InventoryStrings::CaptionSourceId()},
                                    {.field = BatchKeyField(), .caption = InventoryStrings::CaptionBatchId()},
                                    {.field = DatePlantField(), .caption = InventoryStrings::CaptionDatePlanted(),
                                     .width = 14},
                                    {.field = LocationField(), .caption = InventoryStrings::CaptionLocation(),
                                     .width = 20},
                                    {.field = CountField(), .caption = InventoryStrings::CaptionCount(), .width = 10}},
                    .requiredTexts = {{CountField(), InventoryStrings::CaptionCount()},
                                      {SizeField(), InventoryStrings::CaptionSize()},
                                      {DatePlantField(), InventoryStrings::CaptionDatePlanted()},
                                      {LocationField(), InventoryStrings::CaptionLocation()}},
                    .navigateQuestion = InventoryStrings::NavigateWithoutPosting()}),
      DataSetProvider_PlantInventory(DataSetProvider()),
      ClientDataSet_PlantInventory(ClientDataSet()),
      DataSource_PlantInventory(DataSource()),
      ClientDataSet_PlantInventoryMaster(QStringLiteral("ClientDataSet_PlantInventoryMaster")),
      ClientDataSet_PlantInventoryClone(QStringLiteral("ClientDataSet_PlantInventoryClone"))
{
    // Both indexes start with the plant key because the plant and class modes link on that field,
    // and a master link needs an index that leads with it.
    ClientDataSet_PlantInventory.addIndex(PlantIndexName(), PlantKeyField());
    ClientDataSet_PlantInventory.addIndex(ClassIndexName(), ClassKeyFields());
    DataSource_PlantInventoryMaster.setDataSet(&ClientDataSet_PlantInventoryMaster);
    ClientDataSet_PlantInventoryMaster.afterScroll = [this](dataset::ClientDataSet &ds) {
        ClientDataSet_PlantInventoryMasterAfterScroll(ds);
    };
    // The second cursor shares rows with the main dataset but fires its own events. Without these
    // handlers a row posted through it would get no key or times and would not be applied. The
    // summary, by contrast, has no provider: it is filled by code.
    dataset::ClientDataSet &clone = ClientDataSet_PlantInventoryClone;
    clone.setProvider(&DataSetProvider_PlantInventory);
    DataSource_PlantInventoryClone.setDataSet(&clone);
    clone.beforePost = [this](dataset::ClientDataSet &ds) { ClientDataSet_PlantInventoryCloneBeforePost(ds); };
    clone.afterPost = [this](dataset::ClientDataSet &ds) { ClientDataSet_PlantInventoryCloneAfterApply(ds); };
    clone.afterDelete = [this](dataset::ClientDataSet &ds) { ClientDataSet_PlantInventoryCloneAfterApply(ds); };
    clone.onReconcileError = &TDataModule_Database::ReconcileErrorHandler;
    // The plant window's Inventory button and the plant delete guard ask
    // this module while it exists.
    PlantDependants::SetInventoryCheck([this](int plantKey) { return CheckForDependants(plantKey); });
}

TDataModule_PLANTINVENTORY::~TDataModule_PLANTINVENTORY()
{
    // The installed function holds this object's address, so it is withdrawn before anything here
    // is taken down.
    PlantDependants::SetInventoryCheck({});
    // The class link must not reach the summary as it goes.
    try {
        // The detail closes before its link is cut, and the scroll handler is dropped before the
        // summary closes. Errors end here, since an exception that leaves a destructor ends the
        // program.
        ClientDataSet_PlantInventory.close();
        ClientDataSet_PlantInventory.setMasterSource(nullptr);
        ClientDataSet_PlantInventoryMaster.afterScroll = nullptr;
        ClientDataSet_PlantInventoryMaster.close();
        ClientDataSet_PlantInventoryClone.close();
    } catch (...) {
    }
}

// Gives null both when no window is attached and when the attached one does not implement the
// inventory interface, so callers test the result before use.
IInventoryWindow *TDataModule_PLANTINVENTORY::InventoryWindow() const
{
    return dynamic_cast<IInventoryWindow *>(Window());
}

void TDataModule_PLANTINVENTORY::SetPromotionCheck(PromotionCheck check)
{
    InstalledPromotionCheck() = std::move(check);
}

// ---- opening

bool TDataModule_PLANTINVENTORY::DataSetOpen(int mode)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("DataSetOpen")));
    dataset::ClientDataSet &ds = ClientDataSet_PlantInventory;
    // A mode is chosen on a closed dataset: nothing of the last mode's
    // index, link or filter stays.
    if (ds.isActive()) {
        Closing = true;
        ds.close();
    }
    // Index, link and filter are cleared for all modes, then set again for the one asked for.
    // AllRows sets just the index: a class filter left from before would silently hide rows from
    // it.
    ds.setIndexName(QString());
    ds.setMasterFields(QString());
    ds.setMasterSource(nullptr);
    ds.setFiltered(false);
    ds.setFilter(QString());
    // PlantMode follows the current record of the PLANT table, ClassMode the current row of the
    // summary. Any other value falls to the last branch and gives the rows of all plants without a
    // link.
    if (mode == PlantMode) {
        ds.setIndexName(PlantIndexName());
        ds.setMasterFields(PlantKeyField());
        ds.setMasterSource(&TableRegistry::Get(QStringLiteral("PLANT")).DataSource());
    } else if (mode == ClassMode) {
        // The plant's range on the class index; the filter keeps the class,
        // comparing exactly with NULL as "" (a master link would tell them
        // apart).
        ds.setIndexName(ClassIndexName());
        ds.setMasterFields(PlantKeyField());
        ds.setMasterSource(&DataSource_PlantInventoryMaster);
        // The summary's scroll handler refilters only a dataset that is already open, so the first
        // filter has to be set here, before the open.
        ds.setFilter(ClassFilter());
        ds.setFiltered(true);
    } else {
        ds.setIndexName(PlantIndexName());
    }
    // Stored before the open, because the scroll handler and WindowShowsTable read it to tell
    // whether the dataset follows the summary.
    m_mode = mode;
    Closing = false;
    return Database().OpenClientDataSet(ds, TableName());
}

// Leaves the dataset closed, whatever mode it was in before; a caller that was showing rows has to
// open it again.
void TDataModule_PLANTINVENTORY::DataSetSaveLocal()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("DataSetSaveLocal")));
    DataSetOpen(PlantMode);
    // The engine writes every row whatever the range shows.
    ClientDataSet_PlantInventory.saveToFile(GetXMLTableName());
    DataSetClose();
}

// Builds one term per class text, joined by "and". With size 1 gal and no grade the terms include
// plant_inv_size = '1 gal' and (plant_inv_grade = '' or plant_inv_grade is null). When the summary
// is closed or empty, the four values count as blank, so only rows without class texts pass. The
// plant is left to the master link.
QString TDataModule_PLANTINVENTORY::ClassFilter() const
{
    const dataset::ClientDataSet &master = ClientDataSet_PlantInventoryMaster;
    QStringList terms;
    for (const QString &field : ClassTextFields()) {
        const QString value = master.isActive() && !master.isEmpty()
            ? InventoryClass::Text(master.fieldByName(field)->value()) : QString();
        terms << (value.isEmpty() ? QStringLiteral("(%1 = '' or %1 is null)").arg(field)
                                  : field + QStringLiteral(" = ") + Quoted(value));
    }
    return terms.join(QStringLiteral(" and "));
}

// The link moves the range to the new row's plant by itself, but the filter holds the old class's
// texts as literals and has to be written anew. Two classes of one plant would otherwise show the
// same detail rows. InventoryPromote also calls this directly after it reopens the dataset.
void TDataModule_PLANTINVENTORY::ClientDataSet_PlantInventoryMasterAfterScroll(dataset::ClientDataSet &)
{
    dataset::ClientDataSet &ds = ClientDataSet_PlantInventory;
    if (m_mode == ClassMode && ds.isActive())
        ds.setFilter(ClassFilter());
}

// The dataset is also opened in other modes for lookups, saving and graduation. Those openings do
// not count as shown, even while the inventory window is up.
bool TDataModule_PLANTINVENTORY::WindowShowsTable() const
{
    return m_mode == ClassMode && TTableModule::WindowShowsTable();
}

// ---- queries

bool TDataModule_PLANTINVENTORY::CheckForDependants(int plantKey)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("CheckForDependants")));
    // The same question in two forms: fields and values for a search in the dataset, and a query
    // for the database. The values are bound to the question marks in order, so list, fields and
    // query have to agree.
    return RowsExist(PlantKeyField(), {plantKey},
                     QStringLiteral("select first 1 plant_inv_key from plant_inventory where plant_key = ?"));
}

// Narrower than CheckForDependants: a row counts only when plant, source and batch all match, so
// other batches of the plant do not hold this one.
bool TDataModule_PLANTINVENTORY::CheckForBatchDependants(int plantKey, int sourceKey, int batchKey)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("CheckForBatchDependants")));
    return RowsExist(PlantKeyField() + QLatin1Char(';') + SourceKeyField() + QLatin1Char(';') + BatchKeyField(),
                     {plantKey, sourceKey, batchKey},
                     QStringLiteral("select first 1 plant_inv_key from plant_inventory "
                                    "where plant_key = ? and plant_src_key = ? and plant_src_det_key = ?"));
}

// Takes one of three ways. A closed dataset with a connection is left closed and the database is
// asked. An open dataset is searched in memory, so changes not yet written count too. A closed one
// without a connection is opened with the rows of all plants, searched and closed again.
bool TDataModule_PLANTINVENTORY::RowsExist(const QString &fields, const QVariantList &values, const QString &query)
{
    dataset::ClientDataSet &ds = ClientDataSet_PlantInventory;
    if (!ds.isActive() && Connected()) {
        dataset::FirebirdQuery select(Database().Connection());
        return !select.Fetch(query, values).rows.isEmpty();
    }
    const bool wasOpen = ds.isActive();
    if (!wasOpen)
        DataSetOpen(AllRows);
    bool found = false;
    try {
        // A second cursor: whatever the window shows stays as it is.
        dataset::ClientDataSet cursor;
        // The true resets the new cursor: it takes over no index, range or filter. The search
        // therefore covers the whole dataset, not just the plant or class the window shows.
        cursor.cloneCursor(ds, true);
        found = cursor.locate(fields, values);
    } catch (...) {
        if (!wasOpen)
            DataSetClose();
        throw;
    }
    if (!wasOpen)
        DataSetClose();
    return found;
}

// ---- the class summary

void TDataModule_PLANTINVENTORY::CreateMasterStructure()
{
    dataset::ClientDataSet &m = ClientDataSet_PlantInventoryMaster;
    const auto add = [&m](const QString &name, FieldType type, int size) {
        FieldDef def;
        def.name = name;
        def.type = type;
        def.size = size;
        m.fieldDefs().add(def);
    };
    // Definitions are cleared first so that building starts from nothing. The text sizes are the
    // program's shared column widths.
    m.fieldDefs().clear();
    add(PlantKeyField(), FieldType::Integer, 0);
    add(SizeField(), FieldType::String, ApplicationGlobal::dbpwPlantSize);
    add(SourceRegionField(), FieldType::String, ApplicationGlobal::dbpwPlantSourceRegion);
    add(GradeField(), FieldType::String, ApplicationGlobal::dbpwPlantGrade);
    add(AgeField(), FieldType::String, ApplicationGlobal::dbpwPlantAge);
    // A class's total may pass what one row can hold.
    add(CountField(), FieldType::Largeint, 0);
    FieldDef expand;
    expand.name = ExpandField();
    expand.type = FieldType::String;
    expand.size = 10;
    m.addField(expand, dataset::FieldKind::Calculated);
    m.indexDefs().clear();
    // The unique class key holds because the totals carry one entry per class with NULL already
    // turned into "". A second row for the same class would be refused at its post.
    m.addIndex(SummaryIndexName(), ClassKeyFields(), dataset::ixPrimary | dataset::ixUnique);
    // A title click sorts by its column; the class key orders equal values.
    for (const QString &field : ClassTextFields() + QStringList{CountField()}) {
        // The count index, for instance, reads plant_inv_count;plant_key;plant_inv_size and so on,
        // so two classes of 40 plants each keep a fixed order between them.
        const QString fields = field + QLatin1Char(';') + ClassKeyFields();
        m.addIndex(SortIndexName(field, 1), fields);
        m.addIndex(SortIndexName(field, -1), fields, dataset::ixDescending);
    }
    m.createDataSet();
    // Marks the structure as defined. It is set last, so when createDataSet fails, the next
    // opening does not take the summary for ready.
    m.setTag(1);
}

void TDataModule_PLANTINVENTORY::OpenAndPopulateMasterProxy()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("OpenAndPopulateMasterProxy")));
    dataset::ClientDataSet &m = ClientDataSet_PlantInventoryMaster;
    // The tag tells a first opening from a later one: 0 defines fields and indexes, 1 reuses them
    // and just throws out the old rows.
    if (m.tag() == 0) {
        CreateMasterStructure();
    } else {
        if (!m.isActive())
            m.open();
        if (!m.isEmpty())
            m.emptyDataSet();
    }
    // Puts the summary back in class-key order, so a sort chosen by a title click does not survive
    // a new fill.
    m.setIndexName(SummaryIndexName());

    // One pass over the rows shown, totalled by exact class in memory.
    const dataset::ClientDataSet &ds = ClientDataSet_PlantInventory;
    // The totals are complete before the first summary row is written. Writing moves the summary's
    // cursor, and in class mode that changes the filter of the very dataset being read here.
    m_totals.Clear();
    if (ds.isActive()) {
        const int plant = ds.fieldByName(PlantKeyField())->index();
        const int size = ds.fieldByName(SizeField())->index();
        const int region = ds.fieldByName(SourceRegionField())->index();
        const int grade = ds.fieldByName(GradeField())->index();
        const int age = ds.fieldByName(AgeField())->index();
        const int count = ds.fieldByName(CountField())->index();
        // Counts the rows that range and filter let through, and viewValue reads them without
        // moving the cursor. A dataset in class mode would therefore give one class; for a plant's
        // full summary it has to be open in plant mode. A closed dataset leaves the summary empty.
        const int rows = ds.viewRowCount();
        for (int row = 0; row < rows; ++row) {
            const InventoryClass itemClass{ds.viewValue(row, plant).toInt(), InventoryClass::Text(ds.viewValue(row, size)),
                                           InventoryClass::Text(ds.viewValue(row, region)),
                                           InventoryClass::Text(ds.viewValue(row, grade)),
                                           InventoryClass::Text(ds.viewValue(row, age))};
            // Add answers whether the class was already there; the answer only picks the trace
            // text. Rows of 30 and 20 in one class and 5 in another give two totals, 50 and 5.
            const bool found = m_totals.Add(itemClass, ds.viewValue(row, count).toLongLong());
            TraceLine(found ? InventoryStrings::SummaryFound() : InventoryStrings::SummaryNotFound());
        }
    }

    m.disableControls();
    try {
        for (const InventoryClassTotals::Total &total : m_totals.Totals()) {
            m.append();
            m.fieldByName(PlantKeyField())->setAsInteger(total.itemClass.plantKey);
            m.fieldByName(SizeField())->setAsString(total.itemClass.size);
            m.fieldByName(SourceRegionField())->setAsString(total.itemClass.sourceRegion);
            m.fieldByName(GradeField())->setAsString(total.itemClass.grade);
            m.fieldByName(AgeField())->setAsString(total.itemClass.age);
            m.fieldByName(CountField())->setAsLargeInt(total.count);
            m.post();
        }
    } catch (...) {
        // Drops the half-made row and turns the controls on again before the error goes on;
        // otherwise the grid would stay frozen. Rows posted up to then remain until the next fill.
        if (m.state() == dataset::dsInsert)
            m.cancel();
        m.enableControls();
        throw;
    }
    m_totals.Clear();
    // Captions only while the inventory window is in front.
    const bool shown = ApplicationGlobal::ActiveScreenCode == ApplicationGlobal::ScreenCodeInventory;
    // Hides every field first and then shows the six listed ones, so the plant key stays hidden.
    // While another window is in front, none is shown.
    Database().SetFieldVisible(m, false);
    if (shown) {
        const struct {
            QString field;
            QString caption;
            int width;
        } columns[] = {{ExpandField(), InventoryStrings::CaptionExpand(), 3},
                       {SizeField(), InventoryStrings::CaptionSize(), 20},
                       {SourceRegionField(), InventoryStrings::CaptionSourceRegion(), 30},
                       {GradeField(), InventoryStrings::CaptionGrade(), 20},
                       {AgeField(), InventoryStrings::CaptionAge(), 12},
                       {CountField(), InventoryStrings::CaptionCount(), 10}};
        for (const auto &column : columns) {
            m.fieldByName(column.field)->setVisible(true);
            Database().SetFieldDisplayName(m, column.field, column.caption);
            Database().SetFieldDisplayWidth(m, column.field, column.width);
        }
    }
    m.enableControls();
    // Going to the first class comes last, once the rows are complete; the scroll also brings an
    // open class-mode dataset to that class.
    m.first();
}

// The tag stays 1, so the next OpenAndPopulateMasterProxy opens the same structure again and does
// not define it twice.
void TDataModule_PLANTINVENTORY::CloseMasterProxy()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("CloseMasterProxy")));
    if (ClientDataSet_PlantInventoryMaster.isActive())
        ClientDataSet_PlantInventoryMaster.close();
}

// Opens the detail but does not close it, and an expanded one is left alone. Promotion and giving
// back call it so that the changed rows can be seen.
void TDataModule_PLANTINVENTORY::ExpandDetailAfterMasterPost()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("ExpandDetailAfterMasterPost")));
    if (IInventoryWindow *window = InventoryWindow(); window && !window->DetailExpanded())
        window->ExpandDetail();
}

// ---- window services

void TDataModule_PLANTINVENTORY::BtnEnable()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("BtnEnable")));
    IInventoryWindow *window = InventoryWindow();
    if (!window)
        return;
    const dataset::ClientDataSet &ds = ClientDataSet_PlantInventory;
    // A row that is being edited or inserted turns the buttons off, as an empty dataset does:
    // their work needs a stored current row.
    window->EnableInventoryButtons(ds.state() == dataset::dsBrowse && !ds.isEmpty());
}

void TDataModule_PLANTINVENTORY::SetCommonSettings(dataset::ClientDataSet &dataSet)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("SetCommonSettings")));
    if (!Window())
        return;
    // The window has no navigator: status text, search boxes, buttons.
    Window()->ShowStatusText(Database().CommonSetStatusMessage(dataSet.state()));
    SearchActivate(dataSet.state());
    BtnEnable();
}

void TDataModule_PLANTINVENTORY::GridSetFocus()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("GridSetFocus")));
    if (Window())
        Window()->FocusGrid();
}

// ---- handlers

void TDataModule_PLANTINVENTORY::CheckRowRules(dataset::ClientDataSet &dataSet)
{
    // An empty count passes here, since blank fields are the business of CheckRequiredTexts. Zero
    // is allowed; -1 is refused. This is also what stops a shrinkage larger than the row.
    const dataset::Field *count = dataSet.fieldByName(CountField());
    if (!count->isNull() && count->asLargeInt() < 0) {
        if (Window())
            Window()->FocusField(CountField());
        throw core::Exception(InventoryStrings::CountNegative());
    }
    // The store keeps dates of the years 1 to 9999.
    const dataset::Field *planted = dataSet.fieldByName(DatePlantField());
    // Both end days are accepted. A value that is no valid date sorts below year 1 in Qt and is
    // refused with the same message.
    if (!planted->isNull()) {
        const QDate date = planted->asDate();
        if (date < QDate(1, 1, 1) || date > QDate(9999, 12, 31)) {
            if (Window())
                Window()->FocusField(DatePlantField());
            throw core::Exception(InventoryStrings::DateOutOfRange().arg(InventoryStrings::CaptionDatePlanted()));
        }
    }
}

// Shared by the main dataset and the merge cursor. An insert takes a new key and both times; an
// edit changes just the modify time and keeps key and entry date. The clock is read once, so a new
// row has equal entry and modify times.
void TDataModule_PLANTINVENTORY::StampRow(dataset::ClientDataSet &dataSet)
{
    const QDateTime now = QDateTime::currentDateTime();
    if (dataSet.state() == dataset::dsInsert) {
        if (!DataModule_AUTOINCREMENT)
            throw core::Exception(QStringLiteral("The key counter module does not exist"));
        dataSet.fieldByName(KeyField())->setAsInteger(DataModule_AUTOINCREMENT->AutoIncrement(1, Rules().counter));
        dataSet.fieldByName(DateEntryField())->setAsDateTime(now);
    }
    dataSet.fieldByName(DateModifyField())->setAsDateTime(now);
}

// Runs for posts of the main dataset, whether the user or code such as AppendGraduatedRow makes
// them. Stamping comes last, since each stamp of a new row uses up a key. Posts through the merge
// cursor take another handler.
void TDataModule_PLANTINVENTORY::ClientDataSetBeforePost(dataset::ClientDataSet &dataSet)
{
    diagnostics::TraceRoutineAlways t(HandlerTraceName(QStringLiteral("BeforePost")));
    // Refused before a key is taken from the counter.
    CheckRowRules(dataSet);
    // Trims and blank tests (only while the window is open).
    CheckRequiredTexts(dataSet);
    // Class texts are stored as "", never NULL.
    for (const QString &field : ClassTextFields()) {
        dataset::Field *text = dataSet.fieldByName(field);
        if (text->isNull())
            text->setAsString(QString());
    }
    StampRow(dataSet);
}

void TDataModule_PLANTINVENTORY::ClientDataSetAfterDelete(dataset::ClientDataSet &dataSet)
{
    TTableModule::ClientDataSetAfterDelete(dataSet);
    GridSetFocus();
}

// Neither the row rules nor the blank tests run for this cursor. Code that posts through it has to
// fill in the row completely and keep the count from going negative itself.
void TDataModule_PLANTINVENTORY::ClientDataSet_PlantInventoryCloneBeforePost(dataset::ClientDataSet &dataSet)
{
    diagnostics::TraceRoutineAlways t(TraceName(QStringLiteral("ClientDataSet_PlantInventoryCloneBeforePost")));
    StampRow(dataSet);
}

void TDataModule_PLANTINVENTORY::ClientDataSet_PlantInventoryCloneAfterApply(dataset::ClientDataSet &dataSet)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("ClientDataSet_PlantInventoryCloneApply")));
    Database().ApplyUpdateToDataset(dataSet);
}

// ---- graduation

void TDataModule_PLANTINVENTORY::InventoryGraduate(const std::function<void()> &finish)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("InventoryGraduate")));
    if (!DataModule_PLANTSOURCEDETAILGRADUATE)
        throw core::Exception(QStringLiteral("The graduation module does not exist"));
    TDataModule_PLANTSOURCEDETAILGRADUATE &graduate = *DataModule_PLANTSOURCEDETAILGRADUATE;
    TTableModule &batches = TableRegistry::Get(QStringLiteral("PLANT_SOURCE_DETAIL"));
    dataset::ClientDataSet &classes = graduate.ClientDataSet_PlantSourceDetailGraduate;
    // Remembered so that a dataset the caller had open stays open, and one opened here is closed
    // again at the end.
    const bool classesOpen = classes.isActive();
    if (!classesOpen)
        graduate.DataSetOpen();

    // The batch's plant is normally the plant module's current plant.
    const dataset::ClientDataSet &plants = TableRegistry::Get(QStringLiteral("PLANT")).ClientDataSet();
    const dataset::ClientDataSet &batch = batches.ClientDataSet();
    // Plant mode fits only when both tables have a current row and it names the same plant.
    // Otherwise the new rows would fall outside the linked range, so the dataset is opened without
    // a link.
    const bool batchPlant = plants.isActive() && !plants.isEmpty() && batch.isActive() && !batch.isEmpty()
        && plants.fieldByName(PlantKeyField())->asInteger() == batch.fieldByName(PlantKeyField())->asInteger();
    DataSetOpen(batchPlant ? PlantMode : AllRows);
    // However it ends: the total and Apply follow the classes left, and the
    // dataset closes (writing a briefcase file only after the unit
    // committed; a refused unit leaves nothing to write).
    auto settle = qScopeGuard([&] {
        // This runs as a destructor, where an exception that escapes would end the program. A
        // failure to refresh the total or the button also must not hide the error that may be on
        // its way out.
        try {
            graduate.ComputeCountSum();
            graduate.BtnEnable();
            if (!classesOpen)
                graduate.DataSetClose();
        } catch (...) {
        }
    });
    try {
        // The unit lives inside the try block. When something throws, it is left uncommitted and
        // is already gone when the handler below closes the dataset.
        TUnitOfWork work({this, &graduate, &batches});
        {
            ControlsDisabledScope disabled(classes);
            FlagScope bulk(graduate.BulkOperation);
            // Last to first: after a delete the cursor is on the row before.
            for (classes.last(); !classes.isEmpty(); classes.last()) {
                // The row is copied before its class is deleted, because AppendGraduatedRow reads
                // the current class record.
                AppendGraduatedRow(classes);
                classes.deleteRecord();
            }
        }
        // The caller's closing step runs before the commit, so when it throws, the new rows and
        // the deleted classes are not committed either.
        if (finish)
            finish();
        work.Commit();
    } catch (...) {
        // An error from closing is dropped so that the caller gets the first one, which tells why
        // the graduation failed.
        try {
            DataSetClose();
        } catch (...) {
        }
        throw;
    }
    DataSetClose();
}

void TDataModule_PLANTINVENTORY::AppendGraduatedRow(const dataset::ClientDataSet &classes)
{
    const int plantKey = classes.fieldByName(PlantKeyField())->asInteger();
    const int sourceKey = classes.fieldByName(SourceKeyField())->asInteger();
    // The graduation class carries no source region; it is looked up from the plant's source.
    // Without the source module the text is "", and the row joins the class without a region.
    const QString region = DataModule_PLANTSOURCE ? DataModule_PLANTSOURCE->GetSourceRegion(plantKey, sourceKey) : QString();
    dataset::ClientDataSet &ds = ClientDataSet_PlantInventory;
    ds.append();
    ds.fieldByName(PlantKeyField())->setAsInteger(plantKey);
    ds.fieldByName(SourceKeyField())->setAsInteger(sourceKey);
    // Batch, count and date are copied as raw values, so a NULL stays NULL and is not turned into
    // 0. Reading them as numbers would hide a missing count from the checks at the post.
    ds.fieldByName(BatchKeyField())->setValue(classes.fieldByName(BatchKeyField())->value());
    ds.fieldByName(CountField())->setValue(classes.fieldByName(QStringLiteral("plant_src_det_grd_count"))->value());
    ds.fieldByName(DatePlantField())->setValue(classes.fieldByName(QStringLiteral("plant_src_det_grd_date_plant"))->value());
    ds.fieldByName(LocationField())->setAsString(classes.fieldByName(QStringLiteral("plant_src_det_grd_location"))->asString());
    ds.fieldByName(SizeField())->setAsString(classes.fieldByName(QStringLiteral("plant_src_det_grd_size"))->asString());
    ds.fieldByName(SourceRegionField())->setAsString(region);
    // Grade and age start blank, so new stock falls in the class of its size and region with no
    // grade or age. InventoryPromote can later move it to a class that has them.
    ds.fieldByName(GradeField())->setAsString(QString());
    ds.fieldByName(AgeField())->setAsString(QString());
    ds.post();
}

// Refuses in order: promotion records of the batch, plants still to be given back, then the user's
// answer. The first test also applies to a promotion's own delete, which passes because
// InventoryPromote removes the classes beforehand; the other two are skipped then. Abort leaves by
// exception, so the delete does not go on.
void TDataModule_PLANTINVENTORY::CheckBeforeDelete(dataset::ClientDataSet &dataSet)
{
    const PromotionCheck &promoted = InstalledPromotionCheck();
    if (promoted
        && promoted(dataSet.fieldByName(PlantKeyField())->asInteger(), dataSet.fieldByName(SourceKeyField())->asInteger(),
                    dataSet.fieldByName(BatchKeyField())->asInteger())) {
        Prompt::Information(InventoryStrings::PromoteRecordsExist());
        if (Window())
            Window()->FocusField(CountField());
        core::Abort();
    }
    // The returned plants would belong to no row: they have to reach it
    // first. A promotion returns them itself before it empties the row.
    if (const qint64 pending = PromotionDelete ? 0 : PendingGiveBack(); pending != 0) {
        Prompt::Information(InventoryStrings::GiveBackPending().arg(pending));
        core::Abort();
    }
    if (!PromotionDelete && !Prompt::ConfirmOkCancel(InventoryStrings::DeleteInventory()))
        core::Abort();
}

// ---- promotion

qint64 TDataModule_PLANTINVENTORY::PendingGiveBack() const
{
    const dataset::ClientDataSet &ds = ClientDataSet_PlantInventory;
    // A row being inserted gets its key only at its post, so nothing can be recorded against it
    // yet. Without the module or a current row the answer is 0 too, which callers read as nothing
    // pending.
    if (!DataModule_PLANTINVENTORYSHRINKDELETE || !ds.isActive() || ds.isEmpty() || ds.state() == dataset::dsInsert)
        return 0;
    const auto key = [&ds](const char *field) { return ds.fieldByName(QLatin1String(field))->asInteger(); };
    return DataModule_PLANTINVENTORYSHRINKDELETE->ReApplyCount(key("plant_key"), key("plant_inv_key"),
                                                                key("plant_src_key"), key("plant_src_det_key"));
}

// Needs an open dataset with a current row, which its caller has checked. NULL texts come back as
// "", the form in which the summary stores its classes.
InventoryClass TDataModule_PLANTINVENTORY::CurrentRowClass() const
{
    const dataset::ClientDataSet &ds = ClientDataSet_PlantInventory;
    const auto text = [&ds](const QString &field) { return InventoryClass::Text(ds.fieldByName(field)->value()); };
    return {ds.fieldByName(PlantKeyField())->asInteger(), text(SizeField()), text(SourceRegionField()),
            text(GradeField()), text(AgeField())};
}

void TDataModule_PLANTINVENTORY::InventoryPromote(qint64 classTotal)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("InventoryPromote")));
    TraceLine(InventoryStrings::PromoteTraceLine() + QString::number(classTotal));
    if (!DataModule_PLANTINVENTORYPROMOTE)
        throw core::Exception(QStringLiteral("The promotion module does not exist"));
    TDataModule_PLANTINVENTORYPROMOTE &promote = *DataModule_PLANTINVENTORYPROMOTE;
    dataset::ClientDataSet &classes = promote.ClientDataSet_PlantInventoryPromote;
    dataset::ClientDataSet &ds = ClientDataSet_PlantInventory;
    // Everything that can be tested beforehand is tested here, before a record is touched.
    if (!ds.isActive() || ds.isEmpty() || !classes.isActive() || !DataModule_PLANTINVENTORYSHRINKDELETE)
        throw core::Exception(InventoryStrings::NothingToPromote());
    const qint64 giveBack = PendingGiveBack();
    // Plants to be given back count as available. A row of 40 with 5 pending allows a promotion of
    // 45 but refuses 46.
    if (ds.fieldByName(CountField())->asLargeInt() + giveBack < classTotal)
        throw core::Exception(InventoryStrings::ClassCountTooLarge());
    TDataModule_PLANTINVENTORYSHRINKDELETE &shrinkDelete = *DataModule_PLANTINVENTORYSHRINKDELETE;

    // The promoted class is the summary's current row when the window shows
    // one; the source region of every target row is that class's.
    const dataset::ClientDataSet &summary = ClientDataSet_PlantInventoryMaster;
    const bool withSummary = summary.isActive() && !summary.isEmpty();
    // Copied now because the row may be deleted below, while the summary still needs its class
    // afterwards.
    InventoryClass promoted = CurrentRowClass();
    if (withSummary)
        promoted.sourceRegion = InventoryClass::Text(summary.fieldByName(SourceRegionField())->value());
    // Taken as a list before the class records are deleted; the merge and the summary both work
    // from it later.
    const std::vector<TDataModule_PLANTINVENTORYPROMOTE::PromoteClass> work = promote.ShownClasses();

    dataset::ClientDataSet &clone = ClientDataSet_PlantInventoryClone;
    {
        // The scopes end in reverse order: first the merge cursor is released and closed, then the
        // unit ends, and last the shrinkage dataset closes if it was opened here. The unit thus
        // still finds that dataset open when it has to undo something.
        OpenForWorkScope shrinkDeleteOpen(shrinkDelete);
        TUnitOfWork unit({&promote, this, &shrinkDelete});
        // The merge cursor shares the rows and change log of the dataset, so
        // its posts wait for the unit too.
        Database().HoldApplies(clone);
        auto release = qScopeGuard([&] {
            Database().ReleaseApplies(clone);
            try {
                if (clone.isActive())
                    clone.close();
            } catch (...) {
            }
        });
        {
            ControlsDisabledScope disabled(classes);
            FlagScope bulk(promote.BulkOperation);
            // Last to first: after a delete the cursor is on the row before.
            for (classes.last(); !classes.isEmpty(); classes.last())
                classes.deleteRecord();
        }
        // The give-back is posted before the promotion is taken off, so the count does not pass
        // below zero. With 40 in the row, 5 pending and 45 promoted, the row goes to 45 and is
        // then deleted; subtracting first would give -5, which CheckRowRules refuses.
        if (giveBack != 0) {
            ds.edit();
            ds.fieldByName(CountField())->setAsLargeInt(ds.fieldByName(CountField())->asLargeInt() + giveBack);
            ds.post();
            shrinkDelete.CalibrateInventoryDeleted();
        }
        if (ds.fieldByName(CountField())->asLargeInt() == classTotal) {
            // No plants left: the row goes without a question (its batch has
            // no classes any more).
            FlagScope deleting(PromotionDelete);
            ds.deleteRecord();
        } else {
            ds.edit();
            ds.fieldByName(CountField())->setAsLargeInt(ds.fieldByName(CountField())->asLargeInt() - classTotal);
            ds.post();
        }
        // The merge comes after the row was reduced or deleted, because a target may match that
        // very row. It then adds to the reduced count, or makes a new row when the old one is
        // gone.
        ProcessPromoteClone(work, promoted.sourceRegion);
        clone.close();
        unit.Commit();
    }

    // Only now that the store took everything does the summary follow.
    if (withSummary)
        PromoteSummary(promoted, classTotal - giveBack, work, promoted.sourceRegion);
    // Merged and new rows of the shown class appear.
    DataSetOpen(m_mode);
    if (withSummary)
        ClientDataSet_PlantInventoryMasterAfterScroll(ClientDataSet_PlantInventoryMaster);
    ExpandDetailAfterMasterPost();
}

void TDataModule_PLANTINVENTORY::ProcessPromoteClone(
    const std::vector<TDataModule_PLANTINVENTORYPROMOTE::PromoteClass> &work, const QString &sourceRegion)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("ProcessPromoteClone")));
    dataset::ClientDataSet &clone = ClientDataSet_PlantInventoryClone;
    // Every row of every plant as the store holds it after the classes went
    // and the promoted row was reduced.
    clone.cloneCursor(ClientDataSet_PlantInventory, true);
    clone.addIndex(PromotionIndexName(), QStringList{PlantKeyField(), SourceKeyField(), BatchKeyField(),
                                                     DatePlantField(), LocationField(), SizeField(),
                                                     SourceRegionField(), GradeField(), AgeField()}
                                             .join(QLatin1Char(';')));
    clone.setIndexName(PromotionIndexName());
    // Column positions are looked up once, since the loop below reads up to nine values of a row
    // for each target.
    const auto column = [&clone](const QString &field) { return clone.fieldByName(field)->index(); };
    const int plant = column(PlantKeyField());
    const int source = column(SourceKeyField());
    const int batch = column(BatchKeyField());
    const int planted = column(DatePlantField());
    const int location = column(LocationField());
    const int size = column(SizeField());
    const int region = column(SourceRegionField());
    const int grade = column(GradeField());
    const int age = column(AgeField());
    const auto text = [&clone](int row, int field) { return InventoryClass::Text(clone.viewValue(row, field)); };

    // The view is counted afresh in the search, so a row appended for one target can be found by
    // the next. Two equal targets of 10 and 15 end as one row of 25, not two.
    for (auto it = work.rbegin(); it != work.rend(); ++it) {
        const TDataModule_PLANTINVENTORYPROMOTE::PromoteClass &target = *it;
        // Exact texts, NULL as "": a row stored before texts were kept ""
        // is still the same row.
        int found = -1;
        // Stops at the first match; should the store hold several equal rows, the first in index
        // order takes the whole count. Rows without a planting date match a target without one.
        for (int row = 0; row < clone.viewRowCount() && found < 0; ++row) {
            if (clone.viewValue(row, plant).toInt() == target.plantKey
                && clone.viewValue(row, source).toInt() == target.sourceKey
                && clone.viewValue(row, batch).toInt() == target.batchKey
                && clone.viewValue(row, planted).toDate() == target.datePlanted
                && text(row, location) == target.location && text(row, size) == target.size
                && text(row, region) == sourceRegion && text(row, grade) == target.grade
                && text(row, age) == target.age)
                found = row;
        }
        if (found >= 0) {
            TraceLine(InventoryStrings::SummaryFound());
            clone.moveToViewRow(found);
            clone.edit();
            // Just the count changes. None of the index fields is touched, so the row keeps its
            // place in the view.
            clone.fieldByName(CountField())->setAsLargeInt(clone.fieldByName(CountField())->asLargeInt()
                                                           + target.count);
        } else {
            TraceLine(InventoryStrings::SummaryNotFound());
            clone.append();
            clone.fieldByName(PlantKeyField())->setAsInteger(target.plantKey);
            clone.fieldByName(SourceKeyField())->setAsInteger(target.sourceKey);
            clone.fieldByName(BatchKeyField())->setAsInteger(target.batchKey);
            clone.fieldByName(DatePlantField())->setValue(target.datePlanted);
            clone.fieldByName(LocationField())->setAsString(target.location);
            clone.fieldByName(SizeField())->setAsString(target.size);
            clone.fieldByName(SourceRegionField())->setAsString(sourceRegion);
            clone.fieldByName(GradeField())->setAsString(target.grade);
            clone.fieldByName(AgeField())->setAsString(target.age);
            clone.fieldByName(CountField())->setAsLargeInt(target.count);
        }
        // A new row takes its key and times; applied with the unit.
        clone.post();
    }
}

// Adds a count, which may be negative, to a class, making its row when there is none. A class that
// falls to 0 keeps its row until the next fill. The summary's cursor is left on the changed row,
// so a caller that cares has to put it back.
void TDataModule_PLANTINVENTORY::AddToSummary(const InventoryClass &itemClass, qint64 count)
{
    dataset::ClientDataSet &m = ClientDataSet_PlantInventoryMaster;
    // Found by class, whatever order the window sorts the summary in.
    const QVariantList key{itemClass.plantKey, itemClass.size, itemClass.sourceRegion, itemClass.grade, itemClass.age};
    if (m.locate(ClassKeyFields(), key)) {
        const qint64 before = m.fieldByName(CountField())->asLargeInt();
        TraceLine(InventoryStrings::MergeCountLine() + QString::number(before));
        m.edit();
        m.fieldByName(CountField())->setAsLargeInt(before + count);
    } else {
        TraceLine(InventoryStrings::MergeCountLine() + QString::number(0));
        m.append();
        m.fieldByName(PlantKeyField())->setAsInteger(itemClass.plantKey);
        m.fieldByName(SizeField())->setAsString(itemClass.size);
        m.fieldByName(SourceRegionField())->setAsString(itemClass.sourceRegion);
        m.fieldByName(GradeField())->setAsString(itemClass.grade);
        m.fieldByName(AgeField())->setAsString(itemClass.age);
        m.fieldByName(CountField())->setAsLargeInt(count);
    }
    m.post();
    TraceLine(InventoryStrings::MergeCountLine() + m.fieldByName(CountField())->asString());
}

void TDataModule_PLANTINVENTORY::PromoteSummary(
    const InventoryClass &promoted, qint64 classTotal,
    const std::vector<TDataModule_PLANTINVENTORYPROMOTE::PromoteClass> &work, const QString &sourceRegion)
{
    dataset::ClientDataSet &m = ClientDataSet_PlantInventoryMaster;
    // Each AddToSummary moves the cursor, so the place is kept and restored at the end. The
    // reopened detail takes its filter from the current row and would otherwise show the class of
    // the last target.
    const dataset::Bookmark back = m.getBookmark();
    ControlsDisabledScope disabled(m);
    // Taking 30 from a class of 100 and adding targets of 10 and 20 gives 70, 10 and 20: the sum
    // stays 100. A target in the promoted class simply adds back to it.
    AddToSummary(promoted, -classTotal);
    for (auto it = work.rbegin(); it != work.rend(); ++it)
        AddToSummary({it->plantKey, it->size, sourceRegion, it->grade, it->age}, it->count);
    m.gotoBookmark(back);
}

// ---- shrinkage

void TDataModule_PLANTINVENTORY::AddToCurrentRow(qint64 count)
{
    dataset::ClientDataSet &ds = ClientDataSet_PlantInventory;
    if (!ds.isActive() || ds.isEmpty())
        throw core::Exception(InventoryStrings::NothingToPromote());
    // The row is posted before the summary is touched. Shrinking a row of 8 by 10 would give -2,
    // so the post throws and the summary keeps its total.
    ds.edit();
    ds.fieldByName(CountField())->setAsLargeInt(ds.fieldByName(CountField())->asLargeInt() + count);
    ds.post();
    dataset::ClientDataSet &m = ClientDataSet_PlantInventoryMaster;
    // Changes the summary's current row without searching for the class. This fits as long as the
    // dataset follows the summary, as in class mode, where the detail row belongs to the current
    // class.
    if (m.isActive() && !m.isEmpty()) {
        m.edit();
        m.fieldByName(CountField())->setAsLargeInt(m.fieldByName(CountField())->asLargeInt() + count);
        m.post();
    }
}

// Takes the number of plants lost as a positive count and turns the sign here; a negative argument
// would add plants.
void TDataModule_PLANTINVENTORY::InventoryShrink(qint64 count)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("InventoryShrink")));
    TraceLine(InventoryStrings::ShrinkTraceLine() + QString::number(count));
    AddToCurrentRow(-count);
}

void TDataModule_PLANTINVENTORY::InventoryReApply(qint64 count)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("InventoryReApply")));
    TraceLine(InventoryStrings::ReApplyTraceLine() + QString::number(count));
    // Row and summary are raised before the detail is expanded, so it opens on the new count. The
    // records of the shrinkage module are not changed here.
    AddToCurrentRow(count);
    ExpandDetailAfterMasterPost();
}
