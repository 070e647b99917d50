/*
 * Gives the pages of the Preferences window their common behaviour and registers a way to create
 * each one by class name. The base class works through EditedModule, so a page that names its
 * module gets opening, closing and navigator handling from it, and the page classes here add grids
 * and any master table. Registration comes first; a page is then constructed, opened with
 * OpenTables and completed with FinishPage, which expects open tables. Opening records the modules
 * in m_opened, and CloseTables walks that list backwards.
 */
#include "settings/windows/preferencespage.h"

#include "global/frameclassregistry.h"
#include "data/datamodule_applicationfields.h"
#include "data/tablemodule.h"
#include "diagnostics/traceroutine.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasource.h"
#include "platform/widgets/dbgrid.h"
#include "pricing/datamodule_pricecategory.h"
#include "pricing/datamodule_pricecategorybreak.h"
#include "pricing/datamodule_pricecategorylevel.h"
#include "settings/datamodule_productcategory.h"
#include "settings/datamodule_productmakeup.h"
#include "settings/windows/form_preferences.h"
#include "settings/windows/frame_controlbusiness.h"
#include "ui/windows/altergrid.h"
#include "ui/windows/windowfieldfocus.h"

#include <QGroupBox>
#include <QItemSelectionModel>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

// Fixed height of the master's box; the detail's box below takes the remaining height.
constexpr int UpperBoxHeight = 140;
constexpr int Spacer = 10;

// Turns a null module pointer into an exception at the moment of use. The registered creators call
// it when they run, so registering pages does not need the modules to exist yet.
template <typename Module>
Module &Required(Module *module)
{
    if (!module)
        throw core::Exception(QStringLiteral("A module of the Preferences window does not exist"));
    return *module;
}

QGroupBox *NewBox(const QString &name, const QString &caption, QWidget *parent)
{
    auto *box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    return box;
}

// One of the 20 pages of APPLICATION_FIELDS: the entries of one section in
// a one-column grid.
class TFrame_ApplicationFields : public TPreferencesPage {
public:
    // The section is only kept here; it selects the entries when OpenTables runs. The grid is not
    // put into a layout, because resizeEvent sizes it to its columns.
    TFrame_ApplicationFields(QWidget *parent, QString section, const QString &caption)
        : TPreferencesPage(parent), m_section(std::move(section))
    {
        GroupBox1 = NewBox(QStringLiteral("GroupBox1"), caption, this);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(GroupBox1);
        wwDBGrid_Framed = NewGrid(QStringLiteral("wwDBGrid_Framed"), GroupBox1);
        wwDBGrid_Framed->setEditInPlace(true);
        wwDBGrid_Framed->setDataSource(&Required(DataModule_APPLICATIONFIELDS).DataSource_ApplicationFields);
    }

    TTableModule &EditedModule() const override { return Required(DataModule_APPLICATIONFIELDS); }
    bool ConfirmDeletes() const override { return true; }
    // Replaces the base version because this module must be told which section to open. All these
    // pages share the one module, so it serves one of them at a time.
    void OpenTables() override
    {
        TDataModule_APPLICATIONFIELDS &fields = Required(DataModule_APPLICATIONFIELDS);
        fields.SetWindow(this);
        // Recorded before opening, so CloseTables also reaches the module when opening it fails.
        m_opened << &fields;
        fields.DataSetOpen(m_section);
    }
    const QString &Section() const { return m_section; }

    QGroupBox *GroupBox1 = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        TPreferencesPage::resizeEvent(event);
        // The grid starts 20 below the top of the box and is 40 shorter than it: a box 300 high
        // gives a grid of 260, with 20 left at the bottom.
        LayoutGrids({wwDBGrid_Framed}, 20, 40);
    }

private:
    QString m_section;
};

