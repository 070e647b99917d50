/*
 * Runs the window in which the prices of a plant are edited in a grid with one price column per
 * level of a price category. Execute stores the category in FormPriceCategory, builds the window
 * and shows it modally. OpenDataSets opens the three price modules and fills the in-memory grid,
 * and DataSourceAssignment then fits search boxes and masks to the columns that grid has, so it
 * must not run before the grid is built. The data belongs to global modules that have to exist
 * before the window does; the window only refers to them.
 */
#include "pricing/windows/form_plantprice.h"

#include "global/applicationglobal.h"
#include "data/windows/entitylayout.h"
#include "diagnostics/datamodule_debug.h"
#include "diagnostics/traceroutine.h"
#include "platform/core/exception.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasource.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbsearchbar.h"
#include "platform/widgets/dbsearchedit.h"
#include "pricing/datamodule_plantprice.h"
#include "pricing/datamodule_plantpricelevel.h"
#include "pricing/datamodule_pricecategory.h"
#include "pricing/pricingstrings.h"

#include <QGroupBox>
#include <QPushButton>
#include <memory>

TForm_PlantPrice *Form_PlantPrice = nullptr;
// Written by Execute before the window is built and not cleared afterwards, so it keeps the
// category of the last window opened.
QString FormPriceCategory;

namespace {

constexpr int HelpContextPlantPrice = 1100;
constexpr int WindowWidth = 790;
constexpr int MinimumHeight = 586;
// Edit only: Insert while the grid has no rows.
constexpr int NavigatorModeEdit = 2;

EntityFormDeclaration PlantPriceDeclaration()
{
    EntityFormDeclaration d;
    d.name = PricingStrings::FormPlantPriceName();
    d.caption = PricingStrings::PlantPriceCaption();
    d.screenCode = ApplicationGlobal::ScreenCodePlantPrice;
    d.helpContext = HelpContextPlantPrice;
    d.navigatorMode = NavigatorModeEdit;
    d.gridName = QStringLiteral("wwDBGrid_Price");
    d.listCaption = PricingStrings::BoxPrice();
    d.sortColumnInCapitals = true;
    // Names the first price column, "proxy_price0", and not the grid's first column, which is a
    // class column when there is one.
    d.firstEditField = PlantPriceGridShape::PriceField(0);
    d.popupItems = EntityPopupItem::NotePad | EntityPopupItem::Calculator | EntityPopupItem::Calendar;
    return d;
}

// Called while the base class arguments are evaluated, so a missing module throws before any part
// of the window exists. All three modules are checked although one is returned, because the
// methods below use them without a test of their own.
TDataModule_PLANTPRICE &RequiredPrices()
{
    if (!DataModule_PLANTPRICE || !DataModule_PLANTPRICELEVEL || !DataModule_PRICECATEGORY)
        throw core::Exception(QStringLiteral("The price modules do not exist"));
    return *DataModule_PLANTPRICE;
}

// The boxes a class column may have, in the order they are laid out; only
// the columns the grid shows get theirs.
QVector<EntitySearchColumn> ClassSearchColumns()
{
    // The field names must equal those of the grid's class columns, as DataSourceAssignment looks
    // them up by name; a misspelt one would simply get no box.
    return {{QStringLiteral("proxy_source_region"), QStringLiteral("wwIncrementalSearch_SourceRegion"),
             PricingStrings::SourceRegionSearchHint()},
            {QStringLiteral("proxy_grade"), QStringLiteral("wwIncrementalSearch_Grade"),
             PricingStrings::GradeSearchHint()},
            {QStringLiteral("proxy_age"), QStringLiteral("wwIncrementalSearch_Age"), PricingStrings::AgeSearchHint()},
            {QStringLiteral("proxy_size"), QStringLiteral("wwIncrementalSearch_Size"),
             PricingStrings::SizeSearchHint()}};
}

} // namespace

TForm_PlantPrice::TForm_PlantPrice(QWidget *parent)
    : TEntityForm(RequiredPrices(), PlantPriceDeclaration(), parent)
{
    setMinimumSize(WindowWidth, MinimumHeight);
    resize(WindowWidth, MinimumHeight);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    BitBtn_Help->setObjectName(QStringLiteral("HelpBtn"));
    BitBtn_Close->setObjectName(QStringLiteral("CloseBtn"));
    GroupBox_List->setObjectName(QStringLiteral("GroupBox_Price"));
    // Placed for the minimum height, as every entity window's boxes: the
    // client area has no size of its own before the window is shown.
    GroupBox_List->setGeometry(EntityLayout::BoxMargin, EntityLayout::BoxMargin,
                               WindowWidth - 2 * EntityLayout::BoxMargin,
                               EntityLayout::ClientHeight(MinimumHeight) - 2 * EntityLayout::BoxMargin);
    // Prices are typed directly into the cells, while the next line keeps the keyboard from adding
    // or removing rows.
    wwDBGrid->setEditInPlace(true);
    wwDBGrid->setKeyboardInsertDelete(false);
    // Comes last, when the names, geometry and grid settings above are in place. It is called here
    // and not left to the base constructor because virtual calls reach this class's overrides only
    // after the base part is complete.
    FormCreate();
}

TForm_PlantPrice::~TForm_PlantPrice() = default;

