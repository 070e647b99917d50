/*
 * Runs the modal window that turns one propagation batch into inventory classes. Execute builds
 * the window, copies the current batch into read-only boxes once, then shows it. The constructor
 * builds the controls first and then calls FormCreate, with the overrides below adding the
 * drop-downs, column delegates and layout. The user enters classes in the grid, whose data set
 * belongs to the graduation module; the module's footer total and Apply state come back through
 * ShowClassTotal and EnableApply. Apply weighs the class total against the grow count in the
 * header, asks for confirmation, and closes the window only when the inventory module's graduation
 * returns without an exception.
 */
#include "propagation/windows/form_plantsourcedetailgraduate.h"

#include "global/applicationglobal.h"
#include "data/datamodule_applicationfields.h"
#include "data/datastrings.h"
#include "data/prompt.h"
#include "data/tableregistry.h"
#include "data/traceline.h"
#include "data/windows/classbox.h"
#include "data/windows/entitylayout.h"
#include "diagnostics/traceroutine.h"
#include "inventory/datamodule_plantinventory.h"
#include "platform/core/exception.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/field.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbgridfooter.h"
#include "platform/widgets/dbgridpicklistdelegate.h"
#include "platform/widgets/dbnavigator.h"
#include "platform/widgets/dbsearchbar.h"
#include "platform/widgets/dbsearchedit.h"
#include "plants/datamodule_plant.h"
#include "propagation/datamodule_plantsource.h"
#include "propagation/datamodule_plantsourcedetailgraduate.h"
#include "propagation/propagationstrings.h"
#include "propagation/windows/form_plantsource.h"
#include "ui/windows/altergrid.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <memory>

// Handed to ExecWithInstance by Execute, which ties it to the window for the modal run; it is null
// until then, so test it before use.
TForm_PlantSourceDetailGraduate *Form_PlantSourceDetailGraduate = nullptr;

