#pragma once

#include "platform/report/dataview.h"
#include "reports/salesordersources.h"

#include <QStringList>

// The printed order for the layouts: every column of the order reporting
// copy, then the sold-to block, the sold-to contact lines, the ship-to block
// and the ship-to contact lines (memos), and the order's notes as plain text.
class TReportModule_CUSTOMERORDER {
public:
    explicit TReportModule_CUSTOMERORDER(const SalesOrderSources &sources);
    ~TReportModule_CUSTOMERORDER();

    report::DataSetView RvDataSetConnection_CustomerOrder;
    void RvDataSetConnection_CustomerOrderGetCols();

    // Name lines of the customer, then the address block of its mailing
    // address; returns how many name lines were written.
    int DevelopSoldToAddress(QStringList &lines);
    void DevelopSoldToUserDefined(QStringList &lines);
    // From the order's alternate shipping row: its names, or the sold-to's
    // first `soldToNameLines` lines when it says to use the customer's name;
    // its address, or the customer's Other address (id 2) when it says so.
    // An order without that row ships to the customer: the sold-to names and
    // the customer's Shipping address (id 1), or the sold-to address when the
    // customer has none.
    void DevelopShipToAddress(QStringList &lines, int soldToNameLines, const QStringList &soldTo);
    // The order address's contact lines, or the sold-to's when it says so or
    // when the order has no alternate shipping row.
    void DevelopShipToUserDefined(QStringList &lines, const QStringList &soldToUserDefined);

private:
    // The row's four blocks, built once per row when the view reaches it.
    void RvDataSetConnection_CustomerOrderGetRow();

    SalesOrderSources m_sources;
    QStringList m_row;          // the four memo values of the current row
    report::RegisteredView m_registered;
};
extern TReportModule_CUSTOMERORDER *ReportModule_CUSTOMERORDER;

// The order lines for the layouts: every column of the order-line clone, then
// CSTMR_ORD_DET_CALCULATED_AMOUNT (count times price to the cent). The clone
// holds the lines of every order; the view shows only the printed order's
// (`cstmr_key` and `cstmr_ord_key` of the order copy's row).
class TReportModule_CUSTOMERORDERDETAIL {
public:
    explicit TReportModule_CUSTOMERORDERDETAIL(const SalesOrderSources &sources);
    ~TReportModule_CUSTOMERORDERDETAIL();

    report::DataSetView RvDataSetConnection_CustomerOrderDetail;
    void DataModuleCreate();
    void RvDataSetConnection_CustomerOrderDetailGetCols();
    QVariant RvDataSetConnection_CustomerOrderDetailGetRow(dataset::ClientDataSet &rows);

private:
    SalesOrderSources m_sources;
    report::RegisteredView m_registered;
};
extern TReportModule_CUSTOMERORDERDETAIL *ReportModule_CUSTOMERORDERDETAIL;
