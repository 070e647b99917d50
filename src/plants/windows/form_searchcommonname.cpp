/*
 * Lets the user turn a common name into a plant key, with two globals as the only exchange with
 * the caller. SearchAlias is read when the data sets open; SelectedPlantKey is written then and
 * again when a row is accepted. The window works on the shared common-name module, which
 * OpenDataSets switches to all plants and CloseDataSets switches back to the current one, so the
 * two have to stay paired. Because the key already changes on opening, a caller must look at the
 * dialog result before using it.
 */
#include "plants/windows/form_searchcommonname.h"

#include "global/applicationglobal.h"
#include "diagnostics/traceroutine.h"
#include "platform/dataset/clientdataset.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbnavigator.h"
#include "platform/widgets/dbsearchedit.h"
#include "plants/datamodule_plantalias.h"
#include "plants/plantsstrings.h"
#include "ui/windows/altergrid.h"

#include <QGroupBox>
#include <QPushButton>

QString SearchAlias;
int SelectedPlantKey = 0;

namespace {

constexpr int HelpContextSearch = 1040;
constexpr int WindowWidth = 648;
constexpr int MinimumHeight = 484;
constexpr int GridMargin = 8;   // the grid's left margin in its box

QString NameField() { return TDataModule_PLANTALIAS::NameField(); }

// Grid and search box both work on the one name field, which is also the key the constructor hands
// to SearchBox to get the box back.
EntityFormDeclaration SearchDeclaration()
{
    EntityFormDeclaration d;
    d.name = PlantsStrings::FormSearchName();
    d.caption = PlantsStrings::SearchWindowCaption();
    d.screenCode = ApplicationGlobal::ScreenCodePlantSearch;
    d.helpContext = HelpContextSearch;
    d.gridName = QStringLiteral("wwDBGrid_SearchCommonName");
    d.listCaption = PlantsStrings::BoxCommonName();
    d.titleSorting = false;
    d.showTitles = false;
    d.gridFields = {NameField()};
    d.searchColumns = {{NameField(), QStringLiteral("wwIncrementalSearch_CommonName"),
                        PlantsStrings::CommonNameSearchHint()}};
    return d;
}

// Runs in the constructor's initialiser list, so a missing module raises before the base class is
// given a reference to it.
TDataModule_PLANTALIAS &RequiredAliases()
{
    if (!DataModule_PLANTALIAS)
        throw core::Exception(QStringLiteral("The common-name module does not exist"));
    return *DataModule_PLANTALIAS;
}

} // namespace

TForm_SearchCommonName::TForm_SearchCommonName(QWidget *parent)
    : TEntityForm(RequiredAliases(), SearchDeclaration(), parent)
{
    // Equal minimum and maximum widths leave only the height free, which is why FormResize deals
    // with height alone.
    setMinimumSize(WindowWidth, MinimumHeight);
    setMaximumWidth(WindowWidth);
    resize(WindowWidth, MinimumHeight);
    // Placed for the minimum height: the client area is 484 - 41 - 20.
    GroupBox_List->setGeometry(GridMargin, GridMargin, WindowWidth - 2 * GridMargin, 423 - 2 * GridMargin);
    BitBtn_Close->setObjectName(QStringLiteral("CloseBtn"));
    BitBtn_Help->setObjectName(QStringLiteral("HelpBtn"));
    DBNavigator1->hide();
    wwDBGrid->setKeyboardInsertDelete(false);
    wwDBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(wwDBGrid, &QAbstractItemView::doubleClicked, this, [this] { ReturnPlantKeySelected(); });

    OkBtn = new QPushButton(PlantsStrings::OkCaption());
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setToolTip(PlantsStrings::OkHint());
    connect(OkBtn, &QPushButton::clicked, this, [this] { ReturnPlantKeySelected(); });
    AddBottomButton(OkBtn);
    // The search box pointer is fetched after this call; until then it is null, which FormActivate
    // allows for.
    FormCreate();
    wwIncrementalSearch_CommonName = SearchBox(NameField());
}

TForm_SearchCommonName::~TForm_SearchCommonName() = default;

// The unchecked cast holds because the constructor passes a TDataModule_PLANTALIAS to the base
// class.
TDataModule_PLANTALIAS &TForm_SearchCommonName::Aliases() const
{
    return static_cast<TDataModule_PLANTALIAS &>(Module());
}

void TForm_SearchCommonName::OpenDataSets()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_SearchCommonName.OpenDataSets"));
    TDataModule_PLANTALIAS &aliases = Aliases();
    // The switch to all plants comes before the base class opens the data, and the locate after
    // it, since it needs an open data set.
    aliases.ShowAllPlants();
    TEntityForm::OpenDataSets();
    dataset::ClientDataSet &names = aliases.ClientDataSet_PlantAlias;
    // Not found: the first name in name order, where the open left it.
    names.locate(NameField(), SearchAlias);
    SelectedPlantKey = names.isEmpty() ? 0 : names.fieldByName(QStringLiteral("plant_key"))->asInteger();
}

void TForm_SearchCommonName::CloseDataSets()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_SearchCommonName.CloseDataSets"));
    // The data is closed first and only then tied to the current plant again.
    TEntityForm::CloseDataSets();
    Aliases().ShowCurrentPlant();
}

void TForm_SearchCommonName::FormPositioning()
{
    // The grid gets its final width first, as the box is measured from it: a grid 600 wide gives a
    // box 616 wide with its left edge at 24. A grid wider than the window keeps the box at 0.
    AlterGridWidth(*wwDBGrid, false, 0);
    const int clientWidth = width();
    QRect box = GroupBox_List->geometry();
    box.setWidth(wwDBGrid->width() + 2 * GridMargin);
    box.moveLeft(std::max(0, (clientWidth - wwDBGrid->width()) / 2));
    GroupBox_List->setGeometry(box);
    wwDBGrid->move(GridMargin, wwDBGrid->y());
}

void TForm_SearchCommonName::FormActivate()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_SearchCommonName.FormActivate"));
    if (wwIncrementalSearch_CommonName)
        wwIncrementalSearch_CommonName->setFocus(Qt::OtherFocusReason);
}

// Starts from the base geometry, not the present one, so repeated resizes do not add up. In a
// window 584 high, 100 above the minimum, a box with a base height of 407 becomes 507.
void TForm_SearchCommonName::FormResize()
{
    if (!Ready() || ResizedGroupBoxes().isEmpty() || height() < minimumHeight())
        return;
    QRect box = BaseGroupBoxGeometry().constFirst();
    box.setHeight(box.height() + height() - minimumHeight());
    ResizedGroupBoxes().constFirst()->setGeometry(box);
}

void TForm_SearchCommonName::ApplyNavigator(const NavigatorSetting &)
{
    DBNavigator1->hide();
}

// With a closed or empty list the key set by OpenDataSets stands and the window still accepts, so
// an accepted result can carry the key 0.
void TForm_SearchCommonName::ReturnPlantKeySelected()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_SearchCommonName.ReturnPlantKeySelected"));
    dataset::ClientDataSet &names = Aliases().ClientDataSet_PlantAlias;
    if (names.isActive() && !names.isEmpty())
        SelectedPlantKey = names.fieldByName(QStringLiteral("plant_key"))->asInteger();
    accept();
}
