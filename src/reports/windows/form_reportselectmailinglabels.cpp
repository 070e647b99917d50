/*
 * Gathers the choices for a run of mailing labels: the customers, the address type, the label to
 * start on and the print direction. The constructor creates the label module first, since the grid
 * and the search boxes are bound to its table. The choices stay in the widgets until Print, which
 * reads them, passes them to the module in three Populate calls and then starts the printing.
 * Start labels count from 1, but the radio groups count from 0.
 */
#include "reports/windows/form_reportselectmailinglabels.h"

#include "global/applicationglobal.h"
#include "diagnostics/traceroutine.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/field.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbsearchedit.h"
#include "reports/reportmodule_mailinglabels.h"
#include "reports/windows/reportwindowparts.h"
#include "ui/windows/commonuiroutines.h"
#include "ui/windows/dialogparts.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Filled in through ExecWithInstance; null before the first run.
TForm_ReportSelectMailingLabels *Form_ReportSelectMailingLabels = nullptr;

namespace {

constexpr int HelpContext = 8100;

QString Trace(const char *routine)
{
    return QStringLiteral("TForm_ReportSelectMailingLabels.") + QLatin1String(routine);
}

// Shared by the constructor and StartButtonClick, so the first caption and later ones are the
// same.
QString StartHere() { return QStringLiteral("Start Here"); }

// Fills `box` with one radio button per caption and returns the group that tells which is chosen.
// The box is the parent of group, layout and buttons and so frees them. At least one caption is
// required, because button 0 is used without a test.
QButtonGroup *radioGroup(QGroupBox *box, const QStringList &captions)
{
    auto *group = new QButtonGroup(box);
    auto *layout = new QVBoxLayout(box);
    for (int i = 0; i < captions.size(); ++i) {
        auto *button = new QRadioButton(captions[i], box);
        // The id is the caption's position; without an explicit id, QButtonGroup would hand out
        // negative numbers from -2 down.
        group->addButton(button, i);
        layout->addWidget(button);
    }
    // A group is exclusive by default, so once one button is checked the user can only switch to
    // another, and checkedId gives a valid position.
    group->button(0)->setChecked(true);
    return group;
}

} // namespace

TForm_ReportSelectMailingLabels::TForm_ReportSelectMailingLabels(QWidget *owner)
    : TForm_ReportSelection(owner, ApplicationGlobal::ScreenCodeMailingLabels)
{
    diagnostics::TraceRoutine t(Trace("FormCreate"));
    m_labels = std::make_unique<TReportModule_MailingLabels>();
    // Borrowed from m_labels, which keeps the ownership.
    ReportModule_MailingLabels = m_labels.get();
    dataset::DataSource &source = m_labels->DataSource_ReportSelection;

    auto *layout = new QGridLayout(this);
    GroupBox_CustomerList = new QGroupBox(QStringLiteral("&Customer List"), this);
    auto *group = new QGridLayout(GroupBox_CustomerList);
    wwDBGrid_CustomerList = ReportWindowParts::SelectionGrid(*GroupBox_CustomerList, QStringLiteral("wwDBGrid_CustomerList"),
                                                            source, m_labels->kbmMemTable_ReportSelection);
    group->addWidget(wwDBGrid_CustomerList, 0, 0, 1, 4);
    ReportWindowParts::AddCustomerSearchBoxes(*wwDBGrid_CustomerList, *group, source, wwIncrementalSearch_CustomerNumber,
                                              wwIncrementalSearch_BusinessName, wwIncrementalSearch_LastName,
                                              wwIncrementalSearch_FirstName);
    layout->addWidget(GroupBox_CustomerList, 0, 0, 1, 3);

    BitBtn_All = DialogParts::NewButton(QStringLiteral("BitBtn_All"), QStringLiteral("&All"), QString(), this);
    layout->addWidget(BitBtn_All, 1, 0, Qt::AlignLeft | Qt::AlignTop);

    // Numbered down each column: 1-10 the first column, 11-20 the second.
    GroupBox_LabelStartLocation = new QGroupBox(QStringLiteral("&Label Start Location"), this);
    auto *sheet = new QGridLayout(GroupBox_LabelStartLocation);
    sheet->setSpacing(2);
    StartButtons = new QButtonGroup(this);
    // Checking one label unchecks the one before, so a single start position holds at a time.
    StartButtons->setExclusive(true);
    for (int tag = 1; tag <= TReportModule_MailingLabels::LabelsPerSheet; ++tag) {
        auto *button = new QPushButton(GroupBox_LabelStartLocation);
        button->setObjectName(QStringLiteral("StartButton%1").arg(tag));
        button->setCheckable(true);
        button->setToolTip(QStringLiteral("Choose a label where you want the print to begin"));
        button->setFixedSize(96, 22);
        // The tag doubles as the group id, so checkedId gives the label number directly.
        StartButtons->addButton(button, tag);
        StartButtonList << button;
        // Taking 1 off the tag gives a count from zero: tag 10 lands in row 9, column 0, and tag
        // 11 in row 0, column 1.
        sheet->addWidget(button, (tag - 1) % 10, (tag - 1) / 10);
    }
    // setChecked does not raise buttonClicked, so the caption has to be set by hand in the next
    // step.
    StartButtonList.first()->setChecked(true);
    StartButtonList.first()->setText(StartHere());
    // The cast holds because the loop above puts only QPushButtons into this group.
    connect(StartButtons, &QButtonGroup::buttonClicked, this,
            [this](QAbstractButton *button) { StartButtonClick(static_cast<QPushButton *>(button)); });
    layout->addWidget(GroupBox_LabelStartLocation, 1, 1, 2, 1);

    auto *choices = new QVBoxLayout;
    RadioGroup_AddressType = new QGroupBox(QStringLiteral("Address Type"), this);
    // The order of the captions sets the numbers handed to the module: 0 mailing, 1 shipping, 2
    // other. Reordering them would change what a choice means there.
    AddressType = radioGroup(RadioGroup_AddressType, {QStringLiteral("&Mailing"), QStringLiteral("&Shipping"),
                                                      QStringLiteral("O&ther")});
    RadioGroup_PrintDirection = new QGroupBox(QStringLiteral("Print Direction"), this);
    // By row is 0 and by column is 1; both FindPrintLocation and PopulateSelectedRowColumn receive
    // this number.
    PrintDirection = radioGroup(RadioGroup_PrintDirection, {QStringLiteral("By R&ow"), QStringLiteral("By Col&umn")});
    choices->addWidget(RadioGroup_AddressType);
    choices->addWidget(RadioGroup_PrintDirection);
    // Pushes the two boxes to the top instead of spreading them over the height of the label
    // sheet.
    choices->addStretch();
    layout->addLayout(choices, 1, 2);

    // Kept for a later list of saved choices; not shown.
    Label_PredefinedList = new QLabel(QStringLiteral("Pre&defined List"), this);
    ComboBox_PredefinedList = new QComboBox(this);
    Label_PredefinedList->hide();
    ComboBox_PredefinedList->hide();

    QHBoxLayout *buttons = FinishSetUp(*wwDBGrid_CustomerList, QStringLiteral("Form_ReportSelectMailingLabels"),
                                       QStringLiteral("Mailing Labels"), HelpContext);
    // The label sheet covers grid rows 1 and 2, so the buttons go to row 3, across all three
    // columns.
    layout->addLayout(buttons, 3, 0, 1, 3);
}

