/*
 * Runs the plant window: the list of plants, the current plant's common names, price category,
 * user fields, properties and notes, and the buttons that lead to related windows. The controls
 * are tied to the data sources of the plant, common-name and user-field modules, so what is typed
 * goes into their datasets and not into the form. The constructor builds the controls, adds the
 * detail modules and only then calls FormCreate. Widths come from the grids in FormPositioning,
 * extra height is shared out in FormResize, and LayoutBox fits the contents of the boxes it
 * handles to their size.
 */
#include "plants/windows/form_plant.h"

#include "global/applicationglobal.h"
#include "data/prompt.h"
#include "data/tableregistry.h"
#include "data/windows/entitylayout.h"
#include "data/traceline.h"
#include "diagnostics/traceroutine.h"
#include "platform/core/exception.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasource.h"
#include "platform/widgets/dbcombobox.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbrichedit.h"
#include "platform/widgets/dbsearchedit.h"
#include "plants/datamodule_plant.h"
#include "plants/datamodule_plantalias.h"
#include "plants/plantsstrings.h"
#include "plants/windows/checkboxcolumndelegate.h"
#include "plants/windows/form_searchcommonname.h"
#include "pricing/datamodule_pricecategory.h"
#include "settings/userfieldmodule.h"
#include "ui/windows/altergrid.h"

#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <memory>

TForm_Plant *Form_Plant = nullptr;

namespace {

using EntityLayout::BoxMargin;
using EntityLayout::BoxTitle;
using EntityLayout::GridMargin;
constexpr int HelpContextPlant = 1030;
constexpr int WindowWidth = 790;
constexpr int MinimumHeight = 590;
// Used for the height of the notes box, which takes what is left below its top edge when the
// window has its minimum height.
constexpr int ClientHeight = EntityLayout::ClientHeight(MinimumHeight);
constexpr int ButtonGap = 4;

QString LatinNameField() { return QStringLiteral("plant_latin_name"); }
QString ProxyValueField() { return QStringLiteral("fieldvalue"); }
QString ProxyIdField() { return QStringLiteral("fieldid"); }

// Each of the three openers lives in a function-local static, which is constructed at its first
// use. A registration made during static initialisation therefore finds it ready, whatever the
// order of the source files. Until something is registered the opener is empty, and
// OpenPlantWindow shows a message instead.
TForm_Plant::PlantWindowOpener &SourceOpener()
{
    static TForm_Plant::PlantWindowOpener opener;
    return opener;
}

TForm_Plant::PlantWindowOpener &InventoryOpener()
{
    static TForm_Plant::PlantWindowOpener opener;
    return opener;
}

TForm_Plant::PlantWindowOpener &PriceOpener()
{
    static TForm_Plant::PlantWindowOpener opener;
    return opener;
}

// The latin name is the grid's only column, the search column and the first edit field. The
// constructor later asks for the search box by this same field name, so the two must stay in step.
EntityFormDeclaration PlantDeclaration()
{
    EntityFormDeclaration d;
    d.name = PlantsStrings::FormPlantName();
    d.caption = PlantsStrings::PlantCaption();
    d.screenCode = ApplicationGlobal::ScreenCodePlant;
    d.helpContext = HelpContextPlant;
    d.gridName = QStringLiteral("wwDBGrid_Plant");
    d.listCaption = PlantsStrings::BoxBotanicalName();
    // Plants are listed in latin-name order only.
    d.titleSorting = false;
    d.showTitles = false;
    d.gridFields = {LatinNameField()};
    d.searchColumns = {{LatinNameField(), QStringLiteral("wwIncrementalSearch_BotanicalName"),
                        PlantsStrings::BotanicalNameHint()}};
    d.firstEditField = LatinNameField();
    d.popupItems = EntityPopupItem::NotePad | EntityPopupItem::Calendar;
    return d;
}

// Called in the constructor's initialiser list, so a missing module throws before any part of the
// window is built. It tests the common-name module too, although it returns only the plant module;
// the form uses both afterwards without testing them again.
TDataModule_PLANT &RequiredPlants()
{
    if (!DataModule_PLANT || !DataModule_PLANTALIAS)
        throw core::Exception(QStringLiteral("The plant modules do not exist"));
    return *DataModule_PLANT;
}

widgets::DBGrid *NewGrid(const QString &name, QWidget *parent)
{
    auto *grid = new widgets::DBGrid(parent);
    grid->setObjectName(name);
    grid->setShowTitles(false);
    grid->setShowIndicator(true);
    grid->setEditInPlace(true);
    return grid;
}

// The buttons of the bottom row are made without a parent and then handed to AddBottomButton.
// Auto-default is switched off because in a dialog Qt would otherwise let Enter press a button
// that has the focus or comes next to it.
QPushButton *NewButton(const QString &name, const QString &caption, const QString &hint, QWidget *parent = nullptr)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setAutoDefault(false);
    return button;
}

} // namespace

