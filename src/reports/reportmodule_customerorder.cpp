/*
 * Prepares a customer order and its detail lines for the report layouts. The order view gains
 * labelled terms and P.O. texts, the notes as plain text, and four memo blocks: address and
 * contact lines for sold-to and for ship-to. Those blocks are worked out together once per order
 * row and kept in a shared row buffer, sold-to first because ship-to may reuse its lines. The
 * detail view passes only the lines of the current order and adds a calculated amount. The modules
 * keep using the source datasets after construction, so these must outlive them.
 */
#include "reports/reportmodule_customerorder.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/field.h"
#include "reports/reportsstrings.h"
#include "reports/salesorderlines.h"

#include <QTextDocumentFragment>

TReportModule_CUSTOMERORDER *ReportModule_CUSTOMERORDER = nullptr;
TReportModule_CUSTOMERORDERDETAIL *ReportModule_CUSTOMERORDERDETAIL = nullptr;

namespace {

// Reads the row the dataset stands on. A null, closed, empty or run-out dataset gives a null
// string, so callers can ask for names and flags without checking first.
QString text(const dataset::ClientDataSet *rows, const QString &column)
{
    if (!rows || !rows->isActive() || rows->isEmpty() || rows->eof())
        return QString();
    return rows->fieldByName(column)->asString();
}

// For the order's address table this answers whether the order has an alternate shipping address
// at all.
bool hasRow(const dataset::ClientDataSet *rows)
{
    return rows && rows->isActive() && !rows->isEmpty();
}

// Puts `cursor` on the customer's address of `id` (0 mailing, 1 shipping,
// 2 other), found by its id; false when the customer has none.
bool findCustomerAddress(dataset::ClientDataSet *addresses, int id, dataset::ClientDataSet &cursor)
{
    if (!addresses || !addresses->isActive())
        return false;
    // The search runs on a clone, so the shared copy keeps its position for the views that walk
    // it.
    cursor.cloneCursor(*addresses);
    for (cursor.first(); !cursor.eof(); cursor.next())
        if (cursor.fieldByName(QStringLiteral("cstmr_address_id_key"))->asInteger() == id)
            return true;
    return false;
}

// The customer's address of `id`: a customer without that row gives empty
// values.
QStringList customerAddress(dataset::ClientDataSet *addresses, int id)
{
    dataset::ClientDataSet cursor;
    // The result is not tested: when nothing is found, the cursor is past the end or was never
    // opened, and the block is built from that. Callers recognise a missing address by an empty
    // list.
    findCustomerAddress(addresses, id, cursor);
    return SalesOrderLines::AddressBlockOf(cursor, QStringLiteral("cstmr_address_1"), QStringLiteral("cstmr_address_2"),
                                           QStringLiteral("cstmr_address_city"), QStringLiteral("cstmr_address_state"),
                                           QStringLiteral("cstmr_address_zip"), QStringLiteral("cstmr_address_country"));
}

} // namespace

TReportModule_CUSTOMERORDER::TReportModule_CUSTOMERORDER(const SalesOrderSources &sources)
    : RvDataSetConnection_CustomerOrder(QStringLiteral("RvDataSetConnection_CustomerOrder"), *sources.order),
      m_sources(sources), m_registered(&RvDataSetConnection_CustomerOrder)
{
    RvDataSetConnection_CustomerOrderGetCols();
}

TReportModule_CUSTOMERORDER::~TReportModule_CUSTOMERORDER() = default;

