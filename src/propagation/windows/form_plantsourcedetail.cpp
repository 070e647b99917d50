/*
 * Shows the batches of one plant source in a modal window: a batch list with pick lists and search
 * boxes, user-defined fields, notes and, for four of the five origin kinds, a frame with that
 * kind's own properties. Execute stores the latin name and the origin type before showing the
 * window, because FormActivate picks the frame from that type and the captions are built from
 * both. The data lives in shared modules that must exist before construction. Boxes and frames are
 * placed by hand, so each change of size runs through PlaceFrameContainer, LayoutBox or the event
 * filter.
 */
#include "propagation/windows/form_plantsourcedetail.h"

#include "global/applicationglobal.h"
#include "global/frameclassregistry.h"
#include "data/prompt.h"
#include "data/traceline.h"
#include "data/windows/entitylayout.h"
#include "diagnostics/traceroutine.h"
#include "platform/core/exception.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasource.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbgridpicklistdelegate.h"
#include "platform/widgets/dbrichedit.h"
#include "platform/widgets/dbsearchedit.h"
#include "propagation/datamodule_plantsource.h"
#include "propagation/datamodule_plantsourcedetail.h"
#include "propagation/datamodule_plantsourcedetailstratify.h"
#include "propagation/propagationstrings.h"
#include "propagation/windows/form_plantsource.h"
#include "propagation/windows/frame_plantsourcedetailbareroot.h"
#include "propagation/windows/frame_plantsourcedetailbulb.h"
#include "propagation/windows/frame_plantsourcedetailcut.h"
#include "propagation/windows/frame_plantsourcedetailseed.h"
#include "settings/datamodule_plantsourcedetailuser.h"
#include "ui/windows/altergrid.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <memory>

// The constructor leaves this pointer alone; Execute hands it to ExecWithInstance together with
// the window.
TForm_PlantSourceDetail *Form_PlantSourceDetail = nullptr;

