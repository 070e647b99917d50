#include "parties/windows/form_party.h"

#include "diagnostics/traceroutine.h"
#include "parties/partiesstrings.h"
#include "parties/partyaddressmodule.h"
#include "parties/partymodule.h"
#include "platform/dataset/clientdataset.h"
#include "platform/widgets/dbedit.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbrichedit.h"
#include "settings/userfieldmodule.h"
#include "ui/windows/altergrid.h"
#include "ui/windows/frame_applicationaddress.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <cmath>

namespace {

constexpr int WindowWidth = 790;
constexpr int MinimumHeight = 590;
// The client area at the minimum height: less the bottom panel (41) and
// the status bar (20).
constexpr int ClientHeight = MinimumHeight - 41 - 20;
constexpr int BoxMargin = 8;    // between the boxes and the window's edges, and between boxes
constexpr int GridMargin = 8;   // a grid's margin in its box
constexpr int BoxTitle = 18;    // a box's title above its contents
// Leaves the address tabs on the right the room to show their titles whole.
constexpr int ListWidth = 400;
constexpr int ListHeight = 330;
constexpr int RightLeft = BoxMargin + ListWidth + BoxMargin;
constexpr int RightWidth = WindowWidth - RightLeft - BoxMargin;
constexpr int LabelWidth = 100;
constexpr int EditHeight = 21;
constexpr int EditPitch = 26;
constexpr int AddressTop = BoxMargin + 3 * EditPitch + 2;
constexpr int AddressHeight = 134;
// The address frame's place in the tab control.
constexpr int FrameLeft = 10;
constexpr int FrameTop = 28;

QGroupBox *NewBox(const QString &name, const QString &title, QWidget *parent, const QRect &geometry)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(name);
    box->setGeometry(geometry);
    return box;
}

} // namespace

TForm_Party::TForm_Party(TPartyModule &party, TUserFieldModule &userFields, TPartyAddressModule &addresses,
                         PartyFormDeclaration declaration, QWidget *parent)
    : TEntityForm(party, std::move(declaration.entity), parent), m_party(party), m_userFields(userFields),
      m_addresses(addresses)
{
    setMinimumSize(WindowWidth, MinimumHeight);
    setMaximumWidth(WindowWidth);
    resize(WindowWidth, MinimumHeight);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    BuildControls(declaration.userGridName);
    // Opened after the party in this order.
    AddDetailModule(userFields);
    AddDetailModule(addresses);
}

TForm_Party::~TForm_Party() = default;

