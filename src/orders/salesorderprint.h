#pragma once

#include <functional>

// The order window's Print: prints an order as a sales order in the report
// preview. The reports library registers the printer at start-up; the order
// window calls Print with the order's customer and order keys. Kept here, as
// a registry, so the orders library needs nothing of the reports library.
namespace SalesOrderPrint {

using Printer = std::function<void(int customerKey, int orderKey)>;

// Registers the printer (an empty function removes it).
void Register(Printer printer);
bool IsRegistered();
// Runs the registered printer; its errors (a missing report file, an order
// that is not stored) reach the caller. Raises core::Exception when no
// printer is registered.
void Print(int customerKey, int orderKey);

} // namespace SalesOrderPrint