namespace {

using EntityLayout::BoxMargin;
using EntityLayout::BoxTitle;
using EntityLayout::GridMargin;
constexpr int HelpContextPlantSourceDetail = 1060;
// Serves both as the smallest and as the starting width, and BuildControls lays out for it.
// FormPositioning may widen the window beyond it once the grid's real width is known.
constexpr int MinimumWidth = 790;
constexpr int MinimumHeight = 590;
constexpr int ClientHeight = EntityLayout::ClientHeight(MinimumHeight);
// Heights of the two upper boxes at the minimum window height; the notes box gets what is left of
// ClientHeight. FormResize shares out extra height from there.
constexpr int ContainerHeight = 200;
constexpr int UserFieldsHeight = 120;
// Room the origin frames need beside the batch list.
constexpr int FrameContainerWidth = 360;
// Used twice in PlaceFrameContainer: as the panel's distance from the top of the window area and
// as the gap kept above the bottom edge of the box it lines up with.
constexpr int FrameContainerTop = 6;
constexpr int FrameLeft = 10;
constexpr int FrameTop = 2;

// These field names also act as lookup keys: SearchBox, the column masks and the delegates find
// their column by the same text that the declaration lists, so a name has to change in one place
// only.
QString KeyField() { return QStringLiteral("plant_src_det_key"); }
QString TrayResultField() { return QStringLiteral("plant_src_det_tray_result"); }
QString LocationField() { return QStringLiteral("plant_src_det_location"); }
QString DatePlantedField() { return QStringLiteral("plant_src_det_date_planted"); }
QString TrayCountField() { return QStringLiteral("plant_src_det_tray_count"); }
QString TrayConfigField() { return QStringLiteral("plant_src_det_tray_config"); }
QString GrowCountField() { return QStringLiteral("plant_src_det_grow_count"); }
// Not among the grid's fields; BindEditFields binds it to the rich edit instead.
QString NotesField() { return QStringLiteral("plant_src_det_blob"); }
// ShowFrame derives two more names from each of these: "Frame_PlantSourceDetailCut" becomes the
// class name "TFrame_PlantSourceDetailCut" for the registry and the object name
// "Frame_PlantSourceDetailCut1" for the instance. The registered class names must follow this
// pattern.
QString FrameCutName() { return QStringLiteral("Frame_PlantSourceDetailCut"); }
QString FrameSeedName() { return QStringLiteral("Frame_PlantSourceDetailSeed"); }
QString FrameBulbName() { return QStringLiteral("Frame_PlantSourceDetailBulb"); }
QString FrameBareRootName() { return QStringLiteral("Frame_PlantSourceDetailBareRoot"); }

// Holds the one installed opener. As a local static it is built on first use, so registering
// during start-up works whatever the initialization order of other source files; until then the
// function is empty and tests false.
TForm_PlantSourceDetail::GraduateOpener &InstalledGraduateOpener()
{
    static TForm_PlantSourceDetail::GraduateOpener opener;
    return opener;
}

// Describes the window to the base class, which gets it as a constructor argument. It therefore
// has to be a free function that uses nothing of the window itself.
EntityFormDeclaration PlantSourceDetailDeclaration()
{
    using namespace PropagationStrings;
    EntityFormDeclaration d;
    d.name = FormPlantSourceDetailName();
    d.caption = PlantSourceDetailCaption();
    d.screenCode = ApplicationGlobal::ScreenCodePlantSourceDetail;
    d.helpContext = HelpContextPlantSourceDetail;
    d.gridName = QStringLiteral("wwDBGrid_Batch");
    d.listCaption = BoxContainer();
    d.sortColumnInCapitals = true;
    // The same seven fields appear in searchColumns below, and the constructor fetches a search
    // box for each. A column added here needs an entry there as well if it is to be searchable.
    d.gridFields = {KeyField(),      TrayResultField(), LocationField(), DatePlantedField(),
                    TrayCountField(), TrayConfigField(), GrowCountField()};
    d.searchColumns = {
        {KeyField(), QStringLiteral("wwIncrementalSearch_Batch"), BatchSearchHint()},
        {TrayResultField(), QStringLiteral("wwIncrementalSearch_TrayResult"), TrayResultSearchHint()},
        {LocationField(), QStringLiteral("wwIncrementalSearch_Location"), LocationSearchHint()},
        {DatePlantedField(), QStringLiteral("wwIncrementalSearch_DatePlanted"), DatePlantedSearchHint()},
        {TrayCountField(), QStringLiteral("wwIncrementalSearch_TrayCount"), TrayCountSearchHint()},
        {TrayConfigField(), QStringLiteral("wwIncrementalSearch_TrayConfiguration"), TrayConfigurationSearchHint()},
        {GrowCountField(), QStringLiteral("wwIncrementalSearch_GrowCount"), GrowCountSearchHint()}};
    // After a navigator click the grow location is next to fill in.
    d.firstEditField = LocationField();
    return d;
}

// Runs before the base class is constructed, so a missing module ends in an exception instead of a
// null dereference. All three modules are checked although only the batches are returned: the rest
// of the window dereferences them without testing again, the stratify module only for seed.
TDataModule_PLANTSOURCEDETAIL &RequiredBatches()
{
    if (!DataModule_PLANTSOURCEDETAIL || !DataModule_PLANTSOURCEDETAILUSER || !DataModule_PLANTSOURCEDETAILSTRATIFY)
        throw core::Exception(QStringLiteral("The batch modules do not exist"));
    return *DataModule_PLANTSOURCEDETAIL;
}

// Makes a new drop-down for a grid column, filled with the items of one settings section as they
// are at this moment. Later changes to the section show up only after the list is loaded again.
widgets::DBGridPickListDelegate *NewPickList(const QString &name, widgets::DBGrid *grid, const QString &section)
{
    auto *list = new widgets::DBGridPickListDelegate({}, grid);
    list->setObjectName(name);
    list->setSorted(true);
    list->setItems(TFrame_PlantSourceDetailOrigin::SectionItems(section));
    return list;
}

// Changes the width alone; the left edge, top and height stay, so the vertical stacking of the
// boxes is not disturbed.
void SetWidth(QGroupBox *box, int width)
{
    QRect r = box->geometry();
    r.setWidth(width);
    box->setGeometry(r);
}

// Skips a class name that is already registered, which lets RegisterFrameClasses be called more
// than once.
template <typename Frame>
void RegisterOnce()
{
    if (!FrameClassRegistry::IsRegistered(Frame::ClassName()))
        RegisterFrameClass<Frame>(Frame::ClassName());
}

} // namespace

