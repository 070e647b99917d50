/*
 * Builds and runs the order window: the customer's orders in a list, the current order's lines in
 * a second grid, and its dates, money, notes and user fields around them. The constructor makes
 * and places the controls; opening the data sets, binding and activation then extend the steps of
 * TEntityForm. A changed line cell travels from its delegate through LineCellWritten to the line
 * module, and the ways of changing lines here end in UpdateGridFooter, which refreshes the
 * subtotal and the order's total. The line module holds a pointer back to this window, set in
 * OpenDataSets and cleared before the window goes.
 */
#include "orders/windows/form_order.h"

#include "global/applicationglobal.h"
#include "data/prompt.h"
#include "diagnostics/traceroutine.h"
#include "data/tableregistry.h"
#include "orders/datamodule_customerorder.h"
#include "orders/datamodule_customerorderdetail.h"
#include "orders/iorderlines.h"
#include "orders/ordersstrings.h"
#include "orders/salesorderprint.h"
#include "orders/windows/form_orderalternateshipping.h"
#include "orders/windows/orderdescriptioninspector.h"
#include "platform/core/exception.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/field.h"
#include "platform/widgets/dbdateedit.h"
#include "platform/widgets/dbedit.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbgriddelegate.h"
#include "platform/widgets/dbgridlookupdelegate.h"
#include "platform/widgets/dbgridmodel.h"
#include "platform/widgets/dbgridpicklistdelegate.h"
#include "platform/widgets/dbrichedit.h"
#include "platform/widgets/dbtext.h"
#include "platform/dataset/datalink.h"
#include "inventory/windows/form_ordercountinformation.h"
#include "plants/datamodule_plant.h"
#include "pricing/windows/form_orderpriceselection.h"
#include "settings/datamodule_customerorderuser.h"
#include "platform/dataset/statelink.h"

#include <algorithm>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QLocale>
#include <QPushButton>

// Null at start; Execute hands it to ExecWithInstance together with the window it has built.
TForm_Order *Form_Order = nullptr;

namespace {

constexpr int WindowWidth = 790;
constexpr int MinimumHeight = 586;
constexpr int BoxMargin = 8;
constexpr int GridMargin = 8;
constexpr int BoxTitle = 18;
constexpr int OrdersWidth = 150;
constexpr int TopHeight = 250;
// The items box starts at 8 + 150 + 8 = 166, which leaves 790 - 166 - 8 = 616 for ItemsWidth at
// the design width.
constexpr int ItemsLeft = BoxMargin + OrdersWidth + BoxMargin;
constexpr int ItemsWidth = WindowWidth - ItemsLeft - BoxMargin;
constexpr int EditHeight = 21;
constexpr int EditPitch = 24;
constexpr int HelpContextOrder = 1110;

// Runs in the constructor's initialiser list, before there is a window. It checks the user field
// module as well, though it returns only the orders, because the constructor and
// DataSourceAssignment dereference that module without a test.
TDataModule_CUSTOMERORDER &RequiredOrders()
{
    if (!DataModule_CUSTOMERORDER || !DataModule_CUSTOMERORDERUSER)
        throw core::Exception(QStringLiteral("The order modules do not exist"));
    return *DataModule_CUSTOMERORDER;
}

// A free function because its result is an argument of the base class constructor, when no member
// of TForm_Order exists yet.
EntityFormDeclaration OrderDeclaration(const QString &customerName)
{
    EntityFormDeclaration d;
    d.name = QStringLiteral("Form_Order");
    d.caption = QStringLiteral("Order - ") + customerName;
    d.screenCode = ApplicationGlobal::ScreenCodeOrder;
    d.helpContext = HelpContextOrder;
    d.gridName = QStringLiteral("wwDBGrid_Order");
    d.listCaption = QStringLiteral("Orders");
    d.gridFields = {TDataModule_CUSTOMERORDER::KeyField()};
    d.searchColumns = {{TDataModule_CUSTOMERORDER::KeyField(), QStringLiteral("wwIncrementalSearch_Order"),
                        QStringLiteral("Order Identification Lookup - type here to search")}};
    d.popupItems = EntityPopupItem::NotePad | EntityPopupItem::Calculator | EntityPopupItem::Calendar;
    return d;
}

// The box becomes a child of `parent`, which deletes it. BuildControls passes an empty rectangle,
// since LayoutControls sets the real geometry.
QGroupBox *NewBox(const QString &name, const QString &title, QWidget *parent, const QRect &geometry)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(name);
    box->setGeometry(geometry);
    return box;
}

// The button is made without a parent, so the caller must hand it on: Add and Delete get the items
// box through setParent, Print and Alt. Shipping go to AddBottomButton.
QPushButton *NewButton(const QString &name, const QString &caption, const QString &hint)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(name);
    button->setToolTip(hint);
    return button;
}

// An in-cell editor that tells the window, each time it wrote into the
// line, what the cell held before: the one moment both ways of leaving a
// cell share (Tab or Enter close the editor through the delegate, a click on
// another cell through the view, which the delegate never hears of).
template <class Base>
class WatchedDelegate : public Base {
public:
    // `field` and `written` are copied into the connection, so they outlive the constructor's
    // arguments; the remaining arguments go unchanged to the base delegate. The signal is named
    // through DBGridDelegate because Qt's meta-object compiler does not support class templates,
    // so this class declares no signals of its own.
    template <class... Args>
    WatchedDelegate(const QString &field, std::function<void(const QString &, const QString &)> written,
                    Args &&...args)
        : Base(std::forward<Args>(args)...)
    {
        QObject::connect(this, &widgets::DBGridDelegate::cellWritten, this,
                         [field, written](const QModelIndex &, const QString &before) { written(field, before); });
    }
};

QIcon EllipsisIcon()
{
    QPixmap pixmap(16, 16);
    // A new QPixmap has undefined contents, so it is cleared before the dots are drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("..."));
    return QIcon(pixmap);
}

