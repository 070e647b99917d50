/*
 * Lets the user mark customers in a grid and sends their keys to the customer list report. The
 * constructor creates the selection module before the widgets, because the grid and the search
 * boxes are bound to its table and data source. Print first tests the selection, then collects the
 * keys through SelectedCustomers and hands them to a report module that lives for that one print.
 * While the window exists, a global pointer also leads to the selection module.
 */
#include "reports/windows/form_reportselectcustomerlist.h"

#include "global/applicationglobal.h"
#include "diagnostics/traceroutine.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/field.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbsearchedit.h"
#include "reports/datamodule_reportselection.h"
#include "reports/reportmodule_reports.h"
#include "reports/windows/reportwindowparts.h"
#include "ui/windows/commonuiroutines.h"
#include "ui/windows/dialogparts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Passed to ExecWithInstance along with the window; null before the first run.
TForm_ReportSelectCustomerList *Form_ReportSelectCustomerList = nullptr;

namespace {

constexpr int HelpContext = 8110;

QString Trace(const char *routine)
{
    return QStringLiteral("TForm_ReportSelectCustomerList.") + QLatin1String(routine);
}

} // namespace

TForm_ReportSelectCustomerList::TForm_ReportSelectCustomerList(QWidget *owner)
    : TForm_ReportSelection(owner, ApplicationGlobal::ScreenCodeCustomerList)
{
    diagnostics::TraceRoutine t(Trace("FormCreate"));
    // Has to come before the widgets, which take its data source and table by reference.
    m_selection = TDataModule_REPORTSELECTION::CreateWithExtraParms(TDataModule_REPORTSELECTION::CustomerListReport);
    // A borrowed pointer: m_selection stays the owner and frees the module with the window.
    DataModule_REPORTSELECTION = m_selection.get();
    dataset::DataSource &source = m_selection->DataSource_ReportSelection;

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    BitBtn_All = DialogParts::NewButton(QStringLiteral("BitBtn_All"), QStringLiteral("&All"), QString(), this);
    Label_PredefinedList = new QLabel(QStringLiteral("Pre&defined List"), this);
    ComboBox_PredefinedList = new QComboBox(this);
    ComboBox_PredefinedList->setObjectName(QStringLiteral("ComboBox_PredefinedList"));
    // With a buddy, the ampersand makes D the shortcut that moves to the box; without one, QLabel
    // would show the ampersand itself.
    Label_PredefinedList->setBuddy(ComboBox_PredefinedList);
    top->addWidget(BitBtn_All);
    top->addSpacing(20);
    top->addWidget(Label_PredefinedList);
    top->addWidget(ComboBox_PredefinedList, 1);
    layout->addLayout(top);

    GroupBox_CustomerList = new QGroupBox(QStringLiteral("&Customer List"), this);
    auto *group = new QGridLayout(GroupBox_CustomerList);
    wwDBGrid_CustomerList = ReportWindowParts::SelectionGrid(*GroupBox_CustomerList, QStringLiteral("wwDBGrid_CustomerList"),
                                                            source, m_selection->kbmMemTable_ReportSelection);
    // Spans four grid columns, one for each search box: number, business name, last name and first
    // name.
    group->addWidget(wwDBGrid_CustomerList, 0, 0, 1, 4);
    // One box under each column; each searches its own column in its own order.
    ReportWindowParts::AddCustomerSearchBoxes(*wwDBGrid_CustomerList, *group, source, wwIncrementalSearch_CustomerNumber,
                                              wwIncrementalSearch_BusinessName, wwIncrementalSearch_LastName,
                                              wwIncrementalSearch_FirstName);
    layout->addWidget(GroupBox_CustomerList, 1);

    // FinishSetUp takes the finished grid and returns the button row, which is added last and so
    // sits at the bottom.
    QHBoxLayout *buttons = FinishSetUp(*wwDBGrid_CustomerList, QStringLiteral("Form_ReportSelectCustomerList"),
                                       QStringLiteral("Selection for Customer List Report"), HelpContext);
    layout->addLayout(buttons);
}

TForm_ReportSelectCustomerList::~TForm_ReportSelectCustomerList()
{
    // Runs before the member m_selection is destroyed, so the global pointer never outlives the
    // module it points to.
    DataModule_REPORTSELECTION = nullptr;
}

void TForm_ReportSelectCustomerList::Execute(QWidget *owner)
{
    diagnostics::TraceRoutine t(Trace("Execute"));
    TForm_ReportSelectCustomerList window(owner);
    DialogParts::ExecWithInstance(window, Form_ReportSelectCustomerList);
}

QList<int> TForm_ReportSelectCustomerList::SelectedCustomers()
{
    dataset::ClientDataSet &table = m_selection->kbmMemTable_ReportSelection;
    QList<int> keys;
    // With a closed table the list stays empty and no column is looked up.
    if (!table.isActive())
        return keys;
    // Read from the rows the grid shows, without moving the cursor.
    const int key = table.fieldByName(QStringLiteral("cstmr_key"))->index();
    // The selected numbers are row positions in the grid's current view, not customer keys;
    // viewValue turns each into the key at that position. The column index is found once, ahead of
    // the loop.
    for (const int row : wwDBGrid_CustomerList->selectedRows())
        keys << table.viewValue(row, key).toInt();
    return keys;
}

void TForm_ReportSelectCustomerList::BitBtn_PrintClick()
{
    // A false answer ends the click here, before a report module is created.
    if (!COMMONUIROUTINES::TestwwDBGridSelection(*wwDBGrid_CustomerList))
        return;
    const QList<int> keys = SelectedCustomers();
    // The temporary report module lives until the end of this statement, so it is destroyed after
    // the print has returned or thrown. The lambda holds `keys` by reference, which requires
    // Guarded to run it before this method returns.
    ReportWindowParts::Guarded(Trace("BitBtn_PrintClick"), [&keys] { TReportModule_Reports().PrintCustomerList(keys); });
}

