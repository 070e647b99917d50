#pragma once

#include <QDialog>

class QGroupBox;
class QPushButton;
class QTextEdit;

namespace widgets {
class DBNavigator;
}

// The plant summary: a window with a notes box and a button that prints
// "Report_PlantSummary" over the plant tables as they are. It has no window
// code of its own.
class TForm_ReportPlantSummary : public QDialog {
    Q_OBJECT
public:
    explicit TForm_ReportPlantSummary(QWidget *owner);
    ~TForm_ReportPlantSummary() override;

    static void Execute(QWidget *owner);

    void BitBtn1Click();

    QGroupBox *GroupBox_Notes = nullptr;
    QTextEdit *RichEdit_Notes = nullptr;
    widgets::DBNavigator *DBNavigator1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn_Close = nullptr;
    QPushButton *BitBtn_Help = nullptr;
    QPushButton *BitBtn_ClearDebugWindow = nullptr;
};
extern TForm_ReportPlantSummary *Form_ReportPlantSummary;