TForm_Plant::TForm_Plant(QWidget *parent) : TEntityForm(RequiredPlants(), PlantDeclaration(), parent)
{
    // Minimum and maximum width are equal, so the user can change only the height; FormPositioning
    // and FormResize both rely on that.
    setMinimumSize(WindowWidth, MinimumHeight);
    setMaximumWidth(WindowWidth);
    resize(WindowWidth, MinimumHeight);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    // Must come before FormCreate: OpenDataSets, DataSourceAssignment and FormPositioning use
    // these controls without testing that they exist.
    BuildControls();
    AddDetailModule(*DataModule_PLANTALIAS);
    // The properties and user-field modules are optional; without one, its box is still shown but
    // its grid gets no data source.
    if (TUserFieldModule *properties = Properties())
        AddDetailModule(*properties);
    if (TUserFieldModule *userFields = UserFields())
        AddDetailModule(*userFields);
    FormCreate();
    wwIncrementalSearch_BotanicalName = SearchBox(LatinNameField());
}

TForm_Plant::~TForm_Plant() = default;

// The window lives only for this call: the unique_ptr destroys it when ExecWithInstance returns or
// throws, so no pointer to it may be kept beyond that.
void TForm_Plant::Execute(QWidget *owner)
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_Plant.Execute"));
    auto window = std::make_unique<TForm_Plant>(owner);
    ExecWithInstance(*window, Form_Plant);
}

// There is one opener for each button, so a later registration replaces the earlier one, and an
// empty opener brings back the message that the window is not available.
void TForm_Plant::RegisterSourceOpener(PlantWindowOpener opener) { SourceOpener() = std::move(opener); }
void TForm_Plant::RegisterInventoryOpener(PlantWindowOpener opener) { InventoryOpener() = std::move(opener); }
void TForm_Plant::RegisterPriceOpener(PlantWindowOpener opener) { PriceOpener() = std::move(opener); }

// The cast gives null both when no such table is registered and when its module is of another
// type, so callers test the result before using it.
TUserFieldModule *TForm_Plant::UserFields()
{
    return dynamic_cast<TUserFieldModule *>(TableRegistry::Find(QStringLiteral("PLANT_USER")));
}

TUserFieldModule *TForm_Plant::Properties()
{
    return dynamic_cast<TUserFieldModule *>(TableRegistry::Find(QStringLiteral("PLANT_PROPERTIES")));
}