void TReportModule_CUSTOMERORDER::RvDataSetConnection_CustomerOrderGetCols()
{
    // "Terms: ..." and "P.O.: ..." only for an order that holds them: an
    // order without terms prints no empty label.
    const struct {
        QString name, column, label;
    } labelled[] = {{QStringLiteral("cstmr_ord_terms_text"), QStringLiteral("cstmr_ord_terms"), ReportsStrings::LabelTerms()},
                    {QStringLiteral("cstmr_ord_po_text"), QStringLiteral("cstmr_ord_po"), ReportsStrings::LabelPo()}};
    // The callback takes copies of the column name and label, because this array is gone by the
    // time a row is printed. Terms of "Net 30" give the label followed by "Net 30"; terms of
    // blanks give an empty text.
    for (const auto &l : labelled)
        RvDataSetConnection_CustomerOrder.addComputedColumn(
            l.name, dataset::FieldType::String, 80, [column = l.column, label = l.label](dataset::ClientDataSet &rows) {
                const QString value = rows.fieldByName(column)->asString().trimmed();
                return QVariant(value.isEmpty() ? QString() : label + value);
            });
    // These names and the buffer filled in RvDataSetConnection_CustomerOrderGetRow must keep the
    // same order, since the index is all that links them.
    const QStringList names{QStringLiteral("cstmr_ord_sold_to_address"), QStringLiteral("cstmr_ord_sold_to_user_defined"),
                            QStringLiteral("cstmr_ord_ship_to_address"), QStringLiteral("cstmr_ord_ship_to_user_defined")};
    for (int i = 0; i < names.size(); ++i)
        RvDataSetConnection_CustomerOrder.addComputedColumn(names[i], dataset::FieldType::Memo, 30,
                                                            [this, i](dataset::ClientDataSet &) {
                                                                // Only the first column recomputes the buffer, and
                                                                // the other three read what it left. It must
                                                                // therefore be evaluated first for each row, or they
                                                                // would show the blocks of the row before.
                                                                if (i == 0)
                                                                    RvDataSetConnection_CustomerOrderGetRow();
                                                                // Reading with value() gives an empty text, not a
                                                                // failed index, while the buffer has not been
                                                                // filled.
                                                                return QVariant(m_row.value(i));
                                                            });
    // The notes are kept as rich text (HTML); the layouts print their text.
    RvDataSetConnection_CustomerOrder.addComputedColumn(
        QStringLiteral("cstmr_ord_notes_text"), dataset::FieldType::Memo, 30, [](dataset::ClientDataSet &rows) {
            const QString notes = rows.fieldByName(QStringLiteral("cstmr_ord_blob"))->asString();
            if (notes.trimmed().isEmpty())
                return QVariant(QString());
            // Notes that do not look like HTML are passed on untouched, because parsing them as
            // HTML would fold their line breaks into spaces. "<p>Call first</p>" becomes "Call
            // first".
            const QString plain = Qt::mightBeRichText(notes) ? QTextDocumentFragment::fromHtml(notes).toPlainText() : notes;
            return QVariant(plain.trimmed());
        });
}

void TReportModule_CUSTOMERORDER::RvDataSetConnection_CustomerOrderGetRow()
{
    // The four line lists live only for this row.
    QStringList soldTo, soldToUser, shipTo, shipToUser;
    // The count marks where the names end and the address begins in the sold-to list, which lets
    // the ship-to block take over either part separately.
    const int nameLines = DevelopSoldToAddress(soldTo);
    DevelopSoldToUserDefined(soldToUser);
    DevelopShipToAddress(shipTo, nameLines, soldTo);
    DevelopShipToUserDefined(shipToUser, soldToUser);
    m_row = {SalesOrderLines::Memo(soldTo), SalesOrderLines::Memo(soldToUser), SalesOrderLines::Memo(shipTo),
             SalesOrderLines::Memo(shipToUser)};
}

// Appends the name lines and then the mailing address, and returns the number of name lines. Two
// name lines and three address lines give a list of five and a result of 2.
int TReportModule_CUSTOMERORDER::DevelopSoldToAddress(QStringList &lines)
{
    const QStringList names = SalesOrderLines::NameLines(text(m_sources.customer, QStringLiteral("cstmr_business_name")),
                                                         text(m_sources.customer, QStringLiteral("cstmr_last_name")),
                                                         text(m_sources.customer, QStringLiteral("cstmr_first_name")));
    lines << names << customerAddress(m_sources.customerAddress, 0);
    return int(names.size());
}

void TReportModule_CUSTOMERORDER::DevelopSoldToUserDefined(QStringList &lines)
{
    // Without a user-field dataset the list stays empty, and so does the printed block.
    if (m_sources.customerUser)
        lines << SalesOrderLines::ContactLines(*m_sources.customerUser, QStringLiteral("cstmr_user_id_key"),
                                               QStringLiteral("cstmr_user_value_key"));
}

// Name and address are chosen separately. With no alternate row, the sold-to name is used with the
// customer's shipping address, or with the sold-to address if that is empty. With an alternate
// row, one flag picks the name and another the address.
void TReportModule_CUSTOMERORDER::DevelopShipToAddress(QStringList &lines, int soldToNameLines, const QStringList &soldTo)
{
    const dataset::ClientDataSet *ship = m_sources.orderAddress;
    if (!hasRow(ship)) {
        // No alternate shipping: the order goes to the customer, at the
        // shipping address when there is one. Read from the empty alternate
        // row, the block would print a lone ", " and a blank city line.
        // The customer window stores all three address rows, so a Shipping
        // row left blank counts as none.
        const QStringList shipping = customerAddress(m_sources.customerAddress, 1);
        lines << soldTo.mid(0, soldToNameLines);
        if (!shipping.isEmpty())
            lines << shipping;
        else
            lines << soldTo.mid(soldToNameLines);
        return;
    }
    // The flag is stored as text and must match "True" exactly. Any other value, an empty one
    // included, takes the name from the alternate row.
    if (text(ship, QStringLiteral("cstmr_ord_add_use_name")) == QLatin1String("True"))
        lines << soldTo.mid(0, soldToNameLines);
    else
        lines << SalesOrderLines::NameLines(text(ship, QStringLiteral("cstmr_ord_add_business_name")),
                                            text(ship, QStringLiteral("cstmr_ord_add_last_name")),
                                            text(ship, QStringLiteral("cstmr_ord_add_first_name")));
    // Independent of the name flag, so the sold-to name can go with the customer's other address
    // (id 2), or a name of its own with that same address.
    if (text(ship, QStringLiteral("cstmr_ord_add_use_other")) == QLatin1String("True"))
        lines << customerAddress(m_sources.customerAddress, 2);
    else
        lines << SalesOrderLines::AddressBlock(
            text(ship, QStringLiteral("cstmr_ord_add_address_1")), text(ship, QStringLiteral("cstmr_ord_add_address_2")),
            text(ship, QStringLiteral("cstmr_ord_add_address_city")), text(ship, QStringLiteral("cstmr_ord_add_address_state")),
            text(ship, QStringLiteral("cstmr_ord_add_address_zip")), text(ship, QStringLiteral("cstmr_ord_add_address_country")));
}

