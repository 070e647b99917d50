/*
 * Builds and runs the window in which plant sources are listed and edited, with the user defined
 * fields and the notes of the current source below the list. Execute creates the window for one
 * plant name; its constructor makes the controls, adds the user field module and then runs the
 * base's creation, for which the overrides here load the pick lists, bind the grids and set the
 * widths. Records and button states belong to the data modules: the window shows their data
 * sources and passes button evaluation on to the source module. Batches are opened through a
 * callable registered from outside, so this code does not depend on the batch window.
 */
#include "propagation/windows/form_plantsource.h"

#include "global/applicationglobal.h"
#include "data/datamodule_applicationfields.h"
#include "data/prompt.h"
#include "data/windows/entitylayout.h"
#include "diagnostics/traceroutine.h"
#include "parties/datamodule_vendor.h"
#include "platform/core/exception.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasource.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbgridpicklistdelegate.h"
#include "platform/widgets/dbrichedit.h"
#include "platform/widgets/dbsearchedit.h"
#include "propagation/datamodule_plantsource.h"
#include "propagation/propagationstrings.h"
#include "settings/datamodule_plantsourceuser.h"
#include "ui/windows/altergrid.h"

#include <QEvent>
#include <QGroupBox>
#include <QPushButton>
#include <memory>

// Null until Execute hands it to ExecWithInstance together with the new window.
TForm_PlantSource *Form_PlantSource = nullptr;

namespace {

using EntityLayout::BoxMargin;
using EntityLayout::BoxTitle;
using EntityLayout::GridMargin;
constexpr int HelpContextPlantSource = 1050;
constexpr int WindowWidth = 790;
constexpr int MinimumHeight = 590;
// Worked out at compile time from the minimum window height, so BuildControls can give the notes
// box whatever height the two fixed boxes above it leave.
constexpr int ClientHeight = EntityLayout::ClientHeight(MinimumHeight);
constexpr int OriginHeight = 200;
constexpr int UserFieldsHeight = 130;

// The field names tie several places together: the declaration, the column delegates and SearchBox
// all look a column up by the same text. They have to match the columns of the source dataset.
QString KeyField() { return QStringLiteral("plant_src_key"); }
QString CollectDateField() { return QStringLiteral("plant_src_date_collect"); }
QString RegionField() { return QStringLiteral("plant_src_source_region"); }
QString VendorField() { return QStringLiteral("plant_src_source_vendor"); }
QString TypeField() { return QStringLiteral("plant_src_type"); }
// Not among the grid's fields: the notes appear only in the rich edit, which BindEditFields
// connects.
QString NotesField() { return QStringLiteral("plant_src_blob"); }

// The one place the opener is kept. As a static inside a function it is created on the first call,
// so registering works even while other globals are still being initialised. The returned
// reference lets RegisterDetailOpener write the same object that BitBtn_DetailClick reads; until
// then it is empty.
TForm_PlantSource::DetailOpener &InstalledDetailOpener()
{
    static TForm_PlantSource::DetailOpener opener;
    return opener;
}

// Evaluated as an argument for the base class, before the window or any of its controls exists, so
// it may only use constants and texts and no member of the form.
EntityFormDeclaration PlantSourceDeclaration()
{
    EntityFormDeclaration d;
    d.name = PropagationStrings::FormPlantSourceName();
    d.caption = PropagationStrings::PlantSourceCaption();
    d.screenCode = ApplicationGlobal::ScreenCodePlantSource;
    d.helpContext = HelpContextPlantSource;
    d.gridName = QStringLiteral("wwDBGrid_Lot");
    d.listCaption = PropagationStrings::BoxOrigin();
    d.sortColumnInCapitals = true;
    d.gridFields = {KeyField(), CollectDateField(), RegionField(), VendorField(), TypeField()};
    // Four of the five grid fields get a search box; the type has none. The field given here is
    // the one the constructor later passes to SearchBox to get the box back.
    d.searchColumns = {
        {KeyField(), QStringLiteral("wwIncrementalSearch_Lot"), PropagationStrings::LotSearchHint()},
        {CollectDateField(), QStringLiteral("wwIncrementalSearch_CollectDate"),
         PropagationStrings::CollectDateSearchHint()},
        {RegionField(), QStringLiteral("wwIncrementalSearch_SourceRegion"),
         PropagationStrings::SourceRegionSearchHint()},
        {VendorField(), QStringLiteral("wwIncrementalSearch_SourceVendor"),
         PropagationStrings::SourceVendorSearchHint()}};
    // After a navigator click the collect date is next to fill in.
    d.firstEditField = CollectDateField();
    return d;
}

// Runs before the base class is constructed, so a missing module raises the exception before any
// part of the window exists. Both modules are tested although only one is returned, because the
// constructor and DataSourceAssignment dereference the user field module without a test of their
// own.
TDataModule_PLANTSOURCE &RequiredSources()
{
    if (!DataModule_PLANTSOURCE || !DataModule_PLANTSOURCEUSER)
        throw core::Exception(QStringLiteral("The plant source modules do not exist"));
    return *DataModule_PLANTSOURCE;
}

// Starts with no entries; the Load methods fill it. Sorting is switched on here, so they can add
// entries in whatever order their module delivers them.
widgets::DBGridPickListDelegate *NewPickList(const QString &name, widgets::DBGrid *grid)
{
    auto *list = new widgets::DBGridPickListDelegate({}, grid);
    list->setObjectName(name);
    list->setSorted(true);
    return list;
}

} // namespace

