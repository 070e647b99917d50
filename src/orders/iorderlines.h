#pragma once

#include "platform/core/currency.h"

#include <QString>
#include <QVector>

namespace dataset {
class DataSource;
}

// One line of an order as the save stores it (CUSTOMER_ORDER_DETAIL) and
// as its plant request reserves it.
struct OrderLine {
    QString item{};
    QString category{};           // "Plant" or "Non-Plant"
    QString description{};        // as assembled for the line
    core::Currency price{};
    core::Currency basePrice{};
    int count = 0;
    QString plantName{};
    QString plantSourceRegion{};
    QString plantGrade{};
    QString plantAge{};
    QString plantSize{};
    QString plantOther{};
    QString nonPlantName{};
    QString nonPlantSize{};
    QString nonPlantOther{};
};

// The editable lines of the current order, as the order module needs them:
// kept by the order-line module (its in-memory line copy), which registers
// itself with SetOrderLines while it exists. Without one registered the
// order has no lines.
class IOrderLines {
public:
    virtual ~IOrderLines() = default;

    // The live subtotal of the lines, the line being edited included.
    virtual core::Currency GetAggregateExtendedValue() = 0;
    // Posts a pending line before the order posts; a line the line rules
    // refuse raises, and the order does not post.
    virtual void EvaluateProxyState() = 0;
    // Drops a pending line edit (the order was cancelled).
    virtual void CancelProxyEdit() = 0;
    // The copy is open and holds no pending line.
    virtual bool ProxyBrowsing() const = 0;
    // Fills the copy from the stored lines of the order module's current
    // order (none for an order not yet stored). The order module calls it
    // when the current order changes or its edit is cancelled; while the
    // module is saving (TDataModule_CUSTOMERORDER::SavingOrder) the copy
    // must stay as it is, whatever reopens the stored lines.
    virtual void PopulateProxy() = 0;
    // The lines in the copy's current sort order: what a save stores, with
    // keys 0, 1, 2, ... in this order.
    virtual QVector<OrderLine> LinesInSaveOrder() = 0;
    // A new order starts with no item prices.
    virtual void PriceMatrixEmpty() = 0;
    // Inside the save's unit of work, before the stored lines are replaced
    // (server mode): raises core::Exception with the refusal text unless
    // the server still holds the lines the copy was filled from.
    virtual void VerifyStoredLines() {}
    // After a refused save: the copy filled anew from the lines the server
    // holds, with only the user's own line edits put back on top.
    virtual void RefillKeepingEdits() {}
    // After a save the store took: the lines as written count as read.
    virtual void LinesWritten() {}

    // What the order window shows and does with the lines: the copy's data
    // source for its items grid, Add (a pending line posted, a new one
    // inserted) and Delete of the current line.
    virtual dataset::DataSource *LinesDataSource() = 0;
    virtual void AddLine() = 0;
    virtual void DeleteLine() = 0;
};

void SetOrderLines(IOrderLines *lines);
IOrderLines *OrderLines();
