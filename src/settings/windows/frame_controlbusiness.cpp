/*
 * Lays out the business page by hand and binds its controls to the business module's data source,
 * while the user-defined fields come through a second module's proxy. The constructor binds but
 * opens nothing: OpenTables hands the business module this page and opens both modules, and
 * FinishPage then fills the proxy and reads the radio groups. FinishPage and the radio groups'
 * change callbacks share two handlers, so a loaded row and a click enable the dependent controls
 * by the same rule. CloseTables closes both modules in its own order and takes the page back from
 * the business module.
 */
#include "settings/windows/frame_controlbusiness.h"

#include "global/frameclassregistry.h"
#include "data/traceline.h"
#include "diagnostics/traceroutine.h"
#include "platform/core/exception.h"
#include "platform/dataset/clientdataset.h"
#include "platform/widgets/dbedit.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbradiogroup.h"
#include "settings/datamodule_business.h"
#include "settings/datamodule_businessuser.h"
#include "ui/windows/frame_applicationaddress.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Wide enough for the longest choice ("Graphics file header") in the
// desktop's font; the edits beside the groups start right of them.
constexpr int OptionWidth = 180;

// The static is built at first use, so a chooser can be installed before any page exists. It comes
// back by reference because SetFileChooser assigns through it, and it is empty until then, which
// the browse button takes as "use the file dialog".
TFrame_ControlBusiness::FileChooser &InstalledChooser()
{
    static TFrame_ControlBusiness::FileChooser chooser;
    return chooser;
}

QString PictureFilter()
{
    return QStringLiteral("All (*.gif *.jpg *.jpeg *.bmp *.emf *.wmf);;GIF Image File (*.gif);;"
                          "JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;Bitmaps (*.bmp);;"
                          "Enhanced Metafiles (*.emf);;Metafiles (*.wmf)");
}

// Checks both modules though it returns one: the constructor and OpenTables use
// DataModule_BUSINESSUSER right after calling this, with no test of their own.
TDataModule_BUSINESS &Business()
{
    if (!DataModule_BUSINESS || !DataModule_BUSINESSUSER)
        throw core::Exception(QStringLiteral("The business modules do not exist"));
    return *DataModule_BUSINESS;
}

QLabel *NewLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

widgets::DBEdit *NewEdit(const QString &name, const QString &hint, int helpContext, const QRect &at, QWidget *parent)
{
    auto *edit = new widgets::DBEdit(parent);
    edit->setObjectName(name);
    edit->setToolTip(hint);
    edit->setProperty("HelpContext", helpContext);
    // The height in `at` is ignored and callers pass 0: an edit takes the height its font and
    // style ask for.
    edit->setGeometry(at.x(), at.y(), at.width(), edit->sizeHint().height());
    edit->setEditInPlace(true);
    return edit;
}

// A label 3 pixels above its edit.
void PlaceAbove(QLabel *label, const QWidget *edit)
{
    // The label must take its text's size first, since its height decides the position: for an
    // edit at y 43 and a label 14 high, the label goes to 43 - 14 - 3 = 26.
    label->adjustSize();
    label->move(edit->x(), edit->y() - label->height() - 3);
}

} // namespace