TForm_PlantSource::TForm_PlantSource(QWidget *parent)
    : TEntityForm(RequiredSources(), PlantSourceDeclaration(), parent)
{
    setMinimumSize(WindowWidth, MinimumHeight);
    resize(WindowWidth, MinimumHeight);
    // Set while the window is still hidden: Qt hides a visible window when its flags change, and
    // it would have to be shown again.
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    // Has to come before FormCreate, because the overrides for positioning and binding use these
    // controls without testing for null.
    BuildControls();
    AddDetailModule(*DataModule_PLANTSOURCEUSER);
    // Called from this constructor because virtual calls made while the base is under construction
    // would reach the base's own versions and not the overrides below.
    FormCreate();
    // The four members are set only after FormCreate has returned. Code that may run during
    // creation has to ask SearchBox itself and allow for null, as DataSourceAssignment does.
    wwIncrementalSearch_Lot = SearchBox(KeyField());
    wwIncrementalSearch_CollectDate = SearchBox(CollectDateField());
    wwIncrementalSearch_SourceRegion = SearchBox(RegionField());
    wwIncrementalSearch_SourceVendor = SearchBox(VendorField());
}

TForm_PlantSource::~TForm_PlantSource() = default;

void TForm_PlantSource::Execute(QWidget *owner, const QString &latinName)
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantSource.Execute"));
    // The window lives for this call only: the pointer deletes it on return and also when an
    // exception passes through. Having owner as its Qt parent does no harm, since a deleted child
    // first leaves its parent. An exception from the constructor reaches the caller with nothing
    // shown.
    auto window = std::make_unique<TForm_PlantSource>(owner);
    // Kept beside the title because BitBtn_DetailClick passes the bare name on to the batch
    // window.
    window->m_latinName = latinName;
    window->setWindowTitle(window->windowTitle() + PropagationStrings::CaptionJoin() + latinName);
    ExecWithInstance(*window, Form_PlantSource);
}

void TForm_PlantSource::RegisterDetailOpener(DetailOpener opener)
{
    // A later registration replaces the earlier one; registering an empty opener brings back the
    // "not available" message.
    InstalledDetailOpener() = std::move(opener);
}

// Works from its arguments alone. With "Plant Source Detail", "Acer rubrum" and a type whose kind
// is "Seed" it returns "Plant Source Detail - Acer rubrum from Seed".
QString TForm_PlantSource::DetailCaption(const QString &ownCaption, const QString &latinName,
                                         const QString &sourceType)
{
    QString caption = ownCaption + PropagationStrings::CaptionJoin() + latinName;
    // "Other" and anything not a kind of material add nothing.
    const QStringList kinds = {PropagationStrings::TypeSeed(), PropagationStrings::TypeCutting(),
                               PropagationStrings::TypeBulb(), PropagationStrings::TypeBareRoot()};
    const QString kind = TDataModule_PLANTSOURCE::KindOf(sourceType);
    // The comparison is exact, upper and lower case included, so it relies on KindOf returning the
    // kind spelled as in PropagationStrings.
    if (kinds.contains(kind))
        caption += PropagationStrings::FromSuffix() + kind;
    return caption;
}

