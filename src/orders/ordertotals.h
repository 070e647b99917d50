#pragma once

#include "platform/core/currency.h"

#include <QString>
#include <optional>

// The money fields of an order as they stand; an empty optional is a blank
// field.
struct OrderMoneyFields {
    std::optional<core::Currency> discountPercent{};
    std::optional<core::Currency> discountAmount{};
    std::optional<core::Currency> shippingAmount{};
    std::optional<core::Currency> salesTaxPercent{};
    std::optional<core::Currency> salesTaxAmount{};
};

// What the order stores after its total was worked out.
struct OrderTotal {
    core::Currency discountAmount{};
    core::Currency shippingAmount{};
    core::Currency salesTaxAmount{};
    core::Currency total{};
};

// The order's total over the subtotal of its lines: a percent that is not
// blank replaces the amount typed beside it (percent / 100 of the base, to
// the nearest 1/10000, ties to even); blank amounts count as 0; the net
// after the discount, the net plus tax and the total are each rounded to
// 2 decimals.
OrderTotal ComputeOrderTotal(core::Currency subtotal, const OrderMoneyFields &fields);

// The five money fields of an order, in the order they are checked.
enum class OrderMoneyField { DiscountPercent, SalesTaxPercent, DiscountAmount, SalesTaxAmount, ShippingAmount };

// Why the value the field holds in `fields` cannot stand: a percent out of
// its range, a negative amount, a discount amount above the subtotal (an
// amount beside a percent is the percent's result and never refused).
// Empty when it can.
QString OrderMoneyFieldRefusal(OrderMoneyField which, core::Currency subtotal, const OrderMoneyFields &fields);

// Why an order with these fields cannot be stored (a percent out of its
// range, a negative amount, a discount above the subtotal, which would make
// the total negative); empty when it can.
QString OrderMoneyRefusal(core::Currency subtotal, const OrderMoneyFields &fields);

// `percent` of `base`, to the nearest 1/10000, ties to even; exact.
core::Currency PercentOf(core::Currency percent, core::Currency base);
