/*
 * Keeps one program-wide, non-owning IOrderLines pointer, null until SetOrderLines sets it.
 */
#include "orders/iorderlines.h"

namespace {
IOrderLines *g_orderLines = nullptr;
}

void SetOrderLines(IOrderLines *lines)
{
    g_orderLines = lines;
}

IOrderLines *OrderLines()
{
    return g_orderLines;
}
