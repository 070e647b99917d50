#pragma once

#include "app/windows/form_main_instance.h"

#include <QMainWindow>

#include <exception>

class QPushButton;

// The application's main window. Its creation handler runs the start-up
// steps that need the database, announcing each in the splash; its first
// activation releases the splash; closing it ends the program.
class TForm_Main : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm_Main(QWidget *parent = nullptr);
    ~TForm_Main() override;

    // Handlers, traced as "TForm_Main.<name>".
    void FormCreate();
    void FormActivate();
    void FormClose();
    void FormDestroy();
    void ApplicationSetConnection();
    void EvaluateSplash();
    void BitBtn_ClearDebugWindowClick();

    // The application's error report, installed by FormCreate.
    void HandleExcepts(std::exception_ptr error);

    // A later copy of the program asked for this window: restored when it is
    // minimised, otherwise raised and activated.
    void BringToFront();

    QWidget *Panel_Central = nullptr;   // the window's working area
    QPushButton *BitBtn_ClearDebugWindow = nullptr;

signals:
    // The window closed: the program's message loop ends.
    void MainWindowClosed();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void announce(const QString &text);
    void updateDebugControls();
    void saveScreenshotWhenAsked();

    bool m_activated = false;   // the first activation ran
    bool m_shown = false;
};
