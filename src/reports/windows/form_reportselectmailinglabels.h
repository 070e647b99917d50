#pragma once

#include "reports/windows/reportwindowparts.h"

#include <memory>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TReportModule_MailingLabels;

namespace widgets {
class DBGrid;
class DBSearchEdit;
} // namespace widgets

// The mailing-label choice: customers selected in the grid, the address
// type, the print direction and the label of the sheet where printing
// starts (exactly one of the 30 start buttons is always pressed). Print
// lays out one label per selected customer after the blank labels before
// the start label. Shown modally from the main window.
class TForm_ReportSelectMailingLabels : public TForm_ReportSelection {
    Q_OBJECT
public:
    explicit TForm_ReportSelectMailingLabels(QWidget *owner);
    ~TForm_ReportSelectMailingLabels() override;

    static void Execute(QWidget *owner);

    // The tag (1 to 30) of the pressed start button.
    int StartLabel() const;
    // The entries to print: the blank labels, then the selected customers.
    QStringList SelectedEntries();
    void BitBtn_PrintClick() override;
    void StartButtonClick(QPushButton *button);

    QGroupBox *GroupBox_CustomerList = nullptr;
    widgets::DBGrid *wwDBGrid_CustomerList = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_CustomerNumber = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_BusinessName = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_LastName = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_FirstName = nullptr;
    QGroupBox *GroupBox_LabelStartLocation = nullptr;
    QButtonGroup *StartButtons = nullptr;
    QList<QPushButton *> StartButtonList;   // by tag: [0] is tag 1
    QGroupBox *RadioGroup_AddressType = nullptr;
    QButtonGroup *AddressType = nullptr;
    QGroupBox *RadioGroup_PrintDirection = nullptr;
    QButtonGroup *PrintDirection = nullptr;
    QLabel *Label_PredefinedList = nullptr;
    QComboBox *ComboBox_PredefinedList = nullptr;

private:
    std::unique_ptr<TReportModule_MailingLabels> m_labels;
};
extern TForm_ReportSelectMailingLabels *Form_ReportSelectMailingLabels;