// The count and price cells: an edit with a "..." button where the line
// offers a choice (`offered`); the button first writes what was typed into
// the line, then runs the window's choice.
class DialogCellDelegate : public widgets::DBGridDelegate {
public:
    // Both functions are kept for the delegate's life. `offered` is asked anew for each editor, so
    // a line whose category has changed gets or loses the button the next time the cell is opened.
    DialogCellDelegate(std::function<void()> clicked, std::function<bool()> offered, QObject *parent)
        : widgets::DBGridDelegate(parent), m_clicked(std::move(clicked)), m_offered(std::move(offered))
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = widgets::DBGridDelegate::createEditor(parent, option, index);
        // The cast gives null when the base delegate returns no editor or one that is not a line
        // edit; such an editor is returned as it is, without a button.
        auto *edit = qobject_cast<QLineEdit *>(editor);
        if (edit && m_offered()) {
            QAction *button = edit->addAction(EllipsisIcon(), QLineEdit::TrailingPosition);
            button->setObjectName(QStringLiteral("EllipsisButton"));
            button->setText(QStringLiteral("..."));
            // Qt declares createEditor const, but commitData is a signal and needs a non-const
            // delegate. The delegates are created as non-const objects, so casting the const away
            // is allowed.
            auto *self = const_cast<DialogCellDelegate *>(this);
            // The editor is the context of the connection, which therefore ends when the editor is
            // destroyed, so the captured `edit` is not used after that.
            QObject::connect(button, &QAction::triggered, edit, [self, edit] {
                // The choice reads the count, item and other values from the record and not from
                // the editor, so the text has to be committed before m_clicked runs.
                emit self->commitData(edit);
                self->m_clicked();
            });
            // What is typed reaches the line at once, so the price and the
            // totals follow each key; a text the cell cannot take yet (a
            // lone sign) waits for the next key or for leaving the cell.
            QObject::connect(edit, &QLineEdit::textEdited, edit, [self, edit] {
                // An emptied cell is left out here as well: while a number is being retyped the
                // line keeps its last value instead of passing through blank.
                if (edit->hasAcceptableInput() && !edit->text().isEmpty())
                    emit self->commitData(edit);
            });
        }
        return editor;
    }

private:
    std::function<void()> m_clicked;
    std::function<bool()> m_offered;
};

// The price cell's grounds: below what the price levels give (pink), above
// it (sky blue).
const QColor PriceBelowColor(255, 128, 192);
const QColor PriceAboveColor(166, 202, 240);

} // namespace

// The base is built first, from RequiredOrders; if that throws, no window comes into being and the
// destructor does not run.
TForm_Order::TForm_Order(QWidget *owner, const QString &customerName, const QString &pricing)
    : TEntityForm(RequiredOrders(), OrderDeclaration(customerName), owner), m_pricing(pricing)
{
    // At least the design width; a wider window shows more of the lines'
    // and user fields' columns.
    setMinimumSize(WindowWidth, MinimumHeight);
    // The size has to stand before BuildControls, because its closing LayoutControls(0) reads
    // width(). At 790 there is no extra width to share out.
    resize(WindowWidth, MinimumHeight);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setToolTip(QStringLiteral("Order Form Main Hint Text "));
    BuildControls();
    AddDetailModule(*DataModule_CUSTOMERORDERUSER);
    // Called last, when the controls exist and the user field module is attached. From this
    // constructor virtual calls reach TForm_Order's own overrides, which they would not from the
    // base class constructor.
    FormCreate();
}

// The pointer is cleared only while it still names this window, so a registration made by another
// window survives. After CloseDataSets has cleared it, nothing is left to do here.
TForm_Order::~TForm_Order()
{
    if (DataModule_CUSTOMERORDERDETAIL && DataModule_CUSTOMERORDERDETAIL->OrderWindow() == this)
        DataModule_CUSTOMERORDERDETAIL->SetOrderWindow(nullptr);
}

// The window lives on this function's stack and is destroyed on return, also when an exception
// passes through, which is why a lasting pointer to it must be cleared in time.
void TForm_Order::Execute(QWidget *owner, const QString &customerName, const QString &pricing)
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_Order.Execute"));
    TForm_Order window(owner, customerName, pricing);
    ExecWithInstance(window, Form_Order);
}