// The order matters. The creation steps further down dereference the grids and boxes, so
// BuildControls comes before FormCreate, and the user-field module is added as a detail before
// FormCreate too. The search box members are filled last, by field name.
TForm_PlantSourceDetail::TForm_PlantSourceDetail(QWidget *parent)
    : TEntityForm(RequiredBatches(), PlantSourceDetailDeclaration(), parent)
{
    setMinimumSize(MinimumWidth, MinimumHeight);
    resize(MinimumWidth, MinimumHeight);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    BuildControls();
    AddDetailModule(*DataModule_PLANTSOURCEDETAILUSER);
    FormCreate();
    wwIncrementalSearch_Batch = SearchBox(KeyField());
    wwIncrementalSearch_TrayResult = SearchBox(TrayResultField());
    wwIncrementalSearch_Location = SearchBox(LocationField());
    wwIncrementalSearch_DatePlanted = SearchBox(DatePlantedField());
    wwIncrementalSearch_TrayCount = SearchBox(TrayCountField());
    wwIncrementalSearch_TrayConfiguration = SearchBox(TrayConfigField());
    wwIncrementalSearch_GrowCount = SearchBox(GrowCountField());
}

TForm_PlantSourceDetail::~TForm_PlantSourceDetail() = default;

// The window is owned here and is destroyed on return, also when showing it throws. The title is
// built from the caption the constructor has already set, so the order is construct, set name and
// type, then extend the title.
void TForm_PlantSourceDetail::Execute(QWidget *owner, const QString &sourceType, const QString &latinName)
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantSourceDetail.Execute"));
    auto window = std::make_unique<TForm_PlantSourceDetail>(owner);
    window->m_latinName = latinName;
    window->SetPlantSourceDetailOriginType(sourceType);
    window->setWindowTitle(TForm_PlantSource::DetailCaption(window->windowTitle(), latinName, sourceType));
    ExecWithInstance(*window, Form_PlantSourceDetail);
}

// Has to run before the first window with an origin frame is activated, since ShowFrame creates
// frames by class name through the registry.
void TForm_PlantSourceDetail::RegisterFrameClasses()
{
    RegisterOnce<TFrame_PlantSourceDetailCut>();
    RegisterOnce<TFrame_PlantSourceDetailSeed>();
    RegisterOnce<TFrame_PlantSourceDetailBulb>();
    RegisterOnce<TFrame_PlantSourceDetailBareRoot>();
}

// A later call replaces the opener installed before; an empty function puts the button back to its
// "not available" message.
void TForm_PlantSourceDetail::RegisterGraduateOpener(GraduateOpener opener)
{
    InstalledGraduateOpener() = std::move(opener);
}

// Turns the source's kind text into the number that FormActivate, the captions and the date
// methods switch on. It does not swap a frame by itself, so it belongs before the window is shown.
void TForm_PlantSourceDetail::SetPlantSourceDetailOriginType(const QString &typeText)
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantSourceDetail.SetPlantSourceDetailOriginType"));
    const struct {
        QString text;
        int type;
    } kinds[] = {{PropagationStrings::TypeCutting(), Cutting},
                 {PropagationStrings::TypeSeed(), Seed},
                 {PropagationStrings::TypeOther(), Other},
                 {PropagationStrings::TypeBulb(), Bulb},
                 {PropagationStrings::TypeBareRoot(), BareRoot}};
    // The same rule as every other window: letter case aside; a text that
    // names no kind is Other, never some kind's frame.
    const QString named = TDataModule_PLANTSOURCE::KindOf(typeText);
    // Set first so that a text matching no entry leaves Other in place. For example, the bulb text
    // matches the fourth entry and gives Bulb, while an unknown word passes all five entries and
    // stays Other.
    PlantSourceOriginType = Other;
    for (const auto &kind : kinds)
        if (kind.text == named)
            PlantSourceOriginType = kind.type;
    TraceLine(QStringLiteral(" PassPlantDetailTypeStr = ") + typeText);
    TraceLine(QStringLiteral(" Type = ") + QString::number(PlantSourceOriginType));
}

// Builds the caption from the given text, the join, the latin name and, for four kinds, the
// from-suffix with the kind's text. A source of kind Other ends after the latin name.
QString TForm_PlantSourceDetail::GraduateCaption(const QString &ownCaption) const
{
    QString caption = ownCaption + PropagationStrings::CaptionJoin() + m_latinName;
    switch (PlantSourceOriginType) {
    case Cutting:
        return caption + PropagationStrings::FromSuffix() + PropagationStrings::TypeCutting();
    case Seed:
        return caption + PropagationStrings::FromSuffix() + PropagationStrings::TypeSeed();
    case Bulb:
        return caption + PropagationStrings::FromSuffix() + PropagationStrings::TypeBulb();
    case BareRoot:
        return caption + PropagationStrings::FromSuffix() + PropagationStrings::TypeBareRoot();
    default:
        return caption;
    }
}

