#pragma once

#include "platform/core/currency.h"

#include <QDialog>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

class TForm_OrderPriceSelection;
// The price selection window while it is shown; nullptr otherwise.
extern TForm_OrderPriceSelection *Form_OrderPriceSelection;

// What the order window gives for the line whose price's "..." was clicked.
struct PriceSelectionLine {
    QString description;
    // The order's base subtotal as it stands (the line in edit included).
    core::Currency baseSubtotal;
    std::optional<core::Currency> currentPrice;
    // The price the engine finds for the line; none when it finds none.
    std::optional<core::Currency> recommended;
    struct LevelPrice {
        QString level;
        core::Currency price;
    };
    // The line's item's level prices (ItemLevelPrices reads them).
    std::vector<LevelPrice> prices;
};

// The choice the window reports; the order window applies it.
struct PriceSelectionResult {
    bool appliedItem = false;
    core::Currency price;       // the line's new price when appliedItem
    bool appliedOrder = false;
    QString level;              // every line moves to this level when appliedOrder
};

// The modal dialog of an order line's price: the order's base subtotal, the
// line's price and the recommended one, and two exclusive choices: one of
// the item's level prices for this line, or a level for the whole order.
// Apply is enabled once a choice of the checked kind is made.
class TForm_OrderPriceSelection : public QDialog {
    Q_OBJECT
public:
    TForm_OrderPriceSelection(QWidget *owner, const PriceSelectionLine &line);
    ~TForm_OrderPriceSelection() override;

    static std::unique_ptr<TForm_OrderPriceSelection> CreateWithExtraParms(QWidget *owner,
                                                                          const PriceSelectionLine &line);
    // The order window's entry point: shows the dialog modally for the line
    // (Form_OrderPriceSelection pointing at it) and returns the choice;
    // nothing applied when it was closed without Apply.
    static PriceSelectionResult Execute(QWidget *owner, const PriceSelectionLine &line);

    // The level prices of an item (plant, item number) from the stored
    // level prices, lowest price first; a level without a price is left out.
    static std::vector<PriceSelectionLine::LevelPrice> ItemLevelPrices(int plantKey, const QString &item);

    bool GetAppliedItem() const { return m_result.appliedItem; }
    core::Currency GetResultItem() const { return m_result.price; }
    bool GetAppliedOrder() const { return m_result.appliedOrder; }
    QString GetResultOrder() const { return m_result.level; }
    const PriceSelectionResult &Result() const { return m_result; }

    QLineEdit *wwDBEdit_TotalAmt = nullptr;
    QLineEdit *wwDBEdit_CurrentPrice = nullptr;
    QLineEdit *wwDBEdit_SystemPrice = nullptr;
    QCheckBox *CheckBox_AdjustItem = nullptr;
    QGroupBox *wwRadioGroup_AdjustItem = nullptr;
    QCheckBox *CheckBox_AdjustOrder = nullptr;
    QGroupBox *wwRadioGroup_AdjustOrder = nullptr;
    QPushButton *HelpBtn = nullptr;
    QPushButton *BitBtn_ClearDebugWindow = nullptr;
    QPushButton *CloseBtn = nullptr;
    QPushButton *&BitBtn_Close = CloseBtn;
    QPushButton *BitBtn_Apply = nullptr;

    void BitBtn_ApplyClick();

private:
    void PopulateFromDataModule(const PriceSelectionLine &line);
    void CheckBoxChanged(QCheckBox *box, bool checked);
    void RadioChosen(QCheckBox *box);
    void EvaluateApply();

    QButtonGroup *m_itemChoices = nullptr;
    QButtonGroup *m_orderChoices = nullptr;
    PriceSelectionResult m_result;
    int m_savedScreenCode = 0;
};
