/*
 * Builds the customer window on the shared party form and adds a button that opens an order window
 * for the current customer. A declaration assembled from the customer module's column names and
 * key caption tells the base form which grid, searches and texts to use, so the customer,
 * user-field and address modules must exist before the window is created. The order window is
 * reached through a registered function, which keeps this code independent of it; without a
 * registration the button shows a message instead.
 */
#include "parties/windows/form_customer.h"

#include "global/applicationglobal.h"
#include "data/prompt.h"
#include "data/traceline.h"
#include "diagnostics/datamodule_debug.h"
#include "diagnostics/traceroutine.h"
#include "parties/datamodule_customer.h"
#include "parties/datamodule_customeraddress.h"
#include "parties/partiesstrings.h"
#include "platform/core/exception.h"
#include "settings/datamodule_customeruser.h"

#include <QApplication>
#include <QPushButton>

TForm_Customer *Form_Customer = nullptr;

namespace {

constexpr int HelpContextCustomer = 1100;

// A local static is constructed at first use, so an opener can be registered however early the
// call comes. It is returned by reference because RegisterOrderOpener assigns through it, and it
// is empty until then.
TForm_Customer::OrderWindowOpener &OrderOpener()
{
    static TForm_Customer::OrderWindowOpener opener;
    return opener;
}

// Tests all three modules although it returns one, because the window's base class is given
// references to all of them.
TDataModule_CUSTOMER &RequiredCustomers()
{
    if (!DataModule_CUSTOMER || !DataModule_CUSTOMERUSER || !DataModule_CUSTOMERADDRESS)
        throw core::Exception(QStringLiteral("The customer modules do not exist"));
    return *DataModule_CUSTOMER;
}

PartyFormDeclaration CustomerDeclaration()
{
    const TDataModule_CUSTOMER &customers = RequiredCustomers();
    const TForm_Customer::EntityTexts texts = TForm_Customer::EntityTextsFor(customers.IdCaption());
    PartyFormDeclaration d;
    // A reference into d, so what is set through e is part of the declaration returned; a copy
    // would be lost.
    EntityFormDeclaration &e = d.entity;
    e.name = PartiesStrings::FormCustomerName();
    e.caption = texts.caption;
    e.screenCode = ApplicationGlobal::ScreenCodeCustomer;
    e.helpContext = HelpContextCustomer;
    e.gridName = QStringLiteral("wwDBGrid_Customer");
    e.listCaption = texts.listCaption;
    e.gridFields = {customers.KeyField(), customers.BusinessNameField(), customers.LastNameField(),
                    customers.FirstNameField()};
    // The searches follow the order of the grid fields: key, business name, last name, first name.
    // Three of the hints carry the entity word, while the one for the business name is fixed.
    e.searchColumns = {
        {customers.KeyField(), QStringLiteral("wwIncrementalSearch_CustomerId"), texts.keyHint},
        {customers.BusinessNameField(), QStringLiteral("wwIncrementalSearch_BusinessName"),
         PartiesStrings::BusinessNameLookup()},
        {customers.LastNameField(), QStringLiteral("wwIncrementalSearch_CustomerNameLast"), texts.lastNameHint},
        {customers.FirstNameField(), QStringLiteral("wwIncrementalSearch_CustomerNameFirst"), texts.firstNameHint}};
    e.firstEditField = customers.BusinessNameField();
    e.popupItems = EntityPopupItem::NotePad | EntityPopupItem::Calendar;
    d.userGridName = QStringLiteral("wwDBGrid_CustomerUserFields");
    return d;
}

// The hourglass while it lives, the cursor before it afterwards.
class WaitCursorScope {
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore; a copy of this
    // object would restore twice, hence the deleted copy operations.
    WaitCursorScope() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursorScope() { QApplication::restoreOverrideCursor(); }
    WaitCursorScope(const WaitCursorScope &) = delete;
    WaitCursorScope &operator=(const WaitCursorScope &) = delete;
};

} // namespace

