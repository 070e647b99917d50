#pragma once

#include "platform/report/document.h"
#include "platform/report/layout.h"
#include "platform/report/reportbuilder.h"

#include <QMap>
#include <QString>
#include <functional>
#include <memory>

class QPrinter;

namespace report {

// Where a report goes and how: the destination, the file name for file
// output, the preview (which the program supplies), the printer's job title
// and the status texts.
class ReportSystem {
public:
    enum class Destination { Preview, Printer, File };

    Destination destination = Destination::Preview;
    QString outputFileName;
    QString printerJobTitle = QStringLiteral("ReportPrinter Report");
    QString previewTitle = QStringLiteral("Report Preview");
    // Shows the laid-out report and returns when the user closed it.
    std::function<void(const Document &)> showPreview;
    // Chooses the printer for a print run; false when the user cancelled.
    std::function<bool(QPrinter &)> choosePrinter;
    // Called before each page is drawn for the printer or a file.
    std::function<void(int page)> status;
    // Before and after a run, for the program's trace.
    std::function<void()> onBeforePrint, onAfterPrint;

    // Sends the document where `destination` says. Raises OutputError naming
    // the printer or file that failed.
    void output(const Document &document);
    void printDocument(const Document &document);
    // By the file's extension: .pdf, .html or .htm, .ndr (snapshot).
    static void writeFile(const Document &document, const QString &fileName);
};

// A project file of layouts and the one report selected from it. The file is
// read at the first selection and kept; when it could not be read, the next
// selection tries again.
class ReportProject {
public:
    void setProjectFile(const QString &fileName);
    const QString &projectFile() const { return m_fileName; }
    bool isLoaded() const { return bool(m_project); }

    // Whether the project holds the report (letter case ignored); raises
    // LayoutError when the file is missing or damaged.
    bool selectReport(const QString &name);
    const ReportLayout *selectedReport() const { return m_selected; }
    void setParameter(const QString &name, const QString &value);
    const QMap<QString, QString> &parameters() const { return m_parameters; }

    // Lays the selected report out over the registered data views.
    Document build(ReportBuilder::ViewFinder findView = {}) const;
    // Lays it out and hands it to the report system; returns when the output
    // is finished.
    void execute(ReportSystem &system) const;

private:
    QString m_fileName;
    std::shared_ptr<LayoutProject> m_project;
    const ReportLayout *m_selected = nullptr;
    QMap<QString, QString> m_parameters;
};

} // namespace report