// Creates the controls without any data; BindEditFields and DataSourceAssignment connect them
// later. The edits and labels are children of the client area or of a box in it, so Qt deletes
// them with the window.
void TForm_Order::BuildControls()
{
    QWidget *area = ClientArea();
    GroupBox_Items = NewBox(QStringLiteral("GroupBox_Items"), QStringLiteral("Items"), area, QRect());
    wwDBGrid_OrderItems = new widgets::DBGrid(GroupBox_Items);
    wwDBGrid_OrderItems->setObjectName(QStringLiteral("wwDBGrid_OrderItems"));
    wwDBGrid_OrderItems->setShowIndicator(true);
    wwDBGrid_OrderItems->setEditInPlace(true);
    wwDBGrid_OrderItems->setTitleButtons(true);
    wwDBGrid_OrderItems->setTitleImages(ImageList_ForData());
    // The name is upper-cased because SetIndx compares it with the stored sort field
    // case-sensitively; mixed spellings would keep a second click from reversing the order.
    wwDBGrid_OrderItems->onTitleButtonClick = [this](dataset::Field &field) { SetIndx(field.fieldName().toUpper()); };
    Label_Subtotal = new QLabel(GroupBox_Items);
    Label_Subtotal->setObjectName(QStringLiteral("Label_Subtotal"));
    Label_Subtotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    BitBtn_Add = NewButton(QStringLiteral("BitBtn_Add"), QStringLiteral("&Add"),
                           QStringLiteral("Item Insert - press here to add an item"));
    BitBtn_Delete = NewButton(QStringLiteral("BitBtn_Delete"), QStringLiteral("&Delete"),
                              QStringLiteral("Item Remove - press here to delete an item"));
    BitBtn_Add->setParent(GroupBox_Items);
    BitBtn_Delete->setParent(GroupBox_Items);
    connect(BitBtn_Add, &QPushButton::clicked, this, [this] { BitBtn_AddClick(); });
    connect(BitBtn_Delete, &QPushButton::clicked, this, [this] { BitBtn_DeleteClick(); });

    // LayoutControls finds these labels by position: 0 ship, 1 due, 2 discount, 3 shipping, 4 tax,
    // 5 total. A label added in between would shift the ones after it, so the entry and modified
    // labels are kept in members of their own.
    const auto label = [area, this](const QString &text) {
        auto *l = new QLabel(text, area);
        m_labels << l;
        return l;
    };
    const auto date = [area](const char *name, const QString &hint) {
        auto *d = new widgets::DBDateEdit(area);
        d->setObjectName(QString::fromLatin1(name));
        d->setToolTip(hint);
        d->setAllowEmpty(true);
        return d;
    };
    // An empty mask means that none is set; only the total passes one, as nobody types into it.
    const auto edit = [area](const char *name, const QString &hint, const QString &mask) {
        auto *e = new widgets::DBEdit(area);
        e->setObjectName(QString::fromLatin1(name));
        e->setToolTip(hint);
        if (!mask.isEmpty())
            e->setPictureMask(mask);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    label(QStringLiteral("Ship Date"));
    wwDBDateTimePicker_Ship = date("wwDBDateTimePicker_Ship", QStringLiteral("Date that order must ship to meet the due date"));
    label(QStringLiteral("Due Date"));
    wwDBDateTimePicker_Due = date("wwDBDateTimePicker_Due", QStringLiteral("Date the order must be received by"));
    label(QStringLiteral("Discount"));
    wwDBEdit_DiscountPrcnt = edit("wwDBEdit_DiscountPrcnt", QStringLiteral("Discount Percent"),
                                  ApplicationGlobal::MaskDecimal3_2);
    wwDBEdit_DiscountAmt = edit("wwDBEdit_DiscountAmt", QStringLiteral("Discount Amount"),
                                ApplicationGlobal::MaskDecimal7_2);
    label(QStringLiteral("Shipping"));
    wwDBEdit_ShippingAmt = edit("wwDBEdit_ShippingAmt", QStringLiteral("Shipping Amount"),
                                ApplicationGlobal::MaskDecimal7_2);
    label(QStringLiteral("Sales Tax"));
    wwDBEdit_SalesTaxPrcnt = edit("wwDBEdit_SalesTaxPrcnt", QStringLiteral("Sales Tax Percent"),
                                  ApplicationGlobal::MaskDecimal3_3);
    wwDBEdit_SalesTaxAmt = edit("wwDBEdit_SalesTaxAmt", QStringLiteral("Sales Tax Amount"),
                                ApplicationGlobal::MaskDecimal7_2);
    wwDBEdit_SalesTaxAmt->setAllowInvalidExit(true);
    label(QStringLiteral("Total"));
    wwDBEdit_TotalAmt = edit("wwDBEdit_TotalAmt", QStringLiteral("Order Total"), QString());
    // The total is worked out and not typed, so it is closed to input both at the data binding and
    // at the widget. BindEditFields also leaves it out of in-place editing and of the money check.
    wwDBEdit_TotalAmt->setDataReadOnly(true);
    wwDBEdit_TotalAmt->setReadOnly(true);

    m_entryLabel = new QLabel(QStringLiteral("Entry"), area);
    fcLabel_EntryStamp = new widgets::DBText(area);
    fcLabel_EntryStamp->setObjectName(QStringLiteral("fcLabel_EntryStamp"));
    m_modifiedLabel = new QLabel(QStringLiteral("Modified"), area);
    fcLabel_ModifiedStamp = new widgets::DBText(area);
    fcLabel_ModifiedStamp->setObjectName(QStringLiteral("fcLabel_ModifiedStamp"));

    GroupBox_UserDefined = NewBox(QStringLiteral("GroupBox_UserDefined"), QStringLiteral("User Defined Fields"), area,
                                  QRect());
    wwDBGrid_OrderUserFields = new widgets::DBGrid(GroupBox_UserDefined);
    wwDBGrid_OrderUserFields->setObjectName(QStringLiteral("wwDBGrid_OrderUserFields"));
    wwDBGrid_OrderUserFields->setShowTitles(false);
    wwDBGrid_OrderUserFields->setEditInPlace(true);
    // The rows stand for the configured fields, so the keyboard is kept from adding or removing
    // any.
    wwDBGrid_OrderUserFields->setKeyboardInsertDelete(false);
    // The first column stays in place while the others scroll, so a long value can be read beside
    // its name.
    wwDBGrid_OrderUserFields->setFixedColumns(1);
    GroupBox_Notes = NewBox(QStringLiteral("GroupBox_Notes"), QStringLiteral("Notes"), area, QRect());
    wwDBRichEdit_Note = new widgets::DBRichEdit(GroupBox_Notes);
    wwDBRichEdit_Note->setObjectName(QStringLiteral("wwDBRichEdit_Note"));
    // Comes after the last of the controls it places, because LayoutControls uses their pointers
    // without testing them. The bottom buttons are not among them.
    LayoutControls(0);

    BitBtn_Print = NewButton(QStringLiteral("BitBtn_Print"), QStringLiteral("Print"), QStringLiteral("Print Sales Order"));
    BitBtn_AlternateShipping = NewButton(QStringLiteral("BitBtn_AlternateShipping"), QStringLiteral("Alt. Shipping"),
                                         QStringLiteral("Alternate shipping for this order only"));
    AddBottomButton(BitBtn_Print);
    AddBottomButton(BitBtn_AlternateShipping);
    connect(BitBtn_Print, &QPushButton::clicked, this, [this] { BitBtn_PrintClick(); });
    connect(BitBtn_AlternateShipping, &QPushButton::clicked, this, [this] { BitBtn_AlternateShippingClick(); });
}

// `third` is the extra height per row in pixels, 0 at the minimum size. All positions are
// recomputed from the constants and the current width, so repeated calls do not add up.
void TForm_Order::LayoutControls(int third)
{
    // The orders and items boxes side by side, the order's dates and money
    // under them, the user fields and notes at the bottom; each of the
    // three rows takes a third of the height above the minimum.
    // A window wider than its design gives the extra width to the lines and
    // to the user fields (as much as their columns take), the rest to the
    // notes; the money fields keep to the right edge.
    const int windowWidth = std::max(width(), WindowWidth);
    const int extraWidth = windowWidth - WindowWidth;
    const int itemsWidth = ItemsWidth + extraWidth;
    const int topHeight = TopHeight + third;
    GroupBox_List->setGeometry(BoxMargin, BoxMargin, OrdersWidth, topHeight);
    GroupBox_Items->setGeometry(ItemsLeft, BoxMargin, itemsWidth, topHeight);
    // The 60 pixels under the grid hold the subtotal and the buttons. With a box height of 250 the
    // grid runs from 18 to 190, the subtotal starts at 190 and the buttons at 216, ending 9 above
    // the box's edge.
    wwDBGrid_OrderItems->setGeometry(GridMargin, BoxTitle, itemsWidth - 2 * GridMargin, topHeight - BoxTitle - 60);
    Label_Subtotal->setGeometry(GridMargin, topHeight - 60, itemsWidth - 2 * GridMargin, EditHeight);
    BitBtn_Add->setGeometry(GridMargin, topHeight - 34, 75, 25);
    BitBtn_Delete->setGeometry(GridMargin + 83, topHeight - 34, 75, 25);

    const int fieldsTop = BoxMargin + topHeight + BoxMargin;
    const int amountWidth = 90;
    // The money columns are measured back from the right edge. At width 790 the amounts start at
    // 692, the percents, 55 wide, at 634 and their labels at 570.
    const int amountLeft = windowWidth - BoxMargin - amountWidth;
    const int percentWidth = amountWidth / 2 + 10;
    const int percentLeft = amountLeft - 3 - percentWidth;
    const int moneyLabelLeft = percentLeft - 64;
    // Labels in the order made: ship, due, discount, shipping, tax, total.
    m_labels.at(0)->setGeometry(BoxMargin, fieldsTop, 70, EditHeight);
    wwDBDateTimePicker_Ship->setGeometry(BoxMargin + 72, fieldsTop, 120, EditHeight);
    m_labels.at(1)->setGeometry(BoxMargin, fieldsTop + EditPitch, 70, EditHeight);
    wwDBDateTimePicker_Due->setGeometry(BoxMargin + 72, fieldsTop + EditPitch, 120, EditHeight);
    // One pair per money row, from top to bottom; a null first entry marks a row without a
    // percent. The order must match labels 2 to 5, since row i takes label 2 + i.
    const QList<QPair<widgets::DBEdit *, widgets::DBEdit *>> money = {
        {wwDBEdit_DiscountPrcnt, wwDBEdit_DiscountAmt}, {nullptr, wwDBEdit_ShippingAmt},
        {wwDBEdit_SalesTaxPrcnt, wwDBEdit_SalesTaxAmt}, {nullptr, wwDBEdit_TotalAmt}};
    int top = fieldsTop;
    for (int i = 0; i < money.size(); ++i, top += EditPitch) {
        m_labels.at(2 + i)->setGeometry(moneyLabelLeft, top, 60, EditHeight);
        if (money.at(i).first)
            money.at(i).first->setGeometry(percentLeft, top, percentWidth, EditHeight);
        money.at(i).second->setGeometry(amountLeft, top, amountWidth, EditHeight);
    }

    // The order's stamps beside its dates.
    const int stampsLeft = BoxMargin + 72 + 120 + 16;
    m_entryLabel->setGeometry(stampsLeft, fieldsTop, 56, EditHeight);
    fcLabel_EntryStamp->setGeometry(stampsLeft + 58, fieldsTop, 150, EditHeight);
    m_modifiedLabel->setGeometry(stampsLeft, fieldsTop + EditPitch, 56, EditHeight);
    fcLabel_ModifiedStamp->setGeometry(stampsLeft + 58, fieldsTop + EditPitch, 150, EditHeight);

    // Only the two rows of dates are counted here. The four money rows reach further down, beside
    // the notes, whose width therefore stops short of the money labels.
    const int lowerTop = fieldsTop + 2 * EditPitch + BoxMargin;
    // The part without `third` is 586 - 41 - 20 - 250 - 48 - 32 = 195. The dates and money keep
    // their height, so two thirds of the extra go here and one to the top boxes: with a third of
    // 30 these boxes are 255 high and the top ones 280.
    const int lowerHeight = MinimumHeight - 41 - 20 - TopHeight - 2 * EditPitch - 4 * BoxMargin + 2 * third;
    constexpr int DesignUserWidth = 250;
    // Room at least to scroll a whole value into sight; the notes give it.
    const int userNeeds = std::max(DesignUserWidth, wwDBGrid_OrderUserFields->scrollingWidth() + 2 * GridMargin);
    // Negative when the columns already fit into userNeeds; the clamp then turns it into 0 and the
    // box keeps its basic width.
    const int userWants = wwDBGrid_OrderUserFields->fittingWidth() + 2 * GridMargin - userNeeds;
    // With 110 pixels extra, needs of 250 and columns that want 326 in all, the box becomes 326
    // and the notes gain the other 34. If the columns wanted 416, the box would stop at 360 and
    // the notes would gain nothing.
    const int userWidth = userNeeds + std::clamp(userWants, 0, extraWidth);
    GroupBox_UserDefined->setGeometry(BoxMargin, lowerTop, userWidth, lowerHeight);
    wwDBGrid_OrderUserFields->setGeometry(GridMargin, BoxTitle, userWidth - 2 * GridMargin,
                                          lowerHeight - BoxTitle - GridMargin);
    const int notesLeft = BoxMargin + userWidth + BoxMargin;
    // At the design width this is 570 - 8 - 266 = 296. A user field box that needs more than 250
    // takes the difference from here.
    const int notesWidth = moneyLabelLeft - BoxMargin - notesLeft;
    GroupBox_Notes->setGeometry(notesLeft, lowerTop, notesWidth, lowerHeight);
    wwDBRichEdit_Note->setGeometry(GridMargin, BoxTitle, notesWidth - 2 * GridMargin,
                                   lowerHeight - BoxTitle - GridMargin);
}

// The layout is redone only when ExtraHeightThird returns true, having filled in the share of each
// row.
void TForm_Order::FormResize()
{
    int third = 0;
    if (ExtraHeightThird(third))
        LayoutControls(third);
}

void TForm_Order::OpenDataSets()
{
    // What choosing and pricing an item reads, before the orders.
    for (const char *table : {"PRICE_CATEGORY", "PRICE_CATEGORY_BREAK", "PLANT", "PLANT_PRICE", "PLANT_PRICE_LEVEL"}) {
        // A table that is not registered is passed over, so the window also opens without it.
        // Those found are opened and then reported through OpenedDataSet.
        if (TTableModule *module = TableRegistry::Find(QLatin1String(table))) {
            module->DataSetOpen();
            OpenedDataSet(*module);
        }
    }
    TEntityForm::OpenDataSets();
    if (DataModule_CUSTOMERORDERDETAIL) {
        // The window is registered before the lines are opened, so the line module can already
        // reach it during the opening. The item list is filled only after that.
        DataModule_CUSTOMERORDERDETAIL->SetOrderWindow(this);
        DataModule_CUSTOMERORDERDETAIL->DataSetOpen(TDataModule_CUSTOMERORDERDETAIL::OrderWindowMode);
        OpenedDataSet(*DataModule_CUSTOMERORDERDETAIL);
        DataModule_CUSTOMERORDERDETAIL->PopulateLookupItemList();
    }
}

void TForm_Order::CloseDataSets()
{
    // The line module must not reach the window's controls while they go.
    if (DataModule_CUSTOMERORDERDETAIL && DataModule_CUSTOMERORDERDETAIL->OrderWindow() == this)
        DataModule_CUSTOMERORDERDETAIL->SetOrderWindow(nullptr);
    TEntityForm::CloseDataSets();
}

// Connects the grids once the base class has assigned its own sources. OrderLines may return null,
// in which case the items grid gets no source here and WireLineEditors decides from the source it
// finds.
void TForm_Order::DataSourceAssignment()
{
    TEntityForm::DataSourceAssignment();
    wwDBGrid_OrderUserFields->setDataSource(&DataModule_CUSTOMERORDERUSER->ProxyDataSource());
    // The names are the configured fields: typed there, a value would go nowhere.
    wwDBGrid_OrderUserFields->setColumnReadOnly(QStringLiteral("fieldid"));
    if (IOrderLines *lines = OrderLines()) {
        wwDBGrid_OrderItems->setDataSource(lines->LinesDataSource());
        if (lines->LinesDataSource())
            // The sort mark follows the lines' state and order.
            m_linesStateLink = std::make_unique<dataset::StateLink>(
                *lines->LinesDataSource(), [this] { UpdateItemTitleImages(); }, [this] { UpdateItemTitleImages(); });
    }
    // Has to follow setDataSource, because WireLineEditors compares the grid's source with that of
    // the line module and does nothing when they differ.
    WireLineEditors();
}

// A second click on the same column reverses the direction, while a click on another column keeps
// the current one: after a descending sort by one column, the next column starts descending too.
void TForm_Order::SetIndx(const QString &fieldInCapitals)
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_Order.SetIndx"));
    if (!DataModule_CUSTOMERORDERDETAIL)
        return;
    // A line being entered is posted first, under the line rules, and
    // takes its place in the new order.
    DataModule_CUSTOMERORDERDETAIL->EvaluateProxyState();
    if (fieldInCapitals == m_sortField)
        m_sortDirection = -m_sortDirection;
    else
        m_sortField = fieldInCapitals;
    const QString index = TTableModule::SortIndexName(m_sortField, m_sortDirection);
    // The index is set only when its name differs, so asking for the order already in force does
    // not sort the lines again.
    if (DataModule_CUSTOMERORDERDETAIL->GetCustomerOrderDetailProxyIndexName() != index)
        DataModule_CUSTOMERORDERDETAIL->SetCustomerOrderDetailProxyIndexName(index);
    UpdateItemTitleImages();
}