namespace {

using EntityLayout::BoxMargin;
using EntityLayout::BoxTitle;
constexpr int HelpContextGraduate = 1070;
constexpr int WindowWidth = 790;
constexpr int MinimumHeight = 590;
// Taken from the minimum window height, so the class box is first laid out for the smallest window
// the user can have.
constexpr int ClientHeight = EntityLayout::ClientHeight(MinimumHeight);
// Must hold both rows of AddBatchBox: the second row's boxes end at BoxTitle + 2 + 44 + 38, that
// is BoxTitle + 84. A third row would end at BoxTitle + 128 and needs a larger value here.
constexpr int BatchHeight = 108;
constexpr int EditHeight = 22;    // a header box
constexpr int LabelHeight = 16;

// The field names are spelled once here because the grid columns, search boxes, drop-down
// delegates and footer must all use the same text to refer to the same column.
QString CountField() { return QStringLiteral("plant_src_det_grd_count"); }
QString SizeField() { return QStringLiteral("plant_src_det_grd_size"); }
QString DatePlantField() { return QStringLiteral("plant_src_det_grd_date_plant"); }
QString LocationField() { return QStringLiteral("plant_src_det_grd_location"); }
QString DateReadyField() { return QStringLiteral("plant_src_det_grd_date_ready"); }

// Describes the list to the base form, which receives it in the constructor's initializer list. It
// must therefore depend on nothing in the window itself, as no member of this class exists yet at
// that point.
EntityFormDeclaration GraduateDeclaration()
{
    EntityFormDeclaration d;
    d.name = PropagationStrings::FormGraduateName();
    d.caption = PropagationStrings::GraduateCaption();
    d.screenCode = ApplicationGlobal::ScreenCodeGraduate;
    d.helpContext = HelpContextGraduate;
    d.gridName = QStringLiteral("wwDBGrid_Graduate");
    d.listCaption = PropagationStrings::BoxClass();
    d.sortColumnInCapitals = true;
    // Upper-cased to agree with sortColumnInCapitals above; change the two together.
    d.initialSortColumn = CountField().toUpper();
    d.gridFields = {CountField(), SizeField(), DatePlantField(), LocationField(), DateReadyField()};
    d.searchColumns = {
        {CountField(), QStringLiteral("wwIncrementalSearch_Count"), PropagationStrings::CountSearchHint()},
        {SizeField(), QStringLiteral("wwIncrementalSearch_Container"), PropagationStrings::ContainerSearchHint()},
        {DatePlantField(), QStringLiteral("wwIncrementalSearch_DatePlant"), PropagationStrings::DatePlantSearchHint()},
        {LocationField(), QStringLiteral("wwIncrementalSearch_Location"), PropagationStrings::LocationSearchHint()},
        {DateReadyField(), QStringLiteral("wwIncrementalSearch_DateReady"), PropagationStrings::DateReadySearchHint()}};
    // After a navigator click the count is next to fill in.
    d.firstEditField = CountField();
    // The pop-up menu's items do nothing here; the window adds them itself.
    d.popupItems = {};
    return d;
}

// Evaluated as an argument of the base constructor, so a missing module stops creation before any
// part of the window exists. The handlers below dereference both module pointers without testing
// them and rely on this check.
TDataModule_PLANTSOURCEDETAILGRADUATE &RequiredGraduate()
{
    // The inventory module is needed only by Apply, but it is demanded here so that the user
    // cannot enter classes and find out at the end that they have nowhere to go.
    if (!DataModule_PLANTSOURCEDETAILGRADUATE || !DataModule_PLANTINVENTORY)
        throw core::Exception(QStringLiteral("The graduation and inventory modules do not exist"));
    return *DataModule_PLANTSOURCEDETAILGRADUATE;
}

// The stored value as text. A closed or empty data set gives an empty string, so the header shows
// a blank box where reading the field would have no current record.
QString FieldText(const dataset::ClientDataSet &dataSet, const QString &field)
{
    return dataSet.isActive() && !dataSet.isEmpty() ? dataSet.fieldByName(field)->asString() : QString();
}

// A date as the grids show it, in the program's short date format.
QString DateText(const dataset::ClientDataSet &dataSet, const QString &field)
{
    return dataSet.isActive() && !dataSet.isEmpty() ? dataSet.fieldByName(field)->displayText() : QString();
}

} // namespace

// The order matters: BuildControls creates the footer and renames the list box before FormCreate
// runs. FormCreate is called from this body because virtual calls made while the base constructor
// runs would not reach the overrides of this class.
TForm_PlantSourceDetailGraduate::TForm_PlantSourceDetailGraduate(QWidget *owner)
    : TEntityForm(RequiredGraduate(), GraduateDeclaration(), owner)
{
    // Minimum and maximum width are both 790, so only the height can change, from 590 upwards,
    // even when the window is maximized.
    setMinimumSize(WindowWidth, MinimumHeight);
    setMaximumWidth(WindowWidth);
    resize(WindowWidth, MinimumHeight);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    BuildControls();
    FormCreate();
    // Looked up only after FormCreate, by field name; these pointers stay null until then, which
    // is why DataSourceAssignment calls SearchBox itself.
    wwIncrementalSearch_Count = SearchBox(CountField());
    wwIncrementalSearch_Container = SearchBox(SizeField());
    wwIncrementalSearch_DatePlant = SearchBox(DatePlantField());
    wwIncrementalSearch_Location = SearchBox(LocationField());
    wwIncrementalSearch_DateReady = SearchBox(DateReadyField());
}

TForm_PlantSourceDetailGraduate::~TForm_PlantSourceDetailGraduate() = default;

void TForm_PlantSourceDetailGraduate::Execute(QWidget *owner)
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantSourceDetailGraduate.Execute"));
    // The unique_ptr deletes the window on return or on an exception. Without it the window would
    // live on as a child of `owner` until that was destroyed.
    auto window = std::make_unique<TForm_PlantSourceDetailGraduate>(owner);
    window->PopulateBatchHeader();
    ExecWithInstance(*window, Form_PlantSourceDetailGraduate);
}

