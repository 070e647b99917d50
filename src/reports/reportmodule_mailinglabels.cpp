/*
 * Prints the chosen customers as name and address labels, thirty to a letter-size sheet. The
 * constructor fills a pick list from the customer table; the caller then hands over the entries,
 * the address type and the direction before calling Print. Print has Compose lay out the sheets,
 * warns of customers without an address and passes the document to the preview. Compose looks the
 * entries up in the live customer and address datasets, gets the text from LabelLines and the
 * fonts from FitLine.
 */
#include "reports/reportmodule_mailinglabels.h"

#include "data/prompt.h"
#include "data/workscopes.h"
#include "diagnostics/traceroutine.h"
#include "parties/datamodule_customer.h"
#include "parties/datamodule_customeraddress.h"
#include "platform/core/exception.h"
#include "platform/dataset/field.h"
#include "reports/datamodule_reportselection.h"
#include "reports/reportmodule_application.h"
#include "reports/reportsstrings.h"

#include <QFontMetricsF>

TReportModule_MailingLabels *ReportModule_MailingLabels = nullptr;

namespace {

// Sheet geometry in inches.
constexpr double LabelWidth = 2.625, LabelHeight = 1.0;
constexpr double LeftMargin = 0.188, TopMargin = 0.5;
// Distance from one label's corner to the next, so columns are 0.125 inch apart (2.75 less 2.625)
// and rows touch.
constexpr double PitchX = 2.75, PitchY = 1.0;
constexpr double InnerBorder = 0.1;
constexpr double Points = 72.0;
const QRgb MoneyGreen = qRgb(0xC0, 0xDC, 0xC0);

QString text(const dataset::ClientDataSet &rows, const char *field)
{
    return rows.fieldByName(QLatin1String(field))->asString();
}

QFont labelFont(int size)
{
    // Metric-compatible with the labels' Arial.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(size);
    return font;
}

bool BlankAddress(const dataset::ClientDataSet &address)
{
    for (const char *field : {"cstmr_address_1", "cstmr_address_2", "cstmr_address_city", "cstmr_address_state",
                              "cstmr_address_zip", "cstmr_address_country"})
        if (!text(address, field).trimmed().isEmpty())
            return false;
    return true;
}

QString AddressTypeName(int type)
{
    return type == 1 ? QStringLiteral("Shipping") : type == 2 ? QStringLiteral("Other") : QStringLiteral("Mailing");
}

// Width of a text in points.
double textWidth(const QFont &font, const QString &text)
{
    // The font metrics give device pixels; a text MeasureDpi pixels wide is one inch, or 72
    // points.
    return QFontMetricsF(font, report::Document::measureDevice()).horizontalAdvance(text) * Points /
           report::Document::MeasureDpi;
}

} // namespace

TReportModule_MailingLabels::FittedLine TReportModule_MailingLabels::FitLine(const QString &text, int size, double width)
{
    // A line too wide for the label is printed smaller, down to 6 points,
    // and cut short with an ellipsis only when even that is too wide; it
    // never runs over into the next label.
    QFont font = labelFont(size);
    // Ends at the first size that fits or at the minimum, so the width has to be tested once more
    // to tell which.
    while (font.pointSize() > MinimumFontSize && textWidth(font, text) > width)
        font.setPointSize(font.pointSize() - 1);
    if (textWidth(font, text) <= width)
        return {font, text};
    // elidedText works in device pixels, so the width in points is turned back, the reverse of
    // textWidth.
    const QFontMetricsF metrics(font, report::Document::measureDevice());
    return {font, metrics.elidedText(text, Qt::ElideRight, width * report::Document::MeasureDpi / Points)};
}