// Creates and places the controls but binds no data; that is left to DataSourceAssignment and
// BindEditFields. The help and close buttons, the list box and its grid come from the base and are
// only renamed or adjusted here.
void TForm_PlantSource::BuildControls()
{
    QWidget *area = ClientArea();
    BitBtn_Help->setObjectName(QStringLiteral("HelpBtn"));
    BitBtn_Close->setObjectName(QStringLiteral("CloseBtn"));
    // Placed for the minimum height; FormPositioning sets the widths.
    GroupBox_List->setObjectName(QStringLiteral("GroupBox_Origin"));
    GroupBox_List->setGeometry(BoxMargin, BoxMargin, WindowWidth - 2 * BoxMargin, OriginHeight);
    // A double click opens the source's batches; a cell edits on a click
    // into the current cell or a key.
    wwDBGrid->setEditInPlace(true);
    // Takes just the double click out of the triggers the grid has at this point and keeps the
    // others. Left in, one double click could start a cell editor as well as open the batches.
    wwDBGrid->setEditTriggers(wwDBGrid->editTriggers() & ~QAbstractItemView::DoubleClicked);
    connect(wwDBGrid, &QAbstractItemView::doubleClicked, this, [this] { wwDBGrid_LotDblClick(); });

    const int userTop = BoxMargin + OriginHeight + BoxMargin;
    GroupBox_UserDefinedFields = new QGroupBox(PropagationStrings::BoxUserDefinedFields(), area);
    GroupBox_UserDefinedFields->setObjectName(QStringLiteral("GroupBox_UserDefinedFields"));
    GroupBox_UserDefinedFields->setGeometry(BoxMargin, userTop, WindowWidth - 2 * BoxMargin, UserFieldsHeight);
    wwDBGrid_PlantSourceUserFields = new widgets::DBGrid(GroupBox_UserDefinedFields);
    wwDBGrid_PlantSourceUserFields->setObjectName(QStringLiteral("wwDBGrid_PlantSourceUserFields"));
    wwDBGrid_PlantSourceUserFields->setShowTitles(false);
    wwDBGrid_PlantSourceUserFields->setShowIndicator(true);
    wwDBGrid_PlantSourceUserFields->setEditInPlace(true);
    // The rows stand for the configured fields, so the keyboard must not add or remove any; only
    // their values are edited.
    wwDBGrid_PlantSourceUserFields->setKeyboardInsertDelete(false);

    const int notesTop = userTop + UserFieldsHeight + BoxMargin;
    GroupBox_Notes = new QGroupBox(PropagationStrings::BoxNotes(), area);
    GroupBox_Notes->setObjectName(QStringLiteral("GroupBox_Notes"));
    // The notes box takes the rest of the height. With a margin of m the user fields start at 2m +
    // 200 and the notes at 3m + 330, which leaves ClientHeight - 330 - 4m for the notes.
    GroupBox_Notes->setGeometry(BoxMargin, notesTop, WindowWidth - 2 * BoxMargin, ClientHeight - notesTop - BoxMargin);
    wwDBRichEdit_Notes = new widgets::DBRichEdit(GroupBox_Notes);
    wwDBRichEdit_Notes->setObjectName(QStringLiteral("wwDBRichEdit_Notes"));

    // These two boxes have no Qt layout, so the form watches their resize events and fits the
    // content itself in eventFilter. The list box is left out because LayoutBox does not handle
    // it.
    for (QGroupBox *box : {GroupBox_UserDefinedFields, GroupBox_Notes})
        box->installEventFilter(this);

    BitBtn_Detail = new QPushButton(PropagationStrings::DetailCaption());
    BitBtn_Detail->setObjectName(QStringLiteral("BitBtn_Detail"));
    BitBtn_Detail->setToolTip(PropagationStrings::DetailHint());
    // Stays disabled until EnableDetail is called with true.
    BitBtn_Detail->setEnabled(false);
    connect(BitBtn_Detail, &QPushButton::clicked, this, [this] { BitBtn_DetailClick(); });
    AddBottomButton(BitBtn_Detail);
}

// ---- creation

void TForm_PlantSource::OpenDataSets()
{
    // The pick lists are loaded after the base has done its own opening. The Load methods also
    // create the delegates that DataSourceAssignment hands to the grid, so they have to run before
    // it.
    TEntityForm::OpenDataSets();
    LoadComboBoxCollectType();
    LoadComboBoxSourceRegion();
    LoadComboBoxSourceVendor();
}

void TForm_PlantSource::LoadComboBoxCollectType()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantSource.LoadComboBoxCollectType"));
    // Created on the first call only. Later calls replace the entries of the same object, so the
    // delegate set on the grid column stays valid. The two Load methods below work the same way.
    if (!wwDBComboBox_CollectType)
        wwDBComboBox_CollectType = NewPickList(QStringLiteral("wwDBComboBox_CollectType"), wwDBGrid);
    wwDBComboBox_CollectType->setItems(TDataModule_PLANTSOURCE::SourceTypes());
}