// Copies texts once and binds nothing, so later changes to the batch do not show until this is
// called again. The batch and source tables must already stand on the wanted records.
// BitBtn_ApplyClick reads the grow count back from its box here, so that box must hold the plain
// stored number.
void TForm_PlantSourceDetailGraduate::PopulateBatchHeader()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantSourceDetailGraduate.PopulateBatchHeader"));
    const dataset::ClientDataSet &batch = TableRegistry::Get(QStringLiteral("PLANT_SOURCE_DETAIL")).ClientDataSet();
    const dataset::ClientDataSet &source = TableRegistry::Get(QStringLiteral("PLANT_SOURCE")).ClientDataSet();
    const QString sourceType = TDataModule_PLANTSOURCE::KindOf(FieldText(source, QStringLiteral("plant_src_type")));
    // Without the plant module the caption is built with an empty latin name and the window still
    // opens.
    const QString latinName = DataModule_PLANT ? DataModule_PLANT->GetCurrentPlantName() : QString();
    setWindowTitle(TForm_PlantSource::DetailCaption(PropagationStrings::GraduateCaption(), latinName, sourceType));

    wwDBEdit_BatchId->setText(FieldText(batch, QStringLiteral("plant_src_det_key")));
    wwDBEdit_Location->setText(FieldText(batch, QStringLiteral("plant_src_det_location")));
    wwDBEdit_DateStruck->setText(DateText(batch, QStringLiteral("plant_src_det_date_planted")));
    if (sourceType == PropagationStrings::TypeCutting()) {
        oxLabel_Type->setText(PropagationStrings::LabelRootDate());
        wwDBEdit_DateType->setText(DateText(batch, QStringLiteral("plant_src_det_ct_rt_date")));
    } else if (sourceType == PropagationStrings::TypeSeed()) {
        oxLabel_Type->setText(PropagationStrings::LabelGerminationDate());
        wwDBEdit_DateType->setText(DateText(batch, QStringLiteral("plant_src_det_sd_germ_date")));
    } else {
        // Reached for every kind but cutting and seed, including an empty one. The label is left
        // alone and keeps the text BuildBatchBox gave it.
        wwDBEdit_DateType->setText(PropagationStrings::DateTypeNotApplicable());
    }
    wwDBEdit_TrayCount->setText(FieldText(batch, QStringLiteral("plant_src_det_tray_count")));
    wwDBEdit_TrayConfiguration->setText(FieldText(batch, QStringLiteral("plant_src_det_tray_config")));
    wwDBEdit_GrowCount->setText(FieldText(batch, QStringLiteral("plant_src_det_grow_count")));
}

// ---- controls