TFrame_ControlBusiness::TFrame_ControlBusiness(QWidget *parent) : TPreferencesPage(parent)
{
    // Fetched before any control is created, so a missing module ends the construction here. The
    // destructor does not run then, and so never meets radio groups that were not made.
    TDataModule_BUSINESS &business = Business();
    dataset::DataSource *source = &business.DataSource_Business;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *box = new QGroupBox(QStringLiteral("   Enter business fields for your operation   "), this);
    box->setObjectName(QStringLiteral("GroupBox1"));
    layout->addWidget(box);

    DBEdit_BusinessName = NewEdit(QStringLiteral("DBEdit_BusinessName"), QString(), 3510, {10, 43, 268, 0}, box);
    DBEdit_BusinessName->bind(source, TDataModule_BUSINESS::NameField());
    Label_BusinessName = NewLabel(QStringLiteral("Label_BusinessName"), QStringLiteral("Business Name"), box);

    Panel_Address = new QWidget(box);
    Panel_Address->setObjectName(QStringLiteral("Panel_Address"));
    Panel_Address->setGeometry(10, 90, 268, 102);
    auto *addressLabel = NewLabel(QStringLiteral("Label_Address"), QStringLiteral("Address"), box);
    PlaceAbove(addressLabel, Panel_Address);
    // CreateFrame finds the class by name, so it must be registered by now; the test keeps a
    // second business page from registering it again. The static_cast checks nothing and relies on
    // that name standing for this class.
    if (!FrameClassRegistry::IsRegistered(TFrame_ApplicationAddress::ClassName()))
        TFrame_ApplicationAddress::RegisterClass();
    Frame_ApplicationAddress1 = static_cast<TFrame_ApplicationAddress *>(
        FrameClassRegistry::CreateFrame(TFrame_ApplicationAddress::ClassName(), Panel_Address));
    Frame_ApplicationAddress1->setObjectName(QStringLiteral("Frame_ApplicationAddress1"));
    Frame_ApplicationAddress1->move(2, 2);
    const QStringList address = TDataModule_BUSINESS::AddressFields();
    const QList<widgets::DBEdit *> edits = {Frame_ApplicationAddress1->DBEdit_AddressLine1,
                                            Frame_ApplicationAddress1->DBEdit_AddressLine2,
                                            Frame_ApplicationAddress1->DBEdit_City,
                                            Frame_ApplicationAddress1->DBEdit_State,
                                            Frame_ApplicationAddress1->DBEdit_Zip,
                                            Frame_ApplicationAddress1->DBEdit_Country};
    for (int i = 0; i < edits.size(); ++i) {
        edits.at(i)->setEditInPlace(true);
        edits.at(i)->bind(source, address.at(i));
    }

    auto *userBox = new QGroupBox(QStringLiteral("User Defined Fields"), box);
    userBox->setObjectName(QStringLiteral("GroupBox_UserDefined"));
    userBox->setGeometry(303, 27, 220, 165);
    wwDBGrid_BusinessUser = NewGrid(QStringLiteral("wwDBGrid_BusinessUser"), userBox);
    wwDBGrid_BusinessUser->setShowTitles(false);
    wwDBGrid_BusinessUser->setShowIndicator(false);
    wwDBGrid_BusinessUser->setEditInPlace(true);
    // The rows are filled in by PopulateProxy, so the keyboard may change values here but not add
    // or remove rows.
    wwDBGrid_BusinessUser->setKeyboardInsertDelete(false);
    wwDBGrid_BusinessUser->setFixedColumns(1);
    wwDBGrid_BusinessUser->setDataSource(&DataModule_BUSINESSUSER->ProxyDataSource());
    // The names are the configured fields: typed there, a value would go nowhere.
    wwDBGrid_BusinessUser->setColumnReadOnly(QStringLiteral("fieldid"));
    auto *userLayout = new QVBoxLayout(userBox);
    userLayout->setContentsMargins(10, 18, 10, 8);
    userLayout->addWidget(wwDBGrid_BusinessUser);

    wwRadioGroup_PrintoutOptions = new widgets::DBRadioGroup(QStringLiteral("Printout Options"), box);
    wwRadioGroup_PrintoutOptions->setObjectName(QStringLiteral("wwRadioGroup_PrintoutOptions"));
    wwRadioGroup_PrintoutOptions->setToolTip(QStringLiteral("Printout options for documents"));
    wwRadioGroup_PrintoutOptions->setItems(
        {QStringLiteral("Use this information"), QStringLiteral("Graphics file header"),
         QStringLiteral("Your own letterhead")});
    wwRadioGroup_PrintoutOptions->setGeometry(10, 200, OptionWidth, 86);
    wwRadioGroup_PrintoutOptions->bind(source, QStringLiteral("business_option_printout"));
    // The edit starts at 180 + 16 = 196 and is 489 - 196 = 293 wide, so it ends at 489, 6 pixels
    // before the browse button at 495. A wider OptionWidth shortens it and leaves the button in
    // place.
    DBEdit_LetterHeadGraphic = NewEdit(QStringLiteral("DBEdit_LetterHeadGraphic"),
                                       QStringLiteral("Graphics file name for letterhead if applicable"), 3610,
                                       {OptionWidth + 16, 230, 489 - OptionWidth - 16, 0}, box);
    DBEdit_LetterHeadGraphic->bind(source, TDataModule_BUSINESS::GraphicFileField());
    Label_GraphicFileName = NewLabel(QStringLiteral("Label_GraphicFileName"), QStringLiteral("Graphics File Name"), box);
    BitBtn_BrowseFileName = new QPushButton(QStringLiteral("..."), box);
    BitBtn_BrowseFileName->setObjectName(QStringLiteral("BitBtn_BrowseFileName"));
    BitBtn_BrowseFileName->setGeometry(495, 230, 26, DBEdit_LetterHeadGraphic->height());

    wwRadioGroup_SalesTaxOptions = new widgets::DBRadioGroup(QStringLiteral("Sales Tax Options"), box);
    wwRadioGroup_SalesTaxOptions->setObjectName(QStringLiteral("wwRadioGroup_SalesTaxOptions"));
    wwRadioGroup_SalesTaxOptions->setToolTip(QStringLiteral("Sales tax options"));
    wwRadioGroup_SalesTaxOptions->setItems(
        {QStringLiteral("No sales tax"), QStringLiteral("Within state"), QStringLiteral("All customers")});
    // Values pair with the items by position, so "Within state" goes with STATE. The change
    // handler tests the indexes 1 and 2, so reordering the choices means changing it too.
    wwRadioGroup_SalesTaxOptions->setValues({QStringLiteral("NONE"), QStringLiteral("STATE"), QStringLiteral("ALL")});
    wwRadioGroup_SalesTaxOptions->setGeometry(10, 292, OptionWidth, 86);
    wwRadioGroup_SalesTaxOptions->bind(source, QStringLiteral("business_option_sales_tax"));
    DBEdit_SalesTax = NewEdit(QStringLiteral("DBEdit_SalesTax"), QStringLiteral("Sales tax percent if applicable"), 3640,
                              {OptionWidth + 16, 322, 98, 0}, box);
    DBEdit_SalesTax->bind(source, QStringLiteral("business_sales_tax"));
    Label_SalesTaxPercent = NewLabel(QStringLiteral("Label_SalesTaxPercent"), QStringLiteral("Sales Tax Percent"), box);

    // Runs after all three edits have their geometry, because each label is placed from its edit's
    // position.
    for (auto [label, edit] : {std::pair<QLabel *, QWidget *>{Label_BusinessName, DBEdit_BusinessName},
                               {Label_GraphicFileName, DBEdit_LetterHeadGraphic},
                               {Label_SalesTaxPercent, DBEdit_SalesTax}})
        PlaceAbove(label, edit);

    // Set last, because the handlers use the labels, edits and button without a null test; an
    // index change while the page was still being built would reach controls not yet created.
    wwRadioGroup_PrintoutOptions->onChange = [this](int index) { wwRadioGroup_PrintoutOptionsChange(index); };
    wwRadioGroup_SalesTaxOptions->onChange = [this](int index) { wwRadioGroup_SalesTaxOptionsChange(index); };
    connect(BitBtn_BrowseFileName, &QPushButton::clicked, this, &TFrame_ControlBusiness::BitBtn_BrowseFileNameClick);
    setTabOrder(DBEdit_BusinessName, Frame_ApplicationAddress1->DBEdit_AddressLine1);
}

