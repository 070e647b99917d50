#pragma once

#include "platform/core/currency.h"

#include <QString>

#include <optional>

// The price of a plant line of a customer order. The engine reads only the
// order's price matrix and live base subtotal, and writes only the line's
// price fields, through the two interfaces below; the order-line module
// implements both, tests give it small tables.
//
// The rule: a price level named for the customer wins; otherwise the count
// break and the amount break of the item decide (the amount is the order's
// total at base prices, including the line being edited as it stands now),
// the lower price when they name different levels; otherwise the item's
// worst (highest) price above 0. A level whose price was left empty is no
// price: the rule goes on to the next step. A found price of 0 counts.
// Prices are written into a line only while it is new.
namespace pricing {

// What the engine reads of an order.
class IOrderPriceSource {
public:
    virtual ~IOrderPriceSource() = default;
    // The item's price at the level; empty when the item has no such level
    // or the level has no price.
    virtual std::optional<core::Currency> PriceFromItemNumberAndBreakName(const QString &item,
                                                                          const QString &level) const = 0;
    virtual QString TravelPriceMatrixForCountBreak(const QString &item, qint64 count) const = 0;
    virtual QString TravelPriceMatrixForAmountBreak(const QString &item, core::Currency amount) const = 0;
    virtual QString TravelPriceMatrixForWorstPrice(const QString &item) const = 0;
    // The order's total at base prices with the line in edit at its current
    // values.
    virtual core::Currency GetAggregateExtendedBaseValue() const = 0;
};

// The price fields of the line being priced.
class IOrderLinePriceFields {
public:
    virtual ~IOrderLinePriceFields() = default;
    // The line is being inserted (a new line).
    virtual bool LineIsNew() const = 0;
    virtual std::optional<core::Currency> LinePrice() const = 0;
    virtual void SetLinePrice(core::Currency price) = 0;
    virtual std::optional<core::Currency> LineBasePrice() const = 0;
    virtual void SetLineBasePrice(core::Currency price) = 0;
};

// One pricing of one line: create, SetPrice, GetPrice, discard.
class TPrice {
public:
    // overrideLevel: the customer's price level, empty for none.
    TPrice(const IOrderPriceSource &source, const QString &overrideLevel, const QString &itemNumber, qint64 count);

    // Runs the rule; when a price was found and `write` is set, offers it to
    // the line (written only when the line is new and the price differs).
    void SetPrice(bool write, IOrderLinePriceFields *line = nullptr);
    // The price found; empty when no step found one ("System Recommended"
    // then shows nothing).
    std::optional<core::Currency> GetPrice() const { return m_found ? std::optional(m_price) : std::nullopt; }
    bool PriceFound() const { return m_found; }

private:
    void CheckCustomerOverride();
    void CheckPriceSplit();
    void CheckBasePrice();
    void AttemptToPopulatePriceField(IOrderLinePriceFields &line);
    void Take(std::optional<core::Currency> price);

    const IOrderPriceSource &m_source;
    qint64 m_count = 0;
    QString m_overrideLevel;
    QString m_itemNumber;
    core::Currency m_price;
    bool m_found = false;
};

// The base price of a line: the item's worst (highest) level price above
// 0, against which the order's base total is summed.
class TBasePrice {
public:
    TBasePrice(const IOrderPriceSource &source, const QString &itemNumber);

    void SetBasePrice(bool write, IOrderLinePriceFields *line = nullptr);
    std::optional<core::Currency> GetBasePrice() const
    {
        return m_found ? std::optional(m_basePrice) : std::nullopt;
    }

private:
    void CheckBasePrice();
    void AttemptToPopulateBasePriceField(IOrderLinePriceFields &line);

    const IOrderPriceSource &m_source;
    QString m_itemNumber;
    core::Currency m_basePrice;
    bool m_found = false;
};

} // namespace pricing
