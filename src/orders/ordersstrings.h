/*
 * Holds the wording the order code shows or traces, each text returned by an inline function, so
 * several source files can include the header without duplicate definitions. Texts with %1 are
 * templates that the caller completes with QString::arg, and the captions double as the names put
 * into the refusals.
 */
#pragma once

#include <QString>

// The texts of the orders, their totals and their windows.
namespace OrdersStrings {

// Captions of the order's columns.
inline QString CaptionOrderId() { return QStringLiteral("Order Id"); }
inline QString CaptionDiscountPercent() { return QStringLiteral("Discount Percent"); }
inline QString CaptionDiscountAmount() { return QStringLiteral("Discount Amount"); }
inline QString CaptionShippingAmount() { return QStringLiteral("Shipping Amount"); }
inline QString CaptionSalesTaxPercent() { return QStringLiteral("Sales Tax Percent"); }
inline QString CaptionSalesTaxAmount() { return QStringLiteral("Sales Tax Amount"); }
inline QString CaptionOrderTotal() { return QStringLiteral("Order Total"); }
inline QString CaptionEntryDate() { return QStringLiteral("Entry Date"); }
inline QString CaptionShipDate() { return QStringLiteral("Ship Date"); }
inline QString CaptionDueDate() { return QStringLiteral("Due Date"); }
inline QString CaptionTerms() { return QStringLiteral("Terms"); }
inline QString CaptionPo() { return QStringLiteral("P.O."); }
// Serves as the subject of a refusal: put into CannotBeNegative it gives "The subtotal of the
// lines cannot be negative."
inline QString CaptionSubtotal() { return QStringLiteral("The subtotal of the lines"); }

// Questions.
inline QString PostOrder() { return QStringLiteral("Do you want to post this order to the database?"); }
inline QString CancelOrder() { return QStringLiteral("Do you want to cancel changes made to this order?"); }
// The placeholder is %s, which QString::arg leaves untouched; the number has to go in through a
// printf-style formatter.
inline QString DeleteOrder() { return QStringLiteral("Delete Order %s?"); }

// Refusals.
inline QString AlreadyExists() { return QStringLiteral("A %s of %s already exists"); }
// The bounds in the text repeat the 0 and 100 that OrderMoneyFieldRefusal tests, both allowed, so
// the two must change together.
inline QString PercentOutOfRange() { return QStringLiteral("%1 must lie between 0 and 100."); }
inline QString CannotBeNegative() { return QStringLiteral("%1 cannot be negative."); }
inline QString DiscountAboveSubtotal()
{
    return QStringLiteral("The discount cannot be more than the subtotal of the order's lines.");
}
inline QString OrderWithoutLines() { return QStringLiteral("A new order needs at least one line before it is posted."); }
inline QString OrderNotSaved() { return QStringLiteral("The order was not saved: %1"); }
// Starts in lower case and has no full stop, so that it reads on after a colon, as in
// OrderNotSaved.
inline QString OrderGoneMeanwhile() { return QStringLiteral("another user deleted the order meanwhile"); }

// Shown by the order window's Print button while no report printer is registered.
inline QString SalesOrderNotAvailable() { return QStringLiteral("The sales order report is not part of the program yet."); }

// Trace lines of the total.
inline QString NotCalculating()
{
    return QStringLiteral("       NOT Calculating Total Amount since not in dsEdit or dsInsert");
}
inline QString Calculating() { return QStringLiteral("       Calculating Total Amount"); }
inline QString PostErrorLine() { return QStringLiteral("e.message ******************"); }

// The business profile's sales tax choices.
inline QString SalesTaxNone() { return QStringLiteral("NONE"); }

} // namespace OrdersStrings