void TForm_Party::BuildControls(const QString &userGridName)
{
    QWidget *area = ClientArea();
    GroupBox_List->setGeometry(BoxMargin, BoxMargin, ListWidth, ListHeight);

    const struct {
        QLabel **label;
        widgets::DBEdit **edit;
        const char *labelName;
        const char *editName;
        QString caption;
    } names[] = {
        {&Label_BusinessName, &DBEdit_BusinessName, "Label_BusinessName", "DBEdit_BusinessName",
         PartiesStrings::CaptionBusinessName()},
        {&Label_LastName, &DBEdit_LastName, "Label_LastName", "DBEdit_LastName", PartiesStrings::CaptionLastName()},
        {&Label_FirstName, &DBEdit_FirstName, "Label_FirstName", "DBEdit_FirstName",
         PartiesStrings::CaptionFirstName()},
    };
    int top = BoxMargin;
    for (const auto &n : names) {
        auto *label = new QLabel(n.caption, area);
        label->setObjectName(QString::fromLatin1(n.labelName));
        label->setGeometry(RightLeft, top, LabelWidth, EditHeight);
        auto *edit = new widgets::DBEdit(area);
        edit->setObjectName(QString::fromLatin1(n.editName));
        edit->setGeometry(RightLeft + LabelWidth, top, RightWidth - LabelWidth, EditHeight);
        label->setBuddy(edit);
        *n.label = label;
        *n.edit = edit;
        top += EditPitch;
    }

    Panel_Address = new QWidget(area);
    Panel_Address->setObjectName(QStringLiteral("Panel_Address"));
    Panel_Address->setGeometry(RightLeft, AddressTop, RightWidth, AddressHeight);
    TabControl_Address = new QTabBar(Panel_Address);
    TabControl_Address->setObjectName(QStringLiteral("TabControl_Address"));
    TabControl_Address->setDrawBase(true);
    // The three tabs share the width, all of them in sight.
    TabControl_Address->setExpanding(true);
    TabControl_Address->setUsesScrollButtons(false);
    TabControl_Address->setElideMode(Qt::ElideRight);
    for (const QString &tab : {PartiesStrings::MailingAddress(), PartiesStrings::ShippingAddress(),
                               PartiesStrings::OtherAddress()})
        TabControl_Address->addTab(tab);
    TabControl_Address->setGeometry(0, 0, RightWidth, FrameTop - 2);
    connect(TabControl_Address, &QTabBar::currentChanged, this, [this](int index) { TabControl_AddressChange(index); });
    // One frame for the three tabs: the tab moves the copy to its kind.
    Frame_ApplicationAddress = new TFrame_ApplicationAddress(Panel_Address);
    Frame_ApplicationAddress->move(FrameLeft, FrameTop);

    const int userTop = AddressTop + AddressHeight;
    GroupBox_UserDefinedFields = NewBox(QStringLiteral("GroupBox_UserDefinedFields"),
                                        PartiesStrings::BoxUserDefinedFields(), area,
                                        QRect(RightLeft, userTop, RightWidth, BoxMargin + ListHeight - userTop));
    wwDBGrid_UserFields = new widgets::DBGrid(GroupBox_UserDefinedFields);
    wwDBGrid_UserFields->setObjectName(userGridName);
    wwDBGrid_UserFields->setShowTitles(false);
    wwDBGrid_UserFields->setShowIndicator(true);
    wwDBGrid_UserFields->setEditInPlace(true);
    wwDBGrid_UserFields->setKeyboardInsertDelete(false);

    const int notesTop = BoxMargin + ListHeight + BoxMargin;
    GroupBox_Notes = NewBox(QStringLiteral("GroupBox_Notes"), PartiesStrings::BoxNotes(), area,
                            QRect(BoxMargin, notesTop, WindowWidth - 2 * BoxMargin, ClientHeight - notesTop - BoxMargin));
    wwDBRichEdit_Note = new widgets::DBRichEdit(GroupBox_Notes);
    wwDBRichEdit_Note->setObjectName(QStringLiteral("wwDBRichEdit_Note"));

    for (QGroupBox *box : {GroupBox_UserDefinedFields, GroupBox_Notes})
        box->installEventFilter(this);
}

void TForm_Party::AddStateButton(QPushButton *button)
{
    AddBottomButton(button);
    m_stateButtons.append(button);
}

// ---- creation

void TForm_Party::DataSourceAssignment()
{
    TEntityForm::DataSourceAssignment();
    wwDBGrid_UserFields->setDataSource(&m_userFields.ProxyDataSource());
    // The names are the configured fields: typed there, a value would go nowhere.
    wwDBGrid_UserFields->setColumnReadOnly(QStringLiteral("fieldid"));
    dataset::DataSource *copy = &m_addresses.ProxyDataSource();
    const QStringList fields = TPartyAddressModule::ProxyTextFields();
    const QList<widgets::DBEdit *> edits = {
        Frame_ApplicationAddress->DBEdit_AddressLine1, Frame_ApplicationAddress->DBEdit_AddressLine2,
        Frame_ApplicationAddress->DBEdit_City,         Frame_ApplicationAddress->DBEdit_State,
        Frame_ApplicationAddress->DBEdit_Zip,          Frame_ApplicationAddress->DBEdit_Country};
    // Typing into a browsed address starts the edit, which makes the party
    // pending.
    for (int i = 0; i < edits.size(); ++i) {
        edits.at(i)->setEditInPlace(true);
        edits.at(i)->bind(copy, fields.at(i));
    }
}