// Belongs with DateTypeValue: both test the same two kinds, so caption and value stay in step.
// Bulb, bare root and other sources have no such date and get an empty caption here and the
// not-applicable text there.
QString TForm_PlantSourceDetail::DateTypeCaption() const
{
    if (PlantSourceOriginType == Cutting)
        return PropagationStrings::CaptionRootDate();
    if (PlantSourceOriginType == Seed)
        return PropagationStrings::CaptionGerminationDate();
    return QString();
}

// Reads the current batch, so the result changes as the list moves. Each of the two kinds keeps
// its date in a field of its own, and the text is the field's display form rather than its raw
// value.
QString TForm_PlantSourceDetail::DateTypeValue() const
{
    const dataset::ClientDataSet &batches = DataModule_PLANTSOURCEDETAIL->ClientDataSet_PlantSourceDetail;
    if (PlantSourceOriginType == Cutting)
        return batches.fieldByName(QStringLiteral("plant_src_det_ct_rt_date"))->displayText();
    if (PlantSourceOriginType == Seed)
        return batches.fieldByName(QStringLiteral("plant_src_det_sd_germ_date"))->displayText();
    return PropagationStrings::NotApplicable();
}

// "Temperature" becomes "Temperature °F" when the measure system is exactly "US", and "Temperature
// °C" for any other setting. The unit is appended without looking for one already there, so a
// label may pass through only once; ShowFrame ensures this by preparing a frame only when it
// creates it.
QString TForm_PlantSourceDetail::AppendTemperatureUnit(const QString &label)
{
    const QString unit = ApplicationGlobal::MeasureSystem == QLatin1String("US") ? QStringLiteral("F")
                                                                                : QStringLiteral("C");
    return label + QLatin1Char(' ') + QChar(0x00B0) + unit;
}

// Creates the controls the base class does not supply and gives them a first position. Widths here
// are provisional, while the vertical positions hold until the window is resized.
void TForm_PlantSourceDetail::BuildControls()
{
    QWidget *area = ClientArea();
    BitBtn_Help->setObjectName(QStringLiteral("HelpBtn"));
    BitBtn_Close->setObjectName(QStringLiteral("CloseBtn"));
    // Placed for the minimum height; FormPositioning sets the widths.
    GroupBox_List->setObjectName(QStringLiteral("GroupBox_Container"));
    GroupBox_List->setGeometry(BoxMargin, BoxMargin, MinimumWidth / 2, ContainerHeight);
    // A double click graduates the batch; a cell edits on a click into the
    // current cell or a key.
    wwDBGrid->setEditInPlace(true);
    wwDBGrid->setEditTriggers(wwDBGrid->editTriggers() & ~QAbstractItemView::DoubleClicked);
    connect(wwDBGrid, &QAbstractItemView::doubleClicked, this, [this] { wwDBGrid_BatchDblClick(); });

    // The boxes stack downwards: the user fields start at 200 plus two margins, the notes at 320
    // plus three margins. The notes height is then ClientHeight minus 320 and four margins, which
    // leaves one margin at the bottom.
    const int userTop = BoxMargin + ContainerHeight + BoxMargin;
    GroupBox_UserDefinedFields = new QGroupBox(PropagationStrings::BoxUserDefinedFields(), area);
    GroupBox_UserDefinedFields->setObjectName(QStringLiteral("GroupBox_UserDefinedFields"));
    GroupBox_UserDefinedFields->setGeometry(BoxMargin, userTop, MinimumWidth / 2, UserFieldsHeight);
    wwDBGrid_PlantSourceDetailUserFields = new widgets::DBGrid(GroupBox_UserDefinedFields);
    wwDBGrid_PlantSourceDetailUserFields->setObjectName(QStringLiteral("wwDBGrid_PlantSourceDetailUserFields"));
    wwDBGrid_PlantSourceDetailUserFields->setShowTitles(false);
    wwDBGrid_PlantSourceDetailUserFields->setShowIndicator(true);
    wwDBGrid_PlantSourceDetailUserFields->setEditInPlace(true);
    // The rows stand for the configured fields, so the keyboard must not add or remove any; only
    // their values are edited.
    wwDBGrid_PlantSourceDetailUserFields->setKeyboardInsertDelete(false);

    const int notesTop = userTop + UserFieldsHeight + BoxMargin;
    GroupBox_Notes = new QGroupBox(PropagationStrings::BoxNotes(), area);
    GroupBox_Notes->setObjectName(QStringLiteral("GroupBox_Notes"));
    GroupBox_Notes->setGeometry(BoxMargin, notesTop, MinimumWidth - 2 * BoxMargin, ClientHeight - notesTop - BoxMargin);
    wwDBRichEdit_Notes = new widgets::DBRichEdit(GroupBox_Notes);
    wwDBRichEdit_Notes->setObjectName(QStringLiteral("wwDBRichEdit_Notes"));

    // Not a group box: the resize rule leaves it to PlaceFrameContainer.
    Panel_FrameContainer = new QWidget(area);
    Panel_FrameContainer->setObjectName(QStringLiteral("Panel_FrameContainer"));

    // These three have no layout object, so their contents follow a resize only through
    // eventFilter. A further hand-placed box needs to be added both here and there.
    for (QWidget *watched : {static_cast<QWidget *>(GroupBox_UserDefinedFields), static_cast<QWidget *>(GroupBox_Notes),
                             Panel_FrameContainer})
        watched->installEventFilter(this);

    BitBtn_Graduate = new QPushButton(PropagationStrings::GraduateButtonCaption());
    BitBtn_Graduate->setObjectName(QStringLiteral("BitBtn_Graduate"));
    BitBtn_Graduate->setToolTip(PropagationStrings::GraduateHint());
    // Stays off until EnableGraduate turns it on. The double click on the list reads this same
    // state.
    BitBtn_Graduate->setEnabled(false);
    connect(BitBtn_Graduate, &QPushButton::clicked, this, [this] { BitBtn_GraduateClick(); });
    AddBottomButton(BitBtn_Graduate);
}

