/*
 * Keeps one process-wide printer function and forwards print requests to it.
 */
#include "orders/salesorderprint.h"

#include "platform/core/exception.h"

namespace SalesOrderPrint {

namespace {
Printer &registered()
{
    // Built on first use, so Register works even when called during another file's static
    // initialisation.
    static Printer printer;
    return printer;
}
} // namespace

void Register(Printer printer)
{
    registered() = std::move(printer);
}

bool IsRegistered()
{
    return bool(registered());
}

void Print(int customerKey, int orderKey)
{
    if (!registered())
        throw core::Exception(QStringLiteral("Sales orders cannot be printed: no report printer is installed."));
    registered()(customerKey, orderKey);
}

} // namespace SalesOrderPrint
