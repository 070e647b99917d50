#pragma once

#include "reports/windows/reportwindowparts.h"

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TDataModule_REPORTSELECTION;

namespace widgets {
class DBGrid;
class DBSearchEdit;
} // namespace widgets

// The choice of customers for the customer list: every customer in a
// read-only grid where rows are selected (several at once), with a search
// box per column; Print prints the selected customers, "&All" selects every
// row or none. Shown modally from the main window.
class TForm_ReportSelectCustomerList : public TForm_ReportSelection {
    Q_OBJECT
public:
    explicit TForm_ReportSelectCustomerList(QWidget *owner);
    ~TForm_ReportSelectCustomerList() override;

    static void Execute(QWidget *owner);

    // The keys of the selected customers, in the grid's order.
    QList<int> SelectedCustomers();
    void BitBtn_PrintClick() override;

    QLabel *Label_PredefinedList = nullptr;
    QComboBox *ComboBox_PredefinedList = nullptr;
    QGroupBox *GroupBox_CustomerList = nullptr;
    widgets::DBGrid *wwDBGrid_CustomerList = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_CustomerNumber = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_BusinessName = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_LastName = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_FirstName = nullptr;

private:
    std::unique_ptr<TDataModule_REPORTSELECTION> m_selection;
};
extern TForm_ReportSelectCustomerList *Form_ReportSelectCustomerList;
