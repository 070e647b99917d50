/*
 * Shows a modal dialog that offers a new price for one order line or a price level for the whole
 * order, and reports the choice without changing the order itself. Execute builds the window,
 * whose constructor creates the controls and then fills them from the PriceSelectionLine. Check
 * boxes and radio buttons both end in EvaluateApply, which decides whether Apply can be pressed,
 * and BitBtn_ApplyClick copies the choice into m_result. Apply and Close both end the dialog as
 * rejected, so a caller has to look at the result's flags and not at the dialog code. The
 * application-wide ActiveScreenCode is replaced while the window exists and put back by the
 * destructor.
 */
#include "pricing/windows/form_orderpriceselection.h"

#include "global/applicationglobal.h"
#include "data/tableregistry.h"
#include "data/tablemodule.h"
#include "data/windows/entityform.h"
#include "data/workscopes.h"
#include "diagnostics/datamodule_debug.h"
#include "diagnostics/debugbox.h"
#include "diagnostics/traceroutine.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/field.h"
#include "ui/windows/commonformplacement.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

// Only Execute sets this, around the modal loop. A window made directly through the constructor or
// CreateWithExtraParms leaves it untouched.
TForm_OrderPriceSelection *Form_OrderPriceSelection = nullptr;

namespace {

constexpr int HelpContextPriceSelection = 1100;

QString Trace(const QString &routine)
{
    return QStringLiteral("TForm_OrderPriceSelection.") + routine;
}

// An amount as the number format "0.00" (decimals 2, the money rounding)
// or "0.0000" shows it, with the locale's decimal character; worked on the
// exact amount, never through binary floating point.
QString Formatted(core::Currency amount, int decimals)
{
    // Rounding has to come first, because the digits are later cut off and not rounded. For two
    // decimals 12.346 becomes 12.35, its four fraction digits are "3500", and the first two give
    // "12.35".
    const core::Currency shown = decimals == 2 ? amount.roundTo2() : amount;
    const int64_t raw = shown.raw();
    const int64_t whole = raw / core::Currency::Scale;
    // Integer division truncates towards zero and the remainder takes the sign of the dividend, so
    // the fraction of a negative amount is turned positive here. For -1.5 the whole part is -1 and
    // the remainder -5000, shown as "-1.5000".
    const int64_t fraction = raw < 0 ? -(raw % core::Currency::Scale) : raw % core::Currency::Scale;
    // The padding to four digits keeps leading zeros: the fraction of 0.05 is 500, which must
    // become "0500" before it is cut to "05". Unpadded it would show as "50".
    const QString digits = QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0')).left(decimals);
    const QString mark = ApplicationGlobal::DecimalCharacter.isEmpty() ? QStringLiteral(".")
                                                                       : ApplicationGlobal::DecimalCharacter;
    // Between -1 and 0 the whole part is plain 0 and has lost its sign, so the minus is added by
    // hand: -0.25 gives "-0.2500". From -1 downwards QString::number writes the minus itself.
    return (raw < 0 && whole == 0 ? QStringLiteral("-") : QString()) + QString::number(whole) + mark + digits;
}

// Dynamic property that carries a radio button's value, so the choice is never parsed back from
// its label. Item buttons hold a core::Currency and order buttons a QString level;
// BitBtn_ApplyClick must read each with the same type.
const char *ValueProperty = "choiceValue";

} // namespace