// The radio groups are child widgets, deleted by the base class after this destructor has run. A
// change reported during that deletion would call into an object that is no longer this class, so
// the callbacks go first.
TFrame_ControlBusiness::~TFrame_ControlBusiness()
{
    wwRadioGroup_PrintoutOptions->onChange = nullptr;
    wwRadioGroup_SalesTaxOptions->onChange = nullptr;
}

// One chooser serves all pages and is looked up at each click, so pages already showing use the
// new one too. An empty function brings the file dialog back.
void TFrame_ControlBusiness::SetFileChooser(FileChooser chooser)
{
    InstalledChooser() = std::move(chooser);
}

TTableModule &TFrame_ControlBusiness::EditedModule() const
{
    return Business();
}

void TFrame_ControlBusiness::OpenTables()
{
    TDataModule_BUSINESS &business = Business();
    // The window is set and both modules are recorded before either opens.
    business.SetWindow(this);
    m_opened << DataModule_BUSINESSUSER << &business;
    DataModule_BUSINESSUSER->DataSetOpen();
    business.DataSetOpen();
}

// The base version is not used: it closes in reverse order of opening, which here would close the
// business first.
void TFrame_ControlBusiness::CloseTables()
{
    // The user fields close before the business they belong to.
    DataModule_BUSINESSUSER->DataSetClose();
    Business().DataSetClose();
    m_opened.clear();
    // The module outlives the page, so it must not keep a pointer to it. This comes last, leaving
    // the page known to the module while the tables close.
    Business().SetWindow(nullptr);
}

