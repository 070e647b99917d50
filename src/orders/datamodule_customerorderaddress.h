#pragma once

#include "data/tablemodule.h"

#include <QStringList>

// The alternate shipping address of an order: at most one row per order,
// shown for the order module's current order. Its flags hold "True" or
// "False"; a flag never set is empty and reads as not set.
class TDataModule_CUSTOMERORDERADDRESS : public TTableModule {
public:
    TDataModule_CUSTOMERORDERADDRESS();

    static QString UseNameField() { return QStringLiteral("cstmr_ord_add_use_name"); }
    static QString UseOtherField() { return QStringLiteral("cstmr_ord_add_use_other"); }
    static QString UseUserDefinedField() { return QStringLiteral("cstmr_ord_add_use_user_defined"); }
    // Business, last and first name.
    static QStringList NameFields();
    // Address lines 1 and 2, city, state, postal code, country.
    static QStringList AddressFields();
    static QString FlagSet() { return QStringLiteral("True"); }
    static QString FlagCleared() { return QStringLiteral("False"); }

    // Posts the row when it is being edited or inserted (which applies it).
    void DataSetApply();
    // The current order has an alternate address row.
    bool HasRow();
};

// The program's one instance, created at start-up.
extern TDataModule_CUSTOMERORDERADDRESS *DataModule_CUSTOMERORDERADDRESS;