void TForm_Plant::BuildControls()
{
    QWidget *area = ClientArea();
    // Placed for the minimum height; FormPositioning sets the widths.
    GroupBox_List->setGeometry(BoxMargin, BoxMargin, 380, 210);

    GroupBox_CommonName = new QGroupBox(PlantsStrings::BoxCommonName(), area);
    GroupBox_CommonName->setObjectName(QStringLiteral("GroupBox_CommonName"));
    // The boxes start 8 pixels apart: this one ends at 226 + 130 = 356, the price category runs
    // from 364 to 416 and the notes begin at 424. On the right the properties box also ends at 216
    // + 200 = 416, so both columns close on one line above the notes. Changing one height means
    // moving the boxes below it.
    GroupBox_CommonName->setGeometry(BoxMargin, 226, 380, 130);
    wwDBGrid_PlantCommonName = NewGrid(QStringLiteral("wwDBGrid_PlantCommonName"), GroupBox_CommonName);
    BitBtn_CommonNameSearch = NewButton(QStringLiteral("BitBtn_CommonNameSearch"), PlantsStrings::SearchCaption(),
                                        PlantsStrings::SearchHint(), GroupBox_CommonName);
    BitBtn_Add = NewButton(QStringLiteral("BitBtn_Add"), PlantsStrings::AddCaption(), PlantsStrings::AddHint(),
                           GroupBox_CommonName);
    BitBtn_Delete = NewButton(QStringLiteral("BitBtn_Delete"), PlantsStrings::DeleteCaption(),
                              PlantsStrings::DeleteHint(), GroupBox_CommonName);
    connect(BitBtn_CommonNameSearch, &QPushButton::clicked, this, [this] { BitBtn_CommonNameSearchClick(); });
    connect(BitBtn_Add, &QPushButton::clicked, this, [this] { BitBtn_AddClick(); });
    connect(BitBtn_Delete, &QPushButton::clicked, this, [this] { BitBtn_DeleteClick(); });

    GroupBox_PriceCategory = new QGroupBox(PlantsStrings::BoxPriceCategory(), area);
    GroupBox_PriceCategory->setObjectName(QStringLiteral("GroupBox_PriceCategory"));
    GroupBox_PriceCategory->setGeometry(BoxMargin, 364, 380, 52);
    wwDBComboBox_PriceCategory = new widgets::DBComboBox(GroupBox_PriceCategory);
    wwDBComboBox_PriceCategory->setObjectName(QStringLiteral("wwDBComboBox_PriceCategory"));

    GroupBox_UserDefinedFields = new QGroupBox(PlantsStrings::BoxUserDefinedFields(), area);
    GroupBox_UserDefinedFields->setObjectName(QStringLiteral("GroupBox_UserDefinedFields"));
    GroupBox_UserDefinedFields->setGeometry(396, BoxMargin, 386, 200);
    wwDBGrid_PlantUserFields = NewGrid(QStringLiteral("wwDBGrid_PlantUserFields"), GroupBox_UserDefinedFields);
    // The rows stand for the configured fields, so the keyboard must not add or remove any; the
    // properties grid is set the same way.
    wwDBGrid_PlantUserFields->setKeyboardInsertDelete(false);

    GroupBox_Properties = new QGroupBox(PlantsStrings::BoxProperties(), area);
    GroupBox_Properties->setObjectName(QStringLiteral("GroupBox_Properties"));
    GroupBox_Properties->setGeometry(396, 216, 386, 200);
    wwDBGrid_PlantProperties = NewGrid(QStringLiteral("wwDBGrid_PlantProperties"), GroupBox_Properties);
    wwDBGrid_PlantProperties->setKeyboardInsertDelete(false);

    GroupBox_Notes = new QGroupBox(PlantsStrings::BoxNotes(), area);
    GroupBox_Notes->setObjectName(QStringLiteral("GroupBox_Notes"));
    GroupBox_Notes->setGeometry(BoxMargin, 424, WindowWidth - 2 * BoxMargin, ClientHeight - 424 - BoxMargin);
    wwDBRichEdit_Note = new widgets::DBRichEdit(GroupBox_Notes);
    wwDBRichEdit_Note->setObjectName(QStringLiteral("wwDBRichEdit_Note"));

    // The list box is left out here, as LayoutBox has no branch for it.
    for (QGroupBox *box : {GroupBox_CommonName, GroupBox_PriceCategory, GroupBox_UserDefinedFields,
                           GroupBox_Properties, GroupBox_Notes})
        box->installEventFilter(this);

    BitBtn_Source = NewButton(QStringLiteral("BitBtn_Source"), PlantsStrings::SourceCaption(),
                              PlantsStrings::SourceHint());
    BitBtn_Inventory = NewButton(QStringLiteral("BitBtn_Inventory"), PlantsStrings::InventoryCaption(),
                                 PlantsStrings::InventoryHint());
    BitBtn_Price = NewButton(QStringLiteral("BitBtn_Price"), PlantsStrings::PriceCaption(), PlantsStrings::PriceHint());
    connect(BitBtn_Source, &QPushButton::clicked, this, [this] { BitBtn_SourceClick(); });
    connect(BitBtn_Inventory, &QPushButton::clicked, this, [this] { BitBtn_InventoryClick(); });
    connect(BitBtn_Price, &QPushButton::clicked, this, [this] { BitBtn_PriceClick(); });
    for (QPushButton *button : {BitBtn_Source, BitBtn_Inventory, BitBtn_Price})
        AddBottomButton(button);
}

// ---- creation

