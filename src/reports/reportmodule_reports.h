#pragma once

#include "platform/dataset/clientdataset.h"

// The print routines of the reports. Created for one print and freed after.
class TReportModule_Reports {
public:
    TReportModule_Reports();
    ~TReportModule_Reports();

    // Prints the order `orderKey` of the customer `customerKey` as the
    // sales order "Report_SalesOrder" with the title "SALES ORDER": fills
    // the reporting copies of the business, its user fields, the customer,
    // its user fields, its addresses and the order, takes a second cursor on
    // the order lines, opens the order's alternate shipping row and its user
    // fields, creates the seven report modules, runs the report, and then
    // frees and empties all of it in the reverse order, also when a step
    // fails (the error then goes on to the caller). Modules that were closed
    // are opened for the print and closed again; open ones are left on the
    // printed order.
    void PrintSalesOrder(int customerKey, int orderKey);

    // Prints the customers `customerKeys` (in that order) with their
    // addresses and user fields as "Report_CustomerList" with the title
    // "Customer List", over the business and its user fields. The copies
    // hold exactly these customers' rows; all of it is freed and emptied
    // after the run, also when a step fails.
    void PrintCustomerList(const QList<int> &customerKeys);

    // Prints the rows of `output` (the planting list's output table) as
    // "Report_PlantingList" with the title "Planting List", under the
    // business and its user fields.
    void PrintPlantingList(dataset::ClientDataSet &output);

    // Makes PrintSalesOrder the order window's Print (SalesOrderPrint).
    static void RegisterSalesOrderPrint();

    // The copies this module fills itself: the business row and the order
    // row, and the second cursor on the order lines.
    dataset::ClientDataSet kbmMemTable_BusinessRpt;
    dataset::ClientDataSet kbmMemTable_CustomerOrderRpt;
    dataset::ClientDataSet ClientDataSet_CustomerOrderDetailRpt;
};