// ---- creation

void TForm_PlantSourceDetail::OpenDataSets()
{
    TEntityForm::OpenDataSets();
    LoadComboBoxGrowLocation();
    LoadComboBoxTrayConfiguration();
}

void TForm_PlantSourceDetail::LoadComboBoxGrowLocation()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantSourceDetail.LoadComboBoxGrowLocation"));
    // Deleting a null pointer on the first load does nothing; on a reload the old list goes before
    // its successor is made. The column is not told about the new list here, so after a reload the
    // delegate has to be assigned to the column again.
    delete wwDBComboBox_GrowLocation;
    wwDBComboBox_GrowLocation = NewPickList(QStringLiteral("wwDBComboBox_GrowLocation"), wwDBGrid,
                                            PropagationStrings::GrowLocationSection());
}

void TForm_PlantSourceDetail::LoadComboBoxTrayConfiguration()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantSourceDetail.LoadComboBoxTrayConfiguration"));
    delete wwDBComboBox_TrayConfiguration;
    wwDBComboBox_TrayConfiguration = NewPickList(QStringLiteral("wwDBComboBox_TrayConfiguration"), wwDBGrid,
                                                 PropagationStrings::TrayConfigurationSection());
}

// Connects columns to their pick lists, masks and read-only state. The base class goes first, as
// the settings that follow refine the batch grid and search boxes it deals with.
void TForm_PlantSourceDetail::DataSourceAssignment()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantSourceDetail.DataSourceAssignment"));
    TEntityForm::DataSourceAssignment();
    wwDBGrid->setColumnDelegate(LocationField(), wwDBComboBox_GrowLocation);
    wwDBGrid->setColumnDelegate(TrayConfigField(), wwDBComboBox_TrayConfiguration);
    wwDBGrid->setColumnPictureMask(TrayCountField(), ApplicationGlobal::MaskInteger9);
    wwDBGrid->setColumnPictureMask(GrowCountField(), ApplicationGlobal::MaskInteger9);
    // The program numbers the batches (a typed number was put back on Post).
    wwDBGrid->setColumnReadOnly(KeyField());
    // The integer columns and their search boxes share one mask, so what can be typed in the list
    // can also be searched for. SearchBox may return null, hence the test in each case.
    for (const QString &field : {KeyField(), TrayCountField(), GrowCountField()})
        if (widgets::DBSearchEdit *box = SearchBox(field))
            box->setPictureMask(ApplicationGlobal::MaskInteger9);
    if (widgets::DBSearchEdit *result = SearchBox(TrayResultField()))
        result->setPictureMask(ApplicationGlobal::MaskDecimal3_2);
    TUserFieldModule &userFields = *DataModule_PLANTSOURCEDETAILUSER;
    // The grid shows the user fields through the module's proxy, as rows of name and value, rather
    // than as columns of the batch itself.
    wwDBGrid_PlantSourceDetailUserFields->setDataSource(&userFields.ProxyDataSource());
    wwDBGrid_PlantSourceDetailUserFields->setColumnFields({QStringLiteral("fieldid"), QStringLiteral("fieldvalue")});
    // The names are the configured fields: typed there, a value would go nowhere.
    wwDBGrid_PlantSourceDetailUserFields->setColumnReadOnly(QStringLiteral("fieldid"));
}

