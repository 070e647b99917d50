/*
 * Turns a selected layout into a finished document and sends it to the preview, a printer or a
 * file. The order of calls matters: setProjectFile, then selectReport, which loads the project if
 * needed, then setParameter, then build or execute. The selection is a pointer obtained from the
 * loaded project, so the two are dropped together.
 */
#include "platform/report/reportproject.h"

#include <QFileInfo>
#include <QPrinter>

namespace report {

void ReportSystem::output(const Document &document)
{
    if (onBeforePrint)
        onBeforePrint();
    switch (destination) {
    case Destination::Preview:
        if (!showPreview)
            throw OutputError(QStringLiteral("No report preview is available."));
        showPreview(document);
        break;
    case Destination::Printer:
        printDocument(document);
        break;
    case Destination::File:
        // The write functions take no status callback, so the page numbers are reported here,
        // ahead of the writing.
        if (status)
            for (int i = 1; i <= document.pageCount(); ++i)
                status(i);
        writeFile(document, outputFileName);
        break;
    }
    if (onAfterPrint)
        onAfterPrint();
}

void ReportSystem::printDocument(const Document &document)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(printerJobTitle);
    // A cancelled choice returns normally, so output still goes on to onAfterPrint.
    if (choosePrinter && !choosePrinter(printer))
        return;
    document.print(printer, status);
}

void ReportSystem::writeFile(const Document &document, const QString &fileName)
{
    // Only the last extension counts, in any letter case: "May.Sales.PDF" gives "pdf". A name
    // without one gives an empty suffix and ends in the error.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        document.writePdf(fileName);
    else if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        document.writeHtml(fileName);
    else if (suffix == QLatin1String("ndr"))
        document.writeSnapshot(fileName);
    else
        throw OutputError(QStringLiteral("The file \"%1\" cannot be written: reports are saved as .pdf, .html, .htm or .ndr files.")
                              .arg(fileName));
}

void ReportProject::setProjectFile(const QString &fileName)
{
    if (fileName == m_fileName)
        return;
    m_fileName = fileName;
    m_project.reset();
    m_selected = nullptr;
}

bool ReportProject::selectReport(const QString &name)
{
    if (!m_project)
        m_project = LayoutProject::load(m_fileName);
    m_selected = m_project->find(name);
    // Parameters belong to one selection; values set before this call are lost, even when the same
    // report is selected again.
    m_parameters.clear();
    return m_selected != nullptr;
}

void ReportProject::setParameter(const QString &name, const QString &value)
{
    m_parameters.insert(name, value);
}

Document ReportProject::build(ReportBuilder::ViewFinder findView) const
{
    if (!m_selected)
        throw core::Exception(QStringLiteral("No report is selected."));
    return ReportBuilder(*m_selected, m_parameters, std::move(findView)).build();
}

void ReportProject::execute(ReportSystem &system) const
{
    const Document document = build();
    system.output(document);
}

} // namespace report
