#pragma once

namespace dataset {
class ClientDataSet;
}

// The rows the sales order's report modules read, filled by the print run:
// the reporting copies of the business, its user fields, the customer, its
// user fields and its addresses, and of the order; the order-line clone;
// the order's alternate shipping row and its user fields.
struct SalesOrderSources {
    dataset::ClientDataSet *business = nullptr;
    dataset::ClientDataSet *businessUser = nullptr;
    dataset::ClientDataSet *customer = nullptr;
    dataset::ClientDataSet *customerUser = nullptr;
    dataset::ClientDataSet *customerAddress = nullptr;
    dataset::ClientDataSet *order = nullptr;
    dataset::ClientDataSet *orderLines = nullptr;
    dataset::ClientDataSet *orderAddress = nullptr;
    dataset::ClientDataSet *orderAddressUser = nullptr;
};