void TForm_PlantPrice::Execute(QWidget *owner, const QString &latinName, const QString &priceCategory)
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantPrice.Execute"));
    // Must precede the construction below, so that whatever reads the category while the window is
    // being set up finds the new one.
    FormPriceCategory = priceCategory;
    auto window = std::make_unique<TForm_PlantPrice>(owner);
    window->setWindowTitle(window->windowTitle() + PricingStrings::CaptionJoin() + latinName);
    ExecWithInstance(*window, Form_PlantPrice);
}

dataset::ClientDataSet &TForm_PlantPrice::ListDataSet() const
{
    return DataModule_PLANTPRICE->kbmMemTable_PlantPriceProxy;
}

dataset::DataSource &TForm_PlantPrice::ListDataSource() const
{
    return DataModule_PLANTPRICE->DataSource_PlantPriceProxy;
}

void TForm_PlantPrice::OpenDataSets()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantPrice.OpenDataSets"));
    // The category first: the grid's price columns are its levels.
    DataModule_PRICECATEGORY->DataSetOpen();
    // Each module is reported right after it is opened, so if a later one throws, the base class
    // already knows of those before it.
    OpenedDataSet(*DataModule_PRICECATEGORY);
    DataModule_PLANTPRICE->DataSetOpen();
    OpenedDataSet(*DataModule_PLANTPRICE);
    DataModule_PLANTPRICELEVEL->DataSetOpen();
    OpenedDataSet(*DataModule_PLANTPRICELEVEL);
    // Runs last, since it fills the grid from the modules opened above.
    DataModule_PLANTPRICE->PopulateProxy();
}

void TForm_PlantPrice::CloseDataSets()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantPrice.CloseDataSets"));
    // Closed in the reverse order of OpenDataSets, so the category, on which the price columns
    // rest, goes last.
    DataModule_PLANTPRICELEVEL->DataSetClose();
    DataModule_PLANTPRICE->DataSetClose();
    DataModule_PRICECATEGORY->DataSetClose();
}

void TForm_PlantPrice::DataSourceAssignment()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantPrice.DataSourceAssignment"));
    TEntityForm::DataSourceAssignment();
    const dataset::ClientDataSet &grid = ListDataSet();
    // A box under each class column the grid has.
    for (const EntitySearchColumn &column : ClassSearchColumns()) {
        // A class with an empty pick list has no column in the grid: without ages there is no
        // "proxy_age", and the age box is left out.
        if (!grid.findField(column.field))
            continue;
        widgets::DBSearchEdit *box = SearchBar->addSearch(column.field);
        box->setObjectName(column.name);
        box->setCaseInsensitive(true);
        box->setToolTip(column.hint);
        // Text in the other boxes stays when one of them has searched.
        box->setClearOthersAfterSearch(false);
        box->onAfterSearch = [this](widgets::DBSearchEdit &searched) { wwIncrementalSearchAfterSearch(searched); };
        SetSearchColor(*box);
    }
    wwIncrementalSearch_SourceRegion = SearchBox(QStringLiteral("proxy_source_region"));
    wwIncrementalSearch_Grade = SearchBox(QStringLiteral("proxy_grade"));
    wwIncrementalSearch_Age = SearchBox(QStringLiteral("proxy_age"));
    wwIncrementalSearch_Size = SearchBox(QStringLiteral("proxy_size"));
    // With no class column there is no box, and the empty bar is hidden.
    SearchBar->setVisible(!SearchBoxes().isEmpty());
    GridPreperation();
    // Before the first title click the grid stands on its first column,
    // ascending.
    if (grid.fieldCount() > 0)
        SetSortState(grid.field(0)->fieldName().toUpper(), 1);
}

void TForm_PlantPrice::GridPreperation()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantPrice.GridPreperation"));
    // Emptied first, so a repeated call does not keep a column from an earlier grid shape.
    m_firstPriceField.clear();
    for (const auto &field : ListDataSet().fields()) {
        if (!field->fieldName().contains(QStringLiteral("proxy_price")))
            continue;
        // Applies to each price column. With the fields proxy_grade, proxy_price0, proxy_price1
        // and proxy_item, two columns get the mask and m_firstPriceField becomes "proxy_price0".
        wwDBGrid->setColumnPictureMask(field->fieldName(), ApplicationGlobal::MaskDecimal7_4);
        if (m_firstPriceField.isEmpty())
            m_firstPriceField = field->fieldName();
    }
}

void TForm_PlantPrice::FormActivate()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_PlantPrice.FormActivate"));
    DataModule_PLANTPRICE->SetCommonSettings(ListDataSet());
    FocusGrid();
}

void TForm_PlantPrice::FocusField(const QString &fieldName)
{
    // The grid is tried first because its columns are edited in place; only a name it cannot focus
    // goes to the base class.
    if (!wwDBGrid->focusColumn(fieldName))
        TEntityForm::FocusField(fieldName);
}

void TForm_PlantPrice::done(int result)
{
    // The base class may keep the window open, for which the visibility test below checks; in that
    // case no log is written yet.
    TEntityForm::done(result);
    if (isVisible())
        return;
    // Closed: the log of the window's work, while the debug window shows.
    if (DataModule_Debug && DataModule_Debug->DebugWindowVisible())
        DataModule_Debug->SaveLogToFile(PricingStrings::LogFileName());
}