void TForm_Plant::OpenDataSets()
{
    TEntityForm::OpenDataSets();
    TraceLine(PlantsStrings::CreateStepLine(0));
    // The list is filled before the combo box copies it two steps below. Without a price-category
    // module the combo box gets an empty list.
    if (DataModule_PRICECATEGORY)
        DataModule_PRICECATEGORY->PopulateList();
    TraceLine(PlantsStrings::CreateStepLine(1));
    wwDBComboBox_PriceCategory->setItems(DataModule_PRICECATEGORY ? DataModule_PRICECATEGORY->CategoryList
                                                                  : QStringList());
    TraceLine(PlantsStrings::CreateStepLine(2));
}

void TForm_Plant::DataSourceAssignment()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_Plant.DataSourceAssignment"));
    TEntityForm::DataSourceAssignment();
    wwDBGrid->setEditInPlace(true);
    // The grid shows the proxy table and not the stored common names; the Add and Delete buttons
    // work on the same proxy, so grid and buttons act on the same rows.
    wwDBGrid_PlantCommonName->setDataSource(&DataModule_PLANTALIAS->DataSource_PlantAliasProxy);
    wwDBGrid_PlantCommonName->setColumnFields({ProxyValueField()});
    if (TUserFieldModule *userFields = UserFields()) {
        wwDBGrid_PlantUserFields->setDataSource(&userFields->ProxyDataSource());
        wwDBGrid_PlantUserFields->setColumnFields({ProxyIdField(), ProxyValueField()});
        // The names are the configured fields: typed there, a value would go nowhere.
        wwDBGrid_PlantUserFields->setColumnReadOnly(ProxyIdField());
    }
    if (TUserFieldModule *properties = Properties()) {
        wwDBGrid_PlantProperties->setDataSource(&properties->ProxyDataSource());
        wwDBGrid_PlantProperties->setColumnFields({ProxyIdField(), ProxyValueField()});
        wwDBGrid_PlantProperties->setColumnReadOnly(ProxyIdField());
        // A property counts as set when its value is "1"; ticking writes "1" and clearing writes
        // "0". The grid is the delegate's parent and deletes it along with itself.
        wwDBGrid_PlantProperties->setColumnDelegate(
            ProxyValueField(),
            new TCheckBoxColumnDelegate(QStringLiteral("1"), QStringLiteral("0"), wwDBGrid_PlantProperties));
    }
}

void TForm_Plant::FormPositioning()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_Plant.FormPositioning"));
    const QList<widgets::DBGrid *> grids = {wwDBGrid, wwDBGrid_PlantCommonName, wwDBGrid_PlantUserFields,
                                            wwDBGrid_PlantProperties};
    // The grids get their widths first, since the boxes are measured from them below.
    for (widgets::DBGrid *grid : grids)
        AlterGridWidth(*grid, false, 0);

    // The left column is as wide as the wider of its two grids needs. The right column takes the
    // width of the user-field grid, but no more than remains after the left column and three
    // margins, and is placed against the right edge. The properties box takes that same width
    // whatever its own grid would need.
    const int leftWidth = std::max(wwDBGrid->width(), wwDBGrid_PlantCommonName->width()) + 2 * GridMargin;
    const int room = WindowWidth - 3 * BoxMargin - leftWidth;
    const int rightWidth = std::clamp(wwDBGrid_PlantUserFields->width() + 2 * GridMargin, 0, room);
    const int rightLeft = WindowWidth - BoxMargin - rightWidth;
    // Changes only the left edge and the width; moveLeft keeps the size, so the top and height
    // from BuildControls survive.
    const auto place = [](QGroupBox *box, int left, int width) {
        QRect r = box->geometry();
        r.moveLeft(left);
        r.setWidth(width);
        box->setGeometry(r);
    };
    place(GroupBox_List, BoxMargin, leftWidth);
    place(GroupBox_CommonName, BoxMargin, leftWidth);
    place(GroupBox_PriceCategory, BoxMargin, leftWidth);
    place(GroupBox_UserDefinedFields, rightLeft, rightWidth);
    place(GroupBox_Properties, rightLeft, rightWidth);
    place(GroupBox_Notes, BoxMargin, WindowWidth - 2 * BoxMargin);
    wwDBGrid->move(GridMargin, wwDBGrid->y());
    // Called directly because a box whose size did not change sends no resize event, and its
    // contents would keep their old place.
    for (QGroupBox *box : {GroupBox_CommonName, GroupBox_PriceCategory, GroupBox_UserDefinedFields,
                           GroupBox_Properties, GroupBox_Notes})
        LayoutBox(box);
}

