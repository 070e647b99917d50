#pragma once

#include "global/screencodescope.h"

#include <QDialog>

class QCalendarWidget;
class QPushButton;
class TFrame_ApplicationStatusBar;

// A month view of the calendar, holding no data of its own: today shown,
// with year and month steps back and forth.
class TForm_ApplicationCalendar : public QDialog {
    Q_OBJECT
public:
    explicit TForm_ApplicationCalendar(QWidget *parent = nullptr);
    ~TForm_ApplicationCalendar() override;

    // Creates the window, shows it modally with Form_ApplicationCalendar
    // pointing at it and releases it afterwards, also when it fails.
    static void Execute();

    QCalendarWidget *PlannerMonthView1 = nullptr;
    QPushButton *PreviousYearBtn = nullptr;
    QPushButton *PreviousMonthBtn = nullptr;
    QPushButton *NextMonthBtn = nullptr;
    QPushButton *NextYearBtn = nullptr;
    QPushButton *PrintBtn = nullptr;
    QPushButton *HelpBtn = nullptr;
    QPushButton *CloseBtn = nullptr;
    QPushButton *BitBtn_ClearDebugWindow = nullptr;
    TFrame_ApplicationStatusBar *TFrame_ApplicationStatusBar1 = nullptr;

    // The month shown, as "mm/yyyy".
    QString ShownMonth() const;

protected:
    void done(int result) override;

private:
    void StepMonths(int months);

    // First, so the code is set before anything else of the window exists.
    ScreenCodeScope m_screenCode;
    bool m_closed = false;
};

// The calendar window while it exists; nullptr otherwise.
extern TForm_ApplicationCalendar *Form_ApplicationCalendar;
