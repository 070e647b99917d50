#pragma once

#include "reports/windows/reportwindowparts.h"

#include <memory>

class QLabel;
class QGroupBox;
class QMenu;
class QPushButton;
class QToolButton;
class TDataModule_REPORTPLANTINGLIST;

namespace widgets {
class DBGrid;
class DBSearchEdit;
} // namespace widgets

// The choice of planting-list actions to print: every planned action in a
// read-only grid where rows are selected by hand, by month (the months
// ticked in the month picker, applied when it closes) or all at once;
// Print prints the selected rows. Shown modally from the main window.
class TForm_ReportSelectPlantingList : public TForm_ReportSelection {
    Q_OBJECT
public:
    explicit TForm_ReportSelectPlantingList(QWidget *owner);
    ~TForm_ReportSelectPlantingList() override;

    static void Execute(QWidget *owner);

    // The picker closed: the rows of every ticked month are selected and
    // the picker shows the months' names.
    void wwDBComboDlg_MonthSelectionCloseUp();
    void BitBtn_PrintClick() override;

    QLabel *Label_MonthSelection = nullptr;
    QToolButton *wwDBComboDlg_MonthSelection = nullptr;
    QMenu *MonthTree = nullptr;   // the twelve months, each ticked or not
    QGroupBox *GroupBox_PlantList = nullptr;
    widgets::DBGrid *wwDBGrid_PlantList = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_PlantName = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_SourceRegion = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_Type = nullptr;

protected:
    // Keeps the month picker open while months are ticked.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The grid's columns share the window's width, so the action dates and
    // actions show without scrolling sideways.
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<TDataModule_REPORTPLANTINGLIST> m_module;
};
extern TForm_ReportSelectPlantingList *Form_ReportSelectPlantingList;
