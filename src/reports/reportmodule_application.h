#pragma once

#include "platform/report/reportproject.h"

#include <QMap>
#include <QString>
#include <QVector>
#include <functional>

// The report engine holder, alive for the whole run: the report project
// (the layouts in REPORT/, read at the first report selection), the report
// system with the settings the program fixes, the PDF and HTML renderers,
// and the preview override that shows the program's own preview window.
class TReportModule_Application {
public:
    TReportModule_Application();
    ~TReportModule_Application();
    TReportModule_Application(const TReportModule_Application &) = delete;
    TReportModule_Application &operator=(const TReportModule_Application &) = delete;

    report::ReportProject RvProject_Application;
    report::ReportSystem RvSystem_Application;

    // A file renderer the preview's Save As offers after the snapshot type.
    struct Renderer {
        QString displayName;
        QString fileExtension;   // "*.html;*.htm"
    };
    Renderer RvRenderPDF1;
    Renderer RvRenderHTML1;
    QVector<Renderer> Renderers() const { return {RvRenderPDF1, RvRenderHTML1}; }

    // Options of the report system.
    bool AllowPrintFromPreview = true;
    bool AllowSaveFromPreview = true;
    bool PreviewModal = true;
    bool ShowStatus = true;

    // The report folder followed by the program's file name in capitals and
    // ".rav" (REPORT/VERDANTA.rav).
    static QString ProjectFileName();

    // Shows a laid-out report; installed by the preview window's library.
    using PreviewOpener = std::function<void(const report::Document &, TReportModule_Application &)>;
    static void SetPreviewOpener(PreviewOpener opener);

    // Steps 3 and 4 of the report-run sequence: selects the report by name
    // and, when the project holds it, sets "ReportName" to `title` (unless
    // `title` is null) and runs it; then, with `altTabMessage` and the debug
    // window visible, shows the developer's Alt-Tab message. Returns whether
    // the report was found. `parameters` are set for the run besides
    // "ReportName". A project file that does not exist raises "The
    // following reporting project does not exist:" with its path; a damaged
    // one raises its problem.
    bool RunReport(const QString &reportName, const QString &title, bool altTabMessage,
                   const QMap<QString, QString> &parameters = {});

    void RvSystem_ApplicationOverridePreview(const report::Document &document);
    void RvSystem_ApplicationPrint();
    void RvSystem_ApplicationBeforePrint();
    void RvSystem_ApplicationAfterPrint();
};

// The program's one instance, created at start-up after the entity modules.
extern TReportModule_Application *ReportModule_Application;

// Steps 1, 2 and 5 of the report-run sequence: every copy filled and every
// report module created is released again in the reverse order, on every
// path. The release is registered before the step runs, so a copy whose
// filling fails half way is emptied too.
class ReportRunCleanup {
public:
    ReportRunCleanup() = default;
    ~ReportRunCleanup();   // releases what is left; an error already leaving wins
    ReportRunCleanup(const ReportRunCleanup &) = delete;
    ReportRunCleanup &operator=(const ReportRunCleanup &) = delete;

    void Step(const std::function<void()> &acquire, std::function<void()> release);
    // Releases everything now, in reverse order; every release runs, and the
    // first one that failed raises its error afterwards.
    void Finish();

private:
    QVector<std::function<void()>> m_releases;
};