void TForm_Party::FormPositioning()
{
    // The grid takes the box's width, not its columns' centred.
    wwDBGrid->move(GridMargin, wwDBGrid->y());
    wwDBGrid->resize(GroupBox_List->width() - 2 * GridMargin, wwDBGrid->height());
    wwDBGrid->setProperty("Tag", 1);
    TEntityForm::FormPositioning();
    LayoutBox(GroupBox_UserDefinedFields);
    LayoutBox(GroupBox_Notes);
}

void TForm_Party::LayoutBox(QGroupBox *box)
{
    QWidget *content = box == GroupBox_UserDefinedFields ? static_cast<QWidget *>(wwDBGrid_UserFields)
                                                         : static_cast<QWidget *>(wwDBRichEdit_Note);
    content->setGeometry(GridMargin, BoxTitle, box->width() - 2 * GridMargin,
                         std::max(0, box->height() - BoxTitle - GridMargin));
}

bool TForm_Party::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && (watched == GroupBox_UserDefinedFields || watched == GroupBox_Notes))
        LayoutBox(static_cast<QGroupBox *>(watched));
    return TEntityForm::eventFilter(watched, event);
}

void TForm_Party::FormActivate()
{
    TEntityForm::FormActivate();
    // Shown now, the grids know their indicator widths; the indicator
    // widens with the first row.
    for (widgets::DBGrid *grid : {wwDBGrid, wwDBGrid_UserFields})
        KeepGridColumnsFitted(*grid);
}

void TForm_Party::BindEditFields()
{
    dataset::DataSource *source = &m_party.DataSource();
    for (widgets::DBEdit *edit : {DBEdit_BusinessName, DBEdit_LastName, DBEdit_FirstName})
        edit->setEditInPlace(true);
    wwDBRichEdit_Note->setEditInPlace(true);
    DBEdit_BusinessName->bind(source, m_party.BusinessNameField());
    DBEdit_LastName->bind(source, m_party.LastNameField());
    DBEdit_FirstName->bind(source, m_party.FirstNameField());
    wwDBRichEdit_Note->bind(source, m_party.NotesField());
}

void TForm_Party::FormResize()
{
    if (!Ready())
        return;
    CentreNavigator();
    if (height() < minimumHeight())
        return;
    const int half = int(std::lrint((height() - minimumHeight()) / 2.0));
    const QVector<QGroupBox *> &boxes = ResizedGroupBoxes();
    QRect list;
    for (int i = 0; i < boxes.size(); ++i)
        if (boxes.at(i) == GroupBox_List)
            list = BaseGroupBoxGeometry().at(i).adjusted(0, 0, 0, half);
    for (int i = 0; i < boxes.size(); ++i) {
        QRect placed = BaseGroupBoxGeometry().at(i).adjusted(0, 0, 0, half);
        if (boxes.at(i) == GroupBox_Notes)
            placed.moveTop(list.bottom() + 1 + BoxMargin);
        boxes.at(i)->setGeometry(placed);
    }
}

// ---- the address tabs

void TForm_Party::TabControl_AddressChange(int index)
{
    diagnostics::TraceRoutine t(QStringLiteral("T") + objectName() + QStringLiteral(".TabControl_AddressChange"));
    m_addresses.NavigateRecord(index);
}

int TForm_Party::AddressTabIndex() const
{
    return TabControl_Address->currentIndex();
}

void TForm_Party::SelectAddressTab(int kind)
{
    TabControl_Address->setCurrentIndex(kind);
}

void TForm_Party::FormButtonEvaluation()
{
    const bool enabled = m_party.DataSetEvaluate();
    for (QPushButton *button : std::as_const(m_stateButtons))
        if (!button->isHidden())
            button->setEnabled(enabled);
}