// A page of one table (price categories, product categories) or of a
// detail table under the grid that chooses its master (levels, breaks,
// makeup). The master's grid only chooses: it edits nothing.
class TFrame_GridPage : public TPreferencesPage {
public:
    // A null `master` makes a page of one table: the upper box and grid are not created, and
    // wwDBGrid_Master staying null is what the other methods test.
    TFrame_GridPage(QWidget *parent, TTableModule *master, TTableModule &edited, const QString &masterCaption,
                    const QString &caption, const QString &masterGridName, int navigatorMode)
        : TPreferencesPage(parent), m_master(master), m_edited(edited), m_mode(navigatorMode)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(Spacer);
        if (m_master) {
            GroupBox1 = NewBox(QStringLiteral("GroupBox1"), masterCaption, this);
            GroupBox1->setFixedHeight(UpperBoxHeight);
            layout->addWidget(GroupBox1);
            wwDBGrid_Master = NewGrid(masterGridName, GroupBox1);
            wwDBGrid_Master->setDataSource(&m_master->DataSource());
            wwDBGrid_Master->setEditInPlace(false);
            wwDBGrid_Master->setKeyboardInsertDelete(false);
        }
        // The edited table's box is held in the GroupBox2 member either way; without a master only
        // its object name becomes GroupBox1.
        GroupBox2 = NewBox(m_master ? QStringLiteral("GroupBox2") : QStringLiteral("GroupBox1"), caption, this);
        layout->addWidget(GroupBox2, 1);
        wwDBGrid_Framed = NewGrid(QStringLiteral("wwDBGrid_Framed"), GroupBox2);
        wwDBGrid_Framed->setEditInPlace(true);
        wwDBGrid_Framed->setDataSource(&m_edited.DataSource());
    }

    TTableModule &EditedModule() const override { return m_edited; }
    int NavigatorMode() const override { return m_mode; }
    // The master opens first, so the detail has a master row to follow, and its earlier place in
    // m_opened makes it close last. Only the edited module gets the window, as the master is not
    // edited here.
    void OpenTables() override
    {
        m_edited.SetWindow(this);
        if (m_master) {
            m_opened << m_master;
            m_master->DataSetOpen();
        }
        m_opened << &m_edited;
        m_edited.DataSetOpen();
    }
    // The base call applies the settings for the row shown first. The connection is made after
    // that, so row changes during opening do not reach it, and with `this` as its context it ends
    // with the page.
    void FinishPage() override
    {
        TPreferencesPage::FinishPage();
        if (!wwDBGrid_Master)
            return;
        // Another master row shows other rows: the navigator follows them.
        connect(wwDBGrid_Master->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this] { m_edited.SetCommonSettings(m_edited.ClientDataSet()); });
    }
    // Marks the edited module for the length of a navigator action; AfterNavigatorAction must
    // follow, or the mark stays set.
    void BeforeNavigatorAction() override { m_edited.NavigatorAction = true; }
    void AfterNavigatorAction() override { m_edited.NavigatorAction = false; }

    QGroupBox *GroupBox1 = nullptr;   // the master's box, or the only one
    QGroupBox *GroupBox2 = nullptr;
    widgets::DBGrid *wwDBGrid_Master = nullptr;

protected:
    // With a master, both grids start at 18 and are 2 * 18 - 8 = 28 shorter than their boxes: the
    // upper box of 140 gives a grid of 112, ending 10 above its bottom edge.
    void resizeEvent(QResizeEvent *event) override
    {
        TPreferencesPage::resizeEvent(event);
        if (wwDBGrid_Master)
            LayoutGrids({wwDBGrid_Master, wwDBGrid_Framed}, 18, 2 * 18 - 8);
        else
            LayoutGrids({wwDBGrid_Framed}, 20, 40);
    }

private:
    // Null on a page of one table.
    TTableModule *m_master;
    TTableModule &m_edited;
    int m_mode;
};

// The makeup page: its value column is chosen from the current category's
// attributes.
class TFrame_PriceProductMakeup : public TFrame_GridPage {
public:
    explicit TFrame_PriceProductMakeup(QWidget *parent)
        : TFrame_GridPage(parent, &Required(DataModule_PRODUCTCATEGORY), Required(DataModule_PRODUCTMAKEUP),
                          QStringLiteral("   Select controling product category for product makeup   "),
                          QStringLiteral("   Enter product makeup to be selected as needed   "),
                          QStringLiteral("wwDBGrid_ProductCategory"), 0)
    {
    }
    // The module can outlive the page, and its callback captures `this`, so it is cleared here.
    // The null test covers the module being destroyed first.
    ~TFrame_PriceProductMakeup() override
    {
        if (DataModule_PRODUCTMAKEUP)
            DataModule_PRODUCTMAKEUP->MakeupListChanged = nullptr;
    }

    // The callback is set before the tables open, so a list announced during the opening already
    // reaches the grid. The pointer needs no test, since the constructor went through Required.
    void OpenTables() override
    {
        DataModule_PRODUCTMAKEUP->MakeupListChanged = [this](const QStringList &list) {
            wwDBGrid_Framed->setColumnPickList(TDataModule_PRODUCTMAKEUP::NameField(), list);
        };
        TFrame_GridPage::OpenTables();
    }
    // Populating waits until both tables are open and the common settings are applied.
    void FinishPage() override
    {
        TFrame_GridPage::FinishPage();
        DataModule_PRODUCTMAKEUP->AttemptPopulate();
    }
};

// Plain character pointers keep the table constant data; they become strings at registration.
// `page` with a "T" before it is the registered class name.
struct FieldPage {
    const char *page;
    const char *section;
    const char *caption;
};

