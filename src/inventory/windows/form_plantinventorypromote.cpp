/*
 * Lets the user enter the classes that plants are promoted into and then takes their total from
 * the current inventory row. The inventory window opens it through the registered Execute, which
 * builds the window and runs it modally. Rows, footer and button states belong to the promotion
 * module, while the move itself is done by the inventory module. Both modules are reached through
 * global pointers that are checked once, during construction, and must stay alive as long as the
 * window does. A successful Apply closes the window; a refused or cancelled one leaves it open
 * with the rows as entered.
 */
#include "inventory/windows/form_plantinventorypromote.h"

#include "global/applicationglobal.h"
#include "data/prompt.h"
#include "data/traceline.h"
#include "diagnostics/traceroutine.h"
#include "inventory/datamodule_plantinventory.h"
#include "inventory/datamodule_plantinventorypromote.h"
#include "inventory/inventorystrings.h"
#include "inventory/windows/form_plantinventory.h"
#include "inventory/windows/frame_plantinventorycommonstatus.h"
#include "platform/core/exception.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbgridpicklistdelegate.h"
#include "platform/widgets/dbsearchedit.h"

#include <QLineEdit>
#include <QPushButton>

TForm_PlantInventoryPromote *Form_PlantInventoryPromote = nullptr;

namespace {

constexpr int HelpContextPromote = 1090;

// The field names come from these functions so that the declaration, the search box look-ups and
// the column lists all use the same spelling.
QString CountField() { return QStringLiteral("plant_inv_pro_count"); }
QString SizeField() { return QStringLiteral("plant_inv_pro_size"); }
QString GradeField() { return QStringLiteral("plant_inv_pro_grade"); }
QString AgeField() { return QStringLiteral("plant_inv_pro_age"); }
QString DatePlantField() { return QStringLiteral("plant_inv_pro_date_plant"); }
QString LocationField() { return QStringLiteral("plant_inv_pro_location"); }

EntityFormDeclaration PromoteDeclaration()
{
    EntityFormDeclaration d;
    d.name = InventoryStrings::FormPromoteName();
    d.caption = InventoryStrings::PromoteWindowCaption();
    d.screenCode = ApplicationGlobal::ScreenCodePromote;
    d.helpContext = HelpContextPromote;
    d.gridName = QStringLiteral("wwDBGrid_Promote");
    d.listCaption = InventoryStrings::BoxClass();
    d.sortColumnInCapitals = true;
    // Must be in capitals to agree with the flag above, so the first sort column is
    // PLANT_INV_PRO_COUNT.
    d.initialSortColumn = CountField().toUpper();
    d.gridFields = {CountField(), SizeField(), GradeField(), AgeField(), DatePlantField(), LocationField()};
    d.searchColumns = {
        {CountField(), QStringLiteral("wwIncrementalSearch_Count"), InventoryStrings::PromoteCountHint()},
        {SizeField(), QStringLiteral("wwIncrementalSearch_Size"), InventoryStrings::PromoteSizeHint()},
        {GradeField(), QStringLiteral("wwIncrementalSearch_Grade"), InventoryStrings::PromoteGradeHint()},
        {AgeField(), QStringLiteral("wwIncrementalSearch_Age"), InventoryStrings::PromoteAgeHint()},
        {DatePlantField(), QStringLiteral("wwIncrementalSearch_DatePlant"), InventoryStrings::PromoteDatePlantHint()},
        {LocationField(), QStringLiteral("wwIncrementalSearch_Location"), InventoryStrings::PromoteLocationHint()}};
    // After a navigator click the count is next to fill in.
    d.firstEditField = CountField();
    // Left empty because the shared base constructor adds the two pop-up items itself.
    d.popupItems = {};
    return d;
}

// Evaluated as an argument of the base constructor, so a missing module throws before any part of
// the window is built. The inventory module is checked too, although only the other one is
// returned, because Apply later uses it without a test.
TDataModule_PLANTINVENTORYPROMOTE &RequiredPromote()
{
    if (!DataModule_PLANTINVENTORYPROMOTE || !DataModule_PLANTINVENTORY)
        throw core::Exception(QStringLiteral("The promotion and inventory modules do not exist"));
    return *DataModule_PLANTINVENTORYPROMOTE;
}

} // namespace

// FormCreate() is called here and not in a base constructor, because virtual calls reach this
// class's overrides only once its own constructor body is running. The title handler is set before
// it, and the search boxes are looked up by field name after it.
TForm_PlantInventoryPromote::TForm_PlantInventoryPromote(QWidget *owner, const QString &plantName)
    : TForm_PlantInventoryApply(RequiredPromote(), PromoteDeclaration(), plantName,
                                InventoryStrings::PromoteApplyHint(), owner)
{
    wwDBGrid->onTitleButtonClick = [this](dataset::Field &field) { wwDBGrid_PromoteTitleButtonClick(field); };
    FormCreate();
    wwIncrementalSearch_Count = SearchBox(CountField());
    wwIncrementalSearch_Size = SearchBox(SizeField());
    wwIncrementalSearch_Grade = SearchBox(GradeField());
    wwIncrementalSearch_Age = SearchBox(AgeField());
    wwIncrementalSearch_DatePlant = SearchBox(DatePlantField());
    wwIncrementalSearch_Location = SearchBox(LocationField());
}

TForm_PlantInventoryPromote::~TForm_PlantInventoryPromote() = default;