void TForm_PlantSourceDetailGraduate::BuildControls()
{
    // HelpBtn and CloseBtn are second pointers to the base form's own buttons, not new ones. Only
    // the object name changes, so code that finds them by name must use the new one.
    HelpBtn = BitBtn_Help;
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    CloseBtn = BitBtn_Close;
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    BuildBatchBox();

    // The base form's list box under another name; eventFilter compares against this pointer, so
    // both must keep referring to the same widget.
    GroupBox_Class = GroupBox_List;
    GroupBox_Class->setObjectName(QStringLiteral("GroupBox_Class"));
    const int classTop = BoxMargin + BatchHeight + BoxMargin;
    GroupBox_Class->setGeometry(BoxMargin, classTop, WindowWidth - 2 * BoxMargin, ClientHeight - classTop - BoxMargin);
    // Classes are entered in the list; the module asks its own delete
    // question, so the grid asks none.
    wwDBGrid->setEditInPlace(true);
    wwDBGrid->confirm = nullptr;
    wwDBGrid->onTitleButtonClick = [this](dataset::Field &field) { wwDBGrid_GraduateTitleButtonClick(field); };
    // Created after the box has been given its geometry, so until this line LayoutClassBox finds a
    // null footer and does nothing.
    wwDBGrid_GraduateFooter = new widgets::DBGridFooter(wwDBGrid, GroupBox_Class);
    wwDBGrid_GraduateFooter->setObjectName(QStringLiteral("wwDBGrid_GraduateFooter"));

    BitBtn_Apply = new QPushButton(PropagationStrings::ApplyCaption());
    BitBtn_Apply->setObjectName(QStringLiteral("BitBtn_Apply"));
    BitBtn_Apply->setToolTip(PropagationStrings::ApplyHint());
    // Starts disabled; EnableApply is the one place here that changes it.
    BitBtn_Apply->setEnabled(false);
    connect(BitBtn_Apply, &QPushButton::clicked, this, [this] { BitBtn_ApplyClick(); });
    AddBottomButton(BitBtn_Apply);
    DBNavigator1->setVisibleButtons({widgets::DBNavigator::Insert, widgets::DBNavigator::Delete,
                                     widgets::DBNavigator::Edit, widgets::DBNavigator::Post,
                                     widgets::DBNavigator::Cancel});

    NotePad1 = PopupMenu1->addAction(DataStrings::NotePadItem());
    NotePad1->setObjectName(QStringLiteral("NotePad1"));
    connect(NotePad1, &QAction::triggered, this, [this] { NotePad1Click(); });
    Calendar1 = PopupMenu1->addAction(DataStrings::CalendarItem());
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    connect(Calendar1, &QAction::triggered, this, [this] { Calendar1Click(); });
}

// Adds one caption with its box below it, positioned by pixel column and row number. `labelOut` is
// for a caller that must change the caption later, as the date-type label does; the others leave
// it null.
QLineEdit *TForm_PlantSourceDetailGraduate::AddBatchBox(const QString &name, const QString &label, int column,
                                                        int row, int width, QLabel **labelOut)
{
    // Each row takes 16 + 22 + 6 = 44 pixels, so row 0 starts at BoxTitle + 2 and row 1 at
    // BoxTitle + 46.
    const int top = BoxTitle + 2 + row * (LabelHeight + EditHeight + 6);
    auto *caption = new QLabel(label, GroupBox_Batch);
    caption->setGeometry(column, top, width, LabelHeight);
    auto *box = new QLineEdit(GroupBox_Batch);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    QPalette palette = box->palette();
    // Filled with the button colour so that the box reads as display only, matching the read-only
    // and no-focus settings above.
    palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::Button));
    box->setPalette(palette);
    box->setGeometry(column, top + LabelHeight, width, EditHeight);
    caption->setBuddy(box);
    if (labelOut)
        *labelOut = caption;
    return box;
}

// The columns leave 12 pixels between boxes: 12 + 70 = 82, next at 94; 94 + 220 = 314, next at
// 326; 326 + 110 = 436, next at 448. Widening one box means moving those to its right, in both
// rows.
void TForm_PlantSourceDetailGraduate::BuildBatchBox()
{
    GroupBox_Batch = new QGroupBox(PropagationStrings::BoxBatch(), ClientArea());
    GroupBox_Batch->setObjectName(QStringLiteral("GroupBox_Batch"));
    GroupBox_Batch->setGeometry(BoxMargin, BoxMargin, WindowWidth - 2 * BoxMargin, BatchHeight);
    wwDBEdit_BatchId = AddBatchBox(QStringLiteral("wwDBEdit_BatchId"), PropagationStrings::LabelBatchId(), 12, 0, 70);
    wwDBEdit_Location =
        AddBatchBox(QStringLiteral("wwDBEdit_Location"), PropagationStrings::LabelLocation(), 94, 0, 220);
    wwDBEdit_DateStruck =
        AddBatchBox(QStringLiteral("wwDBEdit_DateStruck"), PropagationStrings::LabelDateStruck(), 326, 0, 110);
    wwDBEdit_DateType = AddBatchBox(QStringLiteral("wwDBEdit_DateType"), PropagationStrings::LabelDateType(), 448,
                                    0, 130, &oxLabel_Type);
    oxLabel_Type->setObjectName(QStringLiteral("oxLabel_Type"));
    wwDBEdit_TrayCount =
        AddBatchBox(QStringLiteral("wwDBEdit_TrayCount"), PropagationStrings::LabelTrayCount(), 12, 1, 70);
    wwDBEdit_TrayConfiguration = AddBatchBox(QStringLiteral("wwDBEdit_TrayConfiguration"),
                                             PropagationStrings::LabelTrayConfiguration(), 94, 1, 220);
    wwDBEdit_GrowCount =
        AddBatchBox(QStringLiteral("wwDBEdit_GrowCount"), PropagationStrings::LabelGrowCount(), 326, 1, 110);
}

