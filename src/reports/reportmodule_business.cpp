/*
 * Offers the business profile and its user fields to the report layouts as two named views over
 * datasets supplied by the caller. Each module wraps its dataset, registers the view and then adds
 * one computed memo column, whose callback builds the text when the view asks for it. The
 * callbacks refer back to their module, so a module must outlive the use of its view.
 */
#include "reports/reportmodule_business.h"

#include "platform/dataset/clientdataset.h"
#include "reports/salesorderlines.h"
#include "reports/salesordersources.h"

TReportModule_BUSINESS *ReportModule_BUSINESS = nullptr;
TReportModule_BUSINESSUSER *ReportModule_BUSINESSUSER = nullptr;

// The source pointer is dereferenced at once, so it must be set before the module is created. The
// registration is declared after the view and is therefore destroyed before it.
TReportModule_BUSINESS::TReportModule_BUSINESS(const SalesOrderSources &sources)
    : RvDataSetConnection_Business(QStringLiteral("RvDataSetConnection_Business"), *sources.business),
      m_registered(&RvDataSetConnection_Business)
{
    RvDataSetConnection_BusinessGetCols();
}

TReportModule_BUSINESS::~TReportModule_BUSINESS() = default;

void TReportModule_BUSINESS::RvDataSetConnection_BusinessGetCols()
{
    RvDataSetConnection_Business.addComputedColumn(
        QStringLiteral("business_address"), dataset::FieldType::Memo, 30,
        [this](dataset::ClientDataSet &rows) { return RvDataSetConnection_BusinessGetRow(rows); });
}

QVariant TReportModule_BUSINESS::RvDataSetConnection_BusinessGetRow(dataset::ClientDataSet &rows)
{
    // The first business row's address, whichever row is delivered.
    dataset::ClientDataSet first;
    // The clone has a cursor of its own. Calling first() on the delivered rows would throw the
    // view's walk back to the start.
    first.cloneCursor(rows);
    first.first();
    return SalesOrderLines::Memo(SalesOrderLines::AddressBlockOf(
        first, QStringLiteral("business_address1"), QStringLiteral("business_address2"), QStringLiteral("business_city"),
        QStringLiteral("business_state"), QStringLiteral("business_zip"), QStringLiteral("business_country")));
}

TReportModule_BUSINESSUSER::TReportModule_BUSINESSUSER(const SalesOrderSources &sources)
    : RvDataSetConnection_BusinessUser(QStringLiteral("RvDataSetConnection_BusinessUser"), *sources.businessUser),
      m_registered(&RvDataSetConnection_BusinessUser)
{
    RvDataSetConnection_BusinessUserGetCols();
}

TReportModule_BUSINESSUSER::~TReportModule_BUSINESSUSER() = default;

void TReportModule_BUSINESSUSER::RvDataSetConnection_BusinessUserGetCols()
{
    RvDataSetConnection_BusinessUser.addComputedColumn(
        QStringLiteral("business_user_defined"), dataset::FieldType::Memo, 30,
        [this](dataset::ClientDataSet &rows) { return RvDataSetConnection_BusinessUserGetRow(rows); });
}

QVariant TReportModule_BUSINESSUSER::RvDataSetConnection_BusinessUserGetRow(dataset::ClientDataSet &rows)
{
    // The dataset itself is handed over, not one field's text, because the block is gathered from
    // many rows: one column supplies the id, the other the value.
    return SalesOrderLines::Memo(SalesOrderLines::ContactLines(rows, QStringLiteral("business_user_id_key"),
                                                               QStringLiteral("business_user_value")));
}
