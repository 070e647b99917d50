#pragma once

#include "parties/windows/form_party.h"

#include <QString>
#include <functional>

// The customers, with their names, addresses, user-defined fields and
// notes; the Order button opens the order window for the current customer.
// The entity word follows the key column's caption ("Customer Id" less
// " Id"): another word retitles the window, the list and three search hints.
class TForm_Customer : public TForm_Party {
    Q_OBJECT
public:
    explicit TForm_Customer(QWidget *parent = nullptr);
    ~TForm_Customer() override;

    // Creates the window, shows it modally with Form_Customer pointing at it
    // and releases it afterwards, also when it fails.
    static void Execute(QWidget *owner);

    // The texts the entity word changes.
    struct EntityTexts {
        QString caption;
        QString listCaption;
        QString keyHint;
        QString lastNameHint;
        QString firstNameHint;
    };
    // The window's texts for the key column's caption: the design texts
    // when the word is "Customer".
    static EntityTexts EntityTextsFor(const QString &idCaption);

    // What the Order button opens: the order window, owned by this window,
    // for the customer's display name and pricing text. The orders register
    // it at start-up; while none is registered the button says so.
    using OrderWindowOpener = std::function<void(QWidget *owner, const QString &customerName,
                                                 const QString &pricing)>;
    static void RegisterOrderOpener(OrderWindowOpener opener);

    QPushButton *BitBtn_Need_Define_1 = nullptr;   // "&Order"

    void BitBtn_Need_Define_1Click();
};

// The customer window while it exists; nullptr otherwise.
extern TForm_Customer *Form_Customer;