// Needs open tables. The proxy is filled when it is inactive or browsing; in another state it is
// left alone, so a refill does not replace a value being entered.
void TFrame_ControlBusiness::FinishPage()
{
    TPreferencesPage::FinishPage();
    // The user fields of the row the business shows.
    if (DataModule_BUSINESSUSER->ProxyBrowsing() || !DataModule_BUSINESSUSER->Proxy().isActive())
        DataModule_BUSINESSUSER->PopulateProxy();
    SetPrintoutOptionEnablability();
    SetSalesTaxOptionEnablability();
}

// FocusFlag stays raised for the length of one navigator action, so this call and
// AfterNavigatorAction must come as a pair.
void TFrame_ControlBusiness::BeforeNavigatorAction()
{
    Business().FocusFlag = true;
}

void TFrame_ControlBusiness::AfterNavigatorAction()
{
    Business().FocusFlag = false;
}

void TFrame_ControlBusiness::NavigatorClicked()
{
    DBEdit_BusinessName->setFocus(Qt::OtherFocusReason);
}

// Runs the change handler with the present index, since a freshly loaded row may show the index
// the group already had and so report no change.
void TFrame_ControlBusiness::SetPrintoutOptionEnablability()
{
    wwRadioGroup_PrintoutOptionsChange(wwRadioGroup_PrintoutOptions->itemIndex());
}

void TFrame_ControlBusiness::SetSalesTaxOptionEnablability()
{
    wwRadioGroup_SalesTaxOptionsChange(wwRadioGroup_SalesTaxOptions->itemIndex());
}

void TFrame_ControlBusiness::wwRadioGroup_PrintoutOptionsChange(int index)
{
    TraceLine(QStringLiteral(" *** Item Index *** ") + QString::number(index));
    // Index 1 is "Graphics file header"; any other index, also one that stands for no choice,
    // turns the three controls off.
    const bool graphics = index == 1;
    Label_GraphicFileName->setEnabled(graphics);
    DBEdit_LetterHeadGraphic->setEnabled(graphics);
    BitBtn_BrowseFileName->setEnabled(graphics);
}

void TFrame_ControlBusiness::wwRadioGroup_SalesTaxOptionsChange(int index)
{
    TraceLine(QStringLiteral(" *** Item Index *** ") + QString::number(index));
    // Index 0 is "No sales tax"; within state (1) and all customers (2) both need a percent.
    const bool taxed = index == 1 || index == 2;
    Label_SalesTaxPercent->setEnabled(taxed);
    DBEdit_SalesTax->setEnabled(taxed);
}

void TFrame_ControlBusiness::BitBtn_BrowseFileNameClick()
{
    diagnostics::TraceRoutine t(QStringLiteral("TFrame_ControlBusiness.BitBtn_BrowseFileNameClick"));
    const QString shown = DBEdit_LetterHeadGraphic->text().trimmed();
    // The dialog starts beside the present file: "/art/logo.bmp" gives "/art". A bare "logo.bmp"
    // is resolved against the working directory, and an empty edit leaves the folder empty.
    const QString folder = shown.isEmpty() ? QString() : QFileInfo(shown).absolutePath();
    QString chosen;
    if (const FileChooser &chooser = InstalledChooser())
        chosen = chooser(this, folder);
    else
        chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Letterhead Graphics File"), folder,
                                              PictureFilter());
    // A cancelled dialog gives an empty name. That and choosing the same file again both leave the
    // row untouched, so neither starts an edit.
    if (!chosen.isEmpty() && chosen != shown)
        Business().SetGraphicFileName(chosen);
}
