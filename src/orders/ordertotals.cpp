/*
 * Works out an order's money in fixed-point Currency values and judges whether the typed figures
 * may stand. ComputeOrderTotal runs discount, tax and shipping in that order, each step building
 * on the rounded result of the one before, with PercentOf doing the exact percent arithmetic. The
 * refusal functions only judge and change nothing; ComputeOrderTotal does not call them, so a
 * caller that wants bad figures stopped must ask them itself.
 */
#include "orders/ordertotals.h"

#include "orders/ordersstrings.h"
#include "platform/core/exception.h"

#include <limits>

namespace {

using core::Currency;

Currency OrZero(const std::optional<Currency> &value)
{
    return value.value_or(Currency());
}

} // namespace

Currency PercentOf(Currency percent, Currency base)
{
    // percent / 100 * base in units of 1/10000: raw(p) * raw(b) / 10^6.
    const __int128 product = static_cast<__int128>(percent.raw()) * base.raw();
    // One factor of 10000 removes the second operand's scale and 100 turns the percent into a
    // fraction.
    constexpr __int128 divisor = 1000000;
    __int128 quotient = product / divisor;
    __int128 remainder = product % divisor;
    if (remainder < 0)
        remainder = -remainder;
    // The sign comes from the product because the quotient can be 0 and has none: -600000 /
    // 1000000 gives 0, yet must round to -1.
    const bool negative = product < 0;
    // 7.5 percent of 0.01 is 75000 * 100 = 7500000, quotient 7 with a remainder of exactly half; 7
    // is odd, so it becomes 8, or 0.0008. With 6.5 percent the quotient 6 is even and stays.
    if (remainder * 2 > divisor || (remainder * 2 == divisor && (quotient % 2) != 0))
        quotient += negative ? -1 : 1;
    if (quotient > std::numeric_limits<int64_t>::max() || quotient < std::numeric_limits<int64_t>::min())
        throw core::Exception(QStringLiteral("Currency value out of range"));
    return Currency::fromRaw(static_cast<int64_t>(quotient));
}

OrderTotal ComputeOrderTotal(Currency subtotal, const OrderMoneyFields &fields)
{
    OrderTotal out;
    out.discountAmount = fields.discountPercent ? PercentOf(*fields.discountPercent, subtotal)
                                                : OrZero(fields.discountAmount);
    // Tax is taken on this rounded net, not on the subtotal. Subtotal 100, discount 10 percent,
    // tax 8.5 percent and shipping 5 give net 90, tax 7.65, taxed 97.65 and total 102.65.
    const Currency net = (subtotal - out.discountAmount).roundTo2();
    out.salesTaxAmount = fields.salesTaxPercent ? PercentOf(*fields.salesTaxPercent, net)
                                                : OrZero(fields.salesTaxAmount);
    const Currency taxed = (out.salesTaxAmount + net).roundTo2();
    out.shippingAmount = OrZero(fields.shippingAmount);
    out.total = (out.shippingAmount + taxed).roundTo2().roundTo2();
    return out;
}

QString OrderMoneyFieldRefusal(OrderMoneyField which, Currency subtotal, const OrderMoneyFields &fields)
{
    const Currency zero;
    const Currency hundred = Currency::fromRaw(100 * Currency::Scale);
    const auto percent = [&](const std::optional<Currency> &value, const QString &caption) {
        return value && (*value < zero || *value > hundred) ? OrdersStrings::PercentOutOfRange().arg(caption)
                                                            : QString();
    };
    const auto amount = [&](const std::optional<Currency> &value, const QString &caption) {
        return value && *value < zero ? OrdersStrings::CannotBeNegative().arg(caption) : QString();
    };
    switch (which) {
    case OrderMoneyField::DiscountPercent:
        return percent(fields.discountPercent, OrdersStrings::CaptionDiscountPercent());
    case OrderMoneyField::SalesTaxPercent:
        return percent(fields.salesTaxPercent, OrdersStrings::CaptionSalesTaxPercent());
    case OrderMoneyField::DiscountAmount: {
        // The percent overrides the typed amount in ComputeOrderTotal too, so a stale amount
        // beside it must not block the order.
        if (fields.discountPercent)
            return QString();
        const QString refusal = amount(fields.discountAmount, OrdersStrings::CaptionDiscountAmount());
        if (refusal.isEmpty() && fields.discountAmount && *fields.discountAmount > subtotal)
            return OrdersStrings::DiscountAboveSubtotal();
        return refusal;
    }
    case OrderMoneyField::SalesTaxAmount:
        return fields.salesTaxPercent ? QString()
                                      : amount(fields.salesTaxAmount, OrdersStrings::CaptionSalesTaxAmount());
    case OrderMoneyField::ShippingAmount:
        return amount(fields.shippingAmount, OrdersStrings::CaptionShippingAmount());
    }
    return QString();
}

QString OrderMoneyRefusal(Currency subtotal, const OrderMoneyFields &fields)
{
    for (OrderMoneyField which : {OrderMoneyField::DiscountPercent, OrderMoneyField::SalesTaxPercent,
                                  OrderMoneyField::DiscountAmount, OrderMoneyField::SalesTaxAmount,
                                  OrderMoneyField::ShippingAmount})
        if (const QString refusal = OrderMoneyFieldRefusal(which, subtotal, fields); !refusal.isEmpty())
            return refusal;
    // Reached when the discount amount is blank or overridden by a percent. With a subtotal of -5
    // and a discount amount of 0 the loop has already answered, since 0 is above -5.
    if (subtotal < Currency())
        return OrdersStrings::CannotBeNegative().arg(OrdersStrings::CaptionSubtotal());
    return QString();
}
