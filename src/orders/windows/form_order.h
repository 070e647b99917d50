#pragma once

#include "data/windows/entityform.h"
#include "orders/iorderdetailwindow.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QColor;
class QLabel;
namespace dataset {
class DataLink;
class Field;
} // namespace dataset

namespace widgets {
class DBDateEdit;
class DBEdit;
class DBGrid;
class DBRichEdit;
class DBText;
} // namespace widgets

// The orders of one customer: the list of its orders, the lines of the
// current order (kept by the order-line module), the order's dates,
// discount, shipping, sales tax and total, its user-defined fields and
// notes, and the buttons Print (the sales order) and Alt. Shipping. Leaving
// an edited order for another asks to post it and closing asks to discard
// it: nothing is posted or lost without the user's answer.
class TOrderDescriptionInspector;

class TForm_Order : public TEntityForm, public IOrderDetailWindow {
    Q_OBJECT
public:
    // The window owned by the customer window, captioned with the
    // customer's name, keeping the customer's pricing level text.
    TForm_Order(QWidget *owner, const QString &customerName, const QString &pricing);
    ~TForm_Order() override;

    // Creates the window, shows it modally with Form_Order pointing at it and
    // releases it afterwards, also when it fails.
    static void Execute(QWidget *owner, const QString &customerName, const QString &pricing);

    // The pricing level text given at creation: the level tried first for
    // the customer's plant lines.
    QString GetUserSuppliedPricingString() const override { return m_pricing; }

    QGroupBox *&GroupBox_Orders = GroupBox_List;
    widgets::DBGrid *&wwDBGrid_Order = wwDBGrid;
    QGroupBox *GroupBox_Items = nullptr;
    widgets::DBGrid *wwDBGrid_OrderItems = nullptr;
    QLabel *Label_Subtotal = nullptr;
    QPushButton *BitBtn_Add = nullptr;
    QPushButton *BitBtn_Delete = nullptr;
    widgets::DBDateEdit *wwDBDateTimePicker_Ship = nullptr;
    widgets::DBDateEdit *wwDBDateTimePicker_Due = nullptr;
    widgets::DBEdit *wwDBEdit_DiscountPrcnt = nullptr;
    widgets::DBEdit *wwDBEdit_DiscountAmt = nullptr;
    widgets::DBEdit *wwDBEdit_ShippingAmt = nullptr;
    widgets::DBEdit *wwDBEdit_SalesTaxPrcnt = nullptr;
    widgets::DBEdit *wwDBEdit_SalesTaxAmt = nullptr;
    widgets::DBEdit *wwDBEdit_TotalAmt = nullptr;
    QGroupBox *GroupBox_UserDefined = nullptr;
    widgets::DBGrid *wwDBGrid_OrderUserFields = nullptr;
    QGroupBox *GroupBox_Notes = nullptr;
    widgets::DBRichEdit *wwDBRichEdit_Note = nullptr;
    QPushButton *BitBtn_Print = nullptr;
    QPushButton *BitBtn_AlternateShipping = nullptr;
    // When the order was first posted and last posted.
    widgets::DBText *fcLabel_EntryStamp = nullptr;
    widgets::DBText *fcLabel_ModifiedStamp = nullptr;

    void BitBtn_AddClick();
    void BitBtn_DeleteClick();
    void BitBtn_PrintClick();
    void BitBtn_AlternateShippingClick();
    // The lines' subtotal under the items grid.
    void UpdateGridFooter();
    // The "..." buttons of the count and price cells: the count
    // information of the line's plant, the price selection of the line.
    void CountButtonClick();
    void PriceButtonClick();
    void ProcessCountSelection();
    void ProcessPriceSelection();
    // A click on a title of the lines grid sorts the lines by that column:
    // the same column again reverses the direction, another keeps it. The
    // save numbers the lines in the order shown.
    void SetIndx(const QString &fieldInCapitals);
    QString SortField() const { return m_sortField; }
    int SortDirection() const { return m_sortDirection; }
    // The sort mark over the column of the lines' active index: ascending
    // or descending, the pencil variant while a line is edited.
    void UpdateItemTitleImages();

    // ---- IOrderDetailWindow (the order-line module drives these)
    void SetDeleteEnabled(bool enabled) override;
    void LinesSubtotalChanged(const QString &footer) override;
    void FocusItemsGrid() override;
    void FocusLineField(const QString &field) override;
    // The window has no item search box: never focused, nothing to clear.
    bool ItemSearchHasFocus() const override { return false; }
    void ClearItemSearch() override {}
    void ShowDescriptionInspector(const QVector<OrderDescriptionRow> &rows) override;
    void RepaintItems() override;
    const QVector<OrderDescriptionRow> &DescriptionRows() const { return m_descriptionRows; }
    // The line's description taken apart, dropped down under its cell by a
    // click on the cell.
    TOrderDescriptionInspector *wwDataInspector_OrderDescription = nullptr;
    void DescriptionExpandClick();

    // ---- IEntityWindow
    void FormButtonEvaluation() override;

protected:
    void UpdateTitleImages() override;
    void OpenDataSets() override;
    void CloseDataSets() override;
    void DataSourceAssignment() override;
    void BindEditFields() override;
    void FormActivate() override;
    void FormResize() override;

private:
    void BuildControls();
    void LayoutControls(int third);

    void WireLineEditors();
    void LineCellColors(int row, const dataset::Field &field, QColor &foreground, QColor &background);
    // An in-cell editor of the lines grid wrote into the line: a changed
    // item or category goes through the order-line module's rules.
    void LineCellWritten(const QString &field, const QString &before);
    QStringList PlantNames() const;

    // Money edits ask the order module before a typed value is written.
    void RefuseUnfitMoney(widgets::DBEdit *edit, const QString &field);

    QList<QLabel *> m_labels;
    QLabel *m_entryLabel = nullptr;
    QLabel *m_modifiedLabel = nullptr;
    QVector<OrderDescriptionRow> m_descriptionRows;
    QString m_sortField = QStringLiteral("PROXY_ITEM");
    int m_sortDirection = 1;
    std::unique_ptr<dataset::DataLink> m_linesStateLink;

    QString m_pricing;
};

// The order window while it is shown; nullptr otherwise.
extern TForm_Order *Form_Order;