// The contents of a box follow its size: grids fill it under the title;
// under the common names the Search, Add and Delete buttons.
void TForm_Plant::LayoutBox(QGroupBox *box)
{
    const int inner = box->width() - 2 * GridMargin;
    const int bottom = box->height() - GridMargin;
    if (box == GroupBox_CommonName) {
        const int buttonHeight = BitBtn_Add->sizeHint().height();
        // The height leaves room for the buttons and a one-pixel gap. If the title took 20, the
        // buttons 24 and bottom were 120, the grid would get 120 - 20 - 24 - 1 = 75 and cover 20
        // to 94; the buttons would start at 94 + 2 = 96 and end just at 120.
        wwDBGrid_PlantCommonName->setGeometry(GridMargin, BoxTitle, inner,
                                              std::max(0, bottom - BoxTitle - buttonHeight - 1));
        // Under the name column, as the search box sits under the latin names.
        const int indicator = wwDBGrid_PlantCommonName->showIndicator()
            ? wwDBGrid_PlantCommonName->verticalHeader()->width() : 0;
        const int left = GridMargin + indicator + 3;
        const int add = BitBtn_Add->sizeHint().width();
        const int remove = BitBtn_Delete->sizeHint().width();
        // Search takes the width that Add, Delete and the two gaps leave over, but never less than
        // its own hint. With an inner width of 360, an indicator of 12 and two buttons of 50, it
        // gets 360 - 15 - 100 - 8 = 237.
        const int search = std::max(BitBtn_CommonNameSearch->sizeHint().width(),
                                    GridMargin + inner - left - add - remove - 2 * ButtonGap);
        const int top = wwDBGrid_PlantCommonName->geometry().bottom() + 2;
        BitBtn_CommonNameSearch->setGeometry(left, top, search, buttonHeight);
        BitBtn_Add->setGeometry(left + search + ButtonGap, top, add, buttonHeight);
        BitBtn_Delete->setGeometry(left + search + add + 2 * ButtonGap, top, remove, buttonHeight);
    } else if (box == GroupBox_PriceCategory) {
        wwDBComboBox_PriceCategory->setGeometry(GridMargin, BoxTitle, inner,
                                                wwDBComboBox_PriceCategory->sizeHint().height());
    } else {
        // Any box not named before this ends up as the notes box, so a new box needs a branch of
        // its own or it would resize the note editor.
        QWidget *content = box == GroupBox_UserDefinedFields ? static_cast<QWidget *>(wwDBGrid_PlantUserFields)
            : box == GroupBox_Properties                     ? static_cast<QWidget *>(wwDBGrid_PlantProperties)
                                                             : static_cast<QWidget *>(wwDBRichEdit_Note);
        content->setGeometry(GridMargin, BoxTitle, inner, std::max(0, bottom - BoxTitle));
    }
}

// Keeps the contents fitted whenever a box changes size. The list box is kept out because
// LayoutBox would take it for the notes box. The event is only observed and still goes on to the
// base class.
bool TForm_Plant::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize)
        if (auto *box = qobject_cast<QGroupBox *>(watched); box && box != GroupBox_List)
            LayoutBox(box);
    return TEntityForm::eventFilter(watched, event);
}

void TForm_Plant::FormActivate()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_Plant.FormActivate"));
    TDataModule_PLANT &plants = *DataModule_PLANT;
    // The settings and button states are renewed on each activation, and the note and price
    // category are bound to the plant's data source again.
    plants.SetCommonSettings(plants.ClientDataSet_Plant);
    plants.BtnEnable();
    BindEditFields();
    // Shown now, the grids know their indicator widths; the indicator
    // widens with the first row.
    for (widgets::DBGrid *grid : {wwDBGrid, wwDBGrid_PlantCommonName, wwDBGrid_PlantUserFields,
                                  wwDBGrid_PlantProperties})
        KeepGridColumnsFitted(*grid);
    ShowPlantCaption(plants.PlantWindowCaption());
    DataModule_PLANTALIAS->AliasDeleteButtonEnabler();
    FocusField(LatinNameField());
}

void TForm_Plant::BindEditFields()
{
    wwDBRichEdit_Note->bind(&DataModule_PLANT->DataSource_Plant, QStringLiteral("plant_blob"));
    wwDBComboBox_PriceCategory->bind(&DataModule_PLANT->DataSource_Plant, QStringLiteral("plant_price_category"));
}