void TForm_Order::UpdateTitleImages()
{
    TEntityForm::UpdateTitleImages();
    UpdateItemTitleImages();
}

// Also called from the lines' state link, so it tolerates a missing grid or module. The last
// argument is true only while this window is active and the lines are open.
void TForm_Order::UpdateItemTitleImages()
{
    if (!wwDBGrid_OrderItems || !DataModule_CUSTOMERORDERDETAIL)
        return;
    const dataset::ClientDataSet &lines = DataModule_CUSTOMERORDERDETAIL->ClientDataSet_CustomerOrderDetailProxy;
    ShowSortTitleImages(*wwDBGrid_OrderItems, lines, isActiveWindow() && lines.isActive());
}

// Gives the category, item, count and price columns their editors and the grid its colours. The
// delegates get the grid as parent and so are deleted with it.
void TForm_Order::WireLineEditors()
{
    using D = TDataModule_CUSTOMERORDERDETAIL;
    // These editors work on the line module's own copy of the lines. A grid showing a different
    // source is left with its standard editors, as its edits would not belong to that copy.
    if (!DataModule_CUSTOMERORDERDETAIL
        || wwDBGrid_OrderItems->dataSource() != &DataModule_CUSTOMERORDERDETAIL->DataSource_CustomerOrderDetailProxy)
        return;
    D &lines = *DataModule_CUSTOMERORDERDETAIL;
    widgets::DBGrid *grid = wwDBGrid_OrderItems;
    // Shared by the category and item editors only. Count and price use DialogCellDelegate, which
    // commits while typing and does not report to LineCellWritten.
    const auto written = [this](const QString &field, const QString &before) { LineCellWritten(field, before); };
    auto *category = new WatchedDelegate<widgets::DBGridPickListDelegate>(
        D::CategoryField(), written, QStringList{D::NonPlantCategory(), D::PlantCategory()}, grid);
    category->setSorted(true);
    grid->setColumnDelegate(D::CategoryField(), category);
    auto *item = new WatchedDelegate<widgets::DBGridLookupDelegate>(
        D::ItemField(), written, &lines.DataSource_ItemListLookup, QStringLiteral("lookup_item"),
        QStringList{QStringLiteral("lookup_item"), QStringLiteral("lookup_name"), QStringLiteral("lookup_descript_1"),
                    QStringLiteral("lookup_descript_2"), QStringLiteral("lookup_descript_3"),
                    QStringLiteral("lookup_descript_4")},
        grid);
    item->setAllowEmpty(true);
    item->setDropDownRows(30);
    grid->setColumnDelegate(D::ItemField(), item);
    // Stock and price levels belong to plants: a Non-Plant line's count and
    // price are only typed.
    const auto plantLine = [] {
        // The module is looked up at each call and not captured, so the answer is simply no when
        // it has gone. A line with a blank category still gets the buttons, because only the
        // Non-Plant value is ruled out.
        if (!DataModule_CUSTOMERORDERDETAIL)
            return false;
        const dataset::ClientDataSet &copy = DataModule_CUSTOMERORDERDETAIL->ClientDataSet_CustomerOrderDetailProxy;
        return copy.isActive() && copy.fieldByName(D::CategoryField())->asString() != D::NonPlantCategory();
    };
    auto *count = new DialogCellDelegate([this] { CountButtonClick(); }, plantLine, grid);
    count->setPictureMask(D::CountField(), ApplicationGlobal::MaskInteger9);
    grid->setColumnDelegate(D::CountField(), count);
    auto *price = new DialogCellDelegate([this] { PriceButtonClick(); }, plantLine, grid);
    price->setPictureMask(D::PriceField(), ApplicationGlobal::MaskDecimal7_4);
    grid->setColumnDelegate(D::PriceField(), price);
    grid->gridModel()->onCalcCellColors = [this](int row, const dataset::Field &field, QColor &fg, QColor &bg) {
        LineCellColors(row, field, fg, bg);
    };
    // The description opens an inspector at a press on its cell. The column is looked up at each
    // press, so the test holds after columns have moved; a field that is not in the grid gives a
    // negative column, which matches no pressed cell.
    connect(grid, &QAbstractItemView::pressed, this, [this, grid](const QModelIndex &index) {
        if (index.column() == grid->columnOfField(TDataModule_CUSTOMERORDERDETAIL::CalcDescriptionField()))
            DescriptionExpandClick();
    });
}

