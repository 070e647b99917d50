/*
 * Sets up the generic table module for an order's alternate shipping address: the customer and
 * order keys serve both as the row's own key and as its link to CUSTOMER_ORDER, so the row follows
 * the order on screen. The grid columns come from the name and address field lists, paired by
 * position with a list of captions. Reading and posting go through the dataset the base module
 * holds.
 */
#include "orders/datamodule_customerorderaddress.h"

#include "global/applicationglobal.h"
#include "diagnostics/traceroutine.h"

TDataModule_CUSTOMERORDERADDRESS *DataModule_CUSTOMERORDERADDRESS = nullptr;

namespace {

// One caption per field, in the order of NameFields followed by AddressFields; a field added to
// either list needs its caption at the same place here.
const QStringList &Captions()
{
    static const QStringList captions = {QStringLiteral("Business Name"),  QStringLiteral("Last Name"),
                                         QStringLiteral("First Name"),     QStringLiteral("Address Line 1"),
                                         QStringLiteral("Address Line 2"), QStringLiteral("City"),
                                         QStringLiteral("State"),          QStringLiteral("Postal Code"),
                                         QStringLiteral("Country")};
    return captions;
}

QVector<GridColumn> CaptionedColumns()
{
    const QStringList fields = TDataModule_CUSTOMERORDERADDRESS::NameFields()
        + TDataModule_CUSTOMERORDERADDRESS::AddressFields();
    QVector<GridColumn> columns;
    for (int i = 0; i < fields.size(); ++i)
        columns.append({.field = fields.at(i), .caption = Captions().at(i)});
    return columns;
}

} // namespace

TDataModule_CUSTOMERORDERADDRESS::TDataModule_CUSTOMERORDERADDRESS()
    : TTableModule({.table = QStringLiteral("CUSTOMER_ORDER_ADDRESS"),
                    .keyFields = QStringLiteral("cstmr_key;cstmr_ord_key"),
                    .screenCode = ApplicationGlobal::ScreenCodeAlternateShipping,
                    .gridColumns = CaptionedColumns(),
                    .masterTable = QStringLiteral("CUSTOMER_ORDER"),
                    .masterFields = QStringLiteral("cstmr_key;cstmr_ord_key")})
{
}

QStringList TDataModule_CUSTOMERORDERADDRESS::NameFields()
{
    return {QStringLiteral("cstmr_ord_add_business_name"), QStringLiteral("cstmr_ord_add_last_name"),
            QStringLiteral("cstmr_ord_add_first_name")};
}

QStringList TDataModule_CUSTOMERORDERADDRESS::AddressFields()
{
    return {QStringLiteral("cstmr_ord_add_address_1"),     QStringLiteral("cstmr_ord_add_address_2"),
            QStringLiteral("cstmr_ord_add_address_city"),  QStringLiteral("cstmr_ord_add_address_state"),
            QStringLiteral("cstmr_ord_add_address_zip"),   QStringLiteral("cstmr_ord_add_address_country")};
}

void TDataModule_CUSTOMERORDERADDRESS::DataSetApply()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("DataSetApply")));
    dataset::ClientDataSet &ds = ClientDataSet();
    // A row that is merely browsed has nothing to post, so calling this without an open edit does
    // nothing.
    if (ds.isActive() && (ds.state() == dataset::dsEdit || ds.state() == dataset::dsInsert))
        ds.post();
}

// A closed dataset counts as having no row, so callers need not open it to ask.
bool TDataModule_CUSTOMERORDERADDRESS::HasRow()
{
    return ClientDataSet().isActive() && !ClientDataSet().isEmpty();
}