void TReportModule_CUSTOMERORDER::DevelopShipToUserDefined(QStringList &lines, const QStringList &soldToUserDefined)
{
    // An order without an alternate row ships to the customer, so it repeats the sold-to contact
    // lines just as the flag does. Otherwise the alternate address's own contacts are used, and if
    // that dataset is null or closed the block stays empty.
    if (!hasRow(m_sources.orderAddress) || text(m_sources.orderAddress, QStringLiteral("cstmr_ord_add_use_user_defined")) == QLatin1String("True"))
        lines << soldToUserDefined;
    else if (m_sources.orderAddressUser && m_sources.orderAddressUser->isActive())
        lines << SalesOrderLines::ContactLines(*m_sources.orderAddressUser, QStringLiteral("cstmr_ord_add_user_id_key"),
                                               QStringLiteral("cstmr_ord_add_user_value_key"));
}

TReportModule_CUSTOMERORDERDETAIL::TReportModule_CUSTOMERORDERDETAIL(const SalesOrderSources &sources)
    : RvDataSetConnection_CustomerOrderDetail(QStringLiteral("RvDataSetConnection_CustomerOrderDetail"), *sources.orderLines),
      m_sources(sources), m_registered(&RvDataSetConnection_CustomerOrderDetail)
{
    DataModuleCreate();
}

TReportModule_CUSTOMERORDERDETAIL::~TReportModule_CUSTOMERORDERDETAIL() = default;

void TReportModule_CUSTOMERORDERDETAIL::DataModuleCreate()
{
    RvDataSetConnection_CustomerOrderDetailGetCols();
    // Only the printed order's lines, whatever the layout relates them by.
    const SalesOrderSources sources = m_sources;
    // The callback holds its own copy of the source pointers and reads the order's current row at
    // each test, so the accepted lines follow the order cursor.
    RvDataSetConnection_CustomerOrderDetail.setRowTest([sources](dataset::ClientDataSet &rows) {
        const dataset::ClientDataSet *order = sources.order;
        // With no order to compare against, every line is refused, so no other order's lines can
        // slip into the print.
        if (!order || !order->isActive() || order->isEmpty())
            return false;
        // Both keys must agree: line rows of customer 12, order 3 are refused while customer 15,
        // order 3 is printed.
        return rows.fieldByName(QStringLiteral("cstmr_key"))->asInteger()
                   == order->fieldByName(QStringLiteral("cstmr_key"))->asInteger()
               && rows.fieldByName(QStringLiteral("cstmr_ord_key"))->asInteger()
                      == order->fieldByName(QStringLiteral("cstmr_ord_key"))->asInteger();
    });
}

void TReportModule_CUSTOMERORDERDETAIL::RvDataSetConnection_CustomerOrderDetailGetCols()
{
    RvDataSetConnection_CustomerOrderDetail.addComputedColumn(
        QStringLiteral("cstmr_ord_det_calculated_amount"), dataset::FieldType::Currency, 0,
        [this](dataset::ClientDataSet &rows) { return RvDataSetConnection_CustomerOrderDetailGetRow(rows); });
}

QVariant TReportModule_CUSTOMERORDERDETAIL::RvDataSetConnection_CustomerOrderDetailGetRow(dataset::ClientDataSet &rows)
{
    // The amount is worked out from the count and price of the delivered row each time it is asked
    // for, so it follows those two columns. The price is read as currency, not as a floating-point
    // number.
    return QVariant::fromValue(
        SalesOrderLines::LineAmount(rows.fieldByName(QStringLiteral("cstmr_ord_det_count"))->asInteger(),
                                    rows.fieldByName(QStringLiteral("cstmr_ord_det_price"))->asCurrency()));
}