TReportModule_MailingLabels::TReportModule_MailingLabels()
    : kbmMemTable_ReportSelection(QStringLiteral("kbmMemTable_ReportSelection")),
      DataSource_ReportSelection(&kbmMemTable_ReportSelection)
{
    diagnostics::TraceRoutine t(QStringLiteral("TReportModule_MailingLabels.DataModuleCreate"));
    // Both modules are required here because Compose uses both without testing them again.
    if (!DataModule_CUSTOMER || !DataModule_CUSTOMERADDRESS)
        throw core::Exception(QStringLiteral("The customer modules do not exist"));
    // The customer table is needed only while the list is filled; the list is a dataset of its own
    // and stays open until the destructor.
    OpenForWorkScope open(*DataModule_CUSTOMER);
    TDataModule_REPORTSELECTION::BeforeOpenCustomerList(kbmMemTable_ReportSelection);
    kbmMemTable_ReportSelection.createDataSet();
    TDataModule_REPORTSELECTION::AfterOpenCustomerList(kbmMemTable_ReportSelection);
    TDataModule_REPORTSELECTION::AppendEveryCustomer(kbmMemTable_ReportSelection);
    kbmMemTable_ReportSelection.first();
}

TReportModule_MailingLabels::~TReportModule_MailingLabels()
{
    kbmMemTable_ReportSelection.close();
}

QStringList TReportModule_MailingLabels::FindPrintLocation(int start, int direction)
{
    // Exactly one start label is always chosen; anything else is label 1.
    const int t = start >= 1 && start <= LabelsPerSheet ? start : 1;
    QStringList blanks;
    if (direction == 1) {
        // Labels are numbered down the columns, the same way the slots are filled here, so start
        // 12 gives 11 blanks.
        for (int i = 1; i < t; ++i)
            blanks << Placeholder();
        return blanks;
    }
    // Across the rows: every label of the rows above, and those to the left
    // in the start label's row.
    for (int i = 1; i <= 10; ++i) {
        // Labels of row i from left to right. Start 12 is the second label of the second row: 1,
        // 11, 21 and 2 come before it, which gives 4 blanks.
        for (const int label : {i, i + 10, i + 20}) {
            if (label == t)
                return blanks;
            blanks << Placeholder();
        }
    }
    return blanks;
}

// Gives at most six lines: business, person, two street lines, city and country. Compose picks the
// type size by this count.
QStringList TReportModule_MailingLabels::LabelLines(const dataset::ClientDataSet &customer,
                                                    const dataset::ClientDataSet *address)
{
    QStringList lines;
    const QString business = text(customer, "cstmr_business_name");
    if (!business.trimmed().isEmpty())
        lines << business;
    // A customer known by one name only still gets it on the label.
    const QString person = (text(customer, "cstmr_first_name").trimmed() + QLatin1Char(' ') +
                            text(customer, "cstmr_last_name").trimmed()).trimmed();
    if (!person.isEmpty())
        lines << person;
    if (!address)
        return lines;
    for (const char *field : {"cstmr_address_1", "cstmr_address_2"})
        if (!text(*address, field).trimmed().isEmpty())
            lines << text(*address, field);
    // City, state and zip share one line, with two spaces before the zip: Salem, OR and 97301 give
    // "Salem OR  97301".
    QString city = text(*address, "cstmr_address_city");
    if (!text(*address, "cstmr_address_state").trimmed().isEmpty())
        city += QLatin1Char(' ') + text(*address, "cstmr_address_state");
    if (!text(*address, "cstmr_address_zip").trimmed().isEmpty())
        city += QStringLiteral("  ") + text(*address, "cstmr_address_zip");
    lines << city;
    if (!text(*address, "cstmr_address_country").trimmed().isEmpty())
        lines << text(*address, "cstmr_address_country").toUpper();
    return lines;
}