void TForm_PlantSourceDetail::FormPositioning()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantSourceDetail.FormPositioning"));
    // Both grids get their final width first, because the box width below is measured from the
    // batch grid.
    AlterGridWidth(*wwDBGrid, false, 0);
    AlterGridWidth(*wwDBGrid_PlantSourceDetailUserFields, false, 0);
    // The Container box fits the list with its margins, the user fields
    // take its width, the frames the room to its right (the window widens
    // for them); the notes are placed with the frames.
    const int boxWidth = wwDBGrid->width() + 2 * GridMargin;
    // With a box width of 500, the window needs 860 plus two margins, more than the minimum of
    // 790, so it is widened. With a box width of 300 the sum is 660 plus the margins, and a window
    // already wide enough keeps its size: the window is never narrowed here.
    const int needed = BoxMargin + boxWidth + FrameContainerWidth + BoxMargin;
    if (needed > width())
        resize(needed, height());
    wwDBGrid->move(GridMargin, wwDBGrid->y());
    SetWidth(GroupBox_List, boxWidth);
    SetWidth(GroupBox_UserDefinedFields, boxWidth);
    // Called directly because Qt holds back resize events for a widget that is not visible yet, so
    // the event filter cannot be relied on at this point.
    LayoutBox(GroupBox_UserDefinedFields);
    PlaceFrameContainer();
}

// Lays out the notes and the frame panel from the list's present geometry. It has to run again
// whenever the boxes move or m_frame changes: without a frame the notes span the window and the
// panel ends beside the user fields; with one the notes shrink to the list's width and the panel
// reaches down beside them.
void TForm_PlantSourceDetail::PlaceFrameContainer()
{
    const QRect container = GroupBox_List->geometry();
    const int left = container.left() + container.width();
    // A frame's properties and the seed's ten steps need more height than
    // the boxes beside them give: a frame reaches down beside the notes,
    // which then keep the list's width.
    SetWidth(GroupBox_Notes, m_frame ? container.width() : width() - 2 * BoxMargin);
    LayoutBox(GroupBox_Notes);
    const QGroupBox *beside = m_frame ? GroupBox_Notes : GroupBox_UserDefinedFields;
    const int bottom = beside->geometry().bottom() - FrameContainerTop;
    // The panel starts at the list's right edge and ends one margin before the window's. The
    // limits at zero keep a small window from giving a negative width or height.
    Panel_FrameContainer->setGeometry(left, FrameContainerTop, std::max(0, width() - left - BoxMargin),
                                      std::max(0, bottom - FrameContainerTop));
}

// Any box other than the user fields is taken to be the notes, so only these two may be passed.
// The content fills the box below its title, and its height stops at zero when the box is too low.
void TForm_PlantSourceDetail::LayoutBox(QGroupBox *box)
{
    QWidget *content = box == GroupBox_UserDefinedFields
                           ? static_cast<QWidget *>(wwDBGrid_PlantSourceDetailUserFields)
                           : static_cast<QWidget *>(wwDBRichEdit_Notes);
    content->setGeometry(GridMargin, BoxTitle, box->width() - 2 * GridMargin,
                         std::max(0, box->height() - GridMargin - BoxTitle));
}

// Resizes the content along with its container. The panel can change size before a frame exists,
// which is why m_frame is tested. The event is passed on to the base class in every case, so the
// containers still handle it themselves.
bool TForm_PlantSourceDetail::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == GroupBox_UserDefinedFields || watched == GroupBox_Notes)
            LayoutBox(static_cast<QGroupBox *>(watched));
        else if (watched == Panel_FrameContainer && m_frame)
            m_frame->setGeometry(FrameLeft, FrameTop, std::max(0, Panel_FrameContainer->width() - FrameLeft),
                                 std::max(0, Panel_FrameContainer->height() - FrameTop));
    }
    return TEntityForm::eventFilter(watched, event);
}

