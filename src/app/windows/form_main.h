#pragma once

#include "app/windows/form_main_instance.h"
#include "app/windows/form_mainservices.h"

#include <QList>
#include <QMainWindow>
#include <QPixmap>

#include <exception>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QPainter;
class QPushButton;
class QStatusBar;
class QToolBar;
class QToolButton;

// The application's main window. Its creation runs the start-up steps that
// need the database, announcing each in the splash; its first activation
// releases the splash and, by the data-store mode, shows the demonstration
// notice, asks the conversion question or shows the connection
// information; afterwards it launches the program's windows. Closing it
// ends the program.
class TForm_Main : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm_Main(QWidget *parent = nullptr);
    ~TForm_Main() override;

    // What the window calls outside itself; the program's by default.
    // Replace members before FormCreate.
    TForm_MainServices Services;

    // Handlers, traced as "TForm_Main.<name>".
    void FormCreate();
    void FormActivate();
    void FormClose();
    void FormDestroy();
    void FormPaint(QPainter &painter, const QRect &area);
    void FormResize();
    // The data-store decision; enables the data actions and sets the status
    // panel by its answer, also when it raises (the error then goes on).
    void ApplicationSetConnection();
    // The connection to the server was found lost (true) or is back
    // (false): the status panel and the data actions follow it as after
    // the data-store decision, and while it is lost BitBtn_Reconnect shows.
    void ConnectionStateChange(bool lost);
    void BitBtn_ReconnectClick();
    // Reads the background tile; on any error the window has none.
    void SetBackgroundBitMap();
    void EvaluateSplash();
    void ActivateDemoMode();
    void ActivateConversionMode();
    void ActivateNoMode();
    void HelpRouter1Help(int command, qint64 data);

    void Action_FormCustomerExecute();
    void Action_FormPlantExecute();
    void Action_FormVendorExecute();
    void Action_FormPreferencesExecute();
    void Action_Utility_BackupExecute();
    void Action_Utility_RestoreExecute();
    void Action_CheckForUpdateExecute();
    void Action_HelpAboutExecute();
    void Action_HelpContentsExecute();
    void Action_ReportPlantSummaryExecute();
    void Action_ReportMailingLabelsExecute();
    void Action_ReportCustomerListExecute();
    void Action_ReportPlantingListExecute();
    void BitBtn_GenerateXMLClick();
    void BitBtn_ClearDebugWindowClick();
    void NotePad1Click();
    void Calculator1Click();
    void Calendar1Click();

    // The application's error report, installed by FormCreate.
    void HandleExcepts(std::exception_ptr error);

    // A later copy of the program asked for this window: restored when it is
    // minimised, otherwise raised and activated.
    void BringToFront();

    // The 14 actions, in the order of their table.
    QAction *Action_FormCustomer = nullptr;
    QAction *Action_FormPlant = nullptr;
    QAction *Action_FormVendor = nullptr;
    QAction *Action_FormPreferences = nullptr;
    QAction *Action_FormBackup = nullptr;
    QAction *Action_FormRestore = nullptr;
    QAction *Action_ReportPlantSummary = nullptr;
    QAction *Action_ReportMailingLabels = nullptr;
    QAction *Action_ReportCustomerList = nullptr;
    QAction *Action_ReportPlantingList = nullptr;
    QAction *Action_HelpContents = nullptr;
    QAction *Action_CheckForUpdate = nullptr;
    QAction *Action_HelpAbout = nullptr;
    QAction *Action_Exit = nullptr;
    QList<QAction *> Actions() const;
    // The actions that need a data store.
    QList<QAction *> DataStoreActions() const;

    QToolBar *ToolBar_ApplicationShortcuts = nullptr;
    QWidget *fcOutlookBar_ApplicationOptions = nullptr;
    QStatusBar *fcStatusBar1 = nullptr;
    QLabel *Panel_LogonState = nullptr;   // the status bar's one panel
    QWidget *Panel_Central = nullptr;     // the window's working area
    QWidget *Panel_Background = nullptr;  // right of the outlook bar: the tiled part
    QLabel *fcLabel_Application = nullptr;
    QLabel *fcLabel_ByCvnl = nullptr;
    QPushButton *BitBtn_GenerateXML = nullptr;
    QPushButton *BitBtn_ClearDebugWindow = nullptr;
    QPushButton *BitBtn_Reconnect = nullptr;   // in the status bar, while the connection is lost
    QMenu *PopupMenu1 = nullptr;

    // HelpFolder + the program's file name in capitals + "/".
    QString HelpFile;
    const QPixmap &BackgroundTile() const { return m_tile; }
    // The first activation ran.
    bool Activated() const { return m_activated; }

signals:
    // The window closed: the program's message loop ends.
    void MainWindowClosed();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createActions();
    void createMenus();
    void createToolBar();
    void createOutlookBar();
    void createWorkArea();
    void announce(const QString &text);
    void updateDebugControls();
    void setConnectionState(bool ok, const QString &failureText);
    void runFirstActivationDialogues();
    // Opens the action's window through Services.Windows, or says that the
    // window is not part of the program yet.
    void openWindow(QAction *action);
    void saveScreenshotWhenAsked();

    QPixmap m_tile;
    QObject *m_insertWatcher = nullptr;
    std::function<void()> m_unwatchConnection;
    bool m_activated = false;   // the first activation ran
    bool m_shown = false;
};
