// The program: start-up steps in their fixed order, the global instances,
// the message loop, and the way down in reverse.
#include "app/appinstance.h"
#include "app/appstrings.h"
#include "global/applicationglobal.h"
#include "app/modulecreationlist.h"
#include "app/windows/applicationexceptions.h"
#include "app/windows/applicationmodules.h"
#include "app/windows/form_main.h"
#include "app/windows/signalexit.h"
#include "app/windows/splashdlg.h"
#include "app/windows/verdantaapplication.h"
#include "data/installationsettings.h"
#include "data/prompt.h"
#include "data/windows/messageboxprompt.h"
#include "data/windows/reconcileerrordialog.h"
#include "data/datamodule_database.h"
#include "diagnostics/callstack.h"
#include "diagnostics/windows/debugboxwindow.h"
#include "diagnostics/windows/reporterror.h"
#include "platform/core/exception.h"
#include "platform/core/exitwatchdog.h"
#include "platform/core/servicenotify.h"
#include "platform/core/terminationsignals.h"
#include "platform/dataset/firebirdengine.h"
#include "tapecalc/windows/tapecalculatoropener.h"
#include "utilities/updatecheck.h"

#include <QTimer>

#include <cstdlib>

namespace {

// Once the way down has begun (agreed after a signal, or a lost display),
// the process is gone within this time, whatever holds it up.
constexpr std::chrono::seconds WayDownBound{10};
// Part of it for the engine's threads to stop.
constexpr std::chrono::seconds EngineStopBound{5};

// Runs when the process ends through exit(): after main's own way down, or
// when Qt's X11 platform calls exit() from inside the message loop because
// the display went away. The engine then ends its connections and stops
// here, before its own exit handlers run (they are not bounded: one once
// spun for minutes holding the engine's machine-wide lock).
void StopEngineAtExit()
{
    core::ArmExitWatchdog(WayDownBound, 1);
    dataset::ShutdownFirebird(EngineStopBound);
}

// An installation fault found before any window of the program shows: said
// in a box, and the program ends.
int installationFault(const QString &reason)
{
    diagnostics::ShowErrorBox(nullptr, diagnostics::ErrorBoxKind::Error, AppStrings::InstallationFault().arg(reason));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // The trace's name stack exists before anything traces.
    CallStack();

    // Qt needs its application object before the single-instance check's
    // socket and before any window; it comes first and the remaining steps
    // keep their order. A right-click already goes to the control under the
    // mouse first, so a line edit shows its own edit menu and no forwarding
    // needs replacing.
    VerdantaApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    // SIGTERM, SIGHUP and SIGINT end the program as File > Exit does; the
    // engine must not end the connections underneath it on them.
    core::TerminationSignals terminationSignals;
    dataset::KeepFirebirdOnSignals();
    SignalExit signalExit(terminationSignals, [] { core::ArmExitWatchdog(WayDownBound, 1); });
    // Modules ask and tell the user through message boxes.
    MessageBoxPrompt prompt;
    Prompt::Install(&prompt);

    // The tape calculator fixes its settings file name and takes a tape file
    // named as the first parameter.
    InstallTapeCalculator(QCoreApplication::arguments());
    // The frame classes register under their names before any window can ask
    // for one; a clash of names is reported and start-up goes on.
    try {
        RegisterFrameClasses();
    } catch (...) {
        ApplicationExceptions::ReportCurrentException();
    }

    AppInstance instance;
    if (instance.AnotherInstanceRunning())
        return 0;

    const QString applicationFolder = ApplicationGlobal::ResolveApplicationFolder();
    TSplashDlg *splash = nullptr;
    try {
        const InstallationSettings settings = InstallationSettings::read(applicationFolder);
        if (!settings.hasResourcePassPhrase())
            return installationFault(
                AppStrings::NoResourcePassPhrase().arg(InstallationSettings::filePath(applicationFolder)));
        // An update the update check downloaded and verified runs now, once,
        // after its signature is checked again.
        const TUpdateCheck::PendingResult update =
            TUpdateCheck::ActOnPendingUpdate(TUpdateCheck::DefaultPrivateFolder(), settings.updatePublicKey());
        if (!update.message.isEmpty())
            diagnostics::ShowErrorBox(nullptr, diagnostics::ErrorBoxKind::Error, update.message);
        splash = TSplashDlg::CreateFromResources(settings.resourcePassPhrase());
    } catch (const core::Exception &e) {
        return installationFault(e.message());
    }
    SplashDlg = splash;
    splash->ShowSplash();
    try {
        RegisterWizardFrameClasses();
    } catch (...) {
        ApplicationExceptions::ReportCurrentException();
    }

    // Every module and window below can trace from its constructor on; the
    // debug module, created first and destroyed last, shows the lines.
    TqdxDebugBoxWindow::Install();
    ModuleCreationList modules;
    AddApplicationModules(modules, QCoreApplication::arguments());
    // A change the server refuses is shown in the reconcile window.
    ReconcileErrorDialog reconcileErrorDialog;
    modules.CreateAll(ApplicationExceptions::Report);
    if (DataModule_Database)
        DataModule_Database->SetReconcileErrorDialog(&reconcileErrorDialog);

    // Registered after the engine's own exit handlers, so it runs before them.
    std::atexit(StopEngineAtExit);

    int exitCode = 1;
    if (signalExit.EndRequested()) {
        exitCode = 0;
    } else if (Form_Main) {
        QObject::connect(Form_Main, &TForm_Main::MainWindowClosed, &app, &QCoreApplication::quit);
        QObject::connect(&instance, &AppInstance::ActivateRequested, Form_Main, &TForm_Main::BringToFront);
        Form_Main->show();
        signalExit.SetMainWindow(Form_Main);
        QTimer::singleShot(0, &app, [] { core::NotifyServiceManager("READY=1"); });
        exitCode = app.exec();
    } else {
        ApplicationExceptions::Report(std::make_exception_ptr(core::Exception(AppStrings::NoMainWindow())));
    }
    core::NotifyServiceManager("STOPPING=1");

    // The connection closes with the database module; the engine stops after
    // it.
    modules.DestroyAll(ApplicationExceptions::Report);
    dataset::ShutdownFirebird(EngineStopBound);
    // Released here only when the main window never activated.
    delete SplashDlg;
    return exitCode;
}