// The frame comes first, so that it is in place when the module evaluates the buttons; focus goes
// to the list last. A kind of Other shows no frame. A repeated activation is harmless to the
// frame, because ShowFrame finds the existing one.
void TForm_PlantSourceDetail::FormActivate()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantSourceDetail.FormActivate"));
    switch (PlantSourceOriginType) {
    case Cutting:
        ShowFrame(FrameCutName());
        break;
    case Seed:
        ShowFrame(FrameSeedName());
        break;
    case Bulb:
        ShowFrame(FrameBulbName());
        break;
    case BareRoot:
        ShowFrame(FrameBareRootName());
        break;
    default:
        break;
    }
    TDataModule_PLANTSOURCEDETAIL &batches = *DataModule_PLANTSOURCEDETAIL;
    // The status bar's main panel stays as it is.
    batches.SetCommonSettings(batches.ClientDataSet_PlantSourceDetail);
    batches.BtnEnable();
    BindEditFields();
    batches.GridSetFocus();
}

void TForm_PlantSourceDetail::BindEditFields()
{
    wwDBRichEdit_Notes->bind(&DataModule_PLANTSOURCEDETAIL->DataSource_PlantSourceDetail, NotesField());
}

// StackByThirds moves the three boxes; only when it reports true are the notes width and the frame
// panel adjusted, since both are derived from the new box geometry.
void TForm_PlantSourceDetail::FormResize()
{
    // A third of the extra height (halves to even) to each box, stacked
    // eight pixels apart, with the frames beside them.
    if (!StackByThirds({GroupBox_List, GroupBox_UserDefinedFields, GroupBox_Notes}))
        return;
    PlaceFrameContainer();
}

// ---- origin frames

void TForm_PlantSourceDetail::ShowFrame(const QString &frameName)
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantSourceDetail.ShowFrame"));
    TraceLine(QStringLiteral("FrameName = ") + frameName);
    const QString instanceName = frameName + QLatin1Char('1');
    auto *frame = findChild<TFrame_PlantSourceDetailOrigin *>(instanceName);
    if (!frame) {
        // Held by the smart pointer until the class is confirmed, so a frame of the wrong class is
        // deleted when the exception leaves. After release the frame is left to the panel it was
        // created in.
        std::unique_ptr<QWidget> created(
            FrameClassRegistry::CreateFrame(QStringLiteral("T") + frameName, Panel_FrameContainer));
        frame = qobject_cast<TFrame_PlantSourceDetailOrigin *>(created.get());
        if (!frame)
            throw core::Exception(QStringLiteral("T%1 is not a batch-origin frame").arg(frameName));
        created.release();
        frame->setObjectName(instanceName);
        frame->setGeometry(FrameLeft, FrameTop, std::max(0, Panel_FrameContainer->width() - FrameLeft),
                           std::max(0, Panel_FrameContainer->height() - FrameTop));
        if (frameName == FrameCutName())
            FrameCut(*frame);
        else if (frameName == FrameSeedName())
            FrameSeed(*frame);
        else if (frameName == FrameBulbName())
            FrameBulb(*frame);
        else if (frameName == FrameBareRootName())
            FrameBareRoot(*frame);
        m_frameNames << frameName;
        TraceLine(QStringLiteral(" *** Frame Created *** ") + instanceName);
    }
    m_frameName = frameName;
    // Set before PlaceFrameContainer, which chooses the tall panel and the narrow notes by testing
    // it.
    m_frame = frame;
    PlaceFrameContainer();
    frame->setVisible(true);
    frame->raise();
}

void TForm_PlantSourceDetail::FrameCut(TFrame_PlantSourceDetailOrigin &frame)
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantSourceDetail.FrameCut"));
    QLabel *temperature = frame.TemperatureLabel();
    temperature->setText(AppendTemperatureUnit(temperature->text()));
    frame.BindBatch(&DataModule_PLANTSOURCEDETAIL->DataSource_PlantSourceDetail);
}

