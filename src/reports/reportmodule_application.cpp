/*
 * Runs named reports from one project file and hands the laid-out result to a preview callback.
 * The constructor fixes the project path and hooks the report system's events to this object; a
 * run then selects the report, sets its parameters and executes it, and the system calls back for
 * printing and preview. The preview opener is shared by the whole process and must be installed
 * before a report is previewed. A separate cleanup class keeps a stack of release functions for
 * the resources around a run.
 */
#include "reports/reportmodule_application.h"

#include "global/applicationglobal.h"
#include "data/prompt.h"
#include "diagnostics/traceroutine.h"
#include "reports/reportsstrings.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

TReportModule_Application *ReportModule_Application = nullptr;

namespace {
// A static inside the function is built at the first call, so the opener can be installed before a
// report module exists. Setter and reader share it through the returned reference.
TReportModule_Application::PreviewOpener &previewOpener()
{
    static TReportModule_Application::PreviewOpener opener;
    return opener;
}

QString traceName(const char *routine)
{
    return QStringLiteral("TReportModule_Application.") + QLatin1String(routine);
}
} // namespace

TReportModule_Application::TReportModule_Application()
    : RvRenderPDF1{ReportsStrings::RenderPdfName(), ReportsStrings::RenderPdfExtension()},
      RvRenderHTML1{ReportsStrings::RenderHtmlName(), ReportsStrings::RenderHtmlExtension()}
{
    diagnostics::TraceRoutine t(traceName("DataModuleCreate"));
    RvProject_Application.setProjectFile(ProjectFileName());
    RvSystem_Application.destination = report::ReportSystem::Destination::Preview;
    RvSystem_Application.previewTitle = ReportsStrings::PreviewTitle();
    RvSystem_Application.printerJobTitle = ReportsStrings::PrinterJobTitle();
    // This callback and the two below keep the object's address, so the object must stay in place
    // while the report system can call them.
    RvSystem_Application.showPreview = [this](const report::Document &document) {
        RvSystem_ApplicationOverridePreview(document);
    };
    RvSystem_Application.onBeforePrint = [this] { RvSystem_ApplicationBeforePrint(); };
    RvSystem_Application.onAfterPrint = [this] { RvSystem_ApplicationAfterPrint(); };
}

TReportModule_Application::~TReportModule_Application() = default;

QString TReportModule_Application::ProjectFileName()
{
    QString folder = ApplicationGlobal::ReportFolder;
    if (folder.isEmpty())
        folder = ApplicationGlobal::ResolveApplicationFolder() + QStringLiteral("REPORT/");
    // Without an application object there is no program path to ask for, so the title stands in.
    // Only the last suffix is cut: "Verdanta.exe" gives "Verdanta", "My.App.exe" gives "My.App".
    const QString program = QCoreApplication::instance()
                                ? QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                                : ApplicationGlobal::ApplicationTitle;
    // The program file's name in capitals whatever case it was started
    // with: REPORT/VERDANTA.rav for the program "Verdanta".
    return ApplicationGlobal::WithTrailingSlash(folder) + program.toUpper() + ReportsStrings::ProjectExtension();
}

void TReportModule_Application::SetPreviewOpener(PreviewOpener opener)
{
    previewOpener() = std::move(opener);
}

bool TReportModule_Application::RunReport(const QString &reportName, const QString &title, bool altTabMessage,
                                          const QMap<QString, QString> &parameters)
{
    diagnostics::TraceRoutine t(traceName("RunReport"));
    bool found = false;
    {
        // The project file is read at the first selection of the run; while
        // it is missing every run looks for it again.
        if (!RvProject_Application.isLoaded() && !QFile::exists(RvProject_Application.projectFile()))
            throw core::Exception(ReportsStrings::ProjectMissing(RvProject_Application.projectFile()));
        // An unknown name is no error here: nothing is executed and the caller gets false.
        found = RvProject_Application.selectReport(reportName);
        if (found) {
            // Null and empty differ: an empty title is still passed on, while a null one leaves
            // the parameter untouched.
            if (!title.isNull())
                RvProject_Application.setParameter(ReportsStrings::ParameterReportName(), title);
            for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
                RvProject_Application.setParameter(it.key(), it.value());
            RvSystem_ApplicationPrint();
            RvProject_Application.execute(RvSystem_Application);
        }
    }
    // Reached for a report that was not found as well, but not when the run raised an error.
    if (altTabMessage && diagnostics::DebugVisible())
        Prompt::Information(ReportsStrings::AltTabMessage());
    return found;
}

void TReportModule_Application::RvSystem_ApplicationOverridePreview(const report::Document &document)
{
    diagnostics::TraceRoutine t(traceName("RvSystem_ApplicationOverridePreview"));
    // Calling an empty std::function would throw a bare bad_function_call, so the test gives the
    // user a message that says what is missing.
    if (!previewOpener())
        throw core::Exception(QStringLiteral("No report preview window is installed."));
    previewOpener()(document, *this);
}

void TReportModule_Application::RvSystem_ApplicationPrint()
{
    diagnostics::TraceRoutine t(traceName("RvSystem_ApplicationPrint"));
}

void TReportModule_Application::RvSystem_ApplicationBeforePrint()
{
    diagnostics::TraceRoutine t(traceName("RvSystem_ApplicationBeforePrint"));
}

void TReportModule_Application::RvSystem_ApplicationAfterPrint()
{
    diagnostics::TraceRoutine t(traceName("RvSystem_ApplicationAfterPrint"));
}

ReportRunCleanup::~ReportRunCleanup()
{
    // An error leaving the run is the one the user must read; release errors
    // after it are dropped.
    try {
        // An exception leaving a destructor would end the program. A caller that needs to hear of
        // release errors calls Finish itself beforehand.
        Finish();
    } catch (...) {
    }
}

void ReportRunCleanup::Step(const std::function<void()> &acquire, std::function<void()> release)
{
    // Because this comes before the acquire, a release must cope with a step that failed before it
    // did anything.
    m_releases.append(std::move(release));
    acquire();
}

void ReportRunCleanup::Finish()
{
    std::exception_ptr first;
    while (!m_releases.isEmpty()) {
        // Taken off the list before it runs, so a release that throws is not repeated by the
        // destructor. Steps A, B, C are released as C, B, A.
        const auto release = m_releases.takeLast();
        try {
            release();
        } catch (...) {
            // Only the earliest failure is kept: if C and then A fail, C's error is raised once
            // all three have run.
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}
