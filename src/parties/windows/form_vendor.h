#pragma once

#include "parties/windows/form_party.h"

// The vendors, with their names, addresses, user-defined fields and notes.
class TForm_Vendor : public TForm_Party {
    Q_OBJECT
public:
    explicit TForm_Vendor(QWidget *parent = nullptr);
    ~TForm_Vendor() override;

    // Creates the window, shows it modally with Form_Vendor pointing at it
    // and releases it afterwards, also when it fails.
    static void Execute(QWidget *owner);
};

// The vendor window while it exists; nullptr otherwise.
extern TForm_Vendor *Form_Vendor;
