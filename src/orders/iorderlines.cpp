#include "orders/iorderlines.h"

namespace {
IOrderLines *g_orderLines = nullptr;
}

void SetOrderLines(IOrderLines *lines)
{
    g_orderLines = lines;
}

IOrderLines *DetailModuleOrderLines();

IOrderLines *OrderLines()
{
    // Without lines put in place, the order-line module's copy.
    return g_orderLines ? g_orderLines : DetailModuleOrderLines();
}