// The section need not match the page's name: Frame_UserOrder opens "UserCustomerOrder". Adding an
// entry here is enough to register another page of this kind.
const FieldPage FieldPages[] = {
    {"Frame_UserBusiness", "UserBusiness", "Enter user defined fields to be seen in the Business screen"},
    {"Frame_UserCustomer", "UserCustomer", "Enter user defined fields to be seen in the Customer screen"},
    {"Frame_UserOrder", "UserCustomerOrder", "Enter user defined fields to be seen in the Order screen"},
    {"Frame_UserOrderAddress", "UserCustomerOrderAddress",
     "Enter user defined fields to be seen in the Order Alternate Shipping screen"},
    {"Frame_UserPlant", "UserPlant", "Enter user defined fields to be seen in the Plant screen"},
    {"Frame_UserPlantSource", "UserPlantSource", "Enter user defined fields to be seen in the Plant Source screen"},
    {"Frame_UserPlantSourceDetail", "UserPlantSourceDetail",
     "Enter user defined fields to be seen in the Plant Source Detail screen"},
    {"Frame_UserVendor", "UserVendor", "Enter user defined fields to be seen in the Vendor screen"},
    {"Frame_PropertiesPlant", "PropertiesPlant", "Enter properties fields to be seen in the Plant screen"},
    {"Frame_ControlHormoneFormula", "ControlHormoneFormula", "Enter hormone formula values to be selected as needed"},
    {"Frame_ControlLocationGrow", "ControlLocationGrow", "Enter growing location values to be selected as needed"},
    {"Frame_ControlLocationProduct", "ControlLocationProduct",
     "Enter production location values to be selected as needed"},
    {"Frame_ControlMedia", "ControlMedia", "Enter media values to be selected as needed"},
    {"Frame_ControlMultch", "ControlMultch", "Enter multch values to be selected as needed"},
    {"Frame_ControlScarification", "ControlScarification", "Enter scarification values to be selected as needed"},
    {"Frame_ControlTrayConfiguration", "ControlTrayConfiguration",
     "Enter tray configuration values to be selected as needed"},
    {"Frame_PricePlantAge", "PricePlantAge", "Enter price age values to be selected as needed"},
    {"Frame_PricePlantGrade", "PricePlantGrade", "Enter price grade values to be selected as needed"},
    {"Frame_PricePlantSize", "PricePlantSize", "Enter product size values to be selected as needed"},
    {"Frame_PricePlantSourceRegion", "PricePlantSourceRegion",
     "Enter plant source geographic region values to be selected as needed"},
};

// Group-box captions begin and end with three blanks.
QString Framed(const QString &caption)
{
    return QStringLiteral("   ") + caption + QStringLiteral("   ");
}

} // namespace

TPreferencesPage::TPreferencesPage(QWidget *parent) : QFrame(parent) {}

TPreferencesPage::~TPreferencesPage() = default;

// window() gives the top-level widget, so the result is null while the page stands alone or inside
// another kind of window. Callers must test it.
TForm_Preferences *TPreferencesPage::Window() const
{
    return qobject_cast<TForm_Preferences *>(window());
}

void TPreferencesPage::OpenTables()
{
    TTableModule &module = EditedModule();
    module.SetWindow(this);
    m_opened << &module;
    module.DataSetOpen();
}

// A page that opened categories and then levels closes levels and then categories. Clearing the
// list keeps a second call from closing them again, and the module loses its window only after
// everything is closed.
void TPreferencesPage::CloseTables()
{
    // Details before their masters: the reverse of the opening.
    for (auto it = m_opened.crbegin(); it != m_opened.crend(); ++it)
        (*it)->DataSetClose();
    m_opened.clear();
    EditedModule().SetWindow(nullptr);
}

void TPreferencesPage::FinishPage()
{
    EditedModule().SetCommonSettings(EditedModule().ClientDataSet());
}

// This is the edited module's source even on a page with a master grid, so the navigator does not
// act on the master's rows.
const dataset::DataSource *TPreferencesPage::NavigatorDataSource() const
{
    return &EditedModule().DataSource();
}

// Passes the module's request on to the window; without a Preferences window around the page it is
// dropped silently.
void TPreferencesPage::ApplyNavigator(const NavigatorSetting &setting)
{
    if (TForm_Preferences *w = Window())
        w->ApplyNavigator(setting);
}

void TPreferencesPage::ShowStatusText(const QString &text)
{
    if (TForm_Preferences *w = Window())
        w->ShowStatusText(text);
}

void TPreferencesPage::FocusGrid()
{
    if (wwDBGrid_Framed)
        wwDBGrid_Framed->setFocus(Qt::OtherFocusReason);
}