report::Document TReportModule_MailingLabels::Compose()
{
    diagnostics::TraceRoutine t(QStringLiteral("TReportModule_MailingLabels.Compose"));
    OpenForWorkScope customers(*DataModule_CUSTOMER);
    OpenForWorkScope addresses(*DataModule_CUSTOMERADDRESS);
    dataset::ClientDataSet &customer = DataModule_CUSTOMER->ClientDataSet();
    dataset::ClientDataSet &address = DataModule_CUSTOMERADDRESS->ClientDataSet();

    // Starts afresh, so WithoutAddress speaks of this layout only, however often Compose is
    // called.
    m_withoutAddress.clear();
    report::Document doc;
    doc.title = QStringLiteral("Mailing Labels");
    doc.pageSize = QSizeF(8.5 * Points, 11 * Points);
    const int heading = doc.fontIndex(labelFont(12));
    // Rounds up: 30 entries take one sheet and 31 take two ((31 + 29) / 30). No entries still give
    // one sheet of empty outlines.
    const int sheets = qMax(1, int((m_entries.size() + LabelsPerSheet - 1) / LabelsPerSheet));
    for (int sheet = 0; sheet < sheets; ++sheet) {
        report::Page page;
        report::DrawOp title;
        title.font = heading;
        title.flags = Qt::AlignHCenter | Qt::AlignVCenter;
        title.rect = QRectF(0, 0.1 * Points, doc.pageSize.width(), 0.3 * Points);
        title.text = QStringLiteral("Mailing Labels formatted for Avery or equivalent item number 5160");
        page.ops << title;
        for (int slot = 0; slot < LabelsPerSheet; ++slot) {
            // By column, slot 12 is row 2 of column 1; by row, it is row 4 of column 0, all
            // counted from 0.
            const int row = m_direction == 1 ? slot % 10 : slot / 3;
            const int column = m_direction == 1 ? slot / 10 : slot % 3;
            const QRectF box((LeftMargin + column * PitchX) * Points, (TopMargin + row * PitchY) * Points,
                             LabelWidth * Points, LabelHeight * Points);
            // Drawn before the entry is looked at, so labels left blank show their outline too.
            report::DrawOp outline;
            outline.kind = report::DrawOp::Box;
            outline.color = MoneyGreen;
            outline.penWidth = 0.5f;
            outline.rect = box;
            page.ops << outline;

            const int entry = sheet * LabelsPerSheet + slot;
            if (entry >= m_entries.size())
                continue;
            bool ok = false;
            const int key = m_entries[entry].toInt(&ok);
            // The tests run left to right, so the customer dataset is searched only for a real
            // key. It has to stand on the customer before the address is looked up below.
            if (!ok || key == Placeholder().toInt() || !customer.locate(QStringLiteral("cstmr_key"), key))
                continue;   // a placeholder, or a customer no longer stored: blank
            // The address is looked up by type alone, which relies on the address dataset showing
            // the current customer's rows.
            const bool hasAddress = address.locate(QStringLiteral("cstmr_address_id_key"), m_addressType)
                                    && !BlankAddress(address);
            const QStringList lines = LabelLines(customer, hasAddress ? &address : nullptr);
            if (!hasAddress)
                m_withoutAddress << lines.join(QStringLiteral(", "));
            // The space inside is 68.4 points high (72 less 3.6). Five lines of 10 points take
            // 57.5, but six would take 69, so six are set in 8 points and take 55.2.
            const int size = lines.size() == 6 ? 8 : 10;
            const double lineHeight = size * 1.15;
            const QRectF inner = box.adjusted(InnerBorder * Points, InnerBorder * Points / 2, -InnerBorder * Points, 0);
            for (int i = 0; i < lines.size(); ++i) {
                report::DrawOp line;
                line.flags = Qt::AlignLeft | Qt::AlignTop;
                line.rect = QRectF(inner.left(), inner.top() + i * lineHeight, inner.width(), lineHeight);
                const FittedLine fitted = FitLine(lines[i], size, inner.width());
                line.font = doc.fontIndex(fitted.font);
                line.text = fitted.text;
                page.ops << line;
            }
        }
        doc.pages << page;
    }
    return doc;
}

void TReportModule_MailingLabels::Print()
{
    diagnostics::TraceRoutine t(QStringLiteral("TReportModule_MailingLabels.Print"));
    // Compose fills m_withoutAddress, so it has to run before the list is tested.
    const report::Document doc = Compose();
    // Said before the sheet is shown, so the labels are not mailed blindly.
    if (!m_withoutAddress.isEmpty())
        Prompt::Information(ReportsStrings::LabelsWithoutAddress(AddressTypeName(m_addressType), m_withoutAddress));
    ReportModule_Application->RvSystem_ApplicationOverridePreview(doc);
}
