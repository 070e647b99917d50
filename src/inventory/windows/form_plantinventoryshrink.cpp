/*
 * Runs the modal window in which the shrink adjustments of one inventory row are edited and then
 * applied to its count. The constructor hands a declaration of grid, search box and captions to
 * the base class, which builds the window from it, and hooks its own title click and cell colour
 * handlers into the grid. Apply takes its figures from the two shrinkage modules, refuses or asks,
 * and closes only once the work has gone through. RegisterWithInventoryWindow has to run first: it
 * supplies both the opener and the pending count that the status frame displays.
 */
#include "inventory/windows/form_plantinventoryshrink.h"

#include "global/applicationglobal.h"
#include "data/prompt.h"
#include "data/traceline.h"
#include "diagnostics/traceroutine.h"
#include "inventory/datamodule_plantinventory.h"
#include "inventory/datamodule_plantinventoryshrink.h"
#include "inventory/datamodule_plantinventoryshrinkdelete.h"
#include "inventory/inventorystrings.h"
#include "inventory/windows/form_plantinventory.h"
#include "inventory/windows/frame_plantinventorycommonstatus.h"
#include "platform/core/exception.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/field.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbgridmodel.h"

#include <QApplication>

TForm_PlantInventoryShrink *Form_PlantInventoryShrink = nullptr;

namespace {

QString DateField() { return QStringLiteral("plant_inv_shrnk_date"); }
QString ReasonField() { return QStringLiteral("plant_inv_shrnk_reason"); }
QString CountField() { return QStringLiteral("plant_inv_shrnk_count"); }
QString PriceField() { return QStringLiteral("plant_inv_shrnk_price"); }
QString AmountField() { return QStringLiteral("plant_inv_shrnk_calc_extend"); }
QString AppliedField() { return QStringLiteral("plant_inv_shrnk_calc_finalized"); }
QString FinalizedField() { return QStringLiteral("plant_inv_shrnk_finalized"); }

const QColor MoneyGreen(0xC0, 0xDC, 0xC0);

EntityFormDeclaration ShrinkDeclaration()
{
    EntityFormDeclaration d;
    d.name = InventoryStrings::FormShrinkName();
    d.caption = InventoryStrings::ShrinkWindowCaption();
    d.screenCode = ApplicationGlobal::ScreenCodeShrink;
    // The window has no help context of its own.
    d.helpContext = 0;
    d.gridName = QStringLiteral("wwDBGrid_Shrink");
    d.listCaption = InventoryStrings::BoxClass();
    d.sortColumnInCapitals = true;
    // Given in upper case to agree with sortColumnInCapitals above.
    d.initialSortColumn = ReasonField().toUpper();
    d.gridFields = {DateField(), ReasonField(), CountField(), PriceField(), AmountField(), AppliedField()};
    d.searchColumns = {
        {ReasonField(), QStringLiteral("wwIncrementalSearch_Reason"), InventoryStrings::ReasonSearchHint()}};
    // After a navigator click the date is next to fill in.
    d.firstEditField = DateField();
    d.popupItems = {};
    return d;
}

// Evaluated as an argument of the base constructor, so a missing module throws before any part of
// the window exists. All three pointers are tested here because the constructor and the handlers
// below dereference the shrinkage modules without testing them again.
TDataModule_PLANTINVENTORYSHRINK &RequiredShrink()
{
    if (!DataModule_PLANTINVENTORYSHRINK || !DataModule_PLANTINVENTORYSHRINKDELETE || !DataModule_PLANTINVENTORY)
        throw core::Exception(QStringLiteral("The shrinkage and inventory modules do not exist"));
    return *DataModule_PLANTINVENTORYSHRINK;
}

} // namespace

TForm_PlantInventoryShrink::TForm_PlantInventoryShrink(QWidget *owner, const QString &plantName)
    : TForm_PlantInventoryApply(RequiredShrink(), ShrinkDeclaration(), plantName,
                                InventoryStrings::ShrinkApplyHint(), owner)
{
    // The title click goes through this class first, which filters out the one column that cannot
    // be sorted before the base class sees it.
    wwDBGrid->onTitleButtonClick = [this](dataset::Field &field) { wwDBGrid_ShrinkTitleButtonClick(field); };
    wwDBGrid->gridModel()->onCalcCellColors = [this](int row, const dataset::Field &field, QColor &fg, QColor &bg) {
        wwDBGrid_ShrinkCalcCellColors(row, field, fg, bg);
    };
    // The counts to give back are shown in the status frame and used by
    // Apply.
    AddDetailModule(*DataModule_PLANTINVENTORYSHRINKDELETE);
    FormCreate();
    // Looked up by its field only after FormCreate has run; the name must be one of the
    // declaration's searchColumns.
    wwIncrementalSearch_Reason = SearchBox(ReasonField());
}

TForm_PlantInventoryShrink::~TForm_PlantInventoryShrink() = default;

std::unique_ptr<TForm_PlantInventoryShrink> TForm_PlantInventoryShrink::CreateWithExtraParms(QWidget *owner,
                                                                                             const QString &plantName)
{
    return std::make_unique<TForm_PlantInventoryShrink>(owner, plantName);
}