// The grid is tried first. When there is none, or it cannot focus that column, the search goes on
// among the page's other controls, which is how the separate edits of the business page are
// reached.
void TPreferencesPage::FocusField(const QString &fieldName)
{
    if (!wwDBGrid_Framed || !wwDBGrid_Framed->focusColumn(fieldName))
        WindowFieldFocus(*this).FocusField(fieldName);
}

// The box must be the grid's direct parent, because LayoutGrids finds the box through
// parentWidget. The indicator is on unless the caller turns it off afterwards.
widgets::DBGrid *TPreferencesPage::NewGrid(const QString &name, QGroupBox *box)
{
    auto *grid = new widgets::DBGrid(box);
    grid->setObjectName(name);
    grid->setShowIndicator(true);
    return grid;
}

// Each grid is as wide as its columns need, at least 120, but the room in the box has the last
// word. In a box 500 wide the room is 484: a fitting width of 300 is centred at x 100, 90 becomes
// 120, and 900 is cut to 484 at x 8. In a box 100 wide the limit of 84 wins over the minimum.
void TPreferencesPage::LayoutGrids(const QList<widgets::DBGrid *> &grids, int top, int heightLess)
{
    for (widgets::DBGrid *grid : grids) {
        auto *box = qobject_cast<QGroupBox *>(grid->parentWidget());
        if (!box)
            continue;
        const int room = box->width() - 16;
        const int width = std::min(std::max(grid->fittingWidth(), 120), room);
        // The height is held at 0 when the box is lower than the margins, as it can be before the
        // first real layout.
        grid->setGeometry((box->width() - width) / 2, top, width, std::max(0, box->height() - heightLess));
        // Comes after setGeometry, so the columns are fitted to the grid's new width.
        FitGridColumns(*grid);
    }
}

void RegisterPreferencePages()
{
    // One name stands for the whole set, as this function registers the pages together; a repeated
    // call changes nothing.
    if (FrameClassRegistry::IsRegistered(QStringLiteral("TFrame_PriceProductMakeup")))
        return;
    for (const FieldPage &page : FieldPages) {
        // Both strings are captured by value, since the creator runs long after this loop has
        // ended.
        const QString section = QString::fromLatin1(page.section);
        const QString caption = Framed(QString::fromLatin1(page.caption));
        FrameClassRegistry::RegisterFrameClass(QStringLiteral("T") + QString::fromLatin1(page.page),
                                               [section, caption](QWidget *parent) -> QWidget * {
                                                   return new TFrame_ApplicationFields(parent, section, caption);
                                               });
    }
    // A null master and an empty master caption and grid name make this a page of one table. The
    // same module serves as the master of the level and split pages below.
    FrameClassRegistry::RegisterFrameClass(QStringLiteral("TFrame_PricePriceCategory"), [](QWidget *parent) -> QWidget * {
        return new TFrame_GridPage(parent, nullptr, Required(DataModule_PRICECATEGORY), QString(),
                                   Framed(QStringLiteral("Enter price category values to be selected as needed")),
                                   QString(), 0);
    });
    FrameClassRegistry::RegisterFrameClass(QStringLiteral("TFrame_PricePriceLevel"), [](QWidget *parent) -> QWidget * {
        return new TFrame_GridPage(parent, &Required(DataModule_PRICECATEGORY), Required(DataModule_PRICECATEGORYLEVEL),
                                   Framed(QStringLiteral("Select controling price category for price levels")),
                                   Framed(QStringLiteral("Enter price levels to be selected as needed")),
                                   QStringLiteral("wwDBGrid_PriceCategory"), 0);
    });
    FrameClassRegistry::RegisterFrameClass(QStringLiteral("TFrame_PricePriceSplit"), [](QWidget *parent) -> QWidget * {
        // Breaks are generated from the levels: edited and deleted only.
        return new TFrame_GridPage(parent, &Required(DataModule_PRICECATEGORY), Required(DataModule_PRICECATEGORYBREAK),
                                   Framed(QStringLiteral("Select controling price category for price breaks")),
                                   Framed(QStringLiteral("Enter price break points for your operation")),
                                   QStringLiteral("wwDBGrid_PriceCategory"), 1);
    });
    FrameClassRegistry::RegisterFrameClass(QStringLiteral("TFrame_PriceProductCategory"), [](QWidget *parent) -> QWidget * {
        return new TFrame_GridPage(parent, nullptr, Required(DataModule_PRODUCTCATEGORY), QString(),
                                   Framed(QStringLiteral("Enter product category values to be selected as needed")),
                                   QString(), 0);
    });
    // These two classes are constructed from the parent alone, so they need no lambda to supply
    // further arguments.
    RegisterFrameClass<TFrame_PriceProductMakeup>(QStringLiteral("TFrame_PriceProductMakeup"));
    RegisterFrameClass<TFrame_ControlBusiness>(TFrame_ControlBusiness::ClassName());
}