TForm_Customer::TForm_Customer(QWidget *parent)
    : TForm_Party(RequiredCustomers(), *DataModule_CUSTOMERUSER, *DataModule_CUSTOMERADDRESS, CustomerDeclaration(),
                  parent)
{
    BitBtn_Need_Define_1 = new QPushButton(PartiesStrings::OrderCaption());
    BitBtn_Need_Define_1->setObjectName(QStringLiteral("BitBtn_Need_Define_1"));
    BitBtn_Need_Define_1->setToolTip(PartiesStrings::OrderHint());
    connect(BitBtn_Need_Define_1, &QPushButton::clicked, this, [this] { BitBtn_Need_Define_1Click(); });
    AddStateButton(BitBtn_Need_Define_1);
    // Called once the order button has been created and added, so the form's set-up finds it in
    // place.
    FormCreate();
}

TForm_Customer::~TForm_Customer() = default;

void TForm_Customer::Execute(QWidget *owner)
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_Customer.Execute"));
    ExecuteWindow(owner, Form_Customer);
}

// Needs no window, which matters because CustomerDeclaration calls it while the base class is
// still waiting for its arguments. A key caption of "Client Id" gives the word "Client", and the
// caption, list title and lookup hints are built from that.
TForm_Customer::EntityTexts TForm_Customer::EntityTextsFor(const QString &idCaption)
{
    QString word = idCaption;
    word.replace(PartiesStrings::IdSuffix(), QString(), Qt::CaseInsensitive);
    EntityTexts texts{PartiesStrings::CustomerWord(), PartiesStrings::CustomerWord() + PartiesStrings::ListSuffix(),
                      PartiesStrings::CustomerWord() + PartiesStrings::NumberLookupSuffix(),
                      PartiesStrings::CustomerWord() + PartiesStrings::LastNameLookupSuffix(),
                      PartiesStrings::CustomerWord() + PartiesStrings::FirstNameLookupSuffix()};
    if (word == PartiesStrings::CustomerWord())
        return texts;
    return {word, word + PartiesStrings::ListSuffix(), word + PartiesStrings::NumberLookupSuffix(),
            word + PartiesStrings::LastNameLookupSuffix(), word + PartiesStrings::FirstNameLookupSuffix()};
}

void TForm_Customer::RegisterOrderOpener(OrderWindowOpener opener)
{
    // A later registration replaces the earlier one, and an empty function brings back the
    // message.
    OrderOpener() = std::move(opener);
}

void TForm_Customer::BitBtn_Need_Define_1Click()
{
    // Emptied first, so that a log saved below starts with this click.
    ClearDebugWindow();
    {
        // The enclosing block ends this trace before the log is saved.
        diagnostics::TraceRoutine t(QStringLiteral("TForm_Customer.BitBtn_Need_Define_1Click"));
        QString pricing;
        QString name;
        {
            // The hourglass while the customer's texts are read; the order
            // window has its own cursor.
            WaitCursorScope wait;
            // Both texts are copied out of the inner block, so the cursor is restored before the
            // order window opens, and also when one of the reads raises.
            pricing = DataModule_CUSTOMERUSER->SearchForPricing();
            name = DataModule_CUSTOMER->GetCustomerName();
        }
        // An empty function tests false. The message then names the button by its caption without
        // the "&" that marks the shortcut key.
        if (const OrderWindowOpener &opener = OrderOpener())
            opener(this, name, pricing);
        else
            Prompt::Information(PartiesStrings::WindowNotAvailable().arg(
                QString(PartiesStrings::OrderCaption()).remove(QLatin1Char('&'))));
    }
    if (DataModule_Debug && DataModule_Debug->DebugWindowVisible())
        DataModule_Debug->SaveLogToFile(PartiesStrings::OrderLogFile());
    // Reached after the opener or the message has returned, so the buttons are evaluated against
    // the state left behind; an exception in the block above skips this and the log.
    FormButtonEvaluation();
}