// The cast needs no check because ShowFrame calls this only for the seed frame's name. Besides the
// batch fields, this frame has a grid of stratification steps, which is given its data, columns
// and masks here.
void TForm_PlantSourceDetail::FrameSeed(TFrame_PlantSourceDetailOrigin &frame)
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantSourceDetail.FrameSeed"));
    auto &seed = static_cast<TFrame_PlantSourceDetailSeed &>(frame);
    seed.Label_Temperature->setText(AppendTemperatureUnit(seed.Label_Temperature->text()));
    // The steps of the batches: opened with the window code in front, the
    // copy is filled for the current batch.
    TDataModule_PLANTSOURCEDETAILSTRATIFY &steps = *DataModule_PLANTSOURCEDETAILSTRATIFY;
    OpenedDataSet(steps);
    steps.DataSetOpen();
    widgets::DBGrid *grid = seed.wwDBGrid_Stratification;
    grid->setDataSource(&steps.DataSource_PlantSourceDetailStratifyProxy);
    using Stratify = TDataModule_PLANTSOURCEDETAILSTRATIFY;
    grid->setColumnFields({Stratify::SeqField(), Stratify::DaysField(), Stratify::TempField()});
    grid->setColumnPictureMask(Stratify::SeqField(), ApplicationGlobal::MaskInteger3);
    grid->setColumnPictureMask(Stratify::DaysField(), ApplicationGlobal::MaskInteger3);
    grid->setColumnPictureMask(Stratify::TempField(), ApplicationGlobal::MaskDecimal3_2);
    // Comes after the columns are chosen, since the width is fitted to them.
    AlterGridWidth(*grid, false, 0);
    frame.BindBatch(&DataModule_PLANTSOURCEDETAIL->DataSource_PlantSourceDetail);
}

void TForm_PlantSourceDetail::FrameBulb(TFrame_PlantSourceDetailOrigin &frame)
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantSourceDetail.FrameBulb"));
    frame.BindBatch(&DataModule_PLANTSOURCEDETAIL->DataSource_PlantSourceDetail);
}

void TForm_PlantSourceDetail::FrameBareRoot(TFrame_PlantSourceDetailOrigin &frame)
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantSourceDetail.FrameBareRoot"));
    frame.BindBatch(&DataModule_PLANTSOURCEDETAIL->DataSource_PlantSourceDetail);
}

// ---- the module's view of the window

void TForm_PlantSourceDetail::EnableGraduate(bool enabled)
{
    BitBtn_Graduate->setEnabled(enabled);
}

// Passes a change of the current batch on to the frame; without a frame there is nothing to
// update.
void TForm_PlantSourceDetail::FollowCurrentBatch()
{
    if (m_frame)
        m_frame->FollowCurrentBatch();
}

void TForm_PlantSourceDetail::FormButtonEvaluation()
{
    DataModule_PLANTSOURCEDETAIL->BtnEnable();
}

// Looks for the field in the batch list, then in the seed's step grid, and leaves the rest to the
// base class. The cast gives null both without a frame and for another kind of frame, so the step
// grid is tried only for seed.
void TForm_PlantSourceDetail::FocusField(const QString &fieldName)
{
    if (wwDBGrid->focusColumn(fieldName))
        return;
    if (auto *seed = qobject_cast<TFrame_PlantSourceDetailSeed *>(m_frame))
        if (seed->wwDBGrid_Stratification->focusColumn(fieldName))
            return;
    TEntityForm::FocusField(fieldName);
}

// ---- buttons

void TForm_PlantSourceDetail::BitBtn_GraduateClick()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantSourceDetail.BitBtn_GraduateClick"));
    const GraduateOpener &opener = InstalledGraduateOpener();
    if (!opener) {
        // The button's caption names the window in the message, without its "&": "&Graduate" would
        // read as "Graduate".
        Prompt::Information(PropagationStrings::WindowNotAvailable().arg(
            QString(PropagationStrings::GraduateButtonCaption()).remove(QLatin1Char('&'))));
        return;
    }
    opener(this);
    // A graduated batch has its tray result now.
    DataModule_PLANTSOURCEDETAIL->BtnEnable();
}

void TForm_PlantSourceDetail::wwDBGrid_BatchDblClick()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantSourceDetail.wwDBGrid_BatchDblClick"));
    // Calling the handler directly would bypass a disabled button, so the state is tested here; a
    // batch that cannot be graduated by the button cannot be by double click either.
    if (BitBtn_Graduate->isEnabled())
        BitBtn_GraduateClick();
}