// Called after the cell's text has reached the record. `before` is the old text and the new one is
// read back from the copy, so the comparison uses what the field really holds, in the field's own
// text form.
void TForm_Order::LineCellWritten(const QString &field, const QString &before)
{
    using D = TDataModule_CUSTOMERORDERDETAIL;
    D &lines = *DataModule_CUSTOMERORDERDETAIL;
    dataset::ClientDataSet &copy = lines.ClientDataSet_CustomerOrderDetailProxy;
    if (!copy.isActive())
        return;
    const QString now = copy.fieldByName(field)->asString();
    // Leaving a cell unchanged must not count as choosing again: the line module's item and
    // category handling runs only for a real change.
    if (now == before)
        return;
    if (field == D::ItemField()) {
        // SetItemChange takes no argument, so the new item is handed to the module before it is
        // called.
        lines.SetMatrixItemValue(now);
        lines.SetItemChange();
    } else if (field == D::CategoryField()) {
        // The category change is allowed first and then carried out with the new value.
        lines.SetAllowCategoryChange(true);
        lines.SetCategoryChange(now);
    }
    UpdateGridFooter();
}

// Asked by the grid for a cell's colours. The values are read by row number through viewValue, so
// colouring does not move the current line; a colour that is not assigned stays as the grid passed
// it.
void TForm_Order::LineCellColors(int row, const dataset::Field &field, QColor &foreground, QColor &background)
{
    using D = TDataModule_CUSTOMERORDERDETAIL;
    if (!DataModule_CUSTOMERORDERDETAIL)
        return;
    const D &lines = *DataModule_CUSTOMERORDERDETAIL;
    const dataset::ClientDataSet &copy = lines.ClientDataSet_CustomerOrderDetailProxy;
    const bool count = field.fieldName() == D::CountField();
    const bool price = field.fieldName() == D::PriceField();
    // The row is checked against the view because the grid can ask for a row that the copy does
    // not hold, and columns other than count and price are left alone.
    if (!copy.isActive() || row < 0 || row >= copy.viewRowCount() || !(count || price))
        return;
    // Only plant lines have stock and level prices to be measured against.
    if (copy.viewValue(row, copy.fieldByName(D::CategoryField())->index()).toString() != D::PlantCategory())
        return;
    const QVariant item = copy.viewValue(row, copy.fieldByName(D::ItemField())->index());
    const QVariant value = copy.viewValue(row, field.index());
    // Without an item there is nothing to compare with, and a blank count or price is not treated
    // as 0, which would colour unfinished lines.
    if (item.isNull() || value.isNull())
        return;
    if (count) {
        // A count above what remains for sale of the item's class.
        if (lines.GetCountForColorComparisonDifference(item.toString(), value.toString()) < 0)
            foreground = Qt::red;
        return;
    }
    // The sign alone decides: below 0 the ground turns pink, above 0 blue, and a difference of
    // exactly 0 keeps the normal ground.
    const core::Currency difference =
        lines.GetPriceForColorComparisonDifference(item.toString(), value.value<core::Currency>().toString());
    if (difference < core::Currency())
        background = PriceBelowColor;
    else if (difference > core::Currency())
        background = PriceAboveColor;
}

