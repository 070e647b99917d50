/*
 * Exposes the customer, the customer's user fields and the customer's addresses to the report
 * layouts as named views. The customer view gains a computed display name, and the user fields
 * pass through unchanged. The addresses appear once in full and again in three narrower views,
 * each with its own cursor and a row test on the address id. The caller supplies the datasets,
 * whose pointers must be set when the modules are created.
 */
#include "reports/reportmodule_customer.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/field.h"
#include "reports/salesorderlines.h"
#include "reports/salesordersources.h"

TReportModule_CUSTOMER *ReportModule_CUSTOMER = nullptr;
TReportModule_CUSTOMERUSER *ReportModule_CUSTOMERUSER = nullptr;
TReportModule_CUSTOMERADDRESS *ReportModule_CUSTOMERADDRESS = nullptr;

TReportModule_CUSTOMER::TReportModule_CUSTOMER(const SalesOrderSources &sources)
    : RvDataSetConnection_Customer(QStringLiteral("RvDataSetConnection_Customer"), *sources.customer),
      m_registered(&RvDataSetConnection_Customer)
{
    RvDataSetConnection_CustomerGetCols();
}

TReportModule_CUSTOMER::~TReportModule_CUSTOMER() = default;

void TReportModule_CUSTOMER::RvDataSetConnection_CustomerGetCols()
{
    RvDataSetConnection_Customer.addComputedColumn(
        QStringLiteral("cstmr_calculated_name"), dataset::FieldType::String, 84,
        [this](dataset::ClientDataSet &rows) { return RvDataSetConnection_CustomerGetRow(rows); });
}

// Trimming serves only the test; the business name is returned as stored. With a business name of
// blanks, last name "Doe" and first name "Ann", the result is "Doe, Ann".
QVariant TReportModule_CUSTOMER::RvDataSetConnection_CustomerGetRow(dataset::ClientDataSet &rows)
{
    const QString business = rows.fieldByName(QStringLiteral("cstmr_business_name"))->asString();
    if (!business.trimmed().isEmpty())
        return business;
    return rows.fieldByName(QStringLiteral("cstmr_last_name"))->asString() + QStringLiteral(", ")
           + rows.fieldByName(QStringLiteral("cstmr_first_name"))->asString();
}

// No computed column is added, so the layouts see just the columns of the source.
TReportModule_CUSTOMERUSER::TReportModule_CUSTOMERUSER(const SalesOrderSources &sources)
    : RvDataSetConnection_CustomerUser(QStringLiteral("RvDataSetConnection_CustomerUser"), *sources.customerUser),
      m_registered(&RvDataSetConnection_CustomerUser)
{
}

TReportModule_CUSTOMERUSER::~TReportModule_CUSTOMERUSER() = default;

namespace {
// Rows are recognised by their id and not by their position, so they may come in any order and any
// of them may be absent.
bool addressIs(dataset::ClientDataSet &rows, int id)
{
    return rows.fieldByName(QStringLiteral("cstmr_address_id_key"))->asInteger() == id;
}
} // namespace

TReportModule_CUSTOMERADDRESS::TReportModule_CUSTOMERADDRESS(const SalesOrderSources &sources)
    : RvDataSetConnection_CustomerAddress(QStringLiteral("RvDataSetConnection_CustomerAddress"), *sources.customerAddress),
      RvDataSetConnection_CustomerAddressMailing(QStringLiteral("RvDataSetConnection_CustomerAddressMailing"), m_mailing),
      RvDataSetConnection_CustomerAddressShipping(QStringLiteral("RvDataSetConnection_CustomerAddressShipping"), m_shipping),
      RvDataSetConnection_CustomerAddressOther(QStringLiteral("RvDataSetConnection_CustomerAddressOther"), m_other),
      m_r1(&RvDataSetConnection_CustomerAddress), m_r2(&RvDataSetConnection_CustomerAddressMailing),
      m_r3(&RvDataSetConnection_CustomerAddressShipping), m_r4(&RvDataSetConnection_CustomerAddressOther)
{
    // Cursors are cloned only from an open copy. Otherwise the three clones stay closed, and the
    // narrower views have no rows to deliver.
    if (sources.customerAddress->isActive()) {
        // With separate cursors, a layout printing the mailing address does not move the row that
        // the shipping or other view stands on.
        m_mailing.cloneCursor(*sources.customerAddress);
        m_shipping.cloneCursor(*sources.customerAddress);
        m_other.cloneCursor(*sources.customerAddress);
    }
    // The three tests exclude each other, so an address shows in at most one narrow view. A row
    // with id 3 would appear only in the full view.
    RvDataSetConnection_CustomerAddressMailing.setRowTest(&RvDataSetConnection_CustomerAddressMailingValidateRow);
    RvDataSetConnection_CustomerAddressShipping.setRowTest(&RvDataSetConnection_CustomerAddressShippingValidateRow);
    RvDataSetConnection_CustomerAddressOther.setRowTest(&RvDataSetConnection_CustomerAddressOtherValidateRow);
}

TReportModule_CUSTOMERADDRESS::~TReportModule_CUSTOMERADDRESS() = default;

bool TReportModule_CUSTOMERADDRESS::RvDataSetConnection_CustomerAddressMailingValidateRow(dataset::ClientDataSet &rows)
{
    return addressIs(rows, 0);
}

bool TReportModule_CUSTOMERADDRESS::RvDataSetConnection_CustomerAddressShippingValidateRow(dataset::ClientDataSet &rows)
{
    return addressIs(rows, 1);
}

bool TReportModule_CUSTOMERADDRESS::RvDataSetConnection_CustomerAddressOtherValidateRow(dataset::ClientDataSet &rows)
{
    return addressIs(rows, 2);
}
