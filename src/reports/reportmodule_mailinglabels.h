#pragma once

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasource.h"
#include "platform/report/document.h"

#include <QFont>
#include <QStringList>

// Mailing labels on sheets of 30 (Avery 5160 or equivalent: 3 across, 10
// down, 2.625 x 1 inch). Holds the customers to choose from, and lays out the
// chosen entries - customer keys, or "-1" for a label left blank so that a
// partly used sheet starts at the chosen label - one label each, across each
// row first or down each column first, continuing on further sheets.
class TReportModule_MailingLabels {
public:
    TReportModule_MailingLabels();
    ~TReportModule_MailingLabels();

    static constexpr int LabelsPerSheet = 30;
    static QString Placeholder() { return QStringLiteral("-1"); }

    dataset::ClientDataSet kbmMemTable_ReportSelection;
    dataset::DataSource DataSource_ReportSelection;

    void PopulateSelectedCustomerList(const QStringList &entries) { m_entries = entries; }
    void PopulateSelectedAddressType(int type) { m_addressType = type; }   // 0 mailing, 1 shipping, 2 other
    void PopulateSelectedRowColumn(int direction) { m_direction = direction; }   // 0 by row, 1 by column

    // The blank labels before start label `start` (1 to 30; the labels are
    // numbered down each column: 1-10 the first column, 11-20 the second),
    // for `direction` 0 (by row) or 1 (by column). A start outside 1 to 30
    // is taken as 1.
    static QStringList FindPrintLocation(int start, int direction);
    // The lines of one label from a customer row and its address row (none
    // when the customer lacks the address type: the name lines only). The
    // personal name is "first last", or the one of them that is there.
    static QStringList LabelLines(const dataset::ClientDataSet &customer, const dataset::ClientDataSet *address);

    // A label line as printed: in `size` points when it fits `width`
    // (points), else smaller, and shortened only below MinimumFontSize.
    static constexpr int MinimumFontSize = 6;
    struct FittedLine {
        QFont font;
        QString text;
    };
    static FittedLine FitLine(const QString &text, int size, double width);

    // Lays out the labels of the entries given and shows them in the report
    // preview. A key whose customer is no longer stored gives a blank label.
    void Print();
    // The laid-out sheets, without showing them.
    report::Document Compose();
    // The names on the labels of the last Compose whose customer has no
    // address of the chosen type (no row, or a row left blank): those
    // labels carry the name only.
    const QStringList &WithoutAddress() const { return m_withoutAddress; }

private:
    QStringList m_entries;
    QStringList m_withoutAddress;
    int m_addressType = 0;
    int m_direction = 0;
};
extern TReportModule_MailingLabels *ReportModule_MailingLabels;
