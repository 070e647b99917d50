#pragma once

#include "data/tablemodule.h"
#include "orders/ordertotals.h"

#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

// The orders of the current customer: the order's total over its lines
// with discount, sales tax and shipping, the questions before posting,
// cancelling and deleting, the save of an order with its lines, plant
// requests and user fields as one unit, the dependants an order delete
// takes with it, and the reporting copy of the sales order.
class TDataModule_CUSTOMERORDER : public TTableModule {
public:
    TDataModule_CUSTOMERORDER();

    // Column names.
    static QString KeyField() { return QStringLiteral("cstmr_ord_key"); }
    static QString CustomerKeyField() { return QStringLiteral("cstmr_key"); }
    static QString DiscountPercentField() { return QStringLiteral("cstmr_ord_discnt_prcnt"); }
    static QString DiscountAmountField() { return QStringLiteral("cstmr_ord_discnt_amt"); }
    static QString ShippingAmountField() { return QStringLiteral("cstmr_ord_shipping_amt"); }
    static QString SalesTaxPercentField() { return QStringLiteral("cstmr_ord_sale_tax_prcnt"); }
    static QString SalesTaxAmountField() { return QStringLiteral("cstmr_ord_sale_tax_amt"); }
    static QString TotalAmountField() { return QStringLiteral("cstmr_ord_total_amt"); }
    static QString EntryDateField() { return QStringLiteral("cstmr_ord_date_entry"); }
    static QString ModifyDateField() { return QStringLiteral("cstmr_ord_date_modify"); }
    static QString ShipDateField() { return QStringLiteral("cstmr_ord_date_ship"); }
    static QString DueDateField() { return QStringLiteral("cstmr_ord_date_due"); }
    static QString NotesField() { return QStringLiteral("cstmr_ord_blob"); }

    // The money fields of the current record as they stand.
    OrderMoneyFields MoneyFields();
    // The live subtotal of the current order's lines (0 without lines).
    core::Currency Subtotal() const;

    // Recomputes discount amount, sales tax amount and total of the order
    // being edited; an order that is browsed keeps what it stored. Figures
    // the post would refuse (a fixed discount above what the lines now
    // come to) leave the total blank and the tax unchanged rather than
    // show them negative.
    void SetOrderTotal();
    // Why `text` cannot be taken into the money field `field` of the current
    // order (a percent out of its range, a negative amount, a discount above
    // the lines' subtotal); empty when it can, or when `field` is no money
    // field. The order window asks before a typed value is written.
    QString MoneyFieldRefusal(const QString &field, const QString &text);
    // Change handler of the five money fields: one recomputation at a time.
    void VisibleFieldOnChange();

    // Print and Alt. Shipping: the dataset is open, has orders and browses.
    bool PrintButtonEnabled();
    // True while an order and its dependants are being written (and put
    // back after a refusal): the line copy stays as it is meanwhile.
    bool SavingOrder() const { return m_saving; }

    // The sales tax percent a new order starts with: by default the
    // business profile's percent when its sales tax choice is not "no
    // sales tax"; tests may put another source in place (an empty function
    // restores the default).
    using SalesTaxDefault = std::function<std::optional<core::Currency>()>;
    static void SetSalesTaxDefault(SalesTaxDefault source);
    static std::optional<core::Currency> BusinessSalesTaxPercent();

    // The reporting copy of the sales order: the order dataset's structure,
    // mode 0 the current order, mode 1 every order from the current one to
    // the last of the customer; ends on the copy's first row.
    dataset::ClientDataSet kbmMemTable_CustomerOrderRpt;
    dataset::DataSource DataSource_CustomerOrderRpt;
    enum ReportingMode { WriteRptRecordSingle = 0, WriteRptRecords = 1 };
    void PopulateReportingProxy(int mode);
    void EmptyReportingProxy();

protected:
    void ClientDataSetAfterOpen(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetAfterInsert(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetBeforePost(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetAfterPost(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetBeforeDelete(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetBeforeCancel(dataset::ClientDataSet &dataSet) override;
    void CancelDependentCopies(dataset::ClientDataSet &dataSet) override;
    void RefillDependentCopies(dataset::ClientDataSet &dataSet) override;
    QString DuplicateKeyMessage(dataset::ClientDataSet &dataSet) const override;
    void ReloadAfterRefusedUnit() override;

public:
    // An order whose save a lost connection cut off is on screen unposted
    // and counts as one change not saved; the apply posts it again.
    int PendingChangeCount() override;
    void ApplyPendingChanges() override;
    bool KeptByOutage() override;

private:
    // The order just posted, its lines, plant requests and user fields,
    // written as one unit; on a refusal the order is put back on screen as
    // the user left it, unsaved, and the refusal raised.
    void SaveOrder(dataset::ClientDataSet &dataSet);
    void WriteLinesAndRequests();
    bool PutBackUnsaved(const QVariantMap &values, bool inserting, const QVariant &key);
    void RebaseOnServerRows(dataset::ClientDataSet &dataSet, const QVariantMap &values, bool inserting);
    void WriteMoney(dataset::ClientDataSet &dataSet, const QString &field, core::Currency value);

    bool m_totalInProgress = false;
    bool m_saving = false;
    bool m_postingInsert = false;   // the post under way began in insert
    QVariant m_keyBeforeUnit;       // the order to find again after a refused unit
    bool m_savePending = false;     // the last save was cut off by a lost connection
    // What the user changed in the order whose save a lost connection cut
    // off: that unit may have settled the row in memory, so the next save
    // no longer sees these fields as changed.
    QVariantMap m_valuesOfLostUnit;
    bool m_retryingSave = false;    // the apply of that save: the user agreed to post already
};

// The program's one instance, created at start-up.
extern TDataModule_CUSTOMERORDER *DataModule_CUSTOMERORDER;