// Binds each edit to its column of the current order. The total is left out of in-place editing
// and of the checks, since it is written by calculation.
void TForm_Order::BindEditFields()
{
    using M = TDataModule_CUSTOMERORDER;
    dataset::DataSource *source = &Module().DataSource();
    const QPair<widgets::DBEdit *, QString> edits[] = {
        {wwDBEdit_DiscountPrcnt, M::DiscountPercentField()}, {wwDBEdit_DiscountAmt, M::DiscountAmountField()},
        {wwDBEdit_ShippingAmt, M::ShippingAmountField()},    {wwDBEdit_SalesTaxPrcnt, M::SalesTaxPercentField()},
        {wwDBEdit_SalesTaxAmt, M::SalesTaxAmountField()},    {wwDBEdit_TotalAmt, M::TotalAmountField()}};
    for (const auto &e : edits) {
        if (e.first != wwDBEdit_TotalAmt)
            e.first->setEditInPlace(true);
        e.first->bind(source, e.second);
    }
    for (widgets::DBDateEdit *date : {wwDBDateTimePicker_Ship, wwDBDateTimePicker_Due})
        date->setEditInPlace(true);
    wwDBDateTimePicker_Ship->bind(source, M::ShipDateField());
    wwDBDateTimePicker_Due->bind(source, M::DueDateField());
    wwDBRichEdit_Note->setEditInPlace(true);
    wwDBRichEdit_Note->bind(source, M::NotesField());
    fcLabel_EntryStamp->bind(source, M::EntryDateField());
    fcLabel_ModifiedStamp->bind(source, M::ModifyDateField());
    // A second pass, after all the edits are bound, so that the check is laid over the write
    // handler each link has by then.
    for (const auto &e : edits)
        if (e.first != wwDBEdit_TotalAmt)
            RefuseUnfitMoney(e.first, e.second);
}

void TForm_Order::RefuseUnfitMoney(widgets::DBEdit *edit, const QString &field)
{
    // A percent out of range or an amount that would turn the total
    // negative is refused as the field is left, before it is written: the
    // order's figures never show it.
    widgets::FieldDataLink *link = edit->dataLink();
    // The old handler is copied into the lambda before the lambda replaces it, so `write` is the
    // original write and not a call to itself. The edit and the field name are copied too, as the
    // handler outlives this method.
    link->onWrite = [write = link->onWrite, edit, field] {
        if (DataModule_CUSTOMERORDER) {
            // The check gets the edit's text, because the field itself still holds the old value
            // at this moment.
            const QString refusal = DataModule_CUSTOMERORDER->MoneyFieldRefusal(field, edit->text());
            if (!refusal.isEmpty())
                throw core::Exception(refusal);
        }
        // Reached only when nothing was refused; the exception above leaves by way of the link's
        // caller, and the field keeps its former value.
        write();
    };
}

void TForm_Order::FormActivate()
{
    TEntityForm::FormActivate();
    // The figures are worked out again whenever the window becomes active, so they also follow
    // changes made while another window was in front.
    UpdateGridFooter();
}

// Shows the subtotal and then has the order module work out the total. It uses
// DataModule_CUSTOMERORDER without a test, relying on RequiredOrders having found it when the
// window was built.
void TForm_Order::UpdateGridFooter()
{
    const core::Currency subtotal = DataModule_CUSTOMERORDER->Subtotal().roundTo2();
    // The conversion to double serves the display only; SetOrderTotal is not given the rounded
    // figure.
    Label_Subtotal->setText(QLocale().toString(subtotal.toDouble(), 'f', 2));
    DataModule_CUSTOMERORDER->SetOrderTotal();
}

// Holds until the next FormButtonEvaluation, which sets the button again from the state of the
// lines.
void TForm_Order::SetDeleteEnabled(bool enabled)
{
    BitBtn_Delete->setEnabled(enabled);
}

void TForm_Order::LinesSubtotalChanged(const QString &)
{
    // The same subtotal, shown in the window's number format.
    UpdateGridFooter();
}

void TForm_Order::FocusItemsGrid()
{
    wwDBGrid_OrderItems->setFocus();
}

