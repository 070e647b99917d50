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
    constexpr __int128 divisor = 1000000;
    __int128 quotient = product / divisor;
    __int128 remainder = product % divisor;
    if (remainder < 0)
        remainder = -remainder;
    const bool negative = product < 0;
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
    const Currency net = (subtotal - out.discountAmount).roundTo2();
    out.salesTaxAmount = fields.salesTaxPercent ? PercentOf(*fields.salesTaxPercent, net)
                                                : OrZero(fields.salesTaxAmount);
    const Currency taxed = (out.salesTaxAmount + net).roundTo2();
    out.shippingAmount = OrZero(fields.shippingAmount);
    out.total = (out.shippingAmount + taxed).roundTo2().roundTo2();
    return out;
}

QString OrderMoneyRefusal(Currency subtotal, const OrderMoneyFields &fields)
{
    const Currency zero;
    const Currency hundred = Currency::fromRaw(100 * Currency::Scale);
    if (fields.discountPercent && (*fields.discountPercent < zero || *fields.discountPercent > hundred))
        return OrdersStrings::PercentOutOfRange().arg(OrdersStrings::CaptionDiscountPercent());
    if (fields.salesTaxPercent && (*fields.salesTaxPercent < zero || *fields.salesTaxPercent > hundred))
        return OrdersStrings::PercentOutOfRange().arg(OrdersStrings::CaptionSalesTaxPercent());
    // An amount beside a percent is replaced by the percent's result.
    if (!fields.discountPercent && fields.discountAmount && *fields.discountAmount < zero)
        return OrdersStrings::CannotBeNegative().arg(OrdersStrings::CaptionDiscountAmount());
    if (!fields.salesTaxPercent && fields.salesTaxAmount && *fields.salesTaxAmount < zero)
        return OrdersStrings::CannotBeNegative().arg(OrdersStrings::CaptionSalesTaxAmount());
    if (fields.shippingAmount && *fields.shippingAmount < zero)
        return OrdersStrings::CannotBeNegative().arg(OrdersStrings::CaptionShippingAmount());
    if (subtotal < zero)
        return OrdersStrings::CannotBeNegative().arg(OrdersStrings::CaptionSubtotal());
    const OrderTotal total = ComputeOrderTotal(subtotal, fields);
    if (total.discountAmount > subtotal)
        return OrdersStrings::DiscountAboveSubtotal();
    return QString();
}