// ---- creation

void TForm_PlantSourceDetailGraduate::OpenDataSets()
{
    TEntityForm::OpenDataSets();
    // The drop-downs are created here and given to their columns in DataSourceAssignment, so this
    // step has to come first or the columns would receive null delegates.
    wwDBComboBox_ProductLocation = ClassBox::NewPickList(*wwDBGrid, QStringLiteral("wwDBComboBox_ProductLocation"),
                                                         PropagationStrings::ProductLocationSection());
    wwDBComboBox_ProductContainer = ClassBox::NewPickList(*wwDBGrid, QStringLiteral("wwDBComboBox_ProductContainer"),
                                                          PropagationStrings::ProductSizeSection());
}

void TForm_PlantSourceDetailGraduate::DataSourceAssignment()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantSourceDetailGraduate.DataSourceAssignment"));
    TEntityForm::DataSourceAssignment();
    wwDBGrid->setColumnDelegate(LocationField(), wwDBComboBox_ProductLocation);
    wwDBGrid->setColumnDelegate(SizeField(), wwDBComboBox_ProductContainer);
    if (widgets::DBSearchEdit *count = SearchBox(CountField()))
        count->setPictureMask(ApplicationGlobal::MaskInteger9);
    // A new column layout can change what the grid needs, so the grid, footer and search boxes are
    // arranged again each time it is reported.
    connect(wwDBGrid, &widgets::DBGrid::columnsLaidOut, this, [this] { LayoutClassBox(); });
}

void TForm_PlantSourceDetailGraduate::FormPositioning()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantSourceDetailGraduate.FormPositioning"));
    // The grid as wide as its columns (at most the window's inner width),
    // centred; the box ten pixels around it.
    ClassBox::FitToColumns(*GroupBox_Class, *wwDBGrid, *wwDBGrid_GraduateFooter, *SearchBar, WindowWidth);
}

// Called both for resizes of the class box and for new column layouts; either may come before the
// footer exists, hence the test.
void TForm_PlantSourceDetailGraduate::LayoutClassBox()
{
    if (wwDBGrid_GraduateFooter)
        ClassBox::Layout(*GroupBox_Class, *wwDBGrid, *wwDBGrid_GraduateFooter, *SearchBar);
}

bool TForm_PlantSourceDetailGraduate::eventFilter(QObject *watched, QEvent *event)
{
    // The class box lays out its grid, footer and search boxes itself.
    if (watched == GroupBox_Class && event->type() == QEvent::Resize) {
        LayoutClassBox();
        // Returning false lets the box still process its own resize, while skipping the base
        // filter keeps the base form from handling this event as well.
        return false;
    }
    return TEntityForm::eventFilter(watched, event);
}

void TForm_PlantSourceDetailGraduate::FormActivate()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantSourceDetailGraduate.FormActivate"));
    TDataModule_PLANTSOURCEDETAILGRADUATE &graduate = *DataModule_PLANTSOURCEDETAILGRADUATE;
    // The status bar's main panel stays as it is.
    graduate.SetCommonSettings(graduate.ClientDataSet_PlantSourceDetailGraduate);
    graduate.UpdateGridFooter();
    graduate.GridSetFocus();
}

