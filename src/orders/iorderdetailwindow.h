#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// One row of the order window's description inspector: the line field it
// edits, its caption and the values it offers. The first row of a plant
// line edits the latin name through a drop-down over the plants
// (plantLookup); the others pick from the item-class lists.
struct OrderDescriptionRow {
    QString field;        // "proxy_plant_grade"
    QString caption;      // "Grade"
    QStringList pickList;
    bool plantLookup = false;
};

// What the order-line module needs of the open order window. The window
// registers itself with TDataModule_CUSTOMERORDERDETAIL::SetOrderWindow
// while it is open (nullptr when it closes); without one the module works
// on the lines alone, as the tests and the save do.
class IOrderDetailWindow {
public:
    virtual ~IOrderDetailWindow() = default;

    // The customer's price level (the customer's PRICING or DISCOUNT user
    // field); empty for none.
    virtual QString GetUserSuppliedPricingString() const = 0;
    // BitBtn_Delete: enabled exactly when the order has lines.
    virtual void SetDeleteEnabled(bool enabled) = 0;
    // The live subtotal of the lines changed: the items grid's footer under
    // "PROXY_CALC_EXTENDED" shows `footer` and the order total is computed
    // again (the subtotal itself: GetAggregateExtendedValue).
    virtual void LinesSubtotalChanged(const QString &footer) = 0;
    // Focus to the items grid, then to the control of a line field
    // ("proxy_item", "proxy_item_category").
    virtual void FocusItemsGrid() = 0;
    virtual void FocusLineField(const QString &field) = 0;
    // The item search box.
    virtual bool ItemSearchHasFocus() const = 0;
    virtual void ClearItemSearch() = 0;
    // The description inspector shows these rows (none for a non-plant
    // line), each bound to the line copy's field.
    virtual void ShowDescriptionInspector(const QVector<OrderDescriptionRow> &rows) = 0;
    // The items grid paints its cells again (the colour rules changed).
    virtual void RepaintItems() = 0;
};
