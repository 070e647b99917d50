/*
 * Gives the order module a list of order lines under a test's control. A test creates the object,
 * fills the list, then inserts, posts or cancels through the order module, which reaches the list
 * through the registration for the subtotal and the rows to store. Calls that would settle, reload
 * or empty the line copy only raise a counter.
 */
#pragma once

#include "orders/iorderlines.h"

#include <QVector>

namespace orderstests {

// The lines of the current order as a plain list, registered while it
// lives: what the order module sees of the order-line module.
class FakeOrderLines : public IOrderLines {
public:
    FakeOrderLines() { SetOrderLines(this); }
    ~FakeOrderLines() override { SetOrderLines(nullptr); }
    // A copy would not register itself, yet its destructor would still clear the original's
    // registration.
    FakeOrderLines(const FakeOrderLines &) = delete;
    FakeOrderLines &operator=(const FakeOrderLines &) = delete;

    // count x price, to the cent, summed.
    core::Currency GetAggregateExtendedValue() override
    {
        core::Currency sum;
        // Raw values carry four decimals, so multiplying by the count keeps the scale: 12.5 is
        // 125000, times 4 is 500000, or 50.00. Each line is rounded before it is added.
        for (const OrderLine &line : lines)
            sum += core::Currency::fromRaw(line.price.raw() * line.count).roundTo2();
        return sum;
    }
    void EvaluateProxyState() override { ++settled; }
    void CancelProxyEdit() override { ++cancelled; }
    bool ProxyBrowsing() const override { return true; }
    void PopulateProxy() override { ++populated; }
    QVector<OrderLine> LinesInSaveOrder() override { return lines; }
    void PriceMatrixEmpty() override { ++emptied; }
    dataset::DataSource *LinesDataSource() override { return nullptr; }
    void AddLine() override { ++added; }
    void DeleteLine() override { ++deleted; }

    QVector<OrderLine> lines;
    // Counters are not reset, so a test compares against a value taken beforehand.
    int settled = 0;
    int cancelled = 0;
    int populated = 0;
    int emptied = 0;
    int added = 0;
    int deleted = 0;
};

inline OrderLine PlantLine(const QString &item, const QString &plant, const QString &size, int count,
                           const QString &price)
{
    OrderLine line;
    line.item = item;
    line.category = QStringLiteral("Plant");
    line.description = plant + QLatin1Char(' ') + size;
    core::Currency::fromString(price, &line.price);
    line.basePrice = line.price;
    line.count = count;
    line.plantName = plant;
    line.plantSize = size;
    return line;
}

inline OrderLine NonPlantLine(const QString &item, const QString &name, int count, const QString &price)
{
    OrderLine line;
    line.item = item;
    line.category = QStringLiteral("Non-Plant");
    line.description = name;
    core::Currency::fromString(price, &line.price);
    line.basePrice = line.price;
    line.count = count;
    line.nonPlantName = name;
    return line;
}

} // namespace orderstests