void TForm_Order::FocusLineField(const QString &field)
{
    // A negative column means that the grid does not show the field, and the current cell then
    // stays where it is.
    const int column = wwDBGrid_OrderItems->columnOfField(field);
    if (column < 0)
        return;
    const QModelIndex current = wwDBGrid_OrderItems->currentIndex();
    // Without a current cell the row is -1, so row 0 is taken; otherwise the line stays and only
    // the column changes.
    wwDBGrid_OrderItems->setCurrentIndex(wwDBGrid_OrderItems->model()->index(std::max(0, current.row()), column));
}

// Opens nothing itself: it keeps the rows for DescriptionExpandClick, which passes them to the
// inspector, and closes an inspector that is still showing the previous ones.
void TForm_Order::ShowDescriptionInspector(const QVector<OrderDescriptionRow> &rows)
{
    m_descriptionRows = rows;
    if (wwDataInspector_OrderDescription && wwDataInspector_OrderDescription->isVisible())
        wwDataInspector_OrderDescription->hide();
}

QStringList TForm_Order::PlantNames() const
{
    QStringList names;
    // Without an open plant table the list is empty, and the inspector is opened without any plant
    // names.
    if (!DataModule_PLANT || !DataModule_PLANT->ClientDataSet().isActive())
        return names;
    // A cursor of its own: the plant module's current plant stays.
    dataset::ClientDataSet cursor;
    cursor.cloneCursor(DataModule_PLANT->ClientDataSet(), false);
    // One name per record, in the cursor's order; blank and repeated names are not filtered out.
    for (cursor.first(); !cursor.eof(); cursor.next())
        names << cursor.fieldByName(QStringLiteral("plant_latin_name"))->asString();
    return names;
}

void TForm_Order::DescriptionExpandClick()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_Order.DescriptionExpandClick"));
    using D = TDataModule_CUSTOMERORDERDETAIL;
    if (!DataModule_CUSTOMERORDERDETAIL)
        return;
    D &lines = *DataModule_CUSTOMERORDERDETAIL;
    // A line being entered counts, though the copy holds no posted row yet.
    const dataset::ClientDataSet &copy = lines.ClientDataSet_CustomerOrderDetailProxy;
    if (!copy.isActive() || (copy.isEmpty() && copy.state() != dataset::dsInsert))
        return;
    // The line module has the last word: when it returns false, no inspector is created or shown.
    if (!lines.InspectorExpanding())
        return;
    // Created at the first use and kept for later ones, so the handlers are attached once. They
    // look up the line module at each call, because it may be gone by then.
    if (!wwDataInspector_OrderDescription) {
        wwDataInspector_OrderDescription = new TOrderDescriptionInspector(this);
        wwDataInspector_OrderDescription->onValueChanged = [] {
            if (DataModule_CUSTOMERORDERDETAIL)
                DataModule_CUSTOMERORDERDETAIL->InspectorValueChanged();
        };
        wwDataInspector_OrderDescription->onCollapsed = [this] {
            if (!DataModule_CUSTOMERORDERDETAIL)
                return;
            DataModule_CUSTOMERORDERDETAIL->InspectorCollapsed();
            // The figures are refreshed after the module has dealt with the collapse, so they
            // include what it did to the line.
            UpdateGridFooter();
        };
    }
    // m_descriptionRows is read only after InspectorExpanding has returned, so rows that the
    // module supplies through ShowDescriptionInspector during that call are the ones shown.
    wwDataInspector_OrderDescription->SetRows(m_descriptionRows, &lines.DataSource_CustomerOrderDetailProxy,
                                              PlantNames());
    widgets::DBGrid *grid = wwDBGrid_OrderItems;
    const QModelIndex cell =
        grid->model()->index(std::max(0, grid->currentIndex().row()), grid->columnOfField(D::CalcDescriptionField()));
    const QRect rect = grid->visualRect(cell);
    // visualRect is in the viewport's coordinates, so the corner is mapped from the viewport and
    // not from the grid, whose frame and titles would shift it. The inspector opens under the
    // description cell.
    wwDataInspector_OrderDescription->Expand(grid->viewport()->mapToGlobal(rect.bottomLeft()));
}

void TForm_Order::RepaintItems()
{
    // A scroll area draws its contents in the viewport, so that is the widget to update. The
    // painting happens later, from the event loop, and several requests may become one.
    wwDBGrid_OrderItems->viewport()->update();
}

void TForm_Order::CountButtonClick()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_Order.CountButtonClick"));
    // This test also protects ProcessCountSelection, which uses the line module without checking
    // it.
    if (!DataModule_CUSTOMERORDERDETAIL || !DataModule_CUSTOMERORDERDETAIL->CountDeterminationPossable()) {
        Prompt::Information(QStringLiteral("The Item field must be populated before selecting a count..."));
        return;
    }
    ProcessCountSelection();
}

void TForm_Order::PriceButtonClick()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_Order.PriceButtonClick"));
    // A price needs the count as well as the item. As with the count, ProcessPriceSelection relies
    // on this test for the module's existence.
    if (!DataModule_CUSTOMERORDERDETAIL || !DataModule_CUSTOMERORDERDETAIL->PriceDeterminationPossable()) {
        Prompt::Information(QStringLiteral("The Item and Count fields must be populated before selecting a price..."));
        return;
    }
    ProcessPriceSelection();
}