void TForm_Plant::FormResize()
{
    // A third of the extra height, halves to even: twice to the plants,
    // once to each of the other growing boxes.
    int third = 0;
    // False means there is no height to share out, and the boxes stay where they are.
    if (!ExtraHeightThird(third))
        return;
    QRect list, common, category, user, properties, notes;
    // The two lists run in parallel: entry i of the base geometry belongs to box i. Sizes are
    // worked out from that base and not from the present ones, so repeated resizing does not add
    // up rounding.
    const QVector<QGroupBox *> &boxes = ResizedGroupBoxes();
    for (int i = 0; i < boxes.size(); ++i) {
        const QRect base = BaseGroupBoxGeometry().at(i);
        QGroupBox *box = boxes.at(i);
        if (box == GroupBox_List)
            list = base.adjusted(0, 0, 0, 2 * third);
        else if (box == GroupBox_CommonName)
            common = base;
        else if (box == GroupBox_PriceCategory)
            category = base;
        else if (box == GroupBox_UserDefinedFields)
            user = base.adjusted(0, 0, 0, third);
        else if (box == GroupBox_Properties)
            properties = base.adjusted(0, 0, 0, third);
        else if (box == GroupBox_Notes)
            notes = base.adjusted(0, 0, 0, third);
    }
    // QRect::bottom() is the last row inside the box, hence the + 1: a box at 10 with height 100
    // has its bottom at 109, and the next one starts at 110 plus the margin.
    const auto under = [](QRect &box, const QRect &above) { box.moveTop(above.bottom() + 1 + BoxMargin); };
    // Each box is placed under one that already has its final position, so the order matters. With
    // a third of 20, the list grows by 40, the common names and price category move down 40, and
    // the notes move 40 and grow 20. On the right the user fields grow 20 and the properties move
    // 20 and grow 20, so both columns still end level above the notes.
    under(common, list);
    under(category, common);
    under(properties, user);
    under(notes, category);
    GroupBox_List->setGeometry(list);
    GroupBox_CommonName->setGeometry(common);
    GroupBox_PriceCategory->setGeometry(category);
    GroupBox_UserDefinedFields->setGeometry(user);
    GroupBox_Properties->setGeometry(properties);
    GroupBox_Notes->setGeometry(notes);
}

// ---- the module's view of the window

void TForm_Plant::EnablePlantButtons(bool source, bool inventory, bool price)
{
    BitBtn_Source->setEnabled(source);
    BitBtn_Inventory->setEnabled(inventory);
    BitBtn_Price->setEnabled(price);
    // A common name belongs to a plant: one shown or one being entered.
    const dataset::ClientDataSet &plants = DataModule_PLANT->ClientDataSet_Plant;
    BitBtn_Add->setEnabled(plants.isActive() && (!plants.isEmpty() || plants.state() == dataset::dsInsert));
}

void TForm_Plant::ShowPlantCaption(const QString &caption)
{
    setWindowTitle(caption);
}

void TForm_Plant::EnableCommonNameDelete(bool enabled)
{
    BitBtn_Delete->setEnabled(enabled);
}

// The common-name Search button follows the search boxes, since it too leads to another plant.
void TForm_Plant::SetSearchBoxesEnabled(bool enabled)
{
    TEntityForm::SetSearchBoxesEnabled(enabled);
    BitBtn_CommonNameSearch->setEnabled(enabled);
}

// Sends the focus for the latin name and the common name to their grids and leaves other fields to
// the base class. Field names are compared without regard to case.
void TForm_Plant::FocusField(const QString &fieldName)
{
    widgets::DBGrid *grid = nullptr;
    if (fieldName.compare(LatinNameField(), Qt::CaseInsensitive) == 0)
        grid = wwDBGrid;
    else if (fieldName.compare(ProxyValueField(), Qt::CaseInsensitive) == 0)
        grid = wwDBGrid_PlantCommonName;
    if (!grid)
        return TEntityForm::FocusField(fieldName);
    grid->setFocus(Qt::OtherFocusReason);
    const int column = grid->columnOfField(fieldName);
    const QModelIndex current = grid->currentIndex();
    // Only the column changes; the row, and so the current record, stays. In a grid without a
    // current cell it is enough to have set the focus.
    if (column >= 0 && current.isValid() && current.column() != column)
        grid->setCurrentIndex(current.siblingAtColumn(column));
}

void TForm_Plant::FormButtonEvaluation()
{
    DataModule_PLANT->BtnEnable();
}

