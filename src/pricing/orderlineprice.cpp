/*
 * Finds the price and the base price of one order line and offers them to the line. TPrice tries
 * its sources in a fixed order, customer level, breaks, then highest price, and stops at the first
 * that yields a price; TBasePrice uses the highest price alone. Both read through the order's
 * source interface, keep the result with a found flag, and write only when asked to and given a
 * line.
 */
#include "pricing/orderlineprice.h"

#include "diagnostics/traceroutine.h"

namespace pricing {

namespace {

// A line takes a found price while it is new, and also when its price is
// empty: an existing line whose item was changed lost its prices and would
// otherwise keep none.
bool LineTakesPrice(const IOrderLinePriceFields &line, const std::optional<core::Currency> &current)
{
    return line.LineIsNew() || !current.has_value();
}

} // namespace

// The source is held by reference and must outlive this object.
TPrice::TPrice(const IOrderPriceSource &source, const QString &overrideLevel, const QString &itemNumber,
               qint64 count)
    : m_source(source), m_count(count), m_overrideLevel(overrideLevel), m_itemNumber(itemNumber)
{
}

void TPrice::SetPrice(bool write, IOrderLinePriceFields *line)
{
    diagnostics::TraceRoutine t(QStringLiteral("TPrice.SetPrice"));
    CheckCustomerOverride();
    // Each later step runs only while nothing is found, so a customer level without a price for
    // the item falls through to the breaks.
    if (!m_found)
        CheckPriceSplit();
    if (!m_found)
        CheckBasePrice();
    if (m_found && write && line)
        AttemptToPopulatePriceField(*line);
}

void TPrice::Take(std::optional<core::Currency> price)
{
    // The flag follows the presence of a price, not its size: 0 is found, while an empty price
    // leaves m_price untouched and GetPrice empty.
    m_found = price.has_value();
    if (m_found)
        m_price = *price;
}

void TPrice::CheckCustomerOverride()
{
    diagnostics::TraceRoutine t(QStringLiteral("TPrice.CheckCustomerOverride"));
    // A level of nothing but blanks counts as none, and the lookup uses the trimmed name.
    if (m_overrideLevel.trimmed().isEmpty())
        return;
    Take(m_source.PriceFromItemNumberAndBreakName(m_itemNumber, m_overrideLevel.trimmed()));
}

void TPrice::CheckPriceSplit()
{
    diagnostics::TraceRoutine t(QStringLiteral("TPrice.CheckPriceSplit"));
    // Count and amount are judged independently. If the count reaches a level priced 4.00 and the
    // amount one priced 3.50, the line gets 3.50; if the latter has no price, it gets 4.00.
    const QString countLevel = m_source.TravelPriceMatrixForCountBreak(m_itemNumber, m_count);
    const QString amountLevel =
        m_source.TravelPriceMatrixForAmountBreak(m_itemNumber, m_source.GetAggregateExtendedBaseValue());
    const auto countPrice = countLevel.isEmpty() ? std::nullopt
                                                 : m_source.PriceFromItemNumberAndBreakName(m_itemNumber, countLevel);
    const auto amountPrice = amountLevel.isEmpty()
                                 ? std::nullopt
                                 : m_source.PriceFromItemNumberAndBreakName(m_itemNumber, amountLevel);
    // Both reached: the lower price. A level reached without a price leaves
    // the decision to the other one.
    if (countPrice && amountPrice)
        Take(std::min(*countPrice, *amountPrice));
    else if (countPrice)
        Take(countPrice);
    else if (amountPrice)
        Take(amountPrice);
}

void TPrice::CheckBasePrice()
{
    diagnostics::TraceRoutine t(QStringLiteral("TPrice.CheckBasePrice"));
    const QString level = m_source.TravelPriceMatrixForWorstPrice(m_itemNumber);
    if (!level.isEmpty())
        Take(m_source.PriceFromItemNumberAndBreakName(m_itemNumber, level));
}

void TPrice::AttemptToPopulatePriceField(IOrderLinePriceFields &line)
{
    diagnostics::TraceRoutine t(QStringLiteral("TPrice.AttemptToPopulatePriceField"));
    const auto current = line.LinePrice();
    // An empty price differs from a found 0, so 0 is written into an empty line. An existing line
    // at 5.00 keeps it when 4.00 is found.
    if (current != std::optional(m_price) && LineTakesPrice(line, current))
        line.SetLinePrice(m_price);
}

TBasePrice::TBasePrice(const IOrderPriceSource &source, const QString &itemNumber)
    : m_source(source), m_itemNumber(itemNumber)
{
}

// Neither the customer's level nor the count takes part, so the base price does not move with the
// quantity ordered.
void TBasePrice::SetBasePrice(bool write, IOrderLinePriceFields *line)
{
    diagnostics::TraceRoutine t(QStringLiteral("TBasePrice.SetBasePrice"));
    CheckBasePrice();
    if (m_found && write && line)
        AttemptToPopulateBasePriceField(*line);
}

void TBasePrice::CheckBasePrice()
{
    diagnostics::TraceRoutine t(QStringLiteral("TBasePrice.CheckBasePrice"));
    const QString level = m_source.TravelPriceMatrixForWorstPrice(m_itemNumber);
    if (level.isEmpty())
        return;
    const auto price = m_source.PriceFromItemNumberAndBreakName(m_itemNumber, level);
    m_found = price.has_value();
    if (m_found)
        m_basePrice = *price;
}

void TBasePrice::AttemptToPopulateBasePriceField(IOrderLinePriceFields &line)
{
    diagnostics::TraceRoutine t(QStringLiteral("TBasePrice.AttemptToPopulateBasePriceField"));
    const auto current = line.LineBasePrice();
    if (current != std::optional(m_basePrice) && LineTakesPrice(line, current))
        line.SetLineBasePrice(m_basePrice);
}

} // namespace pricing