// Collects the line's plant and requirements together with the order's counts as they stand on
// screen, so the count window can reckon with entries that are not stored yet.
void TForm_Order::ProcessCountSelection()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_Order.ProcessCountSelection"));
    using D = TDataModule_CUSTOMERORDERDETAIL;
    D &lines = *DataModule_CUSTOMERORDERDETAIL;
    const dataset::ClientDataSet &copy = lines.ClientDataSet_CustomerOrderDetailProxy;
    const auto text = [&copy](const QString &field) { return copy.fieldByName(field)->asString(); };
    CountInformationLine line;
    line.latinName = text(D::PlantNameField());
    // The plant key is read only after the plant module has been placed on a record of that name.
    // When the name is blank or not found, plantKey keeps its initial value.
    if (DataModule_PLANT && !line.latinName.isEmpty()
        && DataModule_PLANT->SetCurrentPlantRecordByPlantName(line.latinName))
        line.plantKey = DataModule_PLANT->GetCurrentPlantId();
    line.size = text(D::SizeField());
    line.sourceRegion = text(D::SourceRegionField());
    line.grade = text(D::GradeField());
    line.age = text(D::AgeField());
    line.orderKeyToSkip = Module().ClientDataSet().fieldByName(TDataModule_CUSTOMERORDER::KeyField())->asInteger();
    // The order's plant lines as last put into its plant counts, the
    // edited line as it was and as it is now.
    dataset::ClientDataSet counts;
    // The clone has a position of its own, so walking through the counts does not move the line
    // module's table.
    counts.cloneCursor(lines.kbmMemTable_PlantCount);
    for (counts.first(); !counts.eof(); counts.next()) {
        const auto c = [&counts](const char *f) { return counts.fieldByName(QLatin1String(f))->asString(); };
        line.order.lines.push_back({c("item_number"), counts.fieldByName(QStringLiteral("plant_key"))->asInteger(),
                                    c("plant_req_size"), c("plant_req_source_region"), c("plant_req_grade"),
                                    c("plant_req_age"), counts.fieldByName(QStringLiteral("plant_req_count"))->asInteger()});
    }
    const TTmpRec &before = lines.LineBeforeEdit();
    // Only a line under edit has an earlier state; an inserted one has none. If a posted count of
    // 10 is being changed to 15, the count window gets 10 here and 15 as the current line, so it
    // can swap one for the other.
    if (copy.state() == dataset::dsEdit && !before.trItem.isEmpty())
        line.order.lineBeforeEdit = OrderOnScreenCounts::Line{before.trItem, before.trPlantKey, before.trSize,
                                                              before.trSourceRegion, before.trGrade, before.trAge,
                                                              before.trCount};
    // While the copy is only being browsed there is no current line to pass, and the counts
    // gathered above stand alone.
    if (copy.state() == dataset::dsEdit || copy.state() == dataset::dsInsert)
        line.order.currentLine = OrderOnScreenCounts::Line{text(D::ItemField()), line.plantKey, line.size,
                                                           line.sourceRegion, line.grade, line.age,
                                                           copy.fieldByName(D::CountField())->asInteger()};
    TForm_OrderCountInformation::Execute(this, line);
    // Set again after the count window has closed, so that the order screen is the active one from
    // here on.
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeOrder;
}

void TForm_Order::ProcessPriceSelection()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_Order.ProcessPriceSelection"));
    using D = TDataModule_CUSTOMERORDERDETAIL;
    D &lines = *DataModule_CUSTOMERORDERDETAIL;
    const dataset::ClientDataSet &copy = lines.ClientDataSet_CustomerOrderDetailProxy;
    PriceSelectionLine line;
    line.description = copy.fieldByName(D::CalcDescriptionField())->asString();
    line.baseSubtotal = lines.GetAggregateExtendedBaseValue();
    const dataset::Field *price = copy.fieldByName(D::PriceField());
    // A blank price leaves currentPrice unset, so the price window can tell it from a price of 0.
    if (!price->isNull())
        line.currentPrice = price->asCurrency();
    line.recommended = lines.GetPriceThatSystemThinksItShouldBe();
    const QString plantName = copy.fieldByName(D::PlantNameField())->asString();
    // The tests run from left to right, so the key is read only once the plant has been found; a
    // line without a known plant looks up its level prices with key 0.
    const int plantKey = DataModule_PLANT && !plantName.isEmpty()
                                 && DataModule_PLANT->SetCurrentPlantRecordByPlantName(plantName)
                             ? DataModule_PLANT->GetCurrentPlantId()
                             : 0;
    line.prices = TForm_OrderPriceSelection::ItemLevelPrices(plantKey, copy.fieldByName(D::ItemField())->asString());
    const PriceSelectionResult result = TForm_OrderPriceSelection::Execute(this, line);
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeOrder;
    // The two answers are independent. If both are set, the single line is priced first and the
    // whole order after it.
    if (result.appliedItem)
        lines.ApplyPriceToItem(result.price);
    if (result.appliedOrder)
        lines.ApplyPricesToOrder(result.level);
    // Runs also when nothing was applied, which merely shows the same figures again.
    UpdateGridFooter();
}

void TForm_Order::FormButtonEvaluation()
{
    // Print and alternate shipping share one condition, taken from the order module, and both are
    // off when that module is missing.
    const bool enabled = DataModule_CUSTOMERORDER && DataModule_CUSTOMERORDER->PrintButtonEnabled();
    BitBtn_Print->setEnabled(enabled);
    BitBtn_AlternateShipping->setEnabled(enabled);
    const bool lines = OrderLines() != nullptr && Module().ClientDataSet().isActive();
    BitBtn_Add->setEnabled(lines);
    // Delete only where there is a line to delete.
    const dataset::DataSource *source = lines ? OrderLines()->LinesDataSource() : nullptr;
    const dataset::ClientDataSet *copy = source ? source->dataSet() : nullptr;
    BitBtn_Delete->setEnabled(copy && copy->isActive() && !copy->isEmpty());
}

void TForm_Order::BitBtn_AddClick()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_Order.BitBtn_AddClick"));
    // Without an order lines object no line is added, yet the focus and the figures are still
    // brought up to date.
    if (IOrderLines *lines = OrderLines())
        lines->AddLine();
    // The new line starts with its item: the grid shows that cell, however
    // far right the last line was left.
    wwDBGrid_OrderItems->setFocus();
    FocusLineField(TDataModule_CUSTOMERORDERDETAIL::ItemField());
    UpdateGridFooter();
}

void TForm_Order::BitBtn_DeleteClick()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_Order.BitBtn_DeleteClick"));
    wwDBGrid_OrderItems->setFocus();
    if (IOrderLines *lines = OrderLines())
        lines->DeleteLine();
    // The deleted line has to leave the subtotal and the total at once, so both are worked out
    // again here.
    UpdateGridFooter();
}

void TForm_Order::BitBtn_PrintClick()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_Order.BitBtn_PrintClick"));
    // Asked beforehand so that a missing printer gives the user a plain message;
    // SalesOrderPrint::Print itself would raise an exception.
    if (!SalesOrderPrint::IsRegistered()) {
        Prompt::Information(OrdersStrings::SalesOrderNotAvailable());
        return;
    }
    dataset::ClientDataSet &orders = Module().ClientDataSet();
    // Only the two keys are passed, so what was typed into the window does not reach the printer
    // through this call. Errors raised while printing are not caught here.
    SalesOrderPrint::Print(orders.fieldByName(TDataModule_CUSTOMERORDER::CustomerKeyField())->asInteger(),
                           orders.fieldByName(TDataModule_CUSTOMERORDER::KeyField())->asInteger());
}

void TForm_Order::BitBtn_AlternateShippingClick()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_Order.BitBtn_AlternateShippingClick"));
    // The order's key is copied as text before the shipping window opens, so it still names the
    // same order whatever happens to the current record meanwhile.
    const QString order = Module().ClientDataSet().fieldByName(TDataModule_CUSTOMERORDER::KeyField())->asString();
    TForm_OrderAlternateShipping::Execute(this, order);
}