void TForm_PlantSource::LoadComboBoxSourceRegion()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantSource.LoadComboBoxSourceRegion"));
    if (!wwDBComboBox_SourceRegion)
        wwDBComboBox_SourceRegion = NewPickList(QStringLiteral("wwDBComboBox_SourceRegion"), wwDBGrid);
    // The empty entry clears a chosen region.
    QStringList regions{QString()};
    // Without the module the list holds just the empty entry and the window still opens.
    if (DataModule_APPLICATIONFIELDS) {
        // PopulateList leaves its result in a list that belongs to the module, so the entries are
        // copied straight away, before a call for another section can replace them. Blank ones are
        // skipped, which keeps the entry above the only empty one.
        DataModule_APPLICATIONFIELDS->PopulateList(PropagationStrings::RegionSection());
        for (const QString &region : std::as_const(DataModule_APPLICATIONFIELDS->StringList_ApplicationFields))
            if (!region.trimmed().isEmpty())
                regions << region;
    }
    wwDBComboBox_SourceRegion->setItems(regions);
}

void TForm_PlantSource::LoadComboBoxSourceVendor()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantSource.LoadComboBoxSourceVendor"));
    if (!wwDBComboBox_SourceVendor)
        wwDBComboBox_SourceVendor = NewPickList(QStringLiteral("wwDBComboBox_SourceVendor"), wwDBGrid);
    // The empty entry clears a chosen vendor.
    QStringList vendors{QString()};
    if (DataModule_VENDOR) {
        // A name shared by several vendors is listed once, since entries with the same name could
        // not be told apart. The comparison respects case: "Green" and "green" stay two entries.
        // Regions are not checked for repeats in this way.
        DataModule_VENDOR->PopulateList();
        // A vendor without a business name cannot be chosen by name.
        for (const QString &name : std::as_const(DataModule_VENDOR->StringList_Vendor))
            if (!name.trimmed().isEmpty() && !vendors.contains(name))
                vendors << name;
    }
    wwDBComboBox_SourceVendor->setItems(vendors);
}

void TForm_PlantSource::DataSourceAssignment()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantSource.DataSourceAssignment"));
    TEntityForm::DataSourceAssignment();
    // Delegates are assigned by field name, so each name must be one of the grid fields in
    // PlantSourceDeclaration.
    wwDBGrid->setColumnDelegate(RegionField(), wwDBComboBox_SourceRegion);
    wwDBGrid->setColumnDelegate(VendorField(), wwDBComboBox_SourceVendor);
    wwDBGrid->setColumnDelegate(TypeField(), wwDBComboBox_CollectType);
    // The program numbers the sources; a typed number would renumber one
    // away from its batches.
    wwDBGrid->setColumnReadOnly(KeyField());
    if (widgets::DBSearchEdit *lot = SearchBox(KeyField()))
        lot->setPictureMask(ApplicationGlobal::MaskInteger9);
    TUserFieldModule &userFields = *DataModule_PLANTSOURCEUSER;
    wwDBGrid_PlantSourceUserFields->setDataSource(&userFields.ProxyDataSource());
    wwDBGrid_PlantSourceUserFields->setColumnFields({QStringLiteral("fieldid"), QStringLiteral("fieldvalue")});
    // The names are the configured fields: typed there, a value would go nowhere.
    wwDBGrid_PlantSourceUserFields->setColumnReadOnly(QStringLiteral("fieldid"));
}

void TForm_PlantSource::FormPositioning()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantSource.FormPositioning"));
    // Both grids get their widths first, because everything below is derived from the width of the
    // source list.
    AlterGridWidth(*wwDBGrid, false, 0);
    AlterGridWidth(*wwDBGrid_PlantSourceUserFields, false, 0);
    // The Origin box fits the list with its margins, the user fields the
    // same width; the window widens when the list needs it, and the notes
    // span the window.
    const int boxWidth = wwDBGrid->width() + 2 * GridMargin;
    // The window only ever grows here. A list 800 wide already exceeds the initial 790, so the
    // window becomes 800 plus two grid margins and two box margins, and room, read after the
    // resize, equals the width of the list box.
    if (boxWidth + 2 * BoxMargin > width())
        resize(boxWidth + 2 * BoxMargin, height());
    const int room = width() - 2 * BoxMargin;
    wwDBGrid->move(GridMargin, wwDBGrid->y());
    // Changes the width alone; position and height stay as the vertical stacking left them.
    const auto place = [](QGroupBox *box, int width) {
        QRect r = box->geometry();
        r.setWidth(width);
        box->setGeometry(r);
    };
    place(GroupBox_List, boxWidth);
    place(GroupBox_UserDefinedFields, boxWidth);
    place(GroupBox_Notes, room);
    // Called directly and not left to the event filter: Qt sends no resize event when the size
    // stays the same and holds it back while a widget is hidden.
    for (QGroupBox *box : {GroupBox_UserDefinedFields, GroupBox_Notes})
        LayoutBox(box);
}