// ---- buttons

void TForm_Plant::OpenPlantWindow(const PlantWindowOpener &opener, const QString &caption)
{
    TDataModule_PLANT &plants = *DataModule_PLANT;
    if (!opener) {
        // The caption loses its accelerator mark first, so "S&ource" appears in the message as
        // "Source".
        Prompt::Information(PlantsStrings::WindowNotAvailable().arg(QString(caption).remove(QLatin1Char('&'))));
        return;
    }
    opener(this, plants.GetCurrentPlantName(), plants.GetCurrentPlantPriceCategory());
    // Evaluated again after the opener returns, as the other window may have changed what the
    // button states depend on.
    plants.BtnEnable();
}

void TForm_Plant::BitBtn_SourceClick()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_Plant.BitBtn_SourceClick"));
    OpenPlantWindow(SourceOpener(), PlantsStrings::SourceCaption());
}

void TForm_Plant::BitBtn_InventoryClick()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_Plant.BitBtn_InventoryClick"));
    OpenPlantWindow(InventoryOpener(), PlantsStrings::InventoryCaption());
}

void TForm_Plant::BitBtn_PriceClick()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_Plant.BitBtn_PriceClick"));
    TraceLine(PlantsStrings::FormPriceCategoryLine() + DataModule_PLANT->GetCurrentPlantPriceCategory());
    OpenPlantWindow(PriceOpener(), PlantsStrings::PriceCaption());
}

void TForm_Plant::BitBtn_CommonNameSearchClick()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_Plant.BitBtn_CommonNameSearchClick"));
    TDataModule_PLANTALIAS &aliases = *DataModule_PLANTALIAS;
    dataset::ClientDataSet &proxy = aliases.kbmMemTable_PlantAliasProxy;
    // Read before the names are closed, because the proxy's current row is the source of the text;
    // a closed or empty proxy gives an empty string.
    SearchAlias = proxy.isActive() && !proxy.isEmpty() ? proxy.fieldByName(ProxyValueField())->asString() : QString();
    aliases.DataSetClose();
    bool chosen = false;
    try {
        // Released before the names open again, so this window's code is
        // back and the copy is refilled.
        TForm_SearchCommonName search(this);
        chosen = search.exec() == QDialog::Accepted;
    } catch (...) {
        // The names are opened again on this path too, so an exception from the search does not
        // leave the window with its common names closed.
        aliases.DataSetOpen();
        throw;
    }
    aliases.DataSetOpen();
    // Close leaves the window on its plant.
    if (chosen)
        LocatePlantMaster();
    FocusField(LatinNameField());
}

void TForm_Plant::LocatePlantMaster()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_Plant.LocatePlantMaster"));
    // SelectedPlantKey counts only after an accepted search; the sole call in this form is guarded
    // by that.
    DataModule_PLANT->ClientDataSet_Plant.locate(QStringLiteral("plant_key"), SelectedPlantKey);
}

void TForm_Plant::BitBtn_AddClick()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_Plant.BitBtn_AddClick"));
    // The focus moves before the insert, so an editor still open in another grid has lost it by
    // the time the new row appears.
    wwDBGrid_PlantCommonName->setFocus(Qt::OtherFocusReason);
    dataset::ClientDataSet &proxy = DataModule_PLANTALIAS->kbmMemTable_PlantAliasProxy;
    proxy.insert();
    // The cell to type into is the new row's name.
    const int column = wwDBGrid_PlantCommonName->columnOfField(ProxyValueField());
    // Both values can be negative, when the column is not shown or the row has no place in the
    // view; the insert then stands but no cell is selected.
    if (column >= 0 && proxy.viewRow() >= 0)
        wwDBGrid_PlantCommonName->setCurrentIndex(wwDBGrid_PlantCommonName->model()->index(proxy.viewRow(), column));
}

void TForm_Plant::BitBtn_DeleteClick()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_Plant.BitBtn_DeleteClick"));
    wwDBGrid_PlantCommonName->setFocus(Qt::OtherFocusReason);
    dataset::ClientDataSet &proxy = DataModule_PLANTALIAS->kbmMemTable_PlantAliasProxy;
    // The insert state is tested separately because the table may be empty apart from a first name
    // still being typed, which Delete must also be able to remove.
    if (proxy.isActive() && (!proxy.isEmpty() || proxy.state() == dataset::dsInsert))
        proxy.deleteRecord();
}