std::unique_ptr<TForm_PlantInventoryPromote> TForm_PlantInventoryPromote::CreateWithExtraParms(QWidget *owner,
                                                                                               const QString &plantName)
{
    return std::make_unique<TForm_PlantInventoryPromote>(owner, plantName);
}

void TForm_PlantInventoryPromote::Execute(QWidget *owner, const QString &plantName)
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantInventoryPromote.Execute"));
    // The unique_ptr releases the window when the modal run ends, also when that run throws.
    auto window = CreateWithExtraParms(owner, plantName);
    ExecWithInstance(*window, Form_PlantInventoryPromote);
}

void TForm_PlantInventoryPromote::RegisterWithInventoryWindow()
{
    TForm_PlantInventory::RegisterPromoteOpener(&TForm_PlantInventoryPromote::Execute);
}

// Creates the two drop-down lists that DataSourceAssignment later attaches to columns, so it has
// to run before that method.
void TForm_PlantInventoryPromote::OpenDataSets()
{
    TEntityForm::OpenDataSets();
    wwDBComboBox_ProductLocation =
        NewPickList(QStringLiteral("wwDBComboBox_ProductLocation"), InventoryStrings::ProductLocationSection());
    wwDBComboBox_ProductContainer =
        NewPickList(QStringLiteral("wwDBComboBox_ProductContainer"), InventoryStrings::ProductSizeSection());
}

void TForm_PlantInventoryPromote::DataSourceAssignment()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantInventoryPromote.DataSourceAssignment"));
    TEntityForm::DataSourceAssignment();
    // Location offers the product location list and size the product container list; both pointers
    // were set in OpenDataSets.
    wwDBGrid->setColumnDelegate(LocationField(), wwDBComboBox_ProductLocation);
    wwDBGrid->setColumnDelegate(SizeField(), wwDBComboBox_ProductContainer);
    // The mask is set only when the count column really has a search box.
    if (widgets::DBSearchEdit *count = SearchBox(CountField()))
        count->setPictureMask(ApplicationGlobal::MaskInteger9);
}

// Does not call the base version. The module applies its common settings first, then the footer
// total is brought up to date, and the focus goes to the grid last.
void TForm_PlantInventoryPromote::FormActivate()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantInventoryPromote.FormActivate"));
    TDataModule_PLANTINVENTORYPROMOTE &promote = *DataModule_PLANTINVENTORYPROMOTE;
    // The status bar's main panel stays as it is.
    promote.SetCommonSettings(promote.ClientDataSet_PlantInventoryPromote);
    promote.UpdateGridFooter();
    promote.GridSetFocus();
}

// Button states are decided by the promotion module, which knows the rows; the window only passes
// the request on.
void TForm_PlantInventoryPromote::FormButtonEvaluation()
{
    DataModule_PLANTINVENTORYPROMOTE->BtnEnable();
}

void TForm_PlantInventoryPromote::wwDBGrid_PromoteTitleButtonClick(dataset::Field &field)
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantInventoryPromote.wwDBGrid_PromoteTitleButtonClick"));
    TraceLine(InventoryStrings::ClickedFieldLine() + field.fieldName());
    wwDBGridTitleButtonClick(field);
}

// Checks the class total against what the row can give, asks for confirmation and lets the
// inventory module do the move. Each early return leaves the window open and the entered rows
// untouched by this method.
void TForm_PlantInventoryPromote::BitBtn_ApplyClick()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantInventoryPromote.BitBtn_ApplyClick"));
    // Read once, so the check, the question and the promotion all work with the same number.
    const qint64 classTotal = DataModule_PLANTINVENTORYPROMOTE->GetAggregateCountValue();
    bool whole = false;
    // The count is taken from the text on display. Text that is empty or not a plain whole number,
    // such as "1,200", fails to convert and counts as 0, so only plants waiting to be returned
    // could then cover the total.
    qint64 current = TFrame_PlantInventoryCommonStatus1->wwDBEdit_Count->text().trimmed().toLongLong(&whole);
    if (!whole)
        current = 0;
    // Plants waiting to be returned to the row are returned by the
    // promotion first, so they may be promoted too.
    const qint64 giveBack = DataModule_PLANTINVENTORY->PendingGiveBack();
    // With 100 in the row and 20 to be returned, a total of 120 passes, since 120 < 120 is false,
    // while 121 is turned down.
    if (current + giveBack < classTotal) {
        Prompt::Warning(InventoryStrings::ClassCountTooLarge());
        return;
    }
    // The longer question names the returned plants as a separate figure, so the user can see why
    // the total may exceed the row's count.
    const QString question = giveBack == 0
        ? InventoryStrings::PromoteQuestion().arg(current).arg(classTotal)
        : InventoryStrings::PromoteQuestionWithGiveBack().arg(current).arg(giveBack).arg(classTotal);
    if (!Prompt::ConfirmOkCancel(question))
        return;
    try {
        // An EAbort ends the attempt without a message; other core exceptions refresh the status
        // frame and show their reason.
        DataModule_PLANTINVENTORY->InventoryPromote(classTotal);
    } catch (const core::EAbort &) {
        return;
    } catch (const core::Exception &error) {
        // Nothing moved: the window stays open on the classes.
        ShowApplyRefused(InventoryStrings::NotPromoted().arg(error.message()));
        return;
    }
    // Reached only when the promotion went through without an exception.
    close();
}