void TForm_PlantSource::LayoutBox(QGroupBox *box)
{
    // Whatever is not the user fields box is treated as the notes box, so only these two may be
    // passed.
    QWidget *content = box == GroupBox_UserDefinedFields ? static_cast<QWidget *>(wwDBGrid_PlantSourceUserFields)
                                                         : static_cast<QWidget *>(wwDBRichEdit_Notes);
    // The content fills the box below its title. A box lower than title and margin together gives
    // a height of 0 and not a negative one.
    content->setGeometry(GridMargin, BoxTitle, box->width() - 2 * GridMargin,
                         std::max(0, box->height() - GridMargin - BoxTitle));
}

// When the resize event arrives the box already has its new size, so LayoutBox can read it. The
// event is passed on to the base in every case and never swallowed here, so the box still handles
// it too. The pointer comparison is what makes the cast valid.
bool TForm_PlantSource::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && (watched == GroupBox_UserDefinedFields || watched == GroupBox_Notes))
        LayoutBox(static_cast<QGroupBox *>(watched));
    return TEntityForm::eventFilter(watched, event);
}

void TForm_PlantSource::FormActivate()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantSource.FormActivate"));
    TDataModule_PLANTSOURCE &sources = *DataModule_PLANTSOURCE;
    // The status bar's main panel stays as it is.
    sources.SetCommonSettings(sources.ClientDataSet_PlantSource);
    sources.BtnEnable();
    BindEditFields();
    sources.GridSetFocus();
}

void TForm_PlantSource::BindEditFields()
{
    wwDBRichEdit_Notes->bind(&DataModule_PLANTSOURCE->DataSource_PlantSource, NotesField());
}

// Moves and sizes the boxes only; the user fields grid and the notes follow through eventFilter.
void TForm_PlantSource::FormResize()
{
    // A third of the extra height (halves to even) to each box, stacked
    // eight pixels apart.
    StackByThirds({GroupBox_List, GroupBox_UserDefinedFields, GroupBox_Notes});
}

// ---- the module's view of the window

void TForm_PlantSource::EnableDetail(bool enabled)
{
    // The button's state also governs the double click on the list, which tests it before opening
    // the batches.
    BitBtn_Detail->setEnabled(enabled);
}

void TForm_PlantSource::FormButtonEvaluation()
{
    DataModule_PLANTSOURCE->BtnEnable();
}

void TForm_PlantSource::FocusField(const QString &fieldName)
{
    // The grid is tried first. When it cannot focus the field, as with one that has no column
    // there, the base looks for another control.
    if (!wwDBGrid->focusColumn(fieldName))
        TEntityForm::FocusField(fieldName);
}

// ---- buttons

void TForm_PlantSource::BitBtn_DetailClick()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantSource.BitBtn_DetailClick"));
    const DetailOpener &opener = InstalledDetailOpener();
    // With no opener registered the user is told so and nothing else happens. "&Detail" loses its
    // "&" on the way, so the message reads: The Detail window is not part of the program yet.
    if (!opener) {
        Prompt::Information(PropagationStrings::WindowNotAvailable().arg(
            QString(PropagationStrings::DetailCaption()).remove(QLatin1Char('&'))));
        return;
    }
    dataset::ClientDataSet &sources = DataModule_PLANTSOURCE->ClientDataSet_PlantSource;
    // The type is read from the current record before the batch window opens, and this window is
    // passed as the owner.
    opener(this, sources.fieldByName(TypeField())->asString(), m_latinName);
    // What was done in the batch window can change what the source allows, for instance deleting
    // it, which its batches prevent. The buttons are therefore evaluated again once the opener
    // returns.
    DataModule_PLANTSOURCE->BtnEnable();
}

void TForm_PlantSource::wwDBGrid_LotDblClick()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantSource.wwDBGrid_LotDblClick"));
    // A disabled button blocks its own clicks but not a direct call of the handler, so the state
    // has to be tested here.
    if (BitBtn_Detail->isEnabled())
        BitBtn_DetailClick();
}
