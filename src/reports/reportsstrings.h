/*
 * Supplies wording, file patterns and report names through inline functions, so several source
 * files can include the header without clashing definitions at link time. The functions keep no
 * state and need no order of calls. Where a function takes parameters, its result comes back
 * filled in; LetterheadPictureUnusable takes none and leaves its marks to the caller.
 */
#pragma once

#include <QString>
#include <QStringList>

// The texts of the report engine holder, its preview window and the reports.
namespace ReportsStrings {

// Report system settings.
inline QString LabelsWithoutAddress(const QString &type, const QStringList &names)
{
    // Both marks are filled by one arg call, so a customer name that itself contains "%2" is
    // printed as it stands. An empty list leaves the text ending after the colon and the line
    // break.
    return QStringLiteral("These customers have no %1 address; their labels show the name only:\n%2")
        .arg(type, names.join(QLatin1Char('\n')));
}
inline QString SetupTitle() { return QStringLiteral("Output Options"); }
inline QString StatusTitle() { return QStringLiteral("Report Status"); }
inline QString PreviewTitle() { return QStringLiteral("Report Preview"); }
// QString::arg replaces only a percent sign followed by a digit, so %p is not one of its marks and
// stays in the returned text.
inline QString StatusFileGeneration() { return QStringLiteral("Generating page %p"); }
inline QString StatusPrinting() { return QStringLiteral("Printing page %p"); }
inline QString PrinterJobTitle() { return QStringLiteral("ReportPrinter Report"); }
inline QString RenderPdfName() { return QStringLiteral("Adobe Acrobat (PDF)"); }
inline QString RenderPdfExtension() { return QStringLiteral("*.pdf"); }
inline QString RenderHtmlName() { return QStringLiteral("Web Page (HTML)"); }
// Two patterns parted by a semicolon, where the PDF counterpart has one; code that wants a single
// extension has to split it.
inline QString RenderHtmlExtension() { return QStringLiteral("*.html;*.htm"); }
// Has the dot but no asterisk, unlike the patterns above, so it can be appended to a bare file
// name.
inline QString ProjectExtension() { return QStringLiteral(".rav"); }

// Labels of the sales order's order fields, printed only with a value.
inline QString LabelTerms() { return QStringLiteral("Terms: "); }
// The trailing space belongs to the label: the value "1234" can follow directly and gives "P.O.:
// 1234".
inline QString LabelPo() { return QStringLiteral("P.O.: "); }

// The report-run sequence.
inline QString ParameterReportName() { return QStringLiteral("ReportName"); }
inline QString ProjectMissing(const QString &path)
{
    return QStringLiteral("The following reporting project does not exist:\n\r\"%1\"").arg(path);
}
inline QString AltTabMessage()
{
    return QStringLiteral("Enable this line to allow an Alt-Tab to Rave in order to refresh or define a DataView...");
}

// The reports the program runs and their titles.
// The business profile's printout options, as stored, and the parameters
// the sales order's header follows.
inline QString PrintoutUseInformation() { return QStringLiteral("Use this information"); }
// This text and its two neighbours are compared as data, so new wording would no longer match the
// options already stored.
inline QString PrintoutGraphicsHeader() { return QStringLiteral("Graphics file header"); }
inline QString PrintoutOwnLetterhead() { return QStringLiteral("Your own letterhead"); }
inline QString ParameterLetterhead() { return QStringLiteral("Letterhead"); }
inline QString ParameterLetterheadPicture() { return QStringLiteral("LetterheadPicture"); }
// %1 the file, %2 why it cannot be used.
inline QString LetterheadPictureUnusable()
{
    // Fill both marks with one arg(file, reason) call; in two chained calls, a "%2" inside the
    // file name would be taken for the second mark.
    return QStringLiteral("The letterhead picture \"%1\" cannot be used: %2\n\rThe sales order is printed without it. "
                          "Choose another file under Preferences, Business.");
}
// Lower case and without a full stop, because it fits in as the reason after "cannot be used:".
inline QString LetterheadPictureNotChosen() { return QStringLiteral("no graphics file is chosen"); }
inline QString ReportSalesOrder() { return QStringLiteral("Report_SalesOrder"); }
inline QString TitleSalesOrder() { return QStringLiteral("SALES ORDER"); }
inline QString ReportCustomerList() { return QStringLiteral("Report_CustomerList"); }
inline QString TitleCustomerList() { return QStringLiteral("Customer List"); }
inline QString ReportPlantingList() { return QStringLiteral("Report_PlantingList"); }
inline QString TitlePlantingList() { return QStringLiteral("Planting List"); }
inline QString ReportPlantSummary() { return QStringLiteral("Report_PlantSummary"); }

// The preview window.
inline QString PreviewWindowName() { return QStringLiteral("RavePreviewFormModified"); }
// The first arg fills %1 and the second %2, so 2 and 7 give "Page 2 of 7". Digits bring in no new
// percent sign, so the chained calls cannot disturb each other.
inline QString PageOf(int page, int count) { return QStringLiteral("Page %1 of %2").arg(page).arg(count); }
inline QString PageCountLabel(int count) { return QStringLiteral(" of %1").arg(count); }
inline QString ZoomLabel() { return QStringLiteral(" Zoom "); }
inline QString ZoomPercent() { return QStringLiteral("%"); }
inline QString GoToPageCaption() { return QStringLiteral("Go to Page"); }
inline QString GoToPagePrompt() { return QStringLiteral("Enter page to move to:"); }
// Description and pattern are divided by a vertical bar. QFileDialog expects filters divided by
// ";;", so the text must be converted before Qt can use it.
inline QString SnapshotFilter() { return QStringLiteral("Rave Snapshot Files (*.ndr)|*.ndr"); }
inline QString OpenCaption() { return QStringLiteral("Open File"); }
// Two pairs in four parts: after splitting at the bars, parts 1 and 3 are descriptions, 2 and 4
// their patterns.
inline QString OpenFilter() { return QStringLiteral("Rave Snapshot Files (*.ndr)|*.ndr|All Files|*.*"); }
inline QString OpenedCaption(const QString &title, const QString &file)
{
    // Joined with + instead of arg, so percent signs in either text survive: "Report Preview" and
    // "a.ndr" give "Report Preview - [ a.ndr ]".
    return title + QStringLiteral(" - [ ") + file + QStringLiteral(" ]");
}
inline QString NoPrinter() { return QStringLiteral("No printer is installed, so the report cannot be printed."); }

} // namespace ReportsStrings