TForm_OrderPriceSelection::TForm_OrderPriceSelection(QWidget *owner, const PriceSelectionLine &line) : QDialog(owner)
{
    diagnostics::TraceRoutine t(Trace(QStringLiteral("FormCreate")));
    setObjectName(QStringLiteral("Form_OrderPriceSelection"));
    // The previous code is kept before it is overwritten on the next line; the destructor needs it
    // to restore the state the opener had.
    m_savedScreenCode = ApplicationGlobal::ActiveScreenCode;
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeOrderPriceSelection;
    setWindowTitle(QStringLiteral("Price Selection") + QStringLiteral(" - ") + line.description);
    setWindowFlags(Qt::Dialog | Qt::WindowContextHelpButtonHint | Qt::WindowCloseButtonHint);
    resize(470, 520);

    auto *layout = new QVBoxLayout(this);
    // Adds a caption and a read-only box to the end of the layout, so the order of the three calls
    // below is the order on screen. The dialog owns both widgets; the returned pointer only serves
    // to fill the box later.
    const auto readOnly = [this, layout](const QString &name, const QString &label) {
        auto *caption = new QLabel(label, this);
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignRight);
        caption->setBuddy(edit);
        layout->addWidget(caption);
        layout->addWidget(edit);
        return edit;
    };
    wwDBEdit_TotalAmt = readOnly(QStringLiteral("wwDBEdit_TotalAmt"), QStringLiteral("Accumulated Base Rate"));
    wwDBEdit_CurrentPrice =
        readOnly(QStringLiteral("wwDBEdit_CurrentPrice"), QStringLiteral("Current Price for this item"));
    wwDBEdit_SystemPrice = readOnly(QStringLiteral("wwDBEdit_SystemPrice"), QStringLiteral("System Recommended"));

    // Builds one check box with its group of radio buttons and hands the three objects back
    // through the reference parameters, which are bound to the members. The group starts disabled,
    // in step with its unchecked box, and stays empty until PopulateFromDataModule adds the
    // buttons.
    const auto choice = [this, layout](const QString &boxName, const QString &boxText, const QString &groupName,
                                       const QString &groupText, QCheckBox *&box, QGroupBox *&group,
                                       QButtonGroup *&buttons) {
        box = new QCheckBox(boxText, this);
        box->setObjectName(boxName);
        group = new QGroupBox(groupText, this);
        group->setObjectName(groupName);
        group->setLayout(new QVBoxLayout);
        group->setEnabled(false);
        buttons = new QButtonGroup(this);
        layout->addWidget(box);
        layout->addWidget(group, 1);
        // The slots capture this copy of the pointer, so they do not depend on the reference
        // parameters, which are gone when the lambda returns.
        QCheckBox *own = box;
        connect(box, &QCheckBox::toggled, this, [this, own](bool checked) { CheckBoxChanged(own, checked); });
        // buttonClicked reports clicks only, not selections made by code, so filling the groups
        // does not trigger RadioChosen.
        connect(buttons, &QButtonGroup::buttonClicked, this, [this, own] { RadioChosen(own); });
    };
    choice(QStringLiteral("CheckBox_AdjustItem"), QStringLiteral("Price Adjust for this Item"),
           QStringLiteral("wwRadioGroup_AdjustItem"), QStringLiteral("Adjust Current Price"), CheckBox_AdjustItem,
           wwRadioGroup_AdjustItem, m_itemChoices);
    choice(QStringLiteral("CheckBox_AdjustOrder"), QStringLiteral("Price Adjust for this Order"),
           QStringLiteral("wwRadioGroup_AdjustOrder"), QStringLiteral("Adjust Current Order"), CheckBox_AdjustOrder,
           wwRadioGroup_AdjustOrder, m_orderChoices);

    auto *bottom = new QHBoxLayout;
    HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    connect(HelpBtn, &QPushButton::clicked, this, [] { TEntityForm::OpenHelp(HelpContextPriceSelection); });
    BitBtn_ClearDebugWindow = new QPushButton(this);
    BitBtn_ClearDebugWindow->setObjectName(QStringLiteral("BitBtn_ClearDebugWindow"));
    BitBtn_ClearDebugWindow->setToolTip(QStringLiteral("Clear Debug Window"));
    BitBtn_ClearDebugWindow->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    connect(BitBtn_ClearDebugWindow, &QPushButton::clicked, this, [] {
        if (DataModule_Debug && DataModule_Debug->qdxDebugBox1)
            DataModule_Debug->qdxDebugBox1->Clear();
    });
    CloseBtn = new QPushButton(QStringLiteral("Close"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->setToolTip(QStringLiteral("Close this screen"));
    // Closing this way leaves m_result at its defaults, which the caller reads as nothing applied.
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    BitBtn_Apply = new QPushButton(QStringLiteral("&Apply"), this);
    BitBtn_Apply->setObjectName(QStringLiteral("BitBtn_Apply"));
    BitBtn_Apply->setToolTip(QStringLiteral("Apply adjustment"));
    connect(BitBtn_Apply, &QPushButton::clicked, this, [this] { BitBtn_ApplyClick(); });
    bottom->addWidget(HelpBtn);
    bottom->addWidget(BitBtn_ClearDebugWindow);
    bottom->addStretch();
    bottom->addWidget(CloseBtn);
    bottom->addWidget(BitBtn_Apply);
    layout->addLayout(bottom);

    CommonFormPlacement::ReadFormParameters(*this);
    BitBtn_Apply->setEnabled(false);
    m_result = {};
    // Needs the boxes and button groups created above, as it writes straight into them.
    PopulateFromDataModule(line);
    // Decided once, when the window is built; showing or hiding the debug window later does not
    // change the button.
    BitBtn_ClearDebugWindow->setVisible(DataModule_Debug && DataModule_Debug->DebugWindowVisible());
}

TForm_OrderPriceSelection::~TForm_OrderPriceSelection()
{
    // The order window is in front again.
    ApplicationGlobal::ActiveScreenCode = m_savedScreenCode;
}

std::unique_ptr<TForm_OrderPriceSelection> TForm_OrderPriceSelection::CreateWithExtraParms(QWidget *owner,
                                                                                           const PriceSelectionLine &line)
{
    return std::make_unique<TForm_OrderPriceSelection>(owner, line);
}

// The pointer is cleared whether exec returns or throws, and in both cases before the window is
// destroyed, so Form_OrderPriceSelection never refers to a dead window after this call. An
// exception from exec is passed on to the caller.
PriceSelectionResult TForm_OrderPriceSelection::Execute(QWidget *owner, const PriceSelectionLine &line)
{
    diagnostics::TraceRoutine t(Trace(QStringLiteral("Execute")));
    auto window = CreateWithExtraParms(owner, line);
    Form_OrderPriceSelection = window.get();
    try {
        window->exec();
    } catch (...) {
        Form_OrderPriceSelection = nullptr;
        throw;
    }
    Form_OrderPriceSelection = nullptr;
    try {
        CommonFormPlacement::WriteFormParameters(*window);
    } catch (const std::exception &) {
        // A placement that cannot be written changes no price.
    }
    // Result() refers to a member of the window. Returning by value copies it before the
    // unique_ptr destroys the window.
    return window->Result();
}

// Walks through all rows of the clone and picks the matching ones in code, so the cost grows with
// the whole table and not with the item. The item number must match exactly, upper and lower case
// included. No match gives an empty list.
std::vector<PriceSelectionLine::LevelPrice> TForm_OrderPriceSelection::ItemLevelPrices(int plantKey,
                                                                                      const QString &item)
{
    std::vector<PriceSelectionLine::LevelPrice> prices;
    TTableModule &levels = TableRegistry::Get(QStringLiteral("PLANT_PRICE_LEVEL"));
    OpenForWorkScope open(levels);
    // A second cursor over every stored level price: whatever the price
    // window shows stays as it is.
    dataset::ClientDataSet rows;
    rows.cloneCursor(levels.ClientDataSet(), true);
    // The field positions are looked up once here, so the loop can read by index and not search by
    // name on every row.
    const int plant = rows.fieldByName(QStringLiteral("plant_key"))->index();
    const int number = rows.fieldByName(QStringLiteral("plant_prc_item"))->index();
    const int level = rows.fieldByName(QStringLiteral("plant_prc_level"))->index();
    const int price = rows.fieldByName(QStringLiteral("plant_prc_price"))->index();
    for (int row = 0; row < rows.viewRowCount(); ++row) {
        const QVariant value = rows.viewValue(row, price);
        // An empty level price is no price.
        if (rows.viewValue(row, plant).toInt() != plantKey || rows.viewValue(row, number).toString() != item
            || value.isNull())
            continue;
        prices.push_back({rows.viewValue(row, level).toString(), value.value<core::Currency>()});
    }
    // A stable sort keeps levels with equal prices in row order: 4.50 (A), 3.00 (B), 4.50 (C)
    // becomes B, A, C.
    std::stable_sort(prices.begin(), prices.end(),
                     [](const auto &a, const auto &b) { return a.price < b.price; });
    return prices;
}

void TForm_OrderPriceSelection::PopulateFromDataModule(const PriceSelectionLine &line)
{
    diagnostics::TraceRoutine t(Trace(QStringLiteral("PopulateFromDataModule")));
    // buttons() returns a list of its own, so taking buttons out of the group does not disturb the
    // loop. Deleting a button also removes it from its box and layout, which lets this method be
    // run again without doubling the choices.
    for (QButtonGroup *group : {m_itemChoices, m_orderChoices})
        for (QAbstractButton *button : group->buttons()) {
            group->removeButton(button);
            delete button;
        }
    wwDBEdit_TotalAmt->setText(Formatted(line.baseSubtotal, 2));
    // A line without a current price leaves the box empty, which keeps it apart from a real price
    // of 0.0000.
    wwDBEdit_CurrentPrice->setText(line.currentPrice ? Formatted(*line.currentPrice, 4) : QString());
    // No price found shows empty, never a stand-in number.
    wwDBEdit_SystemPrice->setText(line.recommended ? Formatted(*line.recommended, 4) : QString());
    // Sorted on a copy, because the line is const and its prices need not have come from
    // ItemLevelPrices, which sorts them already.
    std::vector<PriceSelectionLine::LevelPrice> prices = line.prices;
    std::stable_sort(prices.begin(), prices.end(), [](const auto &a, const auto &b) { return a.price < b.price; });
    // Each level price yields one button in both groups. A price of 12.5 at level "Retail" gives
    // "12.5000 (Retail)" for the item and "Adjust to Retail where needed" for the order. Without
    // prices both groups stay empty and Apply cannot become enabled.
    for (const PriceSelectionLine::LevelPrice &price : prices) {
        auto *item = new QRadioButton(QStringLiteral("  ") + Formatted(price.price, 4) + QStringLiteral(" (")
                                          + price.level + QLatin1Char(')'),
                                      wwRadioGroup_AdjustItem);
        item->setProperty(ValueProperty, QVariant::fromValue(price.price));
        wwRadioGroup_AdjustItem->layout()->addWidget(item);
        m_itemChoices->addButton(item);
        auto *order = new QRadioButton(QStringLiteral("  ") + QStringLiteral("Adjust to %1 where needed").arg(price.level),
                                       wwRadioGroup_AdjustOrder);
        order->setProperty(ValueProperty, price.level);
        wwRadioGroup_AdjustOrder->layout()->addWidget(order);
        m_orderChoices->addButton(order);
    }
}

// Keeps the two boxes exclusive while allowing both to be off. Checking the order box while the
// item box is on unchecks the latter, which runs this method again for the item box; that inner
// call disables the item group and goes no further, since its checked is false.
void TForm_OrderPriceSelection::CheckBoxChanged(QCheckBox *box, bool checked)
{
    QCheckBox *other = box == CheckBox_AdjustItem ? CheckBox_AdjustOrder : CheckBox_AdjustItem;
    (box == CheckBox_AdjustItem ? wwRadioGroup_AdjustItem : wwRadioGroup_AdjustOrder)->setEnabled(checked);
    if (checked && other->isChecked())
        other->setChecked(false);
    EvaluateApply();
}

// The buttons of a disabled group take no clicks, so the box is normally checked by now. Where it
// is not, setChecked goes through CheckBoxChanged, which also switches the other choice off.
void TForm_OrderPriceSelection::RadioChosen(QCheckBox *box)
{
    if (!box->isChecked())
        box->setChecked(true);
    EvaluateApply();
}

// A radio button stays selected when its group is disabled, so the selection alone is not enough.
// After picking an item price and then checking the order box, Apply turns off until a level is
// picked too.
void TForm_OrderPriceSelection::EvaluateApply()
{
    const bool order = wwRadioGroup_AdjustOrder->isEnabled() && m_orderChoices->checkedButton();
    const bool item = wwRadioGroup_AdjustItem->isEnabled() && m_itemChoices->checkedButton();
    BitBtn_Apply->setEnabled(order || item);
}

// The check boxes are tested again because the group of an unchecked box can still hold a
// selection. As the boxes exclude each other, at most one branch takes effect; if neither does,
// the dialog closes with nothing applied.
void TForm_OrderPriceSelection::BitBtn_ApplyClick()
{
    diagnostics::TraceRoutine t(Trace(QStringLiteral("BitBtn_ApplyClick")));
    if (CheckBox_AdjustItem->isChecked() && m_itemChoices->checkedButton()) {
        m_result.appliedItem = true;
        m_result.price = m_itemChoices->checkedButton()->property(ValueProperty).value<core::Currency>();
    }
    if (CheckBox_AdjustOrder->isChecked() && m_orderChoices->checkedButton()) {
        m_result.appliedOrder = true;
        m_result.level = m_orderChoices->checkedButton()->property(ValueProperty).toString();
    }
    // The dialog closes with the cancel result; the caller reads the choice.
    reject();
}