void TForm_PlantSourceDetailGraduate::FormResize()
{
    // The boxes keep their places; the navigator stays centred.
    if (Ready())
        CentreNavigator();
}

// ---- the module's view of the window

void TForm_PlantSourceDetailGraduate::EnableApply(bool enabled)
{
    BitBtn_Apply->setEnabled(enabled);
}

// Shown as plain digits under the count column, without group separators: 1250 appears as "1250".
void TForm_PlantSourceDetailGraduate::ShowClassTotal(qint64 total)
{
    wwDBGrid_GraduateFooter->setText(CountField(), QString::number(total));
}

void TForm_PlantSourceDetailGraduate::FormButtonEvaluation()
{
    DataModule_PLANTSOURCEDETAILGRADUATE->BtnEnable();
}

// Tries the grid first because the class fields are edited in its cells; a field that has no
// column there falls through to the base form.
void TForm_PlantSourceDetailGraduate::FocusField(const QString &fieldName)
{
    if (!wwDBGrid->focusColumn(fieldName))
        TEntityForm::FocusField(fieldName);
}

// ---- handlers

void TForm_PlantSourceDetailGraduate::wwDBGrid_GraduateTitleButtonClick(dataset::Field &field)
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantSourceDetailGraduate.wwDBGrid_GraduateTitleButtonClick"));
    TraceLine(PropagationStrings::ClickedFieldLine() + field.fieldName());
    wwDBGridTitleButtonClick(field);
}

// Every way out but the last leaves the window open with the classes as entered: no usable grow
// count, a declined question, an abort or an error.
void TForm_PlantSourceDetailGraduate::BitBtn_ApplyClick()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantSourceDetailGraduate.BitBtn_ApplyClick"));
    TDataModule_PLANTSOURCEDETAILGRADUATE &graduate = *DataModule_PLANTSOURCEDETAILGRADUATE;
    const qint64 classTotal = graduate.ClassTotal();
    bool whole = false;
    // Blank or non-integer text counts as 0: " 250 " gives 250, while "" and "12.5" give 0.
    // TrayResultPercentage then decides whether a percentage can be formed, and a refusal ends in
    // the message below.
    int growCount = wwDBEdit_GrowCount->text().trimmed().toInt(&whole);
    if (!whole)
        growCount = 0;
    float percentage = 0;
    if (!TDataModule_PLANTSOURCEDETAILGRADUATE::TrayResultPercentage(classTotal, growCount, percentage)) {
        Prompt::Error(PropagationStrings::NoGrowCount());
        return;
    }
    if (!Prompt::ConfirmOkCancel(
            TDataModule_PLANTSOURCEDETAILGRADUATE::GraduateQuestion(growCount, classTotal, percentage)))
        return;
    try {
        // The tray result is written by a callback handed to the inventory module, not after the
        // call, so that it belongs to the same unit of work as the moved classes. The percentage
        // is captured by value and is the very figure the user confirmed.
        DataModule_PLANTINVENTORY->InventoryGraduate([&graduate, percentage] { graduate.PopulateTrayResult(percentage); });
    } catch (const core::EAbort &) {
        // An abort ends the attempt silently; this handler stands before the general one so that
        // no error message is shown for it.
        return;
    } catch (const core::Exception &error) {
        // Nothing moved: the window stays open on the classes.
        Prompt::Error(PropagationStrings::NotGraduated().arg(error.message()));
        return;
    }
    // Reached only after InventoryGraduate has returned normally; closing ends the modal run, and
    // Execute then releases the window.
    close();
}

void TForm_PlantSourceDetailGraduate::NotePad1Click()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantSourceDetailGraduate.NotePad1Click"));
}

void TForm_PlantSourceDetailGraduate::Calendar1Click()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantSourceDetailGraduate.Calendar1Click"));
}
