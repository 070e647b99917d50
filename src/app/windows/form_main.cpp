#include "app/windows/form_main.h"

#include "app/appstrings.h"
#include "app/global/applicationglobal.h"
#include "app/windows/applicationexceptions.h"
#include "app/windows/splashdlg.h"
#include "diagnostics/datamodule_debug.h"
#include "diagnostics/debugbox.h"
#include "diagnostics/traceroutine.h"
#include "diagnostics/windows/reporterror.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

TForm_Main *Form_Main = nullptr;

namespace {

constexpr int DebugWindowHeight = 1200;

} // namespace

TForm_Main::TForm_Main(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form_Main"));
    setWindowTitle(ApplicationGlobal::ApplicationTitle);
    // Centred until the window placement of the settings file says otherwise.
    resize(800, 600);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }

    Panel_Central = new QWidget(this);
    Panel_Central->setObjectName(QStringLiteral("Panel_Central"));
    setCentralWidget(Panel_Central);

    BitBtn_ClearDebugWindow = new QPushButton(AppStrings::ClearDebugWindow(), Panel_Central);
    BitBtn_ClearDebugWindow->setObjectName(QStringLiteral("BitBtn_ClearDebugWindow"));
    BitBtn_ClearDebugWindow->setToolTip(AppStrings::ClearDebugWindow());
    BitBtn_ClearDebugWindow->setVisible(false);
    connect(BitBtn_ClearDebugWindow, &QPushButton::clicked, this, &TForm_Main::BitBtn_ClearDebugWindowClick);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(BitBtn_ClearDebugWindow);
    bottom->addStretch();
    auto *layout = new QVBoxLayout(Panel_Central);
    layout->addStretch();
    layout->addLayout(bottom);
}

TForm_Main::~TForm_Main()
{
    FormDestroy();
    if (Form_Main == this)
        Form_Main = nullptr;
}

void TForm_Main::announce(const QString &text)
{
    if (SplashDlg)
        SplashDlg->SetSplashInformation(text);
}

void TForm_Main::FormCreate()
{
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.FormCreate"));
    using namespace ApplicationGlobal;
    announce(AppStrings::SplashInitialization());
    ApplicationExceptions::SetMainHandler([this](std::exception_ptr error) { HandleExcepts(error); });
    QCoreApplication::setApplicationName(ApplicationTitle);
    setWindowTitle(ApplicationTitle);

    announce(AppStrings::SplashSystemInformation());
    announce(AppStrings::SplashCheckResolution());
    announce(AppStrings::SplashDatabaseParameters());

    announce(AppStrings::SplashDatabaseLogin());
    std::exception_ptr loginError;
    try {
        ApplicationSetConnection();
    } catch (...) {
        loginError = std::current_exception();
    }
    // These run whether or not the login failed; its error is reported after.
    if (DataStoreMode != DataStoreNone)
        announce(AppStrings::SplashCheckLastBackupDate());
    if (DataStoreMode == DataStoreServer)
        announce(AppStrings::SplashCheckApplicationMaintenance());
    announce(QString());
    updateDebugControls();
    if (diagnostics::DebugVisible())
        DataModule_Debug->qdxDebugBox1->SetHeight(DebugWindowHeight);
    if (loginError)
        std::rethrow_exception(loginError);
}

void TForm_Main::ApplicationSetConnection()
{
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.ApplicationSetConnection"));
}

void TForm_Main::FormActivate()
{
    if (m_activated)
        return;
    m_activated = true;
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.FormActivate"));
    EvaluateSplash();
}

void TForm_Main::EvaluateSplash()
{
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.EvaluateSplash"));
    if (TSplashDlg *splash = SplashDlg) {
        SplashDlg = nullptr;
        splash->hide();
        splash->deleteLater();
    }
}

void TForm_Main::FormClose()
{
    {
        diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.FormClose"));
    }
    if (DataModule_Debug)
        DataModule_Debug->SaveLogToFile(AppStrings::MainLogFile());
}

void TForm_Main::FormDestroy()
{
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.FormDestroy"));
    // Errors from here on have no main window to report them.
    ApplicationExceptions::SetMainHandler({});
}

void TForm_Main::BitBtn_ClearDebugWindowClick()
{
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_Main.BitBtn_ClearDebugWindowClick"));
    if (DataModule_Debug && DataModule_Debug->qdxDebugBox1)
        DataModule_Debug->qdxDebugBox1->Clear();
}

void TForm_Main::HandleExcepts(std::exception_ptr error)
{
    // Not traced: entering it would replace the name of the routine in which
    // the error arose, which the report shows.
    try {
        std::rethrow_exception(error);
    } catch (...) {
        diagnostics::ReportCurrentException(this);
    }
}

void TForm_Main::BringToFront()
{
    if (isMinimized()) {
        showNormal();
        return;
    }
    show();
    raise();
    activateWindow();
}

void TForm_Main::updateDebugControls()
{
    BitBtn_ClearDebugWindow->setVisible(diagnostics::DebugVisible());
}

void TForm_Main::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // The debug window can be shown or hidden while this one is behind.
        updateDebugControls();
        FormActivate();
    }
}

void TForm_Main::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // Without a window manager nothing activates a new window.
    activateWindow();
    saveScreenshotWhenAsked();
}

void TForm_Main::closeEvent(QCloseEvent *event)
{
    // A log that cannot be written is reported, and the window closes all the
    // same: the user must always be able to end the program.
    try {
        FormClose();
    } catch (...) {
        ApplicationExceptions::ReportCurrentException();
    }
    event->accept();
    emit MainWindowClosed();
}

void TForm_Main::saveScreenshotWhenAsked()
{
    // For checking the start-up by eye on a machine without a display:
    // VERDANTA_SCREENSHOT=<file.png> saves the screen (or, where the screen
    // cannot be read, this window) shortly after the first show and closes
    // the program.
    const QString file = qEnvironmentVariable("VERDANTA_SCREENSHOT");
    if (file.isEmpty())
        return;
    QTimer::singleShot(1500, this, [this, file] {
        QPixmap shot;
        if (QScreen *screen = QGuiApplication::primaryScreen())
            shot = screen->grabWindow(0);
        if (shot.isNull())
            shot = grab();
        if (!shot.save(file))
            qWarning("Cannot save the screenshot %s", qPrintable(file));
        close();
    });
}