TForm_ReportSelectMailingLabels::~TForm_ReportSelectMailingLabels()
{
    // The destructor body runs before m_labels is released, so the global pointer is cleared while
    // the module still exists.
    ReportModule_MailingLabels = nullptr;
}

void TForm_ReportSelectMailingLabels::Execute(QWidget *owner)
{
    diagnostics::TraceRoutine t(Trace("Execute"));
    TForm_ReportSelectMailingLabels window(owner);
    DialogParts::ExecWithInstance(window, Form_ReportSelectMailingLabels);
}

int TForm_ReportSelectMailingLabels::StartLabel() const
{
    // checkedId is -1 when no button is checked; the start then falls back to the first label.
    return StartButtons->checkedId() > 0 ? StartButtons->checkedId() : 1;
}

void TForm_ReportSelectMailingLabels::StartButtonClick(QPushButton *button)
{
    // Clears every caption, which saves keeping track of the button that had it before.
    for (QPushButton *b : StartButtonList)
        b->setText(QString());
    // A real click has already checked the button; this covers a direct call, and the exclusive
    // group unchecks the others.
    button->setChecked(true);
    button->setText(StartHere());
}

QStringList TForm_ReportSelectMailingLabels::SelectedEntries()
{
    // The entries for the start position must come first; the customer keys are appended behind
    // them.
    QStringList entries = TReportModule_MailingLabels::FindPrintLocation(StartLabel(), PrintDirection->checkedId());
    dataset::ClientDataSet &table = m_labels->kbmMemTable_ReportSelection;
    const int key = table.fieldByName(QStringLiteral("cstmr_key"))->index();
    // The selected numbers are view rows, and each is exchanged for its customer key, written in
    // decimal: key 42 becomes "42".
    for (const int row : wwDBGrid_CustomerList->selectedRows())
        entries << QString::number(table.viewValue(row, key).toInt());
    return entries;
}

void TForm_ReportSelectMailingLabels::BitBtn_PrintClick()
{
    if (!COMMONUIROUTINES::TestwwDBGridSelection(*wwDBGrid_CustomerList))
        return;
    // The direction is read twice in this block, once inside SelectedEntries and once for
    // PopulateSelectedRowColumn. Both read the same button group during one click, so start
    // position and print direction agree.
    ReportWindowParts::Guarded(Trace("BitBtn_PrintClick"), [this] {
        m_labels->PopulateSelectedCustomerList(SelectedEntries());
        m_labels->PopulateSelectedAddressType(AddressType->checkedId());
        m_labels->PopulateSelectedRowColumn(PrintDirection->checkedId());
        // Takes no arguments, so the three Populate calls have to come first to give the module
        // its customers, address type and direction.
        m_labels->Print();
    });
}

