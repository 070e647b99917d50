// The program: start-up steps in their fixed order, the global instances,
// the message loop, and the way down in reverse.
#include "app/appinstance.h"
#include "app/appstrings.h"
#include "app/global/applicationglobal.h"
#include "app/modulecreationlist.h"
#include "app/windows/applicationexceptions.h"
#include "app/windows/applicationmodules.h"
#include "app/windows/form_main.h"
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
#include "tapecalc/windows/tapecalculatoropener.h"

namespace {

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

    int exitCode = 1;
    if (Form_Main) {
        QObject::connect(Form_Main, &TForm_Main::MainWindowClosed, &app, &QCoreApplication::quit);
        QObject::connect(&instance, &AppInstance::ActivateRequested, Form_Main, &TForm_Main::BringToFront);
        Form_Main->show();
        exitCode = app.exec();
    } else {
        ApplicationExceptions::Report(std::make_exception_ptr(core::Exception(AppStrings::NoMainWindow())));
    }

    modules.DestroyAll(ApplicationExceptions::Report);
    // Released here only when the main window never activated.
    delete SplashDlg;
    return exitCode;
}