void TForm_PlantInventoryShrink::Execute(QWidget *owner, const QString &plantName)
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantInventoryShrink.Execute"));
    auto window = CreateWithExtraParms(owner, plantName);
    ExecWithInstance(*window, Form_PlantInventoryShrink);
}

void TForm_PlantInventoryShrink::RegisterWithInventoryWindow()
{
    TForm_PlantInventory::RegisterShrinkOpener(&TForm_PlantInventoryShrink::Execute);
    // The module pointer is read at every call, not captured, so this may be registered before the
    // module is created, and a call made without the module answers 0.
    TFrame_PlantInventoryCommonStatus::SetReApplyCount([](int plant, int row, int source, int batch) {
        return DataModule_PLANTINVENTORYSHRINKDELETE
            ? int(DataModule_PLANTINVENTORYSHRINKDELETE->ReApplyCount(plant, row, source, batch)) : 0;
    });
}

void TForm_PlantInventoryShrink::FormActivate()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantInventoryShrink.FormActivate"));
    TDataModule_PLANTINVENTORYSHRINK &shrink = *DataModule_PLANTINVENTORYSHRINK;
    // The status bar's main panel stays as it is.
    shrink.SetCommonSettings(shrink.ClientDataSet_PlantInventoryShrink);
    shrink.UpdateGridFooter();
    shrink.GridSetFocus();
}

void TForm_PlantInventoryShrink::FormButtonEvaluation()
{
    // Whatever makes the base class evaluate its buttons also brings the footer sums up to date
    // with the edited rows.
    DataModule_PLANTINVENTORYSHRINK->UpdateGridFooter();
}

void TForm_PlantInventoryShrink::wwDBGrid_ShrinkTitleButtonClick(dataset::Field &field)
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantInventoryShrink.wwDBGrid_ShrinkTitleButtonClick"));
    TraceLine(InventoryStrings::ClickedFieldLine() + field.fieldName());
    // The applied count is calculated for display: no index can sort it.
    if (field.fieldName().compare(AppliedField(), Qt::CaseInsensitive) == 0)
        return;
    wwDBGridTitleButtonClick(field);
}

void TForm_PlantInventoryShrink::wwDBGrid_ShrinkCalcCellColors(int row, const dataset::Field &field, QColor &,
                                                               QColor &background)
{
    const dataset::ClientDataSet &ds = DataModule_PLANTINVENTORYSHRINK->ClientDataSet_PlantInventoryShrink;
    // The grid can ask for colours while the data set is closed or for a row outside the view; the
    // colours passed in then stay unchanged.
    if (!ds.isActive() || row < 0 || row >= ds.viewRowCount())
        return;
    if (field.fieldName().compare(AppliedField(), Qt::CaseInsensitive) == 0) {
        // Read-only look, except where the current cell is highlighted.
        if (row != ds.viewRow())
            background = QApplication::palette().color(QPalette::Button);
        return;
    }
    // Compares the stored finalized count, not the calculated display column. With 5 of 5 applied
    // the row turns green, with 3 of 5 it does not, and a row with 0 of 0 stays plain because of
    // the test for more than zero. Values are read by view row, so the current record does not
    // move.
    const qint64 applied = ds.viewValue(row, ds.fieldByName(FinalizedField())->index()).toLongLong();
    const qint64 count = ds.viewValue(row, ds.fieldByName(CountField())->index()).toLongLong();
    if (applied > 0 && applied == count)
        background = MoneyGreen;
}

void TForm_PlantInventoryShrink::BitBtn_ApplyClick()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantInventoryShrink.BitBtn_ApplyClick"));
    TDataModule_PLANTINVENTORYSHRINK &shrink = *DataModule_PLANTINVENTORYSHRINK;
    const qint64 shrinkage = shrink.GetAggregateDirtyCountValue();
    const qint64 reApply = DataModule_PLANTINVENTORYSHRINKDELETE->GetReApplyCountValue();
    const qint64 remaining = shrink.RemainingAfterApply();
    // Worked back from the result, so the four figures in the message always add up: with 90
    // remaining, 5 to give back and 15 of shrinkage, the current count is 90 - 5 + 15 = 100.
    const qint64 current = remaining - reApply + shrinkage;
    // Each arg call fills the lowest numbered placeholder left, so the order here is the order of
    // the text: current, given back, shrinkage, remaining.
    const QString detail = InventoryStrings::ShrinkDetail().arg(current).arg(reApply).arg(shrinkage).arg(remaining);
    // Exactly zero is allowed: a row may shrink away completely. This is tested before the
    // question, so the user is never asked to confirm what would be refused.
    if (remaining < 0) {
        Prompt::Warning(InventoryStrings::ShrinkBelowZero() + detail);
        return;
    }
    if (!Prompt::ConfirmOkCancel(InventoryStrings::ShrinkQuestion() + detail))
        return;
    try {
        shrink.ApplyToInventory();
    } catch (const core::EAbort &) {
        // An abort ends the attempt without a message and leaves the window open.
        return;
    } catch (const core::Exception &error) {
        // Nothing applied: the window stays open on the adjustments.
        ShowApplyRefused(InventoryStrings::NotShrunk().arg(error.message()));
        return;
    }
    // Reached only after a successful apply; each refusal or failure above returns earlier and
    // keeps the entries on screen.
    close();
}
